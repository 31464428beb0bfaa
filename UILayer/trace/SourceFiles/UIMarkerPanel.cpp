/*
 * Lets the user edit a window's trace markers in a property grid, one category per marker, working
 * on a private copy of the marker list. A changed row is written to the copy at once, and then the
 * rows that depend on it, in this marker and in others, are rebuilt from the copy. OK and Apply
 * overwrite the window's list with the copy and queue an event to the parent; Cancel just closes.
 * Rows are found by a key made of marker name and row name, so a rename has to change the keys
 * too. Templates are saved from and loaded into the copy, not the window's list.
 */
#include "UIMarkerPanel.h"

#include "ConfigEntities.h"
#include "FileChooser.h"
#include "FixedLayoutFit.h"
#include "FocusEventHandler.h"
#include "HelpTopic.h"
#include "MarkerPanelRules.h"
#include "MarkerParamsXml.h"
#include "MessageBoxes.h"
#include "TraceDisplayWindow.h"
#include "UITraceMarkerEntity.h"
#include "UserDataFolder.h"

#include <wx/bmpbuttn.h>
#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/dcmemory.h>
#include <wx/propgrid/advprops.h>
#include <wx/propgrid/propgrid.h>
#include <wx/sizer.h>
#include <wx/statline.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include <algorithm>
#include <iterator>

// Goes to the panel's parent once the window's marker list has been overwritten.
wxDEFINE_EVENT(EVT_MARKER_PANEL_CHANGED, wxCommandEvent);

// These texts are key suffixes as well as labels, so the leading blanks of the function row belong
// to its key. RowValue serves as a key only; the label of that row comes from ValueLabel and
// changes with the marker's value class.
const wxChar* const CUIMarkerPanel::RowName = wxS("Name");
const wxChar* const CUIMarkerPanel::RowView = wxS("View");
const wxChar* const CUIMarkerPanel::RowChannel = wxS("Line, Trace, Math");
const wxChar* const CUIMarkerPanel::RowReference = wxS("Ref. Marker");
const wxChar* const CUIMarkerPanel::RowFunction = wxS("   Function");
const wxChar* const CUIMarkerPanel::RowValue = wxS("Value");
const wxChar* const CUIMarkerPanel::RowResult = wxS("Result refers to");

namespace
{
const wxColour WarningColour(255, 210, 210);
const wxChar* const TemplateWildcard = wxS("Marker Template (*.mrt)|*.mrt");

// The grid names a marker's rows after the marker and the row, so that rows
// of different markers never share a name.
wxString RowKey(const wxString& marker, const wxString& row)
{
    return marker + wxS("#") + row;
}

// A 15 x 15 sign on white: a plus (vertical bar too) or a minus.
wxBitmap SignBitmap(const wxColour& colour, bool plus)
{
    wxBitmap bitmap(15, 15);
    wxMemoryDC dc(bitmap);
    dc.SetBackground(*wxWHITE_BRUSH);
    dc.Clear();
    // Without a pen the rectangles have no outline and keep their exact size: the bar covers x 2
    // to 12 and y 6 to 8, which leaves 2 pixels at its ends and 6 above and below.
    dc.SetPen(*wxTRANSPARENT_PEN);
    dc.SetBrush(wxBrush(colour));
    dc.DrawRectangle(2, 6, 11, 3);
    if (plus)
        dc.DrawRectangle(6, 2, 3, 11);
    // The bitmap has to be released from the DC before it is used elsewhere.
    dc.SelectObject(wxNullBitmap);
    return bitmap;
}

// Each entry carries its own value, so the grid reports choice.Value and not the position in the
// drop-down. Entries flagged with Warning get a light red background but can still be chosen.
wxPGChoices MakeChoices(const SMarkerChoiceRow& row)
{
    wxPGChoices choices;
    for (const SMarkerChoice& choice : row.Choices)
    {
        wxPGChoiceEntry& entry = choices.Add(choice.Label, choice.Value);
        if (choice.Warning)
            entry.SetBgCol(WarningColour);
    }
    return choices;
}
} // namespace

