// The numerical window's control panel, snapshots, recording of results in
// its recorder window, the result panels' menu and scale entry, and the
// display configuration dialog, in the real main window against the
// simulated sensors.
#include "MachineNeeds.h"
#include "NumericalWindowFixture.h"

#include "../../MessageHandling/FakeMessageClock.h"

#include "FolderLauncher.h"
#include "MainFrameIds.h"
#include "NumericalSnapshot.h"
#include "Recorder.h"
#include "RecorderFrame.h"
#include "RecordingTrack.h"
#include "SensorMessageWindow.h"
#include "SmallFileSystem.h"
#include "UICanvas.h"
#include "UIContinuousNumericalDisplayConfigDlg.h"
#include "UnitRange.h"
#include "UserDataFolder.h"

#include <PlotCtrl/PlotCtrl.h>

#include <wx/button.h>
#include <wx/clipbrd.h>
#include <wx/filefn.h>
#include <wx/filename.h>
#include <wx/menu.h>
#include <wx/spinctrl.h>
#include <wx/textctrl.h>
#include <wx/tokenzr.h>

#include <fstream>
#include <functional>
#include <sstream>

using namespace HvTest;

namespace
{
std::vector<wxString> g_launchedFolders;
bool RecordLaunch(const wxString& folder, wxString&)
{
    g_launchedFolders.push_back(folder);
    return true;
}

std::string ReadAll(const wxString& path)
{
    std::ifstream in(path.ToStdString(), std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

class NumericalRecordingTest : public CNumericalWindowTest
{
protected:
    void TearDown() override
    {
        SetFolderLauncher(nullptr);
        CNumericalWindowTest::TearDown();
    }
    // Sends a menu choice to a result panel, as its popup menu would.
    void ChoosePanelItem(CUIContinuousNumericalFrame* window, int panel, int id)
    {
        wxCommandEvent event(wxEVT_MENU, id);
        Panel(window, panel)->GetEventHandler()->ProcessEvent(event);
        DispatchPendingEvents();
    }
    static wxString Caption(CUIContinuousNumericalFrame* window, int panel)
    {
        return Panel(window, panel)->GetWidget(CUIContinuousNumericDisplayDCPanel::W_CHAN_NAME).GetText();
    }
    static void EnterScale(CUIContinuousNumericDisplayDCPanel* panel, int id, const wxString& text)
    {
        auto* box = static_cast<wxTextCtrl*>(panel->FindWindow(id));
        box->ChangeValue(text);
        wxCommandEvent enter(wxEVT_TEXT_ENTER, id);
        enter.SetEventObject(box);
        box->GetEventHandler()->ProcessEvent(enter);
    }
};
} // namespace

TEST_F(NumericalRecordingTest, ControlPanelSizesAndDisplayDialogOpensOnce)
{
    CUIContinuousNumericalFrame* continuous = OpenFromMenu(ID_MENU_CONTINUOUS_WINDOW);
    ASSERT_NE(continuous, nullptr);
    auto* canvas = dynamic_cast<wxScrolledWindow*>(continuous->FindWindow(CUIContinuousNumericalFrame::ID_SNAP_BUTTON)
                                                       ->GetParent());
    ASSERT_NE(canvas, nullptr);
    // The virtual size reads at least the client size: shrink the pane first.
    canvas->SetSize(CUIContinuousNumericalFrame::CONTROL_CANVAS_WIDTH, 60);
    // The scrolled area holds the Snap button below the configuration ones.
    const int continuousHeight = canvas->GetVirtualSize().GetHeight();
    EXPECT_GT(continuousHeight, continuous->GetSnapButton()->GetRect().GetBottom());
    EXPECT_LT(continuousHeight, continuous->GetSnapButton()->GetRect().GetBottom() + 20);
    EXPECT_EQ(continuous->GetSnapButton()->GetToolTipText(),
              wxS("Appends current measurement result(s) to snapshot file\n") + continuous->GetSnapshotFilePath());
    EXPECT_TRUE(continuous->GetSnapshotFilePath().EndsWith(wxS("/Snapshots/MEVA_CA.csv")));

    wxCommandEvent click(wxEVT_BUTTON, CUIContinuousNumericalFrame::ID_DISPLAY_BUTTON);
    wxWindow* displayButton = continuous->FindWindow(CUIContinuousNumericalFrame::ID_DISPLAY_BUTTON);
    displayButton->GetEventHandler()->ProcessEvent(click);
    ASSERT_NE(continuous->GetDisplayConfigDialog(), nullptr);
    EXPECT_FALSE(displayButton->IsEnabled());
    std::unique_ptr<wxMenu> menu = Panel(continuous, 0)->BuildContextMenu();
    EXPECT_FALSE(menu->IsEnabled(CUIContinuousNumericDisplayDCPanel::ID_MENU_DISPLAY_CONFIG));
    // The panel's item while the dialog is open brings the same dialog.
    CUIContinuousNumericalDisplayConfigDlg* dialog = continuous->GetDisplayConfigDialog();
    ChoosePanelItem(continuous, 0, CUIContinuousNumericDisplayDCPanel::ID_MENU_DISPLAY_CONFIG);
    EXPECT_EQ(continuous->GetDisplayConfigDialog(), dialog);
    wxCommandEvent cancel(wxEVT_BUTTON, wxID_CANCEL);
    dialog->GetEventHandler()->ProcessEvent(cancel);
    DispatchPendingEvents();
    EXPECT_EQ(continuous->GetDisplayConfigDialog(), nullptr);
    EXPECT_TRUE(displayButton->IsEnabled());

    // With nothing viewed the result pane says so.
    EXPECT_FALSE(continuous->ShowsNoVisibleChannel());
    for (int i = 0; i < 4; ++i)
        continuous->GetNumericMeasEntity(i).View = continuous->GetNumericMathEntity(i).View = false;
    EXPECT_TRUE(continuous->ShowsNoVisibleChannel());
    continuous->Update();

    CUIContinuousNumericalFrame* gated = OpenFromMenu(ID_MENU_GATED_WINDOW);
    ASSERT_NE(gated, nullptr);
    canvas = dynamic_cast<wxScrolledWindow*>(gated->GetSnapButton()->GetParent());
    canvas->SetSize(CUIContinuousNumericalFrame::CONTROL_CANVAS_WIDTH, 60);
    // The gate control's row makes the gated window's strip taller.
    EXPECT_GT(canvas->GetVirtualSize().GetHeight(), gated->GetSnapButton()->GetRect().GetBottom());
    EXPECT_GE(canvas->GetVirtualSize().GetHeight(),
              continuousHeight + gated->GetGateControl()->GetSize().y);
    EXPECT_TRUE(gated->GetSnapshotFilePath().EndsWith(wxS("MEVA_TG.csv")));
}

TEST_F(NumericalRecordingTest, DisplayDialogRenamesOnApplyOnly)
{
    CUIContinuousNumericalFrame* window = OpenFromMenu(ID_MENU_CONTINUOUS_WINDOW);
    ASSERT_NE(window, nullptr);
    const wxString oldTitle = window->GetTitle();
    window->OpenDisplayConfigDialog();
    CUIContinuousNumericalDisplayConfigDlg* dialog = window->GetDisplayConfigDialog();
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->GetTitle(), wxS("Display Configuration [") + oldTitle + wxS("]"));
    wxWindow* apply = dialog->FindWindow(wxID_APPLY);
    EXPECT_FALSE(apply->IsEnabled());

    wxTextCtrl* field = dialog->GetNameField();
    field->SetValue(wxS("Line A"));
    wxCommandEvent enter(wxEVT_TEXT_ENTER, CUIContinuousNumericalDisplayConfigDlg::ID_NAME_TEXT);
    enter.SetEventObject(field);
    field->GetEventHandler()->ProcessEvent(enter);
    DispatchPendingEvents();
    EXPECT_EQ(window->GetTitle(), oldTitle);
    EXPECT_TRUE(apply->IsEnabled());

    // An emptied field gets the last accepted name back.
    field->SetValue(wxS("   "));
    field->GetEventHandler()->ProcessEvent(enter);
    EXPECT_EQ(field->GetValue(), wxS("Line A"));

    wxCommandEvent applyClick(wxEVT_BUTTON, wxID_APPLY);
    dialog->GetEventHandler()->ProcessEvent(applyClick);
    DispatchPendingEvents();
    EXPECT_EQ(window->GetTitle(), wxS("Line A"));
    EXPECT_EQ(dialog->GetTitle(), wxS("Display Configuration [Line A]"));
    EXPECT_FALSE(apply->IsEnabled());
    EXPECT_NE(m_frame->GetMenuBar()->FindMenuItem(wxS("Window"), wxS("Line A")), wxNOT_FOUND);

    field->Clear();
    field->AppendText(wxString('x', 60));
    EXPECT_LE(field->GetValue().length(), 50u);

    // Closing the window with the dialog open leaves the window's button alone.
    const size_t open = m_frame->GetMeasWindowCount();
    Command(ID_MENU_WINDOW_CLOSE);
    EXPECT_TRUE(WaitUntil([&] { return m_frame->GetMeasWindowCount() == open - 1; }));
}

TEST_F(NumericalRecordingTest, SnapshotAppendsOneLinePerSnap)
{
    SetCarrier("100001", 1e-3);
    CUIContinuousNumericalFrame* window = OpenFromMenu(ID_MENU_CONTINUOUS_WINDOW);
    ASSERT_NE(window, nullptr);
    for (int i = 0; i < 4; ++i)
        window->GetNumericMeasEntity(i).IsSelected = false;
    window->GetNumericMeasEntity(2).IsSelected = true;
    window->GetNumericMeasEntity(2).SelectedChannel = wxS("A");
    window->RunEntitiesUpdated();
    Command(ID_MENU_START);
    ASSERT_TRUE(WaitForValues(window, 2, 2));
    Command(ID_MENU_STOP);
    DispatchPendingEvents();

    const wxString path = window->GetSnapshotFilePath();
    ASSERT_FALSE(wxFileExists(path));
    wxCommandEvent snap(wxEVT_BUTTON, CUIContinuousNumericalFrame::ID_SNAP_BUTTON);
    window->GetSnapButton()->GetEventHandler()->ProcessEvent(snap);
    EXPECT_EQ(window->GetSnapButton()->GetLabel(), wxS("** Saved **"));
    EXPECT_TRUE(WaitUntil([&] { return window->GetSnapButton()->GetLabel() == wxS("Snap"); }));
    window->TakeSnapshot();

    const double value = window->GetDisplay()->GetCurrentValue(2);
    std::istringstream lines(ReadAll(path));
    std::string line;
    int count = 0;
    while (std::getline(lines, line))
    {
        ++count;
        wxArrayString fields = wxStringTokenize(wxString(line), ",", wxTOKEN_RET_EMPTY_ALL);
        ASSERT_EQ(fields.size(), 9u) << line;
        unsigned long ms = 0;
        EXPECT_TRUE(fields[0].ToULong(&ms));
        EXPECT_EQ(fields[1], wxS(""));
        EXPECT_EQ(fields[3], wxS("Aav"));
        EXPECT_EQ(fields[4], wxS(""));
        EXPECT_EQ(fields[5], wxS("0.0"));
        EXPECT_EQ(fields[7], wxString::Format("%e", value));
        EXPECT_EQ(fields[8], wxS("0.0"));
    }
    EXPECT_EQ(count, 2);

    SetFolderLauncher(&RecordLaunch);
    g_launchedFolders.clear();
    wxCommandEvent openFolder(wxEVT_MENU, CUIContinuousNumericalFrame::ID_OPEN_SNAPSHOT_FOLDER);
    window->GetEventHandler()->ProcessEvent(openFolder);
    ASSERT_EQ(g_launchedFolders.size(), 1u);
    EXPECT_EQ(g_launchedFolders[0] + wxS("/MEVA_CA.csv"), path);
    wxCommandEvent copyPath(wxEVT_MENU, CUIContinuousNumericalFrame::ID_COPY_SNAPSHOT_PATH);
    window->GetEventHandler()->ProcessEvent(copyPath);
    if (wxTheClipboard->Open())
    {
        wxTextDataObject text;
        if (wxTheClipboard->GetData(text))
        {
            EXPECT_EQ(text.GetText(), path);
        }
        wxTheClipboard->Close();
    }
}

// A snapshot into a full data folder tells the user, leaves the program
// running and leaves no empty file of its own; with room again the next
// snapshot is saved.
TEST_F(NumericalRecordingTest, SnapshotOnAFullDiskIsReported)
{
    CUIContinuousNumericalFrame* window = OpenFromMenu(ID_MENU_CONTINUOUS_WINDOW);
    ASSERT_NE(window, nullptr);
    const wxString path = window->GetSnapshotFilePath();
    CSmallFileSystem disk(wxFileName(path).GetPath().ToStdString(), "size=8k");
    if (!disk.IsMounted())
        HV_SKIP_FOR_WANT_OF(HvTest::EMachineNeed::MountPermission, "mounting a tmpfs was refused");
    ASSERT_TRUE(disk.Fill());

    const size_t before = m_boxes.Boxes().size();
    window->TakeSnapshot();
    std::vector<SRecordedBox> shown = m_boxes.Boxes();
    ASSERT_EQ(shown.size(), before + 1);
    EXPECT_EQ(shown.back().caption, wxS("Error"));
    EXPECT_NE(shown.back().text.Find(path), wxNOT_FOUND) << shown.back().text;
    EXPECT_EQ(window->GetSnapButton()->GetLabel(), wxS("Snap"));
    // The snapshot made the file and could not write it: no empty file is
    // left behind.
    EXPECT_FALSE(wxFileExists(path));

    // A file that was there before stays, however empty.
    disk.Empty();
    std::ofstream(path.ToStdString()).close();
    ASSERT_TRUE(disk.Fill());
    window->TakeSnapshot();
    ASSERT_EQ(m_boxes.Boxes().size(), before + 2);
    EXPECT_TRUE(wxFileExists(path));

    disk.Empty();
    window->TakeSnapshot();
    EXPECT_EQ(m_boxes.Boxes().size(), before + 2);
    EXPECT_EQ(window->GetSnapButton()->GetLabel(), wxS("** Saved **"));
    const std::string text = ReadAll(path);
    EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 1) << text;
}

