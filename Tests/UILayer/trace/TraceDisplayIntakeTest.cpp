// Trace display: what a block does to the stored traces (max hold, resets,
// shorter blocks, blocks for no trace), the redraw timer, the diagram
// settings and the axis texts.
#include "MachineNeeds.h"
#include "TraceDisplayFixture.h"

#include "CommaLocale.h"

using HvTest::TraceDisplayTest;

TEST_F(TraceDisplayTest, MaxHoldKeepsThePerSampleMaximumUntilAReset)
{
    m_window->Bind(0, wxS("A"));
    m_window->traces[0].MaxHold = true;
    Feed(0, {1.0, 5.0, 3.0});
    Feed(0, {4.0, 2.0, 6.0});
    EXPECT_EQ(Stored(0, 3), (std::vector<double>{4.0, 5.0, 6.0}));

    // "Hold Reset": the next block replaces the trace and the request is
    // taken; the block after merges again.
    m_window->traces[0].MaxHoldReset = true;
    Feed(0, {0.0, 0.0, 1.0});
    EXPECT_EQ(Stored(0, 3), (std::vector<double>{0.0, 0.0, 1.0}));
    EXPECT_FALSE(m_window->traces[0].MaxHoldReset);
    Feed(0, {-1.0, 2.0, 0.0});
    EXPECT_EQ(Stored(0, 3), (std::vector<double>{0.0, 2.0, 1.0}));
}

TEST_F(TraceDisplayTest, MaxHoldMergesOnlySelectedTracesButEveryMathTrace)
{
    m_window->Bind(0, wxS("A"));
    m_window->traces[0].MaxHold = true;
    m_window->traces[0].IsSelected = false;
    m_window->traces[0].MaxHoldReset = true;
    Feed(0, {5.0, 5.0});
    Feed(0, {1.0, 1.0});
    EXPECT_EQ(Stored(0, 2), (std::vector<double>{1.0, 1.0}));
    EXPECT_FALSE(m_window->traces[0].MaxHoldReset);

    m_window->maths[1].MaxHold = true;
    m_window->maths[1].Enabled = false;
    Feed(5, {5.0, 5.0});
    Feed(5, {1.0, 7.0});
    EXPECT_EQ(Stored(5, 2), (std::vector<double>{5.0, 7.0}));

    // Without max hold every block replaces the trace.
    Feed(2, {5.0, 5.0});
    Feed(2, {1.0, 7.0});
    EXPECT_EQ(Stored(2, 2), (std::vector<double>{1.0, 7.0}));
}

TEST_F(TraceDisplayTest, AShorterBlockZeroesTheRestOfTheTrace)
{
    m_window->Bind(0, wxS("A"));
    Feed(0, {1.0, 2.0, 3.0, 4.0});
    Feed(0, {7.0, 8.0});
    EXPECT_EQ(Stored(0, 4), (std::vector<double>{7.0, 8.0, 0.0, 0.0}));
    // A block longer than the arrays is cut to them.
    std::vector<double> huge(TraceMaxPoints + 10, -3.0);
    Feed(0, huge);
    EXPECT_EQ(m_display->GetSamples(0)[TraceMaxPoints - 1], -3.0);
    EXPECT_EQ(m_display->GetSamples(1)[0], 0.0);
}

TEST_F(TraceDisplayTest, ABlockForNoTraceStoresNothingButFeedsTheTimeSlotRows)
{
    m_window->Bind(0, wxS("A"));
    m_window->traces[0].TimeSlot = true;
    m_window->traces[0].GatedAvg = true;
    const bool gates[TraceGateCount] = {true, false, false, false};
    const wxString mathLabels[4];
    m_window->plan.Build(m_window->traces, m_window->maths, mathLabels, gates, 2, false);
    m_window->writer.gateRows[0] = ComposeGateRowLabel(GateRowBaseLabel(m_window->traces[0]), GATE_KIND_AVERAGE);
    STraceTimeSlotSpan slots;
    slots.width = 0.005;
    m_display->SetTimeSlots(slots, 2, false);
    const int shown[] = {1, 2};
    m_display->SetSelectedTimeSlots(shown, 2);
    m_display->SetGate(0, STraceGateSpan{0.0, 0.005, 0.0, 0.0, false, false}, false);

    Feed(-1, std::vector<double>(10, -20.0), 0);
    EXPECT_FALSE(m_display->IsTraceValid(0));
    EXPECT_FALSE(m_display->IsTraceShown(0));
    EXPECT_EQ(Stored(0, 2), (std::vector<double>{0.0, 0.0}));
    EXPECT_TRUE(m_display->IsRedrawPending());
    const auto slotValues = m_window->writer.Slots();
    ASSERT_EQ(slotValues.size(), 2u);
    for (const auto& value : slotValues)
    {
        EXPECT_EQ(value.trace, 0);
        EXPECT_EQ(value.status, TRACE_RESULT_PRESENT);
        EXPECT_NEAR(value.value, -20.0, 1e-9);
    }
    // Gates are computed for the block's own trace only.
    EXPECT_TRUE(m_window->writer.Gates().empty());
    Feed(0, std::vector<double>(10, -20.0));
    ASSERT_EQ(m_window->writer.Gates().size(), 1u);
    EXPECT_NEAR(m_window->writer.Gates()[0].value, -20.0, 1e-9);
    EXPECT_NEAR(m_display->GetGateOverlay(0).m_average, -20.0, 1e-9);

    // A sub-trace other than the first feeds no time-slot row.
    Feed(-1, std::vector<double>(10, -30.0), 1);
    EXPECT_EQ(m_window->writer.Slots().size(), 4u);
}

