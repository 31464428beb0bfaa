/*
 * Checks a store of messages identified by the pair of code and sensor id, where sensor id -1
 * marks a global message. Entries are added through the store, which stamps them with the time of
 * its clock, and are then listed, copied out, removed singly or per sensor, or aged out. The
 * fixture shares a fake clock with its store, so ages change only when a test moves the clock.
 * Further tests cover the locks a store holds, the default clock, the bounds checks of the entry
 * array and the store registered for the main frame.
 */
#include "MessageStore.h"

#include "CSRepository.h"
#include "FakeMessageClock.h"

#include <gtest/gtest.h>
#include <wx/log.h>

#include <utility>
#include <vector>

using HvZOR::CMessageStorage;
using HvZOR::SMessageInfo;

namespace
{
class MessageStoreTest : public testing::Test
{
protected:
    // Must be declared before m_store: members are initialised in this order, and the store is
    // built from this pointer. Keeping it here lets a test move the time after the store exists.
    std::shared_ptr<HvTest::CFakeMessageClock> m_clock = HvTest::MakeFakeMessageClock(1000);
    CMessageStorage m_store{m_clock};

    void Add(int code, int sensorId, const wxString& title = "title", const wxString& text = "text")
    {
        // The time 0 is a mere filler, as the store replaces it with its own clock's time.
        m_store.AddMessage(SMessageInfo(code, sensorId, title, text, 0));
    }

    std::vector<int> Codes(int sensorId) const
    {
        // Starts from an empty array because GetMessageCodes appends. The copy into a vector lets
        // the tests compare with a plain list.
        wxArrayInt codes;
        m_store.GetMessageCodes(sensorId, codes);
        return std::vector<int>(codes.begin(), codes.end());
    }
};

// Collects the debug reports logged while it is the active target.
class CDebugReportCollector : public wxLog
{
public:
    // SetActiveTarget returns the target it replaces; the destructor puts that one back, so the
    // collector takes log output only during its own lifetime.
    CDebugReportCollector() : m_previous(wxLog::SetActiveTarget(this)) {}
    ~CDebugReportCollector() override { wxLog::SetActiveTarget(m_previous); }

    std::vector<wxString> m_messages;

protected:
    void DoLogRecord(wxLogLevel level, const wxString& message, const wxLogRecordInfo&) override
    {
        // Records of other levels are dropped, so the count of messages is the count of debug
        // reports.
        if (level == wxLOG_Debug)
            m_messages.push_back(message);
    }

private:
    wxLog* m_previous;
};
} // namespace

TEST_F(MessageStoreTest, AddingAnExistingPairOnlyRefreshesItsTime)
{
    Add(5, 7, "first title", "first text");
    m_clock->Advance(3);
    Add(5, 7, "second title", "second text");

    EXPECT_EQ(Codes(7), std::vector<int>{5});
    const SMessageInfo info = m_store.GetMessageInfo(5, 7);
    EXPECT_EQ(info.m_code, 5);
    EXPECT_EQ(info.m_sensorId, 7);
    // Added at 1000 and added again at 1003: the time moves on, while the title and text of the
    // first call stay.
    EXPECT_EQ(info.m_time, 1003);
    EXPECT_EQ(info.m_title, "first title");
    EXPECT_EQ(info.m_text, "first text");
}

TEST_F(MessageStoreTest, AddStampsTheStoreTimeNotTheEntryTime)
{
    m_store.AddMessage(SMessageInfo(1, 2, "t", "x", 123456));
    EXPECT_EQ(m_store.GetMessageInfo(1, 2).m_time, 1000);
}

TEST_F(MessageStoreTest, ListsKeepStoreOrderAndAppendToTheCallersArray)
{
    Add(30, 7);
    Add(10, 9);
    Add(20, 7);
    Add(10, 7);
    Add(10, -1);

    wxArrayInt codes;
    codes.Add(99);
    m_store.GetMessageCodes(7, codes);
    // The 99 already in the array stays in front, and the codes follow in the order they were
    // added, not sorted.
    EXPECT_EQ(std::vector<int>(codes.begin(), codes.end()), (std::vector<int>{99, 30, 20, 10}));

    wxArrayInt sensors;
    sensors.Add(-5);
    m_store.GetSessorIdsWithMessageCode(10, sensors);
    EXPECT_EQ(std::vector<int>(sensors.begin(), sensors.end()), (std::vector<int>{-5, 9, 7, -1}));
}

