// The time-slot window in the real main window against the simulated
// sensors: the framed signal's slot powers reach bars and table, "Auto"
// fits the range, the dialogs keep their values in range and the printout
// holds the window's content.
#include "../MeasWindowTestSupport.h"

#include "LayoutCheck.h"
#include "PdfPrinting.h"
#include "ReportCreator.h"
#include "TempFolder.h"
#include "ChannelSettingIds.h"
#include "SynchronizedSheet.h"
#include "TimeslotDiagConfigDlg.h"
#include "TimeslotMeasConfigDlg.h"
#include "UIDataVisManager.h"
#include "UITimeSlotCanvas.h"
#include "UITimeSlotFrame.h"
#include "ContinuousNumericalDisplay.h"
#include "UIContinuousNumericalFrame.h"

#include <wx/checkbox.h>
#include <wx/dcmemory.h>
#include <wx/radiobut.h>
#include <wx/spinctrl.h>
#include <wx/textctrl.h>

#include <cmath>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

using namespace HvTest;

namespace
{
class TimeSlotWindowTest : public CMeasWindowsTest
{
protected:
    void SetUp() override
    {
        CMeasWindowsTest::SetUp();
        RegisterMeasWindowKinds(m_frame->GetMeasWindowFactory());
    }
    CUITimeSlotFrame* OpenTimeSlot()
    {
        CMeasWindowData* record = m_frame->NewMeasurementFrame(MEAS_WINDOW_TIMESLOT);
        DispatchPendingEvents();
        return record ? dynamic_cast<CUITimeSlotFrame*>(record->GetWindow()) : nullptr;
    }
    static void SetFramedSignal()
    {
        KylSimSignal signal{1e-3, 1e-5, 1e-9, 1e-3, 0.035};
        ASSERT_EQ(KylSimSetSignal("100001", &signal), KYL_SUCCESS);
    }
    // The channel triggers on the pulse's rising edge: internal source at
    // -10 dBm (a sensor starts with the immediate trigger, which would take
    // frames at any phase of the signal).
    void TriggerOnPulse(const char* channel)
    {
        CLLChannelManager* manager = m_frame->GetChannelManager();
        manager->ApplyChannelConfiguration(channel, CSID_TriggerSource, 0);
        manager->ApplyChannelConfiguration(channel, CSID_TriggerLevel, 1e-4);
    }
    // Opens a window on channel A, starts it with the framed signal
    // triggered on its pulse and waits for the first values in the table.
    CUITimeSlotFrame* OpenMeasuringFramedSignal()
    {
        SetFramedSignal();
        CUITimeSlotFrame* window = OpenTimeSlot();
        if (!window)
            return nullptr;
        TriggerOnPulse("A");
        Command(ID_MENU_START);
        const bool arrived = WaitUntil(
            [&] {
                DispatchPendingEvents();
                return window->GetDataManager().HasData() && Cell(window, 0, 0) != wxS("--") &&
                       !Cell(window, 0, 0).empty();
            },
            std::chrono::seconds(30));
        return arrived ? window : nullptr;
    }
    // The diagram as a paint of the canvas's client area draws it; the
    // canvas keeps the marker and trigger-line positions of this drawing.
    static wxImage PaintCanvas(CUITimeSlotCanvas* canvas)
    {
        wxBitmap bitmap(canvas->GetClientSize());
        {
            wxMemoryDC dc(bitmap);
            canvas->DrawDiagram(dc);
        }
        return bitmap.ConvertToImage();
    }
    static void Mouse(CUITimeSlotCanvas* canvas, wxEventType type, const wxPoint& position, bool leftDown)
    {
        wxMouseEvent event(type);
        event.SetPosition(position);
        event.m_leftDown = leftDown;
        event.SetEventObject(canvas);
        canvas->GetEventHandler()->ProcessEvent(event);
    }
    // Left button down at one point, a drag to another, released there.
    static void DragAndDrop(CUITimeSlotCanvas* canvas, const wxPoint& from, const wxPoint& to)
    {
        Mouse(canvas, wxEVT_LEFT_DOWN, from, true);
        Mouse(canvas, wxEVT_MOTION, to, true);
        Mouse(canvas, wxEVT_LEFT_UP, to, false);
    }
    // Centre of the bar at a position of the displayed list, half-way up.
    static wxPoint BarCentre(CUITimeSlotCanvas* canvas, int index)
    {
        const STimeSlotBarGeometry& geometry = canvas->GetBarGeometry();
        const wxRect graph = canvas->GetGraphRect();
        return wxPoint(geometry.BarX(index) + geometry.BarWidth / 2, graph.y + graph.height / 2);
    }
    static wxString Header(CUITimeSlotFrame* window, int column)
    {
        return window->GetTable()->GetCellValue(wxSheetCoords(-1, column));
    }
    // The averaging commands the sensor received since the log was cleared.
    static std::string AveragingCommands()
    {
        std::string commands;
        std::istringstream lines(CommandLog("100001"));
        for (std::string line; std::getline(lines, line);)
            if (line.rfind("SENS:AVER", 0) == 0)
                commands += line + "\n";
        return commands;
    }
    // A measured cell: two decimals, the unit, and the value within the
    // simulated sensor's noise of the expected one.
    static testing::AssertionResult ShowsReading(const wxString& text, double expected, const wxString& unit)
    {
        const wxString number = text.BeforeLast(' ');
        double value = 0.0;
        if (text.AfterLast(' ') != unit || number.AfterLast('.').length() != 2 || !number.ToCDouble(&value) ||
            std::fabs(value - expected) > 0.02)
            return testing::AssertionFailure() << "\"" << text << "\"";
        return testing::AssertionSuccess();
    }
    static wxString Cell(CUITimeSlotFrame* window, int row, int column)
    {
        return window->GetTable()->GetCellValue(wxSheetCoords(row, column));
    }
};
} // namespace

