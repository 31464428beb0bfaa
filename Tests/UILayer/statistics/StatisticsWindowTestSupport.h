// Opening statistics windows in the real main window for the statistics
// window tests, and choosing which channels a window shows.
#pragma once

#include "../MeasWindowTestSupport.h"

#include "UIStatisticalFrame.h"

#include <type_traits>

namespace HvTest
{
class CStatisticsWindowsTest : public CMeasWindowsTest
{
protected:
    // The window as the program registers it, or the test's kind of it. A
    // new window takes the channels' stored set-ups; the tests choose their
    // own, so every channel slot starts empty.
    template <typename Window>
    Window* OpenStatistics()
    {
        if constexpr (!std::is_same_v<Window, HvZOR::CUIStatisticalFrame>)
            m_frame->GetMeasWindowFactory().Register(MEAS_WINDOW_STATISTICS, [](const SMeasWindowParams& params) {
                return static_cast<IMeasWindow*>(new Window(params));
            });
        else
            m_frame->GetMeasWindowFactory().Register(MEAS_WINDOW_STATISTICS, &HvZOR::CreateStatisticalWindow);
        CMeasWindowData* record = m_frame->NewMeasurementFrame(MEAS_WINDOW_STATISTICS);
        DispatchPendingEvents();
        Window* window = record ? dynamic_cast<Window*>(record->GetWindow()) : nullptr;
        if (window)
            for (CUIStatisticChannelEntity& channel : window->GetStatisticEntity().Meas.ChannelEntities)
                channel.Reset();
        return window;
    }
    // The slot shows the channel and is selected.
    static void Show(HvZOR::CUIStatisticalFrame& window, int slot, const wxString& channel)
    {
        CUIStatisticChannelEntity& entity = window.GetStatisticEntity().Meas.ChannelEntities[slot];
        entity.SelectedChannel = channel;
        entity.View = true;
        entity.IsSelected = true;
    }
};
} // namespace HvTest
