// A trace window's sensor that leaves while the task is open, and comes
// back. Its traces wait for it as those of an absent sensor of a task file
// do: they go free but keep what a save wrote of them (the math channels
// they feed too, and the trigger level as set, not the one the sensor
// found), so a save writes them as before; when the sensor is connected
// again they take it back from what they kept, as a load reads a file.
#include "UITraceFrame.h"

#include "CSRepository.h"
#include "ChannelList.h"
#include "ChannelNode.h"
#include "ConfigPersistence.h"
#include "LLChannelManager.h"
#include "MeasConfigChannel.h"
#include "MeasWindowKinds.h"
#include "TraceMathDlgRules.h"
#include "TraceTaskFilePara.h"
#include "UITraceDisplay.h"

#include <tinyxml.h>

// --- Leaving ---

void CUITraceFrame::UnbindVanishedSensors()
{
    RebuildSensorNames();
    bool unbound = false;
    for (int trace = 0; trace < 4; ++trace)
    {
        const wxString name = m_traceSensorNames[trace];
        if (IsFreeFeed(name))
            continue;
        bool present = false;
        for (int i = 0; i < m_presentSensorCount; ++i)
            present = present || m_presentSensorNames[i] == name;
        const CUITraceConfigDlgEntity& entity = m_pEntitySet->Entities.TraceEntities[trace];
        CChannelNode* node = ConnectedNode(name);
        const bool measurandSupported =
            entity.Measurand == AverageText || (node && node->ParamTable.IsSupported(3, 30));
        if (present && measurandSupported)
            continue;
        // A sensor that left keeps the trace, as an absent sensor of a task
        // file does: a save writes it as before, and the sensor takes it
        // again when it is back (TakeBackReturnedSensors).
        const CChannelNode* left = present ? nullptr : LeftSensorNode(name);
        const CAbsentSensorKeys kept = left ? KeysOfLeavingSensor(trace, *left) : CAbsentSensorKeys();
        if (left)
        {
            KeepMathsFedByTrace(trace);
            KeepTriggerLevelAsSet(trace, *left);
        }
        UnbindTrace(trace);
        {
            CCSLock lock(CS_CATEGORY_TRACE_FRAME, m_configLock, "CUITraceFrame::UnbindVanishedSensors",
                         __LINE__);
            m_pEntitySet->Entities.TraceEntities[trace].AbsentSensorKeys = kept;
        }
        unbound = true;
    }
    if (unbound)
        PostToSelf(ID_TRACE_CONFIG_UPDATED);
}

const CChannelNode* CUITraceFrame::LeftSensorNode(const wxString& channelName)
{
    CLLChannelManager* manager = GetChannelManager();
    CChannelList* channels = manager ? manager->GetChannelList() : nullptr;
    // The node of a sensor that left keeps its name.
    for (CChannelNode* node = channels ? channels->GetFirstNode() : nullptr; node; node = node->GetNext())
        if (!node->IsConnected() && node->GetName() == channelName)
            return node;
    return nullptr;
}

CAbsentSensorKeys CUITraceFrame::KeysOfLeavingSensor(int trace, const CChannelNode& left)
{
    TiXmlElement element("MeasTrace");
    WriteTraceFeedElement(element, m_pEntitySet->Entities.TraceEntities[trace],
                          left.GetSensorSelectionText());
    CAbsentSensorKeys kept;
    // The colour is the trace's own whatever its sensor.
    kept.Keep(element, {"Color"});
    return kept;
}

void CUITraceFrame::KeepMathsFedByTrace(int trace)
{
    // The window takes a math channel off a trace that is not selected
    // (ResetMathOnUnselectedFeeds); what a save wrote of it stays.
    CCSLock lock(CS_CATEGORY_TRACE_FRAME, m_configLock, "CUITraceFrame::KeepMathsFedByTrace", __LINE__);
    for (CUITraceMathDlgEntity& math : m_pEntitySet->Entities.MathEntities)
    {
        if (!math.Enabled || (math.Feed1 != TraceFeedLabel(trace) && math.Feed2 != TraceFeedLabel(trace)))
            continue;
        TiXmlElement element("MeasTrace");
        WriteTraceMathElement(element, math);
        math.AbsentSensorKeys.Keep(element, {});
    }
}

