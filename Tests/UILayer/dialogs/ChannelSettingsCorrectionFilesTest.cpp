// Correction files as the channel settings dialog and the task file meet
// them, against the simulated sensors: OK reads every changed file again on
// every page, a frequency outside a file's range holds the nearest row and
// is told once, and a file missing when a task file is loaded is told and
// shown on the channel's page.
#include "../ChannelDialogsTestSupport.h"

#include "../TaskFileWindowsSupport.h"
#include "GlobalFrequencyGuard.h"
#include "SxPFile.h"
#include "TempFolder.h"
#include "UIChannelSettingsDlg.h"

#include <wx/stattext.h>
#include <wx/treebook.h>

#include <cstdio>

using namespace HvTest;

namespace
{
class ChannelSettingsCorrectionFilesTest : public CChannelDialogsTest
{
protected:
    void TearDown() override
    {
        CloseDialog();
        CChannelDialogsTest::TearDown();
    }
    CUIChannelSettingsDlg* Open()
    {
        CloseDialog();
        m_dialog = new CUIChannelSettingsDlg(m_frame, 1, wxS("UIChannelSettingsDlg"));
        return m_dialog;
    }
    void CloseDialog()
    {
        if (m_dialog)
            m_dialog->Destroy();
        m_dialog = nullptr;
        DispatchPendingEvents();
    }
    // Puts the page in "File" mode with the path.
    void UseFile(size_t page, const wxString& path)
    {
        wxTreebook* book = m_dialog->GetBook();
        book->SetSelection(page);
        ASSERT_EQ(book->GetSelection(), static_cast<int>(page));
        Select(m_dialog->GetPageControl(static_cast<int>(page), CHSET_OFFSET_FILE));
        dynamic_cast<wxTextCtrl*>(m_dialog->GetPageControl(static_cast<int>(page), CHSET_OFFSET_PATH))
            ->ChangeValue(path);
    }
    wxString OffsetState(int page) const
    {
        auto* state = dynamic_cast<wxStaticText*>(m_dialog->GetPageControl(page, CHSET_OFFSET_STATE));
        return state ? state->GetLabel() : wxString(wxS("<no state>"));
    }
    std::vector<wxString> Warnings() const
    {
        std::vector<wxString> texts;
        for (const SRecordedBox& box : m_boxes.Boxes())
            if (box.caption == wxS("Warning"))
                texts.push_back(box.text);
        return texts;
    }
    double OffsetOf(const char* channel)
    {
        return Channel(channel)->Settings.RfPath.Attenuation.SensorAtt.Get();
    }

    CGlobalFrequencyGuard m_frequency;
    CUIChannelSettingsDlg* m_dialog = nullptr;
};
} // namespace

// The file watcher's hint asks the user to reload; OK in the dialog opened
// again does that for every page, not only for the one selected.
TEST_F(ChannelSettingsCorrectionFilesTest, OkReadsAgainEveryChangedFileOfEveryPage)
{
    CTempFolder folder;
    const wxString first = folder.Write("a.txt", "1e7 3\n1e10 3\n");
    const wxString second = folder.Write("b.txt", "1e7 3\n1e10 3\n");
    Open();
    UseFile(0, first);
    UseFile(1, second);
    Click(m_dialog, wxID_OK);
    ASSERT_NEAR(OffsetOf("A"), 3.0, 1e-9);
    ASSERT_NEAR(OffsetOf("B"), 3.0, 1e-9);

    folder.Replace("a.txt", "1e7 5.5\n1e10 5.5\n");
    folder.Replace("b.txt", "1e7 -4.25\n1e10 -4.25\n");
    Open();
    ASSERT_EQ(m_dialog->GetBook()->GetSelection(), 0);
    Click(m_dialog, wxID_OK);
    EXPECT_NEAR(OffsetOf("A"), 5.5, 1e-9);
    EXPECT_NEAR(OffsetOf("B"), -4.25, 1e-9) << "the page not selected reads its changed file too";
}

