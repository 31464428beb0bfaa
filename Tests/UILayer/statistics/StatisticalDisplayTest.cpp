// The statistics display in a frame under Xvfb: what a delivery stores, how
// the curves and the reference reach the picture, the markers and their
// drags.
#include "StatisticsCurves.h"
#include "UIStatisticalDisplay.h"

#include "GuiEvents.h"
#include "TestDisplay.h"

#include <gtest/gtest.h>
#include <wx/dcmemory.h>
#include <wx/frame.h>

#include <cmath>
#include <limits>
#include <vector>

using namespace HvZOR;
using namespace HvTest;

namespace
{
// Sets up a display of 600 by 440 pixels in a shown frame, with slot 0 selected and visible, and
// drives it the way its window would. The tests write settings into m_entity and then call an
// Update method, because the display works on that same entity through a pointer. Curves go in
// through Deliver and mouse input through SendMouse; the results are read back as stored points,
// marker readings, pixels or the ids collected in m_received.
class StatisticalDisplayTest : public testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(HasDisplay());
        m_entity.Meas.ChannelEntities[0].SelectedChannel = wxS("A");
        m_entity.Meas.ChannelEntities[0].IsSelected = true;
        m_entity.Meas.ChannelEntities[0].View = true;
        // 201 points over the 50 dB from -25 to 25 dB are 0.25 dB apart, which puts point 100 on 0
        // dB. The expected numbers of several tests rest on this spacing.
        m_entity.Diagram.Plot.HorResolution = 201;
        m_frame = new wxFrame(nullptr, wxID_ANY, wxS("display"), wxDefaultPosition, wxSize(700, 560));
        m_display = new CUIStatisticalDisplay(m_frame, 11749, wxPoint(0, 0), wxSize(600, 440), wxNO_BORDER, &m_entity,
                                              wxS("panel"));
        m_display->SetMargins(50, 10, 20, 30);
        m_display->SetNotificationTarget(&m_notifications);
        // Keeps just the event id of each report, in order of arrival, so that a test can check
        // both what was reported and how often.
        m_notifications.Bind(wxEVT_BUTTON, [this](wxCommandEvent& event) { m_received.push_back(event.GetId()); });
        m_display->InitDisplay();
        m_frame->Show();
        DispatchPendingEvents();
    }
    void TearDown() override
    {
        // Destroying the frame takes the display, its child, with it. wxWidgets defers the
        // deletion of a top-level window, so events are dispatched here while m_entity and
        // m_notifications, which the display points to, still exist.
        m_frame->Destroy();
        DispatchPendingEvents();
    }
    void SetDistribution(int dist)
    {
        m_entity.Meas.SensorParams.DistFunc = dist;
        m_display->UpdateOnEntityChanges();
    }
    // Stores the curve first and then marks the slot as having data, the same order the window
    // tests see.
    void Deliver(const std::vector<double>& values, int slot = 0)
    {
        m_display->UpdateOnChannelData(values.data(), static_cast<int>(values.size()), slot);
        m_display->SetDataAvailable(true, slot);
    }
    // The event is built by hand, so the state of the left button has to be set explicitly; a
    // motion event counts as a drag only with the button down. ProcessEvent runs the handlers
    // before it returns, so the effect can be checked at once.
    void SendMouse(wxEventType type, const wxPoint& point, bool leftDown)
    {
        wxMouseEvent event(type);
        event.SetPosition(point);
        event.m_leftDown = leftDown;
        event.SetEventObject(m_display);
        m_display->GetEventHandler()->ProcessEvent(event);
    }

    CUIStatisticEntity m_entity;
    wxFrame* m_frame = nullptr;
    CUIStatisticalDisplay* m_display = nullptr;
    wxEvtHandler m_notifications;
    std::vector<int> m_received;
};
} // namespace

