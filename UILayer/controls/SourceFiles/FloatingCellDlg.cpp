#include "FloatingCellDlg.h"

#include "CSRepository.h"
#include "ColourScheme.h"
#include "FatalError.h"
#include "FloatingCellButtonImages.h"

#include <wx/bmpbuttn.h>
#include <wx/display.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include <algorithm>
#include <new>

wxDEFINE_EVENT(EVT_FLOATING_CELL_VALUE, wxCommandEvent);
wxDEFINE_EVENT(EVT_FLOATING_CELL_LABEL, wxCommandEvent);

const wxSize FloatingCellDlg::MIN_RESTORED_SIZE(48, 32);

namespace
{
// Fonts of the scheme for the caption and the value.
constexpr int LABEL_FONT = 4;
constexpr int VALUE_FONT = 5;
// The value font is fitted to hold twelve characters at least.
constexpr int FIT_CHARACTERS = 12;
constexpr double FIT_SHARE = 0.9;

} // namespace

FloatingCellDlg::FloatingCellDlg(wxWindow* sheet)
    : FloatingCell(sheet, wxID_ANY, wxString(), wxDefaultPosition, wxSize(-1, -1),
                   wxRESIZE_BORDER | wxCLIP_CHILDREN, wxS("FloatingCell")),
      m_lock(CCSRepository::GetInstance()
                 ? CCSRepository::GetInstance()->CreateLock(CS_CATEGORY_FLOATING_CELL)
                 : nullptr)
{
    m_closeButton = new (std::nothrow)
        wxBitmapButton(this, wxID_ANY, MakeCloseButtonBitmap(CLOSE_BUTTON_NORMAL), wxDefaultPosition,
                       wxDefaultSize, wxBORDER_NONE, wxDefaultValidator, wxS("button"));
    if (!m_closeButton)
        FatalError(FATAL_ERROR_OUT_OF_MEMORY);
    m_closeButton->SetBitmapPressed(MakeCloseButtonBitmap(CLOSE_BUTTON_PRESSED));
    m_closeButton->SetBitmapCurrent(MakeCloseButtonBitmap(CLOSE_BUTTON_HOVER));
    // At the right end: the label before it takes the free width.
    m_captionRow->Add(m_closeButton, 0, wxALL | wxALIGN_CENTER_VERTICAL, 1);
    m_label->SetFont(CColourScheme::GetScheme()->GetFont(LABEL_FONT));
    m_valueBox->SetFont(CColourScheme::GetScheme()->GetFont(VALUE_FONT));
    m_verticalSizer->Fit(this);
    if (CanSetTransparent())
        SetTransparent(TRANSPARENCY);

    m_closeButton->Bind(wxEVT_BUTTON, &FloatingCellDlg::OnCloseButton, this);
    for (wxWindow* window :
         {static_cast<wxWindow*>(this), static_cast<wxWindow*>(m_label), static_cast<wxWindow*>(m_valueBox)})
    {
        window->Bind(wxEVT_MOUSE_CAPTURE_LOST, &FloatingCellDlg::OnCaptureLost, this);
        window->Bind(wxEVT_MOUSE_CAPTURE_CHANGED, &FloatingCellDlg::OnCaptureChanged, this);
    }
    Bind(EVT_FLOATING_CELL_LABEL, &FloatingCellDlg::OnLabelEvent, this);
    Bind(EVT_FLOATING_CELL_VALUE, &FloatingCellDlg::OnValueEvent, this);
    m_valueBox->Bind(wxEVT_SIZE, &FloatingCellDlg::OnValueSize, this);
    FitValueFont();
}

FloatingCellDlg::~FloatingCellDlg()
{
    if (CCSRepository* repository = CCSRepository::GetInstance())
        repository->ReleaseLock(CS_CATEGORY_FLOATING_CELL, m_lock);
}

void FloatingCellDlg::QueueText(wxEventType type, const wxString& text)
{
    CCSLock lock(CS_CATEGORY_FLOATING_CELL, m_lock, "FloatingCellDlg::QueueText", __LINE__);
    auto* event = new wxCommandEvent(type, GetId());
    event->SetEventObject(this);
    event->SetString(text);
    QueueEvent(event);
}

void FloatingCellDlg::SetCellValue(const wxString& value)
{
    QueueText(EVT_FLOATING_CELL_VALUE, value);
}

void FloatingCellDlg::SetLabel(const wxString& label)
{
    QueueText(EVT_FLOATING_CELL_LABEL, label);
}

