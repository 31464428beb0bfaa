// The time-slot window's configuration flows: entities, dialogs, markers,
// the settings sent to the sensor and the notifications of the main window.
#include "UITimeSlotFrame.h"

#include "CSRepository.h"
#include "ColourScheme.h"
#include "TimeslotDialogIds.h"
#include "ChannelList.h"
#include "ChannelNode.h"
#include "ConfigProvider.h"
#include "LLChannelManager.h"
#include "MessageBoxes.h"
#include "MessageCatalogue.h"
#include "MessageStore.h"
#include "SensorText.h"
#include "SynchronizedSheet.h"
#include "TimeSlotList.h"
#include "TimeSlotUnits.h"
#include "TimeslotDiagConfigDlg.h"
#include "TimeslotSettingsPlan.h"
#include "TimeslotMeasConfigDlg.h"
#include "UIDataVisManager.h"
#include "UIMainFrame.h"
#include "UITimeSlotCanvas.h"
#include "UITimeValidation.h"

#include <wx/button.h>
#include <wx/stattext.h>

#include <algorithm>
#include <cmath>
#include <iterator>
#include <string>

namespace
{
// Key of the nominal width message: CheckNominalWidth shows it in the message box and removes it
// from the sensor error store under this same number.
constexpr int NOMINAL_WIDTH_MESSAGE = 96;

// Drops the success flag of StringToSensorText, so callers that have not already resolved a node
// through GetChannelNode test the result for empty before they use it as a sensor name.
std::string Narrow(const wxString& name)
{
    std::string narrow;
    StringToSensorText(name, narrow);
    return narrow;
}
} // namespace

wxString CUITimeSlotFrame::GetDisplayUnit() const
{
    // The leading :: picks the free function; without it the name would resolve to this member.
    return ::GetDisplayUnit(m_measEntity);
}

// Resolves the selected channel afresh on each call, so nothing here keeps a node between calls.
// Null means no manager, no channel chosen, a name that cannot be converted, or whatever the
// manager answers for a channel it does not find; callers test for it.
CChannelNode* CUITimeSlotFrame::GetChannelNode()
{
    CLLChannelManager* manager = GetChannelManager();
    if (!manager || m_measEntity.SelectedChannel == NoneText)
        return nullptr;
    std::string narrow;
    if (!StringToSensorText(m_measEntity.SelectedChannel, narrow))
        return nullptr;
    return manager->GetConnectedChannelNode(narrow.c_str());
}

// --- Measurement start and stop

void CUITimeSlotFrame::StartMeasurement(int index)
{
    CUINumericalMeasurementFrame::StartMeasurement(index);
    // The base class sees every index, but the window has one measurement, index 0. While
    // m_running is set a further start changes nothing, so the timing values below stay as they
    // were taken at the first start.
    if (index != 0 || m_running)
        return;
    // The averaging settings are copied into m_timing here, so later edits of m_measEntity do not
    // reach m_timing until StopMeasurement has lowered m_running and a new start passes the test
    // above.
    SetMeasurementOption(0, UNIT_MODE_WATT);
    m_timing.AverageCount = m_measEntity.AveragingCount;
    m_timing.AutoAverage = m_measEntity.AveragingEnabled;
    m_timing.AverageResolution = m_measEntity.Resolution;
    m_timing.AutoAverageSlot = m_measEntity.AvgRefTS;
    // Activated again during the measurement, the window keeps its bars
    // until the next block: its diagram is never drawn without them.
    if (!IsResumingMeasurement())
        m_dataMgr.ClearData();
    m_running = true;
}

void CUITimeSlotFrame::EndBusy(int index)
{
    if (index == 0)
        ReadChannelTriggerSettings();
    CUINumericalMeasurementFrame::EndBusy(index);
}

void CUITimeSlotFrame::StopMeasurement(int index)
{
    if (index == 0)
        m_running = false;
}

