// The signal-template dialog in the real main window against the simulated
// sensors "A" and "B", with a template file of the test's own in place of
// the program folder's: the list, what activating a template writes into
// the channels, the global records and windows of every kind, and what the
// main window does around the dialog.
#include "../ChannelDialogsTestSupport.h"

#include "GlobalConfig.h"
#include "MeasWindowFactory.h"
#include "UILoadSingalTemplateDlg.h"
#include "UIStatisticalFrame.h"
#include "UITimeSlotFrame.h"
#include "UITraceDiagDlgEntity.h"
#include "UITraceFrame.h"

#include <wx/checkbox.h>
#include <wx/combobox.h>

#include <filesystem>
#include <fstream>
#include <unistd.h>

using namespace HvTest;

namespace
{
// Wraps each value in its own v element and joins them without separators, so a value is known by
// its position alone. Values({"1", "0"}) gives "<v>1</v><v>0</v>". An empty string still gives an
// element, which keeps the values after it in place.
std::string Values(std::initializer_list<const char*> values)
{
    std::string xml;
    for (const char* value : values)
        xml += std::string("<v>") + value + "</v>";
    return xml;
}

// A full template: 4 slots of 0.5 ms, gate 1 from 10 us for 200 us,
// statistics aperture 2 ms, trigger on EXT at 0.0002 W, numeric averaging
// 7 with 12.5 % duty cycle, time-slot averaging 8 on slot 3, a trace span of
// 0.001 s with count 16, statistics "CDF(Log)" over 5000 samples.
std::string FullTemplate(const std::string& name, const char* slotCount = "4")
{
    // Since the values are positional, adding or dropping one shifts the meaning of those after
    // it. slotCount is text put in as it stands, so a test can ask for a count beyond the accepted
    // range.
    return "<" + name + "><a>" + Values({"0.02", "1", "1"}) + "</a><b>" + Values({"1e-6", "2e-6", "3e-6"}) +
           "</b><c>" + Values({slotCount, "0.0005", "1e-5", "2e-5", "1", "3e-5", "4e-5"}) + "</c><g1><g>" +
           Values({"1e-5", "2e-4"}) + "</g><f>" + Values({"2e-5", "3e-5"}) + "</f></g1><g2/><g3/><g4/><s>" +
           Values({"0.002"}) + "</s><t>" + Values({"1", "0", "1e-6", "2e-3", "1.5", "1e-7"}) +
           "<v Manual=\"1\">0.0002</v>" + Values({"0"}) + "</t><w><n>" + Values({"0", "7", "1", "12.5"}) +
           "</n><x/><ts>" + Values({"0", "8", "3"}) + "</ts><y/><r>" + Values({"-1e-5", "0.001", "16"}) +
           "</r><st>" + Values({"5000", "", "CDF(Log)", "0", "30", "5", "50"}) + "</st><z/></w></" + name +
           ">";
}

class SignalTemplateDlgTest : public CChannelDialogsTest
{
protected:
    void SetUp() override
    {
        CChannelDialogsTest::SetUp();
        // An ASSERT that fails in the base SetUp returns only from that function, so the failure
        // has to be asked for here before m_frame is used.
        if (HasFatalFailure())
            return;
        // Windows already open would also be written by a template and would blur the checks, so
        // each test starts with none.
        if (m_frame->GetMeasWindowCount() != 0)
        {
            Command(ID_MENU_WINDOW_CLOSE_ALL);
            ASSERT_TRUE(WaitUntil([this] { return m_frame->GetMeasWindowCount() == 0; }));
        }
        // The process id and the test's name keep test processes running side by side out of each
        // other's folder.
        m_folder = std::filesystem::temp_directory_path() /
                   ("hvmeva-templates-" + std::to_string(::getpid()) + "-" +
                    testing::UnitTest::GetInstance()->current_test_info()->name());
        // Creates both levels in one call. No template file is written yet, so a test that doesn't
        // call WriteTemplates runs without one.
        std::filesystem::create_directories(m_folder / "SignalTemplate");
        // The folder is set through the class and not through a dialog, so it also holds for the
        // dialog the menu creates, and it outlasts this fixture unless TearDown sets it again.
        CUILoadSingalTemplateDlg::UseProgramFolder(wxString(m_folder.string()));
    }
    // GoogleTest runs this after a failed SetUp as well, so nothing here may count on the folder
    // having been made.
    void TearDown() override
    {
        CUILoadSingalTemplateDlg::UseProgramFolder(wxString());
        std::error_code ignored;
        // The overload with an error code reports a failed removal through that code, so the base
        // TearDown is still reached.
        std::filesystem::remove_all(m_folder, ignored);
        CChannelDialogsTest::TearDown();
    }
    void WriteTemplates(const std::string& text)
    {
        // The temporary stream is closed at the end of the statement, so the whole text is on disk
        // before a dialog reads it. A second call replaces the earlier text.
        std::ofstream(m_folder / "SignalTemplate" / "SignalTemplates.xml", std::ios::binary) << text;
    }
    static std::vector<wxString> ListEntries(CUILoadSingalTemplateDlg* dialog)
    {
        std::vector<wxString> entries;
        for (unsigned int entry = 0; entry < dialog->GetList()->GetCount(); ++entry)
            entries.push_back(dialog->GetList()->GetString(entry));
        return entries;
    }
    // Opens the dialog from the menu, selects the entry and activates it.
    void ActivateFromMenu(const wxString& entry, bool preserveWindows = false, bool preserveTrigger = false)
    {
        bool opened = false;
        // The menu command runs the dialog modally and returns only after it has closed. The
        // lambda is therefore queued first and runs inside the dialog's own event loop. Its
        // captures by reference rely on it running before this function returns.
        m_frame->CallAfter(
            [&]
            {
                auto* dialog = dynamic_cast<CUILoadSingalTemplateDlg*>(
                    m_frame->GetSettingsDialog(CUIMainFrame::DIALOG_SIGNAL_TEMPLATE));
                // A failure here leaves only the lambda. The flag then stays false, and the check
                // after the command reports it in the test itself.
                ASSERT_NE(dialog, nullptr);
                opened = true;
                dialog->GetList()->SetStringSelection(entry);
                // Both boxes are set before the click, because OK is what puts the template into
                // effect.
                dialog->GetPreserveWindows()->SetValue(preserveWindows);
                dialog->GetPreserveTrigger()->SetValue(preserveTrigger);
                Click(dialog, wxID_OK);
            });
        Command(ID_MENU_LOAD_TEMPLATE);
        EXPECT_TRUE(opened);
        EXPECT_EQ(m_frame->GetSettingsDialog(CUIMainFrame::DIALOG_SIGNAL_TEMPLATE), nullptr);
    }
    // Opens a window of the program's own kind.
    template <class TWindow> TWindow* OpenReal(int kind)
    {
        // The result is nullptr both when no window was made and when the kind is registered to
        // another class, so callers assert on it before use.
        CMeasWindowData* record = m_frame->NewMeasurementFrame(kind);
        DispatchPendingEvents();
        return record ? dynamic_cast<TWindow*>(record->GetWindow()) : nullptr;
    }