void FloatingCellDlg::OnValueEvent(wxCommandEvent& event)
{
    m_valueBox->ChangeValue(event.GetString());
}

void FloatingCellDlg::OnLabelEvent(wxCommandEvent& event)
{
    m_label->SetLabel(event.GetString());
}

void FloatingCellDlg::OnValueSize(wxSizeEvent& event)
{
    FitValueFont();
    event.Skip();
}

void FloatingCellDlg::FitValueFont()
{
    const wxSize box = m_valueBox->GetSize();
    const int charHeight = m_valueBox->GetCharHeight();
    const int charWidth = m_valueBox->GetCharWidth();
    const int textWidth = m_valueBox->GetTextExtent(m_valueBox->GetValue()).x;
    const int needed = std::max(FIT_CHARACTERS * charWidth, textWidth);
    double factor = 1.0;
    if (charHeight >= 1 && needed >= 1)
        factor = std::min(static_cast<double>(box.y) / charHeight, static_cast<double>(box.x) / needed);
    factor *= FIT_SHARE;
    wxFont font = m_valueBox->GetFont();
    const int points = std::max(static_cast<int>(font.GetPointSize() * factor), MIN_FONT_POINTS);
    if (points == font.GetPointSize())
        return;
    font.SetPointSize(points);
    m_valueBox->SetFont(font);
}

wxWindow* FloatingCellDlg::ReceivingWindow(wxMouseEvent& event, wxWindow* fallback)
{
    auto* window = wxDynamicCast(event.GetEventObject(), wxWindow);
    return window ? window : fallback;
}

void FloatingCellDlg::OnLeftDown(wxMouseEvent& event)
{
    wxWindow* window = ReceivingWindow(event, this);
    if (!window->HasCapture())
        window->CaptureMouse();
    const wxPoint screen = window->ClientToScreen(event.GetPosition());
    const wxPoint position = GetPosition();
    m_grabX = screen.x - position.x;
    m_grabY = screen.y - position.y;
    m_valueBox->SetSelection(0, 0);
}

void FloatingCellDlg::OnMouseMove(wxMouseEvent& event)
{
    if (!event.Dragging() || !event.LeftIsDown())
        return;
    const wxPoint screen = ReceivingWindow(event, this)->ClientToScreen(event.GetPosition());
    Move(screen.x - m_grabX, screen.y - m_grabY);
}

void FloatingCellDlg::OnLeftUp(wxMouseEvent& event)
{
    wxWindow* window = ReceivingWindow(event, this);
    if (window->HasCapture())
        window->ReleaseMouse();
    m_valueBox->SetSelection(0, 0);
}

void FloatingCellDlg::OnValueFocus(wxFocusEvent&)
{
    // The value box never shows a caret or a selection.
    m_valueBox->SetSelection(0, 0);
    m_label->SetFocus();
}

void FloatingCellDlg::OnCloseButton(wxCommandEvent&)
{
    Close();
}

void FloatingCellDlg::OnClose(wxCloseEvent& event)
{
    // The sheet removes and destroys its floating cells.
    if (wxWindow* parent = GetParent())
        parent->GetEventHandler()->ProcessEvent(event);
    else
        Destroy();
}

void FloatingCellDlg::OnCaptureLost(wxMouseCaptureLostEvent&)
{
    // Handled: the toolkit requires a window that captured the mouse to
    // take this event. The drag simply ends.
}

void FloatingCellDlg::OnCaptureChanged(wxMouseCaptureChangedEvent& event)
{
    event.Skip();
}

wxRect FloatingCellDlg::ClampOntoDisplay(const wxRect& saved)
{
    wxRect rect = saved;
    rect.width = std::max(rect.width, MIN_RESTORED_SIZE.x);
    rect.height = std::max(rect.height, MIN_RESTORED_SIZE.y);
    int display = wxDisplay::GetFromPoint(wxPoint(rect.x + rect.width / 2, rect.y + rect.height / 2));
    if (display == wxNOT_FOUND)
        display = 0;
    if (wxDisplay::GetCount() == 0)
        return rect;
    const wxRect area = wxDisplay(static_cast<unsigned>(display)).GetClientArea();
    rect.width = std::min(rect.width, area.width);
    rect.height = std::min(rect.height, area.height);
    rect.x = std::clamp(rect.x, area.x, area.x + area.width - rect.width);
    rect.y = std::clamp(rect.y, area.y, area.y + area.height - rect.height);
    return rect;
}