// A snapshot that finds no place to go says so once, naming the file and
// what stood in the way, and does not claim to be saved. The tests run as
// root, so a file or folder in the wrong place stands in for one that is
// not writable.
TEST_F(NumericalRecordingTest, SnapshotThatCannotBeWrittenIsReported)
{
    CUIContinuousNumericalFrame* window = OpenFromMenu(ID_MENU_CONTINUOUS_WINDOW);
    ASSERT_NE(window, nullptr);
    const wxString path = window->GetSnapshotFilePath();
    const wxString snapshots = wxFileName(path).GetPath();
    const wxString data = GetUserDataFolder().BeforeLast('/');
    const wxString dataAway = data + wxS(".away");
    struct SCase
    {
        const char* name;
        // Puts the obstacle in place; the blocked path the message names.
        std::function<wxString()> block;
        std::function<void()> unblock;
        const char* reason;
    };
    const SCase cases[] = {
        {"file is a folder", [&] { wxRemoveFile(path); wxMkdir(path); return path; }, [&] { wxRmdir(path); },
         "Is a directory"},
        {"Snapshots folder is a file",
         [&]
         {
             wxFileName::Rmdir(snapshots, wxPATH_RMDIR_RECURSIVE);
             std::ofstream(snapshots.ToStdString()) << "x";
             return snapshots;
         },
         [&] { wxRemoveFile(snapshots); }, "exists as a file"},
        {"data folder cannot be made",
         [&] { wxRenameFile(data, dataAway); std::ofstream(data.ToStdString()) << "x"; return data; },
         [&] { wxRemoveFile(data); wxRenameFile(dataAway, data); }, "exists as a file"},
    };
    for (const SCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        const wxString blocked = c.block();
        const size_t before = m_boxes.Boxes().size();
        window->TakeSnapshot();
        const std::vector<SRecordedBox> shown = m_boxes.Boxes();
        c.unblock();
        ASSERT_EQ(shown.size(), before + 1);
        EXPECT_EQ(shown.back().caption, wxS("Error"));
        EXPECT_NE(shown.back().text.Find(path), wxNOT_FOUND) << shown.back().text;
        EXPECT_NE(shown.back().text.Find(blocked), wxNOT_FOUND) << shown.back().text;
        EXPECT_NE(shown.back().text.Find(c.reason), wxNOT_FOUND) << shown.back().text;
        EXPECT_EQ(window->GetSnapButton()->GetLabel(), wxS("Snap"));
    }
    // With the way clear again the snapshot is saved.
    window->TakeSnapshot();
    EXPECT_EQ(window->GetSnapButton()->GetLabel(), wxS("** Saved **"));
    EXPECT_TRUE(wxFileExists(path));
}

