// The continuous, burst-average and gated window: the binding of its
// measurements to channel records, their start and stop, the data thread's
// client operations and the gate check of the gated window.
#include "UIContinuousNumericalFrame.h"

#include "CSRepository.h"
#include "ChannelNode.h"
#include "ContinuousNumericalDisplay.h"
#include "GlobalGateTimes.h"
#include "LLChannelManager.h"
#include "MessageBoxes.h"
#include "UnitTexts.h"

#include <wx/spinctrl.h>

// --- Records ---

int CUIContinuousNumericalFrame::FindRecord(const wxString& channelName) const
{
    // A match is either the record of this channel or the first free one, so a name without a
    // record yields the slot where it can be entered. With records "A", "B" and an empty third, a
    // search for "C" gives 2. This works only while used records lie in front of free ones. -1
    // means every record belongs to another channel.
    for (int r = 0; r < MAX_MEASUREMENTS; ++r)
    {
        const wxString& name = m_records[r].ChannelName;
        if (name == channelName || name.empty() || name == NoneText)
            return r;
    }
    return -1;
}

// Looks up the measurement's selected channel first, then its entry as owner or dependent of that
// record. It takes no lock itself, so the callers hold the display lock while they use the
// returned pointer. The record pointer is filled in even when the measurement has no entry in it
// and the result is null.
CUIContinuousNumericalFrame::SChannelEntry* CUIContinuousNumericalFrame::FindEntry(int index, SChannelRecord** record)
{
    const int r = FindRecord(m_entities->MeasEntities[index].SelectedChannel);
    if (r < 0)
        return nullptr;
    SChannelRecord& found = m_records[r];
    if (record)
        *record = &found;
    if (found.Owner.MeasurementIndex == index)
        return &found.Owner;
    for (SChannelEntry& dependent : found.Dependents)
        if (dependent.MeasurementIndex == index)
            return &dependent;
    return nullptr;
}

bool CUIContinuousNumericalFrame::IsMeasurementOn(int index)
{
    if (index < 0 || index >= MAX_MEASUREMENTS || !m_entities)
        return false;
    CCSLock guard(CS_CATEGORY_NUMERIC_DISPLAY, GetDisplayLock(), "CUIContinuousNumericalFrame::IsMeasurementOn",
                  __LINE__);
    if (!m_entities->MeasEntities[index].IsSelected)
        return false;
    // Being selected is not enough: the measurement needs an entry in its channel's record, and
    // that entry must be switched on.
    const SChannelEntry* entry = FindEntry(index, nullptr);
    return entry && entry->Active;
}

// Copies the entry out under the lock, so the caller can read it afterwards without holding the
// lock. On false the caller's entry is left untouched.
bool CUIContinuousNumericalFrame::GetChannelIndexInfo(int index, SChannelEntry& entry)
{
    if (index < 0 || index >= MAX_MEASUREMENTS || !m_entities)
        return false;
    CCSLock guard(CS_CATEGORY_NUMERIC_DISPLAY, GetDisplayLock(), "CUIContinuousNumericalFrame::GetChannelIndexInfo",
                  __LINE__);
    const SChannelEntry* found = FindEntry(index, nullptr);
    if (!found)
        return false;
    entry = *found;
    return true;
}

CUIContinuousNumericalFrame::SChannelRecord CUIContinuousNumericalFrame::GetChannelRecord(int record)
{
    CCSLock guard(CS_CATEGORY_NUMERIC_DISPLAY, GetDisplayLock(), "CUIContinuousNumericalFrame::GetChannelRecord",
                  __LINE__);
    // Hands out a copy, or an empty record for an index out of range.
    return record >= 0 && record < MAX_MEASUREMENTS ? m_records[record] : SChannelRecord();
}

void CUIContinuousNumericalFrame::SetMeasurementOn(int index, bool on)
{
    // The records must match the current channel selection before an entry is looked up, or the
    // switch would miss it or reach an outdated one.
    if (m_bindingDirty)
        UpdateChannelMeasurementInfo();
    if (index < 0 || index >= MAX_MEASUREMENTS)
        index = 0;
    CCSLock guard(CS_CATEGORY_NUMERIC_DISPLAY, GetDisplayLock(), "CUIContinuousNumericalFrame::SetMeasurementOn",
                  __LINE__);
    if (!m_entities->MeasEntities[index].IsSelected)
        return;
    SChannelRecord* record = nullptr;
    SChannelEntry* entry = FindEntry(index, &record);
    if (!entry)
        return;
    // UseCount is the number of active entries in the record, owner included. It changes only when
    // the flag really flips, so a second start or stop of the same measurement does not shift the
    // count.
    if (on && !entry->Active)
    {
        entry->Active = true;
        ++record->UseCount;
    }
    else if (!on && entry->Active)
    {
        entry->Active = false;
        --record->UseCount;
    }
}

