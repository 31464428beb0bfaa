// What a result panel does for the user: its right-click menu (print, copy,
// recording of a result, the window's configuration dialogs) and the
// scale-range entry of analog meters.
#include "ContinuousNumericDisplayDCPanel.h"

#include "CSRepository.h"
#include "ContinuousNumericalDisplay.h"
#include "MeasWindowEvents.h"
#include "NumericalSnapshot.h"
#include "ScaleRange.h"
#include "UIContinuousNumericalFrame.h"
#include "UIMainFrame.h"
#include "UnitRange.h"

#include <wx/menu.h>
#include <wx/cursor.h>
#include <wx/textctrl.h>

#include <cmath>

namespace
{
// The cast gives null both for a null owner and for a window of another class, so callers test the
// result before using it.
CUIContinuousNumericalFrame* OwnerFrame(wxWindow* owner)
{
    return dynamic_cast<CUIContinuousNumericalFrame*>(owner);
}
} // namespace

// The record entries are bound as one id range, so one handler serves them all and GetRecordName
// works out the entry from the id. Both scale boxes share OnScaleEntry, which tells them apart by
// the event's object.
void CUIContinuousNumericDisplayDCPanel::BindInteraction()
{
    for (int id : {ID_LOWER_SCALE, ID_UPPER_SCALE})
    {
        Bind(wxEVT_TEXT_ENTER, &CUIContinuousNumericDisplayDCPanel::OnScaleEntry, this, id);
        // Leaving a box counts as Enter.
        Bind(wxEVT_COMMAND_KILL_FOCUS, &CUIContinuousNumericDisplayDCPanel::OnScaleEntry, this, id);
    }
    Bind(wxEVT_BUTTON, &CUIContinuousNumericDisplayDCPanel::OnAutoScale, this, ID_AUTO_SCALE);
    Bind(wxEVT_RIGHT_UP, &CUIContinuousNumericDisplayDCPanel::OnContextMenu, this);
    Bind(wxEVT_MENU, &CUIContinuousNumericDisplayDCPanel::OnRecordMenu, this, ID_MENU_RECORD_FIRST,
         ID_MENU_RECORD_LAST);
    Bind(wxEVT_MENU, &CUIContinuousNumericDisplayDCPanel::OnForwardMenu, this, ID_MENU_PRINT);
    Bind(wxEVT_MENU, &CUIContinuousNumericDisplayDCPanel::OnForwardMenu, this, ID_MENU_COPY);
    Bind(wxEVT_MENU, &CUIContinuousNumericDisplayDCPanel::OnForwardMenu, this, ID_MENU_MEAS_CONFIG);
    Bind(wxEVT_MENU, &CUIContinuousNumericDisplayDCPanel::OnForwardMenu, this, ID_MENU_MATH_CONFIG);
    Bind(wxEVT_MENU, &CUIContinuousNumericDisplayDCPanel::OnDisplayConfigMenu, this, ID_MENU_DISPLAY_CONFIG);
    Bind(EVT_RESULT_PANEL_STATUS_POPUP, &CUIContinuousNumericDisplayDCPanel::OnStatusPopup, this);
    Bind(wxEVT_MOTION, &CUIContinuousNumericDisplayDCPanel::OnMouseMove, this);
}

// --- Context menu ---

wxString CUIContinuousNumericDisplayDCPanel::GetRecordName(int id) const
{
    if (id == ID_MENU_RECORD_FIRST)
        return m_widgets[W_CHAN_NAME].GetText();
    // The first entry is the channel name and the auxiliary values follow it: ID_MENU_RECORD_FIRST
    // + 1 gives W_AUX1 + 1 - 1, the first auxiliary widget, and + 2 the one after it. The menu ids
    // and the auxiliary widgets must therefore both stay consecutive.
    if (id > ID_MENU_RECORD_FIRST && id <= ID_MENU_RECORD_LAST)
        return m_widgets[W_AUX1 + id - ID_MENU_RECORD_FIRST - 1].GetText();
    return wxString();
}

// Follows the same id mapping as GetRecordName and must change together with it, or a recording
// gets another value's unit. It reads texts that the panel lock guards, so the caller holds
// m_lock.
wxString CUIContinuousNumericDisplayDCPanel::GetRecordUnit(int id) const
{
    wxString unit;
    if (id == ID_MENU_RECORD_FIRST)
        unit = m_unitText;
    else if (id > ID_MENU_RECORD_FIRST && id <= ID_MENU_RECORD_LAST)
        unit = m_auxUnitTexts[id - ID_MENU_RECORD_FIRST - 1];
    return NormalizeRecordUnit(unit);
}

