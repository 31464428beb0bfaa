// The main window's measurement windows under a real display: opening by
// command, titles and serial numbers, the limit of four, the Window menu,
// activation, arranging, closing, and the frame's own notifications.
#include "../MeasWindowTestSupport.h"

#include "HelpTopic.h"
#include "MeasWindowPlacement.h"
#include "MEVAHelp.h"
#include "ProgramDialog.h"
#include "RecorderFrame.h"

#include <wx/aui/auibook.h>
#include <wx/dialog.h>
#include <wx/menu.h>
#include <wx/toolbar.h>
#include <wx/weakref.h>

#include <cstdlib>

using namespace HvTest;

namespace
{
class MeasWindowListTest : public CMeasWindowsTest
{
protected:
    wxString Title(size_t position)
    {
        CMeasWindowData* record = m_frame->GetMeasWindowRecord(position);
        return record && record->GetFrame() ? record->GetFrame()->GetTitle() : wxString();
    }
    bool MenuEnabled(int id) { return m_frame->GetMenuBar()->IsEnabled(id); }
    bool ToolEnabled(int id) { return m_frame->GetToolBar()->GetToolEnabled(id); }
    void ExpectOpenCommandsEnabled(bool enabled)
    {
        for (int id : {ID_MENU_TRACE_WINDOW, ID_MENU_STATISTICS_WINDOW, ID_MENU_CONTINUOUS_WINDOW, ID_MENU_GATED_WINDOW,
                       ID_MENU_BURST_AVERAGE_WINDOW, ID_MENU_TIMESLOT_WINDOW})
            EXPECT_EQ(MenuEnabled(id), enabled) << id;
        for (int id : {ID_TOOL_TRACE, ID_TOOL_CONTINUOUS, ID_TOOL_BURST_AVERAGE, ID_TOOL_GATED, ID_TOOL_TIMESLOT,
                       ID_TOOL_STATISTICS})
            EXPECT_EQ(ToolEnabled(id), enabled) << id;
    }
    // Client-area rectangle of a window.
    wxRect RectInClient(IMeasWindow* window)
    {
        wxWindow* client = m_frame->GetClientWindow();
        const wxPoint origin = client->ScreenToClient(window->GetFrame()->GetScreenPosition());
        return wxRect(origin, window->GetFrame()->GetSize());
    }
};
} // namespace

TEST_F(MeasWindowListTest, FourWindowsOpenWithNumberedTitlesAndAFifthIsRefusedSilently)
{
    for (int id : {ID_MENU_CONTINUOUS_WINDOW, ID_TOOL_CONTINUOUS, ID_MENU_CONTINUOUS_WINDOW, ID_TOOL_CONTINUOUS})
        Command(id);
    ASSERT_EQ(m_frame->GetMeasWindowCount(), 4u);
    for (size_t position = 0; position < 4; ++position)
        EXPECT_EQ(Title(position).BeforeFirst(wxS('(')).Trim(),
                  wxString::Format(wxS("Continuous Window %d"), static_cast<int>(position) + 1));
    EXPECT_EQ(m_frame->GetOpenWindowCount(MEAS_WINDOW_CONTINUOUS), 4);
    EXPECT_TRUE(m_frame->IsTaskModified());
    ExpectOpenCommandsEnabled(false);

    Command(ID_MENU_CONTINUOUS_WINDOW);
    EXPECT_EQ(m_frame->GetMeasWindowCount(), 4u);
    EXPECT_EQ(m_frame->GetWindowSerial(MEAS_WINDOW_CONTINUOUS), 4);
    EXPECT_TRUE(m_boxes.Boxes().empty());

    // A close makes room; the serial number goes on.
    Command(ID_MENU_WINDOW_CLOSE);
    EXPECT_EQ(m_frame->GetMeasWindowCount(), 3u);
    ExpectOpenCommandsEnabled(true);
    Command(ID_MENU_CONTINUOUS_WINDOW);
    ASSERT_EQ(m_frame->GetMeasWindowCount(), 4u);
    EXPECT_EQ(Title(3), wxS("Continuous Window 5"));
}

