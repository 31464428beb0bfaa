#include "SxPFileManager.h"

#include "ChannelSettings.h"
#include "GuiEvents.h"
#include "RecordingCorrectionFileUi.h"
#include "TempFolder.h"
#include "WithoutPermissionOverride.h"

#include <gtest/gtest.h>

#include <cmath>
#include <fcntl.h>
#include <memory>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace
{
using HvTest::CRecordingCorrectionFileUi;
using HvTest::CTempFolder;

const std::string kOffsetRows = "1e9 1\n2e9 3\n";

class SxPFileManagerTest : public testing::Test
{
protected:
    void SetUp() override { ASSERT_TRUE(m_folder.IsValid()); }

    CTempFolder m_folder;
    CRecordingCorrectionFileUi m_ui;
    CSxPFileManager m_manager{&m_ui};
};

TEST_F(SxPFileManagerTest, OnePathIsReadOnceAndSharedItsCaseMatters)
{
    const wxString lower = m_folder.Write("cal.txt", kOffsetRows);
    const wxString upper = m_folder.Write("CAL.txt", kOffsetRows);

    const auto first = m_manager.LoadFile(lower, CORRECTION_FILE_OFFSET);
    const auto second = m_manager.LoadFile(lower, CORRECTION_FILE_OFFSET);
    ASSERT_TRUE(first);
    EXPECT_EQ(first, second);
    EXPECT_EQ(m_ui.BusyTexts(), std::vector<wxString>{wxT("Reading '") + lower + wxT("'...")});
    EXPECT_FALSE(m_ui.IsBusy());
    EXPECT_EQ(m_ui.BoxCount(), 0u);
    EXPECT_DOUBLE_EQ(first->InterpolateAt(1.5e9), 2.0);

    const auto other = m_manager.LoadFile(upper, CORRECTION_FILE_OFFSET);
    ASSERT_TRUE(other);
    EXPECT_NE(other, first);
    EXPECT_EQ(m_manager.GetLoadedFileCount(), 2);
    EXPECT_EQ(m_ui.BusyTexts().size(), 2u);
}

TEST_F(SxPFileManagerTest, AFailedLoadShowsOneErrorAndKeepsNothing)
{
    const wxString broken = m_folder.Write("broken.s1p", "# MHZ S MA R 50\n100 0.5\n");
    const wxString loaded = m_folder.Write("good.txt", kOffsetRows);
    ASSERT_TRUE(m_manager.LoadFile(loaded, CORRECTION_FILE_OFFSET));

    EXPECT_FALSE(m_manager.LoadFile(broken, CORRECTION_FILE_GAMMA));
    const auto boxes = m_ui.Boxes();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, wxT("Syntax error in line 2 of file '") + broken + wxT("'"));
    EXPECT_EQ(boxes[0].caption, wxT("Error"));
    EXPECT_EQ(boxes[0].style, wxOK | wxICON_ERROR);
    EXPECT_FALSE(boxes[0].busyWasShown) << "the busy text goes before the error";
    EXPECT_EQ(m_manager.GetLoadedFileCount(), 1);

    // Each failure is read and reported again.
    EXPECT_FALSE(m_manager.LoadFile(broken, CORRECTION_FILE_GAMMA));
    EXPECT_EQ(m_ui.BoxCount(), 2u);
    EXPECT_FALSE(m_manager.LoadFile(m_folder.FileName("gone.txt"), CORRECTION_FILE_OFFSET));
    EXPECT_EQ(m_ui.Boxes().back().text,
              wxT("Cannot read file '") + m_folder.FileName("gone.txt") + wxT("' (No such file or directory)"));

    // A form the reader refuses: the box names the line and the reason.
    const wxString impedances = m_folder.Write("z.s2p", "# GHz Z RI R 50\n1 10 0 60 -5 60 -5 10 0\n");
    EXPECT_FALSE(m_manager.LoadFile(impedances, CORRECTION_FILE_OFFSET));
    EXPECT_EQ(m_ui.Boxes().back().text,
              wxT("Cannot read line 1 of file '") + impedances +
                  wxT("': the option line gives Z-parameters; only S-parameters give an offset or a gamma"));
    EXPECT_EQ(m_manager.GetLoadedFileCount(), 1);
}