// clang-format off
wxBEGIN_EVENT_TABLE(CUIMarkerPanel, CProgramDialog)
    EVT_CLOSE(CUIMarkerPanel::OnClose)
    EVT_BUTTON(CUIMarkerPanel::ID_OK, CUIMarkerPanel::OnOK)
    EVT_BUTTON(CUIMarkerPanel::ID_CANCEL, CUIMarkerPanel::OnCancel)
    EVT_BUTTON(CUIMarkerPanel::ID_APPLY, CUIMarkerPanel::OnApply)
    EVT_BUTTON(CUIMarkerPanel::ID_ADD, CUIMarkerPanel::OnAddMarker)
    EVT_BUTTON(CUIMarkerPanel::ID_REMOVE, CUIMarkerPanel::OnRemoveMarker)
    EVT_CHECKBOX(CUIMarkerPanel::ID_SHOW_NAMES, CUIMarkerPanel::OnShowNames)
    EVT_BUTTON(CUIMarkerPanel::ID_SAVE, CUIMarkerPanel::OnSaveTemplate)
    EVT_BUTTON(CUIMarkerPanel::ID_LOAD, CUIMarkerPanel::OnLoadTemplate)
    EVT_HELP(wxID_ANY, CUIMarkerPanel::OnHelp)
    EVT_PG_CHANGED(CUIMarkerPanel::ID_GRID, CUIMarkerPanel::OnPropertyChanged)
    EVT_TEXT(CUIMarkerPanel::ID_NAME, CUIMarkerPanel::OnNameText)
wxEND_EVENT_TABLE()
    // clang-format on

    CUIMarkerPanel::CUIMarkerPanel(CUITraceMarkerList* windowMarkers, wxWindow* parent, wxWindowID id,
                                   const wxString& title, const wxPoint& position, const wxSize& size,
                                   long style)
    : CProgramDialog(parent, id, title, position, size, style), m_pMarkers(new CUITraceMarkerList()),
      m_pWindowMarkers(windowMarkers)
{
    // The controls must exist before LoadFromList, which writes into them.
    CreateControls();
    LoadFromList();
    // The name field shows the name it got whole.
    WidenFieldFor(m_pNameText, m_pNameText->GetValue());
    // The name field may have grown since CreateControls fitted the dialog, so the size limits are
    // worked out again.
    GetSizer()->SetSizeHints(this);
}

CUIMarkerPanel::~CUIMarkerPanel() = default;

// To be called when the window's list goes away while the panel is still open. From then on
// ApplyToWindow does nothing and OnClose destroys the panel itself instead of asking the parent.
void CUIMarkerPanel::DetachWindow()
{
    m_pWindowMarkers = nullptr;
}