TEST_F(NumericalRecordingTest, SnapshotFieldsAreQuotedWhenNeeded)
{
    const LocaleNumberText numbers;
    SSnapshotMeasurement measurements[4];
    measurements[0] = {true, wxS("Sensor 1av"), 1.5e-3};
    measurements[1] = {true, wxS("Aav"), -2.0};
    measurements[2] = {true, wxS("B,\"x\"av"), 1e-25};
    EXPECT_EQ(BuildSnapshotLine(42, measurements, numbers),
              "42,\"Sensor 1av\",Aav,\"B,\"\"x\"\"av\",," + std::string(wxString::Format("%e", 1.5e-3).utf8_str()) +
                  "," + std::string(wxString::Format("%e", -2.0).utf8_str()) + ",0.0,0.0\n");
    EXPECT_EQ(SnapshotFileName(MEAS_WINDOW_BURST), wxS("MEVA_BA.csv"));
    EXPECT_EQ(NormalizeRecordUnit(wxS("mW")), wxS("W"));
    EXPECT_EQ(NormalizeRecordUnit(wxS("GHz")), wxS("Hz"));
    EXPECT_EQ(NormalizeRecordUnit(wxS("1")), wxS(""));
    EXPECT_EQ(NormalizeRecordUnit(wxS("dBm")), wxS("dBm"));
}