// The box names the real cause of a file that cannot be taken: a folder, a
// file beyond the size of a correction file, one the user may not read.
TEST_F(SxPFileManagerTest, TheErrorNamesWhyAFileCannotBeTaken)
{
    ASSERT_EQ(mkdir(m_folder.File("folder.s1p").c_str(), 0700), 0);
    const std::string large = m_folder.File("large.txt");
    const int fd = open(large.c_str(), O_CREAT | O_WRONLY, 0600);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(ftruncate(fd, static_cast<off_t>(100) << 20), 0);
    close(fd);
    const wxString locked = m_folder.Write("locked.txt", kOffsetRows);
    ASSERT_EQ(chmod(m_folder.File("locked.txt").c_str(), 0), 0);

    EXPECT_FALSE(m_manager.LoadFile(m_folder.FileName("folder.s1p"), CORRECTION_FILE_GAMMA));
    EXPECT_EQ(m_ui.Boxes().back().text, wxT("'") + m_folder.FileName("folder.s1p") + wxT("' is a folder, not a file"));
    EXPECT_FALSE(m_manager.LoadFile(m_folder.FileName("large.txt"), CORRECTION_FILE_OFFSET));
    EXPECT_EQ(m_ui.Boxes().back().text, wxT("File '") + m_folder.FileName("large.txt") +
                                            wxT("' is larger than a correction file may be (at most 16 MB)"));
    ASSERT_TRUE(HvTest::RunWithoutPermissionOverride(
        [&] { EXPECT_FALSE(m_manager.LoadFile(locked, CORRECTION_FILE_OFFSET)); }));
    EXPECT_EQ(m_ui.Boxes().back().text, wxT("Cannot read file '") + locked + wxT("' (Permission denied)"));
    EXPECT_EQ(m_ui.BoxCount(), 3u);
    EXPECT_EQ(m_manager.GetLoadedFileCount(), 0);
}

TEST_F(SxPFileManagerTest, UnloadDropsTheEntrySoTheNextLoadReadsTheNewRows)
{
    const wxString path = m_folder.Write("cal.txt", kOffsetRows);
    EXPECT_FALSE(m_manager.UnloadFile(path));

    const auto before = m_manager.LoadFile(path, CORRECTION_FILE_OFFSET);
    ASSERT_TRUE(before);
    m_folder.Write("cal.txt", "1e9 10\n2e9 30\n");
    // Loaded rows never change on their own.
    EXPECT_EQ(m_manager.LoadFile(path, CORRECTION_FILE_OFFSET), before);
    EXPECT_DOUBLE_EQ(before->InterpolateAt(1.5e9), 2.0);

    EXPECT_TRUE(m_manager.UnloadFile(path));
    EXPECT_FALSE(m_manager.UnloadFile(path));
    EXPECT_EQ(m_manager.GetLoadedFileCount(), 0);
    const auto after = m_manager.LoadFile(path, CORRECTION_FILE_OFFSET);
    ASSERT_TRUE(after);
    EXPECT_DOUBLE_EQ(after->InterpolateAt(1.5e9), 20.0);
    EXPECT_DOUBLE_EQ(before->InterpolateAt(1.5e9), 2.0) << "a holder of the old data keeps it";
}

