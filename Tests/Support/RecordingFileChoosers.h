// Stands in for the toolkit's file dialog in tests: records every chooser the
// program asks for and answers with the paths queued beforehand (then with
// an empty text, as a cancelled dialog). GUI thread only.
#pragma once

#include "FileChooser.h"

#include <deque>
#include <vector>

namespace HvTest
{
class CRecordingFileChoosers : public IFileChooserPresenter
{
public:
    // Installs itself for its lifetime.
    CRecordingFileChoosers() { SetFileChooserPresenter(this); }
    ~CRecordingFileChoosers() override { SetFileChooserPresenter(nullptr); }
    CRecordingFileChoosers(const CRecordingFileChoosers&) = delete;
    CRecordingFileChoosers& operator=(const CRecordingFileChoosers&) = delete;

    wxString Present(const SFileChooserRequest& request, wxWindow*) override
    {
        m_requests.push_back(request);
        if (m_answers.empty())
            return wxString();
        const wxString answer = m_answers.front();
        m_answers.pop_front();
        return answer;
    }

    void QueueAnswer(const wxString& path) { m_answers.push_back(path); }
    const std::vector<SFileChooserRequest>& Requests() const { return m_requests; }
    void Clear() { m_requests.clear(); }

private:
    std::vector<SFileChooserRequest> m_requests;
    std::deque<wxString> m_answers;
};
} // namespace HvTest