// Only the last entry is examined: {2, 0} resets the window, while {0, 2} or an empty list leaves
// it alone.
void CUITimeSlotFrame::ResetMeasurements(const std::vector<int>& indexes)
{
    if (indexes.empty() || indexes.back() != 0)
        return;
    // The measurement goes; the window's own settings (bars, references,
    // slots) stay, as they do for a measurement whose sensor is absent.
    CUITimeslotMeasConfigEntity fresh;
    fresh.Color = m_measEntity.Color;
    fresh.AvColor = m_measEntity.AvColor;
    fresh.PkColor = m_measEntity.PkColor;
    std::copy(std::begin(m_measEntity.AvCustomColours), std::end(m_measEntity.AvCustomColours),
              std::begin(fresh.AvCustomColours));
    std::copy(std::begin(m_measEntity.PkCustomColours), std::end(m_measEntity.PkCustomColours),
              std::begin(fresh.PkCustomColours));
    fresh.AvgRefTS = m_measEntity.AvgRefTS;
    fresh.RelRefTS = m_measEntity.RelRefTS;
    fresh.ActiveTS = m_measEntity.ActiveTS;
    // Whatever was not copied above falls back to the entity's defaults, the selected channel and
    // the averaging settings included. The assignment comes before the rebuild and refresh calls
    // because they read m_measEntity.
    m_measEntity = fresh;
    m_dataMgr.ClearData();
    RebuildResultTable();
    OnMeasEntityChanged();
    UpdateMeasDialog();
}

void CUITimeSlotFrame::PostEntitiesUpdated()
{
    UpdateMeasDialog();
    m_channelLabel->SetLabel(GetChannelLabel());
    RebuildResultTable();
    UpdateTableLabels();
}

// --- Entities

void CUITimeSlotFrame::OnMeasEntityChanged()
{
    // The functions called below take m_lock again on the same thread, so this nesting needs a
    // lock that its owner can enter repeatedly.
    CCSLock guard(CS_CATEGORY_TIMESLOT_FRAME, m_lock, "CUITimeSlotFrame::OnMeasEntityChanged", __LINE__);
    OnDiagramEntityChanged();
    if (CTimeslotDiagConfigDlg* dialog = GetDiagDialog())
        dialog->SetUnit(GetDisplayUnit());
    // Must come before RefreshAll, which hands bit 2 of the flags to the data manager; in the
    // other order it would pass on the state of the previous channel.
    UpdateMeasurandSupportedFlag();
    RefreshAll();
}

void CUITimeSlotFrame::OnDiagramEntityChanged()
{
    const wxString unit = GetDisplayUnit();
    // With an unchanged unit nothing is applied, so code that alters other parts of m_diagEntity
    // has to call ApplyDiagramEntity itself, as CopyConfigFrom and the diagram dialog do.
    if (unit == m_diagEntity.GetUnit())
        return;
    m_diagEntity.SetUnit(unit);
    CCSLock guard(CS_CATEGORY_TIMESLOT_FRAME, m_lock, "CUITimeSlotFrame::OnDiagramEntityChanged", __LINE__);
    ApplyDiagramEntity();
}

// Pushes m_diagEntity to the title, canvas and table. It takes no lock of its own; each caller
// here already holds m_lock.
void CUITimeSlotFrame::ApplyDiagramEntity()
{
    if (GetTitle() != m_diagEntity.TSWinName)
    {
        SetTitle(m_diagEntity.TSWinName);
        if (CTimeslotMeasConfigDlg* dialog = GetMeasDialog())
            dialog->SetWindowName(m_diagEntity.TSWinName);
    }
    const CColourScheme* scheme = CColourScheme::GetScheme();
    m_canvas->SetGridShown(m_diagEntity.GridViewable);
    m_canvas->SetBackgroundColour(scheme->GetColour(ZORCOL_TRCBG));
    m_canvas->SetGridColour(scheme->GetColour(ZORCOL_GRID));
    ShowDiagramRange();
    // Reads the title back, so it has to follow the SetTitle call above or the table would carry
    // the old window name.
    m_table->SetCaptionPrefix(GetTitle() + wxS(": "));
    m_canvas->Refresh();
}