TEST_F(MeasWindowListTest, AKindWithoutACreatorOpensNothingAndCountsNothing)
{
    // A kind whose creator is taken away opens nothing.
    m_frame->GetMeasWindowFactory().Register(MEAS_WINDOW_STATISTICS, MeasWindowCreator());
    EXPECT_EQ(m_frame->NewMeasurementFrame(MEAS_WINDOW_STATISTICS), nullptr);
    EXPECT_EQ(m_frame->GetMeasWindowCount(), 0u);
    EXPECT_EQ(m_frame->GetOpenWindowCount(MEAS_WINDOW_STATISTICS), 0);
    EXPECT_EQ(m_frame->GetWindowSerial(MEAS_WINDOW_STATISTICS), 0);
    EXPECT_EQ(m_frame->NewMeasurementFrame(9), nullptr);
    EXPECT_FALSE(m_frame->IsTaskModified());
}

TEST_F(MeasWindowListTest, WindowMenuListsTheTitlesAndChecksTheActiveWindow)
{
    CTestNumericWindow* first = OpenNumeric();
    CTestTraceWindow* trace = OpenTrace();
    CTestNumericWindow* second = OpenNumeric();
    ASSERT_TRUE(first && trace && second);
    wxMenuBar* menuBar = m_frame->GetMenuBar();
    for (int position = 0; position < 3; ++position)
    {
        wxMenuItem* item = menuBar->FindItem(ID_MENU_ACTIVATE_WINDOW_FIRST + position);
        ASSERT_NE(item, nullptr) << position;
        EXPECT_TRUE(item->IsRadio());
        EXPECT_EQ(item->GetItemLabelText(), Title(static_cast<size_t>(position)));
        EXPECT_EQ(item->GetHelp(), wxS("Activate Measurement Window"));
    }
    EXPECT_EQ(menuBar->FindItem(ID_MENU_ACTIVATE_WINDOW_FIRST + 3), nullptr);
    EXPECT_TRUE(MenuEnabled(ID_MENU_WINDOW_NEXT));
    EXPECT_TRUE(MenuEnabled(ID_MENU_WINDOW_TILE));

    // The entry activates its window; opening a menu checks the active one.
    Command(ID_MENU_ACTIVATE_WINDOW_FIRST + 1);
    EXPECT_EQ(m_frame->GetActiveChild(), trace->GetFrame());
    wxMenuEvent open(wxEVT_MENU_OPEN, wxID_ANY, m_frame->GetMenuBar()->GetMenu(0));
    m_frame->GetEventHandler()->ProcessEvent(open);
    EXPECT_TRUE(menuBar->FindItem(ID_MENU_ACTIVATE_WINDOW_FIRST + 1)->IsChecked());

    // Closing the last window empties the menu and disables its commands.
    Command(ID_MENU_WINDOW_CLOSE_ALL);
    EXPECT_EQ(menuBar->FindItem(ID_MENU_ACTIVATE_WINDOW_FIRST), nullptr);
    EXPECT_FALSE(MenuEnabled(ID_MENU_WINDOW_TILE));
    EXPECT_FALSE(MenuEnabled(ID_MENU_WINDOW_NEXT));
    EXPECT_EQ(m_frame->GetCascadeIndex(), 0);
}

TEST_F(MeasWindowListTest, ActivationMarksTheOthersPendingOnceAndClearsTheActivatedOne)
{
    CTestNumericWindow* first = OpenNumeric();
    CTestTraceWindow* trace = OpenTrace();
    CTestNumericWindow* last = OpenNumeric();
    ASSERT_TRUE(first && trace && last);
    // The newest window is the active one.
    EXPECT_TRUE(IsPending(first));
    EXPECT_TRUE(IsPending(trace));
    EXPECT_FALSE(IsPending(last));

    Activate(first);
    Activate(trace);
    Activate(first);
    EXPECT_FALSE(IsPending(first));
    for (IMeasWindow* window : {static_cast<IMeasWindow*>(trace), static_cast<IMeasWindow*>(last)})
    {
        wxString title = window->GetFrame()->GetTitle();
        EXPECT_EQ(title.Replace(PENDING_TITLE_SUFFIX, wxEmptyString), 1u) << title;
        EXPECT_TRUE(IsPending(window));
    }
    // The Window menu follows the titles.
    EXPECT_EQ(m_frame->GetMenuBar()->FindItem(ID_MENU_ACTIVATE_WINDOW_FIRST + 2)->GetItemLabelText(),
              last->GetTitle());

    // A deactivation changes nothing.
    wxCommandEvent deactivated(wxEVT_BUTTON, NOTIFY_FRAME_WINDOW_ACTIVATED);
    deactivated.SetInt(0);
    deactivated.SetEventObject(first);
    m_frame->GetEventHandler()->ProcessEvent(deactivated);
    EXPECT_FALSE(IsPending(first));
}

