// A walk through the program as a user takes it: the real main window with
// the simulated sensors, one window of each kind opened by its Measure menu
// command and started, and every value it shows compared with what the
// simulator was told to produce. Sensor A (100001) carries either a -20 dBm
// carrier or a 0 dBm pulse of 25 % duty (1 ms period), both without noise;
// for the pulse the user sets the channel to trigger on its rising edge.
#include "../numerical/NumericalWindowFixture.h"

#include "ChannelSettingIds.h"
#include "SynchronizedSheet.h"
#include "UIStatisticalDisplay.h"
#include "UIStatisticalFrame.h"
#include "UITimeSlotFrame.h"
#include "UITraceDisplay.h"
#include "UITraceFrame.h"
#include "UITraceMarkerEntity.h"

#include <cmath>
#include <functional>
#include <ostream>
#include <sstream>

using namespace HvTest;

namespace
{
enum class EWindow
{
    Continuous,
    BurstAverage,
    Gated,
    Trace,
    TimeSlot,
    Statistics
};

enum class ESignal
{
    CarrierMinus20,
    Pulse0Duty25
};

struct SWalkCase
{
    EWindow Window;
    ESignal Signal;
    // What the window must show for A, in dBm.
    double Expected;
};

const char* WindowName(EWindow window)
{
    switch (window)
    {
    case EWindow::Continuous:
        return "Continuous";
    case EWindow::BurstAverage:
        return "BurstAverage";
    case EWindow::Gated:
        return "Gated";
    case EWindow::Trace:
        return "Trace";
    case EWindow::TimeSlot:
        return "TimeSlot";
    case EWindow::Statistics:
        return "Statistics";
    }
    return "?";
}

std::string CaseName(const testing::TestParamInfo<SWalkCase>& info)
{
    return std::string(WindowName(info.param.Window)) +
           (info.param.Signal == ESignal::CarrierMinus20 ? "_CarrierMinus20dBm" : "_Pulse0dBmDuty25");
}

// The window shows no number.
const double NoReading = std::nan("");
// -6.02 dBm: a quarter of the pulse's milliwatt.
const double PulseAverage = 10.0 * std::log10(0.25);

const SWalkCase WalkCases[] = {
    {EWindow::Continuous, ESignal::CarrierMinus20, -20.0},
    {EWindow::Continuous, ESignal::Pulse0Duty25, PulseAverage},
    // A carrier has no burst: the burst window's internal trigger, without
    // auto-trigger, never fires, and no number is shown.
    {EWindow::BurstAverage, ESignal::CarrierMinus20, NoReading},
    {EWindow::BurstAverage, ESignal::Pulse0Duty25, 0.0},
    // The gated and time-slot windows trigger as the channel is set: on the
    // internal trigger a carrier, which never crosses the level, fires nothing.
    {EWindow::Gated, ESignal::CarrierMinus20, NoReading},
    // The gate (the default: the first 10 us after the trigger) lies in the pulse.
    {EWindow::Gated, ESignal::Pulse0Duty25, 0.0},
    // A marker 100 us after the trigger: on the pulse's top.
    {EWindow::Trace, ESignal::CarrierMinus20, -20.0},
    {EWindow::Trace, ESignal::Pulse0Duty25, 0.0},
    // The slots (10 us each) under the table's four markers lie in the 250 us pulse.
    {EWindow::TimeSlot, ESignal::CarrierMinus20, NoReading},
    {EWindow::TimeSlot, ESignal::Pulse0Duty25, 0.0},
    {EWindow::Statistics, ESignal::CarrierMinus20, -20.0},
    {EWindow::Statistics, ESignal::Pulse0Duty25, PulseAverage},
};

const auto Bound = std::chrono::seconds(60);
const double Tolerance = 0.05;

// A shown text "<number> <unit>" as its number in dBm; NaN for anything else.
double DbmOf(const wxString& text)
{
    double value = 0.0;
    if (text.AfterLast(' ') != wxS("dBm") || !text.BeforeLast(' ').Trim(false).ToCDouble(&value))
        return std::nan("");
    return value;
}

class UserWalkTest : public CNumericalWindowTest, public testing::WithParamInterface<SWalkCase>
{
protected:
    void SetSignal()
    {
        if (GetParam().Signal == ESignal::CarrierMinus20)
        {
            SetCarrier("100001", 1e-5);
        }
        else
        {
            SetCarrier("100001", 1e-3, 0.25);
            // The user triggers on the rising edge: internal source at -10 dBm.
            CLLChannelManager* manager = m_frame->GetChannelManager();
            manager->ApplyChannelConfiguration("A", CSID_TriggerSource, 0);
            manager->ApplyChannelConfiguration("A", CSID_TriggerLevel, 1e-4);
        }
    }

