// Numerical windows saved into a task file and opened again in the real main
// window with the simulated sensors "A" (100001) and "B" (100002).
#include "NumericalWindowFixture.h"

#include "../TaskFileWindowsSupport.h"
#include "DLSensorComm.h"
#include "MeasWindowEvents.h"
#include "RecordingTrack.h"
#include "UISplitterWindows.h"

#include <wx/spinctrl.h>

using namespace HvTest;

namespace
{
class NumericWindowTaskFileTest : public CNumericalWindowTest
{
protected:
    void SetUp() override
    {
        CNumericalWindowTest::SetUp();
        ASSERT_TRUE(m_files.IsValid());
    }
    wxString SaveAs(const std::string& name) { return m_files.SaveAs(*m_frame, name); }
    void Load(const wxString& path) { CTaskFileWindows::Load(*m_frame, path); }
    CUIContinuousNumericalFrame* WindowAt(size_t position) const
    {
        return CTaskFileWindows::WindowAt<CUIContinuousNumericalFrame>(*m_frame, position);
    }
    static std::vector<std::string> Blocks(const wxString& path) { return CTaskFileWindows::Blocks(path); }

    CTaskFileWindows m_files;
};
} // namespace

TEST_F(NumericWindowTaskFileTest, ContinuousAndMaximisedGatedWindowComeBackAsLeft)
{
    CUIContinuousNumericalFrame* continuous = OpenFromMenu(ID_MENU_CONTINUOUS_WINDOW);
    ASSERT_NE(continuous, nullptr);
    CUIContinuousNumericalMeasDlgEntity measurements[NumericFeedCount];
    for (int i = 0; i < NumericFeedCount; ++i)
        measurements[i] = continuous->GetNumericMeasEntity(i);
    ASSERT_EQ(wxS("A"), measurements[0].SelectedChannel);
    ASSERT_EQ(wxS("B"), measurements[1].SelectedChannel);
    measurements[0].Limits.SetUpperLimit(0.02, wxS("W"));
    measurements[0].Limits.SetUpperLimitOn(true);
    measurements[0].FirstAux = wxS("Max");
    measurements[0].SecondAux = wxS("Min");
    measurements[0].Color = wxColour(10, 200, 30);
    measurements[1].ThirdAux = wxS("Mean");
    continuous->GetEntitySet()->ApplyMeasEntities(measurements);
    continuous->GetNumericMeasEntity(0).CustomColours[5] = wxColour(5, 6, 7);
    CUIContinuousNumericalMathDlgEntity maths[NumericFeedCount];
    for (int i = 0; i < NumericFeedCount; ++i)
        maths[i] = continuous->GetNumericMathEntity(i);
    maths[0].View = true;
    maths[0].Enabled = true;
    maths[0].Feed1 = wxS("Meas 1");
    maths[0].Feed2 = wxS("Meas 2");
    maths[0].Operation = CUIBaseMathDlgEntity::OPERATION_RATIO;
    maths[0].MathResolution = 2;
    continuous->GetEntitySet()->ApplyMathEntities(maths);
    CUIContinuousNumericalDisplayDlgEntity display = continuous->GetEntitySet()->DisplayEntity;
    display.WindowName = wxS("Bench");
    display.BkgndColor = wxColour(0, 0, 80);
    continuous->GetEntitySet()->ApplyDisplayEntity(display);
    continuous->GetDisplay()->SetPanelRange(0, -40.0, 10.0, wxS("dBm"));
    // Recording of measurement 2's value, as its panel menu asks for it.
    wxString recordName;
    wxString recordUnit;
    {
        CUIContinuousNumericDisplayDCPanel* panel = Panel(continuous, 1);
        CCSLock guard(CS_CATEGORY_NUMERIC_PANEL, panel->GetLock(), "test", __LINE__);
        recordName = panel->GetRecordName(CUIContinuousNumericDisplayDCPanel::ID_MENU_RECORD_FIRST);
        recordUnit = panel->GetRecordUnit(CUIContinuousNumericDisplayDCPanel::ID_MENU_RECORD_FIRST);
    }
    continuous->ToggleRecording(recordName + wxS("|") + recordUnit, 1);
    DispatchPendingEvents();
    ASSERT_NE(nullptr, continuous->GetRecordingTrack(0));

    CUIContinuousNumericalFrame* gated = OpenFromMenu(ID_MENU_GATED_WINDOW);
    ASSERT_NE(gated, nullptr);
    gated->ChangeGateNumber(wxS("3"));
    gated->Maximize(true);
    DispatchPendingEvents();
    ASSERT_EQ(3, gated->GetGateNumber());

    const wxString first = SaveAs("numeric.tsk");
    const std::vector<std::string> savedBlocks = Blocks(first);
    ASSERT_EQ(3u, savedBlocks.size()); // the count and two windows

    Command(ID_MENU_WINDOW_CLOSE_ALL);
    DispatchPendingEvents();
    ASSERT_EQ(0u, m_frame->GetMeasWindowCount());
    Load(first);

    ASSERT_EQ(2u, m_frame->GetMeasWindowCount());
    CUIContinuousNumericalFrame* continuousBack = WindowAt(0);
    CUIContinuousNumericalFrame* gatedBack = WindowAt(1);
    ASSERT_TRUE(continuousBack && gatedBack);
    EXPECT_EQ(MEAS_WINDOW_CONTINUOUS, continuousBack->GetWindowType());
    EXPECT_EQ(MEAS_WINDOW_GATED, gatedBack->GetWindowType());
    // The window read last is the active one.
    EXPECT_EQ(static_cast<IMeasWindow*>(gatedBack), m_frame->GetActiveMeasWindowEntry());
    EXPECT_EQ(3, gatedBack->GetGateNumber());
    EXPECT_EQ(3, gatedBack->GetGateControl()->GetValue());
    EXPECT_TRUE(gatedBack->IsMaximized());

    const CUIContinuousNumericalMeasDlgEntity& a = continuousBack->GetNumericMeasEntity(0);
    EXPECT_EQ(wxS("A"), a.SelectedChannel);
    EXPECT_TRUE(a.View && a.IsSelected);
    EXPECT_EQ(wxS("Max"), a.FirstAux);
    EXPECT_EQ(wxS("Min"), a.SecondAux);
    EXPECT_EQ(wxColour(5, 6, 7), a.CustomColours[5]);
    double upper = 0.0;
    EXPECT_TRUE(a.Limits.GetUpperLimits(&upper, nullptr));
    EXPECT_DOUBLE_EQ(0.02, upper);
    EXPECT_EQ(wxS("B"), continuousBack->GetNumericMeasEntity(1).SelectedChannel);
    EXPECT_EQ(wxS("Mean"), continuousBack->GetNumericMeasEntity(1).ThirdAux);
    const CUIContinuousNumericalMathDlgEntity& math = continuousBack->GetNumericMathEntity(0);
    EXPECT_TRUE(math.View && math.Enabled);
    EXPECT_EQ(wxS("Meas 2"), math.Feed2);
    EXPECT_EQ(2, math.MathResolution);
    EXPECT_EQ(wxS("Bench"), continuousBack->GetEntitySet()->DisplayEntity.WindowName);
    EXPECT_TRUE(continuousBack->GetTitle().StartsWith(wxS("Bench")));
    const CRecordingTrack* track = continuousBack->GetRecordingTrack(0);
    ASSERT_NE(nullptr, track);
    EXPECT_EQ(recordName, track->GetName());
    EXPECT_EQ(recordUnit, track->GetUnit());
    EXPECT_EQ(1, track->GetMeasIndex());
    EXPECT_EQ(nullptr, continuousBack->GetRecordingTrack(1));
    double low = 0.0;
    double high = 0.0;
    wxString unit;
    continuousBack->GetDisplay()->GetPanelRange(0, low, high, unit);
    EXPECT_DOUBLE_EQ(-40.0, low);
    EXPECT_DOUBLE_EQ(10.0, high);
    EXPECT_EQ(wxS("dBm"), unit);

    // From then on a save and a load change nothing (the colours follow the
    // colour scheme the file brings, the aux names are normalised).
    const wxString second = SaveAs("again.tsk");
    Load(second);
    ASSERT_EQ(2u, m_frame->GetMeasWindowCount());
    EXPECT_EQ(Blocks(second), Blocks(SaveAs("third.tsk")));
}

