// The recorder window under Xvfb: runs, curves, the panel menu, the data
// export and the files of successive runs.
#include "RecorderFrame.h"
#include "DecimalCharacterProbe.h"
#include "DecimalProbes.h"
#include "GuiEvents.h"
#include "LayoutCheck.h"
#include "MachineNeeds.h"
#include "Recorder.h"
#include "RecordingFileChoosers.h"
#include "RecordingMessageBoxes.h"
#include "RecordingTrack.h"
#include "SmallFileSystem.h"
#include "TempFolder.h"
#include "TestDisplay.h"

#include <PlotCtrl/PlotCtrl.h>

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/dir.h>
#include <wx/frame.h>
#include <wx/menu.h>

#include <gtest/gtest.h>

#include <fstream>
#include <set>
#include <sstream>

using namespace HvTest;

namespace
{
wxDateTime FixedClock()
{
    return wxDateTime(25, wxDateTime::Sep, 2017, 13, 56, 44);
}

std::string ReadAll(const wxString& path)
{
    std::ifstream in(path.ToStdString(), std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

class RecorderFrameTest : public testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(HasDisplay());
        SetDecimalCharacterProbe(&PointProbe);
        m_frame = new CRecorderFrame(nullptr, wxID_ANY, "Recorder", wxDefaultPosition, wxDefaultSize,
                                     CRecorderFrame::RECORDER_STYLE, m_folder.FileName("Recording"));
        ASSERT_NE(m_frame->GetRecorder(), nullptr);
    }
    void TearDown() override
    {
        if (m_frame)
            m_frame->DestroyWindow();
        DispatchPendingEvents();
        SetRecorderClock(nullptr);
        SetDecimalCharacterProbe(nullptr);
    }

    CRecordingTrack* AddTrack(int panel, const wxString& name, const wxString& unit)
    {
        CRecordingTrack* track = m_frame->GetRecorder()->AddTrack(CRecorder::WINDOW_TRACK_CAPACITY);
        track->SetChannel(panel, name, unit);
        track->SetPanelIndex(panel);
        m_frame->SetPanelTitle(panel, name, panel);
        m_frame->SetPanelXLabel(panel, "sec");
        m_frame->SetPanelYLabel(panel, unit);
        return track;
    }
    void Click(int id)
    {
        wxCommandEvent event(wxEVT_BUTTON, id);
        event.SetEventObject(m_frame->FindWindow(id));
        m_frame->GetEventHandler()->ProcessEvent(event);
    }
    void TickRecordToDisk(bool on)
    {
        auto* box = static_cast<wxCheckBox*>(m_frame->FindWindow(ID_RECORDER_RECORD_TO_DISK));
        box->SetValue(on);
        wxCommandEvent event(wxEVT_CHECKBOX, ID_RECORDER_RECORD_TO_DISK);
        event.SetInt(on ? 1 : 0);
        event.SetEventObject(box);
        m_frame->GetEventHandler()->ProcessEvent(event);
    }
    // Samples straight into the bins, one per 1 ms bin from 0.5 ms on.
    static void FillBins(CRecordingTrack* track, int bins)
    {
        for (int i = 0; i < bins; ++i)
            track->AddToBins(0.0005 + 0.001 * i, -10.0 - i);
    }
    bool WaitForCurve(int panel, size_t points)
    {
        return WaitUntil([&] {
            const wxPlotCurve* curve = m_frame->GetPanel(panel)->GetCurve(0);
            return curve && curve->GetCount() == points;
        });
    }

    CTempFolder m_folder;
    CRecorderFrame* m_frame = nullptr;
};
} // namespace

