// A task file opened and saved again without a change is the same file: the
// real main window with the simulated sensors "A" and "B" and the program's
// own windows, opened by the Measure menu, saved with Save As, opened with
// Open and saved once more.
#include "../TaskFileWindowsFixture.h"

#include "MeasWindowKinds.h"
#include "NumericalEntitySet.h"
#include "TaskFile.h"
#include "UIContinuousNumericalFrame.h"

#include <ostream>
#include <string>
#include <vector>

using namespace HvTest;

namespace
{
struct SSetUp
{
    const char* Name;
    // Measure menu commands, in opening order (at most four windows).
    std::vector<int> Windows;
    // The window made active after all were open: its index, -1 for the
    // last opened.
    int Active;
    bool Tiled;
    // The children of the file's window node: the window count, the active
    // window's number where its tab is not the last, and one per window.
    size_t Blocks;
};

void PrintTo(const SSetUp& setUp, std::ostream* out)
{
    *out << setUp.Name;
}

const SSetUp SET_UPS[] = {
    {"TraceAndNumericWindows",
     {ID_MENU_TRACE_WINDOW, ID_MENU_CONTINUOUS_WINDOW, ID_MENU_BURST_AVERAGE_WINDOW, ID_MENU_GATED_WINDOW},
     -1,
     false,
     5},
    {"TimeSlotStatisticsAndTraceTiledTheFirstActive",
     {ID_MENU_TIMESLOT_WINDOW, ID_MENU_STATISTICS_WINDOW, ID_MENU_TRACE_WINDOW, ID_MENU_CONTINUOUS_WINDOW},
     0,
     true,
     6},
    {"AWindowInTheMiddleActive",
     {ID_MENU_CONTINUOUS_WINDOW, ID_MENU_TRACE_WINDOW, ID_MENU_TIMESLOT_WINDOW},
     1,
     false,
     5},
};

class TaskFileRoundTripTest : public CTaskFileWindowsTest
{
protected:
    // Saves the set-up, opens the file and saves it again: the first file
    // has the blocks expected, and the second is the first to the byte.
    void SaveOpenAndSaveAgain(size_t windows, size_t blocks)
    {
        const wxString first = m_files.SaveAs(*m_frame, "first.tsk");
        const std::string saved = CTaskFileWindows::Bytes(first);
        EXPECT_EQ(blocks, CTaskFileWindows::Blocks(first).size());
        m_files.Load(*m_frame, first);
        EXPECT_EQ(windows, m_frame->GetMeasWindowCount());
        const std::string again = CTaskFileWindows::Bytes(m_files.SaveAs(*m_frame, "second.tsk"));
        EXPECT_EQ(saved, again) << CTaskFileWindows::FirstDifferingLine(saved, again);
    }

    // The kinds of the windows in the order of their tabs.
    std::vector<int> TabKinds() const
    {
        std::vector<int> kinds;
        wxAuiMDIClientWindow* tabs = m_frame->GetClientWindow();
        for (size_t page = 0; tabs && page < tabs->GetPageCount(); ++page)
            kinds.push_back(KindOf(tabs->GetPage(page)));
        return kinds;
    }
    int KindOf(const wxWindow* tab) const
    {
        for (size_t position = 0; position < m_frame->GetMeasWindowCount(); ++position)
        {
            const CMeasWindowData* record = m_frame->GetMeasWindowRecord(position);
            if (record->GetWindow() && record->GetWindow()->GetFrame() == tab)
                return record->GetWindowKind();
        }
        return MEAS_WINDOW_NONE;
    }

};

class TaskFileRoundTripOfWindowsTest : public TaskFileRoundTripTest,
                                       public testing::WithParamInterface<SSetUp>
{
};
} // namespace

TEST_P(TaskFileRoundTripOfWindowsTest, AFileOpenedAndSavedUnchangedIsTheSameFile)
{
    const SSetUp& setUp = GetParam();
    for (int command : setUp.Windows)
        Command(command);
    ASSERT_EQ(setUp.Windows.size(), m_frame->GetMeasWindowCount());
    if (setUp.Active >= 0)
        Activate(m_frame->GetMeasWindowRecord(static_cast<size_t>(setUp.Active))->GetWindow());
    if (setUp.Tiled)
        Command(ID_MENU_WINDOW_TILE);
    SaveOpenAndSaveAgain(setUp.Windows.size(), setUp.Blocks);
}