void CUITimeSlotFrame::RefreshAll()
{
    CUINumericalMeasurementFrame::RefreshAll();
    const CColourScheme* scheme = CColourScheme::GetScheme();
    m_canvas->SetSeriesColour(1, scheme->GetColour(ZORCOL_TSLOTAV));
    m_canvas->SetSeriesColour(2, scheme->GetColour(ZORCOL_TSLOTPK));
    // Slots go first because the table rebuilt further down depends on what is displayed, and
    // values are filled in only after that rebuild.
    ApplyDisplayedSlots();
    m_channelLabel->SetLabel(GetChannelLabel());
    // Runs before UpdateCanvasStatus, because a valid width removes its message from the sensor
    // error store and the status flags are computed from that store. An invalid width leaves the
    // label on the last accepted value.
    if (CheckNominalWidth(false))
        UpdateNominalWidthLabel();
    RebuildResultTable();
    // Activated again during the measurement, the table shows the results
    // the diagram keeps until the next block, not placeholders.
    if (IsResumingMeasurement())
    {
        CCSLock guard(CS_CATEGORY_TIMESLOT_FRAME, m_lock, "CUITimeSlotFrame::RefreshAll", __LINE__);
        UpdateTableValues();
    }
    UpdateTableLabels();
    UpdateCanvasStatus();
    UpdateTriggerLevelVisibility();
    {
        CCSLock guard(CS_CATEGORY_TIMESLOT_FRAME, m_lock, "CUITimeSlotFrame::RefreshAll", __LINE__);
        // Extracts bit 2 set by UpdateMeasurandSupportedFlag: flags of 5 give 5 >> 2 = 1, hence
        // true; flags of 1 give 0, hence false.
        m_dataMgr.ApplyMeasurementConfig((m_supportedMeasurands >> 2 & 1) != 0);
    }
    m_canvas->Refresh();
    SetCursor(wxNullCursor);
}

wxString CUITimeSlotFrame::GetChannelLabel() const
{
    return m_measEntity.IsSelected ? m_measEntity.SelectedChannel + m_measEntity.GetMeasurandAbbreviation()
                                   : wxString(wxS(" "));
}

// Expects the new list to be in m_measEntity already and the list that was in force in previous. A
// list that normalizes is stored in its normal form; otherwise the previous one returns. Callers
// must therefore save ActiveTS before they overwrite the entity.
void CUITimeSlotFrame::TakeSlotList(const wxString& previous)
{
    wxString normal;
    if (NormalizeTimeSlotList(m_measEntity.ActiveTS, GetGlobalTimeSlotCount(), normal))
        m_measEntity.ActiveTS = normal;
    else if (m_measEntity.ActiveTS != previous)
        m_measEntity.ActiveTS = previous;
}

void CUITimeSlotFrame::ApplyDisplayedSlots()
{
    wxArrayInt slots;
    ParseSlotList(m_measEntity.ActiveTS, slots);
    // Only slots 1..N exist, each shown once.
    wxArrayInt shown;
    const int count = GetGlobalTimeSlotCount();
    for (int slot : slots)
        if (slot >= 1 && slot <= count && (shown.empty() || shown.back() != slot))
            shown.Add(slot);
    m_dataMgr.SetDisplayedTimeslots(shown);
    // With no slot displayed the button is disabled.
    m_autoButton->Enable(!shown.empty());
    UpdateMarkerColumns();
}

void CUITimeSlotFrame::ApplyMarkers(const SMarkerSet& set)
{
    for (int k = 0; k < CTimeSlotFrameDataMgr::MARKER_COUNT; ++k)
    {
        m_dataMgr.SetMarkerSlot(k, set.Markers[k].Slot);
        m_dataMgr.SetMarkerFlags(k, set.Markers[k].Flags);
    }
}

void CUITimeSlotFrame::UpdateMeasurandSupportedFlag()
{
    CCSLock guard(CS_CATEGORY_TIMESLOT_FRAME, m_lock, "CUITimeSlotFrame::UpdateMeasurandSupportedFlag", __LINE__);
    // Cleared first so that a window without a usable channel ends with no flags. A connected
    // channel gives 1, and one whose parameter table supports (3, 30) gives 1 | 4 = 5.
    m_supportedMeasurands = 0;
    CChannelNode* node = m_measEntity.IsSelected ? GetChannelNode() : nullptr;
    if (!node)
        return;
    m_supportedMeasurands = 1;
    if (node->ParamTable.IsSupported(3, 30))
        m_supportedMeasurands |= 4;
}

