/*
 * Lets the user edit the global time-slot settings and passes them on to the channel of an active
 * time-slot window. The controls are filled from the main frame's configuration, and m_working
 * holds the last accepted value of each number. When an entry is committed, it is read, limited
 * and written back to its field and to m_working; an unreadable one is replaced by the value held
 * there. Applying reads the fields' text again, sends it as global settings, then to the active
 * channel, and notifies the active window and the main frame afterwards. CanApply refuses a
 * nominal width outside the range of the connected sensor.
 */
#include "UITimeslotDlg.h"

#include "ColourScheme.h"
#include "FatalError.h"
#include "FormatString.h"
#include "ChannelNode.h"
#include "LLChannelManager.h"
#include "MEVAHelp.h"
#include "MessageBoxes.h"
#include "MeasWindow.h"
#include "MeasWindowKinds.h"
#include "MeasWindowList.h"
#include "UIMainFrame.h"
#include "UINumericalMeasurementFrame.h"

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/statbox.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include <cmath>
#include <new>

namespace
{
// Notifications to the active window: the new slot count, the new width.
const int NOTIFY_TIMESLOT_COUNT = 6159;
const int NOTIFY_TIMESLOT_WIDTH = 6160;
// "Nominal slot width out of range", as the time-slot window tells it.
const int NOMINAL_WIDTH_OUT_OF_RANGE = 96;

// The order must be that of ETimeslotTimeField: OnTimeEnter turns an index into this table
// directly into the enumerator, which then selects the field and the working value.
const int TIME_FIELD_IDS[TIMESLOT_TIME_FIELD_COUNT] = {
    TIMESLOTDLG_NOMINAL_WIDTH, TIMESLOTDLG_EXCLUDE_FROM_START, TIMESLOTDLG_EXCLUDE_FROM_END,
    TIMESLOTDLG_FENCE_START, TIMESLOTDLG_FENCE_LENGTH};
} // namespace

// The order of the steps matters: handlers, values and entry rules all refer to controls that
// CreateControls makes, so it runs first. Of its exceptions only a failed allocation is caught
// here.
CUITimeslotDlg::CUITimeslotDlg(wxWindow* parent, wxWindowID id, const wxString& title)
    : CUISettingsDialog(parent, id, title, wxDefaultPosition, wxDefaultSize,
                        wxCAPTION | wxSYSTEM_MENU | wxCLOSE_BOX, HELP_TOPIC_TIMESLOT_SETTINGS)
{
    try
    {
        CreateControls();
    }
    catch (const std::bad_alloc&)
    {
        FatalError(FATAL_ERROR_OUT_OF_MEMORY);
    }
    BindCommit(TIMESLOTDLG_COUNT, &CUITimeslotDlg::OnCountEnter);
    // The five time fields share one handler, which finds out from the event's id which field was
    // committed. The count has its own because it is a plain integer without a unit.
    for (int fieldId : TIME_FIELD_IDS)
        BindCommit(fieldId, &CUITimeslotDlg::OnTimeEnter);
    Bind(wxEVT_CHECKBOX, &CUITimeslotDlg::OnFenceActiveClick, this, TIMESLOTDLG_FENCE_ACTIVE);
    Bind(wxEVT_CHECKBOX, &CUITimeslotDlg::OnLockedClick, this, TIMESLOTDLG_LOCKED);
    FillControls();
    SetMaxLengths();
    FinishFrame();
}

CUITimeslotDlg::~CUITimeslotDlg()
{
    // The fields are child windows and are destroyed by the base class after this body, so the
    // pointers can still be used here to take them off the focus handler.
    GetFocusHandler().Detach(m_pWxEditNumberOfTimeslots);
    for (wxTextCtrl* field : m_timeFields)
        GetFocusHandler().Detach(field);
}