TEST_F(TraceDisplayTest, TheTimerRepaintsOncePerTickWhateverNumberOfBlocksArrived)
{
    const wxTimer& timer = m_display->GetRedrawTimer();
    EXPECT_TRUE(timer.IsRunning());
    EXPECT_EQ(timer.GetInterval(), 100);
    EXPECT_EQ(timer.GetId(), 6859);
    EXPECT_FALSE(timer.IsOneShot());

    m_window->tableRepaints = 0;
    Tick();
    EXPECT_EQ(m_window->tableRepaints, 0); // nothing arrived: no repaint

    m_window->Bind(0, wxS("A"));
    for (int i = 0; i < 10; ++i)
        Feed(0, {static_cast<double>(i)});
    Tick();
    EXPECT_EQ(m_window->tableRepaints, 1);
    EXPECT_FALSE(m_display->IsRedrawPending());
    Tick();
    EXPECT_EQ(m_window->tableRepaints, 1);
}

TEST_F(TraceDisplayTest, TheFirstBlockOfAStartedTraceIsDrawnAtOnceAndTheNextOnesAtTheTick)
{
    // Only the ticks the case sends.
    wxTimer& timer = const_cast<wxTimer&>(m_display->GetRedrawTimer());
    timer.Stop();
    m_window->Bind(0, wxS("A"));
    m_window->Bind(1, wxS("B"));
    m_window->tableRepaints = 0;

    // Blocks of a trace whose channel did not just start wait for the tick.
    Feed(0, {1.0});
    HvTest::DispatchPendingEvents();
    EXPECT_EQ(m_window->tableRepaints, 0);
    Tick();
    EXPECT_EQ(m_window->tableRepaints, 1);

    m_display->AwaitFirstBlock(0);
    m_display->AwaitFirstBlock(1);
    Feed(0, {2.0});
    HvTest::DispatchPendingEvents();
    EXPECT_EQ(m_window->tableRepaints, 2);
    // The running display's pace goes on from that frame.
    EXPECT_TRUE(timer.IsRunning());
    timer.Stop();
    Feed(0, {3.0});
    HvTest::DispatchPendingEvents();
    EXPECT_EQ(m_window->tableRepaints, 2);
    // Trace 1's first block is drawn at once too.
    Feed(1, {4.0});
    HvTest::DispatchPendingEvents();
    EXPECT_EQ(m_window->tableRepaints, 3);
    timer.Stop();
    Feed(1, {5.0});
    HvTest::DispatchPendingEvents();
    EXPECT_EQ(m_window->tableRepaints, 3);
    Tick();
    EXPECT_EQ(m_window->tableRepaints, 4);
}