TEST_F(RecorderFrameTest, TheButtonShowsItsPictureAloneAndTheTextsAreWhole)
{
    AddTrack(0, "Meas 1", "dBm");
    auto* button = static_cast<wxButton*>(m_frame->FindWindow(ID_RECORDER_START_STOP));
    auto* box = static_cast<wxCheckBox*>(m_frame->FindWindow(ID_RECORDER_RECORD_TO_DISK));
    wxWindow* fileText = m_frame->FindWindow(ID_RECORDER_FILE_NAME);
    m_frame->Show();
    DispatchPendingEvents();
    // The picture already carries the word: a label shown beside it would
    // make the button at least as wide as picture and word together.
    const int pictureWidth = button->GetBitmap().GetWidth();
    for (const wxString state : {wxS("Start"), wxS("Stop")})
    {
        SCOPED_TRACE(state.ToStdString());
        if (button->GetLabel() != state)
            Click(ID_RECORDER_START_STOP);
        EXPECT_EQ(button->GetLabel(), state);
        EXPECT_LT(button->GetBestSize().x, pictureWidth + button->GetTextExtent(state).x);
    }
    Click(ID_RECORDER_START_STOP);
    EXPECT_EQ(button->GetLabel(), wxS("Start"));

    EXPECT_EQ(box->GetLabel(), wxS("Record to Disk "));
    TickRecordToDisk(true);
    DispatchPendingEvents();
    ASSERT_FALSE(m_frame->GetFileNameText().empty());
    for (wxWindow* control : {static_cast<wxWindow*>(box), fileText})
    {
        const wxSize size = control->GetSize();
        const wxSize best = control->GetBestSize();
        EXPECT_GE(size.x, best.x) << control->GetLabel();
        EXPECT_GE(size.y, best.y) << control->GetLabel();
    }
}

// Every stop of the window's measurement stops the recorder, running or not
// (each switch to another window): the toolkit keeps the pixels of every
// picture a button is given, so the button only ever shows its two.
TEST_F(RecorderFrameTest, StartsAndStopsShowTheButtonsTwoPicturesOnly)
{
    auto* button = static_cast<wxButton*>(m_frame->FindWindow(ID_RECORDER_START_STOP));
    std::set<const wxObjectRefData*> pictures{button->GetBitmap().GetRefData()};
    for (int round = 0; round < 20; ++round)
    {
        m_frame->StopRecording();
        pictures.insert(button->GetBitmap().GetRefData());
        m_frame->StartRecording();
        pictures.insert(button->GetBitmap().GetRefData());
        m_frame->StopRecording();
        pictures.insert(button->GetBitmap().GetRefData());
    }
    EXPECT_EQ(button->GetLabel(), wxS("Start"));
    EXPECT_EQ(pictures.size(), 2u);
}

TEST_F(RecorderFrameTest, StartClearsThePanelsAndCurvesFollowTheBins)
{
    CRecordingTrack* track = AddTrack(1, "Meas 2", "dBm");
    EXPECT_EQ(m_frame->GetPanel(1)->GetPlotTitle(), wxS("Meas 2 (Panel 2)"));
    EXPECT_EQ(m_frame->GetPanel(1)->GetXAxisLabel(), wxS("sec"));
    Click(ID_RECORDER_START_STOP);
    ASSERT_TRUE(m_frame->IsRecording());
    EXPECT_EQ(static_cast<wxButton*>(m_frame->FindWindow(ID_RECORDER_START_STOP))->GetLabel(), wxS("Stop"));
    EXPECT_FALSE(m_frame->FindWindow(ID_RECORDER_RECORD_TO_DISK)->IsEnabled());

    FillBins(track, 11);
    m_frame->RequestPanelUpdate(1, track);
    // Requests while one waits are folded into it.
    m_frame->RequestPanelUpdate(1, track);
    ASSERT_TRUE(WaitForCurve(1, 10));
    EXPECT_TRUE(m_frame->GetPanel(1)->GetDrawSymbols());
    EXPECT_DOUBLE_EQ(m_frame->GetPanel(1)->GetCurve(0)->GetY(3), -13.0);

    // A full table: 1999 points (the bin being filled is left out), no symbols.
    FillBins(track, 2000);
    m_frame->RequestPanelUpdate(1, track);
    ASSERT_TRUE(WaitForCurve(1, 1999));
    EXPECT_FALSE(m_frame->GetPanel(1)->GetDrawSymbols());
    EXPECT_EQ(m_frame->GetPanel(1)->GetCurveCount(), 1);

    // A notice of another panel, or one for a removed track, changes nothing.
    m_frame->RequestPanelUpdate(2, track);
    DispatchPendingEvents();
    EXPECT_EQ(m_frame->GetPanel(2)->GetCurveCount(), 0);

    Click(ID_RECORDER_START_STOP);
    EXPECT_FALSE(m_frame->IsRecording());
    EXPECT_EQ(m_frame->GetPanel(1)->GetCurveCount(), 1);
    Click(ID_RECORDER_START_STOP);
    EXPECT_EQ(m_frame->GetPanel(1)->GetCurveCount(), 0);
    EXPECT_LT(m_frame->GetRecorder()->GetElapsedSeconds(), 1.0);
    EXPECT_EQ(track->GetLastUsedBin(), 0u);

    m_frame->GetRecorder()->RemoveTrack(track);
    m_frame->RequestPanelUpdate(1, track);
    DispatchPendingEvents();
    EXPECT_EQ(m_frame->GetPanel(1)->GetCurveCount(), 0);
}

