// What the screen shows while the main window replaces or switches its
// measurement windows, with the program's own windows on the simulated
// sensors "A" and "B", measuring: a task file opened by File > Open is
// drawn once it stands whole (the windows before stay on screen until
// then, never a half-built or empty client area); no drawing meets a part
// of the main window frozen by the toolkit (which draws a frozen window as
// its empty background: a blank flash); the window a command brings to the
// top measures at once; and a box that a task load shows lets the windows
// behind it draw while it is open.
#include "../TaskFileWindowsFixture.h"

#include "CountedSleep.h"
#include "DialogAnsweredWhen.h"
#include "RecordingFileChoosers.h"
#include "WindowDraws.h"

#include <wx/aui/tabmdi.h>
#include <wx/file.h>
#include <wx/weakref.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <set>
#include <string>
#include <vector>

using namespace HvTest;

namespace
{
// What one drawing of the main window showed.
struct SDrawn
{
    size_t Windows = 0;
    size_t OfTheOldTask = 0;
    bool Tiled = false;
    bool ClientFrozen = false;
};

class DrawnOnceTest : public CTaskFileWindowsTest
{
protected:
    // Four windows of four kinds, measuring, the time-slot window active.
    void OpenFourMeasuringWindows()
    {
        for (int id : {ID_MENU_CONTINUOUS_WINDOW, ID_MENU_TRACE_WINDOW, ID_MENU_STATISTICS_WINDOW,
                       ID_MENU_TIMESLOT_WINDOW})
            Command(id);
        ASSERT_EQ(4u, m_frame->GetMeasWindowCount());
        if (!m_frame->IsMeasuring())
            Command(ID_MENU_START);
        ASSERT_TRUE(m_frame->IsMeasuring());
        IMeasWindow* active = m_frame->GetActiveMeasWindowEntry();
        ASSERT_TRUE(active && WaitUntil([active] { return !IsPending(active); }));
    }

    std::set<const wxWindow*> WindowFrames() const
    {
        std::set<const wxWindow*> frames;
        for (size_t position = 0; position < m_frame->GetMeasWindowCount(); ++position)
            frames.insert(m_frame->GetMeasWindowRecord(position)->GetFrame());
        return frames;
    }

    // Notes what each drawing of the main window shows.
    std::unique_ptr<CWindowDraws> WatchDrawing(const std::set<const wxWindow*>& oldTask)
    {
        return std::make_unique<CWindowDraws>(m_frame, [this, oldTask] {
            SDrawn drawn;
            drawn.Windows = m_frame->GetMeasWindowCount();
            for (const wxWindow* frame : WindowFrames())
                drawn.OfTheOldTask += oldTask.count(frame);
            drawn.Tiled = m_frame->AreMeasWindowsTiled();
            drawn.ClientFrozen = m_frame->GetClientWindow() && m_frame->GetClientWindow()->IsFrozen();
            m_drawn.push_back(drawn);
        });
    }

    static std::string Describe(const SDrawn& drawn)
    {
        return std::to_string(drawn.Windows) + " windows, " + std::to_string(drawn.OfTheOldTask) +
               " of the task before" + (drawn.Tiled ? ", tiled" : "") + (drawn.ClientFrozen ? ", frozen" : "");
    }

    // The drawings that met the client area frozen.
    std::vector<std::string> FrozenDrawings() const
    {
        std::vector<std::string> frozen;
        for (const SDrawn& drawn : m_drawn)
            if (drawn.ClientFrozen)
                frozen.push_back(Describe(drawn));
        return frozen;
    }