TEST_F(NumericalRecordingTest, RecordingAResultFillsItsRecorderPanel)
{
    SetCarrier("100001", 1e-3);
    CUIContinuousNumericalFrame* window = OpenFromMenu(ID_MENU_CONTINUOUS_WINDOW);
    ASSERT_NE(window, nullptr);
    Command(ID_MENU_RECORDER);
    CRecorderFrame* recorder = window->GetRecorderWindow();
    ASSERT_NE(recorder, nullptr);
    EXPECT_TRUE(recorder->IsShown());

    // A panel showing "mW" records in "W".
    {
        CUIContinuousNumericDisplayDCPanel* panel = Panel(window, 0);
        CCSLock guard(CS_CATEGORY_NUMERIC_PANEL, panel->GetLock(), "test", __LINE__);
        const wxString unit = panel->GetUnitText();
        panel->SetUnitText(wxS("mW"));
        EXPECT_EQ(panel->GetRecordUnit(CUIContinuousNumericDisplayDCPanel::ID_MENU_RECORD_FIRST), wxS("W"));
        panel->SetUnitText(unit);
    }

    const wxString caption = Caption(window, 0);
    ChoosePanelItem(window, 0, CUIContinuousNumericDisplayDCPanel::ID_MENU_RECORD_FIRST);
    ASSERT_NE(window->GetRecordingTrack(0), nullptr);
    EXPECT_EQ(window->GetRecordingTrack(0)->GetName(), caption);
    EXPECT_EQ(recorder->GetPanel(0)->GetPlotTitle(), caption + wxS(" (Panel 1)"));
    EXPECT_EQ(recorder->GetPanel(0)->GetXAxisLabel(), wxS("sec"));
    EXPECT_EQ(recorder->GetPanel(0)->GetYAxisLabel(), wxS("dBm"));
    std::unique_ptr<wxMenu> menu = Panel(window, 0)->BuildContextMenu();
    EXPECT_TRUE(menu->IsChecked(CUIContinuousNumericDisplayDCPanel::ID_MENU_RECORD_FIRST));

    // Starting the measurement ends a run, so the run starts after it.
    Command(ID_MENU_START);
    recorder->StartRecording();
    EXPECT_TRUE(WaitUntil([&] {
        const wxPlotCurve* curve = recorder->GetPanel(0)->GetCurve(0);
        return curve && curve->GetCount() >= 2;
    }, std::chrono::seconds(10))) << "running " << recorder->IsRecording() << ", track "
                                  << (window->GetRecordingTrack(0) != nullptr) << ", values "
                                  << window->GetDisplay()->GetUpdateCount(0) << ", last bin "
                                  << (window->GetRecordingTrack(0) ? window->GetRecordingTrack(0)->GetLastUsedBin() : 0);
    // While measuring the record items are disabled.
    menu = Panel(window, 0)->BuildContextMenu();
    EXPECT_FALSE(menu->IsEnabled(CUIContinuousNumericDisplayDCPanel::ID_MENU_RECORD_FIRST));
    Command(ID_MENU_STOP);
    recorder->StopRecording();

    // Three more results fill the slots; a fifth is refused.
    for (const wxChar* name : {wxS("X1"), wxS("X2"), wxS("X3")})
        window->ToggleRecording(wxString(name) + wxS("|W"), 1);
    EXPECT_TRUE(m_boxes.Boxes().empty());
    window->ToggleRecording(wxS("X4|W"), 1);
    ASSERT_EQ(m_boxes.Boxes().size(), 1u);
    EXPECT_EQ(m_boxes.Boxes()[0].text, wxS("Max. 4 results can be recorded"));
    EXPECT_EQ(m_boxes.Boxes()[0].caption, wxS("Error"));
    EXPECT_EQ(recorder->GetPanel(3)->GetPlotTitle(), wxS("X3 (Panel 2)"));

    // The same item again stops the recording and clears its panel.
    ChoosePanelItem(window, 0, CUIContinuousNumericDisplayDCPanel::ID_MENU_RECORD_FIRST);
    EXPECT_EQ(window->GetRecordingTrack(0), nullptr);
    EXPECT_EQ(recorder->GetPanel(0)->GetCurveCount(), 0);
    EXPECT_TRUE(recorder->GetPanel(0)->GetPlotTitle().empty());

    // Closing the window while recording ends the recorder with it.
    recorder->StartRecording();
    const size_t open = m_frame->GetMeasWindowCount();
    Command(ID_MENU_WINDOW_CLOSE);
    EXPECT_TRUE(WaitUntil([&] { return m_frame->GetMeasWindowCount() == open - 1; }));
}