// Reduces the records to what is still running: inactive dependents go, records without active
// entries are emptied, and an active dependent takes over from an owner that has stopped.
// UpdateChannelMeasurementInfo calls this first and then enters the selected measurements again.
void CUIContinuousNumericalFrame::ClearMeasurementChannelInfo()
{
    CCSLock guard(CS_CATEGORY_NUMERIC_DISPLAY, GetDisplayLock(),
                  "CUIContinuousNumericalFrame::ClearMeasurementChannelInfo", __LINE__);
    for (SChannelRecord& record : m_records)
    {
        for (SChannelEntry& dependent : record.Dependents)
            if (!dependent.Active)
                dependent = SChannelEntry();
        if (record.UseCount < 1)
        {
            record = SChannelRecord();
            continue;
        }
        // UseCount is at least 1 here, so with the owner off some dependent must be active. The
        // first one found becomes the owner.
        if (!record.Owner.Active)
        {
            for (SChannelEntry& dependent : record.Dependents)
            {
                if (!dependent.Active)
                    continue;
                // Both indices are read before the swap, because afterwards the two entries have
                // changed places.
                const int oldOwner = record.Owner.MeasurementIndex;
                const int newOwner = dependent.MeasurementIndex;
                std::swap(record.Owner, dependent);
                // The data thread's entry goes with the new owner.
                if (oldOwner >= 0 && newOwner >= 0)
                    TakeBufferedResults(oldOwner, newOwner);
                // After the swap this slot holds the former owner, which is inactive, so it is
                // freed like the other inactive dependents.
                dependent = SChannelEntry();
                break;
            }
        }
    }
    // Used records first; the buffer entries belong to measurements and stay.
    for (int r = 0; r < MAX_MEASUREMENTS - 1; ++r)
    {
        // Closes the gaps, since FindRecord stops at the first empty name. With records "", "B", a
        // search for "B" would return 0 instead of 1. The next used record moves forward and
        // leaves its old place empty.
        if (!m_records[r].ChannelName.empty())
            continue;
        int later = r + 1;
        while (later < MAX_MEASUREMENTS && m_records[later].ChannelName.empty())
            ++later;
        if (later >= MAX_MEASUREMENTS)
            break;
        m_records[r] = m_records[later];
        m_records[later] = SChannelRecord();
    }
}

// Rebuilds the binding from the selected measurements in index order. The first one on a channel
// becomes the record's owner, later ones its dependents. If measurements 0 and 2 share a channel,
// 0 takes a free record and names it; 2 then finds that record by name and goes into the first
// free dependent slot.
void CUIContinuousNumericalFrame::UpdateChannelMeasurementInfo()
{
    ClearMeasurementChannelInfo();
    CCSLock guard(CS_CATEGORY_NUMERIC_DISPLAY, GetDisplayLock(),
                  "CUIContinuousNumericalFrame::UpdateChannelMeasurementInfo", __LINE__);
    for (int i = 0; i < MAX_MEASUREMENTS; ++i)
    {
        const CUIContinuousNumericalMeasDlgEntity& entity = m_entities->MeasEntities[i];
        if (!entity.IsSelected)
            continue;
        const int r = FindRecord(entity.SelectedChannel);
        if (r < 0)
            continue;
        SChannelRecord& record = m_records[r];
        const int measurand = entity.GetMeasurandIndex();
        // A negative owner index marks an unowned record. If the measurement already owns it, only
        // its measurand and the name are refreshed; the active flag and the use count stay as they
        // are.
        if (record.Owner.MeasurementIndex < 0 || record.Owner.MeasurementIndex == i)
        {
            record.Owner.MeasurementIndex = i;
            record.Owner.MeasurandType = measurand;
            record.ChannelName = entity.SelectedChannel;
            continue;
        }
        bool known = false;
        // A dependent that stayed in the record because it is running must not be entered a second
        // time.
        for (const SChannelEntry& dependent : record.Dependents)
            known = known || dependent.MeasurementIndex == i;
        if (known)
            continue;
        for (SChannelEntry& dependent : record.Dependents)
        {
            if (dependent.MeasurementIndex < 0)
            {
                dependent.MeasurementIndex = i;
                dependent.MeasurandType = measurand;
                break;
            }
        }
    }
    // From here on SetMeasurementOn uses the records as they are, until the flag is set again.
    m_bindingDirty = false;
}

