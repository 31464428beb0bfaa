// The recorder's bins, plot points and files, without its thread: the test
// drives the passes itself.
#include "Recorder.h"
#include "DecimalCharacterProbe.h"
#include "DecimalProbes.h"
#include "MachineNeeds.h"
#include "RecordingTrack.h"
#include "SmallFileSystem.h"
#include "TempFolder.h"

#include <gtest/gtest.h>

#include <wx/filefn.h>

#include <cmath>
#include <fstream>
#include <limits>
#include <sstream>

namespace
{
std::string ReadAll(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

class RecorderTest : public testing::Test
{
protected:
    void TearDown() override { SetDecimalCharacterProbe(nullptr); }
    void DrainAll(CRecorder& recorder)
    {
        while (recorder.RunOnePass())
        {
        }
    }
    HvTest::CTempFolder m_folder;
};
} // namespace

TEST_F(RecorderTest, SampleAtTwoSecondsFoldsOnceIntoBinThousand)
{
    CRecordingTrack track(0);
    track.AddToBins(0.0005, 1.0);  // bin 0
    track.AddToBins(0.0015, 3.0);  // bin 1
    track.AddToBins(1.9995, 7.0);  // bin 1999
    EXPECT_DOUBLE_EQ(track.GetBinWidth(), 0.001);

    track.AddToBins(2.000, 9.0);
    EXPECT_DOUBLE_EQ(track.GetBinWidth(), 0.002);
    EXPECT_EQ(track.GetLastUsedBin(), 1000u);
    const SRecorderBin landed = track.GetBin(1000);
    EXPECT_EQ(landed.Count, 1u);
    EXPECT_DOUBLE_EQ(landed.Mean, 9.0);
    // Bins 0 and 1 merged into bin 0: earliest time, summed count, mean, extremes.
    const SRecorderBin merged = track.GetBin(0);
    EXPECT_EQ(merged.Count, 2u);
    EXPECT_DOUBLE_EQ(merged.FirstTime, 0.0005);
    EXPECT_DOUBLE_EQ(merged.Mean, 2.0);
    EXPECT_DOUBLE_EQ(merged.Minimum, 1.0);
    EXPECT_DOUBLE_EQ(merged.Maximum, 3.0);
    // Bin 1999 (alone in its pair) moved to bin 999; the upper half is empty.
    EXPECT_DOUBLE_EQ(track.GetBin(999).Mean, 7.0);
    EXPECT_DOUBLE_EQ(track.GetBin(999).FirstTime, 1.9995);
    EXPECT_TRUE(track.GetBin(1500).IsEmpty());
    EXPECT_DOUBLE_EQ(track.GetBin(1500).Minimum, SRecorderBin::EMPTY_MINIMUM);
}

TEST_F(RecorderTest, FarSampleFoldsUntilTheTableCoversIt)
{
    CRecordingTrack track(0);
    track.AddToBins(100.0, 1.0);
    EXPECT_DOUBLE_EQ(track.GetBinWidth(), 0.064);
    EXPECT_EQ(track.GetLastUsedBin(), 1562u);

    // Times that cannot be placed are ignored rather than folding forever.
    track.AddToBins(std::numeric_limits<double>::infinity(), 1.0);
    track.AddToBins(std::nan(""), 1.0);
    track.AddToBins(-1.0, 1.0);
    EXPECT_DOUBLE_EQ(track.GetBinWidth(), 0.064);

    track.Reset();
    EXPECT_DOUBLE_EQ(track.GetBinWidth(), 0.001);
    EXPECT_TRUE(track.GetBin(1562).IsEmpty());
}

TEST_F(RecorderTest, PlotPointsLeaveOutTheBinBeingFilled)
{
    CRecordingTrack track(0);
    std::vector<double> times{42.0};
    std::vector<double> values{42.0};
    track.AddToBins(0.0002, 1.0);
    track.AddToBins(0.0004, 3.0);
    EXPECT_FALSE(track.GetPlotPoints(times, values));
    EXPECT_TRUE(times.empty());
    EXPECT_TRUE(values.empty());

    track.AddToBins(0.0012, 5.0);
    track.AddToBins(0.0035, 6.0);  // bin 3, being filled
    ASSERT_TRUE(track.GetPlotPoints(times, values));
    ASSERT_EQ(times.size(), 2u);
    EXPECT_DOUBLE_EQ(times[0], 0.0);
    EXPECT_DOUBLE_EQ(times[1], 0.0010);
    EXPECT_DOUBLE_EQ(values[0], 2.0);
    EXPECT_DOUBLE_EQ(values[1], 5.0);
}

TEST_F(RecorderTest, RecordLinesFollowTheLocale)
{
    SetDecimalCharacterProbe(&HvTest::PointProbe);
    const LocaleNumberText point;
    EXPECT_EQ(FormatRecordLine(point, 1.234567, -12.34, 6), "1234.567,-12.34\n");
    EXPECT_EQ(FormatRecordLine(point, 1.0, 1.23e-6, CRecordingTrack::PrecisionForUnit("W")), "1000.0,0.00000123\n");
    EXPECT_EQ(FormatRecordLine(point, 0.0, 1.23e-6, CRecordingTrack::PrecisionForUnit("dBm")), "0.0,0.000001\n");

    SetDecimalCharacterProbe(&HvTest::CommaProbe);
    const LocaleNumberText comma;
    EXPECT_EQ(FormatRecordLine(comma, 1.234567, -12.34, 6), "1234,567;-12,34\n");
}

TEST_F(RecorderTest, FilesAreNumberedByListPositionAndKeepEveryQueuedSample)
{
    SetDecimalCharacterProbe(&HvTest::PointProbe);
    ASSERT_TRUE(m_folder.IsValid());
    // A folder that does not exist yet is made when the files open.
    CRecorder recorder(m_folder.FileName("Recording/deeper"));
    CRecordingTrack* first = recorder.AddTrack(250);
    CRecordingTrack* second = recorder.AddTrack(250);
    CRecordingTrack* third = recorder.AddTrack(250);
    second->SetChannel(0, "Meas 2", "W");
    third->SetChannel(1, "Meas 3", "dBm");
    recorder.RemoveTrack(first);
    EXPECT_FALSE(recorder.HasTrack(first));
    DrainAll(recorder);
    EXPECT_EQ(recorder.GetTrackCount(), 2u);

    recorder.ResetTracks();
    recorder.SetRecordFilePrefix("Rec_Track");
    EXPECT_TRUE(second->IsFileOpen());
    for (int i = 0; i < 5; ++i)
    {
        EXPECT_TRUE(recorder.AddSample(second, 1e-3 * (i + 1)));
        EXPECT_TRUE(recorder.AddSample(third, -10.0 - i));
    }
    recorder.RunOnePass();
    // The rest is still queued when the run ends: closing writes it first.
    recorder.SetRecordFilePrefix(wxString());
    EXPECT_FALSE(second->IsFileOpen());
    EXPECT_FALSE(recorder.AddSample(nullptr, 1.0));

    const std::string folder = m_folder.File("Recording/deeper/");
    std::istringstream lines2(ReadAll(folder + "Rec_Track1.csv"));
    std::istringstream lines3(ReadAll(folder + "Rec_Track2.csv"));
    std::string line;
    int count = 0;
    double lastTime = -1.0;
    while (std::getline(lines3, line))
    {
        const auto comma = line.find(',');
        ASSERT_NE(comma, std::string::npos) << line;
        const double time = std::stod(line.substr(0, comma));
        EXPECT_GE(time, lastTime);
        lastTime = time;
        EXPECT_EQ(line.substr(comma + 1), std::to_string(-10 - count) + ".0");
        ++count;
    }
    EXPECT_EQ(count, 5);
    count = 0;
    while (std::getline(lines2, line))
        ++count;
    EXPECT_EQ(count, 5);
    EXPECT_FALSE(wxFileExists(wxString::FromUTF8(folder + "Rec_Track3.csv")));
}

TEST_F(RecorderTest, FullQueueDropsAndTrackWithoutQueueTakesNothing)
{
    CRecorder recorder(m_folder.FileName("Recording"));
    CRecordingTrack* small = recorder.AddTrack(2);
    CRecordingTrack* none = recorder.AddTrack(0);
    EXPECT_TRUE(recorder.AddSample(small, 1.0));
    EXPECT_TRUE(recorder.AddSample(small, 2.0));
    EXPECT_FALSE(recorder.AddSample(small, 3.0));
    EXPECT_FALSE(recorder.AddSample(none, 1.0));
    EXPECT_FALSE(none->SetFile(m_folder.FileName("x.csv")));

    // A second open while a file is open fails; closing twice reports it.
    EXPECT_TRUE(small->SetFile(m_folder.FileName("a.csv")));
    EXPECT_FALSE(small->SetFile(m_folder.FileName("b.csv")));
    EXPECT_TRUE(small->SetFile(wxString()));
    EXPECT_FALSE(small->SetFile(wxString()));
    EXPECT_FALSE(recorder.OpenTrackFile(nullptr, "c.csv"));

    // A removed track's plot points are not read any more.
    std::vector<double> times;
    std::vector<double> values;
    recorder.RemoveTrack(small);
    recorder.RunOnePass();
    EXPECT_FALSE(recorder.GetPlotPoints(small, times, values));
}

// A full disk while recording: the failing track's file is closed once (the
// track can be removed and later runs record again), the failure is kept and
// given notice of, and the lines that reached the disk stay.
TEST_F(RecorderTest, FullDiskStopsTheTrackFileAndIsTold)
{
    SetDecimalCharacterProbe(&HvTest::PointProbe);
    HvTest::CSmallFileSystem disk("size=16k");
    if (!disk.IsMounted())
        HV_SKIP_FOR_WANT_OF(HvTest::EMachineNeed::MountPermission, "mounting a tmpfs was refused");
    CRecorder recorder(disk.FileName("Recording"));
    int notices = 0;
    recorder.SetFileErrorNotice([&notices]() { ++notices; });
    CRecordingTrack* failing = recorder.AddTrack(250);
    CRecordingTrack* closing = recorder.AddTrack(250);
    const std::string folder = disk.File("Recording/");

    // Run 1: the first line reaches the disk, then the disk fills. The
    // failing track meets it when its lines are flushed, the other when its
    // file is closed at the end of the run.
    recorder.ResetTracks();
    recorder.SetRecordFilePrefix("Run1_");
    ASSERT_TRUE(recorder.AddSample(failing, 1.0));
    DrainAll(recorder);
    recorder.FlushTrackFiles(std::chrono::seconds(0));
    const std::string firstLine = ReadAll(folder + "Run1_1.csv");
    ASSERT_NE(firstLine.find(",1.0\n"), std::string::npos) << firstLine;
    ASSERT_TRUE(disk.Fill());
    // More lines than the rest of the file's first page holds.
    for (int i = 0; i < 500; ++i)
    {
        ASSERT_TRUE(recorder.AddSample(failing, 2.0 + i));
        if (i % 100 == 99)
            DrainAll(recorder);
    }
    recorder.FlushTrackFiles(std::chrono::seconds(0));
    EXPECT_FALSE(failing->IsFileOpen());
    EXPECT_TRUE(closing->IsFileOpen());
    EXPECT_EQ(notices, 1);
    std::vector<SRecordFileError> failures = recorder.TakeFileErrors();
    ASSERT_EQ(failures.size(), 1u);
    EXPECT_EQ(failures[0].Path, disk.FileName("Recording/Run1_1.csv"));
    EXPECT_FALSE(failures[0].Error.empty());
    EXPECT_TRUE(recorder.TakeFileErrors().empty());

    // The failing track writes no more; the other meets the full disk when
    // its file is closed at the end of the run.
    ASSERT_TRUE(recorder.AddSample(failing, 9.0));
    for (int i = 0; i < 3; ++i)
        ASSERT_TRUE(recorder.AddSample(closing, 2.0 + i));
    DrainAll(recorder);
    EXPECT_FALSE(failing->IsFileOpen());
    recorder.SetRecordFilePrefix(wxString());
    EXPECT_FALSE(closing->IsFileOpen());
    EXPECT_EQ(notices, 2);
    failures = recorder.TakeFileErrors();
    ASSERT_EQ(failures.size(), 1u);
    EXPECT_EQ(failures[0].Path, disk.FileName("Recording/Run1_2.csv"));
    // The failing track's file ends at its last whole line, however far the
    // disk took the line it filled up on; the other track's file, made for
    // this run and never written, is gone.
    const std::string kept = ReadAll(folder + "Run1_1.csv");
    EXPECT_EQ(kept.substr(0, firstLine.size()), firstLine);
    ASSERT_GT(kept.size(), firstLine.size()); // the disk took lines after the first
    EXPECT_EQ(kept.back(), '\n');
    std::istringstream keptLines(kept);
    std::string keptLine;
    double expected = 1.0;
    while (std::getline(keptLines, keptLine))
    {
        const size_t comma = keptLine.find(',');
        ASSERT_NE(comma, std::string::npos) << keptLine;
        // Each line whole: the value the sample had, in the record's form.
        const std::string want = FormatRecordLine(LocaleNumberText(), 0.0, expected, 6);
        EXPECT_EQ(keptLine.substr(comma + 1) + "\n", want.substr(want.find(',') + 1));
        expected += 1.0;
    }
    EXPECT_FALSE(wxFileExists(disk.FileName("Recording/Run1_2.csv")));

    // Run 2 with room again: both tracks record; then a track is removed
    // while its file is open.
    disk.Empty();
    recorder.ResetTracks();
    recorder.SetRecordFilePrefix("Run2_");
    ASSERT_TRUE(failing->IsFileOpen());
    ASSERT_TRUE(recorder.AddSample(failing, 5.0));
    ASSERT_TRUE(recorder.AddSample(closing, 6.0));
    DrainAll(recorder);
    recorder.RemoveTrack(closing);
    DrainAll(recorder);
    recorder.SetRecordFilePrefix(wxString());
    EXPECT_TRUE(recorder.TakeFileErrors().empty());
    EXPECT_NE(ReadAll(folder + "Run2_1.csv").find(",5.0\n"), std::string::npos);
    EXPECT_NE(ReadAll(folder + "Run2_2.csv").find(",6.0\n"), std::string::npos);

    // A file that cannot be created (its folder is a plain file) is told
    // as well.
    CRecorder blocked(wxString::FromUTF8(m_folder.File("plain")));
    m_folder.Write("plain", "x");
    CRecordingTrack* refused = blocked.AddTrack(250);
    blocked.SetRecordFilePrefix("Run3_");
    EXPECT_FALSE(refused->IsFileOpen());
    failures = blocked.TakeFileErrors();
    ASSERT_EQ(failures.size(), 1u);
    EXPECT_EQ(failures[0].Path, wxString::FromUTF8(m_folder.File("plain/Run3_1.csv")));
}