    std::vector<SDrawn> m_drawn;
};

TEST_F(DrawnOnceTest, AnOpenedTaskIsDrawnOnceItStandsWhole)
{
    OpenFourMeasuringWindows();
    Command(ID_MENU_WINDOW_TILE);
    const wxString path = m_files.SaveAs(*m_frame, "tiled.tsk");
    const std::set<const wxWindow*> oldTask = WindowFrames();
    const auto draws = WatchDrawing(oldTask);
    ASSERT_TRUE(draws->IsWatching());
    CRecordingFileChoosers chooser;
    chooser.QueueAnswer(path);
    m_frame->SetTaskModified(false);

    wxCommandEvent open(wxEVT_MENU, ID_MENU_OPEN_TASK);
    m_frame->GetEventHandler()->ProcessEvent(open);
    // The task's windows, drawn.
    const auto drawnWhole = [this] {
        return !m_drawn.empty() && m_drawn.back().Windows == 4 && m_drawn.back().OfTheOldTask == 0 &&
               m_drawn.back().Tiled;
    };
    ASSERT_TRUE(WaitUntil(drawnWhole, std::chrono::seconds(20)));

    // Every drawing showed the four windows before, or the four of the file
    // tiled: none a client area emptied or filled only in part.
    for (const SDrawn& drawn : m_drawn)
    {
        const bool before = drawn.Windows == 4 && drawn.OfTheOldTask == 4;
        const bool after = drawn.Windows == 4 && drawn.OfTheOldTask == 0 && drawn.Tiled;
        EXPECT_TRUE(before || after) << "a drawing showed " << Describe(drawn);
    }
    EXPECT_EQ(std::vector<std::string>(), FrozenDrawings());
    // The frame that ends the hold lays the windows out, then draws them:
    // the tabbed client's layout draws nothing by itself, once per tab row.
    EXPECT_EQ(0, draws->DrawnAmidLayout()) << "drawings while the frame laid the windows out";
    // The hold is over: the main window draws again when asked.
    const int drawsBefore = draws->Count();
    m_frame->Refresh();
    EXPECT_TRUE(WaitUntil([&] { return draws->Count() > drawsBefore; }));
}

// The windows of an opened task are built while the sensors of the task
// before send their last results, not after them: the GUI thread does not
// sit out the stop's whole drain, and the task's active window measures.
TEST_F(DrawnOnceTest, AnOpenedTasksWindowsAreBuiltWhileTheSensorsBeforeDrain)
{
    OpenFourMeasuringWindows();
    const wxString path = m_files.SaveAs(*m_frame, "measuring.tsk");
    CRecordingFileChoosers chooser;
    chooser.QueueAnswer(path);
    m_frame->SetTaskModified(false);

    const std::chrono::nanoseconds before = CountedSleep::ThisThreadTotal();
    wxCommandEvent open(wxEVT_MENU, ID_MENU_OPEN_TASK);
    m_frame->GetEventHandler()->ProcessEvent(open);
    const double sleptMs =
        std::chrono::duration_cast<std::chrono::microseconds>(CountedSleep::ThisThreadTotal() - before).count() /
        1000.0;

    EXPECT_LT(sleptMs, 50.0) << "ms the GUI thread slept while the task opened";
    ASSERT_EQ(4u, m_frame->GetMeasWindowCount());
    EXPECT_TRUE(m_frame->IsMeasuring());
    IMeasWindow* active = m_frame->GetActiveMeasWindowEntry();
    EXPECT_TRUE(active && WaitUntil([active] { return !IsPending(active); }));
}

// The windows of the task before are not taken apart between the opened
// task's first drawings, at the idle time after the load, but a moment
// later, out of sight meanwhile.
TEST_F(DrawnOnceTest, TheWindowsOfTheTaskBeforeGoOnceTheOpenedTasksStand)
{
    OpenFourMeasuringWindows();
    const wxString path = m_files.SaveAs(*m_frame, "replacing.tsk");
    std::vector<wxWeakRef<wxWindow>> before;
    for (const wxWindow* frame : WindowFrames())
        before.emplace_back(const_cast<wxWindow*>(frame));
    CRecordingFileChoosers chooser;
    chooser.QueueAnswer(path);
    m_frame->SetTaskModified(false);

    wxCommandEvent open(wxEVT_MENU, ID_MENU_OPEN_TASK);
    m_frame->GetEventHandler()->ProcessEvent(open);
    ASSERT_EQ(4u, m_frame->GetMeasWindowCount());
    // The toolkit's idle time, which destroys what it was told to.
    wxTheApp->ProcessIdle();

    for (const wxWeakRef<wxWindow>& frame : before)
    {
        ASSERT_TRUE(frame) << "a window of the task before was destroyed at the first idle time";
        EXPECT_FALSE(frame->IsShownOnScreen()) << frame->GetLabel();
        EXPECT_EQ(wxNOT_FOUND, m_frame->GetNotebook()->GetPageIndex(frame.get())) << frame->GetLabel();
    }
    EXPECT_EQ(4u, m_frame->GetNotebook()->GetPageCount());
    const auto gone = [&before] {
        return std::none_of(before.begin(), before.end(), [](const wxWeakRef<wxWindow>& frame) { return frame; });
    };
    EXPECT_TRUE(WaitUntil(gone, std::chrono::seconds(10)));
}

TEST_F(DrawnOnceTest, SwitchingWindowsNeverDrawsAFrozenClientArea)
{
    OpenFourMeasuringWindows();
    const auto draws = WatchDrawing(WindowFrames());
    ASSERT_TRUE(draws->IsWatching());

    for (int round = 0; round < 4; ++round)
    {
        const int before = draws->Count();
        Command(ID_MENU_WINDOW_NEXT);
        IMeasWindow* active = m_frame->GetActiveMeasWindowEntry();
        ASSERT_TRUE(active);
        // The window switched to measures and has been drawn.
        ASSERT_TRUE(WaitUntil([&] { return !IsPending(active) && draws->Count() > before; }));
    }
    EXPECT_EQ(std::vector<std::string>(), FrozenDrawings());
}

// A file of a version too old is refused with a box: the measuring windows
// behind it go on drawing while it is open, not only once it is closed.
TEST_F(DrawnOnceTest, WindowsDrawWhileABoxOfATaskLoadIsOpen)
{
    Command(ID_MENU_CONTINUOUS_WINDOW);
    if (!m_frame->IsMeasuring())
        Command(ID_MENU_START);
    ASSERT_TRUE(m_frame->IsMeasuring());
    IMeasWindow* active = m_frame->GetActiveMeasWindowEntry();
    ASSERT_TRUE(active && WaitUntil([active] { return !IsPending(active); }));
    const wxString path = m_files.WriteFile("old.tsk", "");
    {
        wxFile file(path, wxFile::write);
        const std::string old = "<Version>0.50</Version>\n<CRC>0</CRC>\n";
        ASSERT_TRUE(file.IsOpened() && file.Write(old.data(), old.size()) == old.size());
    }
    CWindowDraws draws(m_frame, nullptr);
    ASSERT_TRUE(draws.IsWatching());

    // Answered once the main window has drawn three times with it open.
    int drawsAtOpen = -1;
    int drawsWhileOpen = 0;
    CDialogAnsweredWhen answer(
        [&]
        {
            if (drawsAtOpen < 0)
                drawsAtOpen = draws.Count();
            drawsWhileOpen = draws.Count() - drawsAtOpen;
            return drawsWhileOpen >= 3;
        });
    m_frame->SetTaskModified(false);
    // The toolkit's box, with its modal loop, in place of the recording one.
    SetMessageBoxPresenter(nullptr);
    EXPECT_FALSE(m_frame->LoadTaskFile(path, false));
    SetMessageBoxPresenter(&m_boxes);
    answer.Stop();

    ASSERT_TRUE(answer.DialogSeen());
    EXPECT_GE(drawsWhileOpen, 3) << "drawings of the main window while the box was open";
    // And after it: the hold it ended is not taken up again.
    const int drawsBefore = draws.Count();
    m_frame->Refresh();
    EXPECT_TRUE(WaitUntil([&] { return draws.Count() > drawsBefore; }));
}

TEST_F(DrawnOnceTest, TheWindowACommandBringsToTheTopMeasuresAtOnce)
{
    OpenFourMeasuringWindows();
    for (int id : {ID_MENU_WINDOW_NEXT, ID_MENU_WINDOW_PREVIOUS, ID_MENU_WINDOW_PREVIOUS})
    {
        IMeasWindow* left = m_frame->GetActiveMeasWindowEntry();
        // The command alone, without the notices it queues.
        wxCommandEvent command(wxEVT_MENU, id);
        m_frame->GetEventHandler()->ProcessEvent(command);
        IMeasWindow* active = m_frame->GetActiveMeasWindowEntry();
        ASSERT_TRUE(active && active != left);
        EXPECT_FALSE(IsPending(active)) << active->GetFrame()->GetTitle();
        EXPECT_TRUE(IsPending(left)) << left->GetFrame()->GetTitle();
        DispatchPendingEvents();
        // The notices then change nothing.
        EXPECT_EQ(active, m_frame->GetActiveMeasWindowEntry());
        EXPECT_FALSE(IsPending(active));
    }
}
} // namespace
