// The watcher on real files in a temporary folder: hints reach the GUI
// thread through the UI's queue (the test's thread runs it), one at a time,
// and Stop ends the watcher whatever it is doing.
#include "SxPFileManager.h"

#include "GuiEvents.h"
#include "RecordingCorrectionFileUi.h"
#include "TempFolder.h"

#include <gtest/gtest.h>

#include <string>
#include <unistd.h>
#include <vector>

namespace
{
using HvTest::CRecordingCorrectionFileUi;
using HvTest::CTempFolder;
using HvTest::SCorrectionFileBox;
using HvTest::WaitUntil;

const std::string kRows = "1e9 1\n2e9 3\n";
const std::string kChangedRows = "1e9 1\n2e9 3\n3e9 5\n";

wxString OneFileHint(const wxString& name)
{
    return wxT("The Offset-/SxP-File\n'") + name +
           wxT("'\nhas been changed externally.\n\nPlease reload the file if necessary...\n");
}

class SxPFileWatcherTest : public testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_folder.IsValid());
        ASSERT_TRUE(m_manager.Start());
    }
    void TearDown() override
    {
        m_manager.Stop();
        // Queued hint calls of this test do nothing once the manager stopped.
        m_ui.RunQueuedCalls();
    }

    std::shared_ptr<CSxPFile> Load(const std::string& name)
    {
        return m_manager.LoadSxPFile(m_folder.Write(name, kRows), 1);
    }
    // Writes all files before it loads any, so that no write of theirs is
    // seen by the watcher.
    std::vector<std::shared_ptr<CSxPFile>> LoadAll(const std::vector<std::string>& names)
    {
        for (const std::string& name : names)
            m_folder.Write(name, kRows);
        std::vector<std::shared_ptr<CSxPFile>> files;
        for (const std::string& name : names)
            files.push_back(m_manager.LoadSxPFile(m_folder.FileName(name), 1));
        return files;
    }
    bool WaitForWatches(int folders)
    {
        return WaitUntil([&] { return m_manager.GetWatchedFolderCount() == folders; });
    }
    bool WaitForBoxes(size_t count)
    {
        return WaitUntil(
            [&]
            {
                m_ui.RunQueuedCalls();
                return m_ui.BoxCount() >= count;
            });
    }

    CTempFolder m_folder;
    CRecordingCorrectionFileUi m_ui;
    CSxPFileManager m_manager{&m_ui};
};

TEST_F(SxPFileWatcherTest, RewritingALoadedFileGivesOneHintOnTheGuiThread)
{
    const auto file = Load("cal.txt");
    ASSERT_TRUE(file);
    ASSERT_TRUE(WaitForWatches(1));

    // Written in place.
    m_folder.Write("cal.txt", kChangedRows);
    ASSERT_TRUE(WaitForBoxes(1));
    // Another file of the folder changes nothing; the loaded one moved in
    // over the old one is a second hint.
    m_folder.Write("other.txt", "unrelated");
    m_folder.Replace("cal.txt", kRows);
    ASSERT_TRUE(WaitForBoxes(2));
    m_ui.RunQueuedCalls();

    EXPECT_EQ(m_ui.BoxCount(), 2u);
    for (const SCorrectionFileBox& box : m_ui.Boxes())
    {
        EXPECT_EQ(box.caption, wxT("Hint"));
        EXPECT_EQ(box.style, wxOK | wxCENTRE);
        EXPECT_EQ(box.text, OneFileHint(file->GetFileName()));
        EXPECT_TRUE(box.onGuiThread);
    }
    // Nothing is reloaded.
    EXPECT_EQ(file->GetRowCount(), 2);
}

// The watcher's thread hands its hint to the UI's queue, not to the
// application: the toolkit's events alone show nothing.
TEST_F(SxPFileWatcherTest, AHintGoesToTheGuiThreadThroughTheUi)
{
    const auto file = Load("cal.txt");
    ASSERT_TRUE(file);
    ASSERT_TRUE(WaitForWatches(1));
    m_folder.Write("cal.txt", kChangedRows);
    ASSERT_TRUE(WaitUntil([&] { return m_ui.QueuedCallCount() == 1; }));
    HvTest::DispatchPendingEvents();
    EXPECT_EQ(m_ui.BoxCount(), 0u);
    EXPECT_TRUE(m_ui.RunQueuedCalls());
    ASSERT_EQ(m_ui.BoxCount(), 1u);
    EXPECT_EQ(m_ui.Boxes()[0].text, OneFileHint(file->GetFileName()));
}