bool CUIContinuousNumericalFrame::IsChannelIdle(const wxString& channelName)
{
    CCSLock guard(CS_CATEGORY_NUMERIC_DISPLAY, GetDisplayLock(), "CUIContinuousNumericalFrame::IsChannelIdle",
                  __LINE__);
    const int r = FindRecord(channelName);
    // One running measurement still counts as idle; only two or more active entries make this
    // false. A channel without a record is idle too.
    return r < 0 || m_records[r].UseCount < 2;
}

bool CUIContinuousNumericalFrame::IsChannelInUse(const wxString& channelName)
{
    CCSLock guard(CS_CATEGORY_NUMERIC_DISPLAY, GetDisplayLock(), "CUIContinuousNumericalFrame::IsChannelInUse",
                  __LINE__);
    const int r = FindRecord(channelName);
    // For an unknown channel FindRecord may return a free record; its use count is what makes the
    // answer false then.
    return r >= 0 && m_records[r].UseCount > 0;
}

// An owner gets its own index back, a dependent the index of the measurement that owns its
// channel.
int CUIContinuousNumericalFrame::GetChannelOwnerIndex(int index)
{
    if (index < 0 || index >= MAX_MEASUREMENTS || !m_entities)
        return -1;
    CCSLock guard(CS_CATEGORY_NUMERIC_DISPLAY, GetDisplayLock(), "CUIContinuousNumericalFrame::GetChannelOwnerIndex",
                  __LINE__);
    // No record: no owner (-1), never measurement 1's entry.
    const int r = FindRecord(m_entities->MeasEntities[index].SelectedChannel);
    return r < 0 ? -1 : m_records[r].Owner.MeasurementIndex;
}

void CUIContinuousNumericalFrame::RenameChannelRecords()
{
    CCSLock guard(CS_CATEGORY_NUMERIC_DISPLAY, GetDisplayLock(),
                  "CUIContinuousNumericalFrame::RenameChannelRecords", __LINE__);
    for (SChannelRecord& record : m_records)
    {
        wxString newName;
        // Only the name is replaced, so owner, dependents and use count survive the renaming.
        // Empty records are skipped and stay free.
        if (!record.ChannelName.empty() && GetRenamedChannelName(record.ChannelName, newName))
            record.ChannelName = newName;
    }
}

// --- Start and stop ---

void CUIContinuousNumericalFrame::ApplyStartSettings(int index)
{
    const CUIContinuousNumericalMeasDlgEntity& entity = m_entities->MeasEntities[index];
    m_timingSettings.DutyCycleEnabled = entity.DutyCycleEnabled;
    m_timingSettings.DutyCycle = entity.DutyCycle;
    m_timingSettings.AverageResolution = entity.Resolution;
    m_timingSettings.AutoAverage = entity.AveragingEnabled;
    m_timingSettings.AverageCount = entity.AveragingCount;
}

void CUIContinuousNumericalFrame::StartMeasurement(int index)
{
    if (index < 0 || index >= MAX_MEASUREMENTS || IsMeasurementOn(index))
        return;
    CUINumericalMeasurementFrame::StartMeasurement(index);
    const wxString& unit = m_entities->MeasEntities[index].AbsUnit;
    // Any unit other than dBm and dBµV is treated as watt.
    SetMeasurementOption(index, unit == UNIT_DBM ? UNIT_MODE_DBM : unit == UNIT_DBUV ? UNIT_MODE_DBUV : UNIT_MODE_WATT);
    ApplyStartSettings(index);
    ResetDisplaysOfMeasurement(index, !IsResumingMeasurement());
    if (GetWindowType() == MEAS_WINDOW_GATED && m_entities->MeasEntities[index].IsSelected)
    {
        // The flag is put back after this check, so a range found exceeded at the start does not
        // count as already reported, and a later CheckGateRange can still show its message.
        const bool exceeded = m_gateExceeded[index];
        if (!CheckGateRange(index, false) && m_display)
            m_display->ClearPanel(index);
        m_gateExceeded[index] = exceeded;
    }
    // Switched on last: until then UpdateMeasurementData drops the values of this measurement, so
    // none reach the display before settings and panels are prepared.
    SetMeasurementOn(index, true);
}

void CUIContinuousNumericalFrame::StopMeasurement(int index)
{
    // The entry remains in the record, only inactive; ClearMeasurementChannelInfo removes it or
    // passes the ownership on at the next rebuild.
    SetMeasurementOn(index, false);
}

