// Every value field that reaches a sensor, typed into as a user would, with
// a LAN sensor (hvkylsim) that logs what it is sent: a text the field's
// reader refuses shows the value in force again after Tab and after Apply
// and sends nothing else; a number beyond the field's range shows the
// limited value, and the command the sensor receives carries that value.
// One sensor and one measuring window per dialog; each field a row of a
// table. A suite of its own: the VISA layer stays loaded with our library
// until the process ends.
#include "LanSensorsFixture.h"

#include "GlobalFrequencyGuard.h"
#include "MainFrameIds.h"
#include "TempFolder.h"
#include "UIBurstAverageDlg.h"
#include "UIChannelSettingsDlg.h"
#include "UIContinuousAverageDlg.h"
#include "UIFrequencyDlg.h"
#include "UIFrequencyValidation.h"
#include "UIGatesDlg.h"
#include "UIPulseMeasDlg.h"
#include "UIStatisticalFrame.h"
#include "UIStatisticsDlg.h"
#include "UITimeValidation.h"
#include "UITimeslotDlg.h"
#include "UITraceDiagDlgEntity.h"
#include "UITraceDiagramDlg.h"
#include "UITraceDisplay.h"
#include "UITraceFrame.h"
#include "UITriggerDlg.h"
#include "UnitConversion.h"
#include "ValueEntry.h"

#include <wx/checkbox.h>
#include <wx/radiobut.h>
#include <wx/valtext.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

using namespace HvTest;

namespace
{
// A value field and what the sensor is sent for it.
struct SSentField
{
    const char* Name;
    std::function<wxTextCtrl*()> Field;
    // The command's header as the sensor logs it ("TRIG:DEL").
    const char* Command;
    // The value a text of the field stands for, in the field's terms.
    std::function<double(const wxString&)> Read;
    // A text the field takes first: the value in force for the rows (null:
    // the value the field shows when the rows begin).
    const wxChar* Accepted;
    // Texts the reader refuses.
    std::vector<const wxChar*> Refused;
    // Numbers beyond the field's range. A field without them names a
    // number it takes as it is instead (After): what the sensor receives
    // for it shows that the refused texts before it sent nothing else.
    std::vector<const wxChar*> Beyond;
    // The value sent, in the field's terms (the number as sent when null).
    std::function<double(double)> FromSent = nullptr;
    // How far the value sent may lie from the one shown: what the shown
    // digits leave open.
    double AbsoluteTolerance = 1e-12;
    double RelativeTolerance = 1e-3;
    const wxChar* After = nullptr;
};

// Texts that are no number for every field.
const std::vector<const wxChar*> REFUSED = {wxS("abc"), wxS("--5"), wxS("")};

// True when the field lets an exponent be typed (it has no character
// filter, or one that takes "e"): then "1e999" can be typed, and the field
// takes it as its largest value.
bool TakesExponent(wxTextCtrl* field)
{
    const auto* filter = dynamic_cast<const wxTextValidator*>(field->GetValidator());
    if (!filter || !filter->HasFlag(wxFILTER_INCLUDE_CHAR_LIST))
        return true;
    return filter->GetIncludes().Index(wxS("e")) != wxNOT_FOUND;
}

double TimeOf(const wxString& text)
{
    return CUITimeValidation().ReadTime(text).Value;
}
// A number with or without its unit ("4.000 dB").
double NumberOf(const wxString& text)
{
    return ReadEntryNumber(text.BeforeFirst(wxS(' '))).Value;
}
double FrequencyOf(const wxString& text)
{
    return CUIFrequencyValidation().ReadFrequency(text).Value;
}

class ValueFieldsSentToSensorTest : public CLanSensorsTest
{
protected:
    void SetUp() override
    {
        CLanSensorsTest::SetUp();
        ASSERT_TRUE(m_folder.IsValid());
        m_log = m_folder.File("commands.log");
        ASSERT_TRUE(StartLanSensor("127.0.0.2", {"--serial", "300007", "--command-log", m_log}));
        BuildFrameWithSensors("", 1);
        m_node = m_frame->GetFirstChannelNode();
        ASSERT_NE(m_node, nullptr);
    }