TEST_F(MeasWindowListTest, ANewWindowTakesItsSetUpFromTheChannelsOrFromTheWindowActiveBefore)
{
    CTestNumericWindow* first = OpenNumeric();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->ConfigExchanges, 1);
    EXPECT_EQ(first->CopiedFrom, nullptr);
    first->BindMeasurement(2, wxS("B"));

    CTestTraceWindow* trace = OpenTrace();
    ASSERT_NE(trace, nullptr);
    EXPECT_EQ(trace->Loads, 1);

    // The trace window was active: the copy comes from the other window of
    // the kind.
    CTestNumericWindow* second = OpenNumeric();
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(second->CopiedFrom, static_cast<INumericConfigWindow*>(first));
    EXPECT_EQ(second->Entities.MeasEntities[2].SelectedChannel, wxS("B"));
    EXPECT_EQ(second->ConfigExchanges, 0);
}

TEST_F(MeasWindowListTest, TileSplitsTheWindowsIntoTheCellsAndCascadeGathersThem)
{
    wxAuiNotebook* notebook = m_frame->GetNotebook();
    const wxSize client = notebook->GetClientSize();
    // A tab row, borders and sashes lie between a cell and its page.
    const int slack = 60;
    const auto inCell = [&](IMeasWindow* window, int cell, const wxSize& cellSize) {
        const wxRect rect = RectInClient(window);
        const wxPoint origin = TileCellOrigin(cell, cellSize);
        return std::abs(rect.x - origin.x) <= slack && std::abs(rect.y - origin.y) <= slack &&
               std::abs(rect.width - cellSize.x) <= slack && std::abs(rect.height - cellSize.y) <= slack;
    };
    const auto expectCell = [&](IMeasWindow* window, int cell, const wxSize& cellSize) {
        const wxRect rect = RectInClient(window);
        const wxPoint origin = TileCellOrigin(cell, cellSize);
        EXPECT_NEAR(rect.x, origin.x, slack) << cell;
        EXPECT_NEAR(rect.y, origin.y, slack) << cell;
        EXPECT_NEAR(rect.width, cellSize.x, slack) << cell;
        EXPECT_NEAR(rect.height, cellSize.y, slack) << cell;
    };

    CTestNumericWindow* first = OpenNumeric();
    ASSERT_NE(first, nullptr);
    Command(ID_MENU_WINDOW_TILE);
    WaitUntil([&] { return inCell(first, 0, client); });
    expectCell(first, 0, client);

    CTestNumericWindow* second = OpenNumeric();
    ASSERT_NE(second, nullptr);
    ASSERT_TRUE(WaitUntilActive(second));
    Command(ID_MENU_WINDOW_TILE);
    // Two side by side, the active (newest) one on the left.
    const wxSize pair = ComputeTileCellSize(client, 2);
    WaitUntil([&] { return inCell(second, 0, pair) && inCell(first, 1, pair); });
    expectCell(second, 0, pair);
    expectCell(first, 1, pair);

    CTestTraceWindow* third = OpenTrace();
    CTestNumericWindow* fourth = OpenNumeric();
    ASSERT_TRUE(third && fourth);
    ASSERT_TRUE(Activate(second));
    Command(ID_MENU_WINDOW_TILE);
    const wxSize quadrant = m_frame->ComputeTileCell();
    EXPECT_EQ(quadrant, ComputeTileCellSize(client, 4));
    WaitUntil([&] {
        return inCell(second, 0, quadrant) && inCell(first, 1, quadrant) && inCell(third, 2, quadrant) &&
               inCell(fourth, 3, quadrant);
    });
    // The active window is the anchor; the others follow in list order.
    expectCell(second, 0, quadrant);
    expectCell(first, 1, quadrant);
    expectCell(third, 2, quadrant);
    expectCell(fourth, 3, quadrant);
    EXPECT_EQ(m_frame->GetActiveChild(), second->GetFrame());

    ASSERT_TRUE(Activate(third));
    Command(ID_MENU_WINDOW_CASCADE);
    wxAuiTabCtrl* tabs = nullptr;
    int index = 0;
    ASSERT_TRUE(notebook->FindTab(third, &tabs, &index));
    for (IMeasWindow* window : {static_cast<IMeasWindow*>(first), static_cast<IMeasWindow*>(second),
                                static_cast<IMeasWindow*>(fourth)})
    {
        wxAuiTabCtrl* other = nullptr;
        ASSERT_TRUE(notebook->FindTab(window->GetFrame(), &other, &index));
        EXPECT_EQ(other, tabs);
    }
    EXPECT_EQ(m_frame->GetActiveChild(), third->GetFrame());
    EXPECT_FALSE(IsPending(third));
}