void CUIMarkerPanel::CreateControls()
{
    SetMinSize(wxSize(340, 340));
    auto* top = new wxBoxSizer(wxVERTICAL);
    m_pGrid = new wxPropertyGrid(this, ID_GRID, wxDefaultPosition, wxDefaultSize,
                                 wxPG_SPLITTER_AUTO_CENTER | wxPG_TOOLTIPS | wxPG_DEFAULT_STYLE,
                                 wxS("wxPropertyGrid"));
    // Only the grid has a vertical proportion, so it takes all the extra height when the dialog is
    // enlarged.
    top->Add(m_pGrid, 1, wxEXPAND | wxALL, 1);

    auto* markerRow = new wxBoxSizer(wxHORIZONTAL);
    // This spacer and the one after the buttons share the free width, which centres the two
    // buttons in the space left of the check box.
    markerRow->AddStretchSpacer();
    m_pAddButton = new wxBitmapButton(this, ID_ADD, SignBitmap(wxColour(0, 100, 0), true), wxDefaultPosition,
                                      wxDefaultSize, wxBU_AUTODRAW, wxDefaultValidator, wxS("button"));
    m_pAddButton->SetToolTip(wxS("Add Marker"));
    m_pRemoveButton =
        new wxBitmapButton(this, ID_REMOVE, SignBitmap(wxColour(139, 0, 0), false), wxDefaultPosition,
                           wxDefaultSize, wxBU_AUTODRAW, wxDefaultValidator, wxS("button"));
    m_pRemoveButton->SetToolTip(wxS("Remove Marker"));
    markerRow->Add(m_pAddButton, 0, wxALL, 5);
    markerRow->Add(m_pRemoveButton, 0, wxALL, 5);
    markerRow->AddStretchSpacer();
    m_pShowNamesCheck = new wxCheckBox(this, ID_SHOW_NAMES, wxS("Show Marker Names"), wxDefaultPosition,
                                       wxDefaultSize, 0, wxDefaultValidator, wxS("check"));
    m_pShowNamesCheck->SetToolTip(wxS("Show Marker Names in Diagram"));
    markerRow->Add(m_pShowNamesCheck, 0, wxALIGN_CENTRE_VERTICAL | wxALL, 5);
    top->Add(markerRow, 0, wxEXPAND);
    top->Add(new wxStaticLine(this, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxLI_HORIZONTAL,
                              wxS("staticLine")),
             0, wxEXPAND | wxALL, 5);

    auto* nameRow = new wxBoxSizer(wxHORIZONTAL);
    nameRow->Add(new wxStaticText(this, wxID_ANY, wxS("Name:"), wxDefaultPosition, wxDefaultSize, 0,
                                  wxS("staticText")),
                 0, wxALIGN_CENTRE_VERTICAL | wxALL, 5);
    m_pNameText = new wxTextCtrl(this, ID_NAME, wxEmptyString, wxDefaultPosition, wxDefaultSize, 0,
                                 wxDefaultValidator, wxS("text"));
    m_pNameText->SetToolTip(wxS("Enter Marker Configuration Name"));
    nameRow->Add(m_pNameText, 1, wxALIGN_CENTRE_VERTICAL | wxALL, 5);
    m_pSaveButton = new wxButton(this, ID_SAVE, wxS("Save..."), wxDefaultPosition, wxDefaultSize, 0,
                                 wxDefaultValidator, wxS("button"));
    m_pSaveButton->SetToolTip(wxS("Save Marker Configuration"));
    m_pLoadButton = new wxButton(this, ID_LOAD, wxS("Load..."), wxDefaultPosition, wxDefaultSize, 0,
                                 wxDefaultValidator, wxS("button"));
    m_pLoadButton->SetToolTip(wxS("Load Marker Configuration"));
    nameRow->Add(m_pSaveButton, 0, wxALL, 5);
    nameRow->Add(m_pLoadButton, 0, wxALL, 5);
    top->Add(nameRow, 0, wxEXPAND);
    top->Add(new wxStaticLine(this, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxLI_HORIZONTAL,
                              wxS("staticLine")),
             0, wxEXPAND | wxALL, 5);

    auto* buttons = new wxBoxSizer(wxHORIZONTAL);
    m_pOkButton = new wxButton(this, ID_OK, wxS("OK"));
    m_pCancelButton = new wxButton(this, ID_CANCEL, wxS("Cancel"));
    m_pApplyButton = new wxButton(this, ID_APPLY, wxS("Apply"));
    for (wxButton* button : {m_pOkButton, m_pCancelButton, m_pApplyButton})
        buttons->Add(button, 0, wxALL, 5);
    top->Add(buttons, 0, wxALIGN_RIGHT);
    SetSizerAndFit(top);
    // Nothing differs from the window's list yet; the handlers that change the copy turn the
    // button on.
    EnableApply(false);
    m_pCancelButton->SetFocus();
}

// --- Loading and rows ---

void CUIMarkerPanel::LoadFromList()
{
    // Without a window list the newly constructed copy is shown as it is.
    if (m_pWindowMarkers)
        *m_pMarkers = *m_pWindowMarkers;
    // ChangeValue sends no text event. SetValue would run OnNameText and enable Apply before the
    // user has changed anything.
    m_pNameText->ChangeValue(m_pMarkers->GetTitle());
    m_pShowNamesCheck->SetValue(m_pMarkers->GetShowNames());
    AppendAllRows();
}

void CUIMarkerPanel::AppendAllRows()
{
    for (auto* node = m_pMarkers->GetFirst(); node; node = node->GetNext())
        AppendMarkerRows(*node->GetData());
}

// Gives null when the marker has no such row, which is normal for RowValue while the value class
// is 0. Callers have to check.
wxPGProperty* CUIMarkerPanel::FindRow(const wxString& marker, const wxString& row) const
{
    return m_pGrid->GetPropertyByName(RowKey(marker, row));
}

wxPGProperty* CUIMarkerPanel::MakeChoiceRow(const wxString& label, const wxString& name,
                                            const SMarkerChoiceRow& row)
{
    wxPGChoices choices = MakeChoices(row);
    return new wxEnumProperty(label, name, choices, row.Value);
}

// Value classes are 1 time, 2 power, 3 relative time and 4 relative power; others have no value.
// OnPropertyChanged compares a row's label with these texts to learn what was entered, so they
// must stay different from each other.
wxString CUIMarkerPanel::ValueLabel(int valueClass) const
{
    switch (valueClass)
    {
    case 1:
        return wxS("   Time");
    case 2:
        return wxS("   Power");
    case 3:
        return wxS("   Rel. Time");
    case 4:
        return wxS("   Rel. Power");
    default:
        return wxEmptyString;
    }
}