// An offset compensates the path: a two-port file gives -S21 in dB whatever
// its number format, an offset table its values as written, and a one-port
// file, which holds no transmission, is refused as an offset file. The
// two-port files are not symmetric (S12 and S22 differ from S21 and S11), so
// a reader that took the wrong pair gives another offset.
TEST_F(SxPFileManagerTest, AnOffsetFileGivesTheOffsetThatCompensatesThePath)
{
    const double sixDb = 20.0 * std::log10(2.0);
    const struct
    {
        const char* name;
        const char* content;
        double offset;
    } cases[] = {
        {"db.s2p", "# GHz S DB R 50\n1 -20 0 -3 0 -30 0 -14 0\n", 3.0},
        {"ma.s2p", "# GHz S MA R 50\n1 0.1 0 0.5 45 0.05 45 0.2 0\n", sixDb},
        // Only the imaginary part of S21 (and of S12) is not 0.
        {"ri.s2p", "# GHz S RI R 50\n1 0.1 0 0 -0.5 0 -0.05 0.2 0\n", sixDb},
        {"table.txt", "1e9 -3\n", -3.0},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        const auto data = m_manager.LoadFile(m_folder.Write(c.name, c.content), CORRECTION_FILE_OFFSET);
        ASSERT_TRUE(data);
        EXPECT_NEAR(data->InterpolateAt(1e9), c.offset, 1e-9);
    }
    EXPECT_EQ(m_ui.BoxCount(), 0u);

    // Between rows the offsets in dB are interpolated; beyond them the
    // nearest holds.
    const wxString twoRows =
        m_folder.Write("rows.s2p", "# GHz S DB R 50\n1 -20 0 -3 0 -30 0 -14 0\n2 -20 0 -5 0 -35 0 -14 0\n");
    const auto rows = m_manager.LoadFile(twoRows, CORRECTION_FILE_OFFSET);
    ASSERT_TRUE(rows);
    EXPECT_NEAR(rows->InterpolateAt(1.5e9), 4.0, 1e-9);
    EXPECT_NEAR(rows->InterpolateAt(0.5e9), 3.0, 1e-9);
    EXPECT_NEAR(rows->InterpolateAt(3e9), 5.0, 1e-9);
    EXPECT_FALSE(rows->CoversFrequency(0.5e9));
    // The gamma use of the same file reads S11.
    const auto gamma = m_manager.LoadFile(twoRows, CORRECTION_FILE_GAMMA);
    ASSERT_TRUE(gamma);
    double magnitude = 0;
    double angle = 0;
    gamma->InterpolatePairAt(1e9, magnitude, angle);
    EXPECT_NEAR(magnitude, 0.1, 1e-12);

    const wxString onePort = m_folder.Write("dut.s1p", "# MHZ S MA R 50\n100 0.5 30\n200 0.7 50\n");
    EXPECT_FALSE(m_manager.LoadFile(onePort, CORRECTION_FILE_OFFSET));
    ASSERT_EQ(m_ui.BoxCount(), 1u);
    EXPECT_EQ(m_ui.Boxes()[0].caption, wxT("Error"));
    EXPECT_EQ(m_ui.Boxes()[0].text,
              wxT("File '") + onePort +
                  wxT("' is a one-port file: it holds no transmission, so it cannot give an offset.\n"
                      "Use a two-port file (s2p) or an offset table (txt); a one-port file serves as a "
                      "gamma file."));
    const auto onePortGamma = m_manager.LoadFile(onePort, CORRECTION_FILE_GAMMA);
    ASSERT_TRUE(onePortGamma);
    onePortGamma->InterpolatePairAt(150e6, magnitude, angle);
    EXPECT_NEAR(magnitude, 0.6, 1e-12);
    EXPECT_NEAR(angle, 40.0, 1e-9);
    EXPECT_EQ(m_ui.BoxCount(), 1u);
}