TEST_F(MeasWindowListTest, CloseBoxCloseAndCloseAllStoreTheSetUpAndShutTheWindowsDown)
{
    CTestTraceWindow* trace = OpenTrace();
    CTestNumericWindow* numeric = OpenNumeric();
    CTestTraceWindow* other = OpenTrace();
    ASSERT_TRUE(trace && numeric && other);
    wxWeakRef<wxWindow> numericAlive(numeric);

    // The close box: the window asks the main window to close it.
    trace->Close();
    EXPECT_EQ(m_frame->GetMeasWindowCount(), 2u);
    EXPECT_EQ(trace->StoredAt, 0);
    EXPECT_EQ(trace->ShutDowns, 1);
    EXPECT_EQ(m_frame->GetOpenWindowCount(MEAS_WINDOW_TRACE), 1);
    // Its successor in the list became the active window.
    EXPECT_EQ(m_frame->GetActiveChild(), numeric->GetFrame());
    EXPECT_FALSE(IsPending(numeric));
    DispatchPendingEvents();

    // Close: the active window; it goes at the next idle time.
    Command(ID_MENU_WINDOW_CLOSE);
    ASSERT_EQ(m_frame->GetMeasWindowCount(), 1u);
    EXPECT_EQ(m_frame->GetMeasWindowRecord(0)->GetWindow(), other);
    EXPECT_TRUE(WaitUntil([&] { return !numericAlive; }));

    // Close All also when the save question is cancelled.
    m_frame->SetTaskModified(true);
    m_boxes.SetAnswer(wxCANCEL);
    wxCommandEvent closeAll(wxEVT_MENU, ID_MENU_WINDOW_CLOSE_ALL);
    m_frame->GetEventHandler()->ProcessEvent(closeAll);
    EXPECT_EQ(m_frame->GetMeasWindowCount(), 0u);
    EXPECT_EQ(other->ShutDowns, 1);
    EXPECT_EQ(other->StoredAt, 0);
    EXPECT_EQ(m_frame->GetOpenWindowCount(), 0);
    EXPECT_FALSE(m_frame->IsMeasuring());
    EXPECT_EQ(m_frame->GetNotebook()->GetPageCount(), 0u);
}

TEST_F(MeasWindowListTest, TheDefaultWindowOpensAndStarts)
{
    ASSERT_EQ(m_frame->OpenDefaultWindow(), 1);
    ASSERT_EQ(m_frame->GetMeasWindowCount(), 1u);
    EXPECT_EQ(m_frame->GetMeasWindowRecord(0)->GetWindowKind(), MEAS_WINDOW_CONTINUOUS);
    EXPECT_TRUE(m_frame->IsMeasuring());
    // The program's own window is no change of the task; it can be saved.
    EXPECT_FALSE(m_frame->IsTaskModified());
    EXPECT_TRUE(MenuEnabled(ID_MENU_SAVE_TASK_AS));
    EXPECT_FALSE(MenuEnabled(ID_MENU_START));
    EXPECT_TRUE(MenuEnabled(ID_MENU_STOP));
    EXPECT_FALSE(ToolEnabled(ID_TOOL_START));
    EXPECT_TRUE(ToolEnabled(ID_TOOL_STOP));
    EXPECT_FALSE(MenuEnabled(ID_MENU_VISA_SENSORS));

    Command(ID_TOOL_STOP);
    EXPECT_FALSE(m_frame->IsMeasuring());
    EXPECT_TRUE(MenuEnabled(ID_MENU_START));
    EXPECT_FALSE(ToolEnabled(ID_TOOL_STOP));
}

