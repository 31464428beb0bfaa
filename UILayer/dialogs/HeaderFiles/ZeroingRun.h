// The course of one zeroing run without its window: the log lines, the
// answers still outstanding, the failures, and what the dialog does after
// each step. GUI thread only (the dialog owns it).
#pragma once

#include <wx/string.h>

// Log lines, each ended with a carriage return and a line feed.
wxString ZeroingStartLine(const wxString& channelName);
wxString ZeroingSucceededLine(const wxString& channelName);
// The failure line and the hint to switch off the signal source.
wxString ZeroingFailedLines(const wxString& channelName);
wxString ZeroingTimeoutLine();

class CZeroingRun
{
public:
    // What the dialog does after a step.
    enum EStep
    {
        // Answers are still outstanding.
        STEP_WAIT = 0,
        // All answered, none failed: close by itself shortly.
        STEP_CLOSE_SOON,
        // All answered (or nothing can come) with a failure: the user closes.
        STEP_STAY_OPEN
    };

    // The run expects this many answers.
    void Expect(int answers) { m_outstanding = answers; }
    // A channel that could not be asked counts as failed at once.
    EStep FailWithoutRequest(const wxString& channelName, wxString& lines);
    // An answer arrived; failed: the zeroing of that channel failed.
    EStep Answer(const wxString& channelName, bool failed, wxString& lines);
    // No answer within the waiting time; outstanding answers still count.
    void TimeOut(wxString& lines);

    int GetOutstanding() const { return m_outstanding; }
    int GetFailures() const { return m_failures; }
    bool HasTimedOut() const { return m_timedOut; }

private:
    EStep Finish() const;

    int m_outstanding = 0;
    int m_failures = 0;
    bool m_timedOut = false;
};
