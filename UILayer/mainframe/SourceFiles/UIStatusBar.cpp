#include "UIStatusBar.h"

#include "ChannelList.h"
#include "ColourScheme.h"
#include "FatalError.h"
#include "MEVASensorSymbol.h"
#include "SensorText.h"
#include "UIArrowButton.h"
#include "UIBitmapListElement.h"
#include "UIMainFrame.h"

#include <wx/control.h>
#include <wx/dcclient.h>
#include <wx/filename.h>
#include <wx/panel.h>
#include <wx/settings.h>
#include <wx/stattext.h>

#include <algorithm>
#include <new>

namespace
{
// The last field holds the two arrows side by side.
constexpr int FIELD_WIDTHS[CUIStatusBar::FIELD_COUNT] = {-1, 150, 380, 40};
constexpr int ARROW_WIDTH = 16;
constexpr int ARROW_GAP = 2;
constexpr int SLOT_PANEL_IDS[CUIStatusBar::SLOT_COUNT] = {11360, 11362, 11364, 11366};
constexpr int SLOT_SYMBOL_IDS[CUIStatusBar::SLOT_COUNT] = {11356, 11357, 11358, 11359};
const wxChar* const SLOT_NAMES[CUIStatusBar::SLOT_COUNT] = {wxS("A"), wxS("B"), wxS("C"), wxS("D")};
// Left edges of the slots inside the sensor field.
constexpr int SLOT_OFFSETS[CUIStatusBar::SLOT_COUNT] = {12, 102, 192, 282};
// The slots' width is the sensor field's width less this.
constexpr int SLOT_WIDTH_REDUCTION = 300;
// Where a slot's label and symbol begin, and how wide they are at least.
constexpr int LABEL_LEFT = 2;
constexpr int LABEL_WIDTH = 30;
constexpr int SYMBOL_LEFT = 32;
constexpr int SYMBOL_WIDTH = 42;
// Space above and below a slot's label and symbol.
constexpr int SLOT_MARGIN = 1;
// Room the bar leaves on either side of a field's text (its own margin and
// a little more).
constexpr int TASK_TEXT_MARGIN = 4;
} // namespace

// clang-format off
wxBEGIN_EVENT_TABLE(CUIStatusBar, wxStatusBar)
    EVT_SIZE(CUIStatusBar::OnSize)
    EVT_BUTTON(CUIStatusBar::SCROLL_ON_ID, CUIStatusBar::OnScrollOn)
    EVT_BUTTON(CUIStatusBar::SCROLL_BACK_ID, CUIStatusBar::OnScrollBack)
wxEND_EVENT_TABLE()
    // clang-format on

    CUIStatusBar::CUIStatusBar(wxWindow* parent)
    : wxStatusBar(parent, wxID_ANY, wxSTB_DEFAULT_STYLE | wxFULL_REPAINT_ON_RESIZE, wxS("statusBar"))
{
    SetFieldsCount(FIELD_COUNT, FIELD_WIDTHS);
    const wxColour slotColour = CColourScheme::GetScheme()->GetColour(ZORCOL_AUXAMBER);
    const wxBitmap symbolBitmap = CMEVASensorSymbol::MakeSymbolBitmap();
    for (int slot = 0; slot < SLOT_COUNT; ++slot)
    {
        auto* element = new (std::nothrow) CUIBitmapListElement;
        if (!element)
            FatalError(FATAL_ERROR_OUT_OF_MEMORY);
        m_slots[slot].reset(element);
        m_slotList[slot] = element;

        auto* panel = new wxPanel(this, SLOT_PANEL_IDS[slot], wxDefaultPosition, wxSize(70, 25),
                                  wxBORDER_NONE, wxS("panel"));
        element->m_thirdWindow = panel;
        element->m_label =
            new wxStaticText(panel, wxID_ANY, SLOT_NAMES[slot], wxPoint(LABEL_LEFT, 1), wxSize(LABEL_WIDTH, 14),
                             wxALIGN_CENTRE_HORIZONTAL | wxST_NO_AUTORESIZE, wxS("staticText"));
        element->m_symbol = new CMEVASensorSymbol(panel, SLOT_SYMBOL_IDS[slot], symbolBitmap,
                                                  wxPoint(SYMBOL_LEFT, 2), wxSize(SYMBOL_WIDTH, 12), wxBORDER_NONE);
        element->m_colour = slotColour;
        panel->SetBackgroundColour(slotColour);
        panel->Bind(wxEVT_PAINT, &CUIStatusBar::OnPaintSlot, this);
    }
    HideSlot(SLOT_COUNT - 1);
    m_scrollBack = new CUIArrowButton(this, SCROLL_BACK_ID, CUIArrowButton::ARROW_LEFT, wxDefaultPosition,
                                      wxSize(ARROW_WIDTH, 16), wxS("scrollBack"));
    m_scrollBack->Hide();
    m_scrollOn = new CUIArrowButton(this, SCROLL_ON_ID, CUIArrowButton::ARROW_RIGHT, wxDefaultPosition,
                                    wxSize(ARROW_WIDTH, 16), wxS("scrollOn"));
    m_scrollOn->Hide();
    HoldSlotContents();
    PlaceChildren();
}

