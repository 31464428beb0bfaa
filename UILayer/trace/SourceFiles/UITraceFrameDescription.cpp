// The trace window's channel description bar: one entry per viewed trace and
// math trace, and a global entry for window-wide notices (messages not tied
// to a sensor, short gates, the reference-time notice).
#include "UITraceFrame.h"

#include "ChannelDescriptionBar.h"
#include "ChannelNode.h"
#include "ColourScheme.h"
#include "LLChannelManager.h"
#include "MessageStore.h"
#include "TraceResultTables.h"
#include "UIFrequencyValidation.h"
#include "UIMainFrame.h"
#include "UITraceDiagDlgEntity.h"
#include "UITraceDisplay.h"
#include "UIValueFormatter.h"
#include "VideoBandwidth.h"

#include <algorithm>
#include <cmath>

using HvZOR::CChannelDescriptionEntry;
using HvZOR::CChannelStatusMessage;

namespace
{
constexpr int STATUS_OFFSET = 3;
constexpr int STATUS_SPARAMETER = 5;
constexpr int STATUS_TRIGGERED = 6;
constexpr int STATUS_TRIGGERED_SLOPE = 7;
// Base of a run of three. UpdateEntryStatus adds the store index 0 to 2 to it for a sensor's
// entry, giving 8, 9 and 10, so this value and the next two must stay consecutive.
constexpr int STATUS_SENSOR_MESSAGES = 8;
constexpr int STATUS_GATE_NOTICES = 9;
constexpr int STATUS_REF_TIME_NOTICE = 10;
constexpr int STATUS_TRIGGER_WAITING = 11;
// An index into the colour scheme, not a status code like the constants above it.
constexpr int NO_VISIBLE_CHANNEL_COLOUR = 16;

// Packs the codes one store holds for a sensor into a status message. The text is left empty, so
// the message carries only the codes and the sensor id.
CChannelStatusMessage StoreItems(HvZOR::CMessageStorage& store, int sensor)
{
    wxArrayInt codes;
    store.GetMessageCodes(sensor, codes);
    wxArrayLong items;
    for (int code : codes)
        items.push_back(code);
    return CChannelStatusMessage(items, wxString(), sensor);
}

// The feed's label and measurand text as the bar shows them.
void MathFeedInfo(const wxString& feed, const CUITraceConfigDlgEntity (&traces)[TraceFeedCount], wxString& label,
                  wxString& measurand)
{
    const int trace = TraceFeedIndex(feed);
    // A non-negative index means the feed is one of the traces. Otherwise a constant gets its own
    // label, and a feed that is neither ends up with an empty label; both have no measurand.
    if (trace >= 0)
    {
        label = wxS(" ") + traces[trace].SelectedChannel;
        measurand = TraceMeasurandAbbreviation(traces[trace]);
        return;
    }
    label = IsConstantFeed(feed) ? MathFeedLabel(feed, traces) : wxString();
    measurand.clear();
}
} // namespace

// Returns one line per short gate, numbered from 1: with gates 0 and 2 short the text is "Gate 1
// is short", a line break, "Gate 3 is short". Callers also use an empty result as the sign that
// there is no gate notice.
wxString CUITraceFrame::ShortGateText() const
{
    wxString text;
    if (!m_pDisplay)
        return text;
    const CUITraceDiagDlgEntity& diagram = *m_pEntitySet->Diagram;
    for (int g = 0; g < DiagramGateCount; ++g)
    {
        // A gate is reported only if it is viewed, active and flagged as too short by the
        // display's overlay.
        if (!diagram.ViewGate[g] || !diagram.GateActive[g] || !m_pDisplay->GetGateOverlay(g).m_tooShort)
            continue;
        if (!text.empty())
            text += wxS("\n");
        text += wxString::Format(wxS("Gate %d is short"), g + 1);
    }
    return text;
}

void CUITraceFrame::RebuildDescriptionEntries()
{
    // The trace step clears the bar before filling it, so the math entries have to be appended
    // afterwards.
    RebuildTraceEntries();
    AddMathEntries();
}