// Deliveries are fractions from 0 to 1 and are stored converted: 0.25 becomes 25 percent for the
// linear CCDF, 100 - 25 = 75 for the linear CDF and log10(25), about 1.398, for the logarithmic
// CCDF.
TEST_F(StatisticalDisplayTest, DeliveriesAreStoredInDisplayUnitsForShownSlotsOnly)
{
    struct Case
    {
        int dist;
        double want;
    };
    for (const Case& c : {Case{DIST_CCDF_LIN, 25.0}, Case{DIST_CDF_LIN, 75.0}, Case{DIST_CCDF_LOG, std::log10(25.0)}})
    {
        SetDistribution(c.dist);
        Deliver({0.25, 0.25});
        EXPECT_DOUBLE_EQ(m_display->GetStoredPoint(0, 0), c.want) << c.dist;
    }
    // A hidden slot keeps what it had; slot 7 names no curve.
    m_entity.Meas.ChannelEntities[0].View = false;
    // The loop ended on the logarithmic CCDF, so the slot must still hold log10(25) and two points
    // after both calls below.
    Deliver({0.5, 0.5});
    m_display->UpdateOnChannelData(std::vector<double>(3, 0.9).data(), 3, 7);
    EXPECT_DOUBLE_EQ(m_display->GetStoredPoint(0, 0), std::log10(25.0));
    EXPECT_EQ(m_display->GetStoredPointCount(0), 2);
}

TEST_F(StatisticalDisplayTest, ALongDeliveryKeepsItsFirst8192PointsAndItsMarkersInside)
{
    SetDistribution(DIST_CCDF_LIN);
    m_entity.Marker.XMarkerPos = 25.0; // the right end: the last stored point
    m_display->UpdateMarkersOnDisplay();
    std::vector<double> values(10000);
    for (size_t i = 0; i < values.size(); ++i)
        values[i] = 1.0 - static_cast<double>(i) / 10000.0;
    // 10000 values exceed the capacity, so the points from index 8192 on are dropped. The marker
    // at the right end then reads index 8191: 1 - 0.8191 = 0.1809, or 18.09 percent.
    Deliver(values);
    EXPECT_EQ(m_display->GetStoredPointCount(0), StatisticsCurveCapacity);
    double reading = 0.0;
    ASSERT_TRUE(m_display->GetXMarkerReading(0, reading));
    EXPECT_NEAR(reading, 100.0 * values[8191], 1e-9);
}

TEST_F(StatisticalDisplayTest, XMarkerReadsTheCurveAtItsPoint)
{
    SetDistribution(DIST_CCDF_LIN);
    std::vector<double> values(201);
    for (int i = 0; i < 201; ++i)
        values[i] = i / 1000.0; // stored as i / 10 percent
    Deliver(values);
    // The default marker 22.5 dB over -25..25 dB lies on point 190.
    double reading = 0.0;
    // (22.5 + 25) / 50 * 200 = 190, and values[190] = 0.19 is stored as 19 percent.
    ASSERT_TRUE(m_display->GetXMarkerReading(0, reading));
    EXPECT_DOUBLE_EQ(reading, 19.0);
    // Left of the diagram: no reading.
    m_entity.Marker.XMarkerPos = -30.0;
    m_display->UpdateMarkersOnDisplay();
    EXPECT_FALSE(m_display->GetXMarkerReading(0, reading));
}

TEST_F(StatisticalDisplayTest, YMarkerCrossingsFollowTheSearchDirection)
{
    SetDistribution(DIST_CCDF_LIN);
    m_entity.Meas.ChannelEntities[0].YMarkerEnabled = true;
    m_entity.Marker.YMarkerPos = 30.0;
    m_display->UpdateMarkersOnDisplay();
    // With five points over 50 dB the steps are 12.5 dB wide, so the marker has to interpolate
    // between points.
    m_entity.Diagram.Plot.HorResolution = 5;
    Deliver({1.0, 0.8, 0.5, 0.2, 0.0});
    double x = 0.0;
    // The stored levels are 100, 80, 50, 20 and 0 percent. 30 percent lies between points 2 and 3,
    // at 2 + (50 - 30) / (50 - 20) = 2.667.
    ASSERT_TRUE(m_display->GetYMarkerReading(0, x));
    // 2.667 steps of 12.5 dB from -25 dB.
    EXPECT_NEAR(x, -25.0 + 2.6667 * 12.5, 1e-3);
    // Searching from the other side must find the same place, since a curve that only falls
    // crosses the level once.
    m_entity.Marker.YMarkerRtPosChecked = false;
    m_display->UpdateMarkersOnDisplay();
    ASSERT_TRUE(m_display->GetYMarkerReading(0, x));
    EXPECT_NEAR(x, -25.0 + 2.6667 * 12.5, 1e-3);
    // A level that no point reaches.
    m_entity.Marker.YMarkerPos = 150.0;
    m_display->UpdateMarkersOnDisplay();
    EXPECT_FALSE(m_display->GetYMarkerReading(0, x));
}