// May run on a worker thread. The exchange and the corrections to the entity happen under m_lock;
// the window updates are left to the main thread. Returns false if the provider has no answer, and
// then nothing is refreshed.
bool CUITimeSlotFrame::UpdateConfigEntities(IConfigProvider& provider)
{
    bool answer = false;
    {
        CCSLock guard(CS_CATEGORY_TIMESLOT_FRAME, m_lock, "CUITimeSlotFrame::UpdateConfigEntities", __LINE__);
        const wxString oldSlots = m_measEntity.ActiveTS;
        answer = provider.ExchangeTimeslotConfig(m_measEntity);
        if (answer)
        {
            TakeSlotList(oldSlots);
            // Follows the exchange immediately so that no other holder of the lock sees settings
            // from the provider that have not been fitted to the current slot count.
            m_measEntity.ClampToSlotCount(GetGlobalTimeSlotCount());
        }
    }
    if (!answer)
        return false;
    if (!wxThread::IsMain())
    {
        // wxWidgets windows may be touched only from the main thread. The queued event leads to
        // OnEntitiesUpdated, which performs the same two calls as the direct path below.
        GetEventHandler()->AddPendingEvent(wxCommandEvent(wxEVT_BUTTON, TIMESLOT_ENTITIES_UPDATED));
        return true;
    }
    OnMeasEntityChanged();
    UpdateMeasDialog();
    return true;
}

void CUITimeSlotFrame::OnEntitiesUpdated(wxCommandEvent&)
{
    OnMeasEntityChanged();
    UpdateMeasDialog();
}

// Offers the current markers and panel states to exchange, then applies what comes back. The
// markers and panel flags travel in a local copy, whereas m_diagEntity is passed by reference and
// is changed directly by the callback.
bool CUITimeSlotFrame::ApplyConfig(const std::function<bool(CUITimeslotDiagConfigEntity&, SMarkerSet&)>& exchange)
{
    SMarkerSet set;
    for (int k = 0; k < CTimeSlotFrameDataMgr::MARKER_COUNT; ++k)
        set.Markers[k] = m_dataMgr.GetMarker(k);
    set.ControlPanelHidden = m_controlPanelHidden;
    set.ResultTableHidden = m_resultTableHidden;
    if (!exchange || !exchange(m_diagEntity, set))
        return false;
    {
        CCSLock guard(CS_CATEGORY_TIMESLOT_FRAME, m_lock, "CUITimeSlotFrame::OnDiagramEntityChanged", __LINE__);
        ApplyDiagramEntity();
    }
    ApplyMarkers(set);
    m_canvas->Refresh();
    {
        CCSLock guard(CS_CATEGORY_TIMESLOT_FRAME, m_lock, "CUITimeSlotFrame::OnMarkerTimeSlotChanged", __LINE__);
        UpdateMarkerColumns();
    }
    UpdateDiagDialog();
    // The panel flags are stored before DoLayout so that the layout is made with the new states.
    m_controlPanelHidden = set.ControlPanelHidden;
    m_resultTableHidden = set.ResultTableHidden;
    DoLayout();
    return false;
}

void CUITimeSlotFrame::CopyConfigFrom(INumericConfigWindow& other)
{
    auto* source = dynamic_cast<CUITimeSlotFrame*>(&other);
    // Windows of another type are ignored, and so is copying from itself.
    if (!source || source == this)
        return;
    const wxString oldSlots = m_measEntity.ActiveTS;
    m_measEntity = source->m_measEntity;
    TakeSlotList(oldSlots);
    m_measEntity.ClampToSlotCount(GetGlobalTimeSlotCount());
    m_diagEntity = source->m_diagEntity;
    // The window keeps its own name. As TSWinName then equals the title, ApplyDiagramEntity does
    // not rename it after the source.
    m_diagEntity.TSWinName = GetTitle();
    OnMeasEntityChanged();
    UpdateMeasDialog();
    {
        CCSLock guard(CS_CATEGORY_TIMESLOT_FRAME, m_lock, "CUITimeSlotFrame::CopyConfigFrom", __LINE__);
        // Called explicitly because OnMeasEntityChanged reaches it only when the display unit
        // differs; grid and range settings would otherwise stay unapplied between windows with the
        // same unit.
        ApplyDiagramEntity();
    }
    UpdateDiagDialog();
    SMarkerSet set;
    for (int k = 0; k < CTimeSlotFrameDataMgr::MARKER_COUNT; ++k)
        set.Markers[k] = source->m_dataMgr.GetMarker(k);
    ApplyMarkers(set);
}

// --- Dialog flows