// Builds the menu anew for each click, so names, ticks and enabled states are current. The caller
// owns the returned menu.
std::unique_ptr<wxMenu> CUIContinuousNumericDisplayDCPanel::BuildContextMenu()
{
    CUIContinuousNumericalFrame* frame = OwnerFrame(m_owner);
    auto menu = std::make_unique<wxMenu>();
    menu->Append(ID_MENU_PRINT, wxS("&Print..."), wxString());
    menu->Append(ID_MENU_COPY, wxS("&Copy to Clipboard"), wxString());
    menu->AppendSeparator();
    auto* record = new wxMenu;
    const CUIMainFrame* mainFrame = CUIMainFrame::GetMainFrame();
    const bool measuring = mainFrame && mainFrame->IsMeasuring();
    // Stays -1 when the owner is not a numeric window or has no display yet.
    const int panelIndex = frame && frame->GetDisplay() ? frame->GetDisplay()->PanelIndexOf(this) : -1;
    for (int id = ID_MENU_RECORD_FIRST; id <= ID_MENU_RECORD_LAST; ++id)
    {
        wxString name;
        {
            // Held only while the name is copied; the menu and frame calls below run without the
            // panel lock.
            CCSLock guard(CS_CATEGORY_NUMERIC_PANEL, m_lock, "CUIContinuousNumericDisplayDCPanel::BuildContextMenu",
                          __LINE__);
            name = GetRecordName(id);
        }
        // wxWidgets expects a label on an item whose id is not a stock id, so an empty name
        // appears as one space. The tick below is still looked up with the real, empty name.
        record->AppendCheckItem(id, name.empty() ? wxString(wxS(" ")) : name, wxString());
        record->Check(id, frame && frame->IsRecordingResult(panelIndex, name));
        // While a measurement runs the entries still show what is recorded but cannot be picked.
        // Without a main frame the window counts as not measuring.
        record->Enable(id, !measuring);
    }
    // From here on the parent menu owns the submenu and deletes it, which is why a raw pointer is
    // enough above.
    menu->AppendSubMenu(record, wxS("Record..."));
    menu->AppendSeparator();
    menu->Append(ID_MENU_MEAS_CONFIG, wxS("&Meas Configuration..."), wxString());
    menu->Append(ID_MENU_MATH_CONFIG, wxS("&Math Configuration..."), wxString());
    menu->Append(ID_MENU_DISPLAY_CONFIG, wxS("&Display Configuration..."), wxString());
    if (frame)
    {
        // Meas and Math follow their buttons until their dialogs exist.
        if (wxWindow* meas = frame->FindWindow(CUIContinuousNumericalFrame::ID_MEAS_BUTTON))
            menu->Enable(ID_MENU_MEAS_CONFIG, meas->IsEnabled());
        if (wxWindow* math = frame->FindWindow(CUIContinuousNumericalFrame::ID_MATH_BUTTON))
            menu->Enable(ID_MENU_MATH_CONFIG, math->IsEnabled());
        menu->Enable(ID_MENU_DISPLAY_CONFIG, !frame->IsDisplayDialogOpen());
    }
    return menu;
}

void CUIContinuousNumericDisplayDCPanel::OnContextMenu(wxMouseEvent& event)
{
    SetCursor(wxCursor(wxCURSOR_ARROW));
    if (m_owner)
        m_owner->SetFocus();
    // PopupMenu returns only after the menu has closed, so this local pointer keeps the menu alive
    // for as long as it is shown and frees it afterwards.
    std::unique_ptr<wxMenu> menu = BuildContextMenu();
    PopupMenu(menu.get(), event.GetPosition());
}

// Asks the window to start a recording by queuing a button event whose string is the name and the
// unit joined by a bar, so a name P1 with the unit dB travels as P1|dB if normalizing leaves the
// unit as it is. The window finds the panel through the client data.
void CUIContinuousNumericDisplayDCPanel::OnRecordMenu(wxCommandEvent& event)
{
    if (!m_owner)
        return;
    wxString text;
    {
        CCSLock guard(CS_CATEGORY_NUMERIC_PANEL, m_lock, "CUIContinuousNumericDisplayDCPanel::OnRecordMenu", __LINE__);
        // Name and unit are read under one lock, so they belong to the same state of the panel.
        text = GetRecordName(event.GetId()) + wxS("|") + GetRecordUnit(event.GetId());
    }
    auto* request = new wxCommandEvent(wxEVT_BUTTON, NOTIFY_WINDOW_START_RECORDING);
    request->SetEventObject(m_owner);
    request->SetString(text);
    // A plain pointer that the event does not own; the receiver must not delete it.
    request->SetClientData(this);
    m_owner->GetEventHandler()->QueueEvent(request);
}

void CUIContinuousNumericDisplayDCPanel::OnForwardMenu(wxCommandEvent& event)
{
    // Print, copy and the measurement and math dialogs belong to the window.
    if (!m_owner)
        return;
    // QueueEvent takes ownership and delivers later, so a new heap event is needed. It carries
    // just the menu id and this panel as its source.
    auto* forwarded = new wxCommandEvent(wxEVT_MENU, event.GetId());
    forwarded->SetEventObject(this);
    m_owner->GetEventHandler()->QueueEvent(forwarded);
}

void CUIContinuousNumericDisplayDCPanel::OnDisplayConfigMenu(wxCommandEvent&)
{
    if (CUIContinuousNumericalFrame* frame = OwnerFrame(m_owner))
        frame->OpenDisplayConfigDialog(m_windowKind == 2 ? 1 : 0);
}

