#include "TraceDataVisManager.h"

#include "Buffers.h"
#include "CSRepository.h"
#include "ChannelNode.h"
#include "FatalErrorHook.h"
#include "LLChannelManager.h"
#include "NumberText.h"
#include "TraceDisplayWindow.h"
#include "TraceEntities.h"
#include "TraceUnitMode.h"
#include "UITraceDisplay.h"
#include "UnitConversion.h"
#include "ValueEntry.h"

#include <algorithm>
#include <new>

namespace
{
std::unique_ptr<double[]> AllocateArray(int length)
{
    std::unique_ptr<double[]> array(new (std::nothrow) double[static_cast<size_t>(length)]());
    if (!array)
        CFatalErrorHook::RaiseFatalError(CFatalErrorHook::AllocationFailed);
    return array;
}
} // namespace

bool IsMultiResultTraceSensor(const CChannelNode& node)
{
    return node.ParamTable.IsSupported(3, 30);
}

CUITraceDataVisManager::CUITraceDataVisManager(wxSemaphore* exitSemaphore, wxSemaphore* wakeSemaphore,
                                               ITraceDisplayWindow* window)
    : cxSemaphoreWorker(exitSemaphore, wakeSemaphore), m_window(window)
{
    CCSRepository* repository = CCSRepository::GetInstance();
    for (auto& lock : m_traceLocks)
        lock = repository ? repository->CreateLock(CS_CATEGORY_TRACE_CHANNEL_COPY) : nullptr;
    for (auto& buffer : m_traceBuffers)
        buffer = AllocateArray(TRACE_BUFFER_LENGTH);
    m_displayBuffer = AllocateArray(TRACE_BUFFER_LENGTH);
    m_mathBuffer = AllocateArray(WIDE_BUFFER_LENGTH);
    m_scratchVisual = AllocateArray(WIDE_BUFFER_LENGTH);
    m_scratchProcessed = AllocateArray(WIDE_BUFFER_LENGTH);
    for (int i = 0; i < 4; ++i)
    {
        m_feedLabels[i] = GetTraceLabelPrefix() + wxString::Format("%d", i + 1);
        // Room for the longest names, so that a pass never grows a text.
        m_snapshot.sensorNames[i].reserve(CChannelNameText::Capacity);
        m_resolvedNames[i].reserve(CChannelNameText::Capacity);
    }
}

CUITraceDataVisManager::~CUITraceDataVisManager()
{
    if (CCSRepository* repository = CCSRepository::GetInstance())
    {
        for (auto& lock : m_traceLocks)
            repository->ReleaseLock(CS_CATEGORY_TRACE_CHANNEL_COPY, lock);
    }
}

void CUITraceDataVisManager::SetProcDataBuffer(CBuffers* buffer, wxCriticalSection* lock, int trace)
{
    if (trace < 0 || trace > 3)
        return;
    CCSLock guard(CS_CATEGORY_TRACE_CHANNEL_COPY, m_traceLocks[trace], "CUITraceDataVisManager::SetProcDataBuffer",
                  __LINE__);
    m_procBuffers[trace] = buffer;
    m_procLocks[trace] = lock;
}

void CUITraceDataVisManager::DoUnitOfWork()
{
    STraceWindowFlags& flags = m_window->GetFlags();
    HvZOR::CUITraceDisplay* display = m_window->GetTraceDisplay();
    if (flags.RefreshRequest.exchange(false))
    {
        // The GUI timer repaints; this thread touches no window.
        if (display)
            display->RequestRedraw();
        return;
    }
    // While the trigger point is dragged no trace is read; the flag stays
    // for the next wake-up.
    if (!display || display->IsTriggerTimeMarkDragging())
        return;
    // Taken before the buffers are read: a block appended meanwhile sets it
    // again and posts again, so it is read on the next wake-up.
    if (flags.NewData.exchange(0) == 0)
        return;
    for (int trace = 0; trace < 4; ++trace)
    {
        CCSLock lock(CS_CATEGORY_TRACE_CHANNEL_COPY, m_traceLocks[trace], "CUITraceDataVisManager::Entry",
                     __LINE__);
        ReadTrace(trace);
    }
}