INSTANTIATE_TEST_SUITE_P(SetUps, TaskFileRoundTripOfWindowsTest, testing::ValuesIn(SET_UPS),
                         [](const testing::TestParamInfo<SSetUp>& info)
                         { return std::string(info.param.Name); });

TEST_F(TaskFileRoundTripTest, AuxNamesComeBackAsTheUserChoseThemAndAreWrittenAsRead)
{
    Command(ID_MENU_CONTINUOUS_WINDOW);
    auto* window = dynamic_cast<CUIContinuousNumericalFrame*>(m_frame->GetActiveMeasWindowEntry());
    ASSERT_NE(window, nullptr);
    // What the configuration dialogs store for the user's choices.
    CUIContinuousNumericalMeasDlgEntity measurements[NumericFeedCount];
    CUIContinuousNumericalMathDlgEntity maths[NumericFeedCount];
    for (int i = 0; i < NumericFeedCount; ++i)
    {
        measurements[i] = window->GetNumericMeasEntity(i);
        maths[i] = window->GetNumericMathEntity(i);
    }
    measurements[0].FirstAux = wxS("None");
    measurements[0].SecondAux = wxS("Min");
    maths[0].FirstAux = wxS("Freq (Feed 1)");
    maths[0].SecondAux = wxS("Freq (Feed 2)");
    window->GetEntitySet()->ApplyMeasEntities(measurements);
    window->GetEntitySet()->ApplyMathEntities(maths);

    // The window count and the window: the only window is the last tab.
    SaveOpenAndSaveAgain(1, 2);
    window = dynamic_cast<CUIContinuousNumericalFrame*>(m_frame->GetActiveMeasWindowEntry());
    ASSERT_NE(window, nullptr);
    // The load shows a slot switched off as empty; it stays off in the file.
    EXPECT_EQ(wxString(), window->GetNumericMeasEntity(0).FirstAux);
    EXPECT_EQ(wxS("Min"), window->GetNumericMeasEntity(0).SecondAux);
    EXPECT_EQ(wxS("Freq (Feed 1)"), window->GetNumericMathEntity(0).FirstAux);
    EXPECT_EQ(wxS("Freq (Feed 2)"), window->GetNumericMathEntity(0).SecondAux);
    // Once more: the slot switched off does not come back as the default.
    SaveOpenAndSaveAgain(1, 2);
    window = dynamic_cast<CUIContinuousNumericalFrame*>(m_frame->GetActiveMeasWindowEntry());
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(wxString(), window->GetNumericMeasEntity(0).FirstAux);
}

// A restart brings the windows back from the set-up kept at the close: their
// tabs in the order the user left them, and the window that was active
// active again (the selected tab), wherever its tab is.
TEST_F(TaskFileRoundTripTest, TheKeptSetUpBringsTheTabsBackInTheirOrderWithTheActiveOneSelected)
{
    const int opened[] = {ID_MENU_CONTINUOUS_WINDOW, ID_MENU_TRACE_WINDOW, ID_MENU_STATISTICS_WINDOW,
                          ID_MENU_TIMESLOT_WINDOW};
    const std::vector<int> kinds = {MEAS_WINDOW_CONTINUOUS, MEAS_WINDOW_TRACE, MEAS_WINDOW_STATISTICS,
                                    MEAS_WINDOW_TIMESLOT};
    const wxString keptSetUp = m_frame->GetTaskFilesDirectory() + CURRENT_TASK_FILE_NAME;
    for (size_t active = 0; active < kinds.size(); ++active)
    {
        SCOPED_TRACE(testing::Message() << "active: tab " << active);
        m_frame->CloseAllMeasWindows();
        DispatchPendingEvents();
        for (int command : opened)
            Command(command);
        ASSERT_EQ(kinds, TabKinds());
        ASSERT_TRUE(Activate(m_frame->GetMeasWindowRecord(active)->GetWindow()));

        ASSERT_EQ(TASK_FILE_OK, m_frame->SaveCurrentTask());
        CTaskFileWindows::Load(*m_frame, keptSetUp);
        EXPECT_EQ(kinds, TabKinds());
        wxAuiMDIClientWindow* tabs = m_frame->GetClientWindow();
        ASSERT_GE(tabs->GetSelection(), 0);
        EXPECT_EQ(kinds[active], KindOf(tabs->GetPage(static_cast<size_t>(tabs->GetSelection()))));
        ASSERT_NE(nullptr, m_frame->GetActiveMeasWindowEntry());
        EXPECT_EQ(kinds[active], KindOf(m_frame->GetActiveMeasWindowEntry()->GetFrame()));
    }
}