TEST_F(TimeSlotWindowTest, FramedSignalShowsSlotPowersInBarsTableAndAutoRange)
{
    SetFramedSignal();
    CUITimeSlotFrame* window = OpenTimeSlot();
    ASSERT_NE(window, nullptr);
    CUITimeslotMeasConfigEntity& record = window->GetMeasConfig();
    ASSERT_EQ(record.SelectedChannel, wxS("A"));
    TriggerOnPulse("A");
    Command(ID_MENU_START);
    CTimeSlotFrameDataMgr& data = window->GetDataManager();
    ASSERT_TRUE(WaitUntil(
        [&] {
            DispatchPendingEvents();
            return data.HasData() && Cell(window, 0, 3) != wxS("--") && !Cell(window, 0, 3).empty();
        },
        std::chrono::seconds(30)));

    // The start sequence sent the channel's trigger with the slot layout.
    const std::string log = CommandLog("100001");
    EXPECT_NE(log.find("TRIG:SOUR INT\n"), std::string::npos);
    EXPECT_NE(log.find("TRIG:LEV 0.0001\n"), std::string::npos);
    EXPECT_NE(log.find("SENS:POW:TSL:AVG:WIDT 1e-05\n"), std::string::npos);

    const double expected[8] = {0.0, 0.0, 0.0, -2.97, -20.0, -20.0, -20.0, -20.0};
    ASSERT_EQ(data.GetDisplayedTimeslots().size(), 8u);
    for (int slot = 1; slot <= 8; ++slot)
        EXPECT_NEAR(data.GetTimeslotValue(1, slot), expected[slot - 1], 0.05) << slot;
    EXPECT_EQ(window->GetTable()->GetCellValue(wxSheetCoords(-1, 0)), wxS("M1(#1)"));
    EXPECT_EQ(window->GetTable()->GetCellValue(wxSheetCoords(-1, 3)), wxS("M4(#4)"));
    EXPECT_EQ(window->GetTable()->GetCellValue(wxSheetCoords(0, -1)), wxS("Aav"));
    EXPECT_TRUE(ShowsReading(Cell(window, 0, 0), 0.0, wxS("dBm")));
    EXPECT_TRUE(ShowsReading(Cell(window, 0, 3), -2.97, wxS("dBm")));
    // The table shows its row labels and every marker column whole.
    wxSynchronizedSheet* table = window->GetTable();
    int columnsWidth = table->GetRowLabelSize();
    for (int column = 0; column < table->GetNumberCols(); ++column)
        columnsWidth += table->GetColSize(column);
    int rowsHeight = table->GetColLabelSize();
    for (int row = 0; row < table->GetNumberRows(); ++row)
        rowsHeight += table->GetRowSize(row);
    EXPECT_GE(table->GetClientSize().x, columnsWidth);
    EXPECT_GE(table->GetClientSize().y, rowsHeight);

    wxCommandEvent autoScale(wxEVT_BUTTON, CUITimeSlotFrame::ID_AUTO);
    window->GetEventHandler()->ProcessEvent(autoScale);
    auto* yMin = static_cast<wxTextCtrl*>(window->FindWindow(CUITimeSlotFrame::ID_Y_MIN));
    auto* yMax = static_cast<wxTextCtrl*>(window->FindWindow(CUITimeSlotFrame::ID_Y_MAX));
    EXPECT_EQ(yMin->GetValue(), wxS("-20.000 dBm"));
    EXPECT_EQ(yMax->GetValue(), wxS("0.000 dBm"));

    // The copy is drawn in the print colours; the screen colours come back.
    const wxColour screenGrid = window->GetCanvas()->GetGridColour();
    const wxBitmap bitmap = window->RenderToBitmap(1.0, wxSize(800, 600));
    ASSERT_TRUE(bitmap.IsOk());
    EXPECT_EQ(bitmap.GetSize(), wxSize(800, 600));
    EXPECT_EQ(window->GetCanvas()->GetGridColour(), screenGrid);

    // Relative display after a reset on slot 1.
    wxCommandEvent open(wxEVT_BUTTON, CUITimeSlotFrame::ID_MEAS_BUTTON);
    window->GetEventHandler()->ProcessEvent(open);
    CTimeslotMeasConfigDlg* dialog = window->GetMeasDialog();
    ASSERT_NE(dialog, nullptr);
    dialog->GetWorkingEntity().RelativeChecked = true;
    dialog->UpdateControls(2);
    wxCommandEvent reset(wxEVT_BUTTON, CTimeslotMeasConfigDlg::ID_RESET);
    dialog->GetEventHandler()->ProcessEvent(reset);
    EXPECT_TRUE(record.RelativeChecked);
    EXPECT_NEAR(data.GetTimeslotValue(1, 4), -2.97, 0.05);
    EXPECT_NEAR(data.GetTimeslotValue(1, 5), -20.0, 0.05);
    ASSERT_TRUE(WaitUntil(
        [&] {
            DispatchPendingEvents();
            return Cell(window, 0, 3).EndsWith(wxS(" dB")) && !Cell(window, 0, 3).EndsWith(wxS("dBm"));
        },
        std::chrono::seconds(20)));
    EXPECT_TRUE(ShowsReading(Cell(window, 0, 3), -2.97, wxS("dB")));
    dialog->Destroy();
    DispatchPendingEvents();
    EXPECT_EQ(window->GetMeasDialog(), nullptr);

    // The printout: title, channel box, sensor line and the table from y 138.
    wxReportCreator report;
    report.SetDeleteFileOnDestruction(true);
    window->BuildPrintout(report);
    std::vector<wxString> texts;
    bool tableAt138 = false;
    for (const auto& element : report.GetHeaderObjects())
    {
        texts.push_back(element->GetText());
        if (element->GetText() == wxS("M1(#1)"))
            tableAt138 = element->GetY() == 13800 && element->GetX() == 4000;
    }
    auto has = [&](const wxString& text) { return std::find(texts.begin(), texts.end(), text) != texts.end(); };
    EXPECT_TRUE(has(wxS("Timeslot Printout")));
    EXPECT_TRUE(has(wxS("A av")));
    EXPECT_TRUE(has(wxS("A -- KYL-18P,100001 (Legacy)")));
    EXPECT_TRUE(has(wxS("Channel")));
    EXPECT_TRUE(tableAt138);

    // Printed through GTK's print path into a PDF, its texts are all there.
    HvTest::CTempFolder printFolder;
    const std::string text = HvTest::PresentAndPrintToPdf(report, window, printFolder.File("timeslot.pdf"));
    for (const char* expected : {"Timeslot Printout", "A av", "A -- KYL-18P,100001 (Legacy)", "Channel", "M1(#1)",
                                 "Halvik MEVA", "Page 1/1"})
        EXPECT_NE(text.find(expected), std::string::npos) << expected << " in:\n" << text;
    Command(ID_MENU_STOP);
}

