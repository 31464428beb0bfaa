// Entries logged on worker threads reach the toolkit's log only on the GUI
// thread; entries logged on the GUI thread are written at once.
#include "GuiEvents.h"
#include "HVLog.h"

#include <gtest/gtest.h>
#include <wx/log.h>
#include <wx/thread.h>

#include <cstdio>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace
{
// onGuiThread is found when the entry is written, while recordThread is what the toolkit's record
// says about its origin. Keeping both shows where the toolkit's log was called as well as where
// the target ran.
struct SWrittenEntry
{
    wxLogLevel level;
    wxString text;
    bool onGuiThread;
    wxThreadIdType recordThread;
    std::string function;
    std::string file;
};

// Log target that records what the toolkit's log is given, and on which
// thread it is written.
class CRecordingLog : public wxLog
{
public:
    // Returns a copy made under the lock, so a test can walk through the entries while further
    // ones are being added.
    std::vector<SWrittenEntry> Entries() const
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_entries;
    }

protected:
    void DoLogRecord(wxLogLevel level, const wxString& text, const wxLogRecordInfo& info) override
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        // The record's function and file names can be null pointers, from which a std::string must
        // not be built, so null becomes an empty text.
        m_entries.push_back({level, text, wxThread::IsMain(), info.threadId, info.func ? info.func : "",
                             info.filename ? info.filename : ""});
    }

private:
    mutable std::mutex m_mutex;
    std::vector<SWrittenEntry> m_entries;
};

// The event handler stands in for the main frame: the window whose queue
// carries the entries. The fixture also counts the log events that arrive
// there, information entries included.
class HVLogConcurrencyTest : public testing::Test
{
protected:
    void SetUp() override
    {
        // SetActiveTarget hands back the target it replaces. It is kept because m_log dies with
        // the fixture and must not stay the active target after that.
        m_previousTarget = wxLog::SetActiveTarget(&m_log);
        HVLog::SetMainFrame(&m_window);
        m_window.Bind(
            wxEVT_BUTTON,
            [this](wxCommandEvent& event)
            {
                m_arrived.push_back(event.GetInt());
                m_ticks.push_back(event.GetExtraLong());
                // Skip lets the search for handlers go on. Without it the event would end here,
                // and a handler bound earlier to the same event would not see it.
                event.Skip();
            },
            HVLogEventId);
    }
    void TearDown() override
    {
        // The window and the log target are both members of the fixture, so both registrations are
        // undone here, before the members are destroyed.
        HVLog::SetMainFrame(nullptr);
        wxLog::SetActiveTarget(m_previousTarget);
    }

    // Joins before returning, so the work is over when a test goes on. Whatever the worker queued
    // is still waiting then, because the GUI thread has served no events in the meantime.
    static void RunOnWorker(const std::function<void()>& work)
    {
        std::thread worker(work);
        worker.join();
    }

    std::vector<wxString> WrittenTexts() const
    {
        std::vector<wxString> texts;
        for (const SWrittenEntry& entry : m_log.Entries())
            texts.push_back(entry.text);
        return texts;
    }

    CRecordingLog m_log;
    wxLog* m_previousTarget = nullptr;
    wxEvtHandler m_window;
    std::vector<int> m_arrived;
    std::vector<long> m_ticks;
};
} // namespace

TEST_F(HVLogConcurrencyTest, WorkerErrorIsWrittenOnlyWhenTheGuiThreadServesItsQueue)
{
    // The argument contains conversions itself. They have to come out unchanged, which fails if
    // the finished text is ever used as a format again; %n would then even write to memory.
    const wxString sensorText = wxT("P-1 %s%n");
    RunOnWorker([&] { HVLog::Error("Sensor %s lost at %d%%", sensorText, 50); });
    EXPECT_TRUE(m_log.Entries().empty());

    ASSERT_TRUE(HvTest::WaitUntil([&] { return !m_log.Entries().empty(); }));
    const std::vector<SWrittenEntry> entries = m_log.Entries();
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_EQ(entries[0].level, wxLOG_Error);
    EXPECT_EQ(entries[0].text, wxT("Sensor P-1 %s%n lost at 50%"));
    EXPECT_TRUE(entries[0].onGuiThread);
    // The toolkit's record is made on the GUI thread, so its thread, function and file describe
    // the handler that wrote the entry and not the worker that logged it.
    EXPECT_EQ(entries[0].recordThread, wxThread::GetMainId());
    EXPECT_EQ(entries[0].function, "HVLog::ProcessLogEvents");
    EXPECT_EQ(entries[0].file, "Utilities/HVLog");
    ASSERT_EQ(m_ticks.size(), 1u);
    EXPECT_GT(m_ticks[0], 0);
}