// --- Scale range ---

bool CUIContinuousNumericDisplayDCPanel::ParseScaleText(const wxString& text, double* value)
{
    if (!value)
        return false;
    const SEntryReading reading = m_formatter.ReadValue(text);
    if (!reading.IsNumber())
    {
        // Too small or too large for a double: the unit's lowest or highest.
        double minimum = 0.0;
        double maximum = 0.0;
        return GetLimitRangeOfUnit(m_scaleUnit, minimum, maximum) &&
               EntryValueToTake(reading, minimum, maximum, *value);
    }
    // Starts as the panel's own unit, so if ParseUnitText leaves it untouched the number is taken
    // as already being in that unit.
    wxString unit = m_scaleUnit;
    m_formatter.ParseUnitText(m_scaleUnit, text, unit);
    const double converted = CUIValueFormatter::ConvertUnit(m_scaleUnit, unit, reading.Value);
    // A conversion can leave the range of finite numbers, such as the logarithm of zero. The entry
    // is then refused and the caller's value stays untouched.
    if (!std::isfinite(converted))
        return false;
    *value = converted;
    return true;
}

// Takes both ends in m_scaleUnit, clamps them to the unit's limits and writes them as texts. With
// limits of 0 and 10, ends of -5 and 20 become 0 and 10 before the separation step. A unit without
// limits skips clamping and separation.
void CUIContinuousNumericDisplayDCPanel::SetScaleRange(double lower, double upper)
{
    double minimum = 0.0;
    double maximum = 0.0;
    if (GetLimitRangeOfUnit(m_scaleUnit, minimum, maximum))
    {
        bool moveLower = true;
        if (lower <= minimum)
        {
            lower = minimum;
            moveLower = false;
        }
        else if (lower >= maximum)
            lower = maximum;
        if (upper <= minimum)
            upper = minimum;
        else if (upper >= maximum)
        {
            upper = maximum;
            moveLower = false;
        }
        KeepMinimumSeparation(lower, upper, moveLower);
    }
    wxString lowerText;
    wxString upperText;
    m_formatter.FormatValueMilli(m_scaleUnit, lower, lowerText);
    m_formatter.FormatValueMilli(m_scaleUnit, upper, upperText);
    SetScaleTexts(lowerText, upperText);
}

// Remembers the texts before showing them, so RestoreScaleTexts can bring back the last accepted
// pair. ChangeValue sends no text event, and panels without the entry boxes just remember the
// texts.
void CUIContinuousNumericDisplayDCPanel::SetScaleTexts(const wxString& lower, const wxString& upper)
{
    m_rememberedScale[0] = lower;
    m_rememberedScale[1] = upper;
    if (m_lowerScale)
        m_lowerScale->ChangeValue(lower);
    if (m_upperScale)
        m_upperScale->ChangeValue(upper);
}

// Hands the remembered strings to the method that stores them; assigning them to themselves
// changes nothing, and the boxes are rewritten.
void CUIContinuousNumericDisplayDCPanel::RestoreScaleTexts()
{
    SetScaleTexts(m_rememberedScale[0], m_rememberedScale[1]);
}

// Reads both boxes on Enter or loss of focus. If one of them does not parse, both return to the
// last accepted texts, so a half-valid range is never applied.
void CUIContinuousNumericDisplayDCPanel::OnScaleEntry(wxCommandEvent& event)
{
    // Handling an entry can move the focus and raise this event again; the flag drops such nested
    // calls. Being static it is shared by all panels, so a new return path must clear it first or
    // scale entry stops everywhere.
    static bool busy = false;
    if (busy)
        return;
    busy = true;
    if (wxDynamicCast(event.GetEventObject(), wxTextCtrl))
    {
        double lower = 0.0;
        double upper = 0.0;
        if (ParseScaleText(m_lowerScale->GetValue(), &lower) && ParseScaleText(m_upperScale->GetValue(), &upper))
        {
            // Tells the separation step whether the lower box was the one edited.
            KeepMinimumSeparation(lower, upper, event.GetEventObject() == m_lowerScale);
            SetScaleRange(lower, upper);
        }
        else
            RestoreScaleTexts();
    }
    busy = false;
}

// Works from the shown value and unit texts rather than the stored number. The lock covers just
// copying them, and the result goes through SetScaleRange, so the unit's limits apply here too.
void CUIContinuousNumericDisplayDCPanel::OnAutoScale(wxCommandEvent&)
{
    double value = 0.0;
    wxString text;
    {
        CCSLock guard(CS_CATEGORY_NUMERIC_PANEL, m_lock, "CUIContinuousNumericDisplayDCPanel::OnAutoScale", __LINE__);
        text = m_valueText + wxS(" ") + m_unitText;
    }
    // A true result means the text gave no usable number, and the present range is kept.
    if (m_formatter.ParseValue(text, value))
        return;
    double lower = 0.0;
    double upper = 0.0;
    GetAutoScaleRange(m_scaleUnit, m_panelKind, m_mathOperation, value, lower, upper);
    SetScaleRange(lower, upper);
}