TEST_F(RecorderFrameTest, SameUnitTwiceKeepsTheLayoutAndWattExportsSeventeenDecimals)
{
    m_frame->SetPanelYLabel(0, "dBm");
    const int layouts = m_frame->GetPanel(0)->GetLayoutCount();
    m_frame->SetPanelYLabel(0, "dBm");
    EXPECT_EQ(m_frame->GetPanel(0)->GetLayoutCount(), layouts);
    EXPECT_EQ(m_frame->GetExportPrecision(0), 6);
    m_frame->QueuePanelUnit(0, "W");
    DispatchPendingEvents();
    EXPECT_EQ(m_frame->GetPanel(0)->GetYAxisLabel(), wxS("W"));
    EXPECT_EQ(m_frame->GetExportPrecision(0), 17);
    // Out of range panels are ignored.
    m_frame->SetPanelYLabel(4, "W");
    m_frame->ClearPanel(-1);
}

TEST_F(RecorderFrameTest, PanelMenuOnlyWhileIdleOverACurve)
{
    wxPlotCtrl* panel = m_frame->GetPanel(2);
    EXPECT_EQ(m_frame->BuildPanelMenu(panel), nullptr);
    panel->AddCurve({0.0, 1.0}, {1.0, 2.0});
    std::unique_ptr<wxMenu> menu = m_frame->BuildPanelMenu(panel);
    ASSERT_NE(menu, nullptr);
    ASSERT_EQ(menu->GetMenuItemCount(), 1u);
    EXPECT_EQ(menu->FindItemByPosition(0)->GetId(), ID_RECORDER_SAVE_DATA + 2);
    EXPECT_EQ(menu->FindItemByPosition(0)->GetItemLabel(), wxS("&Save Data..."));
    EXPECT_EQ(m_frame->BuildPanelMenu(m_frame), nullptr);
    m_frame->StartRecording();
    panel->AddCurve({0.0, 1.0}, {1.0, 2.0});
    EXPECT_EQ(m_frame->BuildPanelMenu(panel), nullptr);
}