void CUITraceFrame::RebuildTraceEntries()
{
    if (!m_pDescriptionBar)
        return;
    m_pDescriptionBar->ClearChannelEntries();
    // These conditions mirror the ones UpdateEntryStatus tests for the global entry. A status
    // update alone never adds or removes entries, so a notice that appears while there is no
    // global entry needs a rebuild to be shown.
    bool global = m_refTimeLimited || !ShortGateText().empty();
    if (CUIMainFrame* main = MainFrame())
        for (int store = 0; store < 3; ++store)
            global = global || main->GetMessageStore(store).IsGlobalMessageAvailable();
    // Index -1 marks the global entry. UpdateEntryStatus branches on it and UpdateInfoLines skips
    // it.
    if (global)
        m_pDescriptionBar->AddChannelEntry(CChannelDescriptionEntry(-1, wxString(), wxString(), wxString()));

    bool any = false;
    for (int i = 0; i < TraceFeedCount; ++i)
    {
        const CUITraceConfigDlgEntity& trace = m_pEntitySet->Entities.TraceEntities[i];
        if (!trace.View || !trace.IsSelected)
            continue;
        // The index ties the entry to its trace record; the update methods below use it to find
        // the record again.
        CChannelDescriptionEntry entry(i, wxS(" ") + trace.SelectedChannel, GetMeasurendName(i), wxString());
        entry.m_colour = trace.Colour;
        m_pDescriptionBar->AddChannelEntry(entry);
        any = true;
    }
    if (!any)
    {
        // The placeholder borrows index 0, which is also the first trace. That is harmless here
        // because it is added only when no trace is both viewed and selected, so the update
        // methods stop at that same test and leave it plain.
        CChannelDescriptionEntry entry(0, wxS("No visible channel"), wxString(), wxString());
        entry.m_colour = CColourScheme::GetScheme()->GetColour(NO_VISIBLE_CHANNEL_COLOUR);
        m_pDescriptionBar->AddChannelEntry(entry);
    }
    UpdateAllEntryStatuses();
    UpdateInfoLines();
    m_pDescriptionBar->Refresh(false);
}

// Appends without clearing, so a second call without a trace rebuild in between would add the math
// entries twice.
void CUITraceFrame::AddMathEntries()
{
    if (!m_pDescriptionBar)
        return;
    const auto& traces = m_pEntitySet->Entities.TraceEntities;
    for (int j = 0; j < TraceFeedCount; ++j)
    {
        const CUITraceMathDlgEntity& math = m_pEntitySet->Entities.MathEntities[j];
        if (!math.View || !math.Enabled)
            continue;
        wxString label1, measurand1, label2, measurand2;
        MathFeedInfo(math.Feed1, traces, label1, measurand1);
        MathFeedInfo(math.Feed2, traces, label2, measurand2);
        wxString connector;
        wxString trailing;
        // Trace labels begin with a space, so for channels A and B a ratio reads " A /  B",
        // leaving measurands aside, and SWR opens with " SWR ( A" and closes with the trailing
        // bracket. Another operation gets no connector.
        switch (math.Operation)
        {
        case CUIBaseMathDlgEntity::OPERATION_RATIO:
            connector = wxS(" / ");
            break;
        case CUIBaseMathDlgEntity::OPERATION_DIFF:
            connector = wxS(" - ");
            break;
        case CUIBaseMathDlgEntity::OPERATION_SWR:
            connector = wxS(" , ");
            label1 = wxS(" SWR (") + label1;
            trailing = wxS(")");
            break;
        default:
            break;
        }
        // Math trace j gets index 4 + j, after the trace indices. The update methods act only on
        // indices below TraceFeedCount and on -1, so they pass over math entries.
        CChannelDescriptionEntry entry(4 + j, label1, measurand1, wxString(), label2, measurand2, wxString(),
                                       connector, trailing);
        entry.m_colour = math.Colour;
        m_pDescriptionBar->AddChannelEntry(entry);
    }
    m_pDescriptionBar->Refresh(false);
}

void CUITraceFrame::UpdateInfoLines()
{
    if (!m_pDescriptionBar)
        return;
    for (size_t i = 0; i < m_pDescriptionBar->GetChannelEntryCount(); ++i)
    {
        CChannelDescriptionEntry* entry = m_pDescriptionBar->GetChannelEntry(i);
        if (!entry || entry->m_channelIndex < 0 || entry->m_channelIndex >= TraceFeedCount)
            continue;
        const CUITraceConfigDlgEntity& trace = m_pEntitySet->Entities.TraceEntities[entry->m_channelIndex];
        if (!trace.View || !trace.IsSelected)
            continue;
        // Without a connected node the loop moves on before the clear, so the entry keeps the info
        // lines it had.
        CChannelNode* node = ConnectedNode(trace.SelectedChannel);
        if (!node)
            continue;
        // Cleared first so that repeated updates replace the lines instead of piling them up.
        entry->ClearInfoLines();
        entry->AddInfoLine(wxS("VBW"),
                           VideoBandwidthScaleRecordForSetting(node->Settings.RfPath.VideoBandwidth.Get()).name);
        wxString frequency;
        CUIFrequencyValidation().FormatFrequency(node->Settings.GetFrequency(), frequency);
        entry->AddInfoLine(wxS("SF"), frequency);
    }
    m_pDescriptionBar->Refresh(false);
}

