// The statistics window's computations without a window: scale steps, the
// AWGN reference, curve storage, the marker searches, the box, the limits
// over a look-up of sensors, and the tracking of average powers.
#include "AxisSpread.h"
#include "StatisticsCurves.h"
#include "StatisticsMarkerBox.h"
#include "StatisticsRangeTracking.h"
#include "StatisticsScaleLimits.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <map>
#include <vector>

using namespace HvZOR;

TEST(StatisticsKernels, AxisSpreadStepsThroughTheSequence)
{
    const CAxisSpread spread;
    struct Case
    {
        double value, lower, upper, next, previous;
    };
    const Case cases[] = {
        {5.0, 0.001, 10.0, 7.0, 3.0},     {7.0, 0.001, 10.0, 10.0, 5.0},   {10.0, 0.001, 10.0, 10.0, 7.0},
        {9.995, 0.001, 10.0, 10.0, 7.0},  {0.3, 0.001, 10.0, 0.5, 0.2},    {1.5, 0.001, 10.0, 2.0, 1.0},
        {1.0, 0.001, 10.0, 1.5, 0.7},     {0.0, 0.001, 10.0, 0.001, 0.001}, {7.5, 0.001, 100.0, 10.0, 7.0},
        {20.0, 0.001, 100.0, 30.0, 15.0}, {50.0, 0.001, 10.0, 10.0, 10.0},
    };
    for (const Case& c : cases)
    {
        EXPECT_NEAR(spread.GetNextSpread(c.value, c.lower, c.upper), c.next, 1e-12) << c.value;
        EXPECT_NEAR(spread.GetPreviousSpread(c.value, c.lower, c.upper), c.previous, 1e-12) << c.value;
    }
}

TEST(StatisticsKernels, LogAndPowerArrays)
{
    std::vector<double> values = {0.0, -5.0, 1e-26, 100.0, 1e-25};
    Log10Array(values.data(), values.data(), 5);
    EXPECT_EQ(values[0], -99.999);
    EXPECT_EQ(values[1], -99.999);
    EXPECT_EQ(values[2], -99.999);
    EXPECT_DOUBLE_EQ(values[3], 2.0);
    EXPECT_DOUBLE_EQ(values[4], -25.0);
    Pow10Array(values.data(), values.data(), 5);
    EXPECT_DOUBLE_EQ(values[3], 100.0);
    // Nothing for a missing target or no count.
    Pow10Array(nullptr, values.data(), 5);
    Pow10Array(values.data(), values.data(), 0);
    EXPECT_DOUBLE_EQ(values[3], 100.0);
}

TEST(StatisticsKernels, AwgnReferenceOverTheDisplayedRange)
{
    std::vector<double> distribution(201);
    std::vector<double> density(201);
    ComputeAwgnReference(distribution.data(), density.data(), 201, 25.0, -25.0, false);
    EXPECT_NEAR(distribution[100], 36.787944, 1e-6);
    EXPECT_NEAR(density[100], 0.367879, 1e-6);
    EXPECT_NEAR(distribution[124], 1.8668, 1e-3);
    ComputeAwgnReference(distribution.data(), density.data(), 201, 25.0, -25.0, true);
    EXPECT_NEAR(distribution[100], 63.212056, 1e-6);
    // CCDF(Log) at the right end: no noise sample lies 25 dB above its mean.
    ComputeAwgnReference(distribution.data(), density.data(), 201, 25.0, -25.0, false);
    Log10Array(distribution.data(), distribution.data(), 201);
    EXPECT_EQ(distribution[200], -99.999);
    EXPECT_NEAR(distribution[0], std::log10(100.0 * std::exp(-std::pow(10.0, -2.5))), 1e-12);
}