    std::filesystem::path m_folder;
};
} // namespace

TEST_F(SignalTemplateDlgTest, ListShowsTheDefaultEntryAndTheTemplatesAfterADeclaration)
{
    // The declaration and the comment stand before the root element. The list must come from the
    // root's children all the same.
    WriteTemplates("<?xml version=\"1.0\"?>\n<!-- standards -->\n<Templates>" + FullTemplate("GSM") +
                   FullTemplate("WCDMA") + "</Templates>");
    auto* dialog = new CUILoadSingalTemplateDlg(m_frame, 1, wxS("Load Signal Templates"));
    // The dialog sets its own title in place of the one handed to the constructor.
    EXPECT_EQ(dialog->GetTitle(), wxS("Load Template"));
    EXPECT_EQ(ListEntries(dialog), (std::vector<wxString>{wxS("--Default--"), wxS("GSM"), wxS("WCDMA")}));
    EXPECT_EQ(dialog->GetList()->GetSelection(), 0);
    EXPECT_FALSE(dialog->GetPreserveWindows()->GetValue());
    EXPECT_FALSE(dialog->GetPreserveTrigger()->GetValue());
    dialog->Destroy();
    // The remembered name selects its entry whatever the letter case.
    m_frame->SetSignalTemplateName(wxS("wcdma"));
    // The remembered name is looked up while the dialog is built, so a second dialog is needed to
    // see it take effect.
    dialog = new CUILoadSingalTemplateDlg(m_frame, 1, wxS("Load Signal Templates"));
    EXPECT_EQ(dialog->GetList()->GetStringSelection(), wxS("WCDMA"));
    dialog->Destroy();
}