TEST_F(MessageStoreTest, RemoveOlderMessageAgesInWholeSecondsOfTheMillisecondLimit)
{
    struct SCase
    {
        long milliseconds;
        std::vector<int> remaining;
    };
    // Six entries aged 5 s down to 0 s, in that order; each entry's code is its age.
    const SCase cases[] = {
        {999, {}}, {1000, {0}}, {4000, {3, 2, 1, 0}}, {4999, {3, 2, 1, 0}}, {6000, {5, 4, 3, 2, 1, 0}},
        {0, {}},   {-1, {}},
    };
    for (const SCase& testCase : cases)
    {
        CMessageStorage store(m_clock);
        // Earlier cases have moved the shared clock, so it is set back before the new store is
        // filled.
        m_clock->Set(1000);
        for (int age = 5; age >= 0; --age)
        {
            store.AddMessage(SMessageInfo(age, 7, "t", "x", 0));
            // No step after the last entry: code 5 is stamped 1000 and code 0 is stamped 1005,
            // which is also the time of the ageing call.
            m_clock->Advance(age > 0 ? 1 : 0);
        }

        const bool removed = store.RemoveOlderMessage(testCase.milliseconds);
        wxArrayInt codes;
        store.GetMessageCodes(7, codes);
        EXPECT_EQ(std::vector<int>(codes.begin(), codes.end()), testCase.remaining) << testCase.milliseconds;
        EXPECT_EQ(removed, testCase.remaining.size() < 6) << testCase.milliseconds;
    }
}

TEST_F(MessageStoreTest, RefreshedEntryAgesFromItsRefresh)
{
    Add(1, 7);
    Add(2, 7);
    m_clock->Advance(3);
    Add(1, 7);
    m_clock->Advance(1);

    // The time is now 1004. Entry 2 is 4 s old and goes; entry 1 was refreshed at 1003 and is 1 s
    // old. Three seconds later it reaches the limit too.
    EXPECT_TRUE(m_store.RemoveOlderMessage(4000));
    EXPECT_EQ(Codes(7), std::vector<int>{1});
    m_clock->Advance(3);
    EXPECT_TRUE(m_store.RemoveOlderMessage(4000));
    EXPECT_FALSE(m_store.IsSensorMessageAvailable(7));
}

TEST_F(MessageStoreTest, RemoveAllSensorMessagesRemovesEverySpreadEntryOfTheSensor)
{
    EXPECT_FALSE(m_store.RemoveAllSensorMessages(7));
    Add(1, 7);
    Add(2, 9);
    Add(3, 7);
    // Codes 3 and 4 lie side by side: a loop that stepped on after removing an entry would skip
    // the second one.
    Add(4, 7);

    EXPECT_TRUE(m_store.RemoveAllSensorMessages(7));
    EXPECT_TRUE(Codes(7).empty());
    EXPECT_EQ(Codes(9), std::vector<int>{2});
    EXPECT_FALSE(m_store.RemoveAllSensorMessages(7));
}

TEST_F(MessageStoreTest, RemoveMessageRemovesOnlyTheMatchingPair)
{
    Add(1, 7);
    Add(1, 9);
    Add(2, 7);
    m_store.RemoveMessage(1, 7);
    m_store.RemoveMessage(3, 7);
    // Code 2 and sensor 9 both occur in the store, but not as a pair, so nothing may be removed.
    m_store.RemoveMessage(2, 9);

    EXPECT_FALSE(m_store.IsMessageAvailable(1, 7));
    EXPECT_TRUE(m_store.IsMessageAvailable(2, 7));
    EXPECT_TRUE(m_store.IsMessageAvailable(1, 9));
}

TEST_F(MessageStoreTest, MissingEntryReadsAsCodeAndSensorMinusOne)
{
    Add(5, 7);
    // The keys share only the code, only the sensor, or the code with -1, which must not act as a
    // wildcard for sensors.
    for (const std::pair<int, int>& key : {std::make_pair(5, 8), std::make_pair(6, 7), std::make_pair(5, -1)})
    {
        const SMessageInfo info = m_store.GetMessageInfo(key.first, key.second);
        EXPECT_EQ(info.m_code, -1);
        EXPECT_EQ(info.m_sensorId, -1);
        EXPECT_EQ(info.m_time, 0);
        EXPECT_TRUE(info.m_text.empty());
        EXPECT_TRUE(info.m_title.empty());
    }
}