TEST_F(RecorderFrameTest, ExportWritesThePanelCurveThroughTheFileDialog)
{
    SetDecimalCharacterProbe(&CommaProbe);
    CRecordingFileChoosers choosers;
    m_frame->SetPanelTitle(0, "Meas 1", 0);
    m_frame->SetPanelYLabel(0, "dBm");
    m_frame->GetPanel(0)->AddCurve({0.0, 0.001}, {-12.34, -12.3});
    m_frame->SetPanelTitle(1, "A;B \"x\"", -1);
    m_frame->GetPanel(1)->AddCurve({0.0}, {1.5e-6});
    m_frame->SetPanelYLabel(1, "W");

    const wxString first = m_folder.FileName("export1.csv");
    const wxString second = m_folder.FileName("export2.csv");
    choosers.QueueAnswer(first);
    choosers.QueueAnswer(second);
    for (int panel : {0, 1, 3})
    {
        wxCommandEvent menu(wxEVT_MENU, ID_RECORDER_SAVE_DATA + panel);
        m_frame->GetEventHandler()->ProcessEvent(menu);
    }
    // Panel 3 has no curve: no dialog.
    ASSERT_EQ(choosers.Requests().size(), 2u);
    const SFileChooserRequest& request = choosers.Requests()[0];
    EXPECT_EQ(request.Title, wxS("Data export"));
    EXPECT_EQ(request.Wildcard, wxS("Data Files (*.csv)|*.csv"));
    EXPECT_EQ(request.Style, wxFD_SAVE | wxFD_OVERWRITE_PROMPT);
    EXPECT_EQ(request.Folder, m_frame->GetRecorder()->GetRecordFolder());
    EXPECT_TRUE(request.FileName.empty());
    EXPECT_TRUE(wxDirExists(request.Folder));

    EXPECT_EQ(ReadAll(first), "0,0;-12,34;;Meas 1 (Panel 1);s;dBm\n0,001;-12,3\n");
    // A title holding the separator or quotes is one quoted field.
    EXPECT_EQ(ReadAll(second), "0,0;0,0000015;;\"A;B \"\"x\"\"\";s;W\n");
}

// Save Data... to a place that cannot take the file tells the user which
// file and why, once; no file is made.
TEST_F(RecorderFrameTest, ExportThatCannotBeWrittenIsReported)
{
    CRecordingFileChoosers choosers;
    CRecordingMessageBoxes boxes;
    m_frame->GetPanel(0)->AddCurve({0.0, 0.001}, {-12.34, -12.3});
    // A file where the chosen folder should be stands in for a folder that
    // is not writable (the tests run as root).
    m_folder.Write("plain", "x");
    const wxString path = m_folder.FileName("plain/export.csv");
    choosers.QueueAnswer(path);
    wxCommandEvent menu(wxEVT_MENU, ID_RECORDER_SAVE_DATA);
    m_frame->GetEventHandler()->ProcessEvent(menu);
    ASSERT_EQ(boxes.Boxes().size(), 1u);
    EXPECT_EQ(boxes.Boxes()[0].caption, wxS("Error"));
    EXPECT_EQ(boxes.Boxes()[0].parent, m_frame);
    EXPECT_NE(boxes.Boxes()[0].text.Find(path), wxNOT_FOUND) << boxes.Boxes()[0].text;
    EXPECT_NE(boxes.Boxes()[0].text.Find(wxS("Not a directory")), wxNOT_FOUND) << boxes.Boxes()[0].text;
}

// A run whose files cannot be made records nothing: the box says nothing
// was written, and the window shows the run ended rather than "Stop" and
// the names of files that do not exist.
TEST_F(RecorderFrameTest, RunWhoseFilesCannotBeMadeEnds)
{
    CRecordingMessageBoxes boxes;
    m_folder.Write("plain", "x");
    m_frame->DestroyWindow();
    m_frame = new CRecorderFrame(nullptr, wxID_ANY, "Recorder", wxDefaultPosition, wxDefaultSize,
                                 CRecorderFrame::RECORDER_STYLE, m_folder.FileName("plain/Recording"));
    ASSERT_NE(m_frame->GetRecorder(), nullptr);
    SetRecorderClock(&FixedClock);
    AddTrack(0, "Meas 1", "dBm");
    TickRecordToDisk(true);
    Click(ID_RECORDER_START_STOP);
    ASSERT_TRUE(WaitUntil([&] { return !boxes.Boxes().empty(); }));
    DispatchPendingEvents();
    ASSERT_EQ(boxes.Boxes().size(), 1u);
    const wxString text = boxes.Boxes()[0].text;
    EXPECT_NE(text.Find(m_folder.FileName("plain/Recording/Rec_20170925-135644_Track1.csv")), wxNOT_FOUND) << text;
    EXPECT_EQ(text.Find(wxS("what was written is kept")), wxNOT_FOUND) << text;
    EXPECT_NE(text.Find(wxS("nothing was written")), wxNOT_FOUND) << text;
    EXPECT_EQ(static_cast<wxButton*>(m_frame->FindWindow(ID_RECORDER_START_STOP))->GetLabel(), wxS("Start"));
    EXPECT_TRUE(m_frame->GetFileNameText().empty()) << m_frame->GetFileNameText();
}