TEST_F(SignalTemplateDlgTest, AMissingOrBrokenFileShowsMessage84AndNoDialog)
{
    for (const char* text : {"", "<Templates><GSM></Templates>"})
    {
        // The empty text stands for no file at all: the first pass writes nothing into the fresh
        // folder. The second pass writes a file whose GSM element is never closed.
        if (*text)
            WriteTemplates(text);
        // The recorded boxes add up over both passes, so each pass compares with its own starting
        // count.
        const size_t before = m_boxes.Boxes().size();
        bool opened = false;
        m_frame->CallAfter(
            [&] { opened = m_frame->GetSettingsDialog(CUIMainFrame::DIALOG_SIGNAL_TEMPLATE) != nullptr; });
        Command(ID_MENU_LOAD_TEMPLATE);
        // If no dialog opened, no modal loop has run the queued lambda. It has to run here at the
        // latest, while the flag it refers to still exists.
        DispatchPendingEvents();
        EXPECT_FALSE(opened) << text;
        ASSERT_EQ(m_boxes.Boxes().size(), before + 1) << text;
        EXPECT_TRUE(m_boxes.Boxes().back().text.Contains(wxS("84"))) << m_boxes.Boxes().back().text;
    }
}

TEST_F(SignalTemplateDlgTest, ActivatingWritesChannelsGlobalsAndWindowsOfEveryKind)
{
    WriteTemplates("<Templates>" + FullTemplate("GSM", "1000000") + "</Templates>");
    CTestNumericWindow* numeric = OpenNumeric();
    ASSERT_NE(numeric, nullptr);
    // Only measurements 0 and 2 get a sensor. Measurement 1 stays unbound and shows further down
    // that the template passes over it.
    numeric->UnbindAll();
    numeric->BindMeasurement(0, wxS("A"));
    numeric->BindMeasurement(2, wxS("B"));
    // Registered only after the numeric window was opened: that one remains the recording test
    // class, while the windows below are the program's own.
    RegisterMeasWindowKinds(m_frame->GetMeasWindowFactory());
    auto* timeslot = OpenReal<CUITimeSlotFrame>(MEAS_WINDOW_TIMESLOT);
    auto* trace = OpenReal<CUITraceFrame>(MEAS_WINDOW_TRACE);
    auto* statistics = OpenReal<HvZOR::CUIStatisticalFrame>(MEAS_WINDOW_STATISTICS);
    ASSERT_NE(timeslot, nullptr);
    ASSERT_NE(trace, nullptr);
    ASSERT_NE(statistics, nullptr);
    // The two Y scales are noted before the activation, to prove later that it left them alone.
    const double cdfLinMinimum = statistics->GetStatisticEntity().Diagram.Axes.CDFLinYAxes.Minimum;
    const double pdfPerDiv = statistics->GetStatisticEntity().Diagram.Axes.PDFYAxes.ValuePerDiv;
    trace->GetTraceRecord(0).SelectedChannel = wxS("A");
    // Trace 1 has no channel, and its count of 4 differs from the template's 16, so a write to an
    // unused trace would show.
    trace->GetTraceRecord(1).SelectedChannel = wxS("None");
    trace->GetTraceRecord(1).AveragingCount = 4;
    // Cleared last, so that the flag checked after the activation can come only from the
    // activation.
    m_frame->SetTaskModified(false);

    ActivateFromMenu(wxS("GSM"));
    EXPECT_TRUE(m_frame->IsTaskModified());
    EXPECT_EQ(m_frame->GetSignalTemplateName(), wxS("GSM"));
    const CGlobalConfig& config = *m_frame->GetGlobalConfig();
    // The template asks for 1000000 slots, and the stored count is limited to 16.
    EXPECT_EQ(config.m_timeslotParams.NumOfTimeslots, 16);
    EXPECT_DOUBLE_EQ(config.m_timeslotParams.NominalWidth, 0.0005);
    EXPECT_TRUE(config.m_timeslotParams.FenceActive);
    EXPECT_DOUBLE_EQ(config.m_timeslotParams.FenceLength, 4e-5);
    EXPECT_DOUBLE_EQ(config.m_gateParams[0].GateStart, 1e-5);
    EXPECT_DOUBLE_EQ(config.m_gateParams[0].FenceLength, 3e-5);
    // The template's g2 element is empty, so gate 2 must not take over the 200 us of gate 1.
    EXPECT_DOUBLE_EQ(config.m_gateParams[1].GateLength, 0.001);
    for (const char* name : {"A", "B"})
    {
        CChannelSettings& settings = Channel(name)->Settings;
        EXPECT_DOUBLE_EQ(settings.ContinuousAverage.SamplingWindowLen, 0.02) << name;
        EXPECT_TRUE(settings.ContinuousAverage.Smoothing) << name;
        EXPECT_DOUBLE_EQ(settings.BurstAverage.TriggerDropout, 3e-6) << name;
        EXPECT_DOUBLE_EQ(settings.Statistics.SampWinLen, 0.002) << name;
        EXPECT_EQ(settings.Trigger.TriggerSource, 1) << name;
        EXPECT_FALSE(settings.Trigger.TriggerSlope) << name;
        EXPECT_DOUBLE_EQ(settings.Trigger.TriggerLevel, 0.0002) << name;
        EXPECT_TRUE(settings.Trigger.TriggerMode) << name;
    }
    // Numeric: the selected measurements only.
    for (int index : {0, 2})
    {
        const CUIContinuousNumericalMeasDlgEntity& entity = numeric->Entities.MeasEntities[index];
        EXPECT_FALSE(entity.AveragingEnabled) << index;
        EXPECT_EQ(entity.AveragingCount, 7) << index;
        EXPECT_TRUE(entity.DutyCycleEnabled) << index;
        EXPECT_DOUBLE_EQ(entity.DutyCycle, 12.5) << index;
    }
    // Compared with a newly built entity and not with a number, so the check follows the default
    // if that changes.
    EXPECT_EQ(numeric->Entities.MeasEntities[1].AveragingCount,
              CUIContinuousNumericalMeasDlgEntity().AveragingCount);
    EXPECT_FALSE(numeric->Entities.MeasEntities[1].DutyCycleEnabled);
    // Time slots.
    EXPECT_EQ(timeslot->GetMeasConfig().AveragingCount, 8);
    EXPECT_EQ(timeslot->GetMeasConfig().AvgRefTS, 3);
    // Trace: 0.001 s over ten divisions; the count reaches the traces in use.
    EXPECT_NEAR(trace->GetDiagramRecord().XAxis.GetValPerDiv(), 0.0001, 1e-15);
    EXPECT_NEAR(trace->GetDiagramRecord().XAxis.GetFocusPointValue(), -1e-5, 1e-15);
    // Trace 0 measures A and takes the 16. Trace 1 is set to "None" and keeps its 4.
    EXPECT_EQ(trace->GetTraceRecord(0).AveragingCount, 16);
    EXPECT_EQ(trace->GetTraceRecord(1).AveragingCount, 4);
    // Statistics "CDF(Log)": samples, function and X scale; no Y axis.
    const CUIStatisticEntity& stat = statistics->GetStatisticEntity();
    EXPECT_DOUBLE_EQ(stat.Meas.SensorParams.Aquisition.TotalSamples, 5000.0);
    EXPECT_EQ(stat.Meas.SensorParams.DistFunc, 2);
    // The X range of 30 is spread over ten divisions, which gives 3.0 for each.
    EXPECT_DOUBLE_EQ(stat.Diagram.Axes.XAxes.XAxesPowPerDiv, 3.0);
    EXPECT_DOUBLE_EQ(stat.Diagram.Axes.CDFLinYAxes.Minimum, cdfLinMinimum);
    EXPECT_DOUBLE_EQ(stat.Diagram.Axes.PDFYAxes.ValuePerDiv, pdfPerDiv);
    // Every window heard of the new gates and time slots.
    EXPECT_TRUE(WaitUntil(
        [&]
        {
            DispatchPendingEvents();
            return numeric->Received.Count(NOTIFY_WINDOW_GATES) == 1 &&
                   numeric->Received.Count(NOTIFY_WINDOW_TIMESLOTS) == 1;
        }));
}