// A relative power means nothing without a reference marker, so the text is then empty. Otherwise
// the value passes through ToWatt, because FormatValue is given watts, and is written in the
// marker's own unit rather than in the panel's power unit.
wxString CUIMarkerPanel::RelPowerText(const CUITraceMarker& marker) const
{
    if (marker.GetReferenceName() == NoneText)
        return wxEmptyString;
    const wxString unit = marker.GetRelPowerUnit();
    wxString text;
    CUITraceMarker::FormatValue(unit, CUITraceMarker::ToWatt(unit, marker.GetRelPowerValue()), text);
    return text;
}

wxString CUIMarkerPanel::ValueText(const CUITraceMarker& marker) const
{
    wxString text;
    CUITimeValidation time;
    switch (marker.GetValueClass())
    {
    case 1:
        time.FormatTime(marker.GetTimePosition(), text);
        break;
    case 2:
        text = marker.GetPowerLevelText(m_powerUnit);
        break;
    case 3:
        time.FormatTime(marker.GetTimeOffset(), text);
        break;
    case 4:
        text = RelPowerText(marker);
        break;
    default:
        break;
    }
    return text;
}

wxPGProperty* CUIMarkerPanel::MakeValueRow(const CUITraceMarker& marker)
{
    return new wxStringProperty(ValueLabel(marker.GetValueClass()), RowKey(marker.GetName(), RowValue),
                                ValueText(marker));
}

// The category is named after the marker alone and its rows after marker and row: for a marker
// "M1" the category is "M1" and the view row "M1#View". OnPropertyChanged and OnRemoveMarker read
// the marker's name back from the category, so this scheme must be kept.
void CUIMarkerPanel::AppendMarkerRows(const CUITraceMarker& marker)
{
    const wxString& name = marker.GetName();
    wxPGProperty* category = m_pGrid->Append(new wxPropertyCategory(name, name));
    m_pGrid->AppendIn(category, new wxStringProperty(RowName, RowKey(name, RowName), name));
    m_pGrid->AppendIn(category, new wxBoolProperty(RowView, RowKey(name, RowView), marker.IsVisible()));
    wxPGProperty* channel =
        m_pGrid->AppendIn(category, MakeChoiceRow(RowChannel, RowKey(name, RowChannel),
                                                  MarkerTraceChoices(marker, m_activeTraces)));
    channel->SetHelpString(
        wxS("Select a Trace or Math operation.\r\nSelect Line if a level or time line is requested."));
    wxPGProperty* reference =
        m_pGrid->AppendIn(category, MakeChoiceRow(RowReference, RowKey(name, RowReference),
                                                  MarkerReferenceChoices(marker, *m_pMarkers)));
    reference->SetHelpString(
        wxS("Select a marker as reference marker.\r\nMarker function depends on reference "
            "marker.\r\nMarker is reference marker when none is selected."));
    wxPGProperty* function =
        m_pGrid->AppendIn(category, MakeChoiceRow(RowFunction, RowKey(name, RowFunction),
                                                  MarkerFunctionChoices(marker, *m_pMarkers)));
    function->SetHelpString(
        wxS("Select a marker function.\r\nThe marker function determines marker position.\r\n"
            "Please configure below if possible."));
    // The value row stands between function and result, and is left out for value class 0.
    // RefreshValueRow inserts a later one at the same place.
    if (marker.GetValueClass() != 0)
        m_pGrid->AppendIn(category, MakeValueRow(marker));
    wxPGProperty* result =
        m_pGrid->AppendIn(category, MakeChoiceRow(RowResult, RowKey(name, RowResult),
                                                  MarkerResultChoices(marker, *m_pMarkers)));
    result->SetHelpString(
        wxS("Select a marker as calculation reference.\r\nThe difference of time and power values "
            "is calculated.\r\nThere is no calculation when none is selected."));
    // The attribute reaches only the properties already in the grid, so it is set again after each
    // marker's rows.
    m_pGrid->SetPropertyAttributeAll(wxPG_BOOL_USE_CHECKBOX, true);
    m_pGrid->Refresh();
}

// The choices are replaced before the value, since the value has to be looked up among the new
// ones. Setting a property from code raises no change event, so this can be called from within
// OnPropertyChanged without starting it again. A row that does not exist is skipped.
void CUIMarkerPanel::RefreshChoiceRow(const wxString& marker, const wxString& row,
                                      const SMarkerChoiceRow& choices)
{
    wxPGProperty* property = FindRow(marker, row);
    if (!property)
        return;
    property->SetChoices(MakeChoices(choices));
    property->SetValue(choices.Value);
}