    // The window of the kind, measuring once its set-up reached the sensor.
    // prepare (when set) binds the window's channel first.
    IMeasWindow* OpenMeasuring(int menuCommand, const std::function<void(IMeasWindow*)>& prepare = nullptr)
    {
        Command(menuCommand);
        IMeasWindow* window = m_frame->GetActiveMeasWindowEntry();
        if (!window)
            return nullptr;
        if (prepare)
            prepare(window);
        const size_t before = SentLines().size();
        Command(ID_MENU_START);
        const bool started = WaitUntil(
            [&]
            {
                const std::vector<std::string> lines = SentLines();
                for (size_t i = before; i < lines.size(); ++i)
                    if (lines[i].rfind("INIT:CONT ON", 0) == 0 || lines[i] == "INIT:IMM")
                        return true;
                return false;
            },
            LONG_WAIT);
        if (!started)
        {
            const std::vector<std::string> lines = SentLines();
            std::string sent;
            for (size_t i = before; i < lines.size(); ++i)
                sent += lines[i] + "; ";
            ADD_FAILURE() << "no start reached the sensor; it was sent: " << sent;
        }
        return started ? window : nullptr;
    }

    std::vector<std::string> SentLines() const
    {
        std::vector<std::string> lines;
        std::ifstream file(m_log);
        for (std::string line; std::getline(file, line);)
            lines.push_back(line);
        return lines;
    }
    // The numbers the sensor was sent with the command, in order.
    std::vector<double> SentValues(const std::string& command) const
    {
        std::vector<double> values;
        const std::string header = command + " ";
        for (const std::string& line : SentLines())
            if (line.rfind(header, 0) == 0)
                values.push_back(std::strtod(line.c_str() + header.size(), nullptr));
        return values;
    }

    static bool Near(const SSentField& entry, double sent, double shown)
    {
        return std::fabs(sent - shown) <=
               entry.AbsoluteTolerance +
                   entry.RelativeTolerance * std::max(std::fabs(sent), std::fabs(shown));
    }
    static double AsShown(const SSentField& entry, double sent)
    {
        return entry.FromSent ? entry.FromSent(sent) : sent;
    }
    // Waits until the last value sent for the field is the one the text
    // shows; returns the values sent then.
    std::vector<double> AwaitSent(const SSentField& entry, const wxString& shown)
    {
        const double value = entry.Read(shown);
        std::vector<double> sent;
        WaitUntil(
            [&]
            {
                sent = SentValues(entry.Command);
                return !sent.empty() && Near(entry, AsShown(entry, sent.back()), value);
            },
            LONG_WAIT);
        return sent;
    }

