// A worker feeding a continuous window's display as its data thread does,
// while the GUI thread applies entities, resets displays and paints: no
// toolkit call leaves the GUI thread and every value is counted.
#include "OneNumericWindowFixture.h"

#include "ContinuousNumericDisplayDCPanel.h"
#include "GuiThreadCheck.h"

#include <atomic>
#include <thread>

using namespace HvTest;

namespace
{
using NumericDisplayConcurrencyTest = COneNumericWindowTest;
} // namespace

TEST_F(NumericDisplayConcurrencyTest, ValuesFromAWorkerReachThePanelsWhileTheGuiThreadReconfigures)
{
    CUIContinuousNumericalMeasDlgEntity entities[4];
    for (int i = 0; i < 2; ++i)
    {
        entities[i].SelectedChannel = i == 0 ? wxS("A") : wxS("B");
        entities[i].View = entities[i].IsSelected = true;
    }
    m_numeric->GetEntitySet()->ApplyMeasEntities(entities);
    CUIContinuousNumericalDisplay* display = m_numeric->GetDisplay();
    const int offBefore = GetOffGuiThreadCallCount();

    constexpr int VALUES = 4000;
    std::atomic<bool> done{false};
    std::thread worker([&] {
        for (int n = 0; n < VALUES; ++n)
        {
            display->UpdateContNumData(1e-3 * (1 + n % 7), 0);
            display->UpdateContNumData(5e-4, 1);
        }
        done = true;
    });
    int rounds = 0;
    while (!done.load())
    {
        // Reconfigure and reset as the dialogs and notifications do.
        entities[0].Resolution = 1 + rounds % 4;
        m_numeric->GetEntitySet()->ApplyMeasEntities(entities);
        display->ResetDisplaysOfChannel(wxS("B"));
        m_numeric->Update();
        DispatchPendingEvents();
        ++rounds;
    }
    worker.join();
    DispatchPendingEvents();
    EXPECT_EQ(display->GetUpdateCount(0), static_cast<uint64_t>(VALUES));
    EXPECT_EQ(display->GetUpdateCount(1), static_cast<uint64_t>(VALUES));
    EXPECT_EQ(GetOffGuiThreadCallCount(), offBefore);
    EXPECT_GT(rounds, 0);
}

TEST_F(NumericDisplayConcurrencyTest, APanelRepaintedForAWorkersValueAsksAgainForTheNextOne)
{
    CUIContinuousNumericalMeasDlgEntity entities[4];
    entities[0].SelectedChannel = wxS("A");
    entities[0].View = entities[0].IsSelected = true;
    m_numeric->GetEntitySet()->ApplyMeasEntities(entities);
    CUIContinuousNumericalDisplay* display = m_numeric->GetDisplay();
    DispatchPendingEvents();
    std::atomic<int> paints{0};
    display->SetPaintListener([&paints](int d, std::chrono::nanoseconds) {
        if (d == 0)
            paints.fetch_add(1);
    });
    // Each value from the worker brings one more paint of its panel: a
    // request pending since the last one never keeps the next value from
    // the screen, however many values came meanwhile.
    for (int burst : {1, 500, 1})
    {
        const int before = paints.load();
        std::thread worker([&] {
            for (int n = 0; n < burst; ++n)
                display->UpdateContNumData(1e-3 * (1 + n % 3), 0);
        });
        worker.join();
        EXPECT_TRUE(WaitUntil([&] { return paints.load() > before; }, std::chrono::seconds(10)))
            << "burst of " << burst;
    }
    display->SetPaintListener({});
}

TEST_F(NumericDisplayConcurrencyTest, ANewValueRepaintsOnlyTheWidgetsThatChanged)
{
    CUIContinuousNumericalMeasDlgEntity entities[4];
    entities[0].SelectedChannel = wxS("A");
    entities[0].View = entities[0].IsSelected = true;
    m_numeric->GetEntitySet()->ApplyMeasEntities(entities);
    CUIContinuousNumericalDisplay* display = m_numeric->GetDisplay();
    DispatchPendingEvents();
    CUIContinuousNumericDisplayDCPanel* panel = display->GetPanel(0);
    ASSERT_NE(panel, nullptr);
    auto feed = [display](double watt) {
        std::thread worker([display, watt] { display->UpdateContNumData(watt, 0); });
        worker.join();
    };
    // Asks for the repaint of what differs until the screen shows it all.
    auto shownAsWritten = [panel] {
        return WaitUntil([panel] { return !panel->RefreshChanged(); }, std::chrono::seconds(30));
    };

    feed(1e-3);
    ASSERT_TRUE(shownAsWritten());
    // The same value (only the averaged-values count moves) and a new one:
    // each paints the widgets whose texts changed, not the whole panel.
    for (double watt : {1e-3, 2e-3})
    {
        const int partial = panel->GetPartialPaintCount();
        feed(watt);
        EXPECT_TRUE(WaitUntil([&] { return panel->GetPartialPaintCount() > partial; }, std::chrono::seconds(30)))
            << watt;
        EXPECT_TRUE(shownAsWritten()) << watt;
    }
}