TEST(StatisticsKernels, CurvesAreStoredInDisplayUnits)
{
    const double value = 0.25;
    double stored = 0.0;
    struct Case
    {
        int dist;
        double want;
    };
    const Case cases[] = {{DIST_CCDF_LIN, 25.0},
                          {DIST_CDF_LIN, 75.0},
                          {DIST_CCDF_LOG, std::log10(25.0)},
                          {DIST_CDF_LOG, std::log10(75.0)},
                          {DIST_PDF_LIN, 0.25}};
    for (const Case& c : cases)
    {
        EXPECT_EQ(StoreStatisticsCurve(&value, 1, c.dist, &stored, StatisticsCurveCapacity), 1);
        EXPECT_DOUBLE_EQ(stored, c.want) << c.dist;
    }
    const double negative = -0.5;
    StoreStatisticsCurve(&negative, 1, DIST_CCDF_LIN, &stored, 1);
    EXPECT_DOUBLE_EQ(stored, 50.0);

    std::vector<double> delivered(10000, 0.5);
    delivered[8191] = 0.75;
    std::vector<double> curve(StatisticsCurveCapacity + 1, -1.0);
    EXPECT_EQ(StoreStatisticsCurve(delivered.data(), 10000, DIST_CCDF_LIN, curve.data(), StatisticsCurveCapacity),
              StatisticsCurveCapacity);
    EXPECT_EQ(curve[8191], 75.0);
    EXPECT_EQ(curve[8192], -1.0);
}

TEST(StatisticsKernels, XMarkerReadsTheCurveBetweenPoints)
{
    std::vector<double> curve(201);
    for (int i = 0; i < 201; ++i)
        curve[i] = i;
    double value = -1.0;
    EXPECT_TRUE(CurveValueAt(curve.data(), 201, -25.0, 25.0, 22.5, value));
    EXPECT_DOUBLE_EQ(value, 190.0);
    EXPECT_TRUE(CurveValueAt(curve.data(), 201, -25.0, 25.0, 0.1, value));
    EXPECT_NEAR(value, 100.4, 1e-9);
    EXPECT_TRUE(CurveValueAt(curve.data(), 201, -25.0, 25.0, 25.0, value));
    EXPECT_DOUBLE_EQ(value, 200.0);
    // Outside the curve, or a curve of fewer than two points: no value.
    value = -1.0;
    EXPECT_FALSE(CurveValueAt(curve.data(), 201, -25.0, 25.0, -25.5, value));
    EXPECT_FALSE(CurveValueAt(curve.data(), 1, -25.0, 25.0, -25.0, value));
    EXPECT_FALSE(CurveValueAt(curve.data(), 0, -25.0, 25.0, 0.0, value));
    EXPECT_EQ(value, -1.0);
}

TEST(StatisticsKernels, YMarkerCrossingFromEitherSide)
{
    const double falling[] = {100.0, 80.0, 50.0, 20.0, 0.0};
    double x = 0.0;
    EXPECT_TRUE(FindCurveCrossing(falling, 5, 0.0, 4.0, 30.0, true, x));
    EXPECT_NEAR(x, 2.6667, 1e-4);
    EXPECT_TRUE(FindCurveCrossing(falling, 5, 0.0, 4.0, 30.0, false, x));
    EXPECT_NEAR(x, 2.6667, 1e-4);
    // A point on the level is the crossing itself.
    EXPECT_TRUE(FindCurveCrossing(falling, 5, 0.0, 4.0, 50.0, true, x));
    EXPECT_DOUBLE_EQ(x, 2.0);

    const double risingAgain[] = {100.0, 0.5, 0.5, 5.0, 0.0};
    EXPECT_TRUE(FindCurveCrossing(risingAgain, 5, 0.0, 4.0, 1.0, true, x));
    const double fromLeft = x;
    EXPECT_TRUE(FindCurveCrossing(risingAgain, 5, 0.0, 4.0, 1.0, false, x));
    EXPECT_LT(fromLeft, 1.0);
    EXPECT_GT(x, 3.0);

    // Never reached, or too short a curve: no crossing, x at the right end.
    EXPECT_FALSE(FindCurveCrossing(falling, 5, 0.0, 4.0, 200.0, true, x));
    EXPECT_EQ(x, 4.0);
    EXPECT_FALSE(FindCurveCrossing(falling, 1, 0.0, 4.0, 100.0, true, x));
}