    // The field gets the keyboard, the text is typed into it.
    static void Type(wxTextCtrl* field, const wxString& text)
    {
        wxFocusEvent focus(wxEVT_SET_FOCUS, field->GetId());
        focus.SetEventObject(field);
        field->GetEventHandler()->ProcessEvent(focus);
        field->ChangeValue(text);
    }
    // Tab leaves a dialog's field: its value fields commit on the command
    // event that their focus loss queues.
    static void TabInDialog(wxTextCtrl* field)
    {
        wxCommandEvent left(wxEVT_COMMAND_KILL_FOCUS, field->GetId());
        left.SetEventObject(field);
        field->GetEventHandler()->ProcessEvent(left);
        DispatchPendingEvents();
    }
    // Tab leaves a control strip's field: the strip commits on the focus loss.
    static void TabInStrip(wxTextCtrl* field)
    {
        wxFocusEvent left(wxEVT_KILL_FOCUS, field->GetId());
        left.SetEventObject(field);
        field->GetEventHandler()->ProcessEvent(left);
        DispatchPendingEvents();
    }
    // A check box ticked, a radio button chosen, as by a click.
    static void Tick(wxCheckBox* box)
    {
        ASSERT_NE(box, nullptr);
        box->SetValue(true);
        Clicked(box, wxEVT_CHECKBOX);
    }
    static void Choose(wxWindow* control)
    {
        auto* radio = dynamic_cast<wxRadioButton*>(control);
        ASSERT_NE(radio, nullptr);
        radio->SetValue(true);
        Clicked(radio, wxEVT_RADIOBUTTON);
    }
    static void Clicked(wxWindow* control, wxEventType type)
    {
        wxCommandEvent clicked(type, control->GetId());
        clicked.SetEventObject(control);
        clicked.SetInt(1);
        control->GetEventHandler()->ProcessEvent(clicked);
    }
    static void Click(wxWindow* dialog, int id)
    {
        wxCommandEvent click(wxEVT_BUTTON, id);
        click.SetEventObject(dialog->FindWindow(id));
        dialog->GetEventHandler()->ProcessEvent(click);
        DispatchPendingEvents();
    }

    // The field shows the value of the text (a number, as the text shows it
    // or formatted anew).
    static bool ShowsValue(const SSentField& entry, wxTextCtrl* field, const wxString& text)
    {
        return !field->GetValue().empty() && Near(entry, entry.Read(field->GetValue()), entry.Read(text));
    }

    // The rows of one field. tab leaves the field; apply (when set) is the
    // dialog's Apply.
    void ExpectFieldShowsWhatIsSent(const SSentField& entry, const std::function<void(wxTextCtrl*)>& tab,
                                    const std::function<void()>& apply)
    {
        SCOPED_TRACE(entry.Name);
        wxTextCtrl* field = entry.Field();
        ASSERT_NE(field, nullptr);
        const auto applyAll = [&]
        {
            if (apply)
                apply();
        };
        if (entry.Accepted)
        {
            Type(field, entry.Accepted);
            tab(field);
            applyAll();
        }
        const wxString kept = field->GetValue();
        std::vector<double> sent = AwaitSent(entry, kept);
        ASSERT_FALSE(sent.empty()) << "nothing sent for " << kept;
        ASSERT_TRUE(Near(entry, AsShown(entry, sent.back()), entry.Read(kept)))
            << "shows " << kept << ", sent " << sent.back();
        const size_t mark = sent.size();

        for (const wxChar* text : entry.Refused)
        {
            SCOPED_TRACE(testing::Message() << "refused '" << text << "'");
            Type(field, text);
            tab(field);
            EXPECT_TRUE(ShowsValue(entry, field, kept)) << "after Tab: " << field->GetValue();
            if (!apply)
                continue;
            applyAll();
            EXPECT_TRUE(ShowsValue(entry, field, kept)) << "after Apply: " << field->GetValue();
            // Apply without Tab commits the field first.
            Type(field, text);
            applyAll();
            EXPECT_TRUE(ShowsValue(entry, field, kept)) << "after Apply without Tab: " << field->GetValue();
        }

        std::vector<const wxChar*> beyond = entry.Beyond;
        if (TakesExponent(field))
            beyond.push_back(wxS("1e999"));
        if (beyond.empty() && entry.After)
            beyond.push_back(entry.After);
        bool first = true;
        for (const wxChar* text : beyond)
        {
            SCOPED_TRACE(testing::Message() << "then '" << text << "'");
            Type(field, text);
            tab(field);
            const wxString shown = field->GetValue();
            if (text != entry.After)
            {
                EXPECT_FALSE(Near(entry, entry.Read(shown), entry.Read(text))) << "not limited: " << shown;
            }
            applyAll();
            EXPECT_EQ(field->GetValue(), shown) << "after Apply";
            sent = AwaitSent(entry, shown);
            ASSERT_FALSE(sent.empty());
            EXPECT_TRUE(Near(entry, AsShown(entry, sent.back()), entry.Read(shown)))
                << "shows " << shown << ", sent " << sent.back();
            if (first)
            {
                // What the refused texts sent before it: the value in force.
                for (size_t i = mark;
                     i < sent.size() && !Near(entry, AsShown(entry, sent[i]), entry.Read(shown)); ++i)
                    EXPECT_TRUE(Near(entry, AsShown(entry, sent[i]), entry.Read(kept)))
                        << "a refused text sent " << sent[i] << " while the field shows " << kept;
                first = false;
            }
        }
    }