void CUIMarkerPanel::RefreshTraceRow(const CUITraceMarker& marker)
{
    RefreshChoiceRow(marker.GetName(), RowChannel, MarkerTraceChoices(marker, m_activeTraces));
}

void CUIMarkerPanel::RefreshReferenceRow(const CUITraceMarker& marker)
{
    RefreshChoiceRow(marker.GetName(), RowReference, MarkerReferenceChoices(marker, *m_pMarkers));
}

void CUIMarkerPanel::RefreshResultRow(const CUITraceMarker& marker)
{
    RefreshChoiceRow(marker.GetName(), RowResult, MarkerResultChoices(marker, *m_pMarkers));
}

void CUIMarkerPanel::RefreshFunctionRow(const CUITraceMarker& marker)
{
    RefreshChoiceRow(marker.GetName(), RowFunction, MarkerFunctionChoices(marker, *m_pMarkers));
}

// Brings the value row in line with the marker's present value class. Class 0 removes the row, a
// missing row is created, and an existing one is relabelled in place: going from class 1 to 3
// turns "Time" into "Rel. Time". The label must follow the class because OnPropertyChanged reads
// the class from it.
void CUIMarkerPanel::RefreshValueRow(const CUITraceMarker& marker)
{
    wxPGProperty* value = FindRow(marker.GetName(), RowValue);
    const int valueClass = marker.GetValueClass();
    if (valueClass == 0)
    {
        if (value)
            m_pGrid->DeleteProperty(value);
        return;
    }
    if (!value)
    {
        // Insert puts the new row in front of the given one, so the result row marks the place.
        wxPGProperty* result = FindRow(marker.GetName(), RowResult);
        if (!result)
            return;
        value = m_pGrid->Insert(result, MakeValueRow(marker));
        return;
    }
    value->SetLabel(ValueLabel(valueClass));
    value->SetValueFromString(ValueText(marker));
}

// Needed whenever a marker is added, removed or renamed. The choices name the other markers and
// their values are positions in the list: with M1, M2 and M3, removing M1 moves M2 from position 1
// to 0, and a row left as it was would select the wrong marker.
void CUIMarkerPanel::RefreshAllReferenceAndResultRows()
{
    for (auto* node = m_pMarkers->GetFirst(); node; node = node->GetNext())
    {
        RefreshReferenceRow(*node->GetData());
        RefreshResultRow(*node->GetData());
    }
}

// Moves the category and its rows to keys with the new name. If a row kept its old key, FindRow
// would miss it and OnPropertyChanged would ignore its edits, as the prefix would no longer match
// the category. A marker without a value row simply has one row fewer to rename.
void CUIMarkerPanel::RenameCategory(const wxString& oldName, const wxString& newName)
{
    wxPGProperty* category = m_pGrid->GetPropertyByName(oldName);
    if (!category)
        return;
    for (const wxChar* row : {RowName, RowView, RowChannel, RowReference, RowFunction, RowValue, RowResult})
        if (wxPGProperty* property = FindRow(oldName, row))
            m_pGrid->SetPropertyName(property, RowKey(newName, row));
    m_pGrid->SetPropertyName(category, newName);
    m_pGrid->SetPropertyLabel(category, newName);
}

void CUIMarkerPanel::EnableApply(bool enable)
{
    EnableDialogControl(this, ID_APPLY, enable);
}

// --- Operations of the window ---

void CUIMarkerPanel::SetWindowName(const wxString& name)
{
    SetTitle(wxS("Marker Configuration [") + name + wxS("]"));
}

void CUIMarkerPanel::SetPowerUnit(const wxString& unit)
{
    // Stored first, because ValueText reads it in the loop below. Only the shown text changes, not
    // the markers, so Apply keeps its state.
    m_powerUnit = unit;
    for (auto* node = m_pMarkers->GetFirst(); node; node = node->GetNext())
    {
        const CUITraceMarker& marker = *node->GetData();
        const int valueClass = marker.GetValueClass();
        // Time values, classes 1 and 3, do not depend on the power unit.
        if (valueClass == 2 || valueClass == 4)
            if (wxPGProperty* value = FindRow(marker.GetName(), RowValue))
                value->SetValueFromString(ValueText(marker));
    }
    m_pGrid->Refresh();
}

// The parameter type accepts only arrays of exactly 8 flags. The flags change what the channel
// rows offer; the trace each marker is set to stays as it is.
void CUIMarkerPanel::SetActiveTraces(const bool (&active)[8])
{
    std::copy(std::begin(active), std::end(active), std::begin(m_activeTraces));
    for (auto* node = m_pMarkers->GetFirst(); node; node = node->GetNext())
        RefreshTraceRow(*node->GetData());
}