TEST_F(MessageStoreTest, CopyStaysValidAfterTheEntryIsRemoved)
{
    Add(5, 7, "Title", "Calibration failed");
    const SMessageInfo info = m_store.GetMessageInfo(5, 7);
    m_store.RemoveAllSensorMessages(7);
    EXPECT_EQ(info.m_text, "Calibration failed");
    EXPECT_EQ(info.m_title, "Title");
}

TEST_F(MessageStoreTest, GlobalMessageCountsOnlyAsGlobal)
{
    EXPECT_FALSE(m_store.IsGlobalMessageAvailable());
    Add(3, -1);
    EXPECT_TRUE(m_store.IsGlobalMessageAvailable());
    EXPECT_FALSE(m_store.IsSensorMessageAvailable(7));
    EXPECT_FALSE(m_store.IsSensorMessageAvailable(0));

    Add(4, 7);
    m_store.RemoveMessage(3, -1);
    EXPECT_FALSE(m_store.IsGlobalMessageAvailable());
    EXPECT_TRUE(m_store.IsSensorMessageAvailable(7));
}

TEST(MessageStoreLockTest, EachStoreHoldsOneMessageStoreLockForItsLifetime)
{
    CCSRepository* repository = CCSRepository::GetInstance();
    ASSERT_NE(repository, nullptr);
    // Compared relative to this count, since other stores may already hold locks of the category.
    const size_t before = repository->GetLockCount(CS_CATEGORY_MESSAGE_STORE);
    {
        CMessageStorage first;
        CMessageStorage second;
        EXPECT_EQ(repository->GetLockCount(CS_CATEGORY_MESSAGE_STORE), before + 2);
    }
    EXPECT_EQ(repository->GetLockCount(CS_CATEGORY_MESSAGE_STORE), before);
}

TEST(MessageStoreClockTest, DefaultClockAgesNothingWithinTheLimit)
{
    CMessageStorage store;
    store.AddMessage(SMessageInfo(1, 7, "t", "x", 0));
    // This store runs on its default clock, so the limit is a generous 60 s that a slow run will
    // not reach.
    EXPECT_FALSE(store.RemoveOlderMessage(60000));
    EXPECT_TRUE(store.IsMessageAvailable(1, 7));
    EXPECT_TRUE(store.RemoveOlderMessage(0));
}

TEST(MessageInfoArrayTest, RemoveAtOutsideTheArrayChangesNothingAndReports)
{
    HvZOR::SMessageInfoArray entries;
    for (int code = 0; code < 4; ++code)
        entries.Add(new SMessageInfo(code, 1, "t", "x", 0));

    CDebugReportCollector reports;
    entries.RemoveAt(4);
    // Index 3 exists, but two entries from there would run past the end. The call is refused as a
    // whole; entry 3 is not removed.
    entries.RemoveAt(3, 2);
    EXPECT_EQ(entries.GetCount(), 4u);
    EXPECT_EQ(reports.m_messages.size(), 2u);
    for (const wxString& message : reports.m_messages)
        EXPECT_EQ(message, "bad index in SMessageInfoArray::RemoveAt()");

    entries.RemoveAt(1, 2);
    ASSERT_EQ(entries.GetCount(), 2u);
    EXPECT_EQ(entries[0].m_code, 0);
    EXPECT_EQ(entries[1].m_code, 3);
}

TEST(MainFrameMessageInfoTest, ReadsTheRegisteredStoreOnly)
{
    // The value is too large for a positive int, so the cast makes the code negative; the lookup
    // has to work with such codes as well.
    const int kCalibrationFailed = static_cast<int>(0xD0000004u);
    CMessageStorage store;
    store.AddMessage(SMessageInfo(kCalibrationFailed, 12, "", "Calibration failed", 0));

    EXPECT_EQ(GetMainFrameMessageInfo(kCalibrationFailed, 12).m_code, -1);
    HvZOR::SetMainFrameMessageStore(&store);
    EXPECT_EQ(GetMainFrameMessageInfo(kCalibrationFailed, 12).m_text, "Calibration failed");
    // The store is a local object, so it is unregistered before it goes out of scope.
    HvZOR::SetMainFrameMessageStore(nullptr);
    EXPECT_EQ(GetMainFrameMessageInfo(kCalibrationFailed, 12).m_code, -1);
}