TEST(StatisticsKernels, MarkerBoxCorners)
{
    struct Case
    {
        int corner, rows;
        wxRect want;
    };
    const Case cases[] = {
        {CUIMarkerEntity::BOTTOM_LEFT, 3, wxRect(5, 5, 285, 94)},
        {CUIMarkerEntity::BOTTOM_RIGHT, 1, wxRect(510, 5, 285, 42)},
        {CUIMarkerEntity::TOP_LEFT, 2, wxRect(5, 600 - 68 - 5, 285, 68)},
        {CUIMarkerEntity::TOP_RIGHT, 4, wxRect(510, 600 - 120 - 5, 285, 120)},
        {7, 0, wxRect(510, 600 - 16 - 5, 285, 16)},
    };
    for (const Case& c : cases)
        EXPECT_EQ(MarkerBoxRect(c.corner, c.rows, 800, 600), c.want) << c.corner;
}

// In a small graph (four windows tiled) the box keeps to the quarter at its
// corner: it gives up the Y marker's column, then the X marker's, and
// shows nothing where even the average powers do not fit.
TEST(StatisticsKernels, MarkerBoxKeepsToItsQuarterOfTheGraph)
{
    struct Case
    {
        int corner, rows, width, height;
        bool shown, xColumn, yColumn;
        wxRect want;
    };
    const int line = 18;
    const Case cases[] = {
        {CUIMarkerEntity::TOP_RIGHT, 4, 800, 600, true, true, true, wxRect(510, 475, 285, 120)},
        {CUIMarkerEntity::TOP_RIGHT, 2, 500, 300, true, true, false, wxRect(305, 227, 190, 68)},
        {CUIMarkerEntity::BOTTOM_LEFT, 2, 500, 300, true, true, false, wxRect(5, 5, 190, 68)},
        // The average powers alone, one line per row.
        {CUIMarkerEntity::TOP_RIGHT, 4, 260, 200, true, false, false, wxRect(160, 107, 95, 4 * line + 16)},
        {CUIMarkerEntity::TOP_RIGHT, 4, 260, 150, false, false, false, wxRect()},
        {CUIMarkerEntity::BOTTOM_RIGHT, 1, 180, 300, false, false, false, wxRect()},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.width << "x" << c.height << ", " << c.rows << " rows");
        const SMarkerBoxFit fit = FitMarkerBox(c.corner, c.rows, c.width, c.height, line);
        EXPECT_EQ(fit.Shown, c.shown);
        if (!c.shown)
            continue;
        EXPECT_EQ(fit.XMarkerColumn, c.xColumn);
        EXPECT_EQ(fit.YMarkerColumn, c.yColumn);
        EXPECT_EQ(fit.Rect, c.want);
        EXPECT_TRUE(MarkerBoxShare(c.corner, c.width, c.height).Contains(fit.Rect));
    }
}

namespace
{
// Sensors by channel name.
class CSensorLimits
{
public:
    void Add(const wxString& name, const SStatisticsChannelLimits& limits) { m_sensors[name] = limits; }
    StatisticsLimitLookup Lookup()
    {
        return [this](const wxString& name, const CStatisticsSensorParams&, SStatisticsChannelLimits& limits) {
            const auto found = m_sensors.find(name);
            if (found == m_sensors.end())
                return false;
            limits = found->second;
            return true;
        };
    }

private:
    std::map<wxString, SStatisticsChannelLimits> m_sensors;
};

SStatisticsChannelLimits Sensor(double refMin, double refMax, double widthMin = 0.01, double widthMax = 100.0)
{
    SStatisticsChannelLimits limits;
    limits.ReferenceMin = refMin;
    limits.ReferenceMax = refMax;
    limits.WidthMin = widthMin;
    limits.WidthMax = widthMax;
    return limits;
}
} // namespace

TEST(StatisticsKernels, WithoutSensorsTheLimitsAreTheDefaults)
{
    CSensorLimits sensors;
    CUIStatisticEntity entity;
    entity.Meas.ChannelEntities[0].SelectedChannel = wxS("Gone");
    int first = -1;
    int last = -1;
    GetFocusPointLimits(first, last, entity, sensors.Lookup());
    EXPECT_EQ(first, 0);
    EXPECT_EQ(last, 10);
    double minimum = 0.0;
    double maximum = 0.0;
    GetPowPerDivLimits(minimum, maximum, entity.Meas, entity.Diagram, sensors.Lookup());
    EXPECT_EQ(minimum, 0.001);
    EXPECT_EQ(maximum, 10.0);
    EXPECT_EQ(ClampTotalSamples(5.0, entity.Meas, sensors.Lookup()), 1e8);
    GetXPerDivLimits(minimum, maximum, entity.Meas, sensors.Lookup());
    EXPECT_DOUBLE_EQ(minimum, 0.001);
    EXPECT_DOUBLE_EQ(maximum, 10.0);
    EXPECT_EQ(GetMaxSensorResolution(entity.Meas, sensors.Lookup()), 0.0);
}

