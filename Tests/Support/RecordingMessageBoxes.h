// Stands in for the toolkit's modal message box in tests: records every box
// the program asks for (and on which thread) and answers at once.
#pragma once

#include "MessageBoxes.h"

#include <wx/string.h>
#include <wx/thread.h>

#include <functional>
#include <mutex>
#include <vector>

namespace HvTest
{
struct SRecordedBox
{
    wxString text;
    wxString caption;
    long style = 0;
    wxWindow* parent = nullptr;
    bool onGuiThread = false;
};

class CRecordingMessageBoxes : public IMessageBoxPresenter
{
public:
    // Installs itself for its lifetime.
    CRecordingMessageBoxes() { SetMessageBoxPresenter(this); }
    ~CRecordingMessageBoxes() override { SetMessageBoxPresenter(nullptr); }
    CRecordingMessageBoxes(const CRecordingMessageBoxes&) = delete;
    CRecordingMessageBoxes& operator=(const CRecordingMessageBoxes&) = delete;

    int Present(const wxString& text, const wxString& caption, long style, wxWindow* parent) override
    {
        SRecordedBox box{text, caption, style, parent, wxThread::IsMain()};
        std::function<void(const SRecordedBox&)> whileOpen;
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            m_boxes.push_back(box);
            whileOpen = m_whileOpen;
        }
        if (whileOpen)
            whileOpen(box);
        return m_answer;
    }

    // Runs while a box is "open" (on the thread that presents it).
    void SetWhileOpen(std::function<void(const SRecordedBox&)> whileOpen)
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_whileOpen = std::move(whileOpen);
    }
    void SetAnswer(int answer) { m_answer = answer; }

    std::vector<SRecordedBox> Boxes() const
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_boxes;
    }

private:
    mutable std::mutex m_mutex;
    std::vector<SRecordedBox> m_boxes;
    std::function<void(const SRecordedBox&)> m_whileOpen;
    int m_answer = wxOK;
};
} // namespace HvTest