void CUITimeSlotFrame::UpdateMeasDialog()
{
    CTimeslotMeasConfigDlg* dialog = GetMeasDialog();
    if (!dialog)
        return;
    wxArrayString names;
    if (CLLChannelManager* manager = GetChannelManager())
        if (CChannelList* list = manager->GetChannelList())
            list->GetChannelNamesForFunction(GetFunctionIndex(), names);
    // Without a manager or channel list the dialog gets an empty choice, not the one from its last
    // update.
    dialog->SetChannelChoices(names);
    dialog->SetMeasEntity(m_measEntity);
    dialog->UpdateControls(m_measDialogPage);
}

void CUITimeSlotFrame::UpdateDiagDialog()
{
    CTimeslotDiagConfigDlg* dialog = GetDiagDialog();
    if (!dialog)
        return;
    dialog->SetDiagramEntity(m_diagEntity);
    dialog->SetUnit(GetDisplayUnit());
    dialog->UpdateControls(m_diagDialogPage);
}

// Takes over the dialog's settings in a fixed order: stop the old channel, replace the entity,
// refresh, then start the new channel. If the channel stays the same, the measurement goes on and
// only the averaging settings are sent.
void CUITimeSlotFrame::OnMeasDialogApply(wxCommandEvent&)
{
    CTimeslotMeasConfigDlg* dialog = GetMeasDialog();
    if (!dialog)
        return;
    const wxString oldChannel = m_measEntity.SelectedChannel;
    const bool same = dialog->GetChannelName() == oldChannel;
    m_measDialogPage = dialog->GetSelectedPage();
    // Has to run while m_measEntity still names the old channel, since OnMeasChannelChanged
    // ignores a name that is not the selected one.
    if (!same)
        OnMeasChannelChanged(oldChannel, false);
    const wxString oldSlots = m_measEntity.ActiveTS;
    dialog->GetMeasEntity(m_measEntity);
    DropKeptKeysIfRebound(oldChannel, m_measEntity);
    // A list the dialog could not check keeps the list in force.
    TakeSlotList(oldSlots);
    m_measEntity.ClampToSlotCount(GetGlobalTimeSlotCount());
    OnMeasEntityChanged();
    if (same)
        SendAveragingSettings();
    else
        OnMeasChannelChanged(m_measEntity.SelectedChannel, true);
}

// Serves both halves of a channel change: start false stops and clears the old channel, start true
// begins the new one. For NoneText there is no channel to stop or start, so only the result table
// is cleared.
void CUITimeSlotFrame::OnMeasChannelChanged(const wxString& name, bool start)
{
    if (name == NoneText)
    {
        ClearResultTable();
        return;
    }
    if (name != m_measEntity.SelectedChannel)
        return;
    if (start)
    {
        // If the main frame is not measuring, the new channel is merely selected.
        if (IsMainFrameMeasuring())
            StartMeasurementChannel(0);
        return;
    }
    StopMeasurementChannel(0, true);
    m_dataMgr.ClearData();
    RebuildResultTable();
    m_canvas->Refresh();
}

void CUITimeSlotFrame::OnMeasDialogAveragingChanged(wxCommandEvent&)
{
    CTimeslotMeasConfigDlg* dialog = GetMeasDialog();
    if (!dialog)
        return;
    // Only these two fields are taken, so averaging takes effect at once while the dialog's other
    // edits wait for Apply.
    m_measEntity.AveragingEnabled = dialog->GetWorkingEntity().AveragingEnabled;
    m_measEntity.AveragingCount = dialog->GetWorkingEntity().AveragingCount;
    SendAveragingSettings();
}

// Takes the present value of the reference slot as the new reference. A working slot of 0 or less
// falls back to slot 1.
void CUITimeSlotFrame::OnMeasResetButtonClick(wxCommandEvent&)
{
    CTimeslotMeasConfigDlg* dialog = GetMeasDialog();
    if (!dialog)
        return;
    CUITimeslotMeasConfigEntity& working = dialog->GetWorkingEntity();
    const int slot = working.RelRefTS > 0 ? working.RelRefTS : 1;
    dialog->SetRefValue(m_dataMgr.GetActualTimeslotValue(slot, 1));
    {
        CCSLock guard(CS_CATEGORY_TIMESLOT_FRAME, m_lock, "CUITimeSlotFrame::OnMeasResetButtonClick", __LINE__);
        // SetRefValue comes first, and the three references are then read from the dialog's
        // working entity. Only they are copied, so other unapplied edits stay in the dialog.
        m_measEntity.AbsChRef = working.AbsChRef;
        m_measEntity.AbsDBMChRef = working.AbsDBMChRef;
        m_measEntity.AbsDBUVChRef = working.AbsDBUVChRef;
    }
    RefreshAll();
}