TEST(StatisticsKernels, FocusLimitsIntersectTheChannels)
{
    CSensorLimits sensors;
    sensors.Add(wxS("A"), Sensor(-60.0, 20.0));
    sensors.Add(wxS("B"), Sensor(-60.0, 20.0));
    CUIStatisticEntity entity;
    entity.Meas.ChannelEntities[0].SelectedChannel = wxS("A");
    entity.Meas.ChannelEntities[2].SelectedChannel = wxS("B");
    entity.Diagram.Axes.XAxes.AveragePower[0] = 0.0;
    entity.Diagram.Axes.XAxes.AveragePower[2] = -40.0;
    int first = -1;
    int last = -1;
    GetFocusPointLimits(first, last, entity, sensors.Lookup());
    EXPECT_EQ(first, 0);
    EXPECT_EQ(last, 4);

    // One channel: divisions f with -60 <= 30 - 5 f <= 20, that is 2..18, held at 10.
    entity.Meas.ChannelEntities[2].SelectedChannel = wxS("None");
    entity.Diagram.Axes.XAxes.AveragePower[0] = 30.0;
    GetFocusPointLimits(first, last, entity, sensors.Lookup());
    EXPECT_EQ(first, 2);
    EXPECT_EQ(last, 10);
}

TEST(StatisticsKernels, PowerPerDivisionLimits)
{
    CSensorLimits sensors;
    sensors.Add(wxS("A"), Sensor(-60.0, 20.0, 1.0, 50.0));
    sensors.Add(wxS("B"), Sensor(-60.0, 20.0, 5.0, 100.0));
    CUIStatisticEntity entity;
    entity.Meas.ChannelEntities[0].SelectedChannel = wxS("A");
    entity.Meas.ChannelEntities[1].SelectedChannel = wxS("B");
    entity.Diagram.Axes.XAxes.AveragePower[0] = -50.0;
    entity.Diagram.Axes.XAxes.AveragePower[1] = -40.0;
    double minimum = 0.0;
    double maximum = 0.0;
    // Focus 5: (d - 20) / 5 <= p <= (d + 60) / 5 for both: p up to 2.
    GetPowPerDivLimits(minimum, maximum, entity.Meas, entity.Diagram, sensors.Lookup());
    EXPECT_EQ(minimum, 0.001);
    EXPECT_DOUBLE_EQ(maximum, 2.0);
    // The reference at division 0 limits nothing (and divides by nothing).
    entity.Diagram.Axes.XAxes.XAxesFocusPt = 0;
    GetPowPerDivLimits(minimum, maximum, entity.Meas, entity.Diagram, sensors.Lookup());
    EXPECT_EQ(minimum, 0.001);
    EXPECT_EQ(maximum, 10.0);

    GetXPerDivLimits(minimum, maximum, entity.Meas, sensors.Lookup());
    EXPECT_DOUBLE_EQ(minimum, 0.5);
    EXPECT_DOUBLE_EQ(maximum, 5.0);
    double proposed = 7.0;
    entity.Diagram.Axes.XAxes.AveragePower[0] = 0.0;
    entity.Diagram.Axes.XAxes.AveragePower[1] = 0.0;
    EXPECT_FALSE(FitXPowerPerDiv(proposed, entity.Meas, entity.Diagram, sensors.Lookup()));
    EXPECT_EQ(proposed, 7.0);
    proposed = 3.0;
    EXPECT_TRUE(FitXPowerPerDiv(proposed, entity.Meas, entity.Diagram, sensors.Lookup()));

    double adapted = 0.0;
    EXPECT_FALSE(ClampXPowerPerDiv(0.01, 201, 0.01, adapted));
    EXPECT_DOUBLE_EQ(adapted, 0.2);
    EXPECT_TRUE(ClampXPowerPerDiv(0.5, 201, 0.01, adapted));
    EXPECT_EQ(adapted, 0.5);
}