TEST_F(SignalTemplateDlgTest, PreservedTriggerAndWindowSettingsStayWhileTheRestIsWritten)
{
    WriteTemplates("<Templates>" + FullTemplate("GSM") + "</Templates>");
    CTestNumericWindow* numeric = OpenNumeric();
    ASSERT_NE(numeric, nullptr);
    numeric->UnbindAll();
    numeric->BindMeasurement(0, wxS("A"));
    // The window counts its configuration exchanges, so an unchanged count shows that the
    // activation didn't touch it.
    const int exchanges = numeric->ConfigExchanges;
    Channel("A")->Settings.Trigger.TriggerLevel = 0.0005;
    const int source = Channel("A")->Settings.Trigger.TriggerSource;
    // The template's source is 1. Were the channel already set to it, the check that the source is
    // preserved would prove nothing.
    ASSERT_NE(source, 1);
    ActivateFromMenu(wxS("GSM"), true, true);
    EXPECT_EQ(numeric->ConfigExchanges, exchanges);
    EXPECT_EQ(Channel("A")->Settings.Trigger.TriggerSource, source);
    EXPECT_DOUBLE_EQ(Channel("A")->Settings.Trigger.TriggerLevel, 0.0005);
    EXPECT_DOUBLE_EQ(Channel("A")->Settings.ContinuousAverage.SamplingWindowLen, 0.02);
    // B is bound to no measurement here and is still written: the channel settings don't depend on
    // what the windows use.
    EXPECT_DOUBLE_EQ(Channel("B")->Settings.Statistics.SampWinLen, 0.002);
    // A count of 4 is within the limit and is stored as it is.
    EXPECT_EQ(m_frame->GetGlobalConfig()->m_timeslotParams.NumOfTimeslots, 4);
}