// Unplugging the sensor the active window measures on while its result is
// recorded: the measurement and the recording stop, and the user is told so
// once, naming the sensor and its channel, in a message window that blocks
// nothing (no modal box, no nested event loop) and shows above the recorder.
TEST_F(NumericalRecordingTest, UnpluggingTheMeasuredSensorSaysOnceWhichSensorWentAndWhatStopped)
{
    SetCarrier("100001", 1e-3);
    CUIContinuousNumericalFrame* window = OpenFromMenu(ID_MENU_CONTINUOUS_WINDOW);
    ASSERT_NE(window, nullptr);
    Command(ID_MENU_RECORDER);
    CRecorderFrame* recorder = window->GetRecorderWindow();
    ASSERT_NE(recorder, nullptr);
    ChoosePanelItem(window, 0, CUIContinuousNumericDisplayDCPanel::ID_MENU_RECORD_FIRST);
    ASSERT_NE(window->GetRecordingTrack(0), nullptr);
    Command(ID_MENU_START);
    recorder->StartRecording();
    ASSERT_TRUE(WaitForValues(window, 0, 2));
    ASSERT_TRUE(recorder->IsRecording());
    ASSERT_TRUE(m_frame->GetSensorMessageWindows().empty());

    // Another sensor is plugged in right after: its scan may come while the
    // first one's merge still runs and finds the sensor gone once more.
    ASSERT_EQ(KylSimUnplug("100001"), KYL_SUCCESS);
    ASSERT_EQ(KylSimPlug("KYL-18P", "100003"), KYL_SUCCESS);
    // Settled once the list holds the new sensor in place of the old: the
    // driver tells of both on a thread of its own, so the list may still be
    // the old one, and settled, when the wait begins.
    const auto connected = [&](const char* serial)
    {
        for (CChannelNode* node = m_frame->GetFirstChannelNode(); node; node = node->GetNextConnectedNode())
            if (node->GetSensorDescription(false).Contains(wxString::FromAscii(serial)))
                return true;
        return false;
    };
    ASSERT_TRUE(WaitUntil(
        [&] {
            return Settled(2) && !m_frame->IsDeviceChainRunning() && connected("100003") && !connected("100001");
        },
        std::chrono::seconds(30)));
    DispatchPendingEvents();

    const std::vector<CSensorMessageWindow*> shown = m_frame->GetSensorMessageWindows();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0]->GetTitle(), wxS("Attention"));
    EXPECT_EQ(shown[0]->GetMessageText(),
              wxS("Sensor 'H&V KYL-18P,100001,USB (Legacy)' of channel A was "
                  "disconnected.\nIts measurement and the recording have stopped. The windows keep its "
                  "measurements for when it is connected again."));
    EXPECT_FALSE(shown[0]->IsModal());
    // The recorder stays on top: so does the message, or it would open under
    // the recorder.
    EXPECT_TRUE(recorder->IsShown());
    EXPECT_TRUE(shown[0]->HasFlag(wxSTAY_ON_TOP));
    EXPECT_FALSE(recorder->IsRecording());
    EXPECT_FALSE(window->IsMeasuring(0));
    EXPECT_TRUE(m_boxes.Boxes().empty());
    shown[0]->Close();
    DispatchPendingEvents();
    Command(ID_MENU_STOP);
}

