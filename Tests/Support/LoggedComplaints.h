// Gathers the warnings and errors that reach the toolkit's log while the
// object lives (a test's check that the toolkit did not complain itself).
#pragma once

#include <wx/arrstr.h>
#include <wx/log.h>

namespace HvTest
{
class CLoggedComplaints : public wxLog
{
public:
    CLoggedComplaints() : m_previous(wxLog::SetActiveTarget(this)) {}
    ~CLoggedComplaints() override { wxLog::SetActiveTarget(m_previous); }
    CLoggedComplaints(const CLoggedComplaints&) = delete;
    CLoggedComplaints& operator=(const CLoggedComplaints&) = delete;

    const wxArrayString& Texts() const { return m_texts; }

protected:
    void DoLogRecord(wxLogLevel level, const wxString& text, const wxLogRecordInfo&) override
    {
        if (level <= wxLOG_Warning)
            m_texts.push_back(text);
    }

private:
    wxLog* m_previous;
    wxArrayString m_texts;
};
} // namespace HvTest