TEST_F(SignalTemplateDlgTest, TheDefaultEntryChangesNothingButIsRememberedAndARunningMeasurementRestarts)
{
    WriteTemplates("<Templates>" + FullTemplate("GSM") + "</Templates>");
    CTestTraceWindow* trace = OpenTrace();
    ASSERT_NE(trace, nullptr);
    // The start command acts on the active window, so the trace window is activated first.
    Activate(trace);
    Command(ID_MENU_START);
    ASSERT_TRUE(m_frame->IsMeasuring());
    const int starts = trace->Starts;
    const double aperture = Channel("A")->Settings.ContinuousAverage.SamplingWindowLen;
    m_frame->SetTaskModified(false);
    // A different name is remembered beforehand, so that the change to the default entry can be
    // seen.
    m_frame->SetSignalTemplateName(wxS("GSM"));
    ActivateFromMenu(wxS("--Default--"));
    EXPECT_TRUE(m_frame->IsTaskModified());
    EXPECT_EQ(m_frame->GetSignalTemplateName(), wxS("--Default--"));
    EXPECT_DOUBLE_EQ(Channel("A")->Settings.ContinuousAverage.SamplingWindowLen, aperture);
    // The count stays at 8, where the template in the file would have set 4.
    EXPECT_EQ(m_frame->GetGlobalConfig()->m_timeslotParams.NumOfTimeslots, 8);
    // The windows are told of gates and time slots once each even though the default entry changed
    // neither.
    EXPECT_TRUE(WaitUntil(
        [&]
        {
            DispatchPendingEvents();
            return trace->Received.Count(NOTIFY_WINDOW_GATES) == 1 &&
                   trace->Received.Count(NOTIFY_WINDOW_TIMESLOTS) == 1;
        }));
    EXPECT_TRUE(m_frame->IsMeasuring());
    // Still measuring would also be true if nothing had happened. Only the higher start count
    // shows that the measurement was started anew.
    EXPECT_GT(trace->Starts, starts);
}