void CUITimeslotDlg::CreateControls()
{
    SetTitle(wxS("Timeslots"));
    const auto label = [this](int id, const wxChar* text, int x, int y)
    { return new wxStaticText(this, id, text, wxPoint(x, y)); };
    // Without wxTE_PROCESS_ENTER a text control reports no Enter event, and the key would go to
    // the dialog's default button instead.
    const auto field = [this](int id, int x, int y)
    { return new wxTextCtrl(this, id, wxEmptyString, wxPoint(x, y), wxSize(78, 19), wxTE_PROCESS_ENTER); };
    new wxStaticBox(this, 11387, wxEmptyString, wxPoint(2, -2), wxSize(218, 294));
    label(11386, wxS("Number Of Timeslots"), 16, 15);
    m_pWxEditNumberOfTimeslots = field(TIMESLOTDLG_COUNT, 129, 12);
    new wxStaticBox(this, 11370, wxS("Timeslot"), wxPoint(8, 39), wxSize(206, 110));
    label(11384, wxS("Nominal Width"), 16, 60);
    m_pWxEditNominalWidth = field(TIMESLOTDLG_NOMINAL_WIDTH, 129, 58);
    label(11382, wxS("Exclude From Start"), 16, 91);
    m_pWxEditExcludeFromStart = field(TIMESLOTDLG_EXCLUDE_FROM_START, 129, 88);
    label(11380, wxS("Exclude From End"), 16, 122);
    m_pWxEditExcludeFromEnd = field(TIMESLOTDLG_EXCLUDE_FROM_END, 129, 118);
    new wxStaticBox(this, 11369, wxS("Fence"), wxPoint(7, 154), wxSize(207, 105));
    label(11378, wxS("Active"), 16, 177);
    m_fenceActive =
        new wxCheckBox(this, TIMESLOTDLG_FENCE_ACTIVE, wxEmptyString, wxPoint(129, 174), wxSize(18, 17));
    label(11376, wxS("Start Of Fence"), 17, 201);
    m_pWxEditStartOfFence = field(TIMESLOTDLG_FENCE_START, 130, 200);
    label(11374, wxS("Length Of Fence"), 16, 231);
    m_pWxEditLengthOfFence = field(TIMESLOTDLG_FENCE_LENGTH, 129, 230);
    m_pWxStaticTextLocked = label(TIMESLOTDLG_LOCKED_LABEL, wxS("Locked"), 16, 267);
    m_locked = new wxCheckBox(this, TIMESLOTDLG_LOCKED, wxEmptyString, wxPoint(129, 266), wxSize(21, 17));
    new wxButton(this, wxID_OK, wxS("OK"), wxPoint(24, 296), wxSize(60, 25));
    new wxButton(this, wxID_CANCEL, wxS("Cancel"), wxPoint(88, 296), wxSize(60, 25));
    new wxButton(this, wxID_APPLY, wxS("Apply"), wxPoint(151, 296), wxSize(60, 25));

    // Indexed by ETimeslotTimeField, so that loops and handlers can pair a control with its id,
    // its value in an array and its member of m_working.
    m_timeFields[TIMESLOT_NOMINAL_WIDTH] = m_pWxEditNominalWidth;
    m_timeFields[TIMESLOT_EXCLUDE_FROM_START] = m_pWxEditExcludeFromStart;
    m_timeFields[TIMESLOT_EXCLUDE_FROM_END] = m_pWxEditExcludeFromEnd;
    m_timeFields[TIMESLOT_FENCE_START] = m_pWxEditStartOfFence;
    m_timeFields[TIMESLOT_FENCE_LENGTH] = m_pWxEditLengthOfFence;
    // Runs over the children that exist now, so a control created after this point would keep the
    // default font. Without a scheme they all keep it.
    if (CColourScheme* scheme = CColourScheme::GetScheme())
        for (wxWindow* child : GetChildren())
            child->SetFont(scheme->GetFont(1));
}

// Without a main frame the fields show the values of a default-constructed CTimeslotParams, so the
// dialog can still be opened.
void CUITimeslotDlg::FillControls()
{
    CUIMainFrame* frame = GetMainFrame();
    const CTimeslotParams defaults;
    const CTimeslotParams& record = frame ? frame->GetGlobalConfig()->m_timeslotParams : defaults;
    // What the fields show is what an unreadable entry falls back to.
    m_working = record;
    // ChangeValue, unlike SetValue, sends no text event, so filling the fields is not taken for
    // typing by the user.
    m_pWxEditNumberOfTimeslots->ChangeValue(FormatString(wxS("%d"), record.NumOfTimeslots));
    // Listed in the order of ETimeslotTimeField, because the loop uses one index for both the
    // value and its control.
    const double times[TIMESLOT_TIME_FIELD_COUNT] = {record.NominalWidth, record.ExcludeFromStart,
                                                     record.ExcludeFromEnd, record.FenceStart,
                                                     record.FenceLength};
    for (int field = 0; field < TIMESLOT_TIME_FIELD_COUNT; ++field)
    {
        wxString text;
        m_times.FormatTime(times[field], text);
        m_timeFields[field]->ChangeValue(text);
    }
    m_fenceActive->SetValue(record.FenceActive);
    m_locked->SetValue(record.Locked);
    // Has to follow the two SetValue calls, since it takes its decision from the state of the
    // check boxes.
    UpdateEnabledFields();
}