void CUITraceFrame::KeepTriggerLevelAsSet(int trace, const CChannelNode& left)
{
    // The mark shows the level the sensor found last; what a save writes of
    // a trace without its sensor is the mark's level.
    if (!m_pDisplay)
        return;
    const CUITriggerLevelMark& mark = m_pDisplay->GetTriggerLevelMark(trace);
    m_pDisplay->SetTriggerLevelMark(trace, LevelInYUnit(left.GetTriggerLevelAsSet()), mark.m_locked,
                                    mark.m_internalSource);
}

// --- Coming back ---

void CUITraceFrame::TakeBackReturnedSensors()
{
    bool taken[4] = {};
    bool any = false;
    for (int trace = 0; trace < 4; ++trace)
    {
        taken[trace] = TakeBackTrace(trace);
        any = any || taken[trace];
    }
    if (!any)
        return;
    TakeBackMaths();
    for (int trace = 0; trace < 4; ++trace)
    {
        if (!taken[trace])
            continue;
        SetTriggerDelayMarkFromChannel(trace, m_traceSensorNames[trace]);
        UpdateTraceFromChannel(trace, m_traceSensorNames[trace]);
        NotifyConfigDialogs(DIALOG_NOTICE_TRACE_TAKEN_BACK, trace);
    }
    PostToSelf(ID_TRACE_CONFIG_UPDATED);
    // The window that measures measures the sensor again; only it holds
    // channels.
    if (IsMeasuring() && IsActiveMeasurementWindow() && !IsPending())
        StartAcquisition();
}

bool CUITraceFrame::TakeBackTrace(int trace)
{
    CUITraceConfigDlgEntity& feed = m_pEntitySet->Entities.TraceEntities[trace];
    if (!IsFreeFeed(feed.SelectedChannel) || feed.AbsentSensorKeys.IsEmpty())
        return false;
    CLLChannelManager* manager = GetChannelManager();
    const wxString selection = wxString::FromUTF8(feed.AbsentSensorKeys.GetText("SelectedChannel").c_str());
    CChannelNode* node =
        manager ? CConfigPersistence::FindSelectedChannel(manager->GetChannelList(), selection) : nullptr;
    if (!node || !node->HasSettings() || !node->HasMeasFunction(MeasKindToFunctionIndex(MEAS_WINDOW_TRACE)))
        return false;
    const wxString channel = SettingsChannelName(*node);
    if (IsFreeFeed(channel))
        return false;
    TiXmlElement element("MeasTrace");
    WriteTraceFeedElement(element, feed, selection);
    feed.AbsentSensorKeys.WriteInto(element);
    CUITraceConfigDlgEntity back = feed;
    ReadBoundTraceFeed(element, *node, channel, back);
    back.AbsentSensorKeys.Clear();
    // A trace the user bound to the same sensor and measurand meanwhile
    // keeps it: this one stays free, as a load leaves such a repeat.
    bool repeat = false;
    for (int other = 0; other < 4; ++other)
    {
        const CUITraceConfigDlgEntity& entity = m_pEntitySet->Entities.TraceEntities[other];
        repeat = repeat ||
                 (other != trace && entity.SelectedChannel == channel && entity.Measurand == back.Measurand);
    }
    CCSLock lock(CS_CATEGORY_TRACE_FRAME, m_configLock, "CUITraceFrame::TakeBackTrace", __LINE__);
    if (repeat)
    {
        feed.AbsentSensorKeys.Clear();
        return false;
    }
    feed = back;
    m_traceSensorNames[trace] = channel;
    return true;
}

void CUITraceFrame::TakeBackMaths()
{
    CCSLock lock(CS_CATEGORY_TRACE_FRAME, m_configLock, "CUITraceFrame::TakeBackMaths", __LINE__);
    for (CUITraceMathDlgEntity& math : m_pEntitySet->Entities.MathEntities)
    {
        if (math.Enabled || math.AbsentSensorKeys.IsEmpty())
            continue;
        TiXmlElement element("MeasTrace");
        WriteTraceMathElement(element, math);
        math.AbsentSensorKeys.WriteInto(element);
        CUITraceMathDlgEntity back = math;
        ReadTraceMathElement(element, back);
        // Back once every trace it reads is.
        bool fed = true;
        for (const wxString* feedText : {&back.Feed1, &back.Feed2})
        {
            const int trace = NumberedFeedIndex(*feedText, wxS("Trace "), TraceFeedCount);
            fed = fed && (trace < 0 || m_pEntitySet->Entities.TraceEntities[trace].IsSelected);
        }
        if (!fed)
            continue;
        back.AbsentSensorKeys.Clear();
        math = back;
    }
}
