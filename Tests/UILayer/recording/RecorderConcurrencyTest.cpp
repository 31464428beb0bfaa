// The recording thread against producers on other threads: samples arrive
// in order and whole in the files, tracks come and go during a run, and the
// owner's stop joins the thread.
#include "DecimalCharacterProbe.h"
#include "DecimalProbes.h"
#include "ProcessThreads.h"
#include "Recorder.h"
#include "RecordingTrack.h"
#include "TempFolder.h"

#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <string>
#include <thread>

namespace
{
class RecorderConcurrencyTest : public testing::Test
{
protected:
    void SetUp() override { SetDecimalCharacterProbe(&HvTest::PointProbe); }
    void TearDown() override
    {
        cxStopAndJoinWorker(m_recorder);
        SetDecimalCharacterProbe(nullptr);
    }
    HvTest::CTempFolder m_folder;
    CRecorder* m_recorder = nullptr;
};
} // namespace

TEST_F(RecorderConcurrencyTest, EveryQueuedSampleReachesItsFileInOrder)
{
    m_recorder = new CRecorder(m_folder.FileName("Recording"));
    CRecordingTrack* tracks[4];
    for (auto& track : tracks)
    {
        track = m_recorder->AddTrack(CRecorder::WINDOW_TRACK_CAPACITY);
        track->SetChannel(0, "Meas", "dBm");
    }
    ASSERT_TRUE(cxRunJoinableWorker(m_recorder));
    m_recorder->ResetTracks();
    m_recorder->SetRecordFilePrefix("Run_Track");

    constexpr int SAMPLES = 2000;
    int queued[4] = {};
    std::vector<std::thread> producers;
    for (int t = 0; t < 4; ++t)
        producers.emplace_back([&, t] {
            for (int i = 0; i < SAMPLES; ++i)
            {
                if (m_recorder->AddSample(tracks[t], i))
                    ++queued[t];
                else
                    std::this_thread::yield();
            }
        });
    // Meanwhile the GUI side reads the curves.
    std::vector<double> times;
    std::vector<double> values;
    for (int i = 0; i < 50; ++i)
        m_recorder->GetPlotPoints(tracks[i % 4], times, values);
    for (auto& producer : producers)
        producer.join();
    m_recorder->SetRecordFilePrefix(wxString());

    for (int t = 0; t < 4; ++t)
    {
        std::ifstream in(m_folder.File("Recording/Run_Track" + std::to_string(t + 1) + ".csv"));
        std::string line;
        int lines = 0;
        double last = -1.0;
        while (std::getline(in, line))
        {
            const double value = std::stod(line.substr(line.find(',') + 1));
            EXPECT_GT(value, last);
            last = value;
            ++lines;
        }
        EXPECT_EQ(lines, queued[t]) << "track " << t + 1;
        EXPECT_GT(queued[t], 0);
    }
}

TEST_F(RecorderConcurrencyTest, TracksComeAndGoWhileTheThreadRuns)
{
    m_recorder = new CRecorder(m_folder.FileName("Recording"));
    ASSERT_TRUE(cxRunJoinableWorker(m_recorder));
    for (int round = 0; round < 200; ++round)
    {
        CRecordingTrack* track = m_recorder->AddTrack(8);
        for (int i = 0; i < 8; ++i)
            m_recorder->AddSample(track, i);
        if (round % 3 == 0)
            m_recorder->ResetTracks();
        m_recorder->RemoveTrack(track);
    }
    // The stop wakes the idle thread and joins it; remaining tracks go with it.
    m_recorder->AddTrack(8);
    cxStopAndJoinWorker(m_recorder);
    EXPECT_EQ(m_recorder, nullptr);
}

// A recording reaches the disk while it runs: a few samples and then none,
// and the lines are in the file before the run ends (a crash loses at most
// about a second).
TEST_F(RecorderConcurrencyTest, LinesReachTheFileWhileTheRunGoesOn)
{
    m_recorder = new CRecorder(m_folder.FileName("Recording"));
    CRecordingTrack* track = m_recorder->AddTrack(CRecorder::WINDOW_TRACK_CAPACITY);
    track->SetChannel(0, "Meas", "dBm");
    ASSERT_TRUE(cxRunJoinableWorker(m_recorder));
    m_recorder->ResetTracks();
    m_recorder->SetRecordFilePrefix("Live_Track");
    for (int i = 0; i < 3; ++i)
        ASSERT_TRUE(m_recorder->AddSample(track, -20.0 + i));

    const std::string path = m_folder.File("Recording/Live_Track1.csv");
    auto lines = [&path]() {
        std::ifstream in(path);
        std::string line;
        int count = 0;
        while (std::getline(in, line))
            ++count;
        return count;
    };
    // Polled until the lines are there; the time-out only ends a failed run.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (lines() < 3 && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    EXPECT_EQ(lines(), 3);
    EXPECT_TRUE(track->IsFileOpen());
    m_recorder->SetRecordFilePrefix(wxString());
    EXPECT_TRUE(m_recorder->TakeFileErrors().empty());
}

// A recorder whose window records nothing sleeps until work comes: over a
// quiet time its thread does not wake, while the window records it looks
// for samples every 10 ms, and a sample that comes while it sleeps wakes it
// and reaches the track.
TEST_F(RecorderConcurrencyTest, TheThreadSleepsUntilWorkComesAndPollsOnlyWhileRecording)
{
    m_recorder = new CRecorder(m_folder.FileName("Recording"));
    CRecordingTrack* track = m_recorder->AddTrack(CRecorder::WINDOW_TRACK_CAPACITY);
    track->SetChannel(0, "Meas", "dBm");
    const HvTest::ThreadIds before = HvTest::ProcessThreadIds();
    ASSERT_TRUE(cxRunJoinableWorker(m_recorder));
    const std::string thread = HvTest::ThreadStartedSince(before);
    ASSERT_FALSE(thread.empty());
    // Taken from the queue by the thread (polled: nothing tells the test).
    const auto taken = [track]
    {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        while (!track->IsFifoEmpty() && std::chrono::steady_clock::now() < deadline)
            std::this_thread::yield();
        return track->IsFifoEmpty();
    };
    // The wake-ups of the recording thread over a quiet interval.
    const auto wakeUpsMeanwhile = [&thread]
    {
        const long start = HvTest::VoluntarySwitches(thread);
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        return HvTest::VoluntarySwitches(thread) - start;
    };

    ASSERT_TRUE(m_recorder->AddSample(track, -20.0));
    ASSERT_TRUE(taken());
    EXPECT_LE(wakeUpsMeanwhile(), 2) << "the thread woke with nothing to record";

    m_recorder->SetRecording(true);
    EXPECT_GE(wakeUpsMeanwhile(), 5) << "no polling while the window records";
    m_recorder->SetRecording(false);

    // Asleep again: a sample wakes it.
    wakeUpsMeanwhile();
    ASSERT_TRUE(m_recorder->AddSample(track, -10.0));
    EXPECT_TRUE(taken()) << "a sample did not wake the sleeping thread";
}