TEST_F(NumericalRecordingTest, ScaleEntryClampsSeparatesAndRestores)
{
    CUIContinuousNumericalFrame* window = OpenFromMenu(ID_MENU_CONTINUOUS_WINDOW);
    ASSERT_NE(window, nullptr);
    CUIContinuousNumericDisplayDCPanel* panel = Panel(window, 0);
    ASSERT_EQ(panel->GetScaleUnit(), wxS("dBm"));
    // The boxes are the analog meter's.
    panel->SetScaleEntryShown(1);
    panel->SetScaleRange(-40.0, 40.0);
    const wxString upper = panel->GetRememberedScaleText(1);

    EnterScale(panel, CUIContinuousNumericDisplayDCPanel::ID_LOWER_SCALE, wxS("-50 dBm"));
    double lower = 0.0;
    ASSERT_TRUE(panel->ParseScaleText(panel->GetRememberedScaleText(0), &lower));
    EXPECT_NEAR(lower, -50.0, 1e-9);
    EXPECT_EQ(panel->GetRememberedScaleText(1), upper);

    const wxString before[2] = {panel->GetRememberedScaleText(0), panel->GetRememberedScaleText(1)};
    for (const wxChar* bad : {wxS("abc"), wxS("nan"), wxS("--5")})
    {
        EnterScale(panel, CUIContinuousNumericDisplayDCPanel::ID_UPPER_SCALE, bad);
        EXPECT_EQ(panel->GetUpperScaleText(), before[1]) << bad;
        EXPECT_EQ(panel->GetLowerScaleText(), before[0]) << bad;
    }
    // Too large for a double: the unit's highest value.
    EnterScale(panel, CUIContinuousNumericDisplayDCPanel::ID_UPPER_SCALE, wxS("1e999"));
    double minimum = 0.0;
    double maximum = 0.0;
    ASSERT_TRUE(GetLimitRangeOfUnit(wxS("dBm"), minimum, maximum));
    double upperShown = 0.0;
    ASSERT_TRUE(panel->ParseScaleText(panel->GetUpperScaleText(), &upperShown));
    EXPECT_NEAR(upperShown, maximum, 1e-9);

    // A lower limit just above the upper one ends 0.01 above it, unswapped.
    panel->SetScaleRange(-40.0, 10.0);
    EnterScale(panel, CUIContinuousNumericDisplayDCPanel::ID_LOWER_SCALE, wxS("10.005 dBm"));
    double low = 0.0;
    double high = 0.0;
    ASSERT_TRUE(panel->ParseScaleText(panel->GetRememberedScaleText(0), &low));
    ASSERT_TRUE(panel->ParseScaleText(panel->GetRememberedScaleText(1), &high));
    EXPECT_NEAR(high, 10.0, 1e-9);
    EXPECT_NEAR(low, 10.01, 1e-3);

    // Auto without a value changes nothing.
    const wxString kept[2] = {panel->GetRememberedScaleText(0), panel->GetRememberedScaleText(1)};
    wxCommandEvent autoClick(wxEVT_BUTTON, CUIContinuousNumericDisplayDCPanel::ID_AUTO_SCALE);
    panel->GetEventHandler()->ProcessEvent(autoClick);
    EXPECT_EQ(panel->GetRememberedScaleText(0), kept[0]);
    EXPECT_EQ(panel->GetRememberedScaleText(1), kept[1]);
}