// The moved marker is matched by name and only its value is taken over, so other pending edits of
// the same marker survive. A name that the copy does not hold, for instance after a rename not yet
// applied, is ignored.
void CUIMarkerPanel::UpdateMarker(const CUITraceMarker* moved)
{
    if (!moved)
        return;
    CUITraceMarker* marker = m_pMarkers->FindMarker(moved->GetName());
    if (!marker)
        return;
    marker->CopyValueFrom(moved);
    RefreshValueRow(*marker);
    m_pGrid->Refresh();
    EnableApply(true);
}

// Replaces the window's whole list, so markers removed in the panel disappear there too. With the
// window detached nothing is copied and no event is sent.
void CUIMarkerPanel::ApplyToWindow()
{
    if (!m_pWindowMarkers)
        return;
    *m_pWindowMarkers = *m_pMarkers;
    // QueueEvent takes ownership of the event, so it must come from the heap and must not be
    // touched afterwards. The parent handles it later from its event loop, not during this call.
    auto* event = new wxCommandEvent(EVT_MARKER_PANEL_CHANGED, GetId());
    event->SetEventObject(this);
    GetParent()->GetEventHandler()->QueueEvent(event);
}

// --- Events ---

void CUIMarkerPanel::OnClose(wxCloseEvent& event)
{
    // The window keeps the panel's place for the next opening and destroys
    // it; a panel cut loose from its window goes by itself.
    if (!m_pWindowMarkers || !GetParent())
    {
        Destroy();
        return;
    }
    // The event object tells the parent which window is asking to be closed.
    event.SetEventObject(this);
    GetParent()->GetEventHandler()->ProcessEvent(event);
}

void CUIMarkerPanel::OnOK(wxCommandEvent&)
{
    // The changes are handed over first, since Close may lead to the panel's destruction.
    ApplyToWindow();
    if (auto* window = dynamic_cast<ITraceDisplayWindow*>(GetParent()))
        window->SetTaskModified(true);
    Close(false);
}

// Unapplied edits exist only in the panel's copy and are dropped with it. What Apply has already
// handed over stays in the window.
void CUIMarkerPanel::OnCancel(wxCommandEvent&)
{
    Close(false);
}

void CUIMarkerPanel::OnApply(wxCommandEvent&)
{
    ApplyToWindow();
    if (auto* window = dynamic_cast<ITraceDisplayWindow*>(GetParent()))
        window->SetTaskModified(true);
    EnableApply(false);
}

void CUIMarkerPanel::OnAddMarker(wxCommandEvent&)
{
    const wxString name = NextMarkerName(*m_pMarkers, m_nextMarkerNumber);
    CUITraceMarker* marker = m_pMarkers->AddMarker(name);
    if (!marker)
        return;
    // The new marker starts on the lowest active trace: with 2 and 5 active it gets 2. With none
    // active it keeps the index it was created with. This comes before AppendMarkerRows, which
    // builds the channel choices from the marker.
    for (int i = 0; i < 8; ++i)
        if (m_activeTraces[i])
        {
            marker->SetTraceIndex(i);
            break;
        }
    AppendMarkerRows(*marker);
    // The markers already present must offer the new one as reference and result as well.
    RefreshAllReferenceAndResultRows();
    EnableApply(true);
}

void CUIMarkerPanel::OnRemoveMarker(wxCommandEvent&)
{
    // Any row of a marker stands for the whole marker, so the search climbs to the category. With
    // nothing selected it starts from the last item, which removes the last marker; an empty grid
    // ends here without a change.
    wxPGProperty* row = m_pGrid->GetSelection();
    if (!row)
        row = m_pGrid->GetLastItem(wxPG_ITERATE_DEFAULT);
    while (row && !row->IsCategory())
        row = row->GetParent();
    if (!row || row->IsRoot())
        return;
    const wxString name = row->GetName();
    const std::vector<wxString> rereferenced = RemoveMarkerKeepingChains(*m_pMarkers, name);
    m_pGrid->DeleteProperty(row);
    // These markers got another reference through the removal, so their function choices are
    // rebuilt. A relative power is rewritten too, because its text depends on whether there is a
    // reference. They are looked up by name in the shortened list.
    for (const wxString& other : rereferenced)
        if (const CUITraceMarker* marker = m_pMarkers->FindMarker(other))
        {
            RefreshFunctionRow(*marker);
            if (marker->GetValueClass() == 4)
                RefreshValueRow(*marker);
        }
    RefreshAllReferenceAndResultRows();
    EnableApply(true);
}