    // Measure > <window>: the window the command opened.
    IMeasWindow* Open(int menuId)
    {
        const size_t before = m_frame->GetMeasWindowCount();
        Command(menuId);
        if (m_frame->GetMeasWindowCount() != before + 1)
            return nullptr;
        IMeasWindow* window = m_frame->GetMeasWindowRecord(m_frame->GetMeasWindowCount() - 1)->GetWindow();
        Activate(window);
        return window;
    }

    // Once the sensor was started and its state came back, no text `read`
    // gives holds a number.
    testing::AssertionResult ShowsNoNumber(const std::function<std::vector<wxString>()>& read)
    {
        if (!WaitUntil([] { return CountInLog("100001", "INIT:CONT ON") > 0; }, Bound) ||
            !WaitUntil([&] { return Channel("A")->RunState.Running; }, Bound))
            return testing::AssertionFailure() << "A not started";
        DispatchPendingEvents();
        for (const wxString& text : read())
            if (!std::isnan(DbmOf(text)))
                return testing::AssertionFailure() << "shows \"" << text << "\"";
        return testing::AssertionSuccess();
    }

    // Waits until every text `read` gives shows the expected level.
    testing::AssertionResult Shows(const std::function<std::vector<wxString>()>& read)
    {
        const double expected = GetParam().Expected;
        if (std::isnan(expected))
            return ShowsNoNumber(read);
        std::vector<wxString> texts;
        const bool shown = WaitUntil(
            [&] {
                DispatchPendingEvents();
                texts = read();
                if (texts.empty())
                    return false;
                for (const wxString& text : texts)
                    if (!(std::fabs(DbmOf(text) - expected) <= Tolerance))
                        return false;
                return true;
            },
            Bound);
        if (shown)
            return testing::AssertionSuccess();
        testing::AssertionResult failure = testing::AssertionFailure();
        failure << "expected " << expected << " dBm, shows";
        for (const wxString& text : texts)
            failure << " \"" << text << "\"";
        // The trigger and function the sensor was sent, for the diagnosis.
        failure << "\nsensor A received:";
        std::istringstream lines(CommandLog("100001"));
        for (std::string line; std::getline(lines, line);)
            if (line.rfind("TRIG", 0) == 0 || line.rfind("SENS:FUNC", 0) == 0 || line.rfind("INIT", 0) == 0)
                failure << " " << line << ";";
        return failure;
    }

    // Continuous, burst and gated windows: panel 0 measures A in dBm.
    testing::AssertionResult WalkNumeric(int menuId)
    {
        auto* window = dynamic_cast<CUIContinuousNumericalFrame*>(Open(menuId));
        if (!window)
            return testing::AssertionFailure() << "no window";
        CUIContinuousNumericalMeasDlgEntity entities[4];
        entities[0].SelectedChannel = wxS("A");
        entities[0].IsSelected = entities[0].View = true;
        entities[0].AbsUnit = wxS("dBm");
        entities[0].AbsUnitIndex = AbsUnitToIndex(wxS("dBm"));
        window->GetEntitySet()->ApplyMeasEntities(entities);
        Command(ID_MENU_START);
        auto shown = [&] {
            CUIContinuousNumericDisplayDCPanel* panel = Panel(window, 0);
            CCSLock guard(CS_CATEGORY_NUMERIC_PANEL, panel->GetLock(), "UserWalkTest", __LINE__);
            return std::vector<wxString>{panel->GetValueText() + wxS(" ") + panel->GetUnitText()};
        };
        return Shows(shown);
    }