TEST_F(TimeSlotWindowTest, MeasurementDialogNormalisesListsAndKeepsCountsPowersOfTwo)
{
    CUITimeSlotFrame* window = OpenTimeSlot();
    ASSERT_NE(window, nullptr);
    wxCommandEvent open(wxEVT_BUTTON, CUITimeSlotFrame::ID_MEAS_BUTTON);
    window->GetEventHandler()->ProcessEvent(open);
    CTimeslotMeasConfigDlg* dialog = window->GetMeasDialog();
    ASSERT_NE(dialog, nullptr);
    EXPECT_FALSE(window->FindWindow(CUITimeSlotFrame::ID_MEAS_BUTTON)->IsEnabled());
    auto* slots = static_cast<wxTextCtrl*>(dialog->FindWindow(CTimeslotMeasConfigDlg::ID_SLOT_LIST));

    const std::pair<const wxChar*, const wxChar*> lists[] = {
        {wxS("6-8;1;4"), wxS("1;4;6-8")}, {wxS("9"), wxS("1;4;6-8")}, {wxS(""), wxS("1;4;6-8")}};
    for (const auto& [typed, shown] : lists)
    {
        slots->ChangeValue(typed);
        wxCommandEvent enter(wxEVT_TEXT_ENTER, CTimeslotMeasConfigDlg::ID_SLOT_LIST);
        enter.SetEventObject(slots);
        slots->GetEventHandler()->ProcessEvent(enter);
        EXPECT_EQ(slots->GetValue(), shown) << typed;
    }
    // OK right after typing a refused list keeps the list in force.
    slots->ChangeValue(wxS("9"));
    wxCommandEvent ok(wxEVT_BUTTON, CTimeslotMeasConfigDlg::ID_OK);
    dialog->GetEventHandler()->ProcessEvent(ok);
    DispatchPendingEvents();
    EXPECT_EQ(window->GetMeasConfig().ActiveTS, wxS("1;4;6-8"));

    window->GetEventHandler()->ProcessEvent(open);
    dialog = window->GetMeasDialog();
    ASSERT_NE(dialog, nullptr);
    auto* count = static_cast<wxSpinCtrl*>(dialog->FindWindow(CTimeslotMeasConfigDlg::ID_COUNT));
    const std::pair<int, int> counts[] = {{5, 8}, {100000, 65536}, {2, 2}};
    for (const auto& [typed, shown] : counts)
    {
        count->SetValue(wxString::Format(wxS("%d"), typed));
        wxCommandEvent enter(wxEVT_TEXT_ENTER, CTimeslotMeasConfigDlg::ID_COUNT);
        enter.SetEventObject(count);
        dialog->GetEventHandler()->ProcessEvent(enter);
        EXPECT_EQ(count->GetValue(), shown) << typed;
        EXPECT_EQ(dialog->GetWorkingEntity().AveragingCount, shown);
    }

    auto* reference = static_cast<wxTextCtrl*>(dialog->FindWindow(CTimeslotMeasConfigDlg::ID_REF_VALUE));
    reference->ChangeValue(wxS("200 dBm"));
    wxCommandEvent enter(wxEVT_TEXT_ENTER, CTimeslotMeasConfigDlg::ID_REF_VALUE);
    enter.SetEventObject(reference);
    dialog->GetEventHandler()->ProcessEvent(enter);
    EXPECT_EQ(reference->GetValue(), wxS("140.000 dBm"));
    dialog->Destroy();
    DispatchPendingEvents();
}

