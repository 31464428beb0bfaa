/*
 * Lets the user edit the X and Y marker positions of a statistics window, the side of the Y label
 * and the corner for the values. SetMarkerValues loads a working copy and the allowed limits, the
 * control handlers change that copy, and GetMarkerValues hands it out. Apply and OK send the
 * parent a button event, while Cancel closes without sending one. Typed text reaches the copy only
 * when Enter is pressed or the field loses focus. The Apply button shows whether something was
 * touched since the last load or apply.
 */
#include "UIStatisticalMarkerDlg.h"

#include "BestSizeHold.h"

#include "HelpTopic.h"
#include "NumberText.h"
#include "StatisticsFieldRules.h"
#include "UIPowerValidation.h"
#include "UIStatisticalFrame.h"

#include <wx/bmpbuttn.h>
#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/sizer.h>
#include <wx/statbox.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>
#include <wx/valtext.h>

#include <algorithm>

namespace HvZOR
{
namespace
{
constexpr int MarkerDialogHelpTopic = 6460;
// Reading and rewriting the X field share this mode, so both sides of an entry follow the same
// unit rules.
const wxChar* const RelativePowerMode = wxS("dBm, dB");

// Restricts which characters can be typed, not their order: "--1" passes the filter, so the entry
// handlers still have to parse the text.
wxTextValidator MarkerFieldFilter(const wxString& characters)
{
    wxTextValidator validator(wxFILTER_INCLUDE_CHAR_LIST);
    validator.SetCharIncludes(characters);
    return validator;
}

// A plain picture for the bitmap buttons: a line across a square.
wxBitmap MarkerPicture(bool vertical, int width, int height)
{
    wxImage image(width, height);
    image.SetRGB(wxRect(0, 0, width, height), 240, 240, 240);
    // The line is two pixels thick and stops two pixels short of the edges. For 21 x 21 and
    // vertical, it covers columns 9 and 10 and rows 2 to 18.
    if (vertical)
        image.SetRGB(wxRect(width / 2 - 1, 2, 2, height - 4), 200, 0, 0);
    else
        image.SetRGB(wxRect(2, height / 2 - 1, width - 4, 2), 0, 0, 200);
    return wxBitmap(image);
}
} // namespace

// Enter and loss of focus share one handler per field, so an entry is taken over either way.
// EVT_COMMAND_KILL_FOCUS is a command event and therefore travels up from the field to the dialog,
// which a plain focus event does not.
wxBEGIN_EVENT_TABLE(CUIStatisticalMarkerDlg, CProgramDialog)
    EVT_BUTTON(5102, CUIStatisticalMarkerDlg::OnApply)
    EVT_BUTTON(5101, CUIStatisticalMarkerDlg::OnCancel)
    EVT_BUTTON(5100, CUIStatisticalMarkerDlg::OnOK)
    EVT_TEXT_ENTER(ID_STATMARK_X_POSITION, CUIStatisticalMarkerDlg::OnXMarkerPositionEntered)
    EVT_COMMAND_KILL_FOCUS(ID_STATMARK_X_POSITION, CUIStatisticalMarkerDlg::OnXMarkerPositionEntered)
    EVT_TEXT_ENTER(ID_STATMARK_Y_POSITION, CUIStatisticalMarkerDlg::OnYMarkerPositionEntered)
    EVT_COMMAND_KILL_FOCUS(ID_STATMARK_Y_POSITION, CUIStatisticalMarkerDlg::OnYMarkerPositionEntered)
    EVT_TEXT(ID_STATMARK_X_POSITION, CUIStatisticalMarkerDlg::OnTextChanged)
    EVT_TEXT(ID_STATMARK_Y_POSITION, CUIStatisticalMarkerDlg::OnTextChanged)
    EVT_CHECKBOX(ID_STATMARK_RIGHT_POSITION, CUIStatisticalMarkerDlg::OnRightPositionClicked)
    EVT_BUTTON(ID_STATMARK_MOVE_TO_VIEW, CUIStatisticalMarkerDlg::OnMoveToViewingArea)
    EVT_CHOICE(ID_STATMARK_CORNER, CUIStatisticalMarkerDlg::OnPositionOfValuesSelected)
    EVT_HELP(wxID_ANY, CUIStatisticalMarkerDlg::OnHelp)
wxEND_EVENT_TABLE()

CUIStatisticalMarkerDlg::CUIStatisticalMarkerDlg(bool pdf, wxWindow* parent, wxWindowID id, const wxString& title,
                                                 const wxPoint& position, const wxSize& size, long style)
    : CProgramDialog(parent, id, title, position, size, style), m_pdf(pdf)
{
    // Must come first: the steps below use the field pointers and the buttons it creates.
    CreateControls();
    EnableApply(false);
    // SetValidator keeps its own clone, so passing a temporary is fine. X admits the letters of dB
    // and dBm in either case, Y the percent sign.
    m_xPosition->SetValidator(MarkerFieldFilter(wxS("0123456789.,- DdBbMm")));
    m_yPosition->SetValidator(MarkerFieldFilter(wxS("0123456789.,- %")));
    if (wxWindow* cancel = FindWindow(5101))
        cancel->SetFocus();
    m_focusHandler.Attach(m_xPosition);
    m_focusHandler.Attach(m_yPosition);
}

CUIStatisticalMarkerDlg::~CUIStatisticalMarkerDlg()
{
    // The fields are child windows that the base class destroys after this body, so both pointers
    // are still valid here.
    m_focusHandler.Detach(m_xPosition);
    m_focusHandler.Detach(m_yPosition);
}

void CUIStatisticalMarkerDlg::CreateControls()
{
    const long centred = wxALIGN_CENTER_VERTICAL | wxALL;
    auto* top = new wxBoxSizer(wxVERTICAL);
    auto* frame = new wxStaticBoxSizer(new wxStaticBox(this, wxID_ANY, wxEmptyString), wxVERTICAL);
    top->Add(frame, 0, wxALIGN_CENTER_HORIZONTAL | wxALL, 5);

    auto* xBox = new wxStaticBoxSizer(new wxStaticBox(this, wxID_ANY, wxS("X Marker")), wxHORIZONTAL);
    auto* xPicture = new wxBitmapButton(this, 11799, MarkerPicture(true, 21, 21), wxDefaultPosition, wxSize(25, 25));
    // Serves as a picture only; disabled, it takes neither clicks nor focus.
    xPicture->Enable(false);
    xBox->Add(xPicture, 0, centred, 5);
    xBox->Add(new wxStaticText(this, wxID_ANY, wxS("Position")), 0, centred, 5);
    xBox->Add(65, 20, 0, centred, 5);
    m_xPosition = new wxTextCtrl(this, ID_STATMARK_X_POSITION, wxEmptyString, wxDefaultPosition, wxSize(100, -1),
                                 wxTE_PROCESS_ENTER);
    xBox->Add(m_xPosition, 0, centred, 5);
    frame->Add(xBox, 0, wxEXPAND | wxALL, 5);

    auto* yBox = new wxStaticBoxSizer(new wxStaticBox(this, wxID_ANY, wxS("Y Marker")), wxVERTICAL);
    // Cells fill row by row: picture with label and the position field first, then the "Right
    // Position" label and its check box.
    auto* yGrid = new wxFlexGridSizer(2, 2, 0, 0);
    auto* yFirst = new wxBoxSizer(wxHORIZONTAL);
    auto* yPicture = new wxBitmapButton(this, 11798, MarkerPicture(false, 21, 21), wxDefaultPosition, wxSize(25, 25));
    yPicture->Enable(false);
    yFirst->Add(yPicture, 0, centred, 5);
    yFirst->Add(new wxStaticText(this, wxID_ANY, wxS("Position")), 0, centred, 5);
    yFirst->Add(65, 20, 0, centred, 5);
    yGrid->Add(yFirst, 0, centred, 0);
    m_yPosition = new wxTextCtrl(this, ID_STATMARK_Y_POSITION, wxEmptyString, wxDefaultPosition, wxSize(100, -1),
                                 wxTE_PROCESS_ENTER);
    yGrid->Add(m_yPosition, 0, centred, 5);
    yGrid->Add(new wxStaticText(this, wxID_ANY, wxS("Right Position"), wxDefaultPosition, wxSize(90, -1)), 0,
               centred, 5);
    m_rightPosition = new wxCheckBox(this, ID_STATMARK_RIGHT_POSITION, wxEmptyString);
    yGrid->Add(m_rightPosition, 0, centred, 5);
    yBox->Add(yGrid, 0, wxEXPAND | wxALL, 5);
    frame->Add(yBox, 0, wxEXPAND | wxALL, 5);

    auto* grid = new wxFlexGridSizer(2, 2, 0, 0);
    grid->Add(new wxStaticText(this, 11802, wxS("Move To Viewing Area"), wxDefaultPosition, wxSize(135, -1)), 0,
              centred, 5);
    grid->Add(new wxBitmapButton(this, ID_STATMARK_MOVE_TO_VIEW, MarkerPicture(true, 96, 21), wxDefaultPosition,
                                 wxSize(100, 25)),
              0, centred, 5);
    grid->Add(new wxStaticText(this, 11801, wxS("Position of Values"), wxDefaultPosition, wxSize(135, -1)), 0,
              centred, 5);
    wxArrayString corners;
    // Names are added in position order, so a list index equals the MarkerPosition value 0 to 3.
    // TransferValuesToControls relies on this.
    for (int corner = 0; corner < 4; ++corner)
        corners.Add(CUIMarkerEntity::GetMarkerPositionName(corner));
    m_corner = new wxChoice(this, ID_STATMARK_CORNER, wxDefaultPosition, wxSize(100, -1), corners);
    grid->Add(m_corner, 0, centred, 5);
    frame->Add(grid, 0, wxEXPAND | wxALL, 5);

    auto* buttons = new wxBoxSizer(wxHORIZONTAL);
    // The three ids must match the event table; 5100 and 5101 are also the codes passed to Finish,
    // and 5102 is how EnableApply finds its button.
    buttons->Add(new wxButton(this, 5100, wxS("OK"), wxDefaultPosition, wxSize(60, -1)), 0, centred, 5);
    buttons->Add(new wxButton(this, 5101, wxS("Cancel"), wxDefaultPosition, wxSize(60, -1)), 0, centred, 5);
    buttons->Add(new wxButton(this, 5102, wxS("Apply"), wxDefaultPosition, wxSize(60, -1)), 0, centred, 5);
    top->Add(buttons, 0, wxALIGN_CENTER_HORIZONTAL | wxALL, 5);
    SetSizer(top);
    FitLayout();
}

void CUIStatisticalMarkerDlg::FitLayout()
{
    // The sizes above are the least each control gets: what the toolkit
    // needs to show it whole comes first.
    HoldBestSizes(this);
    // Derives the dialog's minimum size from the sizer, so it has to follow the call that raises
    // the controls' own minimums. SetSizer must have run before.
    GetSizer()->SetSizeHints(this);
    CProgramDialog::FitLayout();
}

void CUIStatisticalMarkerDlg::EnableApply(bool enable)
{
    EnableDialogControl(this, 5102, enable);
}

// ProcessEvent runs the parent's handler at once, so its work is done when this returns. Without a
// parent nothing is sent.
void CUIStatisticalMarkerDlg::Notify(int id)
{
    if (wxWindow* parent = GetParent())
    {
        wxCommandEvent event(wxEVT_BUTTON, id);
        event.SetEventObject(this);
        parent->GetEventHandler()->ProcessEvent(event);
    }
}

wxString CUIStatisticalMarkerDlg::FormatY(double value) const
{
    wxString text;
    NumberText().FormatFixed(text, value, -1, 3);
    return m_pdf ? text : text + wxS(" %");
}

wxString CUIStatisticalMarkerDlg::FormatX(double value) const
{
    wxString text;
    NumberText().FormatFixed(text, value, -1, 3);
    return text + wxS(" dB");
}

// The limits matter only when an entry is taken over later; the incoming positions are shown as
// given, even outside them.
void CUIStatisticalMarkerDlg::SetMarkerValues(const CUIMarkerEntity& marker, double xMinimum, double xMaximum,
                                              double yMinimum, double yMaximum, const wxString& windowName)
{
    m_marker.XMarkerPos = marker.XMarkerPos;
    m_marker.YMarkerPos = marker.YMarkerPos;
    m_marker.YMarkerRtPosChecked = marker.YMarkerRtPosChecked;
    m_marker.MarkerPosition = marker.MarkerPosition;
    TransferValuesToControls();
    m_xMinimum = xMinimum;
    m_xMaximum = xMaximum;
    m_yMinimum = yMinimum;
    m_yMaximum = yMaximum;
    SetTitle(wxS("Marker Configuration [") + windowName + wxS("]"));
    EnableApply(false);
}

void CUIStatisticalMarkerDlg::TransferValuesToControls()
{
    // Keeps the selection on an existing entry: -1 selects 0 and 7 selects 3. The stored
    // MarkerPosition itself is left as it is.
    m_corner->SetSelection(std::min(std::max(m_marker.MarkerPosition, 0), 3));
    m_rightPosition->SetValue(m_marker.YMarkerRtPosChecked);
    // ChangeValue sends no text event, so filling the fields does not enable Apply through
    // OnTextChanged.
    m_yPosition->ChangeValue(FormatY(m_marker.YMarkerPos));
    m_xPosition->ChangeValue(FormatX(m_marker.XMarkerPos));
    EnableApply(false);
}

// Stores both positions before the single text event goes out, and does not check them against the
// limits.
void CUIStatisticalMarkerDlg::SetMarkerPositions(double x, double y)
{
    m_marker.XMarkerPos = x;
    m_marker.YMarkerPos = y;
    m_xPosition->ChangeValue(FormatX(x));
    // As a user's edit: Apply becomes enabled.
    m_yPosition->SetValue(FormatY(y));
}

// Writes just these four members and leaves the rest of the caller's entity alone. Text still
// being typed is not included.
void CUIStatisticalMarkerDlg::GetMarkerValues(CUIMarkerEntity& marker) const
{
    marker.XMarkerPos = m_marker.XMarkerPos;
    marker.YMarkerPos = m_marker.YMarkerPos;
    marker.YMarkerRtPosChecked = m_marker.YMarkerRtPosChecked;
    marker.MarkerPosition = m_marker.MarkerPosition;
}

void CUIStatisticalMarkerDlg::OnXMarkerPositionEntered(wxCommandEvent&)
{
    // Detached while the text is read and rewritten; any early return added below must attach it
    // again.
    m_focusHandler.Detach(m_xPosition);
    CUIPowerValidation power;
    // TakeEntry receives the previous position beside the parsed entry and the limits from
    // SetMarkerValues.
    m_marker.XMarkerPos = TakeEntry(power.ReadPower(RelativePowerMode, m_xPosition->GetValue()),
                                    m_marker.XMarkerPos, m_xMinimum, m_xMaximum);
    wxString text;
    // Limits the displayed number only: a stored 1500 is formatted as 999.999, while m_marker
    // keeps 1500.
    power.FormatPower(RelativePowerMode, true, std::min(std::max(m_marker.XMarkerPos, -999.999), 999.999), text);
    m_xPosition->ChangeValue(text);
    m_focusHandler.Attach(m_xPosition);
    EnableApply(true);
}

void CUIStatisticalMarkerDlg::OnYMarkerPositionEntered(wxCommandEvent&)
{
    m_focusHandler.Detach(m_yPosition);
    m_marker.YMarkerPos =
        TakeEntry(ReadPercentEntry(m_yPosition->GetValue()), m_marker.YMarkerPos, m_yMinimum, m_yMaximum);
    m_yPosition->ChangeValue(FormatY(m_marker.YMarkerPos));
    m_focusHandler.Attach(m_yPosition);
    // Needed explicitly, since ChangeValue raises no text event; it happens even when the value
    // stays the same.
    EnableApply(true);
}

void CUIStatisticalMarkerDlg::OnTextChanged(wxCommandEvent&)
{
    EnableApply(true);
}

void CUIStatisticalMarkerDlg::OnRightPositionClicked(wxCommandEvent&)
{
    m_marker.YMarkerRtPosChecked = m_rightPosition->GetValue();
    EnableApply(true);
}

void CUIStatisticalMarkerDlg::OnPositionOfValuesSelected(wxCommandEvent&)
{
    // Maps the label back to its index, so the names used to fill the list and this lookup must
    // agree.
    m_marker.MarkerPosition = CUIMarkerEntity::GetMarkerPositionIndex(m_corner->GetStringSelection());
    EnableApply(true);
}

void CUIStatisticalMarkerDlg::OnMoveToViewingArea(wxCommandEvent&)
{
    // Changes nothing in the dialog itself; new positions are brought in through
    // SetMarkerPositions.
    Notify(ID_STAT_MARKERS_TO_VIEW);
}

void CUIStatisticalMarkerDlg::OnApply(wxCommandEvent&)
{
    // The parent's handler has finished before Apply is greyed and the task marked. A parent of
    // another type gets the event but no mark.
    Notify(ID_STAT_MARKER_DIALOG_APPLY);
    EnableApply(false);
    if (auto* window = dynamic_cast<CUIStatisticalFrame*>(GetParent()))
        window->MarkTaskModified();
}

void CUIStatisticalMarkerDlg::OnOK(wxCommandEvent&)
{
    // Sent whether or not Apply is enabled, and before Finish, so the dialog is still open while
    // the parent reads it.
    Notify(ID_STAT_MARKER_DIALOG_APPLY);
    if (auto* window = dynamic_cast<CUIStatisticalFrame*>(GetParent()))
        window->MarkTaskModified();
    Finish(5100);
}

void CUIStatisticalMarkerDlg::OnCancel(wxCommandEvent&)
{
    // Does not undo changes already applied, and the working copy keeps its edits until
    // SetMarkerValues loads it again.
    Finish(5101);
}

void CUIStatisticalMarkerDlg::Finish(int code)
{
    // EndModal is valid only inside ShowModal. A modeless dialog is hidden, not destroyed, so the
    // same object can be shown again.
    if (IsModal())
        EndModal(code);
    else
    {
        SetReturnCode(code);
        Hide();
    }
}

void CUIStatisticalMarkerDlg::OnHelp(wxHelpEvent&)
{
    ShowHelpTopic(MarkerDialogHelpTopic);
}
} // namespace HvZOR