    void ExpectDialogFieldsShowWhatIsSent(CUISettingsDialog* dialog, const std::vector<SSentField>& fields)
    {
        for (const SSentField& entry : fields)
            ExpectFieldShowsWhatIsSent(entry, &TabInDialog, [dialog] { Click(dialog, wxID_APPLY); });
        Click(dialog, wxID_CANCEL);
        dialog->Destroy();
        DispatchPendingEvents();
    }

    CTempFolder m_folder;
    std::string m_log;
    CChannelNode* m_node = nullptr;
};
} // namespace

TEST_F(ValueFieldsSentToSensorTest, TriggerFields)
{
    ASSERT_NE(OpenMeasuring(ID_MENU_TRACE_WINDOW), nullptr);
    auto* dialog = new CUITriggerDlg(m_frame, 1, wxS("Trigger"));
    const auto field = [dialog](int id)
    { return [dialog, id] { return dynamic_cast<wxTextCtrl*>(dialog->GetPageControl(0, id)); }; };
    const auto toDbm = [](double watt) { return ConvertWattToDbm(watt); };
    std::vector<SSentField> fields = {
        {"level",
         field(TRIGDLG_LEVEL),
         "TRIG:LEV",
         NumberOf,
         wxS("-20"),
         REFUSED,
         {wxS("99"), wxS("-99")},
         toDbm,
         0.05,
         0.0},
        {"delay",
         field(TRIGDLG_DELAY),
         "TRIG:DEL",
         TimeOf,
         wxS("1m"),
         REFUSED,
         {wxS("99999"), wxS("-99999")}},
        {"dropout",
         field(TRIGDLG_DROPOUT),
         "TRIG:DTIM",
         TimeOf,
         wxS("100u"),
         REFUSED,
         {wxS("99999"), wxS("-1")}},
        {"hysteresis",
         field(TRIGDLG_HYSTERESIS),
         "TRIG:HYST",
         NumberOf,
         wxS("1"),
         REFUSED,
         {wxS("99"), wxS("-5")},
         nullptr,
         0.05,
         0.0},
        {"holdoff",
         field(TRIGDLG_HOLDOFF),
         "TRIG:HOLD",
         TimeOf,
         wxS("1m"),
         REFUSED,
         {wxS("99999"), wxS("-1")}},
    };
    ExpectDialogFieldsShowWhatIsSent(dialog, fields);
}

TEST_F(ValueFieldsSentToSensorTest, PulseReferenceLevels)
{
    ASSERT_NE(OpenMeasuring(ID_MENU_TRACE_WINDOW), nullptr);
    auto* dialog = new CUIPulseMeasDlg(m_frame, 1, wxS("Pulse Measurement"));
    const std::vector<const wxChar*> beyond = {wxS("150"), wxS("-20")};
    std::vector<SSentField> fields = {
        {"high reference", [dialog] { return dialog->GetDistal(); }, "SENS:TRAC:MEAS:DEF:TRAN:HREF", NumberOf,
         wxS("80"), REFUSED, beyond, nullptr, 0.0005, 0.0},
        {"mesial", [dialog] { return dialog->GetMesial(); }, "SENS:TRAC:MEAS:DEF:DUR:REF", NumberOf,
         wxS("40"), REFUSED, beyond, nullptr, 0.0005, 0.0},
        {"low reference", [dialog] { return dialog->GetProximal(); }, "SENS:TRAC:MEAS:DEF:TRAN:LREF",
         NumberOf, wxS("5"), REFUSED, beyond, nullptr, 0.0005, 0.0},
    };
    ExpectDialogFieldsShowWhatIsSent(dialog, fields);
}