void CUIMarkerPanel::OnShowNames(wxCommandEvent&)
{
    m_pMarkers->SetShowNames(m_pShowNamesCheck->GetValue());
    EnableApply(true);
}

// Runs on every change of the text, so the copy's title is always current and OnSaveTemplate can
// propose it as file name.
void CUIMarkerPanel::OnNameText(wxCommandEvent&)
{
    m_pMarkers->SetTitle(m_pNameText->GetValue());
    EnableApply(true);
}

void CUIMarkerPanel::OnHelp(wxHelpEvent&)
{
    ShowHelpTopic(HELP_TOPIC);
}

// Finds the marker from the category and the row from the key, writes the new value to the panel's
// copy and refreshes whatever depends on it. Rows that belong to no marker are ignored. The marker
// is changed before any refresh, because the refresh methods read their content from it.
void CUIMarkerPanel::OnPropertyChanged(wxPropertyGridEvent& event)
{
    wxPGProperty* property = event.GetProperty();
    if (!property || !property->GetParent())
        return;
    // Kept as a copy: after a rename the old name is still needed to find the rows.
    const wxString markerName = property->GetParent()->GetName();
    CUITraceMarker* marker = m_pMarkers->FindMarker(markerName);
    if (!marker)
        return;
    wxString row = property->GetName();
    // Strips the marker part and leaves the row's name in the same variable: "M1#View" becomes
    // "View".
    if (!row.StartsWith(markerName + wxS("#"), &row))
        return;
    bool enableApply = true;

    if (row == RowName)
    {
        const wxString newName = property->GetValueAsString();
        if (!RenameMarker(*m_pMarkers, markerName, newName))
        {
            // A refused name is replaced by the old one, and as nothing has changed Apply is not
            // enabled.
            property->SetValueFromString(markerName);
            enableApply = false;
        }
        else
        {
            RenameCategory(markerName, newName);
            RefreshAllReferenceAndResultRows();
        }
    }
    else if (row == RowView)
        marker->SetVisible(property->GetValue().GetBool());
    else if (row == RowChannel)
    {
        marker->SetTraceIndex(property->GetValue().GetLong());
        RefreshTraceRow(*marker);
        RefreshResultRow(*marker);
        RefreshFunctionRow(*marker);
        for (auto* node = m_pMarkers->GetFirst(); node; node = node->GetNext())
        {
            CUITraceMarker& other = *node->GetData();
            if (&other == marker)
                continue;
            // Another marker's result refers to this one either by name or, while its calculation
            // reference is empty, through its reference marker. Empty therefore means "follow the
            // reference", unlike NoneText, which means no calculation.
            const bool resultsOnIt =
                other.GetCalcReferenceName() == markerName ||
                (other.GetCalcReferenceName().empty() && other.GetReferenceName() == markerName);
            if (resultsOnIt)
                RefreshResultRow(other);
            if (other.GetReferenceName() == markerName)
            {
                RefreshFunctionRow(other);
                if (other.GetValueClass() == 4)
                    RefreshValueRow(other);
            }
        }
    }
    else if (row == RowReference)
    {
        // The value is a position in the marker list. With three markers 1 selects the second,
        // while -1 or 3 is outside the list and leaves NoneText.
        const int position = property->GetValue().GetLong();
        wxString reference = NoneText;
        if (position >= 0 && position < static_cast<int>(m_pMarkers->GetCount()))
            reference = m_pMarkers->Item(position)->GetData()->GetName();
        marker->SetReferenceName(reference);
        for (auto* node = m_pMarkers->GetFirst(); node; node = node->GetNext())
            RefreshReferenceRow(*node->GetData());
        // Only an empty calculation reference follows the reference marker; a named one is not
        // affected by this change.
        if (marker->GetCalcReferenceName().empty())
            RefreshResultRow(*marker);
        RefreshFunctionRow(*marker);
        if (marker->GetValueClass() == 2 || marker->GetValueClass() == 4)
            RefreshValueRow(*marker);
    }
    else if (row == RowResult)
    {
        // Three outcomes: -1 stores NoneText, a position in the list stores that marker's name,
        // and any other number leaves the text empty, so that the result follows the reference
        // marker.
        const int value = property->GetValue().GetLong();
        wxString calc;
        if (value == -1)
            calc = NoneText;
        else if (value >= 0 && value < static_cast<int>(m_pMarkers->GetCount()))
            calc = m_pMarkers->Item(value)->GetData()->GetName();
        marker->SetCalcReferenceName(calc);
        RefreshResultRow(*marker);
    }
    else if (row == RowFunction)
    {
        // The type comes first, since function choices and value class are read from the marker
        // afterwards. Markers that refer to this one have their function choices rebuilt too. The
        // value row is done last and may appear, vanish or change its label.
        marker->SetType(property->GetValue().GetLong());
        RefreshFunctionRow(*marker);
        for (auto* node = m_pMarkers->GetFirst(); node; node = node->GetNext())
            if (node->GetData()->GetReferenceName() == markerName)
                RefreshFunctionRow(*node->GetData());
        RefreshValueRow(*marker);
    }
    else if (row == RowValue)
    {
        const wxString text = property->GetValueAsString();
        const wxString label = property->GetLabel();
        double value = 0.0;
        // Apply is enabled only once an entry has been understood and stored.
        enableApply = false;
        if (label == ValueLabel(1) || label == ValueLabel(3))
        {
            // ParseTime and ParsePower return false when the entry is good, whereas
            // ParseValueWithUnit below returns true.
            if (!m_timeEntry.ParseTime(text, value))
            {
                if (label == ValueLabel(1))
                    marker->SetTimePosition(value);
                else
                    marker->SetTimeOffset(value);
                enableApply = true;
            }
        }
        else if (label == ValueLabel(2))
        {
            if (!m_powerEntry.ParsePower(m_powerUnit, text, value))
            {
                marker->SetPowerLevel(m_powerUnit, value);
                enableApply = true;
            }
        }
        else if (label == ValueLabel(4))
        {
            wxString unit;
            if (ParseValueWithUnit(text, value, unit))
            {
                // A bare number keeps the marker's unit: "-3" for a marker in dB is stored as -3
                // dB.
                if (unit.empty())
                    unit = marker->GetRelPowerUnit();
                marker->SetRelPower(value, unit);
                enableApply = true;
            }
        }
        // Done for refused entries too, so unreadable text gives way to the stored value and a
        // good entry appears in the standard format.
        RefreshValueRow(*marker);
    }
    // Never switches Apply off: after a refused entry earlier changes may still be waiting to be
    // applied.
    if (enableApply)
        EnableApply(true);
    m_pGrid->Refresh();
}