// In a main window made smaller than the window's layout, its parts keep
// that layout and show what fits: none is given a negative size, which the
// toolkit refuses with a critical line.
TEST_F(TimeSlotWindowTest, AWindowSmallerThanItsLayoutGivesNoPartANegativeSize)
{
    CUITimeSlotFrame* window = OpenTimeSlot();
    ASSERT_NE(window, nullptr);
    CGLibWarningRecorder criticals;
    for (const wxSize& size : {wxSize(320, 240), wxSize(200, 150), wxSize(120, 90)})
    {
        SCOPED_TRACE(testing::Message() << "main window " << size.x << "x" << size.y);
        criticals.Clear();
        m_frame->SetSize(size);
        SettleDisplay();
        DispatchPendingEvents();
        for (const std::string& message : criticals.Messages())
            EXPECT_EQ(message.find("gtk_widget_set_size_request"), std::string::npos) << message;
    }
    m_frame->SetSize(wxSize(1000, 700));
    DispatchPendingEvents();
}

TEST_F(TimeSlotWindowTest, SlotCountChangeShortensTheListAndTheReferenceSlot)
{
    CUITimeSlotFrame* window = OpenTimeSlot();
    ASSERT_NE(window, nullptr);
    window->GetMeasConfig().RelRefTS = 6;
    m_frame->GetGlobalConfig()->m_timeslotParams.NumOfTimeslots = 4;
    wxCommandEvent changed(wxEVT_BUTTON, 6159);
    changed.SetInt(4);
    window->GetEventHandler()->ProcessEvent(changed);
    EXPECT_EQ(window->GetMeasConfig().ActiveTS, wxS("1-4"));
    EXPECT_EQ(window->GetMeasConfig().RelRefTS, 4);
    EXPECT_EQ(window->GetDataManager().GetDisplayedTimeslots().size(), 4u);
    EXPECT_EQ(window->GetDataThread()->GetRequestedBlockSize(), 4);
    m_frame->GetGlobalConfig()->m_timeslotParams.NumOfTimeslots = 8;
}

