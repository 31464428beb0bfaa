// Stands in for the main window's side of the correction file manager:
// records the busy texts and the message boxes (with the thread each came
// on) and answers at once; the calls for the GUI thread wait in a queue of
// its own until the test runs them (RunQueuedCalls), so the manager runs
// without any application object.
#pragma once

#include "SxPFileManager.h"

#include <wx/thread.h>

#include <functional>
#include <mutex>
#include <utility>
#include <vector>

namespace HvTest
{
struct SCorrectionFileBox
{
    wxString text;
    wxString caption;
    long style = 0;
    bool onGuiThread = false;
    // Boxes open at once, this one included.
    int depth = 0;
    // The busy text was still up when the box came.
    bool busyWasShown = false;
};

class CRecordingCorrectionFileUi : public ICorrectionFileUi
{
public:
    void BeginBusy(const wxString& text) override
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_busyTexts.push_back(text);
        ++m_busyDepth;
    }
    void EndBusy() override
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        --m_busyDepth;
    }
    void ShowMessage(const wxString& text, const wxString& caption, long style) override
    {
        std::function<void(const SCorrectionFileBox&)> whileOpen;
        SCorrectionFileBox box{text, caption, style, wxThread::IsMain(), 0};
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            box.depth = ++m_openBoxes;
            box.busyWasShown = m_busyDepth > 0;
            m_boxes.push_back(box);
            whileOpen = m_whileOpen;
        }
        if (whileOpen)
            whileOpen(box);
        std::lock_guard<std::mutex> lock(m_mutex);
        --m_openBoxes;
    }

    void CallOnGuiThread(std::function<void()> call) override
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_queued.push_back(std::move(call));
    }
    size_t QueuedCallCount() const
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_queued.size();
    }
    // Runs the calls queued for the GUI thread, on the calling thread, until
    // none is left; false when there was none.
    bool RunQueuedCalls()
    {
        bool ran = false;
        for (;;)
        {
            std::function<void()> call;
            {
                std::lock_guard<std::mutex> lock(m_mutex);
                if (m_queued.empty())
                    return ran;
                call = std::move(m_queued.front());
                m_queued.erase(m_queued.begin());
            }
            call();
            ran = true;
        }
    }

    // Runs while a box is "open".
    void SetWhileOpen(std::function<void(const SCorrectionFileBox&)> whileOpen)
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_whileOpen = std::move(whileOpen);
    }

    std::vector<SCorrectionFileBox> Boxes() const
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_boxes;
    }
    size_t BoxCount() const
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_boxes.size();
    }
    std::vector<wxString> BusyTexts() const
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_busyTexts;
    }
    bool IsBusy() const
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_busyDepth != 0;
    }

private:
    mutable std::mutex m_mutex;
    std::vector<SCorrectionFileBox> m_boxes;
    std::vector<wxString> m_busyTexts;
    int m_busyDepth = 0;
    int m_openBoxes = 0;
    std::function<void(const SCorrectionFileBox&)> m_whileOpen;
    std::vector<std::function<void()>> m_queued;
};
} // namespace HvTest
