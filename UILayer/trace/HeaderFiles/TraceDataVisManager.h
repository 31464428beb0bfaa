// The data thread of a trace window: woken by the window's data semaphore,
// it drains every complete acquisition from the processed buffers of the
// window's started traces, computes the math channels that use them and
// hands each block to the display's intake. It never touches a window: a
// refresh request only marks the display redraw-pending.
//
// All arrays are allocated when the thread is built; a wake-up allocates
// nothing (the node of a trace's sensor is looked up again only when the
// trace's sensor name changed).
//
// Locks, in the order taken: 3 (the trace's buffer binding, for the whole
// reading of that trace), 5 (a snapshot of the window's records, released
// before 2), 2 (the node's buffer lock: the processed buffer and the node's
// visualisation buffer, read together around each block), 5 (the math), 7
// (inside the display's intake).
#pragma once

#include "Maths.h"
#include "UITraceDiagDlgEntity.h"
#include "cxSemaphoreWorker.h"

#include <wx/string.h>

#include <memory>

class CBuffers;
class CChannelNode;
class ITraceDisplayWindow;
class wxCriticalSection;

// Whether the sensor delivers the "Average", "Random" and "Peak" traces one
// after the other per acquisition: it offers the measurand choice (3,30),
// and the trace start asks every sensor for its auxiliary results.
bool IsMultiResultTraceSensor(const CChannelNode& node);

class CUITraceDataVisManager : public cxSemaphoreWorker
{
public:
    // The linear values of the four traces, the math feeds.
    static constexpr int TRACE_BUFFER_LENGTH = TraceMaxPoints;
    // The math output and the sinks of unshown result kinds.
    static constexpr int WIDE_BUFFER_LENGTH = 3 * TraceMaxPoints;

    // exitSemaphore: the window's, posted once when the loop ends.
    // wakeSemaphore: the window's data semaphore.
    // Allocation failures end the program (fatal error 12002).
    CUITraceDataVisManager(wxSemaphore* exitSemaphore, wxSemaphore* wakeSemaphore, ITraceDisplayWindow* window);
    ~CUITraceDataVisManager() override;

    // Stop flag, then a wake; never waits (cxStopWorker waits).
    void Stop() { RequestStop(); }

    // Binds trace 0..3 to the processed buffer of its started sensor and that
    // buffer's lock (the node's buffer lock); nulls unbind it. GUI thread, without lock 5 or 7 held.
    void SetProcDataBuffer(CBuffers* buffer, wxCriticalSection* lock, int trace);

    // Recomputes every math channel with trace 0..3 as a feed and hands it
    // to the display. Data thread.
    void DoMath(int trace);

protected:
    void DoUnitOfWork() override;

private:
    // The window's records as one pass reads them (under lock 5).
    struct SSnapshot
    {
        wxString sensorNames[4];
        int measurandKinds[4] = {};
        bool assigned[4] = {};
        int points = 0;
    };

    void TakeSnapshot();
    void ReadTrace(int trace);
    // The connected node of trace's sensor, looked up only when the name
    // changed; null when the sensor is gone.
    CChannelNode* ResolveNode(int trace);
    // Whether feed 0 or 1 of math channel 0..3 is a constant, and its value.
    bool ConstantFeed(int math, int feed, double& value);
    // The feed number 1..4 of a math feed text "Trace n"; 0 for any other.
    int TraceFeedNumber(const wxString& feed) const;

    ITraceDisplayWindow* const m_window;
    wxCriticalSection* m_traceLocks[4] = {};
    CBuffers* m_procBuffers[4] = {};
    wxCriticalSection* m_procLocks[4] = {};
    std::unique_ptr<double[]> m_traceBuffers[4];
    std::unique_ptr<double[]> m_displayBuffer;
    std::unique_ptr<double[]> m_mathBuffer;
    std::unique_ptr<double[]> m_scratchVisual;
    std::unique_ptr<double[]> m_scratchProcessed;
    CMaths m_maths;

    SSnapshot m_snapshot;
    wxString m_resolvedNames[4];
    CChannelNode* m_resolvedNodes[4] = {};
    // "Trace 1" to "Trace 4", the texts of trace feeds.
    wxString m_feedLabels[4];
    const wxString m_noSensor;
    // The window's feed texts as last read, and what they say.
    struct SFeedText
    {
        wxString text;
        bool isConstant = false;
        double value = 0.0;
    };
    SFeedText m_feedTexts[4][2];
};
