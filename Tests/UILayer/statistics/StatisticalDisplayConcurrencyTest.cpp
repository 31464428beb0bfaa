// Curves and average powers delivered by worker threads while the GUI
// thread paints the statistics display: the locks keep them apart and the
// repaints reach the GUI thread as queued events.
#include "CSRepository.h"
#include "StatisticsCurves.h"
#include "UIStatisticalDisplay.h"

#include "GuiEvents.h"
#include "TestDisplay.h"

#include <gtest/gtest.h>
#include <wx/dcmemory.h>
#include <wx/frame.h>

#include <atomic>
#include <thread>
#include <vector>

using namespace HvZOR;
using namespace HvTest;

// Two worker threads deliver curves, availability and average powers to one display, each for its
// own slot, while the main thread draws the display, moves the X marker and dispatches pending
// events. A worker holds the window lock for all the display calls of one round; the painting loop
// takes no lock in the test itself. After 15 paints the stop flag ends the workers, and a last
// delivery from the main thread shows that the display still stores a whole curve and has its
// reference.
TEST(StatisticalDisplayConcurrency, DeliveriesWhilePainting)
{
    ASSERT_TRUE(HasDisplay());
    CUIStatisticEntity entity;
    for (int slot = 0; slot < 2; ++slot)
    {
        CUIStatisticChannelEntity& channel = entity.Meas.ChannelEntities[slot];
        channel.SelectedChannel = slot == 0 ? wxS("A") : wxS("B");
        channel.IsSelected = true;
        channel.View = true;
        channel.XMarkerEnabled = true;
        channel.YMarkerEnabled = true;
    }
    entity.Meas.Awgn.RefCurveEnabled = true;
    wxCriticalSection* windowLock = CCSRepository::GetInstance()->CreateLock(CS_CATEGORY_STATISTICS_FRAME);
    auto* frame = new wxFrame(nullptr, wxID_ANY, wxS("display"), wxDefaultPosition, wxSize(700, 560));
    auto* display = new CUIStatisticalDisplay(frame, wxID_ANY, wxPoint(0, 0), wxSize(600, 440), wxNO_BORDER, &entity,
                                              wxS("panel"));
    display->InitDisplay();
    frame->Show();

    std::atomic<bool> stop{false};
    std::vector<std::thread> workers;
    for (int slot = 0; slot < 2; ++slot)
        workers.emplace_back([&, slot] {
            std::vector<double> curve(4096);
            for (int round = 0; !stop.load(); ++round)
            {
                // A falling ramp from 1.0 down to 1/4096 that shifts by one point each round, so
                // successive deliveries differ. It is filled before the lock is taken, which keeps
                // the locked section short.
                for (size_t i = 0; i < curve.size(); ++i)
                    curve[i] = 1.0 - static_cast<double>((i + round) % curve.size()) / curve.size();
                CCSLock lock(CS_CATEGORY_STATISTICS_FRAME, windowLock, "test delivery", __LINE__);
                display->UpdateOnChannelData(curve.data(), static_cast<int>(curve.size()), slot);
                display->SetDataAvailable(true, slot);
                display->SetAveragePower(slot, -30.0 - round % 5);
                if (round % 7 == 0)
                    display->InvalidateRefCurve();
            }
        });
    wxBitmap bitmap(display->GetClientSize());
    for (int paint = 0; paint < 15; ++paint)
    {
        {
            wxMemoryDC dc(bitmap);
            display->DrawCanvas(dc);
        }
        entity.Marker.XMarkerPos = paint % 10;
        display->UpdateMarkersOnDisplay();
        DispatchPendingEvents();
    }
    // The workers use the display and the lock through references, so both threads must be joined
    // before the frame is destroyed and the lock released.
    stop.store(true);
    for (std::thread& worker : workers)
        worker.join();
    // A last delivery after a worker's invalidation computes the reference again.
    const std::vector<double> last(4096, 0.5);
    display->UpdateOnChannelData(last.data(), 4096, 0);
    DispatchPendingEvents();
    EXPECT_EQ(display->GetStoredPointCount(0), 4096);
    EXPECT_TRUE(display->IsReferenceReady());
    frame->Destroy();
    DispatchPendingEvents();
    CCSRepository::GetInstance()->ReleaseLock(CS_CATEGORY_STATISTICS_FRAME, windowLock);
}