void CUITimeSlotFrame::OnDiagramDialogApply(wxCommandEvent&)
{
    CTimeslotDiagConfigDlg* dialog = GetDiagDialog();
    if (!dialog)
        return;
    dialog->GetDiagramEntity(m_diagEntity);
    CCSLock guard(CS_CATEGORY_TIMESLOT_FRAME, m_lock, "CUITimeSlotFrame::OnDiagramDialogApply", __LINE__);
    ApplyDiagramEntity();
}

void CUITimeSlotFrame::OnMarkerTimeSlotChanged(wxCommandEvent&)
{
    m_canvas->Refresh();
    CCSLock guard(CS_CATEGORY_TIMESLOT_FRAME, m_lock, "CUITimeSlotFrame::OnMarkerTimeSlotChanged", __LINE__);
    UpdateMarkerColumns();
    UpdateTableValues();
}

// --- Sensor settings

void CUITimeSlotFrame::SendAveragingSettings()
{
    CLLChannelManager* manager = GetChannelManager();
    if (!manager || m_measEntity.SelectedChannel == NoneText)
        return;
    const std::string name = Narrow(m_measEntity.SelectedChannel);
    if (name.empty())
        return;
    CChannelNode* node = manager->GetConnectedChannelNode(name.c_str());
    const bool automatic = m_measEntity.AveragingEnabled;
    manager->SetAverageCountAuto(name.c_str(), automatic);
    if (!automatic)
    {
        manager->SetAverageCount(name.c_str(), m_measEntity.AveragingCount);
        if (node)
            manager->SetAverageCountAutoSlot(name.c_str(), m_measEntity.AvgRefTS);
        return;
    }
    if (!node)
        return;
    manager->SetAverageCountAutoFilter(name.c_str(), m_measEntity.Resolution);
    manager->SetAverageCountAutoSlot(name.c_str(), m_measEntity.AvgRefTS);
}

void CUITimeSlotFrame::OnTriggerLevelMoved(wxCommandEvent&)
{
    SendTriggerLevel();
}

void CUITimeSlotFrame::SendTriggerLevel()
{
    CChannelNode* node = GetChannelNode();
    CLLChannelManager* manager = GetChannelManager();
    if (!node || !manager)
        return;
    // No test for empty is needed: GetChannelNode returned a node, which it does only after
    // converting this same name.
    const std::string name = Narrow(m_measEntity.SelectedChannel);
    const double level = m_dataMgr.GetTriggerLevelWatt();
    manager->SetTriggerLevel(name.c_str(), level);
    // Averaging restarts after the new level is set, so results gathered at the old level are not
    // mixed with new ones. The node then stores the level, which ReadChannelTriggerSettings reads
    // back from its settings.
    manager->ResetAveraging(name.c_str());
    node->StoreTriggerLevel(level);
    if (CUIMainFrame* frame = GetMainFrame())
    {
        const wxString channel = m_measEntity.SelectedChannel;
        frame->NotifyOnTriggerLevelChange(1, &channel);
    }
}

void CUITimeSlotFrame::ClearChannelBuffers()
{
    if (!IsMainFrameMeasuring() || !m_measEntity.IsSelected)
        return;
    if (CLLChannelManager* manager = GetChannelManager())
    {
        const std::string name = Narrow(m_measEntity.SelectedChannel);
        if (!name.empty())
            manager->ClearChBuffers(name.c_str());
    }
}

// Besides the name check, what this does is take over the averaging count held by the node. An
// open dialog is touched only if its count differs, which avoids a needless refresh.
void CUITimeSlotFrame::OnSensorRenamed(const wxString& channelName)
{
    if (channelName != m_measEntity.SelectedChannel)
        return;
    CChannelNode* node = GetChannelNode();
    if (!node)
        return;
    m_measEntity.AveragingCount = node->Settings.ContinuousAverage.AverageCount;
    CTimeslotMeasConfigDlg* dialog = GetMeasDialog();
    if (dialog && dialog->GetWorkingEntity().AveragingCount != m_measEntity.AveragingCount)
    {
        dialog->GetWorkingEntity().AveragingCount = m_measEntity.AveragingCount;
        dialog->StartCountRefresh();
    }
}