TEST(StatisticsKernels, FitRaisesToTheCoarsestResolutionOnAStep)
{
    CSensorLimits sensors;
    SStatisticsChannelLimits coarse = Sensor(-100.0, 100.0);
    coarse.FinestResolution = 0.1;
    sensors.Add(wxS("A"), coarse);
    CUIStatisticEntity entity;
    entity.Meas.ChannelEntities[0].SelectedChannel = wxS("A");
    // 200 points at 1.5 dB a division lie 0.075 dB apart: raised to 1.99, then to the step 2.
    double proposed = 1.5;
    EXPECT_TRUE(FitXPowerPerDiv(proposed, entity.Meas, entity.Diagram, sensors.Lookup()));
    EXPECT_DOUBLE_EQ(proposed, 2.0);
    EXPECT_DOUBLE_EQ(GetMaxSensorResolution(entity.Meas, sensors.Lookup()), 0.1);
}

TEST(StatisticsKernels, TotalSamplesKeptWithinEveryNamedSensor)
{
    CSensorLimits sensors;
    SStatisticsChannelLimits a = Sensor(-60.0, 20.0);
    a.SamplesMin = 1000.0;
    a.SamplesMax = 1e9;
    SStatisticsChannelLimits b = a;
    b.SamplesMin = 5000.0;
    b.SamplesMax = 1e7;
    sensors.Add(wxS("A"), a);
    sensors.Add(wxS("B"), b);
    CUIStatisticMeasEntityContainer container;
    container.ChannelEntities[0].SelectedChannel = wxS("A");
    container.ChannelEntities[3].SelectedChannel = wxS("B");
    EXPECT_EQ(ClampTotalSamples(1e8, container, sensors.Lookup()), 1e7);
    EXPECT_EQ(ClampTotalSamples(10.0, container, sensors.Lookup()), 5000.0);
    EXPECT_EQ(ClampTotalSamples(1e6, container, sensors.Lookup()), 1e6);
}

TEST(StatisticsKernels, AveragePowerTracking)
{
    struct Case
    {
        double referenceW, averageW;
        bool rescale;
        double dbm;
    };
    const Case cases[] = {
        {1e-5, std::pow(10.0, -1.61 - 3.0), false, -16.1}, // 3.9 dB below 20 % of -20 dBm
        {1e-5, std::pow(10.0, -1.6 - 3.0), true, -16.0},   // 4 dB: the range moves
        {1e-3, 1e-3, true, 0.0},                           // 0 dBm: every delivery
        {1e-3, 1e-6, true, -30.0},
        {0.0, 1e-6, true, -30.0}, // no reference yet (-290 dBm): the first delivery moves it
    };
    for (const Case& c : cases)
    {
        double dbm = 0.0;
        EXPECT_EQ(TrackAveragePower(c.referenceW, c.averageW, dbm), c.rescale) << c.dbm;
        EXPECT_NEAR(dbm, c.dbm, 1e-9);
    }
}

TEST(StatisticsKernels, RangeOfASlotAndThePixelTest)
{
    CUIStatisticalDiagramEntity diagram;
    diagram.Plot.HorResolution = 201;
    diagram.Axes.XAxes.AveragePower[1] = -30.0;
    const SStatisticsXRange range = GetChannelXRange(diagram, 1);
    EXPECT_DOUBLE_EQ(range.Start, -55.0);
    EXPECT_DOUBLE_EQ(range.Width, 50.0);
    EXPECT_EQ(range.Points, 201);

    // 500 pixels: 50 a division, 0.1 dB a pixel at 5 dB a division.
    const double reference = 1e-6; // -30 dBm
    EXPECT_FALSE(HasAveragePowerMoved(reference, -30.05, 5.0, 500));
    EXPECT_TRUE(HasAveragePowerMoved(reference, -30.15, 5.0, 500));
    // A graph narrower than ten pixels counts one pixel a division.
    EXPECT_FALSE(HasAveragePowerMoved(reference, -33.0, 5.0, 5));
}