TEST_F(TimeSlotWindowTest, CanvasDragsMarkersAndTheTriggerLevelAndDarkensBarsOverRange)
{
    CUITimeSlotFrame* window = OpenMeasuringFramedSignal();
    ASSERT_NE(window, nullptr);
    CUITimeSlotCanvas* canvas = window->GetCanvas();
    CTimeSlotFrameDataMgr& data = window->GetDataManager();
    PaintCanvas(canvas);
    ASSERT_EQ(canvas->GetMarkerHits().size(), 4u);

    // M1 onto slot 6 moves it; M2 onto the slot M3 holds moves nothing.
    DragAndDrop(canvas, wxPoint(canvas->GetMarkerHits().at(1).X, BarCentre(canvas, 0).y), BarCentre(canvas, 5));
    EXPECT_EQ(Header(window, 0), wxS("M1(#6)"));
    PaintCanvas(canvas);
    DragAndDrop(canvas, wxPoint(canvas->GetMarkerHits().at(2).X, BarCentre(canvas, 1).y), BarCentre(canvas, 2));
    EXPECT_EQ(Header(window, 1), wxS("M2(#2)"));
    EXPECT_EQ(Header(window, 2), wxS("M3(#3)"));
    EXPECT_FALSE(canvas->IsDragging());

    // A drag whose mouse capture is lost ends without a move.
    PaintCanvas(canvas);
    Mouse(canvas, wxEVT_LEFT_DOWN, wxPoint(canvas->GetMarkerHits().at(3).X, BarCentre(canvas, 2).y), true);
    Mouse(canvas, wxEVT_MOTION, BarCentre(canvas, 6), true);
    EXPECT_TRUE(canvas->IsDragging());
    wxMouseCaptureLostEvent lost(canvas->GetId());
    canvas->GetEventHandler()->ProcessEvent(lost);
    Mouse(canvas, wxEVT_LEFT_UP, BarCentre(canvas, 6), false);
    EXPECT_FALSE(canvas->IsDragging());
    EXPECT_EQ(Header(window, 2), wxS("M3(#3)"));

    // The trigger line dragged to the top edge stops at the sensor's
    // highest level, 0.2 W, which goes to the sensor.
    ASSERT_GT(canvas->GetYMaximum(), 23.1);
    PaintCanvas(canvas);
    const wxPoint line = canvas->GetTriggerLinePosition();
    ASSERT_NE(line, wxDefaultPosition);
    const wxRect graph = canvas->GetGraphRect();
    KylSimClearCommandLog("100001");
    DragAndDrop(canvas, wxPoint(graph.x + 100, line.y), wxPoint(graph.x + 100, graph.y));
    EXPECT_NEAR(data.GetTriggerLevel(), 23.01, 0.005);
    // The level reaches the sensor through the driver's communication thread.
    EXPECT_TRUE(WaitUntil([] { return CommandLog("100001").find("TRIG:LEV 0.2\n") != std::string::npos; }))
        << CommandLog("100001");
    EXPECT_DOUBLE_EQ(window->GetChannelNode()->Settings.Trigger.TriggerLevel, data.GetTriggerLevelWatt());

    // With the range below slots 1 to 4 their bars fill the graph in the
    // darker colour; slot 5 at -20 dBm keeps the series colour.
    canvas->SetYRange(-30.0, -10.0);
    const wxImage image = PaintCanvas(canvas);
    const wxColour average = canvas->GetSeriesColour(1);
    const wxPoint over = BarCentre(canvas, 0);
    const wxPoint within(BarCentre(canvas, 4).x, graph.y + graph.height - 10);
    EXPECT_EQ(wxColour(image.GetRed(over.x, graph.y + 2), image.GetGreen(over.x, graph.y + 2),
                       image.GetBlue(over.x, graph.y + 2)),
              wxColour(average.Red() * 8 / 10, average.Green() * 8 / 10, average.Blue() * 8 / 10));
    EXPECT_EQ(wxColour(image.GetRed(within.x, within.y), image.GetGreen(within.x, within.y),
                       image.GetBlue(within.x, within.y)),
              average);
    Command(ID_MENU_STOP);
}