// The tools follow the measuring state from idle time; the measurement
// windows' controls get no update-UI events, which nothing of them uses.
TEST_F(MeasWindowListTest, IdleTimeUpdatesTheToolsAndLeavesTheWindowsControlsOut)
{
    ASSERT_EQ(m_frame->OpenDefaultWindow(), 1);
    wxWindow* page = m_frame->GetNotebook()->GetPage(0);
    ASSERT_NE(page, nullptr);
    // The main window hands its own update-UI events (of its tools) to the
    // active window as well; only those of the window's controls count.
    auto pageUpdates = std::make_shared<int>(0);
    page->Bind(wxEVT_UPDATE_UI, [pageUpdates, page](wxUpdateUIEvent& event) {
        for (auto* w = wxDynamicCast(event.GetEventObject(), wxWindow); w; w = w->GetParent())
            if (w == page)
                ++*pageUpdates;
        event.Skip();
    });
    m_frame->GetToolBar()->EnableTool(ID_TOOL_START, true);
    ASSERT_TRUE(WaitUntil([&] {
        wxTheApp->ProcessIdle();
        return !ToolEnabled(ID_TOOL_START);
    }));
    EXPECT_EQ(*pageUpdates, 0);
}

TEST_F(MeasWindowListTest, StopWithAChannelNameKeepsMeasuringAndStopsOnlyThatChannelEverywhere)
{
    CTestTraceWindow* trace = OpenTrace();
    CTestNumericWindow* numeric = OpenNumeric();
    ASSERT_TRUE(trace && numeric);
    Command(ID_MENU_START);
    ASSERT_TRUE(m_frame->IsMeasuring());
    Command(ID_MENU_STOP, wxS("A"));
    EXPECT_TRUE(m_frame->IsMeasuring());
    ASSERT_EQ(trace->Stops.size(), 1u);
    EXPECT_EQ(trace->Stops[0], wxS("A"));
    EXPECT_EQ(trace->PreparedStops, 1);
    Command(ID_MENU_STOP, wxS("None"));
    EXPECT_FALSE(m_frame->IsMeasuring());
    ASSERT_EQ(trace->Stops.size(), 2u);
    EXPECT_TRUE(trace->Stops[1].empty());
}

TEST_F(MeasWindowListTest, WithoutAUsableChannelTheOpenSettingsDialogsEndAsCancelled)
{
    std::vector<int> cancelled;
    const auto makeDialog = [&](int tag) {
        auto* dialog = new CProgramDialog(m_frame, wxID_ANY, wxS("settings"));
        dialog->Bind(wxEVT_BUTTON, [&cancelled, tag](wxCommandEvent&) { cancelled.push_back(tag); }, wxID_CANCEL);
        dialog->Show();
        return dialog;
    };
    wxDialog* assignment = makeDialog(7);
    wxDialog* trigger = makeDialog(1);
    wxDialog* gates = makeDialog(9);
    m_frame->SetSettingsDialog(CUIMainFrame::DIALOG_CHANNEL_ASSIGNMENT, assignment);
    m_frame->SetSettingsDialog(CUIMainFrame::DIALOG_TRIGGER, trigger);
    m_frame->SetSettingsDialog(CUIMainFrame::DIALOG_GATES, gates);

    // Every channel goes: the channel-dependent controls queue the close.
    ASSERT_EQ(KylSimUnplug("100001"), KYL_SUCCESS);
    ASSERT_EQ(KylSimUnplug("100002"), KYL_SUCCESS);
    ASSERT_TRUE(WaitUntil([&] { return !cancelled.empty() && Settled(0); }, std::chrono::seconds(30)));
    EXPECT_EQ(cancelled, (std::vector<int>{1, 7}));
    EXPECT_FALSE(trigger->IsShown());
    EXPECT_EQ(m_frame->GetSettingsDialog(CUIMainFrame::DIALOG_TRIGGER), nullptr);
    EXPECT_EQ(m_frame->GetSettingsDialog(CUIMainFrame::DIALOG_CHANNEL_ASSIGNMENT), nullptr);
    // The gates dialog does not depend on a channel.
    EXPECT_EQ(m_frame->GetSettingsDialog(CUIMainFrame::DIALOG_GATES), gates);
    EXPECT_FALSE(ToolEnabled(ID_TOOL_CHANNEL_SETTINGS));
    for (wxDialog* dialog : {assignment, trigger, gates})
        dialog->Destroy();
}