void CUIStatusBar::HoldSlotContents()
{
    // The toolkit makes the bar as tall as its font needs, which a scaled
    // screen's small font leaves lower than a slot's label and symbol (the
    // symbol is a button, with the button's frame around its picture).
    const int content = std::max(m_slots[0]->m_label->GetBestSize().y, m_slots[0]->m_symbol->GetBestSize().y);
    const int slotHeight = content + 2 * SLOT_MARGIN;
    // A slot is a pixel lower than its field, which lies within the bar's
    // borders.
    const int frame = GetSize().y - GetClientSize().y + 2 * GetBorderY();
    const int needed = slotHeight + 1 + frame;
    if (GetSize().y < needed)
        SetMinHeight(needed - 2 * GetBorderY());
}

CUIStatusBar::~CUIStatusBar()
{
    for (auto& element : m_slots)
    {
        if (element && element->m_thirdWindow)
            element->m_thirdWindow->Unbind(wxEVT_PAINT, &CUIStatusBar::OnPaintSlot, this);
    }
    m_sensorList.clear();
    m_slotList.fill(nullptr);
    for (auto& element : m_slots)
        element.reset();
}

wxPanel* CUIStatusBar::GetSlotPanel(int slot) const
{
    return static_cast<wxPanel*>(m_slots[slot]->m_thirdWindow);
}

wxStaticText* CUIStatusBar::GetSlotLabel(int slot) const
{
    return static_cast<wxStaticText*>(m_slots[slot]->m_label);
}

CMEVASensorSymbol* CUIStatusBar::GetSlotSymbol(int slot) const
{
    return m_slots[slot]->m_symbol;
}

wxColour CUIStatusBar::GetStateColour(int state)
{
    switch (state)
    {
    case CUISensors::STATE_STARTED:
        return CColourScheme::GetScheme()->GetColour(ZORCOL_AUXGREEN);
    case CUISensors::STATE_CONFIGURED:
        return CColourScheme::GetScheme()->GetColour(ZORCOL_AUXAMBER);
    default:
        return CColourScheme::GetScheme()->GetColour(ZORCOL_AUXRED);
    }
}