// Rebuilds the codes of one entry from the current state. The early returns come before the clear
// and so leave the earlier codes standing.
void CUITraceFrame::UpdateEntryStatus(CChannelDescriptionEntry& entry)
{
    CUIMainFrame* main = MainFrame();
    if (!main)
        return;
    const int index = entry.m_channelIndex;
    if (index >= 0 && index < TraceFeedCount)
    {
        const CUITraceConfigDlgEntity& trace = m_pEntitySet->Entities.TraceEntities[index];
        if (!trace.View || !trace.IsSelected)
            return;
        CChannelNode* node = ConnectedNode(trace.SelectedChannel);
        if (!node)
            return;
        entry.ClearStatusCodes();
        const int sensor = node->GetSensorId();
        for (int store = 0; store < 3; ++store)
        {
            HvZOR::CMessageStorage& messages = main->GetMessageStore(store);
            if (messages.IsSensorMessageAvailable(sensor))
                entry.AddStatusMessage(STATUS_SENSOR_MESSAGES + store, StoreItems(messages, sensor));
        }
        // In effect a test for a non-zero offset of either sign: 0.5 and -0.5 both pass, 0.0 does
        // not.
        if (std::fabs(node->Settings.RfPath.Attenuation.SensorAtt.Get()) > 1e-20)
            entry.AddStatusMessage(STATUS_OFFSET, CChannelStatusMessage(wxArrayLong(), wxS("Offset"), sensor));
        if (node->Settings.RfPath.SParameter.ApplySparam.Get())
            entry.AddStatusMessage(STATUS_SPARAMETER,
                                   CChannelStatusMessage(wxArrayLong(), wxS("S-Parameter correction"), sensor));
        // In trigger mode 0 no trigger status is shown. In other modes exactly one is added,
        // either waiting or triggered.
        if (m_triggerMode != 0)
        {
            wxArrayInt states;
            main->GetMessageStore(CUIMainFrame::STORE_SENSOR_STATES).GetMessageCodes(sensor, states);
            // State code 2 in the store counts as waiting in every mode handled here, while the
            // node's own run state 2 counts only in trigger mode 2.
            bool waiting = std::find(states.begin(), states.end(), 2) != states.end();
            waiting = waiting || (m_triggerMode == 2 && node->RunState.SensorState.Get() == 2);
            if (waiting)
                entry.AddStatusMessage(STATUS_TRIGGER_WAITING,
                                       CChannelStatusMessage(wxArrayLong(), wxS("Trigger Waiting"), sensor));
            else
                entry.AddStatusMessage(node->Settings.Trigger.TriggerSlope.Get() ? STATUS_TRIGGERED_SLOPE
                                                                                 : STATUS_TRIGGERED,
                                       CChannelStatusMessage(wxArrayLong(), wxS("Triggered"), sensor));
        }
        return;
    }
    if (index != -1)
        return;
    entry.ClearStatusCodes();
    if (main->GetMessageStore(0).IsGlobalMessageAvailable())
        entry.AddStatusCode(STATUS_SENSOR_MESSAGES);
    const wxString gates = ShortGateText();
    // Either source raises the notice. If only the store has a message, the text is empty and the
    // code alone shows it.
    if (main->GetMessageStore(1).IsGlobalMessageAvailable() || !gates.empty())
    {
        entry.AddStatusMessage(STATUS_GATE_NOTICES, CChannelStatusMessage(wxArrayLong(), gates, -1));
        entry.AddSecondaryCode(STATUS_GATE_NOTICES);
    }
    if (main->GetMessageStore(2).IsGlobalMessageAvailable() || m_refTimeLimited)
    {
        // The text belongs to the time limit alone; a store message by itself raises the code with
        // no text.
        const wxString notice = m_refTimeLimited ? wxString(wxS("Reference Time updated due to sensor limit"))
                                                 : wxString();
        entry.AddStatusMessage(STATUS_REF_TIME_NOTICE, CChannelStatusMessage(wxArrayLong(), notice, -1));
        entry.AddSecondaryCode(STATUS_REF_TIME_NOTICE);
    }
}

void CUITraceFrame::UpdateAllEntryStatuses()
{
    if (!m_pDescriptionBar)
        return;
    for (size_t i = 0; i < m_pDescriptionBar->GetChannelEntryCount(); ++i)
        if (CChannelDescriptionEntry* entry = m_pDescriptionBar->GetChannelEntry(i))
            UpdateEntryStatus(*entry);
    m_pDescriptionBar->Refresh(false);
}