void CUITraceDataVisManager::TakeSnapshot()
{
    CCSLock lock(CS_CATEGORY_TRACE_FRAME, m_window->GetConfigLock(), "CUITraceDataVisManager::TakeSnapshot",
                 __LINE__);
    for (int k = 0; k < 4; ++k)
    {
        m_snapshot.sensorNames[k] = m_window->GetTraceSensorName(k);
        m_snapshot.measurandKinds[k] = m_window->GetTraceRecord(k).GetMeasurandIndex();
    }
    for (int k = 0; k < 4; ++k)
    {
        const wxString& name = m_snapshot.sensorNames[k];
        bool assigned = !IsFreeFeed(name);
        for (int earlier = 0; earlier < k && assigned; ++earlier)
            assigned = m_snapshot.sensorNames[earlier] != name;
        m_snapshot.assigned[k] = assigned;
    }
    m_snapshot.points = std::min(m_window->GetDiagramRecord().GetHorResolution(), TraceMaxPoints);
}

CChannelNode* CUITraceDataVisManager::ResolveNode(int trace)
{
    const wxString& name = m_snapshot.sensorNames[trace];
    CChannelNode*& node = m_resolvedNodes[trace];
    if (node && node->IsConnected() && m_resolvedNames[trace] == name)
        return node;
    CLLChannelManager* manager = m_window->GetChannelManager();
    node = manager ? manager->GetConnectedChannelNode(name) : nullptr;
    m_resolvedNames[trace] = name;
    return node;
}

void CUITraceDataVisManager::ReadTrace(int e)
{
    TakeSnapshot();
    if (!m_snapshot.assigned[e])
        return;
    HvZOR::CUITraceDisplay* display = m_window->GetTraceDisplay();
    const wxString& name = m_snapshot.sensorNames[e];
    CChannelNode* node = ResolveNode(e);
    const bool multi = node && IsMultiResultTraceSensor(*node);

    // The result kind each trace of this sensor shows.
    int traceOfKind[3] = {-1, -1, -1};
    for (int k = e; k < 4; ++k)
    {
        if (m_snapshot.sensorNames[k] == name)
            traceOfKind[std::clamp(m_snapshot.measurandKinds[k], 0, 2)] = k;
    }
    // While a trigger delay mark of this sensor is dragged, its data waits.
    for (int k = 0; k < 4; ++k)
    {
        if (m_snapshot.sensorNames[k] == name && display->IsTriggerDelayMarkDragging(k))
            return;
    }
    CBuffers* processed = m_procBuffers[e];
    wxCriticalSection* processedLock = m_procLocks[e];
    if (!processed)
        return;
    // The linear values wait in the visualisation buffer of the node the
    // trace was started on, under that node's buffer lock, the lock of the
    // processed buffer: a node that took the sensor's name since has none
    // of them.
    CBuffers* visual = node && node->GetBufferLock() == processedLock ? node->VisualizationBuffer : nullptr;
    const int points = m_snapshot.points;
    if (points <= 0)
        return;
    const uint32_t n = static_cast<uint32_t>(points);
    uint32_t stored = 0;
    {
        CCSLock lock(CS_CATEGORY_PROCESSED_BUFFER, processedLock, "CUITraceDataVisManager::Entry", __LINE__);
        stored = processed->GetCount();
    }
    const int blocks = multi ? 3 : 1;
    const uint32_t need = static_cast<uint32_t>(blocks) * n;
    while (stored >= need)
    {
        for (int i = 0; i < blocks; ++i)
        {
            const int subTrace = multi ? i : -1;
            int t = traceOfKind[i];
            if (t >= 0)
            {
                if (t > 3)
                    t = 0;
                {
                    CCSLock lock(CS_CATEGORY_PROCESSED_BUFFER, processedLock, "CUITraceDataVisManager::Entry",
                                 __LINE__);
                    processed->Read(m_displayBuffer.get(), n);
                    if (visual)
                        visual->Read(m_traceBuffers[t].get(), n);
                }
                // Without its node the block has no linear values: no math.
                if (visual && m_window->GetFlags().MathUseCount[t].load() > 0)
                    DoMath(t);
                display->UpdateGraphData(m_displayBuffer.get(), points, t, subTrace, name);
            }
            else
            {
                {
                    CCSLock lock(CS_CATEGORY_PROCESSED_BUFFER, processedLock, "CUITraceDataVisManager::Entry",
                                 __LINE__);
                    processed->Read(m_scratchProcessed.get(), n);
                    if (visual)
                        visual->Read(m_scratchVisual.get(), n);
                }
                display->UpdateGraphData(m_scratchProcessed.get(), points, -1, subTrace, name);
            }
            stored -= n;
        }
    }
}