TEST_F(RecorderFrameTest, EveryRunRecordsToFilesOfItsOwn)
{
    SetRecorderClock(&FixedClock);
    CRecordingTrack* track = AddTrack(0, "Meas 1", "dBm");
    TickRecordToDisk(true);
    EXPECT_EQ(m_frame->GetFileNameText(), wxS("-->  Rec_20170925-135644_Track[1-4].csv"));

    for (int run = 0; run < 2; ++run)
    {
        Click(ID_RECORDER_START_STOP);
        for (int i = 0; i < 3; ++i)
            ASSERT_TRUE(m_frame->GetRecorder()->AddSample(track, run * 10 + i));
        Click(ID_RECORDER_START_STOP);
    }
    const wxString folder = m_frame->GetRecorder()->GetRecordFolder();
    const std::string firstRun = ReadAll(folder + "Rec_20170925-135644_Track1.csv");
    const std::string secondRun = ReadAll(folder + "Rec_20170925-135644_2_Track1.csv");
    EXPECT_EQ(std::count(firstRun.begin(), firstRun.end(), '\n'), 3) << firstRun;
    EXPECT_NE(firstRun.find(",2.0\n"), std::string::npos) << firstRun;
    EXPECT_NE(secondRun.find(",12.0\n"), std::string::npos) << secondRun;
    EXPECT_EQ(m_frame->GetFileNameText(), wxS("-->  Rec_20170925-135644_2_Track[1-4].csv"));

    // Unticked: the text is empty and a run writes nothing.
    TickRecordToDisk(false);
    EXPECT_TRUE(m_frame->GetFileNameText().empty());
    Click(ID_RECORDER_START_STOP);
    m_frame->GetRecorder()->AddSample(track, 1.0);
    Click(ID_RECORDER_START_STOP);
    wxArrayString files;
    wxDir::GetAllFiles(folder, &files);
    EXPECT_EQ(files.size(), 2u);
}

// A run that meets a full disk: the user gets one "Error" box naming the
// file, no empty file is left, and the next run, with room again, records as
// usual.
TEST_F(RecorderFrameTest, FullDiskIsShownAndTheNextRunRecords)
{
    CSmallFileSystem disk;
    if (!disk.IsMounted())
        HV_SKIP_FOR_WANT_OF(HvTest::EMachineNeed::MountPermission, "mounting a tmpfs was refused");
    CRecordingMessageBoxes boxes;
    m_frame->DestroyWindow();
    m_frame = new CRecorderFrame(nullptr, wxID_ANY, "Recorder", wxDefaultPosition, wxDefaultSize,
                                 CRecorderFrame::RECORDER_STYLE, disk.FileName("Recording"));
    ASSERT_NE(m_frame->GetRecorder(), nullptr);
    SetRecorderClock(&FixedClock);
    CRecordingTrack* track = AddTrack(0, "Meas 1", "dBm");
    TickRecordToDisk(true);
    ASSERT_TRUE(wxFileName::Mkdir(disk.FileName("Recording")));
    ASSERT_TRUE(disk.Fill());

    Click(ID_RECORDER_START_STOP);
    for (int i = 0; i < 3; ++i)
        ASSERT_TRUE(m_frame->GetRecorder()->AddSample(track, i));
    Click(ID_RECORDER_START_STOP);
    ASSERT_TRUE(WaitUntil([&] { return !boxes.Boxes().empty(); }, std::chrono::seconds(30)));
    DispatchPendingEvents();
    std::vector<SRecordedBox> shown = boxes.Boxes();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].caption, wxS("Error"));
    EXPECT_EQ(shown[0].parent, m_frame);
    EXPECT_NE(shown[0].text.Find(disk.FileName("Recording/Rec_20170925-135644_Track1.csv")), wxNOT_FOUND)
        << shown[0].text;

    // The run's file held not one line: it is gone, and its name free for
    // the next run.
    EXPECT_FALSE(wxFileExists(disk.FileName("Recording/Rec_20170925-135644_Track1.csv")));

    disk.Empty();
    Click(ID_RECORDER_START_STOP);
    ASSERT_TRUE(m_frame->GetRecorder()->AddSample(track, 7.0));
    Click(ID_RECORDER_START_STOP);
    DispatchPendingEvents();
    EXPECT_EQ(boxes.Boxes().size(), 1u);
    const std::string again = ReadAll(disk.FileName("Recording/Rec_20170925-135644_Track1.csv"));
    EXPECT_NE(again.find(",7.0\n"), std::string::npos) << again;

    m_frame->DestroyWindow();
    m_frame = nullptr;
    DispatchPendingEvents();
}

