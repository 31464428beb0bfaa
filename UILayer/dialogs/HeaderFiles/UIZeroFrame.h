// The zeroing dialog: sends the zero request to one channel or to every
// connected channel, writes a line per channel into its log as the answers
// come, and ends by itself 500 ms after the last answer when every zeroing
// succeeded. A failure (or no answer within the waiting time) leaves it open
// for the user to close. The close box is ignored while it runs. Once the
// run has ended, "Close" has the keyboard focus: Return and Escape press it.
//
// The answers arrive as queued EVT_SENSOR_ZEROING events; an answer counts
// as failed when it carries the failure mark or when the main window's
// sensor-error store holds a failed zeroing for its sensor. GUI thread only.
#pragma once

#include "ProgramDialog.h"
#include "ZeroingRun.h"

#include <wx/timer.h>

class CLLChannelManager;
class CUIMainFrame;
class wxButton;
class wxTextCtrl;

enum EZeroFrameId
{
    ZEROFRAME_LOG = 10201,
    ZEROFRAME_CLOSE = wxID_CLOSE
};

class CUIZeroFrame : public CProgramDialog
{
public:
    // Waiting time for the next answer, and the pause before the dialog
    // ends itself after a run without failures.
    static constexpr int AnswerTimeoutMs = 30000;
    static constexpr int CloseDelayMs = 500;

    // channelName empty: every connected channel.
    CUIZeroFrame(CLLChannelManager* manager, const wxString& channelName, CUIMainFrame* mainFrame);
    ~CUIZeroFrame() override;

    // Sends the requests, then runs the dialog modally.
    int ShowModal() override;

    wxTextCtrl* GetLog() const { return m_log; }
    wxButton* GetCloseButton() const { return m_closeButton; }
    const CZeroingRun& GetRun() const { return m_run; }
    // Whether the pause before the dialog ends itself is running.
    bool IsClosingSoon() const { return m_closeTimer.IsRunning(); }
    // Tests shorten the waiting time.
    void SetAnswerTimeout(int milliseconds) { m_answerTimeoutMs = milliseconds; }

private:
    void StartZeroing();
    void RequestZeroing(class CChannelNode* node);
    void Write(const wxString& lines);
    void EnableClose();
    void AfterStep(CZeroingRun::EStep step);

    void OnClose(wxCloseEvent& event);
    void OnZeroResult(wxCommandEvent& event);
    void OnButton(wxCommandEvent& event);
    void OnTimeout(wxTimerEvent& event);
    void OnCloseDelay(wxTimerEvent& event);

    CLLChannelManager* m_manager;
    CUIMainFrame* m_mainFrame;
    wxString m_channelName;
    wxTextCtrl* m_log = nullptr;
    wxButton* m_closeButton = nullptr;
    CZeroingRun m_run;
    // Receives the answers and passes them on (see the source).
    wxEvtHandler* m_relay = nullptr;
    wxTimer m_timer;
    wxTimer m_closeTimer;
    int m_answerTimeoutMs = AnswerTimeoutMs;
};