TEST_F(NumericalRecordingTest, ErrorIconPopupsKeepTheThreeSecondRule)
{
    CUIContinuousNumericalFrame* window = OpenFromMenu(ID_MENU_CONTINUOUS_WINDOW);
    ASSERT_NE(window, nullptr);
    CUIContinuousNumericDisplayDCPanel* panel = Panel(window, 0);
    auto clock = MakeFakeMessageClock(1000);
    panel->SetPopupClock(clock);
    auto showError = [&] {
        CCSLock guard(CS_CATEGORY_NUMERIC_PANEL, panel->GetLock(), "test", __LINE__);
        panel->ShowErrorIcon(true, 7, nullptr);
    };
    const int before = panel->GetPostedPopupCount();
    showError();
    clock->Advance(2);
    showError();
    EXPECT_EQ(panel->GetPostedPopupCount(), before + 1);
    clock->Advance(1);
    showError();
    EXPECT_EQ(panel->GetPostedPopupCount(), before + 2);
    // A clock set back posts nothing.
    clock->Set(10);
    showError();
    EXPECT_EQ(panel->GetPostedPopupCount(), before + 2);

    // Hovering over the shown icon posts every time.
    const wxRect icon = panel->GetWidget(CUIContinuousNumericDisplayDCPanel::W_ERROR).GetRect();
    for (int i = 0; i < 2; ++i)
    {
        wxMouseEvent move(wxEVT_MOTION);
        move.SetPosition(wxPoint(icon.x + icon.width / 2, icon.y + icon.height / 2));
        panel->GetEventHandler()->ProcessEvent(move);
    }
    EXPECT_EQ(panel->GetPostedPopupCount(), before + 4);
    DispatchPendingEvents();
}
