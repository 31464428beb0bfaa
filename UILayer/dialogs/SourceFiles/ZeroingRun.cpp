#include "ZeroingRun.h"

namespace
{
const wxChar* const LINE_END = wxS("\r\n");
} // namespace

wxString ZeroingStartLine(const wxString& channelName)
{
    return wxS("Zeroing ") + channelName + wxS(" ...") + LINE_END;
}

wxString ZeroingSucceededLine(const wxString& channelName)
{
    return wxS("Zeroing ") + channelName + wxS(" succeeded") + LINE_END;
}

wxString ZeroingFailedLines(const wxString& channelName)
{
    return wxS("Zeroing ") + channelName + wxS(" failed !") + LINE_END + wxS("Switch off signal source !") +
           LINE_END;
}

wxString ZeroingTimeoutLine()
{
    return wxString(wxS("Zeroing timeout !")) + LINE_END;
}

CZeroingRun::EStep CZeroingRun::FailWithoutRequest(const wxString& channelName, wxString& lines)
{
    lines = ZeroingStartLine(channelName) + ZeroingFailedLines(channelName);
    ++m_failures;
    return Finish();
}

CZeroingRun::EStep CZeroingRun::Answer(const wxString& channelName, bool failed, wxString& lines)
{
    if (failed)
    {
        lines = ZeroingFailedLines(channelName);
        ++m_failures;
    }
    else
    {
        lines = ZeroingSucceededLine(channelName);
    }
    if (m_outstanding > 0)
        --m_outstanding;
    return Finish();
}

void CZeroingRun::TimeOut(wxString& lines)
{
    m_timedOut = true;
    lines = ZeroingTimeoutLine();
}

CZeroingRun::EStep CZeroingRun::Finish() const
{
    if (m_outstanding > 0)
        return STEP_WAIT;
    return m_failures == 0 ? STEP_CLOSE_SOON : STEP_STAY_OPEN;
}
