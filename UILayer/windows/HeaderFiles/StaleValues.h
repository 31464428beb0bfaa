// Values of a sensor that is no longer heard. A sensor that reports an error
// or stops answering keeps its last values on screen, beside its error
// symbol, but a window draws them in the stale colour: from the sensor's
// error notice until its next result, or until the sensor is out of error
// again. Values of a channel whose sensor is gone are stale as well.
//
// Every window kind asks here, so that the numbers of one sensor look alike
// in all of them.
#pragma once

#include <wx/colour.h>

#include <atomic>

class CChannelNode;
class CUIMainFrame;
class wxCommandEvent;

// The state the windows' error symbols show: the sensor has an entry in the
// main window's sensor-error store (a reported error, "Sensor does not
// answer" or "Sensor data cannot be read"), or it is a measuring VISA sensor
// whose queries go unanswered or whose trace cannot be read.
// GUI thread.
bool IsSensorInError(CUIMainFrame& frame, const CChannelNode& node);

// The colour stale values are drawn in: the grey of the numeric display's
// frame in the active scheme, readable on the light panels and tables and
// on the dark diagrams alike.
wxColour GetStaleValueColour();
// A colour drawn as stale where a value is a shape rather than a text (a
// bar): halfway to the stale colour, so that shapes of several colours stay
// apart.
wxColour GetStaleTint(const wxColour& colour);

// The stale state of a window's value sources (its measurements, traces or
// channel slots, numbered by the window): each source knows whether a
// result came since its sensor's last error notice. A new window's sources
// wait for their first result.
class CStaleValueSources
{
public:
    static constexpr int SOURCE_COUNT = 8;

    CStaleValueSources();
    CStaleValueSources(const CStaleValueSources&) = delete;
    CStaleValueSources& operator=(const CStaleValueSources&) = delete;

    // GUI thread: a sensor-error notice reached the window
    // (NOTIFY_WINDOW_SENSOR_ERROR: integer the sensor, extra long set for a
    // new error or silence). A source whose channel node is that sensor
    // waits for its next result when the notice is a new error. True when
    // the notice concerns the source's sensor.
    bool OnErrorNotice(const wxCommandEvent& notice, int source, const CChannelNode* node);
    // Any thread: a result of the source arrived. True when the source was
    // waiting for it, so that its values may change their look.
    bool NoteResult(int source)
    {
        if (source < 0 || source >= SOURCE_COUNT || !m_waiting[source].load(std::memory_order_relaxed))
            return false;
        return m_waiting[source].exchange(false);
    }
    // GUI thread: whether the source's values are stale. node: the connected
    // node of the source's channel, null when the channel has no sensor.
    bool IsStale(int source, CUIMainFrame* frame, const CChannelNode* node) const;

private:
    std::atomic<bool> m_waiting[SOURCE_COUNT];
};