TEST_F(SxPFileWatcherTest, FilesChangedBeforeACheckShareOneHintInLoadOrder)
{
    const auto files = LoadAll({"b.txt", "a.txt"});
    ASSERT_TRUE(WaitForWatches(1));

    // Both files change through links in a folder that is not watched, so
    // the watcher sees them only when the last write wakes it.
    CTempFolder elsewhere;
    ASSERT_EQ(link(m_folder.File("a.txt").c_str(), elsewhere.File("a.txt").c_str()), 0);
    ASSERT_EQ(link(m_folder.File("b.txt").c_str(), elsewhere.File("b.txt").c_str()), 0);
    elsewhere.Write("a.txt", kChangedRows);
    elsewhere.Write("b.txt", kChangedRows);
    m_folder.Write("wake.txt", "");

    ASSERT_TRUE(WaitForBoxes(1));
    const auto boxes = m_ui.Boxes();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text,
              wxT("The Offset-/SxP-Files\n'") + files[0]->GetFileName() + wxT("\n") +
                  files[1]->GetFileName() +
                  wxT("'\nhave been changed externally.\n\nPlease reload the files if necessary...\n"));
}

TEST_F(SxPFileWatcherTest, AHintIsNotStackedOnAnOpenOne)
{
    const auto files = LoadAll({"a.txt", "b.txt"});
    const auto& first = files[0];
    const auto& second = files[1];
    ASSERT_TRUE(WaitForWatches(1));

    bool changedWhileOpen = false;
    m_ui.SetWhileOpen(
        [&](const SCorrectionFileBox&)
        {
            if (changedWhileOpen)
                return;
            changedWhileOpen = true;
            // The box's own event loop runs while the watcher finds the next
            // change.
            m_folder.Replace("b.txt", kChangedRows);
            SFileStamp written;
            ASSERT_TRUE(CSxPFile::GetFileStamp(second->GetFileName(), written));
            EXPECT_TRUE(WaitUntil([&] { return second->GetKeptFileStamp() == written; }));
            m_ui.RunQueuedCalls();
        });
    m_folder.Replace("a.txt", kChangedRows);
    ASSERT_TRUE(WaitForBoxes(2));
    m_ui.RunQueuedCalls();

    const auto boxes = m_ui.Boxes();
    ASSERT_EQ(boxes.size(), 2u);
    EXPECT_EQ(boxes[0].text, OneFileHint(first->GetFileName()));
    EXPECT_EQ(boxes[1].text, OneFileHint(second->GetFileName()));
    EXPECT_EQ(boxes[1].depth, 1) << "the second hint came after the first was closed";
}

TEST_F(SxPFileWatcherTest, StopEndsTheWatcherWhileAHintIsOpen)
{
    const auto files = LoadAll({"a.txt", "b.txt"});
    ASSERT_TRUE(WaitForWatches(1));

    m_ui.SetWhileOpen(
        [&](const SCorrectionFileBox&)
        {
            m_folder.Replace("b.txt", kChangedRows);
            m_manager.Stop();
            EXPECT_EQ(m_manager.GetWatchedFolderCount(), 0);
        });
    m_folder.Replace("a.txt", kChangedRows);
    ASSERT_TRUE(WaitForBoxes(1));
    m_ui.RunQueuedCalls();
    EXPECT_EQ(m_ui.BoxCount(), 1u) << "nothing is shown after Stop";

    // Loading still works, without a watcher.
    EXPECT_TRUE(m_manager.LoadSxPFile(m_folder.Write("c.txt", kRows), 1));
}

TEST_F(SxPFileWatcherTest, UnloadingTakesTheWatchAwayAndTheNineteenthFileIsNotWatched)
{
    CTempFolder second;
    const auto elsewhere = m_manager.LoadSxPFile(second.Write("x.txt", kRows), 1);
    ASSERT_TRUE(elsewhere);
    ASSERT_TRUE(WaitForWatches(1));
    ASSERT_TRUE(m_manager.UnloadFile(elsewhere->GetFileName()));
    ASSERT_TRUE(WaitForWatches(0));

    std::vector<std::shared_ptr<CSxPFile>> files;
    for (int i = 0; i < CSxPFileManager::MaxWatchedFiles; ++i)
        files.push_back(Load("f" + std::to_string(i) + ".txt"));
    ASSERT_TRUE(WaitForWatches(1));

    // One more is loaded but not watched.
    const auto unwatched = Load("f18.txt");
    ASSERT_TRUE(unwatched);
    EXPECT_EQ(m_manager.GetLoadedFileCount(), 19);
    m_folder.Write("f18.txt", kChangedRows);
    m_folder.Replace("f0.txt", kChangedRows);
    ASSERT_TRUE(WaitForBoxes(1));
    m_ui.RunQueuedCalls();
    const auto boxes = m_ui.Boxes();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, OneFileHint(files[0]->GetFileName()));

    // An unloaded watched file frees its place.
    ASSERT_TRUE(m_manager.UnloadFile(files[1]->GetFileName()));
    const auto nowWatched = Load("f19.txt");
    m_folder.Replace("f19.txt", kChangedRows);
    ASSERT_TRUE(WaitForBoxes(2));
    EXPECT_EQ(m_ui.Boxes()[1].text, OneFileHint(nowWatched->GetFileName()));
}
} // namespace