TEST_F(ValueFieldsSentToSensorTest, ChannelSettingsAndSignalFrequency)
{
    CGlobalFrequencyGuard frequency;
    ASSERT_NE(OpenMeasuring(ID_MENU_CONTINUOUS_WINDOW), nullptr);
    auto* channel = new CUIChannelSettingsDlg(m_frame, 1, wxS("Channel Settings"));
    // Automatic ranging and a fixed noise content enable their fields.
    for (int mode : {CHSET_RANGING_AUTO, CHSET_AVERAGING_FIXED})
        Choose(channel->GetPageControl(0, mode));
    const auto page = [&channel](int id)
    { return [channel, id] { return dynamic_cast<wxTextCtrl*>(channel->GetPageControl(0, id)); }; };
    const std::vector<const wxChar*> beyond = {wxS("999"), wxS("-999")};
    ExpectDialogFieldsShowWhatIsSent(channel,
                                     {{"offset", page(CHSET_OFFSET_VALUE), "SENS:CORR:OFFS", NumberOf,
                                       wxS("5"), REFUSED, beyond, nullptr, 0.0005, 0.0},
                                      {"range transition", page(CHSET_TRANSITION), "SENS:RANG:CLEV", NumberOf,
                                       wxS("-2"), REFUSED, beyond, nullptr, 0.0005, 0.0},
                                      {"noise content", page(CHSET_NOISE), "SENS:AVER:COUN:AUTO:NSR",
                                       NumberOf, wxS("0.05"), REFUSED, beyond, nullptr, 0.00005, 0.0},
                                      {"settling time",
                                       page(CHSET_SETTLING),
                                       "SENS:AVER:COUN:AUTO:MTIM",
                                       TimeOf,
                                       wxS("2"),
                                       REFUSED,
                                       {wxS("99999"), wxS("-1")}}});

    // The gamma correction on, as one magnitude and phase.
    channel = new CUIChannelSettingsDlg(m_frame, 1, wxS("Channel Settings"));
    Tick(dynamic_cast<wxCheckBox*>(channel->GetPageControl(0, CHSET_GAMMA_APPLY)));
    for (int mode : {CHSET_GAMMA_SINGLE, CHSET_GAMMA_MAGNITUDE_PHASE})
        Choose(channel->GetPageControl(0, mode));
    ExpectDialogFieldsShowWhatIsSent(channel, {{"gamma magnitude",
                                                page(CHSET_GAMMA_FIRST),
                                                "SENS:SGAM:MAGN",
                                                NumberOf,
                                                wxS("0.5"),
                                                REFUSED,
                                                {wxS("5"), wxS("-1")},
                                                nullptr,
                                                0.00005,
                                                0.0},
                                               {"gamma phase",
                                                page(CHSET_GAMMA_SECOND),
                                                "SENS:SGAM:PHAS",
                                                NumberOf,
                                                wxS("30"),
                                                REFUSED,
                                                {wxS("999"), wxS("-999")},
                                                nullptr,
                                                0.00005,
                                                0.0}});

    auto* signal = new CUIFrequencyDlg(m_frame, 1, wxS("Signal Frequency"));
    // The channel's own frequency: the common one off.
    wxCheckBox* common = signal->GetCommonCheck();
    ASSERT_NE(common, nullptr);
    if (common->GetValue())
    {
        common->SetValue(false);
        wxCommandEvent unticked(wxEVT_CHECKBOX, common->GetId());
        unticked.SetEventObject(common);
        common->GetEventHandler()->ProcessEvent(unticked);
    }
    ExpectDialogFieldsShowWhatIsSent(signal, {{"frequency",
                                               [signal] { return signal->GetPageField(0); },
                                               "SENS:FREQ",
                                               FrequencyOf,
                                               wxS("2 GHz"),
                                               REFUSED,
                                               {wxS("999 GHz"), wxS("0")}}});
}