TEST_F(TraceDisplayTest, DiagramSettingsSetAxesUnitsAndColoursAndKeepAZoomedScale)
{
    CUITraceDiagDlgEntity& diagram = m_window->diagram;
    diagram.XAxis.SetScale(2, 0.004, 0.002);
    diagram.YAxis.SetScale(5, -20.0, 5.0);
    diagram.GridColour = wxColour(1, 2, 3);
    diagram.FocusColour = wxColour(4, 5, 6);
    diagram.BackgroundColour = wxColour(7, 8, 9);
    diagram.GateColour = wxColour(10, 11, 12);
    diagram.ShowFocusValue = false;
    m_display->ApplyDiagramSettings();
    const HvZOR::CPlotAxis& x = m_display->GetXAxis();
    const HvZOR::CPlotAxis& y = m_display->GetYAxis();
    EXPECT_DOUBLE_EQ(x.m_valuePerDivision, 0.002);
    EXPECT_DOUBLE_EQ(x.m_referenceValue, 0.004);
    EXPECT_EQ(x.m_referencePosition, 2);
    EXPECT_EQ(x.m_unitText, "ms");
    EXPECT_DOUBLE_EQ(y.m_referenceValue, -20.0);
    EXPECT_EQ(y.m_referencePosition, 5);
    EXPECT_EQ(y.m_unitText, "dB");
    EXPECT_FALSE(x.m_showReferenceValue);
    EXPECT_EQ(x.m_textColour, wxColour(1, 2, 3));
    EXPECT_EQ(y.GetReferenceColour(), wxColour(4, 5, 6));
    EXPECT_EQ(m_display->GetBackgroundColour(), wxColour(7, 8, 9));
    EXPECT_EQ(m_window->panelsBackground, wxColour(7, 8, 9));
    EXPECT_EQ(m_display->GetGateOverlay(3).m_gateColour, wxColour(10, 11, 12));

    // While zoomed only flags and colours follow.
    m_display->ZoomToRect(0, 0, 100, 100);
    ASSERT_TRUE(m_display->IsZoomed());
    const double zoomedPerDivision = m_display->GetXAxis().m_valuePerDivision;
    diagram.XAxis.SetScale(0, 0.0, 0.1);
    diagram.YAxis.SetScale(7, 0.0, 10.0);
    diagram.GridColour = wxColour(20, 21, 22);
    m_display->ApplyDiagramSettings();
    EXPECT_DOUBLE_EQ(m_display->GetXAxis().m_valuePerDivision, zoomedPerDivision);
    EXPECT_DOUBLE_EQ(m_display->GetYAxis().m_referenceValue, -20.0);
    EXPECT_EQ(m_display->GetXAxis().m_textColour, wxColour(20, 21, 22));
}

TEST_F(TraceDisplayTest, AxisTextsFollowTheYUnit)
{
    CUITraceDiagDlgEntity& diagram = m_window->diagram;
    m_display->ApplyDiagramSettings();
    EXPECT_EQ(m_display->FormatXValue(0.002), "2.000");
    EXPECT_EQ(m_display->FormatXAxisLabel(0.001), "1.000 ms");
    EXPECT_EQ(m_display->FormatYValue(-20.0), "-20.00 ");
    EXPECT_EQ(m_display->FormatYAxisLabel(-20.0), "-20.000");

    diagram.YAxis.SetUnit(DiagramUnitWatt);
    diagram.YAxis.SetScale(1, 0.002, 0.001);
    m_display->ApplyDiagramSettings();
    EXPECT_EQ(m_display->GetYAxis().m_unitText, "mW");
    EXPECT_TRUE(m_display->GetYAxis().m_showUnitText);
    EXPECT_EQ(m_display->FormatYValue(0.0025), "2.500 ");
    EXPECT_EQ(m_display->FormatYAxisLabel(0.0025), "2.500 mW");

    // SWR shown: plain numbers, the unit "1" hidden.
    m_window->flags.MathState = 2;
    m_display->ApplyDiagramSettings();
    EXPECT_EQ(m_display->GetYAxis().m_unitText, "1");
    EXPECT_FALSE(m_display->GetYAxis().m_showUnitText);
    EXPECT_EQ(m_display->FormatYValue(2.5), "2.50 ");
    EXPECT_EQ(m_display->FormatYAxisLabel(2.5), "2.500");

    diagram.YAxis.SetUnit(DiagramUnitRatio);
    EXPECT_EQ(m_display->FormatYValue(2.5), "1");
    EXPECT_EQ(m_display->FormatYAxisLabel(2.5), "");
}

TEST_F(TraceDisplayTest, AxisAndLevelTextsKeepAPointInACommaLocale)
{
    HvTest::CCommaLocale comma;
    if (!comma.Use())
        HV_SKIP_FOR_WANT_OF(HvTest::EMachineNeed::LocaleSources, comma.GetProblem());
    m_display->ApplyDiagramSettings();
    EXPECT_EQ(m_display->FormatXValue(0.0025), "2.500");
    EXPECT_EQ(m_display->FormatYValue(-20.25), "-20.25 ");
    EXPECT_EQ(CUITriggerLevelMark::LevelText(-20.5, DiagramUnitDbm), "   -20.5 dBm");
}