bool CUITraceDataVisManager::ConstantFeed(int math, int feed, double& value)
{
    // A feed text is read as a number again only when it changed.
    const wxString& text = m_window->GetMathFeedValue(math, feed);
    SFeedText& cached = m_feedTexts[math][feed];
    if (cached.text != text)
    {
        cached.text = text;
        const SEntryReading constant = ReadFeedConstant(text);
        cached.value = constant.Value;
        cached.isConstant = constant.IsNumber();
    }
    value = cached.value;
    return cached.isConstant;
}

int CUITraceDataVisManager::TraceFeedNumber(const wxString& feed) const
{
    for (int i = 0; i < 4; ++i)
    {
        if (feed == m_feedLabels[i])
            return i + 1;
    }
    return 0;
}

void CUITraceDataVisManager::DoMath(int trace)
{
    if (trace < 0 || trace > 3)
        return;
    HvZOR::CUITraceDisplay* display = m_window->GetTraceDisplay();
    CCSLock lock(CS_CATEGORY_TRACE_FRAME, m_window->GetConfigLock(), "CUITraceDataVisManager::DoMath", __LINE__);
    const wxString& label = m_feedLabels[trace];
    const int unitMode = m_window->GetFlags().UnitMode.load();
    const int points = m_snapshot.points;
    if (points <= 0)
        return;
    double* out = m_mathBuffer.get();
    const double* values = m_traceBuffers[trace].get();
    for (int b = 0; b < 4; ++b)
    {
        const CUITraceMathDlgEntity& math = m_window->GetMathRecord(b);
        if (math.Feed1 != label && math.Feed2 != label)
            continue;
        const int operation = math.OperationCode;
        if (operation < CUIBaseMathDlgEntity::OPERATION_RATIO || operation > CUIBaseMathDlgEntity::OPERATION_SWR)
            continue;
        // The unit code follows the unit the math trace is shown in: a ratio
        // in W or dB, a difference in W or dBm (dBuV: dBm shifted).
        const int traceUnit = GetTraceUnitMode(unitMode, TraceFirstMathTrace + b, operation);
        const int ratioCode = traceUnit == TRACE_UNIT_WATT || traceUnit == TRACE_UNIT_LINEAR ? 0 : 1;
        const bool logDiff = traceUnit == TRACE_UNIT_DBM || traceUnit == TRACE_UNIT_DBUV;
        const int diffCode = logDiff ? TRACE_UNIT_DBM : 0;
        const double shift = operation == CUIBaseMathDlgEntity::OPERATION_DIFF && traceUnit == TRACE_UNIT_DBUV
                                 ? DBM_TO_DBUV_OFFSET
                                 : 0.0;

        double constant = 0.0;
        int written = 0;
        if (ConstantFeed(b, 0, constant))
        {
            if (operation == CUIBaseMathDlgEntity::OPERATION_RATIO)
                written = m_maths.RatioConstFeed1(constant, values, points, out, ratioCode);
            else if (operation == CUIBaseMathDlgEntity::OPERATION_DIFF)
                written = m_maths.DiffConstFeed1(constant, values, points, out, diffCode);
            else
                written = m_maths.SwrConstFeed1(constant, values, points, out);
        }
        else if (ConstantFeed(b, 1, constant))
        {
            if (operation == CUIBaseMathDlgEntity::OPERATION_RATIO)
                written = m_maths.RatioConstFeed2(values, points, constant, out, ratioCode);
            else if (operation == CUIBaseMathDlgEntity::OPERATION_DIFF)
                written = m_maths.DiffConstFeed2(values, points, constant, out, diffCode);
            else
                written = m_maths.SwrConstFeed2(values, points, constant, out);
        }
        else
        {
            const int first = TraceFeedNumber(math.Feed1);
            const int second = TraceFeedNumber(math.Feed2);
            if (first == 0 || second == 0)
                continue;
            const double* feed1 = m_traceBuffers[first - 1].get();
            const double* feed2 = m_traceBuffers[second - 1].get();
            if (operation == CUIBaseMathDlgEntity::OPERATION_RATIO)
                written = m_maths.Ratio(feed1, points, feed2, points, out, ratioCode);
            else if (operation == CUIBaseMathDlgEntity::OPERATION_DIFF)
                written = m_maths.Diff(feed1, points, feed2, points, out, diffCode);
            else
                written = m_maths.Swr(feed1, points, feed2, points, out);
        }
        if (shift != 0.0)
        {
            for (int k = 0; k < written; ++k)
                out[k] += shift;
        }
        display->UpdateGraphData(out, written, TraceFirstMathTrace + b, -1, m_noSensor);
    }
}