// --- Data thread ---

void CUIContinuousNumericalFrame::UpdateMeasurementData(const double* values, int count, int index, int)
{
    CUIContinuousNumericalDisplay* display = m_display.get();
    if (!display || !values || count < 1 || index < 0 || index >= INumericalDataClient::ALARM_FLAG_COUNT)
        return;
    if (!IsMainFrameMeasuring())
        return;
    // Indices from MAX_MEASUREMENTS up to the alarm flag count have no channel record, so they
    // pass without the check. Only the first value is shown, and the display's answer becomes the
    // alarm flag.
    if (index >= MAX_MEASUREMENTS || IsMeasurementOn(index))
        SetAlarmFlag(index, display->UpdateContNumData(values[0], index));
}

std::shared_ptr<const CNumericalMathPlan> CUIContinuousNumericalFrame::GetMathPlan()
{
    CCSLock guard(CS_CATEGORY_NUMERIC_DISPLAY, GetDisplayLock(), "CUIContinuousNumericalFrame::GetMathPlan",
                  __LINE__);
    // The returned pointer shares ownership, so the caller's plan stays alive after the lock is
    // released, even if the frame replaces its own.
    return m_mathPlan;
}

bool CUIContinuousNumericalFrame::IsMathOperand(int measurement)
{
    const std::shared_ptr<const CNumericalMathPlan> plan = GetMathPlan();
    return plan && plan->GetOperandCount(measurement) > 0;
}

// Finds the measurement that supplies the given measurand row on a channel owned by this one. Only
// owners are matched, so a measurement that is itself a dependent gets -1. Inactive dependents are
// found as well.
int CUIContinuousNumericalFrame::GetDependentChannelIndex(int measurement, int row)
{
    if (measurement < 0 || measurement >= MAX_MEASUREMENTS || !m_display)
        return -1;
    CCSLock guard(CS_CATEGORY_NUMERIC_DISPLAY, GetDisplayLock(),
                  "CUIContinuousNumericalFrame::GetDependentChannelIndex", __LINE__);
    for (const SChannelRecord& record : m_records)
    {
        if (record.Owner.MeasurementIndex != measurement)
            continue;
        for (const SChannelEntry& dependent : record.Dependents)
            if (dependent.MeasurementIndex >= 0 && dependent.MeasurandType == row)
                return dependent.MeasurementIndex;
        return -1;
    }
    return -1;
}

bool CUIContinuousNumericalFrame::HasDependentChannel(int measurement)
{
    if (measurement < 0 || measurement >= MAX_MEASUREMENTS || !m_display)
        return false;
    CCSLock guard(CS_CATEGORY_NUMERIC_DISPLAY, GetDisplayLock(), "CUIContinuousNumericalFrame::HasDependentChannel",
                  __LINE__);
    for (const SChannelRecord& record : m_records)
        if (record.Owner.MeasurementIndex == measurement)
            return record.UseCount > 1 || (!record.Owner.Active && record.UseCount > 0);
    return false;
}

int CUIContinuousNumericalFrame::GetMeasurandType(int measurement)
{
    if (measurement < 0 || measurement >= MAX_MEASUREMENTS || !m_display)
        return 0;
    CCSLock guard(CS_CATEGORY_NUMERIC_DISPLAY, GetDisplayLock(), "CUIContinuousNumericalFrame::GetMeasurandType",
                  __LINE__);
    return m_entities->MeasEntities[measurement].GetMeasurandIndex();
}

bool CUIContinuousNumericalFrame::IsMeasurandSupported(int measurement, int row)
{
    // Each measurand row has one bit in the mask: a mask of 5 supports rows 0 and 2 but not 1.
    return row >= 0 && row < 3 && (GetSupportedMeasurands(measurement) & (1 << row)) != 0;
}

bool CUIContinuousNumericalFrame::IsAuxMeasurandSupported(int measurement)
{
    // A mask above 1 has a bit set beyond row 0; a mask of 1 means the first row alone.
    return GetSupportedMeasurands(measurement) > 1;
}

// --- Gated window ---

namespace
{
// The manager queues it once a measurement's sensor has taken a new gate
// (the integer is the measurement).
wxDEFINE_EVENT(EVT_GATE_TAKEN, wxCommandEvent);
} // namespace

