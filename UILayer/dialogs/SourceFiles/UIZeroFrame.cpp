#include "UIZeroFrame.h"

#include "ChannelNode.h"
#include "ColourScheme.h"
#include "LLChannelManager.h"
#include "MessageStore.h"
#include "SensorZeroingEvent.h"
#include "UIMainFrame.h"

#include <wx/app.h>
#include <wx/button.h>
#include <wx/sizer.h>
#include <wx/textctrl.h>
#include <wx/weakref.h>

namespace
{
enum
{
    ANSWER_TIMER = 1,
    CLOSE_TIMER = 2
};

// The answers' receiver. An answer may come after the dialog has gone (the
// user closed it after a time-out): the relay outlives the dialog until the
// last expected answer and passes answers on only while the dialog exists.
class CZeroAnswerRelay : public wxEvtHandler
{
public:
    CZeroAnswerRelay(wxEvtHandler* dialog, int expected) : m_dialog(dialog), m_expected(expected)
    {
        Bind(EVT_SENSOR_ZEROING, &CZeroAnswerRelay::OnAnswer, this);
    }

private:
    void OnAnswer(wxCommandEvent& event)
    {
        if (m_dialog)
        {
            wxCommandEvent answer(event);
            m_dialog->ProcessEvent(answer);
        }
        if (--m_expected <= 0 && wxTheApp)
            wxTheApp->ScheduleForDestruction(this);
    }

    wxWeakRef<wxEvtHandler> m_dialog;
    int m_expected;
};

wxColour Darkened(const wxColour& colour, int percent)
{
    const auto part = [percent](unsigned char value) {
        return static_cast<unsigned char>(value * (100 - percent) / 100);
    };
    return wxColour(part(colour.Red()), part(colour.Green()), part(colour.Blue()));
}
} // namespace

CUIZeroFrame::CUIZeroFrame(CLLChannelManager* manager, const wxString& channelName, CUIMainFrame* mainFrame)
    : CProgramDialog(mainFrame, wxID_ANY, wxS("Zero"), wxDefaultPosition, wxSize(300, 200),
                     wxCAPTION | wxRESIZE_BORDER),
      m_manager(manager), m_mainFrame(mainFrame), m_channelName(channelName), m_timer(this, ANSWER_TIMER),
      m_closeTimer(this, CLOSE_TIMER)
{
    CColourScheme* scheme = CColourScheme::GetScheme();
    const wxColour background =
        Darkened(scheme ? scheme->GetColour(ZORCOL_NUMPANEL) : GetBackgroundColour(), 10);
    SetBackgroundColour(background);
    auto* top = new wxBoxSizer(wxVERTICAL);
    m_log = new wxTextCtrl(this, ZEROFRAME_LOG, wxEmptyString, wxDefaultPosition, wxDefaultSize,
                           wxTE_MULTILINE | wxTE_READONLY | wxBORDER_SUNKEN);
    if (scheme)
    {
        m_log->SetFont(scheme->GetFont(5));
        m_log->SetForegroundColour(scheme->GetColour(ZORCOL_NDTEXT1));
    }
    m_log->SetBackgroundColour(background);
    top->Add(m_log, 1, wxEXPAND);
    m_closeButton = new wxButton(this, ZEROFRAME_CLOSE, wxS("Close"));
    m_closeButton->Disable();
    top->Add(m_closeButton, 0, wxALIGN_RIGHT | wxALL, 5);
    SetSizer(top);
    Layout();

    Bind(wxEVT_CLOSE_WINDOW, &CUIZeroFrame::OnClose, this);
    Bind(EVT_SENSOR_ZEROING, &CUIZeroFrame::OnZeroResult, this);
    Bind(wxEVT_BUTTON, &CUIZeroFrame::OnButton, this);
    Bind(wxEVT_TIMER, &CUIZeroFrame::OnTimeout, this, ANSWER_TIMER);
    Bind(wxEVT_TIMER, &CUIZeroFrame::OnCloseDelay, this, CLOSE_TIMER);
}