std::unique_ptr<CUISensors> CUIStatusBar::MakeSensorRecord(const CChannelNode& node, int index)
{
    std::unique_ptr<CUISensors> record(new (std::nothrow) CUISensors);
    if (!record)
        return record;
    record->Index = index;
    record->SerialNumber = SensorTextToString(node.SerialNumber);
    record->ResourceName = SensorTextToString(node.ResourceName);
    record->SensorType = SensorTextToString(node.SensorType);
    record->ToolTip =
        wxS("Sensor Type: H&V ") + record->SensorType + wxS(" || Serial No: ") + record->SerialNumber;
    record->ChannelName = node.GetName();
    record->SystemInfo = node.SystemInfo;
    // A sensor that did not answer shows so until it answers again, also
    // when no measurement runs on it (a configured LAN sensor silent at
    // start, or one lost before a stop).
    if (node.RunState.NotAnswering)
        record->State = CUISensors::STATE_NOT_ANSWERING;
    // A measuring sensor whose data cannot be read is no working one either.
    else if (node.RunState.Running && node.RunState.DataUnreadable)
        record->State = CUISensors::STATE_DATA_UNREADABLE;
    else if (!node.HasSettings())
        record->State = CUISensors::STATE_NOT_CONFIGURED;
    else if (node.RunState.Running)
        record->State = CUISensors::STATE_STARTED;
    else
        record->State = CUISensors::STATE_CONFIGURED;
    return record;
}

void CUIStatusBar::UpdateSensorSymbols(CChannelList* channelList)
{
    m_sensorList.clear();
    m_sensorCount = 0;
    m_currentPosition = 0;
    if (!channelList)
        return;

    for (CChannelNode* node = channelList->GetFirstConnectedNode(); node; node = node->GetNextConnectedNode())
    {
        // A record that cannot be made is left out; the others are listed.
        std::unique_ptr<CUISensors> record = MakeSensorRecord(*node, m_sensorCount);
        if (!record)
            continue;
        m_sensorList.push_back(std::move(record));
        ++m_sensorCount;
    }

    m_scrollBack->Show(m_sensorCount > SLOT_COUNT);
    m_scrollOn->Show(m_sensorCount > SLOT_COUNT);
    for (int slot = 0; slot < SLOT_COUNT; ++slot)
    {
        if (slot < m_sensorCount)
            ShowRecordInSlot(*m_sensorList[slot], slot);
        else
            HideSlot(slot);
    }
    m_hasSensors = m_sensorCount > 0;
}

void CUIStatusBar::ShowRecordInSlot(const CUISensors& record, int slot)
{
    CUIBitmapListElement& element = *m_slots[slot];
    element.m_colour = GetStateColour(record.State);
    element.m_symbol->SetToolTip(record.ToolTip);
    element.m_symbol->SetInfoText(record.SystemInfo);
    element.m_label->SetToolTip(record.ToolTip);
    element.m_label->SetLabelText(record.ChannelName);
    for (wxWindow* window : {element.m_thirdWindow, static_cast<wxWindow*>(element.m_label),
                             static_cast<wxWindow*>(element.m_symbol)})
    {
        window->SetBackgroundColour(element.m_colour);
        window->Show();
    }
    Refresh();
}

void CUIStatusBar::HideSlot(int slot)
{
    CUIBitmapListElement& element = *m_slots[slot];
    element.m_symbol->Hide();
    element.m_thirdWindow->Hide();
    element.m_label->Hide();
}

void CUIStatusBar::FillSlotsFrom(size_t first)
{
    m_currentPosition = first;
    for (int slot = 0; slot < SLOT_COUNT; ++slot)
    {
        if (first + slot < m_sensorList.size())
            ShowRecordInSlot(*m_sensorList[first + slot], slot);
        else
            HideSlot(slot);
    }
    Refresh();
}

int CUIStatusBar::FindRecordInFirstSlot() const
{
    const wxString shown = m_slots[0]->m_label->GetLabelText();
    for (size_t i = 0; i < m_sensorList.size(); ++i)
    {
        if (m_sensorList[i]->ChannelName == shown)
            return static_cast<int>(i);
    }
    return -1;
}

void CUIStatusBar::OnScrollBack(wxCommandEvent&)
{
    // Towards the first sensor.
    const int shown = FindRecordInFirstSlot();
    if (shown > 0)
        FillSlotsFrom(static_cast<size_t>(shown - 1));
}