void CUITimeSlotFrame::OnTriggerLevelChanged(wxCommandEvent&)
{
    ReadChannelTriggerSettings();
}

void CUITimeSlotFrame::ReadChannelTriggerSettings()
{
    CChannelNode* node = GetChannelNode();
    // Without a node the level counts as unlocked, and the last level and range stay in the data
    // manager; the line itself is hidden by UpdateTriggerLevelVisibility.
    m_dataMgr.SetTriggerLevelLocked(node && node->Settings.Trigger.TriggerLock);
    if (node)
    {
        m_dataMgr.SetTriggerLevelWatt(node->Settings.Trigger.TriggerLevel);
        double minimum = 0.0;
        double maximum = 0.0;
        node->GetParamRangeG9P12(minimum, maximum);
        m_dataMgr.SetTriggerLevelRange(minimum, maximum);
        m_canvas->Refresh();
    }
    UpdateTriggerLevelVisibility();
}

void CUITimeSlotFrame::UpdateTriggerLevelVisibility()
{
    CChannelNode* node = GetChannelNode();
    // The level is kept in watts, and it is hidden while relative display is on, without a node,
    // or when the trigger source is 1.
    m_canvas->SetTriggerLevelShown(!m_measEntity.RelativeChecked && node &&
                                   node->Settings.Trigger.TriggerSource != 1);
}

void CUITimeSlotFrame::OnChannelStateChanged(wxCommandEvent&)
{
    UpdateCanvasStatus();
}

void CUITimeSlotFrame::OnSensorErrorNotice(wxCommandEvent& event)
{
    // The notice is recorded before the status update, because that update asks m_stale whether
    // the values are to be shown as stale.
    m_stale.OnErrorNotice(event, 0, GetChannelNode());
    UpdateCanvasStatus();
}

void CUITimeSlotFrame::ApplyStaleLook(bool stale)
{
    // The status is updated often, so an unchanged state returns before the whole table is
    // redrawn.
    if (m_canvas->AreValuesStale() == stale)
        return;
    m_canvas->SetValuesStale(stale);
    // Every cell of the table is a value; its labels keep their colour.
    m_table->SetDefaultCellTextColour(stale ? GetStaleValueColour() : m_tableTextColour);
    m_table->ForceRefresh();
}

void CUITimeSlotFrame::UpdateCanvasStatus()
{
    CChannelNode* node = GetChannelNode();
    CUIMainFrame* frame = GetMainFrame();
    const wxString& channel = m_measEntity.SelectedChannel;
    // Decided before the early return below, so that values can also turn stale when the node is
    // gone. A window with no channel chosen is never stale.
    ApplyStaleLook(!channel.empty() && channel != NoneText && m_stale.IsStale(0, frame, node));
    if (!node || !frame)
    {
        m_canvas->SetNoVisibleChannel(true);
        m_canvas->SetStatusFlags(0);
        m_canvas->Refresh();
        return;
    }
    m_canvas->SetNoVisibleChannel(false);
    const int sensor = node->GetSensorId();
    // Each condition owns one bit and several can be set together: a sensor attenuation (2) along
    // with a sensor error (8) gives 10. The 1e-20 limit treats an attenuation of practically zero
    // as none.
    int bits = 0;
    if (std::fabs(node->Settings.RfPath.Attenuation.SensorAtt.Get()) > 1e-20)
        bits |= 1 << 1;
    if (frame->GetMessageStore(CUIMainFrame::STORE_2).IsSensorMessageAvailable(sensor) ||
        frame->GetMessageStore(CUIMainFrame::STORE_3).IsSensorMessageAvailable(sensor))
        bits |= 1 << 2;
    if (frame->GetMessageStore(CUIMainFrame::STORE_SENSOR_ERRORS).IsSensorMessageAvailable(sensor))
        bits |= 1 << 3;
    if (node->Settings.RfPath.SParameter.ApplySparam.Get())
        bits |= 1 << 4;
    wxArrayInt codes;
    frame->GetMessageStore(CUIMainFrame::STORE_SENSOR_STATES).GetMessageCodes(sensor, codes);
    if (codes.Index(2) != wxNOT_FOUND)
        bits |= 1 << 5;
    m_canvas->SetStatusFlags(bits);
    m_canvas->Refresh();
}