TEST_F(HVLogConcurrencyTest, GuiThreadErrorIsWrittenBeforeTheCallReturns)
{
    HVLog::Error(wxT("Channel %d: %s"), 2, wxString(wxT("100%")));
    EXPECT_EQ(WrittenTexts(), std::vector<wxString>{wxT("Channel 2: 100%")});
    // An entry logged on the GUI thread sends no event, so the fixture's counter stays empty.
    EXPECT_TRUE(m_arrived.empty());

    // Nothing is written while the toolkit's log is switched off.
    wxLogNull off;
    HVLog::Error("suppressed");
    EXPECT_EQ(m_log.Entries().size(), 1u);
}

TEST_F(HVLogConcurrencyTest, InformationEntriesTravelButAreNotWritten)
{
    RunOnWorker(
        []
        {
            HVLog::Error("first");
            HVLog::Info("parameter table %d read", 3);
            HVLog::Error("second");
            HVLog::Error("third");
        });
    ASSERT_TRUE(HvTest::WaitUntil([&] { return m_arrived.size() == 4; }));
    // Serves what is still queued, so that a surplus entry would show up in the comparisons below.
    HvTest::DispatchPendingEvents();

    // The numbers are the kinds the events carry, in the order of logging: 1 for an error and 0
    // for the information entry in second place.
    EXPECT_EQ(m_arrived, (std::vector<int>{1, 0, 1, 1}));
    EXPECT_EQ(WrittenTexts(), (std::vector<wxString>{wxT("first"), wxT("second"), wxT("third")}));
    HVLog::Info("on the GUI thread");
    EXPECT_EQ(m_log.Entries().size(), 3u);
}

TEST_F(HVLogConcurrencyTest, WithoutARegisteredWindowWorkerEntriesTravelThroughTheApplication)
{
    HVLog::SetMainFrame(nullptr);
    RunOnWorker([] { HVLog::Error("before the main frame"); });
    EXPECT_TRUE(m_log.Entries().empty());
    ASSERT_TRUE(HvTest::WaitUntil([&] { return !m_log.Entries().empty(); }));
    EXPECT_EQ(WrittenTexts(), std::vector<wxString>{wxT("before the main frame")});
    EXPECT_TRUE(m_log.Entries()[0].onGuiThread);
    // The entry was written without passing through m_window, which shows that it took another way
    // to the GUI thread.
    EXPECT_TRUE(m_arrived.empty());
}

TEST_F(HVLogConcurrencyTest, HandlerIgnoresEventsOnOtherThreads)
{
    RunOnWorker(
        []
        {
            // The handler is called directly, with a complete error event and no queue between, so
            // the calling thread is what keeps the entry from being written.
            wxCommandEvent event(wxEVT_BUTTON, HVLogEventId);
            event.SetInt(HVLOG_KIND_ERROR);
            event.SetString(wxT("handled off the GUI thread"));
            HVLog::ProcessLogEvents(event);
        });
    // Also brings out an entry that the handler might have queued again instead of dropping.
    HvTest::DispatchPendingEvents();
    EXPECT_TRUE(m_log.Entries().empty());
}

TEST_F(HVLogConcurrencyTest, EntriesOfManyWorkersAllArriveEachWorkerInItsOwnOrder)
{
    constexpr int workerCount = 4;
    constexpr int entriesPerWorker = 100;
    std::vector<std::thread> workers;
    for (int worker = 0; worker < workerCount; ++worker)
        workers.emplace_back(
            [worker]
            {
                for (int entry = 0; entry < entriesPerWorker; ++entry)
                    HVLog::Error("%d %d", worker, entry);
            });
    // The GUI thread writes while the workers are still logging.
    ASSERT_TRUE(HvTest::WaitUntil([&] { return m_log.Entries().size() == workerCount * entriesPerWorker; }));
    for (std::thread& worker : workers)
        worker.join();

    // nextEntry[w] is the number expected next from worker w. Entries of different workers may mix
    // in any way, so the order is followed for each worker separately.
    std::vector<int> nextEntry(workerCount, 0);
    for (const SWrittenEntry& written : m_log.Entries())
    {
        int worker = -1;
        int entry = -1;
        ASSERT_EQ(std::sscanf(written.text.utf8_str().data(), "%d %d", &worker, &entry), 2);
        // The number read from the text becomes an index into nextEntry, so a value outside 0..3
        // ends the test first.
        ASSERT_GE(worker, 0);
        ASSERT_LT(worker, workerCount);
        EXPECT_EQ(entry, nextEntry[worker]) << "worker " << worker;
        // Taken from the entry just read and not counted up, so one gap gives one failure: if 5 is
        // missing, 6 is reported and 7 is expected again.
        nextEntry[worker] = entry + 1;
        EXPECT_TRUE(written.onGuiThread);
    }
}