void CUIStatusBar::OnScrollOn(wxCommandEvent&)
{
    // Towards the last sensor, which stops in the last slot: every slot
    // keeps a sensor of its own.
    const int shown = FindRecordInFirstSlot();
    if (shown >= 0 && static_cast<size_t>(shown) + SLOT_COUNT < m_sensorList.size())
        FillSlotsFrom(static_cast<size_t>(shown + 1));
}

void CUIStatusBar::UpdateTaskName()
{
    auto* frame = dynamic_cast<CUIMainFrame*>(GetParent());
    if (frame)
        ShowTaskName(frame->GetTaskFileName(), frame->IsTaskModified());
}

void CUIStatusBar::ShowTaskName(const wxString& taskFile, bool modified)
{
    const wxString name =
        taskFile.empty() ? wxString(wxS("(unnamed task)")) : wxFileName(taskFile).GetFullName();
    const wxString mark = modified ? wxS(" *") : wxS("");
    // A name too long for the field is shortened, never the mark: the bar
    // would cut the end of the whole text.
    wxRect field;
    wxString shown = name;
    if (GetFieldRect(FIELD_TASK, field))
    {
        wxClientDC dc(this);
        dc.SetFont(GetFont());
        const int room = field.width - 2 * TASK_TEXT_MARGIN - dc.GetTextExtent(mark).x;
        shown = wxControl::Ellipsize(name, dc, wxELLIPSIZE_END, std::max(0, room), wxELLIPSIZE_FLAGS_EXPAND_TABS);
    }
    SetStatusText(shown + mark, FIELD_TASK);
}

void CUIStatusBar::OnSize(wxSizeEvent& event)
{
    SetStatusWidths(FIELD_COUNT, FIELD_WIDTHS);
    PlaceChildren();
    Refresh();
    event.Skip();
}

void CUIStatusBar::PlaceChildren()
{
    wxRect field;
    if (GetFieldRect(FIELD_SENSORS, field))
    {
        // The bar may still be too small for its fields while the main
        // window is built: no control gets a negative size.
        const int height = std::max(1, field.height - 1);
        for (int slot = 0; slot < SLOT_COUNT; ++slot)
        {
            m_slots[slot]->m_thirdWindow->SetSize(field.x + SLOT_OFFSETS[slot], field.y,
                                                  std::max(1, field.width - SLOT_WIDTH_REDUCTION), height);
            // Label and symbol at their full heights, centred in the slot.
            wxWindow* label = m_slots[slot]->m_label;
            wxWindow* symbol = m_slots[slot]->m_symbol;
            const wxSize labelSize(std::max(LABEL_WIDTH, label->GetBestSize().x), label->GetBestSize().y);
            const wxSize symbolSize(std::max(SYMBOL_WIDTH, symbol->GetBestSize().x), symbol->GetBestSize().y);
            label->SetSize(LABEL_LEFT, (height - labelSize.y) / 2, labelSize.x, labelSize.y);
            symbol->SetSize(SYMBOL_LEFT, (height - symbolSize.y) / 2, symbolSize.x, symbolSize.y);
        }
    }
    if (GetFieldRect(FIELD_SCROLL, field))
    {
        // Both arrows fit the field whole, side by side and centred.
        const int height = std::max(1, field.height - 2);
        const int left = field.x + (field.width - 2 * ARROW_WIDTH - ARROW_GAP) / 2;
        const int top = field.y + (field.height - height) / 2;
        m_scrollBack->SetSize(left, top, ARROW_WIDTH, height);
        m_scrollOn->SetSize(left + ARROW_WIDTH + ARROW_GAP, top, ARROW_WIDTH, height);
    }
}

void CUIStatusBar::OnPaintSlot(wxPaintEvent& event)
{
    auto* panel = static_cast<wxWindow*>(event.GetEventObject());
    wxPaintDC dc(panel);
    dc.SetPen(wxPen(wxSystemSettings::GetColour(wxSYS_COLOUR_BTNSHADOW), 1, wxPENSTYLE_SOLID));
    dc.SetBrush(*wxTRANSPARENT_BRUSH);
    dc.DrawRectangle(wxPoint(0, 0), panel->GetClientSize());
}