TEST_F(TimeSlotWindowTest, AutoAveragingOnAndOffSendTheirCommandSequences)
{
    CUITimeSlotFrame* window = OpenMeasuringFramedSignal();
    ASSERT_NE(window, nullptr);
    wxCommandEvent open(wxEVT_BUTTON, CUITimeSlotFrame::ID_MEAS_BUTTON);
    window->GetEventHandler()->ProcessEvent(open);
    CTimeslotMeasConfigDlg* dialog = window->GetMeasDialog();
    ASSERT_NE(dialog, nullptr);
    auto* automatic = static_cast<wxCheckBox*>(dialog->FindWindow(CTimeslotMeasConfigDlg::ID_AUTO));
    ASSERT_TRUE(automatic->GetValue());
    auto click = [&](bool on) {
        KylSimClearCommandLog("100001");
        automatic->SetValue(on);
        wxCommandEvent check(wxEVT_CHECKBOX, CTimeslotMeasConfigDlg::ID_AUTO);
        check.SetInt(on ? 1 : 0);
        check.SetEventObject(automatic);
        automatic->GetEventHandler()->ProcessEvent(check);
        DispatchPendingEvents();
    };

    click(false);
    const int count = window->GetMeasConfig().AveragingCount;
    const std::string off = "SENS:AVER:COUN:AUTO OFF\nSENS:AVER:COUN " + std::to_string(count) +
                            "\nSENS:AVER:COUN:AUTO:SLOT 1\n";
    EXPECT_TRUE(WaitUntil([&] { return AveragingCommands() == off; })) << AveragingCommands();
    EXPECT_FALSE(window->GetMeasConfig().AveragingEnabled);

    click(true);
    const std::string on = "SENS:AVER:COUN:AUTO ON\nSENS:AVER:COUN:AUTO:TYPE RES\nSENS:AVER:COUN:AUTO:MTIM 4\n"
                           "SENS:AVER:COUN:AUTO:RES 3\nSENS:AVER:COUN:AUTO:SLOT 1\n";
    EXPECT_TRUE(WaitUntil([&] { return AveragingCommands() == on; })) << AveragingCommands();
    EXPECT_TRUE(window->GetMeasConfig().AveragingEnabled);
    dialog->Destroy();
    DispatchPendingEvents();
    Command(ID_MENU_STOP);
}

TEST_F(TimeSlotWindowTest, NominalWidthOutsideTheSensorsRangeShowsTheErrorBox)
{
    CUITimeSlotFrame* window = OpenTimeSlot();
    ASSERT_NE(window, nullptr);
    // The fixture records every box the program asks for.
    CTimeslotParams& params = m_frame->GetGlobalConfig()->m_timeslotParams;
    const double saved = params.NominalWidth;
    wxCommandEvent changed(wxEVT_BUTTON, 6160);

    const size_t before = m_boxes.Boxes().size();
    params.NominalWidth = 1e-3;
    window->GetEventHandler()->ProcessEvent(changed);
    EXPECT_EQ(m_boxes.Boxes().size(), before);

    params.NominalWidth = 1.0;
    window->GetEventHandler()->ProcessEvent(changed);
    params.NominalWidth = saved;
    const std::vector<HvTest::SRecordedBox> shown = m_boxes.Boxes();
    ASSERT_EQ(shown.size(), before + 1);
    EXPECT_EQ(shown.back().caption, wxS("Error [H&V MEVA]"));
    EXPECT_TRUE(shown.back().text.EndsWith(wxS(" Range : 10.000 us - 100.000 ms."))) << shown.back().text;
}