TEST_F(ValueFieldsSentToSensorTest, ContinuousAperture)
{
    ASSERT_NE(OpenMeasuring(ID_MENU_CONTINUOUS_WINDOW), nullptr);
    auto* dialog = new CUIContinuousAverageDlg(m_frame, 1, wxS("Continuous Average"));
    ExpectDialogFieldsShowWhatIsSent(
        dialog,
        {{"aperture",
          [dialog] { return dynamic_cast<wxTextCtrl*>(dialog->GetPageControl(0, CONTAVGDLG_APERTURE)); },
          "SENS:POW:AVG:APER",
          TimeOf,
          wxS("20m"),
          REFUSED,
          {wxS("99999"), wxS("0")}}});
}

TEST_F(ValueFieldsSentToSensorTest, GateAndFenceTimes)
{
    ASSERT_NE(OpenMeasuring(ID_MENU_GATED_WINDOW), nullptr);
    const auto open = [this]
    {
        auto* dialog = new CUIGatesDlg(m_frame, 1, wxS("Gates"));
        // Gate 1 with its fence on.
        Tick(dialog->GetFenceActive(0));
        return dialog;
    };
    // Gate 1 at 5 us for 100 us, its fence 10 us after the gate start for
    // 20 us; then a dialog opened anew, whose fields show the stored gate.
    CUIGatesDlg* dialog = open();
    const std::pair<EGateField, const wxChar*> gate[] = {{GATE_FIELD_START, wxS("5u")},
                                                         {GATE_FIELD_LENGTH, wxS("100u")},
                                                         {GATE_FIELD_FENCE_START, wxS("10u")},
                                                         {GATE_FIELD_FENCE_LENGTH, wxS("20u")}};
    for (const auto& [which, text] : gate)
    {
        Type(dialog->GetField(0, which), text);
        TabInDialog(dialog->GetField(0, which));
    }
    Click(dialog, wxID_OK);
    dialog->Destroy();
    dialog = open();

    const auto field = [dialog](EGateField which)
    { return [dialog, which] { return dialog->GetField(0, which); }; };
    const auto start = [dialog] { return TimeOf(dialog->GetField(0, GATE_FIELD_START)->GetValue()); };
    std::vector<SSentField> fields = {
        // A gate beyond the sensor's ranges is reported and not sent: the
        // gate's own times have no limited value to send.
        {"start",
         field(GATE_FIELD_START),
         "SENS:TIM:EXCL:STAR",
         TimeOf,
         nullptr,
         REFUSED,
         {},
         nullptr,
         1e-12,
         1e-3,
         wxS("6u")},
        // The sensor's slot ends at the gate's end.
        {"length",
         field(GATE_FIELD_LENGTH),
         "SENS:POW:TSL:AVG:WIDT",
         TimeOf,
         nullptr,
         REFUSED,
         {},
         [start](double end) { return end - start(); },
         1e-12,
         1e-3,
         wxS("90u")},
        // The sensor's fence counts from the trigger, the page's from the
        // gate start.
        {"fence start",
         field(GATE_FIELD_FENCE_START),
         "SENS:POW:TSL:EXCL:MID:OFFS:TIME",
         TimeOf,
         nullptr,
         REFUSED,
         {wxS("-1"), wxS("200u")},
         [start](double offset) { return offset - start(); }},
        {"fence length",
         field(GATE_FIELD_FENCE_LENGTH),
         "SENS:POW:TSL:EXCL:MID:TIME",
         TimeOf,
         nullptr,
         REFUSED,
         {wxS("-1"), wxS("200u")}},
    };
    ExpectDialogFieldsShowWhatIsSent(dialog, fields);
}