TEST_F(StatisticalDisplayTest, ACurveReadsAgainstTheRangeItWasMeasuredOverAndOnlyOnItsScale)
{
    SetDistribution(DIST_CCDF_LIN);
    m_entity.Meas.ChannelEntities[0].YMarkerEnabled = true;
    m_entity.Marker.YMarkerPos = 30.0;
    m_display->UpdateMarkersOnDisplay();
    m_entity.Diagram.Plot.HorResolution = 5;
    // The sensor's range was laid out around -10 dBm; the average power
    // delivered with the curve is already 0 dBm.
    m_display->SetAveragePower(0, 0.0);
    // The range starts at -10 - 5 * 5 = -35 dBm: the reference level less five divisions of 5 dB.
    // The marker's crossing is 33.33 dB further on, at -1.67 dBm.
    const SStatisticsCurveScale measuredOver{-10.0, 5.0, 5};
    const std::vector<double> curve{1.0, 0.8, 0.5, 0.2, 0.0};
    m_display->UpdateOnChannelData(curve.data(), 5, 0, &measuredOver);
    m_display->SetDataAvailable(true, 0);
    double dbm = 0.0;
    ASSERT_TRUE(m_display->GetYMarkerPower(0, dbm));
    EXPECT_NEAR(dbm, -10.0 - 25.0 + 2.6667 * 12.5, 1e-3);
    // The axis counts from the average power: the curve is drawn and read
    // 10 dB left of where a curve laid out from 0 dBm would be.
    const std::vector<wxPoint> drawn = m_display->GetSlotCurvePoints(0);
    ASSERT_EQ(drawn.size(), 5u);
    EXPECT_EQ(drawn.front().x, m_display->XValueToPixel(m_display->GetXStart() - 10.0));
    EXPECT_EQ(drawn.back().x, m_display->XValueToPixel(m_display->GetXEnd() - 10.0));
    double x = 0.0;
    ASSERT_TRUE(m_display->GetYMarkerReading(0, x));
    EXPECT_NEAR(x, -10.0 - 25.0 + 2.6667 * 12.5, 1e-3);

    // Once the diagram's reference division moves, the curve fits it no
    // more until one measured over the new range arrives.
    m_entity.Diagram.Axes.XAxes.XAxesFocusPt = 4;
    m_display->ChangeXSpreadValue();
    EXPECT_FALSE(m_display->GetYMarkerPower(0, dbm));
    // The start is now 0 - 4 * 5 = -20 dBm, so the same crossing lies at 13.33 dBm.
    const SStatisticsCurveScale newRange{0.0, 5.0, 4};
    m_display->UpdateOnChannelData(curve.data(), 5, 0, &newRange);
    ASSERT_TRUE(m_display->GetYMarkerPower(0, dbm));
    EXPECT_NEAR(dbm, -20.0 + 2.6667 * 12.5, 1e-3);
}

TEST_F(StatisticalDisplayTest, MinusInfinityIsDrawnBelowTheGraph)
{
    SetDistribution(DIST_CCDF_LIN);
    // Curve heights count upwards from the lower edge of the graph, so -1 is just outside it. A
    // value that is not a number goes to the same place.
    EXPECT_EQ(m_display->CurvePixelY(-std::numeric_limits<double>::infinity()), -1);
    EXPECT_EQ(m_display->CurvePixelY(std::numeric_limits<double>::quiet_NaN()), -1);
    const std::vector<wxPoint> points = m_display->BuildCurvePoints(
        std::vector<double>{100.0, -std::numeric_limits<double>::infinity(), 0.0}.data(), 3);
    ASSERT_EQ(points.size(), 3u);
    EXPECT_EQ(points[1].y, -1);
    // The x values are relative to the graph, and the points are spread over its full width
    // whatever their number.
    EXPECT_EQ(points[0].x, 0);
    EXPECT_EQ(points[2].x, m_display->GetGraphRect().width);
    // A single point makes no line, so the result is empty.
    EXPECT_TRUE(m_display->BuildCurvePoints(std::vector<double>{1.0}.data(), 1).empty());
}