// --- Templates ---

void CUIMarkerPanel::OnSaveTemplate(wxCommandEvent&)
{
    SFileChooserRequest request;
    request.Title = wxS("Save Marker Template");
    request.Folder = GetUserDataSubdirectory(wxS("Marker"));
    request.FileName = m_pMarkers->GetTitle();
    request.Wildcard = TemplateWildcard;
    request.Style = wxFD_SAVE | wxFD_OVERWRITE_PROMPT;
    const wxString path = ChooseFile(request, this);
    if (path.empty())
        return;
    wxString error;
    if (!SaveMarkerTemplate(path, *m_pMarkers, error))
        ShowMessageBoxEx(
            wxString::Format(wxS("The marker template \"%s\" could not be saved: %s."), path, error),
            wxS("Error"), wxOK | wxCENTRE, nullptr);
}

void CUIMarkerPanel::OnLoadTemplate(wxCommandEvent&)
{
    SFileChooserRequest request;
    request.Title = wxS("Load Marker Template");
    request.Folder = GetUserDataSubdirectory(wxS("Marker"));
    request.Wildcard = TemplateWildcard;
    request.Style = wxFD_OPEN | wxFD_FILE_MUST_EXIST;
    const wxString path = ChooseFile(request, this);
    if (path.empty())
        return;
    // The file is read into a second list, so an unreadable one leaves the markers in the panel as
    // they were. Every result other than MARKER_TEMPLATE_UNREADABLE is accepted.
    CUITraceMarkerList loaded(*m_pMarkers);
    wxString error;
    if (LoadMarkerTemplate(path, loaded, error) == MARKER_TEMPLATE_UNREADABLE)
    {
        ShowMessageBoxEx(error, wxS("Error"), wxOK | wxCENTRE, this);
        return;
    }
    *m_pMarkers = loaded;
    // The old rows must go before AppendAllRows, as loaded markers may bear the same names and row
    // keys have to be unique.
    m_pGrid->Clear();
    m_pNameText->ChangeValue(m_pMarkers->GetTitle());
    m_pShowNamesCheck->SetValue(m_pMarkers->GetShowNames());
    AppendAllRows();
    // The window's list is still the old one until the user chooses Apply or OK.
    EnableApply(true);
}