void CUITimeslotDlg::SetMaxLengths()
{
    SetupValueField(m_pWxEditNumberOfTimeslots, m_unitless.GetUnsignedIntegerCharacters(), 3);
    for (wxTextCtrl* field : m_timeFields)
        SetupValueField(field, m_times.GetAcceptedCharacters(), 15);
}

// Fills the whole array from the text on screen, not from m_working. ParseTime returns true on
// failure, and such a field then counts as 0, so callers get a defined number for every entry.
void CUITimeslotDlg::ReadTimes(double (&values)[TIMESLOT_TIME_FIELD_COUNT])
{
    for (int field = 0; field < TIMESLOT_TIME_FIELD_COUNT; ++field)
        if (m_times.ParseTime(m_timeFields[field]->GetValue(), values[field]))
            values[field] = 0.0;
}

// Returns a reference, so that callers can both read the last accepted value and assign a new one.
// The fence length is the default branch: an enumerator added without its own case would share
// that member.
double& CUITimeslotDlg::WorkingTime(ETimeslotTimeField field)
{
    switch (field)
    {
    case TIMESLOT_NOMINAL_WIDTH:
        return m_working.NominalWidth;
    case TIMESLOT_EXCLUDE_FROM_START:
        return m_working.ExcludeFromStart;
    case TIMESLOT_EXCLUDE_FROM_END:
        return m_working.ExcludeFromEnd;
    case TIMESLOT_FENCE_START:
        return m_working.FenceStart;
    default:
        return m_working.FenceLength;
    }
}

// Changes only the text; a caller that accepts a new value must store it through WorkingTime as
// well.
void CUITimeslotDlg::ShowTime(ETimeslotTimeField field, double seconds)
{
    wxString text;
    m_times.FormatTime(seconds, text);
    WriteField(m_timeFields[field], text);
}

// Locked overrides the rest and stays enabled itself, so the lock can be released. The two fence
// fields need an unlocked dialog and an active fence: with both boxes ticked they are disabled,
// and clearing Locked alone enables them again.
void CUITimeslotDlg::UpdateEnabledFields()
{
    const bool locked = m_locked->GetValue();
    for (wxWindow* control :
         {static_cast<wxWindow*>(m_pWxEditNumberOfTimeslots), static_cast<wxWindow*>(m_pWxEditNominalWidth),
          static_cast<wxWindow*>(m_pWxEditExcludeFromStart), static_cast<wxWindow*>(m_pWxEditExcludeFromEnd),
          static_cast<wxWindow*>(m_fenceActive)})
        control->Enable(!locked);
    const bool fence = !locked && m_fenceActive->GetValue();
    m_pWxEditStartOfFence->Enable(fence);
    m_pWxEditLengthOfFence->Enable(fence);
}

void CUITimeslotDlg::OnCountEnter(wxCommandEvent&)
{
    EnableApply(true);
    // The count's own limits stand for its smallest and largest value.
    double value = 0.0;
    // The infinite bounds leave the limiting to LimitTimeslotCount. When the entry is not taken,
    // m_working.NumOfTimeslots stays as it was.
    if (EntryValueToTake(m_unitless.ReadNumber(m_pWxEditNumberOfTimeslots->GetValue()), -HUGE_VAL, HUGE_VAL,
                         value))
        m_working.NumOfTimeslots = LimitTimeslotCount(value);
    // Written in both cases: the field shows either the limited new count or, after a refused
    // entry, the last accepted one.
    WriteField(m_pWxEditNumberOfTimeslots, FormatString(wxS("%d"), m_working.NumOfTimeslots));
}

void CUITimeslotDlg::OnTimeEnter(wxCommandEvent& event)
{
    int index = 0;
    // An id that is not in the table runs the index to the end, and the handler returns before it
    // enables Apply.
    while (index < TIMESLOT_TIME_FIELD_COUNT && TIME_FIELD_IDS[index] != event.GetId())
        ++index;
    if (index == TIMESLOT_TIME_FIELD_COUNT)
        return;
    const auto field = static_cast<ETimeslotTimeField>(index);
    EnableApply(true);
    // All five fields are read, not just the committed one, because the limits of one time depend
    // on the others, for instance those of the fence on the width and the exclusions.
    double values[TIMESLOT_TIME_FIELD_COUNT] = {};
    ReadTimes(values);
    // The field's limits, which depend on the other fields, stand for its
    // smallest and largest value.
    double value = 0.0;
    if (!EntryValueToTake(m_times.ReadTime(m_timeFields[field]->GetValue()), -HUGE_VAL, HUGE_VAL, value))
    {
        // Puts the last accepted value back in place of the unreadable text and leaves m_working
        // alone.
        ShowTime(field, WorkingTime(field));
        return;
    }
    // The sensor's width range comes from the channel of the active window at this moment, so the
    // same entry may be limited differently once another window is active.
    value = LimitTimeslotField(field, value, values, m_fenceActive->GetValue(), SensorWidthRange());
    ShowTime(field, value);
    WorkingTime(field) = value;
}