TEST_F(StatisticalDisplayTest, ReferenceCurveIsComputedOnceForTheScaleOverItsOwnLength)
{
    SetDistribution(DIST_CCDF_LOG);
    m_entity.Meas.Awgn.RefCurveEnabled = true;
    m_display->UpdateOnEntityChanges();
    // Switching the reference on does not compute it; the next delivery does.
    EXPECT_FALSE(m_display->IsReferenceReady());
    // A delivery of another length than HorResolution: the reference keeps its own.
    Deliver(std::vector<double>(50, 0.5));
    ASSERT_TRUE(m_display->IsReferenceReady());
    ASSERT_EQ(m_display->GetReferencePointCount(), 201);
    // The reference is 100 * exp(-10^(x / 10)) percent, x in dB from the average, and is kept in
    // percent even on the logarithmic scale. Point 100 is 0 dB and gives 100 / e = 36.788; point
    // 124 is 6 dB and gives 100 * exp(-3.981) = 1.867.
    EXPECT_NEAR(m_display->GetReferencePoint(100), 36.788, 1e-3);
    EXPECT_NEAR(m_display->GetReferencePoint(124), 1.867, 1e-3);

    m_entity.Diagram.Axes.XAxes.XAxesPowPerDiv = 2.0;
    m_display->ChangeXSpreadValue();
    EXPECT_FALSE(m_display->IsReferenceReady());
    // The change of spread discarded the reference, so it takes this delivery to compute it for
    // the new range. 5 dB is a power ratio of sqrt(10), which gives about 4.23 percent.
    Deliver(std::vector<double>(201, 0.5));
    // Now over -10..10 dB: 5 dB at point 150.
    EXPECT_NEAR(m_display->GetReferencePoint(150), 100.0 * std::exp(-std::sqrt(10.0)), 1e-9);
}

TEST_F(StatisticalDisplayTest, PaintShowsTheCurveInItsColour)
{
    SetDistribution(DIST_CCDF_LIN);
    m_entity.Meas.ChannelEntities[0].Colour = wxColour(255, 0, 255);
    Deliver(std::vector<double>(201, 0.5)); // a flat 50 % line
    const wxSize size = m_display->GetClientSize();
    wxBitmap bitmap(size);
    {
        // The DC must be gone before the bitmap is converted, because a bitmap still selected into
        // a DC cannot be read reliably.
        wxMemoryDC dc(bitmap);
        m_display->DrawCanvas(dc);
    }
    const wxImage image = bitmap.ConvertToImage();
    const wxRect graph = m_display->GetGraphRect();
    const int x = graph.x + graph.width / 3;
    int found = -1;
    // Scans one column from the top for the first pixel of exactly the curve's colour; found stays
    // -1 if there is none. 50 percent belongs at half the height, give or take 2 pixels.
    for (int y = graph.y; y < graph.y + graph.height && found < 0; ++y)
        if (image.GetRed(x, y) == 255 && image.GetGreen(x, y) == 0 && image.GetBlue(x, y) == 255)
            found = y;
    ASSERT_GE(found, 0);
    EXPECT_NEAR(found, graph.y + graph.height / 2, 2);
}

TEST_F(StatisticalDisplayTest, DraggingTheXMarkerReportsOnceAtTheEnd)
{
    SetDistribution(DIST_CCDF_LIN);
    m_entity.Meas.ChannelEntities[0].XMarkerEnabled = true;
    m_entity.Marker.XMarkerPos = 0.0;
    m_display->UpdateMarkersOnDisplay();
    const wxRect graph = m_display->GetGraphRect();
    // 0 dB is the middle of the range from -25 to 25 dB, so the marker stands at half the graph's
    // width.
    const wxPoint marker(graph.x + graph.width / 2, graph.y + graph.height / 2);

    // Beside the marker: no drag, no report.
    SendMouse(wxEVT_LEFT_DOWN, marker + wxPoint(60, 0), true);
    SendMouse(wxEVT_LEFT_UP, marker + wxPoint(60, 0), false);
    EXPECT_TRUE(m_received.empty());

    // Three pixels off still grabs the marker, where 60 did not. A tenth of the width is one
    // division of 5 dB, hence a value of 5 within 0.2.
    SendMouse(wxEVT_LEFT_DOWN, marker + wxPoint(3, 0), true);
    SendMouse(wxEVT_MOTION, marker + wxPoint(graph.width / 10, 0), true);
    SendMouse(wxEVT_LEFT_UP, marker + wxPoint(graph.width / 10, 0), false);
    ASSERT_EQ(m_received.size(), 1u);
    EXPECT_EQ(m_received[0], ID_STATDISPLAY_MARKER_DRAGGED);
    EXPECT_NEAR(m_display->GetXMarkerValue(), 5.0, 0.2);
    // The record is the window's to change.
    EXPECT_EQ(m_entity.Marker.XMarkerPos, 0.0);
}