TEST_F(TimeSlotWindowTest, DiagramDialogKeepsTheRangeValidAndHandsItToTheWindow)
{
    CUITimeSlotFrame* window = OpenTimeSlot();
    ASSERT_NE(window, nullptr);
    wxCommandEvent open(wxEVT_BUTTON, CUITimeSlotFrame::ID_DIAGRAM_BUTTON);
    window->GetEventHandler()->ProcessEvent(open);
    CTimeslotDiagConfigDlg* dialog = window->GetDiagDialog();
    ASSERT_NE(dialog, nullptr);
    EXPECT_FALSE(window->FindWindow(CUITimeSlotFrame::ID_DIAGRAM_BUTTON)->IsEnabled());
    auto field = [&](int id) { return static_cast<wxTextCtrl*>(dialog->FindWindow(id)); };
    auto enter = [&](int id, const wxString& text) {
        field(id)->ChangeValue(text);
        wxCommandEvent event(wxEVT_TEXT_ENTER, id);
        event.SetEventObject(field(id));
        field(id)->GetEventHandler()->ProcessEvent(event);
    };
    auto mode = [&](int id) {
        auto* radio = static_cast<wxRadioButton*>(dialog->FindWindow(id));
        radio->SetValue(true);
        wxCommandEvent event(wxEVT_RADIOBUTTON, id);
        event.SetEventObject(radio);
        radio->GetEventHandler()->ProcessEvent(event);
    };
    using Ids = CTimeslotDiagConfigDlg;

    // Per-division mode: the top follows the bottom.
    enter(Ids::ID_MIN_POWER, wxS("-80"));
    EXPECT_EQ(field(Ids::ID_MAX_POWER)->GetValue(), wxS("20.000 dBm"));
    enter(Ids::ID_MIN_POWER, wxS("-70"));
    // Top mode: the division follows.
    mode(Ids::ID_MAX_RADIO);
    enter(Ids::ID_MAX_POWER, wxS("30"));
    enter(Ids::ID_MIN_POWER, wxS("-80"));
    EXPECT_EQ(field(Ids::ID_MAX_POWER)->GetValue(), wxS("30.000 dBm"));
    EXPECT_EQ(field(Ids::ID_POWER_DIV)->GetValue(), wxS("11.000 dB"));
    // Back in per-division mode a division that would pass the top limit is cut.
    mode(Ids::ID_DIV_RADIO);
    enter(Ids::ID_MIN_POWER, wxS("-70"));
    enter(Ids::ID_POWER_DIV, wxS("25"));
    EXPECT_EQ(field(Ids::ID_MAX_POWER)->GetValue(), wxS("140.000 dBm"));
    EXPECT_EQ(field(Ids::ID_POWER_DIV)->GetValue(), wxS("21.000 dB"));
    // A bottom below the lowest level is used as the lowest.
    enter(Ids::ID_MIN_POWER, wxS("-200"));
    EXPECT_EQ(field(Ids::ID_MIN_POWER)->GetValue(), wxS("-160.000 dBm"));

    wxCommandEvent ok(wxEVT_BUTTON, Ids::ID_OK);
    dialog->GetEventHandler()->ProcessEvent(ok);
    DispatchPendingEvents();
    EXPECT_EQ(window->GetDiagDialog(), nullptr);
    EXPECT_TRUE(window->FindWindow(CUITimeSlotFrame::ID_DIAGRAM_BUTTON)->IsEnabled());
    EXPECT_DOUBLE_EQ(window->GetCanvas()->GetYMinimum(), -160.0);
    auto* yMin = static_cast<wxTextCtrl*>(window->FindWindow(CUITimeSlotFrame::ID_Y_MIN));
    EXPECT_EQ(yMin->GetValue(), wxS("-160.000 dBm"));
}

