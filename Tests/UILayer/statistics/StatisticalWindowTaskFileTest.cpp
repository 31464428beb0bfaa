// The statistics window saved into a task file and opened again in the real
// main window with the simulated sensors "A" (100001) and "B" (100002).
#include "../TaskFileWindowsFixture.h"

#include "UISplitterWindows.h"
#include "UIStatisticalFrame.h"

using namespace HvTest;
using HvZOR::CUIStatisticalFrame;

namespace
{
class StatisticalWindowTaskFileTest : public CTaskFileWindowsTest
{
protected:
    void SetUp() override
    {
        CTaskFileWindowsTest::SetUp();
        if (HasFatalFailure())
            return;
        // Sensor A offers the statistics function, B does not.
        for (CChannelNode* node = m_frame->GetFirstChannelNode(); node; node = node->GetNextConnectedNode())
            node->MeasFunctionFlags[MEAS_FUNCTION_STATISTICS] = node->GetName() == wxS("A");
    }
};
} // namespace

TEST_F(StatisticalWindowTaskFileTest, ChannelsAxesLookAndMarkersSurviveSaveAndLoad)
{
    CMeasWindowData* record = m_frame->NewMeasurementFrame(MEAS_WINDOW_STATISTICS);
    DispatchPendingEvents();
    auto* window = record ? dynamic_cast<CUIStatisticalFrame*>(record->GetWindow()) : nullptr;
    ASSERT_NE(window, nullptr);
    CUIStatisticEntity& entity = window->GetStatisticEntity();
    for (int slot = 0; slot < 2; ++slot)
    {
        CUIStatisticChannelEntity& channel = entity.Meas.ChannelEntities[slot];
        channel.SelectedChannel = slot == 0 ? wxS("A") : wxS("B");
        channel.View = true;
        channel.IsSelected = true;
    }
    entity.Meas.ChannelEntities[0].XMarkerEnabled = true;
    entity.Meas.Awgn.Colour = wxColour(20, 40, 60);
    entity.Meas.Awgn.RefCurveEnabled = true;
    entity.Diagram.Plot.WindowName = wxS("CCDF bench");
    entity.Diagram.Axes.XAxes.XAxesPowPerDiv = 2.0;
    entity.Diagram.Axes.XAxes.XAxesFocusPt = 4;
    entity.Marker.XMarkerPos = 3.5;
    entity.Marker.MarkerPosition = CUIMarkerEntity::BOTTOM_LEFT;
    window->GetSplitter()->SetPanelShown(false);

    const wxString path = m_files.SaveAs(*m_frame, "statistics.tsk");
    CTaskFileWindows::Load(*m_frame, path);

    ASSERT_EQ(1u, m_frame->GetMeasWindowCount());
    auto* back = CTaskFileWindows::WindowAt<CUIStatisticalFrame>(*m_frame, 0);
    ASSERT_NE(back, nullptr);
    const CUIStatisticEntity& loaded = back->GetStatisticEntity();
    EXPECT_EQ(wxS("A"), loaded.Meas.ChannelEntities[0].SelectedChannel);
    EXPECT_TRUE(loaded.Meas.ChannelEntities[0].View && loaded.Meas.ChannelEntities[0].IsSelected);
    EXPECT_TRUE(loaded.Meas.ChannelEntities[0].XMarkerEnabled);
    // B is connected but cannot measure statistics.
    EXPECT_EQ(wxS("None"), loaded.Meas.ChannelEntities[1].SelectedChannel);
    EXPECT_FALSE(loaded.Meas.ChannelEntities[1].View || loaded.Meas.ChannelEntities[1].IsSelected);
    // The curve colours follow the colour scheme the file brings.
    EXPECT_TRUE(loaded.Meas.Awgn.RefCurveEnabled);
    EXPECT_EQ(wxS("CCDF bench"), loaded.Diagram.Plot.WindowName);
    EXPECT_TRUE(back->GetTitle().StartsWith(wxS("CCDF bench")));
    EXPECT_DOUBLE_EQ(2.0, loaded.Diagram.Axes.XAxes.XAxesPowPerDiv);
    EXPECT_EQ(4, loaded.Diagram.Axes.XAxes.XAxesFocusPt);
    EXPECT_DOUBLE_EQ(3.5, loaded.Marker.XMarkerPos);
    EXPECT_EQ(CUIMarkerEntity::BOTTOM_LEFT, loaded.Marker.MarkerPosition);
    EXPECT_FALSE(back->GetSplitter()->IsPanelShown());
}