// Start without a result chosen would run, show "Stop" and file names, and
// record nothing: it says that none is chosen and how to choose one, and
// nothing runs. Once a result is chosen, Start runs.
TEST_F(RecorderFrameTest, StartWithoutAResultSaysHowToChooseOneAndDoesNotRun)
{
    CRecordingMessageBoxes boxes;
    auto* button = static_cast<wxButton*>(m_frame->FindWindow(ID_RECORDER_START_STOP));
    m_frame->Show();
    TickRecordToDisk(true);
    Click(ID_RECORDER_START_STOP);
    ASSERT_EQ(boxes.Boxes().size(), 1u);
    EXPECT_EQ(boxes.Boxes()[0].text, wxString(NO_RESULT_CHOSEN_TEXT));
    EXPECT_TRUE(boxes.Boxes()[0].text.Contains(wxS("Record...")));
    EXPECT_TRUE(boxes.Boxes()[0].text.Contains(wxS("stopped")));
    EXPECT_FALSE(m_frame->IsRecording());
    EXPECT_EQ(button->GetLabel(), wxS("Start"));
    EXPECT_TRUE(m_frame->FindWindow(ID_RECORDER_RECORD_TO_DISK)->IsEnabled());
    EXPECT_FALSE(m_frame->GetRecorder()->HasOpenTrackFile());
    wxArrayString files;
    wxDir::GetAllFiles(m_folder.FileName("Recording"), &files);
    EXPECT_TRUE(files.empty());

    AddTrack(0, "Meas 1", "dBm");
    Click(ID_RECORDER_START_STOP);
    EXPECT_EQ(boxes.Boxes().size(), 1u);
    EXPECT_TRUE(m_frame->IsRecording());
    EXPECT_EQ(button->GetLabel(), wxS("Stop"));
    Click(ID_RECORDER_START_STOP);
}

// The recorder opens centred over the window it belongs to, whether results
// were chosen for it before its first show or not.
TEST_F(RecorderFrameTest, TheRecorderOpensOverItsOwnerWithOrWithoutResultsChosenFirst)
{
    m_frame->DestroyWindow();
    m_frame = nullptr;
    auto* owner = new wxFrame(nullptr, wxID_ANY, wxS("owner"), wxPoint(300, 200), wxSize(900, 760));
    owner->Show();
    ASSERT_FALSE(OuterScreenRect(owner).IsEmpty());
    DispatchPendingEvents();
    for (bool chosenFirst : {true, false, true, false})
    {
        SCOPED_TRACE(chosenFirst ? "results chosen first" : "no result chosen");
        m_frame = new CRecorderFrame(owner, wxID_ANY, "Recorder", wxDefaultPosition, wxDefaultSize,
                                     CRecorderFrame::RECORDER_STYLE, m_folder.FileName("Recording"));
        m_frame->Hide();
        if (chosenFirst)
            for (int panel = 0; panel < CRecorderFrame::PANEL_COUNT; ++panel)
                AddTrack(panel, wxString::Format("Meas %d", panel + 1), "dBm");
        DispatchPendingEvents();
        m_frame->Show();
        const std::vector<std::string> problems = FindPlacementProblems(m_frame, owner);
        EXPECT_TRUE(problems.empty()) << problems.front();

        m_frame->DestroyWindow();
        m_frame = nullptr;
        DispatchPendingEvents();
    }
    owner->Destroy();
    DispatchPendingEvents();
}