// A continuous window leaves the sensor on its immediate trigger; the
// time-slot window that follows on the same sensor still measures with the
// channel's own trigger source and reads the pulse from its rising edge.
TEST_F(TimeSlotWindowTest, AfterAContinuousWindowTheSlotsStillTriggerOnTheChannelsSource)
{
    // 0 dBm pulses of 250 us every 1 ms over -60 dBm noise: eight 10 us
    // slots from the rising edge all lie in the pulse.
    KylSimSignal signal{1e-3, 0.0, 1e-9, 1e-3, 0.25};
    ASSERT_EQ(KylSimSetSignal("100001", &signal), KYL_SUCCESS);
    CChannelNode* node = Channel("A");
    ASSERT_NE(node, nullptr);
    // The sensor reports its immediate trigger; the channel keeps a source
    // it can trigger from.
    EXPECT_EQ(node->Settings.Trigger.TriggerSource.Get(), 0);

    Command(ID_MENU_CONTINUOUS_WINDOW);
    auto* continuous = dynamic_cast<CUIContinuousNumericalFrame*>(m_frame->GetActiveMeasWindowEntry());
    ASSERT_NE(continuous, nullptr);
    KylSimClearCommandLog("100001");
    Command(ID_MENU_START);
    ASSERT_TRUE(WaitUntil([&] { return continuous->GetDisplay()->GetUpdateCount(0) >= 3; },
                          std::chrono::seconds(60)));
    EXPECT_GE(CountInLog("100001", "TRIG:SOUR IMM\n"), 1);
    Command(ID_MENU_STOP);
    EXPECT_EQ(node->Settings.Trigger.TriggerSource.Get(), 0);

    CUITimeSlotFrame* window = OpenTimeSlot();
    ASSERT_NE(window, nullptr);
    KylSimClearCommandLog("100001");
    Command(ID_MENU_START);
    CTimeSlotFrameDataMgr& data = window->GetDataManager();
    ASSERT_TRUE(WaitUntil(
        [&] {
            DispatchPendingEvents();
            return data.HasData() && Cell(window, 0, 3) != wxS("--") && !Cell(window, 0, 3).empty();
        },
        std::chrono::seconds(60)));
    const std::string log = CommandLog("100001");
    EXPECT_NE(log.find("TRIG:SOUR INT\n"), std::string::npos) << log;
    EXPECT_EQ(log.find("TRIG:SOUR IMM\n"), std::string::npos) << log;
    ASSERT_EQ(data.GetDisplayedTimeslots().size(), 8u);
    for (int slot = 1; slot <= 8; ++slot)
        EXPECT_NEAR(data.GetTimeslotValue(1, slot), 0.0, 0.05) << slot;
    EXPECT_TRUE(ShowsReading(Cell(window, 0, 0), 0.0, wxS("dBm")));
    EXPECT_EQ(node->Settings.Trigger.TriggerSource.Get(), 0);
}

// Left for another window during the measurement and activated again, the
// window's diagram is drawn with its bars from its first paint on, and its
// table with its values, not empty until the sensor's next block.
TEST_F(TimeSlotWindowTest, ActivatedAgainTheDiagramIsDrawnWithItsBars)
{
    CUITimeSlotFrame* window = OpenMeasuringFramedSignal();
    ASSERT_NE(window, nullptr);
    CTimeSlotFrameDataMgr& data = window->GetDataManager();
    Command(ID_MENU_CONTINUOUS_WINDOW);
    auto* continuous = dynamic_cast<CUIContinuousNumericalFrame*>(m_frame->GetActiveMeasWindowEntry());
    ASSERT_NE(continuous, nullptr);
    ASSERT_TRUE(WaitUntil([&] { return continuous->GetDisplay()->GetUpdateCount(0) >= 1; },
                          std::chrono::seconds(30)));

    auto paintedWithBars = std::make_shared<std::vector<bool>>();
    const auto notePaint = [paintedWithBars, &data](wxPaintEvent& event)
    {
        paintedWithBars->push_back(data.HasData() && !data.GetDisplayedTimeslots().empty());
        event.Skip();
    };
    window->GetCanvas()->Bind(wxEVT_PAINT, notePaint);
    wxCommandEvent next(wxEVT_MENU, ID_MENU_WINDOW_NEXT);
    m_frame->GetEventHandler()->ProcessEvent(next);
    ASSERT_EQ(m_frame->GetActiveChild(), window);
    EXPECT_TRUE(data.HasData());
    // The table shows the kept results too, not "--".
    EXPECT_TRUE(ShowsReading(Cell(window, 0, 0), 0.0, wxS("dBm")));
    ASSERT_TRUE(WaitUntil(
        [&]
        {
            DispatchPendingEvents();
            return !paintedWithBars->empty();
        },
        std::chrono::seconds(10)));
    window->GetCanvas()->Unbind(wxEVT_PAINT, notePaint);
    EXPECT_TRUE(paintedWithBars->front());
    Command(ID_MENU_STOP);
}