    // The time-slot window: A's row of the table, the slots under its markers.
    testing::AssertionResult WalkTimeSlot()
    {
        auto* window = dynamic_cast<CUITimeSlotFrame*>(Open(ID_MENU_TIMESLOT_WINDOW));
        if (!window)
            return testing::AssertionFailure() << "no window";
        if (window->GetMeasConfig().SelectedChannel != wxS("A"))
            return testing::AssertionFailure() << "measures " << window->GetMeasConfig().SelectedChannel;
        Command(ID_MENU_START);
        return Shows([&] {
            std::vector<wxString> cells;
            wxSynchronizedSheet* table = window->GetTable();
            if (table->GetNumberRows() < 1)
                return cells;
            for (int column = 0; column < table->GetNumberCols(); ++column)
                cells.push_back(table->GetCellValue(wxSheetCoords(0, column)));
            return cells;
        });
    }

    // The statistics window: the average power it shows for A.
    testing::AssertionResult WalkStatistics()
    {
        auto* window = dynamic_cast<HvZOR::CUIStatisticalFrame*>(Open(ID_MENU_STATISTICS_WINDOW));
        if (!window)
            return testing::AssertionFailure() << "no window";
        for (CUIStatisticChannelEntity& channel : window->GetStatisticEntity().Meas.ChannelEntities)
            channel.Reset();
        CUIStatisticChannelEntity& channel = window->GetStatisticEntity().Meas.ChannelEntities[0];
        channel.SelectedChannel = wxS("A");
        channel.View = channel.IsSelected = true;
        window->RefreshAfterEntityChange();
        window->RefreshAfterScaleChange();
        Command(ID_MENU_START);
        // The display's average-power text carries three decimals.
        return Shows([&] {
            const double average = window->GetDisplay()->GetAveragePower(0);
            return std::vector<wxString>{wxString::FromCDouble(average, 3) + wxS(" dBm")};
        });
    }

    // The trace window: a fixed-time marker on A's trace, its power cell.
    testing::AssertionResult WalkTrace()
    {
        auto* window = dynamic_cast<CUITraceFrame*>(Open(ID_MENU_TRACE_WINDOW));
        if (!window)
            return testing::AssertionFailure() << "no window";
        if (window->GetTraceSensorName(0) != wxS("A"))
            return testing::AssertionFailure() << "trace 1 shows " << window->GetTraceSensorName(0);
        CUITraceMarkerList& markers = window->GetMarkerList();
        markers.Clear();
        CUITraceMarker* marker = markers.AddMarker(wxS("M1"));
        marker->SetType(0);
        marker->SetTraceIndex(0);
        marker->SetTimePosition(1e-4);
        window->RebuildMarkerTable();
        wxSynchronizedSheet* sheet = window->GetSheet(CUITraceFrame::ID_MARKER_SHEET);
        if (!sheet || sheet->GetNumberCols() < 3)
            return testing::AssertionFailure() << "no marker table";
        int powerRow = -1;
        for (int row = 0; row < sheet->GetNumberRows(); ++row)
            if (sheet->GetCellValue(wxSheetCoords(row, 1)) == wxS("   Power"))
                powerRow = row;
        if (powerRow < 0)
            return testing::AssertionFailure() << "the marker has no power row";
        Command(ID_MENU_START);
        return Shows([&] {
            // The display evaluates its markers as it paints.
            window->GetTraceDisplay()->Refresh(false);
            window->GetTraceDisplay()->Update();
            return std::vector<wxString>{sheet->GetCellValue(wxSheetCoords(powerRow, 2))};
        });
    }
};
} // namespace

TEST_P(UserWalkTest, WindowShowsTheSimulatedLevel)
{
    SetSignal();
    switch (GetParam().Window)
    {
    case EWindow::Continuous:
        EXPECT_TRUE(WalkNumeric(ID_MENU_CONTINUOUS_WINDOW));
        break;
    case EWindow::BurstAverage:
        EXPECT_TRUE(WalkNumeric(ID_MENU_BURST_AVERAGE_WINDOW));
        break;
    case EWindow::Gated:
        EXPECT_TRUE(WalkNumeric(ID_MENU_GATED_WINDOW));
        break;
    case EWindow::Trace:
        EXPECT_TRUE(WalkTrace());
        break;
    case EWindow::TimeSlot:
        EXPECT_TRUE(WalkTimeSlot());
        break;
    case EWindow::Statistics:
        EXPECT_TRUE(WalkStatistics());
        break;
    }
    Command(ID_MENU_STOP);
}

INSTANTIATE_TEST_SUITE_P(EveryWindowKind, UserWalkTest, testing::ValuesIn(WalkCases), CaseName);