// Ticking the box moves the fence into the part of the slot between the two exclusions. Clearing
// it only disables the fence fields and leaves their values for the next time.
void CUITimeslotDlg::OnFenceActiveClick(wxCommandEvent&)
{
    EnableApply(true);
    UpdateEnabledFields();
    if (!m_fenceActive->GetValue())
        return;
    double values[TIMESLOT_TIME_FIELD_COUNT] = {};
    ReadTimes(values);
    const double width = values[TIMESLOT_NOMINAL_WIDTH];
    const double excludeEnd = values[TIMESLOT_EXCLUDE_FROM_END];
    // References into the array, so that each step below works with what the step before has
    // corrected.
    double& fenceStart = values[TIMESLOT_FENCE_START];
    double& fenceLength = values[TIMESLOT_FENCE_LENGTH];
    const auto store = [this](ETimeslotTimeField field, double value)
    {
        ShowTime(field, value);
        WorkingTime(field) = value;
    };
    // With width 10, exclusions 2 at the start and 1 at the end, and a fence from 0 of length 9,
    // the start becomes 2 here. The last step then cuts the length to 10 - 1 - 2 = 7.
    if (values[TIMESLOT_EXCLUDE_FROM_START] > fenceStart)
    {
        fenceStart = values[TIMESLOT_EXCLUDE_FROM_START];
        store(TIMESLOT_FENCE_START, fenceStart);
    }
    // A fence that begins at or behind the end exclusion has no room left: with width 10 and end
    // exclusion 1, a start of 12 becomes 9 and the length 0.
    if (fenceStart >= width - excludeEnd)
    {
        fenceStart = width - excludeEnd;
        fenceLength = 0.0;
        store(TIMESLOT_FENCE_START, fenceStart);
        store(TIMESLOT_FENCE_LENGTH, fenceLength);
    }
    if (fenceLength > width - excludeEnd - fenceStart)
    {
        fenceLength = width - excludeEnd - fenceStart;
        store(TIMESLOT_FENCE_LENGTH, fenceLength);
    }
}

void CUITimeslotDlg::OnLockedClick(wxCommandEvent&)
{
    UpdateEnabledFields();
    EnableApply(true);
}

// Gives an empty string whenever there is no channel to address: no active window, one of another
// kind, no first measurement, or "None" selected. Callers test for empty and need not know which
// case it was.
wxString CUITimeslotDlg::ActiveTimeslotChannel() const
{
    CUIMainFrame* frame = GetMainFrame();
    IMeasWindow* active = frame ? frame->GetActiveMeasWindowEntry() : nullptr;
    if (!active || GetMeasWindowKind(active) != MEAS_WINDOW_TIMESLOT)
        return wxString();
    auto* numeric = dynamic_cast<CUINumericalMeasurementFrame*>(active);
    CUIBaseConfigDlgEntity* measurement = numeric ? numeric->GetMeasEntity(0) : nullptr;
    if (!measurement || measurement->SelectedChannel == wxS("None"))
        return wxString();
    return measurement->SelectedChannel;
}

CChannelNode* CUITimeslotDlg::ActiveTimeslotNode() const
{
    const wxString channel = ActiveTimeslotChannel();
    CLLChannelManager* manager = GetChannelManager();
    return channel.empty() || !manager ? nullptr : manager->GetConnectedChannelNode(channel);
}

// Without a connected node the range stays as constructed, and CanApply asks IsKnown before it
// relies on the limits.
STimeslotWidthRange CUITimeslotDlg::SensorWidthRange() const
{
    STimeslotWidthRange range;
    if (CChannelNode* node = ActiveTimeslotNode())
    {
        // The first pair is the slot width: maximum, then minimum.
        double ranges[8] = {};
        node->GetParamRangesG5(ranges);
        range.Maximum = ranges[0];
        range.Minimum = ranges[1];
    }
    return range;
}