// --- Slot count and nominal width

void CUITimeSlotFrame::OnTimeslotCountChanged(wxCommandEvent& event)
{
    SetSlotCount(event.GetInt());
}

void CUITimeSlotFrame::SetSlotCount(int count)
{
    wxString normal;
    FormatTimeSlotList(wxString::Format(wxS("1-%d"), count), nullptr, normal);
    if (!normal.empty())
        m_measEntity.ActiveTS = normal;
    const int global = GetGlobalTimeSlotCount();
    // Lowers a reference slot that no longer exists and leaves smaller ones alone: with 4 slots, 7
    // becomes 4 and 2 stays 2. The inner max keeps the limit at 1 when the global count is 0.
    m_measEntity.AvgRefTS = std::min(m_measEntity.AvgRefTS, std::max(global, 1));
    m_measEntity.RelRefTS = std::min(m_measEntity.RelRefTS, std::max(global, 1));
    if (CTimeslotMeasConfigDlg* dialog = GetMeasDialog())
    {
        dialog->ApplySlotListText(m_measEntity.ActiveTS);
        dialog->UpdateTimeslotCount();
    }
    ApplyDisplayedSlots();
    // The block size and the buffer size must both follow the same count. A count of 0 or less
    // leaves buffers and sizes as they are.
    if (count > 0)
    {
        ClearChannelBuffers();
        if (CUIDataVisManager* thread = GetDataThread())
            thread->SetDataBlockSize(count);
        m_dataMgr.SetBufferSize(count);
    }
    // Sent last, since the reference slot may have been lowered above and the sensor has to learn
    // the new one.
    SendAveragingSettings();
}

// Returns whether the configured width fits the sensor's range and keeps the error store in step:
// a valid width removes the message. With showMessage false a failure stays without a message box,
// as refreshes need. Without a node both limits are 0 and no message is touched.
bool CUITimeSlotFrame::CheckNominalWidth(bool showMessage)
{
    CUIMainFrame* frame = GetMainFrame();
    const double width = frame ? frame->GetGlobalConfig()->m_timeslotParams.NominalWidth : 0.0;
    CChannelNode* node = GetChannelNode();
    double ranges[8] = {};
    if (node)
        node->GetParamRangesG5(ranges);
    // The first pair is the slot width: maximum, then minimum.
    const double minimum = node ? ranges[1] : 0.0;
    const double maximum = node ? ranges[0] : 0.0;
    const bool valid = IsNominalWidthInRange(width, minimum, maximum);
    if (!node || !frame)
        return valid;
    const int sensor = node->GetSensorId();
    if (valid)
    {
        frame->GetMessageStore(CUIMainFrame::STORE_SENSOR_ERRORS).RemoveMessage(NOMINAL_WIDTH_MESSAGE, sensor);
        return true;
    }
    const wxString range = NominalWidthRangeDetail(minimum, maximum);
    if (m_measEntity.IsSelected)
    {
        if (showMessage)
            ShowErrorMessageDetail(NOMINAL_WIDTH_MESSAGE, this, PRODUCT_TITLE, range);
        UpdateCanvasStatus();
    }
    return false;
}

void CUITimeSlotFrame::UpdateNominalWidthLabel()
{
    CUIMainFrame* frame = GetMainFrame();
    const double width = frame ? frame->GetGlobalConfig()->m_timeslotParams.NominalWidth : 0.0;
    CUITimeValidation times;
    wxString text;
    times.FormatTime(width, text);
    m_nominalWidth->SetLabel(wxS("Nominal Width: ") + text);
}

void CUITimeSlotFrame::OnNominalWidthChanged(wxCommandEvent&)
{
    // The label changes only for an accepted width; after a refusal it goes on showing the last
    // valid one.
    if (CheckNominalWidth(true))
        UpdateNominalWidthLabel();
}

void CUITimeSlotFrame::OnTimeslotSettingsChanged(wxCommandEvent&)
{
    // Checked without a message box, unlike OnNominalWidthChanged; the layout is redone whether or
    // not the width is valid.
    if (CheckNominalWidth(false))
        UpdateNominalWidthLabel();
    DoLayout();
    Refresh();
}