// The windows a task file opens have started nothing: marking all but the
// last pending changes their titles and stops no sensor, and the last one
// starts the file's measurement.
TEST_F(NumericWindowTaskFileTest, OpeningAMeasuringTaskStopsNoSensorForTheWindowsItOpens)
{
    ASSERT_NE(OpenFromMenu(ID_MENU_CONTINUOUS_WINDOW), nullptr);
    ASSERT_NE(OpenFromMenu(ID_MENU_BURST_AVERAGE_WINDOW), nullptr);
    ASSERT_TRUE(StartAndAwaitSetUp("100001"));
    const wxString path = SaveAs("measuring.tsk");
    // Closing the windows stops A. The sensor takes its commands in order:
    // once a mark sent after the close has arrived, so have the stops of the
    // close, and the log starts afresh.
    Command(ID_MENU_WINDOW_CLOSE_ALL);
    DispatchPendingEvents();
    ASSERT_EQ(0u, m_frame->GetMeasWindowCount());
    const char* const mark = "TRIG:SYNC:STAT OFF";
    m_frame->GetSensorComm()->SendCommand(static_cast<int32_t>(Channel("A")->SensorHandle), mark, nullptr);
    ASSERT_TRUE(WaitUntil([&] { return CountInLog("100001", mark) > 0; }));
    ASSERT_EQ(KylSimClearCommandLog("100001"), KYL_SUCCESS);

    Load(path);
    ASSERT_EQ(2u, m_frame->GetMeasWindowCount());
    ASSERT_TRUE(m_frame->IsMeasuring());
    // Once the start of the last window has arrived, any stop sent before
    // it has too. A start opens with a stop and a reset of its own: the
    // sensor got no other stop.
    ASSERT_TRUE(WaitUntil([] { return CountInLog("100001", START_COMMAND) > 0; }, std::chrono::seconds(30)));
    EXPECT_EQ(CountInLog("100001", "*RST"), CountInLog("100001", "ABOR")) << CommandLog("100001");
    EXPECT_TRUE(WindowAt(0)->GetTitle().EndsWith(PENDING_TITLE_SUFFIX)) << WindowAt(0)->GetTitle();
    EXPECT_FALSE(WindowAt(1)->GetTitle().Contains(PENDING_TITLE_SUFFIX)) << WindowAt(1)->GetTitle();
    EXPECT_EQ(static_cast<IMeasWindow*>(WindowAt(1)), m_frame->GetActiveMeasWindowEntry());
    Command(ID_MENU_STOP);
}