bool CUITimeslotDlg::CanApply()
{
    // A width the sensor cannot measure is neither stored nor sent: the
    // settings keep what the sensor measures.
    const STimeslotWidthRange range = SensorWidthRange();
    double values[TIMESLOT_TIME_FIELD_COUNT] = {};
    ReadTimes(values);
    // With an unknown range nothing can be checked, so the width passes. An unreadable width was
    // read as 0 and is tested against the range as 0.
    if (!range.IsKnown() ||
        IsNominalWidthInRange(values[TIMESLOT_NOMINAL_WIDTH], range.Minimum, range.Maximum))
        return true;
    ShowErrorMessageDetail(NOMINAL_WIDTH_OUT_OF_RANGE, this, PRODUCT_TITLE,
                           NominalWidthRangeDetail(range.Minimum, range.Maximum));
    return false;
}

void CUITimeslotDlg::ApplySettings()
{
    CUIMainFrame* frame = GetMainFrame();
    CLLChannelManager* manager = GetChannelManager();
    if (!manager)
        return;
    // Taken before any setting is sent, so that the comparison further down is with the width that
    // held before this Apply.
    const double oldWidth = frame ? frame->GetGlobalConfig()->m_timeslotParams.NominalWidth : 0.0;
    const bool fence = m_fenceActive->GetValue();
    double count = 0.0;
    if (m_times.ParseTime(m_pWxEditNumberOfTimeslots->GetValue(), count))
        count = 0.0;
    double values[TIMESLOT_TIME_FIELD_COUNT] = {};
    ReadTimes(values);
    // The settings travel as doubles, so the two flags go as 1.0 or 0.0. The fence times are sent
    // even when the fence is off, which keeps them for later use.
    manager->SetGlobalSetting(8045, fence ? 1.0 : 0.0);
    manager->SetGlobalSetting(8048, m_locked->GetValue() ? 1.0 : 0.0);
    manager->SetGlobalSetting(8041, count);
    manager->SetGlobalSetting(8042, values[TIMESLOT_NOMINAL_WIDTH]);
    manager->SetGlobalSetting(8043, values[TIMESLOT_EXCLUDE_FROM_START]);
    manager->SetGlobalSetting(8044, values[TIMESLOT_EXCLUDE_FROM_END]);
    manager->SetGlobalSetting(8046, values[TIMESLOT_FENCE_START]);
    manager->SetGlobalSetting(8047, values[TIMESLOT_FENCE_LENGTH]);

    IMeasWindow* active = frame ? frame->GetActiveMeasWindowEntry() : nullptr;
    if (active)
    {
        const wxString name = ActiveTimeslotChannel();
        if (!name.empty())
        {
            manager->SetTimeslotCount(name, static_cast<int>(count));
            manager->SetTimeslotWidth(name, values[TIMESLOT_NOMINAL_WIDTH]);
            manager->SetExcludeStart(name, values[TIMESLOT_EXCLUDE_FROM_START]);
            manager->SetExcludeStop(name, values[TIMESLOT_EXCLUDE_FROM_END]);
            // The channel has no separate flag here: a fence that is off is expressed by zero
            // length and zero offset, although the global settings above keep the entered times.
            if (fence)
            {
                manager->SetTimeslotMidOffset(name, values[TIMESLOT_FENCE_START]);
                manager->SetTimeslotMidLength(name, values[TIMESLOT_FENCE_LENGTH]);
            }
            else
            {
                manager->SetTimeslotMidLength(name, 0.0);
                manager->SetTimeslotMidOffset(name, 0.0);
            }
        }
        if (wxWindow* window = active->GetFrame())
        {
            wxCommandEvent countChanged(wxEVT_BUTTON, NOTIFY_TIMESLOT_COUNT);
            countChanged.SetInt(static_cast<int>(count));
            // For the window alone: a window of another kind ignores it.
            countChanged.StopPropagation();
            // ProcessEvent runs the window's handler before it returns, so the window has dealt
            // with the count before a new width reaches it.
            window->GetEventHandler()->ProcessEvent(countChanged);
            // The width is announced only if it changed: from 0.001 to 0.002 the difference is far
            // above the tolerance, while an equal value sends nothing. The count above is
            // announced on every Apply.
            if (std::fabs(values[TIMESLOT_NOMINAL_WIDTH] - oldWidth) > 1e-15)
            {
                wxCommandEvent widthChanged(wxEVT_BUTTON, NOTIFY_TIMESLOT_WIDTH);
                // The width goes as the text of the field, unlike the count, which goes as an
                // integer.
                widthChanged.SetString(m_pWxEditNominalWidth->GetValue());
                widthChanged.StopPropagation();
                window->GetEventHandler()->ProcessEvent(widthChanged);
            }
        }
    }
    // Comes last, when settings, channel and window have the new values, and also when no window
    // is active.
    if (frame)
        frame->NotifyOnTimeslotChange();
}