// A file of 2.0 GHz -> 1 dB and 2.1 GHz -> 3 dB at 1 GHz: the first row
// holds (not -19 dB from the first two rows), the user is told once, and
// the page shows it as long as it lasts.
TEST_F(ChannelSettingsCorrectionFilesTest, AFrequencyOutsideTheFileHoldsTheNearestRowAndIsToldOnce)
{
    CFrequencySettings::FrequencyIsGlobal = true;
    CFrequencySettings::FrequencyGlobal = 1e9;
    CTempFolder folder;
    const wxString table = folder.Write("high.txt", "2.0e9 1\n2.1e9 3\n");
    Open();
    UseFile(0, table);
    Click(m_dialog, wxID_APPLY);
    EXPECT_NEAR(OffsetOf("A"), 1.0, 1e-9);
    ASSERT_TRUE(WaitUntil([&] { return !Warnings().empty(); }));
    EXPECT_EQ(Warnings(),
              std::vector<wxString>{wxS("Channel A: the frequency lies outside the range of the "
                                        "offset file\n'") +
                                    table + wxS("'.\nThe value of the file's nearest frequency is used.")});
    EXPECT_EQ(OffsetState(0), wxS("Frequency outside the file's range"));
    EXPECT_EQ(OffsetState(1), wxS(""));

    // Told once per channel and file.
    Open();
    Click(m_dialog, wxID_APPLY);
    DispatchPendingEvents();
    EXPECT_EQ(Warnings().size(), 1u);
    EXPECT_EQ(OffsetState(0), wxS("Frequency outside the file's range"));

    // Back inside the range: the page says nothing more.
    CFrequencySettings::FrequencyGlobal = 2.05e9;
    m_frame->NotifyOnFrequencyChange(wxS("A"));
    EXPECT_NEAR(OffsetOf("A"), 2.0, 1e-9);
    Open();
    EXPECT_EQ(OffsetState(0), wxS(""));
}

// A file the reader refuses is told once, by the reader, with the file and
// the reason; the channel keeps its offset.
TEST_F(ChannelSettingsCorrectionFilesTest, ARefusedOffsetFileIsToldOnceWithItsReason)
{
    CTempFolder folder;
    const struct
    {
        const char* name;
        const char* content;
        int error;
    } files[] = {
        {"one-port.s1p", "# MHZ S MA R 50\n100 0.5 30\n", SXP_ERROR_ONE_PORT_OFFSET},
        {"broken.txt", "1e9 1\n2e9\n", SXP_ERROR_SYNTAX_BASE + 2},
        {"impedances.s2p", "! solver\n# GHz Z RI\n1 10 0 60 -5 60 -5 10 0\n", SXP_ERROR_UNREAD_FORM},
    };
    for (const auto& file : files)
    {
        SCOPED_TRACE(file.name);
        const wxString path = folder.Write(file.name, file.content);
        const size_t before = m_boxes.Boxes().size();
        Open();
        UseFile(0, path);
        Click(m_dialog, wxID_OK);
        DispatchPendingEvents();
        std::vector<SRecordedBox> boxes = m_boxes.Boxes();
        boxes.erase(boxes.begin(), boxes.begin() + static_cast<std::ptrdiff_t>(before));
        wxString told;
        for (const SRecordedBox& box : boxes)
            told += box.caption + wxS(": ") + box.text + wxS("\n");
        ASSERT_EQ(boxes.size(), 1u) << told;
        EXPECT_EQ(boxes[0].caption, wxS("Error"));
        if (file.error == SXP_ERROR_UNREAD_FORM)
        {
            EXPECT_EQ(boxes[0].text,
                      wxS("Cannot read line 2 of file '") + path +
                          wxS("': the option line gives Z-parameters; only S-parameters give an "
                              "offset or a gamma"));
        }
        else
        {
            EXPECT_EQ(boxes[0].text, SxPLoadErrorText(file.error, path));
        }
        EXPECT_EQ(OffsetOf("A"), 0.0);
    }
}

// A task file names an offset file that is gone: one message names the
// channel and the file, and the channel's page shows the correction off.
TEST_F(ChannelSettingsCorrectionFilesTest, AFileMissingWhenATaskIsLoadedIsToldAndShown)
{
    CTaskFileWindows files;
    ASSERT_TRUE(files.IsValid());
    CTempFolder folder;
    const wxString table = folder.Write("cal.txt", "1e7 3\n1e10 3\n");
    Open();
    UseFile(0, table);
    Click(m_dialog, wxID_OK);
    ASSERT_NEAR(OffsetOf("A"), 3.0, 1e-9);
    CloseDialog();
    const wxString task = files.SaveAs(*m_frame, "offset.tsk");
    ASSERT_EQ(std::remove(folder.File("cal.txt").c_str()), 0);

    CTaskFileWindows::Load(*m_frame, task);
    ASSERT_TRUE(WaitUntil([&] { return !Warnings().empty(); }));
    DispatchPendingEvents();
    EXPECT_EQ(Warnings(),
              std::vector<wxString>{wxS("Channel A: the offset file\n'") + table +
                                    wxS("'\nis not found. The channel's offset correction is off.")});
    Open();
    EXPECT_EQ(OffsetState(0), wxS("Correction off: file not found"));
    EXPECT_EQ(OffsetState(1), wxS(""));
}