TEST_F(NumericWindowTaskFileTest, HandEditedBlocksLoadWhatTheyCanAndNothingElse)
{
    const std::string measurement =
        "<MeasContAvg0><View>1</View><SelectedChannel>100002,KYL-18P</SelectedChannel><IsSelected>1</IsSelected>"
        "<Resolution>7</Resolution><SecondAux>Standard Deviation</SecondAux><FirstAux>None</FirstAux>"
        "<Color CustomColor00=\"red\" CustomColor01=\"blue\" CustomColor02=\"lime\">black</Color></MeasContAvg0>";
    const wxString path = m_files.WriteFile(
        "edited.tsk",
        "<MeasWindow1><WindowPara><TypeOfWindow>4</TypeOfWindow><TypeOfMeas>1</TypeOfMeas></WindowPara>"
        "<MeasurementPara/></MeasWindow1>"
        "<MeasWindow2><WindowPara><TypeOfWindow>4</TypeOfWindow><TypeOfMeas>7</TypeOfMeas></WindowPara>"
        "<MeasurementPara/></MeasWindow2>"
        "<MeasWindow3><WindowPara><TypeOfWindow>4</TypeOfWindow></WindowPara><MeasurementPara/></MeasWindow3>"
        "<MeasWindow4><WindowPara><TypeOfWindow>4</TypeOfWindow><TypeOfMeas>2</TypeOfMeas>"
        "<TopPos>-500</TopPos><LeftPos>99999</LeftPos><Height>5</Height><Width>100000</Width></WindowPara>"
        "<MeasurementPara>" +
            measurement + measurement +
            "</MeasurementPara><MathDialogPara><M><View>1</View><SecondAux>Freq</SecondAux>"
            "<ThirdAux>Avg Count</ThirdAux></M></MathDialogPara>"
            "<DisplayConfigPara><WindowName>" +
            std::string(5000, 'w') +
            "</WindowName></DisplayConfigPara>"
            "<RecorderPara><RecorderTrack><SourceName>a|b</SourceName><SourcePanel>0</SourcePanel></RecorderTrack>"
            "<RecorderTrack><SourceName>x</SourceName><SourcePanel>9</SourcePanel></RecorderTrack></RecorderPara>"
            "<GateNumber>9</GateNumber><LeftRightPara2 StrUnit=\"dBm\">-30,0.5</LeftRightPara2>"
            "<LeftRightPara3>abc,5</LeftRightPara3><Marker3/></MeasWindow4>");
    Load(path);

    ASSERT_EQ(1u, m_frame->GetMeasWindowCount());
    CUIContinuousNumericalFrame* window = WindowAt(0);
    ASSERT_NE(window, nullptr);
    const CUIContinuousNumericalMeasDlgEntity& first = window->GetNumericMeasEntity(0);
    EXPECT_EQ(wxS("B"), first.SelectedChannel);
    EXPECT_EQ(3, first.Resolution);
    EXPECT_EQ(wxString(), first.FirstAux);
    EXPECT_EQ(wxS("StDev"), first.SecondAux);
    EXPECT_EQ(*wxRED, first.CustomColours[0]);
    EXPECT_EQ(wxColour(0, 255, 0), first.CustomColours[2]);
    // The same channel and measurand again, and the two the block lacks.
    for (int i = 1; i < NumericFeedCount; ++i)
    {
        SCOPED_TRACE(i);
        EXPECT_EQ(wxS("None"), window->GetNumericMeasEntity(i).SelectedChannel);
        EXPECT_FALSE(window->GetNumericMeasEntity(i).View || window->GetNumericMeasEntity(i).IsSelected);
    }
    EXPECT_EQ(wxS("Freq (Feed 1)"), window->GetNumericMathEntity(0).SecondAux);
    EXPECT_EQ(wxS("Count"), window->GetNumericMathEntity(0).ThirdAux);
    EXPECT_FALSE(window->GetNumericMathEntity(1).View);
    EXPECT_LE(window->GetEntitySet()->DisplayEntity.WindowName.length(), 127u);
    // Neither track is one the window can record.
    EXPECT_EQ(nullptr, window->GetRecordingTrack(0));

    double low = 0.0;
    double high = 0.0;
    wxString unit;
    window->GetDisplay()->GetPanelRange(1, low, high, unit);
    EXPECT_DOUBLE_EQ(-30.0, low);
    EXPECT_DOUBLE_EQ(0.5, high);
    EXPECT_EQ(wxS("dBm"), unit);
    // The window lies inside the client area.
    const wxSize area = m_frame->GetClientWindow()->GetClientSize();
    EXPECT_LE(window->GetSize().GetWidth(), std::max(area.GetWidth(), 100));
    EXPECT_GE(window->GetPosition().y, 0);
}