// The event type is local to this file, so code elsewhere gets the event through this method. The
// cast is needed because SetEventObject takes a non-const pointer.
wxCommandEvent CUIContinuousNumericalFrame::GateTakenEvent(int index) const
{
    wxCommandEvent taken(EVT_GATE_TAKEN);
    taken.SetEventObject(const_cast<CUIContinuousNumericalFrame*>(this));
    taken.SetInt(index);
    return taken;
}

void CUIContinuousNumericalFrame::BindGateTaken()
{
    Bind(EVT_GATE_TAKEN, &CUIContinuousNumericalFrame::OnGateTaken, this);
}

void CUIContinuousNumericalFrame::OnGateTaken(wxCommandEvent& event)
{
    const int index = event.GetInt();
    // The event was queued, so the window may have shut down or the measurement may have stopped
    // before it arrives; both are checked again here.
    if (index >= 0 && index < MAX_MEASUREMENTS && !IsShutDown() && IsMeasurementOn(index))
        ResetDisplaysOfMeasurement(index);
}

bool CUIContinuousNumericalFrame::IsGateRangeExceeded(int index) const
{
    // Returns the result stored by the last check and does not compare anew.
    return index >= 0 && index < MAX_MEASUREMENTS && m_gateExceeded[index];
}

// Returns true if the current gate's times do not fit the ranges of the measurement's sensor. The
// message appears when the state changes to exceeded, or on each failed check if showMessage is
// set, so repeated checks do not bring it up again and again.
bool CUIContinuousNumericalFrame::CheckGateRange(int index, bool showMessage)
{
    if (index < 0 || index >= MAX_MEASUREMENTS)
        return false;
    if (GetWindowType() != MEAS_WINDOW_GATED)
    {
        m_gateExceeded[index] = false;
        return false;
    }
    const wxString channel = m_entities->MeasEntities[index].SelectedChannel;
    if (channel == NoneText)
        return false;
    double end = 0.0;
    double start = 0.0;
    double fenceStart = 0.0;
    double fenceLength = 0.0;
    // Gate numbers run from 1 to 4 in this window, while the global gate times are indexed from 0.
    GetGlobalGateTimes(m_gateNumber - 1, end, start, fenceStart, fenceLength);
    // Maximum and minimum of slot width, exclusion from start, mid-exclusion
    // offset and length; zero ranges without a connected channel.
    double ranges[8] = {};
    CLLChannelManager* manager = GetChannelManager();
    if (CChannelNode* node = manager ? manager->GetConnectedChannelNode(channel) : nullptr)
        node->GetParamRangesG5(ranges);
    const double values[4] = {end, start, fenceStart, fenceLength};
    const bool exceeded = GateExceedsRanges(values, ranges);
    if (!exceeded && m_display)
        m_display->ClearPanel(index);
    if (exceeded && (!m_gateExceeded[index] || showMessage))
        ShowMessageBoxEx(GateRangeExceededText(m_gateNumber, channel), wxS("H&V MEVA"), wxOK | wxICON_WARNING,
                         this);
    m_gateExceeded[index] = exceeded;
    return exceeded;
}

wxString CUIContinuousNumericalFrame::GetMeasurementChannel(int index) const
{
    if (index < 0 || index >= MAX_MEASUREMENTS)
        return NoneText;
    return m_entities->MeasEntities[index].SelectedChannel;
}

void CUIContinuousNumericalFrame::ChangeGateNumber(const wxString& text)
{
    long number = 0;
    // Surrounding blanks are allowed, but the rest must be a number as a whole: " 3 " gives 3,
    // while "2x", "7" and an empty text are rejected.
    const bool valid = text.Strip(wxString::both).ToLong(&number) && number >= 1 && number <= 4;
    if (!valid)
    {
        // Only gates 1 to 4 exist: anything else shows the current gate again.
        if (m_gateSpin && m_gateSpin->GetTextValue() != wxString::Format(wxS("%d"), m_gateNumber))
            m_gateSpin->SetValue(m_gateNumber);
        return;
    }
    if (number == m_gateNumber)
        return;
    // The number is stored before the control is set. Should that raise a text event, OnGateText
    // comes back with the number already current and returns without reconfiguring again.
    m_gateNumber = static_cast<int>(number);
    if (m_gateSpin && m_gateSpin->GetValue() != m_gateNumber)
        m_gateSpin->SetValue(m_gateNumber);
    ReconfigureGatedWindow(GetChannelManager(), *this);
    if (m_display)
        m_display->RecreatePanels();
    Refresh();
}

void CUIContinuousNumericalFrame::OnGateText(wxCommandEvent&)
{
    if (m_gateSpin)
        ChangeGateNumber(m_gateSpin->GetTextValue());
}