// The trace window's times, in its control strip (which applies on Tab)
// and in its Diagram dialog (on Apply): the trace's time spans the
// diagram's divisions; its offset is the reference time less the divisions
// left of the reference point.
TEST_F(ValueFieldsSentToSensorTest, TraceTimes)
{
    auto* window = dynamic_cast<CUITraceFrame*>(OpenMeasuring(ID_MENU_TRACE_WINDOW));
    ASSERT_NE(window, nullptr);
    const CAxisAttribute& axis = window->GetDiagramRecord().XAxis;
    const CTraceScale& scale = window->GetTraceDisplay()->GetScaleRecord();
    const double divisions = (scale.m_timeStop - scale.m_timeStart) / axis.GetValPerDiv();
    const auto perDivision = [divisions](double time) { return time / divisions; };
    const auto reference = [&axis](double offset)
    { return offset + axis.GetFocusPointPos() * axis.GetValPerDiv(); };
    const std::vector<const wxChar*> times = {wxS("99999"), wxS("0")};
    const std::vector<const wxChar*> offsets = {wxS("-1999"), wxS("1999")};

    const auto strip = [window](int id)
    { return [window, id] { return dynamic_cast<wxTextCtrl*>(window->FindWindow(id)); }; };
    const SSentField inStrip[] = {
        {"strip time per division", strip(CUITraceFrame::ID_TIME_PER_DIV_TEXT), "SENS:TRAC:TIME", TimeOf,
         wxS("100u"), REFUSED, times, perDivision},
        {"strip reference time", strip(CUITraceFrame::ID_REF_TIME_TEXT), "SENS:TRAC:OFFS:TIME", TimeOf,
         wxS("1m"), REFUSED, offsets, reference},
    };
    for (const SSentField& entry : inStrip)
        ExpectFieldShowsWhatIsSent(entry, &TabInStrip, nullptr);

    Click(window, CUITraceFrame::ID_DIAGRAM_BUTTON);
    auto* dialog = dynamic_cast<CUITraceDiagramDlg*>(window->GetDiagramDialog());
    ASSERT_NE(dialog, nullptr);
    const auto field = [dialog](int id)
    { return [dialog, id] { return dynamic_cast<wxTextCtrl*>(dialog->FindWindow(id)); }; };
    const SSentField inDialog[] = {
        {"diagram time per division", field(CUITraceDiagramDlg::ID_TIME_PER_DIV), "SENS:TRAC:TIME", TimeOf,
         wxS("200u"), REFUSED, times, perDivision},
        {"diagram reference time", field(CUITraceDiagramDlg::ID_REF_TIME), "SENS:TRAC:OFFS:TIME", TimeOf,
         wxS("2m"), REFUSED, offsets, reference},
    };
    for (const SSentField& entry : inDialog)
        ExpectFieldShowsWhatIsSent(entry, &TabInDialog, [dialog] { Click(dialog, wxID_APPLY); });
    Click(dialog, wxID_CANCEL);
}