TEST_F(MeasWindowListTest, HintHelpAndRecorderCommands)
{
    wxCommandEvent empty(wxEVT_BUTTON, NOTIFY_FRAME_SHOW_HINT);
    m_frame->GetEventHandler()->ProcessEvent(empty);
    wxCommandEvent hint(wxEVT_BUTTON, NOTIFY_FRAME_SHOW_HINT);
    hint.SetString(wxS("Maximum will be clipped"));
    m_frame->GetEventHandler()->ProcessEvent(hint);
    ASSERT_EQ(m_boxes.Boxes().size(), 1u);
    EXPECT_EQ(m_boxes.Boxes()[0].caption, wxS("Hint"));
    EXPECT_EQ(m_boxes.Boxes()[0].text, wxS("Maximum will be clipped"));

    std::vector<int> topics;
    SetHelpTopicHandler([&topics](int topic) { topics.push_back(topic); });
    Command(ID_MENU_HELP_INDEX);
    Command(ID_TOOL_HELP);
    SetHelpTopicHandler(nullptr);
    EXPECT_EQ(topics, (std::vector<int>{HELP_TOPIC_MAIN_WINDOW, HELP_TOPIC_MAIN_WINDOW}));

    // The recorder belongs to the continuous window, not to the trace window.
    CTestNumericWindow* numeric = OpenNumeric();
    ASSERT_NE(numeric, nullptr);
    EXPECT_TRUE(MenuEnabled(ID_MENU_RECORDER));
    CRecorderFrame* recorder = numeric->GetRecorderWindow();
    Command(ID_TOOL_RECORDER);
    EXPECT_TRUE(WaitUntil([recorder] { return recorder->IsShown(); }));
    SettleDisplay();
    Command(ID_MENU_RECORDER);
    EXPECT_TRUE(WaitUntil([recorder] { return !recorder->IsShown(); }));
    OpenTrace();
    EXPECT_FALSE(MenuEnabled(ID_MENU_RECORDER));
    EXPECT_FALSE(ToolEnabled(ID_TOOL_RECORDER));
}

TEST_F(MeasWindowListTest, OkInTheVisaSensorListScansTheDevicesAgain)
{
    const auto runDialog = [this](int answer) {
        wxTheApp->CallAfter([answer] {
            for (wxWindow* window : wxTopLevelWindows)
                if (auto* dialog = dynamic_cast<wxDialog*>(window); dialog && dialog->IsModal())
                {
                    EXPECT_EQ(dialog->GetTitle(), wxS("VISA Sensor Configuration"));
                    dialog->EndModal(answer);
                }
        });
        wxCommandEvent command(wxEVT_MENU, ID_MENU_VISA_SENSORS);
        m_frame->GetEventHandler()->ProcessEvent(command);
    };
    runDialog(wxID_CANCEL);
    EXPECT_EQ(m_frame->GetPendingDeviceChangeCount(), 0);
    runDialog(wxID_OK);
    EXPECT_EQ(m_frame->GetPendingDeviceChangeCount(), 1);
    EXPECT_TRUE(WaitUntil([this] { return Settled(2); }, std::chrono::seconds(30)));
}

TEST_F(MeasWindowListTest, TheDialogCommandsFollowTheKindOfTheActiveWindow)
{
    // What the update-UI handler answers for an item; -1 when it leaves it as it is.
    const auto answer = [this](int id) {
        wxUpdateUIEvent event(id);
        m_frame->GetEventHandler()->ProcessEvent(event);
        return event.GetSetEnabled() ? static_cast<int>(event.GetEnabled()) : -1;
    };
    const int items[] = {ID_MENU_TIMESLOT_DIALOG,      ID_MENU_GATES_DIALOG,      ID_MENU_PULSE_DIALOG,
                         ID_MENU_BURST_AVERAGE_DIALOG, ID_MENU_CONTINUOUS_DIALOG, ID_MENU_STATISTICS_DIALOG};
    for (int id : items)
        EXPECT_EQ(answer(id), -1) << id;

    OpenTrace();
    const int forTrace[] = {1, 1, 1, 0, 0, 0};
    for (size_t i = 0; i < 6; ++i)
        EXPECT_EQ(answer(items[i]), forTrace[i]) << items[i];
    const auto triggerMasterEnabled = [this, &answer] {
        answer(ID_MENU_TRIGGER_SETTINGS);
        return m_frame->GetMenuBar()->IsEnabled(ID_MENU_TRIGGER_MASTER_SYNC);
    };
    EXPECT_TRUE(triggerMasterEnabled());

    OpenNumeric();
    const int forContinuous[] = {0, 0, 0, 0, 1, 0};
    for (size_t i = 0; i < 6; ++i)
        EXPECT_EQ(answer(items[i]), forContinuous[i]) << items[i];
    EXPECT_FALSE(triggerMasterEnabled());
}
