#include "TraceAutoScale.h"
#include "FakeTraceDisplayData.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

using HvTest::CFakeTraceDisplayData;

namespace
{
class CRecordingHints : public ITraceHintSink
{
public:
    void PostHint(const wxString& text) override { hints.push_back(text); }
    std::vector<wxString> hints;
};

struct SScale
{
    double bottom = 0.0;
    double top = 0.0;
    double perDivision = 0.0;
};

class TraceAutoScaleTest : public ::testing::Test
{
protected:
    SScale Linear()
    {
        SScale s;
        scale.LinearRange(data, s.bottom, s.top, s.perDivision);
        return s;
    }
    SScale Log()
    {
        SScale s;
        scale.LogRange(data, s.bottom, s.top, s.perDivision);
        return s;
    }
    SScale Swr()
    {
        SScale s;
        scale.SwrRange(data, s.bottom, s.top, s.perDivision);
        return s;
    }

    CFakeTraceDisplayData data;
    CRecordingHints hints;
    CTraceAutoScale scale{&hints};
};

void ExpectScale(const SScale& s, double bottom, double top, double perDivision)
{
    EXPECT_NEAR(s.bottom, bottom, 1e-9 * (1 + std::fabs(bottom)));
    EXPECT_NEAR(s.top, top, 1e-9 * (1 + std::fabs(top)));
    EXPECT_NEAR(s.perDivision, perDivision, 1e-9 * (1 + std::fabs(perDivision)));
}
} // namespace

TEST_F(TraceAutoScaleTest, LinearRangeOfOneTrace)
{
    data.SetTrace(0, {1e-4, 5e-4, 1e-3});
    ExpectScale(Linear(), -1.5e-4, 1.35e-3, 1.5e-4);
    EXPECT_TRUE(hints.hints.empty());

    // A trace that is not shown, not selected or holds no data is left out.
    data.SetTrace(1, {1.0, 2.0, 3.0});
    data.m_selected[1] = false;
    data.SetTrace(2, {1.0, 2.0, 3.0});
    data.m_hasData[2] = false;
    data.SetTrace(3, {1.0, 2.0, 3.0});
    data.m_viewed[3] = false;
    // So is an SWR math trace, in the linear range.
    data.SetTrace(4, {50.0, 50.0, 50.0});
    data.m_operations[0] = 2;
    ExpectScale(Linear(), -1.5e-4, 1.35e-3, 1.5e-4);
}

TEST_F(TraceAutoScaleTest, LinearRangeClipsAHugeMathValueAfterOneWarning)
{
    data.SetTrace(0, {1e-3, 2e-3, 3e-3});
    data.SetTrace(5, {1.0, 1e9, 2.0});
    data.m_operations[1] = 0;
    const SScale s = Linear();
    ASSERT_EQ(hints.hints.size(), 1u);
    EXPECT_EQ(hints.hints[0],
              wxS("A maximum (math) value of 1.000000e+09 W occured,\nwhich will be clipped for "
                  "Autoscaling"));
    // From a top of RoundToScaleStep(9.9e8) = 1e9, with math in the range.
    ExpectScale(s, 0.0, 1e9, 1e8);

    hints.hints.clear();
    data.SetTrace(5, {-2e9, 1.0, 2.0});
    data.m_operations[1] = 1;
    Linear();
    ASSERT_EQ(hints.hints.size(), 1u);
    EXPECT_TRUE(hints.hints[0].StartsWith(wxS("A minimum (math) value of -2.000000e+09 W occured,\n")));
}

TEST_F(TraceAutoScaleTest, LogRange)
{
    data.m_yUnit = DiagramUnitDbm;
    data.SetTrace(0, {-30.0, -20.0, -10.0});
    ExpectScale(Log(), -37.0, -7.0, 3.0);

    // Every shown math trace counts here, whatever its operation.
    data.SetTrace(6, {-60.0, -60.0, -60.0});
    data.m_operations[2] = 2;
    ExpectScale(Log(), -73.0, -3.0, 7.0);

    // Samples of no power (the floor, with or without an offset) tell
    // nothing of the level: a pulse with nothing between its bursts scales
    // as the bursts alone.
    data.m_viewed[6] = false;
    data.SetTrace(0, {-290.0, -30.0, -20.0, -10.0, -280.0, -190.1});
    ExpectScale(Log(), -37.0, -7.0, 3.0);
    data.m_yUnit = DiagramUnitDbuv;
    data.SetTrace(0, {-183.01, 76.99, 86.99, 96.99});
    ExpectScale(Log(), 70.0, 100.0, 3.0);
    data.m_yUnit = DiagramUnitDbm;

    // The top stays at or below 140 dBm and 247 dBuV.
    data.SetTrace(0, {100.0, 200.0, 300.0});
    EXPECT_LE(Log().top, 140.0);
    data.m_yUnit = DiagramUnitDbuv;
    EXPECT_LE(Log().top, 247.0);
}

TEST_F(TraceAutoScaleTest, FlatEmptyOrNonFiniteDisplaysGiveFiniteScales)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    const auto finite = [](const SScale& s)
    {
        return std::isfinite(s.bottom) && std::isfinite(s.top) && std::isfinite(s.perDivision) &&
               s.perDivision > 0.0;
    };
    data.m_yUnit = DiagramUnitDbm;
    EXPECT_TRUE(finite(Log())); // nothing shown
    EXPECT_TRUE(finite(Linear()));
    EXPECT_TRUE(finite(Swr()));

    data.SetTrace(0, {-20.0, -20.0, -20.0}); // flat: one dB per step
    const SScale flat = Log();
    ExpectScale(flat, -22.0, -15.0, 0.7);

    // Samples that are not finite are skipped.
    data.SetTrace(0, {nan, -30.0, inf, -10.0, -inf});
    ExpectScale(Log(), -37.0, -7.0, 3.0);
    data.m_yUnit = DiagramUnitWatt;
    data.SetTrace(0, {nan, 1e-4, inf, 1e-3});
    ExpectScale(Linear(), -1.5e-4, 1.35e-3, 1.5e-4);
    EXPECT_TRUE(hints.hints.empty());

    // Finite extremes whose spread overflows fall back to a finite scale
    // (only the top is clipped when both ends are huge).
    data.SetTrace(0, {-1.7e308, 2e9});
    EXPECT_TRUE(finite(Linear()));
    EXPECT_EQ(hints.hints.size(), 1u);
    data.m_yUnit = DiagramUnitDbm;
    data.SetTrace(0, {-1.7e308, 1.7e308});
    EXPECT_TRUE(finite(Log()));
}

TEST_F(TraceAutoScaleTest, SwrRange)
{
    // No math value above 1.1: 9 * RoundToScaleStep(1.232) / 10.
    data.SetTrace(4, {1.0, 1.05});
    data.m_hasData[4] = false; // not consulted
    ExpectScale(Swr(), -0.15, 1.35, 0.15);

    data.SetTrace(5, {1.0, 2.5});
    ExpectScale(Swr(), -0.3, 2.7, 0.3);
    data.SetTrace(5, {1.0, 5000.0});
    ExpectScale(Swr(), -100.0, 900.0, 100.0);
    data.m_viewed[5] = false;
    data.SetTrace(0, {300.0}); // sensor traces do not count
    ExpectScale(Swr(), -0.15, 1.35, 0.15);
}
