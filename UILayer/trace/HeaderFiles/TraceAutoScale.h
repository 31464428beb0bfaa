// Automatic Y scale of a trace window from the traces and math traces its
// display shows. The window picks the range by its state: SwrRange while an
// SWR math channel is shown, else LinearRange for "Watt, 1" and LogRange for
// "dBm, dB" and "dBuV, dB"; it sets the axis from bottom and value per
// division (the top is not used). GUI thread; the caller holds the display's
// data lock while a range is computed.
//
// Whatever the samples, the results are finite: samples that are not finite
// are skipped, an empty or flat display scales as one without spread, and a
// computation that would overflow falls back to the scale of an empty
// display.
#pragma once

#include <wx/string.h>

class ITraceDisplayData;

// Where the scaling's warnings go. The window posts each text to the main
// window (NOTIFY_FRAME_SHOW_HINT), which shows it in a "Hint" box on the GUI
// thread.
class ITraceHintSink
{
public:
    virtual ~ITraceHintSink() = default;
    virtual void PostHint(const wxString& text) = 0;
};

class CTraceAutoScale
{
public:
    // hints may be null: warnings are then dropped.
    explicit CTraceAutoScale(ITraceHintSink* hints) : m_hints(hints) {}

    // "Watt, 1": shown traces and shown Ratio and Diff math traces. A value
    // of 1e9 or more in magnitude is clipped to 9.9e8 after one warning
    // ("A maximum (math) value of ..." or "A minimum (math) value of ...").
    void LinearRange(const ITraceDisplayData& data, double& bottom, double& top, double& perDivision) const;
    // "dBm, dB" and "dBuV, dB": shown traces and every shown math trace; the
    // top stays at or below 140 dBm or 247 dBuV.
    void LogRange(const ITraceDisplayData& data, double& bottom, double& top, double& perDivision) const;
    // While SWR is shown: from 1.1 or the highest shown math value, at most
    // 1000.
    void SwrRange(const ITraceDisplayData& data, double& bottom, double& top, double& perDivision) const;

private:
    ITraceHintSink* m_hints;
};