CUIZeroFrame::~CUIZeroFrame()
{
    m_timer.Stop();
    m_closeTimer.Stop();
    Unbind(wxEVT_CLOSE_WINDOW, &CUIZeroFrame::OnClose, this);
    Unbind(EVT_SENSOR_ZEROING, &CUIZeroFrame::OnZeroResult, this);
    Unbind(wxEVT_BUTTON, &CUIZeroFrame::OnButton, this);
    Unbind(wxEVT_TIMER, &CUIZeroFrame::OnTimeout, this, ANSWER_TIMER);
    Unbind(wxEVT_TIMER, &CUIZeroFrame::OnCloseDelay, this, CLOSE_TIMER);
}

int CUIZeroFrame::ShowModal()
{
    StartZeroing();
    return CProgramDialog::ShowModal();
}

void CUIZeroFrame::StartZeroing()
{
    m_timer.StartOnce(m_answerTimeoutMs);
    if (!m_manager)
        return;
    if (!m_channelName.empty())
    {
        CChannelNode* node = m_manager->GetConnectedChannelNode(m_channelName);
        if (!node)
        {
            // No request can be built for a channel that has gone: the run
            // fails at once and the user closes the dialog.
            wxString lines;
            m_run.Expect(0);
            AfterStep(m_run.FailWithoutRequest(m_channelName, lines));
            Write(lines);
            return;
        }
        m_run.Expect(1);
        m_relay = new CZeroAnswerRelay(this, 1);
        RequestZeroing(node);
        return;
    }
    int count = 0;
    for (CChannelNode* node = m_manager->GetFirstChannelNode(); node; node = node->GetNextConnectedNode())
        ++count;
    m_run.Expect(count);
    if (count > 0)
        m_relay = new CZeroAnswerRelay(this, count);
    for (CChannelNode* node = m_manager->GetFirstChannelNode(); node; node = node->GetNextConnectedNode())
        RequestZeroing(node);
}

void CUIZeroFrame::RequestZeroing(CChannelNode* node)
{
    const wxString name = node->GetName();
    Write(ZeroingStartLine(name));
    wxCommandEvent request(EVT_SENSOR_ZEROING, wxID_ANY);
    request.SetEventObject(m_relay);
    request.SetInt(node->GetSensorId());
    request.SetString(name);
    m_manager->ZeroChannel(&request, node);
}

void CUIZeroFrame::Write(const wxString& lines)
{
    m_log->AppendText(lines);
}

void CUIZeroFrame::EnableClose()
{
    m_closeButton->Enable();
    // The keyboard goes to "Close": Return and Escape end the dialog, and
    // not the log, which takes neither, keeps the focus.
    m_closeButton->SetFocus();
}

void CUIZeroFrame::AfterStep(CZeroingRun::EStep step)
{
    if (step == CZeroingRun::STEP_WAIT)
        return;
    m_timer.Stop();
    EnableClose();
    // The pause before closing runs on a timer: the GUI thread goes on
    // serving events meanwhile.
    if (step == CZeroingRun::STEP_CLOSE_SOON)
        m_closeTimer.StartOnce(CloseDelayMs);
}

void CUIZeroFrame::OnClose(wxCloseEvent&)
{
    // The window's close command does not end the dialog; "Close" does.
}

void CUIZeroFrame::OnZeroResult(wxCommandEvent& event)
{
    m_timer.StartOnce(m_answerTimeoutMs);
    const bool failed =
        IsZeroingMarkedFailed(event) ||
        GetMainFrameMessageInfo(SENSOR_MESSAGE_ZEROING_FAILED, event.GetInt()).m_code == SENSOR_MESSAGE_ZEROING_FAILED;
    wxString lines;
    const CZeroingRun::EStep step = m_run.Answer(event.GetString(), failed, lines);
    Write(lines);
    AfterStep(step);
}

void CUIZeroFrame::OnButton(wxCommandEvent&)
{
    m_timer.Stop();
    m_closeTimer.Stop();
    if (IsModal())
        EndModal(0);
}

void CUIZeroFrame::OnTimeout(wxTimerEvent&)
{
    wxString lines;
    m_run.TimeOut(lines);
    Write(lines);
    EnableClose();
}

void CUIZeroFrame::OnCloseDelay(wxTimerEvent&)
{
    wxCommandEvent click(wxEVT_BUTTON, ZEROFRAME_CLOSE);
    click.SetEventObject(m_closeButton);
    GetEventHandler()->AddPendingEvent(click);
}