// The statistics dialog's aperture (on Apply) and the statistics window's
// power per division (its strip, on Tab): the sensor's range spans the
// diagram's divisions.
TEST_F(ValueFieldsSentToSensorTest, StatisticsApertureAndScale)
{
    // The window measures the sensor in its first slot.
    const auto bind = [this](IMeasWindow* opened)
    {
        auto* window = dynamic_cast<HvZOR::CUIStatisticalFrame*>(opened);
        ASSERT_NE(window, nullptr);
        CUIStatisticChannelEntity& slot = window->GetStatisticEntity().Meas.ChannelEntities[0];
        slot.SelectedChannel = m_node->GetName();
        slot.View = true;
        slot.IsSelected = true;
        window->RefreshAfterEntityChange();
    };
    auto* window = dynamic_cast<HvZOR::CUIStatisticalFrame*>(OpenMeasuring(ID_MENU_STATISTICS_WINDOW, bind));
    ASSERT_NE(window, nullptr);
    ExpectFieldShowsWhatIsSent(
        {"power per division",
         [window] { return dynamic_cast<wxTextCtrl*>(window->FindWindow(HvZOR::ID_STAT_POWER_FIELD)); },
         "SENS:STAT:SCAL:X:RANG",
         NumberOf,
         wxS("4"),
         REFUSED,
         {wxS("999"), wxS("0")},
         [](double range) { return range / StatisticsDivisions; },
         0.0005,
         0.0},
        &TabInStrip, nullptr);
    auto* dialog = new CUIStatisticsDlg(m_frame, 1, wxS("Statistics"));
    ExpectDialogFieldsShowWhatIsSent(dialog, {{"aperture",
                                               [dialog] { return dialog->GetApertureField(0); },
                                               "SENS:STAT:TIME",
                                               TimeOf,
                                               wxS("30m"),
                                               REFUSED,
                                               {wxS("99999"), wxS("0")}}});
}

TEST_F(ValueFieldsSentToSensorTest, TimeslotTimes)
{
    ASSERT_NE(OpenMeasuring(ID_MENU_TIMESLOT_WINDOW), nullptr);
    auto* dialog = new CUITimeslotDlg(m_frame, 1, wxS("Timeslots"));
    Tick(dialog->GetFenceActive());
    const auto field = [dialog](ETimeslotTimeField which)
    { return [dialog, which] { return dialog->GetTimeField(which); }; };
    const std::vector<const wxChar*> beyond = {wxS("99999"), wxS("-1")};
    std::vector<SSentField> fields = {
        {"nominal width", field(TIMESLOT_NOMINAL_WIDTH), "SENS:POW:TSL:AVG:WIDT", TimeOf, wxS("100u"),
         REFUSED, beyond},
        {"exclude from start", field(TIMESLOT_EXCLUDE_FROM_START), "SENS:TIM:EXCL:STAR", TimeOf, wxS("2u"),
         REFUSED, beyond},
        {"exclude from end", field(TIMESLOT_EXCLUDE_FROM_END), "SENS:TIM:EXCL:STOP", TimeOf, wxS("3u"),
         REFUSED, beyond},
        {"fence start", field(TIMESLOT_FENCE_START), "SENS:POW:TSL:EXCL:MID:OFFS:TIME", TimeOf, wxS("10u"),
         REFUSED, beyond},
        {"fence length", field(TIMESLOT_FENCE_LENGTH), "SENS:POW:TSL:EXCL:MID:TIME", TimeOf, wxS("5u"),
         REFUSED, beyond},
    };
    ExpectDialogFieldsShowWhatIsSent(dialog, fields);
}

TEST_F(ValueFieldsSentToSensorTest, BurstAverageTimes)
{
    ASSERT_NE(OpenMeasuring(ID_MENU_BURST_AVERAGE_WINDOW), nullptr);
    auto* dialog = new CUIBurstAverageDlg(m_frame, 1, wxS("Burst Average"));
    const auto field = [dialog](int id)
    { return [dialog, id] { return dynamic_cast<wxTextCtrl*>(dialog->GetPageControl(0, id)); }; };
    const std::vector<const wxChar*> beyond = {wxS("99999"), wxS("-1")};
    std::vector<SSentField> fields = {
        {"exclude from start", field(BURSTDLG_START), "SENS:TIM:EXCL:STAR", TimeOf, wxS("2u"), REFUSED,
         beyond},
        {"exclude from end", field(BURSTDLG_END), "SENS:TIM:EXCL:STOP", TimeOf, wxS("3u"), REFUSED, beyond},
        {"dropout tolerance", field(BURSTDLG_DROPOUT), "SENS:POW:BURS:DTOL", TimeOf, wxS("5u"), REFUSED,
         beyond},
    };
    ExpectDialogFieldsShowWhatIsSent(dialog, fields);
}