// The channel settings dialog reads a changed file again on OK: only a file
// whose content changed on disk since it was read is dropped.
TEST_F(SxPFileManagerTest, OnlyAFileChangedSinceItWasReadIsDropped)
{
    const wxString path = m_folder.Write("cal.txt", kOffsetRows);
    const wxString other = m_folder.Write("other.txt", kOffsetRows);
    ASSERT_TRUE(m_manager.LoadFile(path, CORRECTION_FILE_OFFSET));
    ASSERT_TRUE(m_manager.LoadFile(other, CORRECTION_FILE_OFFSET));
    EXPECT_FALSE(m_manager.UnloadChangedFile(path));
    m_folder.Replace("cal.txt", "1e9 10\n2e9 30\n");
    EXPECT_FALSE(m_manager.UnloadChangedFile(other));
    EXPECT_TRUE(m_manager.UnloadChangedFile(path));
    EXPECT_EQ(m_manager.GetLoadedFileCount(), 1);
    EXPECT_DOUBLE_EQ(m_manager.LoadFile(path, CORRECTION_FILE_OFFSET)->InterpolateAt(1.5e9), 20.0);
}

TEST_F(SxPFileManagerTest, TwoChannelsShareOneReadAndOutliveAnUnload)
{
    const wxString path = m_folder.Write("cal.txt", kOffsetRows);
    SetCorrectionFileManager(&m_manager);
    auto first = std::make_unique<CChannelSettings>();
    auto second = std::make_unique<CChannelSettings>();
    for (CChannelSettings* channel : {first.get(), second.get()})
    {
        channel->RfPath.Attenuation.AttenuationAllFreqs = false;
        channel->RfPath.Attenuation.LocalAttFilePath = path;
        ASSERT_TRUE(channel->RfPath.Attenuation.LoadFile());
    }
    EXPECT_EQ(m_ui.BusyTexts().size(), 1u);
    EXPECT_EQ(first->RfPath.Attenuation.AttFileData, second->RfPath.Attenuation.AttFileData);

    // The first channel takes another file: its old one is released.
    EXPECT_TRUE(first->RfPath.UnloadFile(path));
    first.reset();
    EXPECT_DOUBLE_EQ(second->RfPath.Attenuation.GetValueAt(1.5e9), 2.0);
    EXPECT_DOUBLE_EQ(second->RfPath.Attenuation.GetValueAt(5e8), 1.0);
    SetCorrectionFileManager(nullptr);
}
} // namespace

namespace
{
// The notes about channels' files go to the GUI thread through the UI's
// queue, not the application's: the toolkit's events alone show nothing.
TEST_F(SxPFileManagerTest, NotesReachTheUserThroughTheUiInOneWarning)
{
    m_manager.ReportMissingFile(wxT("A"), wxT("/cal/a.s2p"), CORRECTION_FILE_OFFSET);
    m_manager.ReportFrequencyOutsideFile(wxT("B"), wxT("/cal/b.txt"), CORRECTION_FILE_GAMMA);
    m_manager.ReportFrequencyOutsideFile(wxT("B"), wxT("/cal/b.txt"), CORRECTION_FILE_GAMMA);
    EXPECT_EQ(m_ui.QueuedCallCount(), 1u);
    HvTest::DispatchPendingEvents();
    EXPECT_EQ(m_ui.BoxCount(), 0u);

    EXPECT_TRUE(m_ui.RunQueuedCalls());
    ASSERT_EQ(m_ui.BoxCount(), 1u);
    const HvTest::SCorrectionFileBox box = m_ui.Boxes()[0];
    EXPECT_EQ(box.caption, wxT("Warning"));
    EXPECT_EQ(box.style, wxOK | wxICON_WARNING);
    EXPECT_EQ(box.text,
              wxT("Channel A: the offset file\n'/cal/a.s2p'\nis not found. The channel's offset correction "
                  "is off.\n\nChannel B: the frequency lies outside the range of the gamma file\n"
                  "'/cal/b.txt'.\nThe value of the file's nearest frequency is used."));
    EXPECT_TRUE(box.onGuiThread);

    // Once stopped, nothing more is queued.
    m_manager.Stop();
    m_manager.ReportMissingFile(wxT("C"), wxT("/cal/c.s2p"), CORRECTION_FILE_OFFSET);
    EXPECT_FALSE(m_ui.RunQueuedCalls());
    EXPECT_EQ(m_ui.BoxCount(), 1u);
}
} // namespace
