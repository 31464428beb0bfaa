// Boxes asked for on worker threads are shown on the GUI thread only.
#include "GuiEvents.h"
#include "MessageBoxes.h"
#include "RecordingMessageBoxes.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

namespace
{
class MessageBoxConcurrencyTest : public testing::Test
{
protected:
    void TearDown() override { SetWorkerBoxStartLimit(m_startLimit); }

    HvTest::CRecordingMessageBoxes m_boxes;
    const std::chrono::milliseconds m_startLimit = GetWorkerBoxStartLimit();
};
} // namespace

TEST_F(MessageBoxConcurrencyTest, WorkerBoxIsShownOnTheGuiThreadAndTheWorkerGetsTheAnswer)
{
    m_boxes.SetAnswer(wxYES);
    std::atomic<int> answer{0};
    std::atomic<bool> done{false};
    std::thread worker(
        [&]
        {
            answer = ShowMessageBoxStyled(wxT("Stop the measurement?"), wxT("Attention"), wxYES_NO);
            done = true;
        });
    EXPECT_TRUE(HvTest::WaitUntil([&] { return done.load(); }));
    worker.join();

    EXPECT_EQ(answer.load(), wxYES);
    const std::vector<HvTest::SRecordedBox> boxes = m_boxes.Boxes();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_TRUE(boxes[0].onGuiThread);
    EXPECT_EQ(boxes[0].text, wxT("Stop the measurement?"));
}

TEST_F(MessageBoxConcurrencyTest, BlockedGuiThreadSendsTheTextToStandardErrorAndNeverShowsItLater)
{
    SetWorkerBoxStartLimit(std::chrono::milliseconds(100));
    int answer = 0;
    testing::internal::CaptureStderr();
    // The GUI thread waits for the worker without serving its queue, as an
    // owner stopping its thread would.
    std::thread worker(
        [&] { answer = ShowMessageBoxStyled(wxT("Save 100%?"), wxT("Hint"), wxYES_NO | wxCANCEL); });
    worker.join();
    const std::string written = testing::internal::GetCapturedStderr();

    EXPECT_EQ(answer, wxCANCEL);
    EXPECT_NE(written.find("Hint: Save 100%?"), std::string::npos) << written;
    HvTest::DispatchPendingEvents();
    EXPECT_TRUE(m_boxes.Boxes().empty());
}

TEST_F(MessageBoxConcurrencyTest, UnattendedWorkerBoxGoesToStandardErrorWithoutWaitingForTheGuiThread)
{
    // The GUI thread waits for the worker without serving its queue, as the
    // close does when it ends a channel's threads; nobody would answer.
    CUnattendedMessages unattended;
    testing::internal::CaptureStderr();
    int answer = 0;
    const auto started = std::chrono::steady_clock::now();
    std::thread worker([&] { answer = ShowMessageBoxStyled(wxT("Zero now?"), wxT("Hint"), wxYES_NO); });
    worker.join();
    const auto waited = std::chrono::steady_clock::now() - started;
    const std::string written = testing::internal::GetCapturedStderr();

    EXPECT_EQ(answer, wxNO);
    EXPECT_LT(waited, GetWorkerBoxStartLimit() / 2);
    EXPECT_NE(written.find("Hint: Zero now?"), std::string::npos) << written;
    HvTest::DispatchPendingEvents();
    EXPECT_TRUE(m_boxes.Boxes().empty());
}
