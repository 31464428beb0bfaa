// Every value field of the settings dialogs reads what was typed in the one
// way: a text that is no number shows the field's last accepted value again
// and nothing else is sent for it; a number too small or too large for a
// double takes the field's minimum or maximum. Each text is typed into the
// focused field and Apply pressed, as a user would; what the field shows
// and what went to the channel manager (or the global records) are read
// back.
#include "../ChannelDialogsTestSupport.h"
#include "../NoNumberTexts.h"

#include "ChannelSettingIds.h"
#include "GlobalConfig.h"
#include "UIChannelSettingsDlg.h"
#include "UIContinuousAverageDlg.h"
#include "UIFrequencyDlg.h"
#include "UIGatesDlg.h"
#include "UIPulseMeasDlg.h"
#include "UIStatisticsDlg.h"
#include "UITimeValidation.h"
#include "UITimeslotDlg.h"
#include "UITriggerDlg.h"
#include "UnitConversion.h"

#include <wx/checkbox.h>
#include <wx/treebook.h>

#include <functional>

using namespace HvTest;

namespace
{
// A value field of a dialog, the value a typed text gives it, and where
// that value ends up once applied.
struct SEntryField
{
    const char* Name;
    std::function<CUISettingsDialog*()> Open;
    std::function<wxTextCtrl*(CUISettingsDialog*)> Field;
    const wxChar* Accepted;
    const wxChar* Shown;
    double Value;
    std::function<double()> InForce;
    // The field's range, for the numbers beyond the double's (not checked
    // when both are 0).
    double Minimum = 0.0;
    double Maximum = 0.0;
    // A number beyond the field's range, and the limited value it shows and
    // puts in force (not checked when null).
    const wxChar* Beyond = nullptr;
    const wxChar* BeyondShown = nullptr;
    double BeyondValue = 0.0;
};

class ValueEntryDialogsTest : public CChannelDialogsTest
{
protected:
    void SetUp() override
    {
        CChannelDialogsTest::SetUp();
        if (HasFatalFailure())
            return;
        m_recorder = std::make_unique<CRecordingChannelManager>(m_frame->GetChannelManager());
        // The trigger fields take values while a trace window is active.
        CTestTraceWindow* trace = OpenTrace();
        ASSERT_NE(trace, nullptr);
        Activate(trace);
    }

    template <class TDialog> std::function<CUISettingsDialog*()> Opener(const wxString& title)
    {
        return [this, title]
        {
            CUISettingsDialog* dialog = new TDialog(m_frame, 1, title);
            dialog->UseChannelManager(m_recorder.get());
            return dialog;
        };
    }
    // The last value sent to channel "A" under the id (NaN when none).
    std::function<double()> LastSentToA(int id)
    {
        return [this, id]
        {
            double value = std::nan("");
            for (const CRecordingChannelManager::SSend& send : m_recorder->Sent)
                if (send.Channel == "A" && send.Id == id)
                    value = send.Value;
            return value;
        };
    }
    double RangeOfA(bool (CSensorParamTable::*range)(double&, double&) const, bool upper)
    {
        double minimum = 0.0;
        double maximum = 0.0;
        (Channel("A")->ParamTable.*range)(minimum, maximum);
        return upper ? maximum : minimum;
    }

    // Types the text into the focused field and presses Apply.
    static void TypeAndApply(CUISettingsDialog* dialog, wxTextCtrl* field, const wxString& text)
    {
        Focus(field);
        field->ChangeValue(text);
        Click(dialog, wxID_APPLY);
    }

    void ExpectFieldTakesOnlyNumbers(const SEntryField& entry)
    {
        SCOPED_TRACE(entry.Name);
        CUISettingsDialog* dialog = entry.Open();
        wxTextCtrl* field = entry.Field(dialog);
        ASSERT_NE(field, nullptr);
        TypeAndApply(dialog, field, entry.Accepted);
        ASSERT_EQ(field->GetValue(), entry.Shown);
        ASSERT_DOUBLE_EQ(entry.InForce(), entry.Value);
        for (const wxChar* text : NO_NUMBER_TEXTS)
        {
            SCOPED_TRACE(testing::Message() << "'" << text << "'");
            TypeAndApply(dialog, field, text);
            EXPECT_EQ(field->GetValue(), entry.Shown);
            EXPECT_DOUBLE_EQ(entry.InForce(), entry.Value);
        }
        if (entry.Beyond)
        {
            TypeAndApply(dialog, field, entry.Beyond);
            EXPECT_EQ(field->GetValue(), entry.BeyondShown) << entry.Beyond;
            EXPECT_DOUBLE_EQ(entry.InForce(), entry.BeyondValue) << entry.Beyond;
        }
        if (entry.Minimum != 0.0 || entry.Maximum != 0.0)
        {
            TypeAndApply(dialog, field, wxS("1e-400"));
            EXPECT_NEAR(entry.InForce(), entry.Minimum, 1e-6 * std::fabs(entry.Minimum)) << "1e-400";
            TypeAndApply(dialog, field, wxS("1e400"));
            EXPECT_NEAR(entry.InForce(), entry.Maximum, 1e-6 * std::fabs(entry.Maximum)) << "1e400";
        }
        Click(dialog, wxID_CANCEL);
        dialog->Destroy();
    }

    std::unique_ptr<CRecordingChannelManager> m_recorder;
};

double AsFloat(double value)
{
    return static_cast<double>(static_cast<float>(value));
}
} // namespace

TEST_F(ValueEntryDialogsTest, MeasurementTimesKeepTheirValueOnTextThatIsNoNumber)
{
    const auto aperture = [](CUISettingsDialog* dialog)
    {
        return dynamic_cast<wxTextCtrl*>(
            static_cast<CUIContinuousAverageDlg*>(dialog)->GetPageControl(0, CONTAVGDLG_APERTURE));
    };
    SEntryField continuous{"continuous aperture",
                           Opener<CUIContinuousAverageDlg>(wxS("Continuous Average")),
                           aperture,
                           wxS("20m"),
                           wxS("20.000 ms"),
                           AsFloat(0.02),
                           LastSentToA(CSID_SamplingWindowLen)};
    continuous.Minimum = AsFloat(RangeOfA(&CSensorParamTable::GetRangeG4P1, false));
    continuous.Maximum = AsFloat(RangeOfA(&CSensorParamTable::GetRangeG4P1, true));
    ExpectFieldTakesOnlyNumbers(continuous);

    SEntryField statistics{"statistics aperture",
                           Opener<CUIStatisticsDlg>(wxS("Statistics")),
                           [](CUISettingsDialog* dialog)
                           { return static_cast<CUIStatisticsDlg*>(dialog)->GetApertureField(0); },
                           wxS("30m"),
                           wxS("30.000 ms"),
                           AsFloat(0.03),
                           LastSentToA(CSID_SampWinLen)};
    ExpectFieldTakesOnlyNumbers(statistics);

    CGlobalConfig* config = m_frame->GetGlobalConfig();
    const auto gate = [](EGateField field)
    {
        return [field](CUISettingsDialog* dialog)
        { return static_cast<CUIGatesDlg*>(dialog)->GetField(0, field); };
    };
    SEntryField start{"gate start",
                      Opener<CUIGatesDlg>(wxS("Gates")),
                      gate(GATE_FIELD_START),
                      wxS("20u"),
                      wxS("20.000 us"),
                      20e-6,
                      [config] { return config->m_gateParams[0].GateStart; }};
    start.Minimum = 0.0;
    start.Maximum = 999.999;
    ExpectFieldTakesOnlyNumbers(start);
    SEntryField length{"gate length",
                       Opener<CUIGatesDlg>(wxS("Gates")),
                       gate(GATE_FIELD_LENGTH),
                       wxS("30u"),
                       wxS("30.000 us"),
                       30e-6,
                       [config] { return config->m_gateParams[0].GateLength; }};
    ExpectFieldTakesOnlyNumbers(length);

    // The fence fields, with the fence on; the table keeps the fence start
    // counted from the trigger, the page from the gate start.
    const auto fence = [](EGateField field)
    {
        return [field](CUISettingsDialog* dialog)
        {
            auto* gates = static_cast<CUIGatesDlg*>(dialog);
            wxCheckBox* active = gates->GetFenceActive(0);
            if (active && !active->GetValue())
            {
                active->SetValue(true);
                wxCommandEvent ticked(wxEVT_CHECKBOX, active->GetId());
                ticked.SetEventObject(active);
                ticked.SetInt(1);
                active->GetEventHandler()->ProcessEvent(ticked);
            }
            return gates->GetField(0, field);
        };
    };
    const auto gateWith = [this, gate](const wxString& startText, const wxString& lengthText)
    {
        CUISettingsDialog* dialog = Opener<CUIGatesDlg>(wxS("Gates"))();
        TypeAndApply(dialog, gate(GATE_FIELD_START)(dialog), startText);
        TypeAndApply(dialog, gate(GATE_FIELD_LENGTH)(dialog), lengthText);
        dialog->Destroy();
    };
    gateWith(wxS("5u"), wxS("100u"));
    ExpectFieldTakesOnlyNumbers({"fence start", Opener<CUIGatesDlg>(wxS("Gates")),
                                 fence(GATE_FIELD_FENCE_START), wxS("10u"), wxS("10.000 us"), 15e-6,
                                 [config] { return config->m_gateParams[0].FenceStart; }});
    ExpectFieldTakesOnlyNumbers({"fence length", Opener<CUIGatesDlg>(wxS("Gates")),
                                 fence(GATE_FIELD_FENCE_LENGTH), wxS("20u"), wxS("20.000 us"), 20e-6,
                                 [config] { return config->m_gateParams[0].FenceLength; }});

    SEntryField width{"timeslot width",
                      Opener<CUITimeslotDlg>(wxS("Timeslots")),
                      [](CUISettingsDialog* dialog)
                      { return static_cast<CUITimeslotDlg*>(dialog)->GetTimeField(TIMESLOT_NOMINAL_WIDTH); },
                      wxS("20u"),
                      wxS("20.000 us"),
                      20e-6,
                      [config] { return config->m_timeslotParams.NominalWidth; }};
    width.Minimum = 0.0;
    width.Maximum = 999.999;
    ExpectFieldTakesOnlyNumbers(width);
}

TEST_F(ValueEntryDialogsTest, TriggerFieldsKeepTheirValueOnTextThatIsNoNumber)
{
    const auto field = [](int id)
    {
        return [id](CUISettingsDialog* dialog)
        { return dynamic_cast<wxTextCtrl*>(static_cast<CUITriggerDlg*>(dialog)->GetPageControl(0, id)); };
    };
    const auto open = Opener<CUITriggerDlg>(wxS("Trigger"));
    SEntryField level{"level",
                      open,
                      field(TRIGDLG_LEVEL),
                      wxS("-20"),
                      wxS("-20.0"),
                      ConvertDbmToWatt(-20.0),
                      LastSentToA(CSID_TriggerLevel)};
    // The level's range in dBm: 0.1 uW to 0.2 W.
    level.Minimum = ConvertDbmToWatt(-40.0);
    level.Maximum = ConvertDbmToWatt(23.0);
    const SEntryField others[] = {
        {"delay", open, field(TRIGDLG_DELAY), wxS("1m"), wxS("1.000 ms"), 1e-3,
         LastSentToA(CSID_TriggerDelay)},
        {"dropout", open, field(TRIGDLG_DROPOUT), wxS("100u"), wxS("100.000 us"), 100e-6,
         LastSentToA(CSID_TriggerDropout)},
        {"hysteresis", open, field(TRIGDLG_HYSTERESIS), wxS("1"), wxS("1.0"), 1.0,
         LastSentToA(CSID_TriggerHysteresis)},
        {"holdoff", open, field(TRIGDLG_HOLDOFF), wxS("1m"), wxS("1.000 ms"), 1e-3,
         LastSentToA(CSID_TriggerHoldoff)},
    };
    ExpectFieldTakesOnlyNumbers(level);
    for (const SEntryField& entry : others)
        ExpectFieldTakesOnlyNumbers(entry);
}

TEST_F(ValueEntryDialogsTest, ChannelFieldsKeepTheirValueOnTextThatIsNoNumber)
{
    const auto page = [](int id)
    {
        return [id](CUISettingsDialog* dialog) {
            return dynamic_cast<wxTextCtrl*>(
                static_cast<CUIChannelSettingsDlg*>(dialog)->GetPageControl(0, id));
        };
    };
    SEntryField offset{"offset",
                       Opener<CUIChannelSettingsDlg>(wxS("Channel Settings")),
                       page(CHSET_OFFSET_VALUE),
                       wxS("5"),
                       wxS("5.000"),
                       5.0,
                       LastSentToA(CSID_GlobalAtt)};
    offset.Minimum = RangeOfA(&CSensorParamTable::GetRangeG3P6, false);
    offset.Maximum = RangeOfA(&CSensorParamTable::GetRangeG3P6, true);
    ExpectFieldTakesOnlyNumbers(offset);

    SEntryField frequency{"frequency",
                          Opener<CUIFrequencyDlg>(wxS("Frequency")),
                          [](CUISettingsDialog* dialog)
                          {
                              // The channel's own frequency: the common one off.
                              auto* common =
                                  dynamic_cast<wxCheckBox*>(dialog->FindWindow(FREQDLG_COMMON_CHECK));
                              if (common && common->GetValue())
                              {
                                  common->SetValue(false);
                                  wxCommandEvent unticked(wxEVT_CHECKBOX, FREQDLG_COMMON_CHECK);
                                  unticked.SetEventObject(common);
                                  common->GetEventHandler()->ProcessEvent(unticked);
                              }
                              return static_cast<CUIFrequencyDlg*>(dialog)->GetPageField(0);
                          },
                          wxS("2 GHz"),
                          wxS("2.000 GHz"),
                          2e9,
                          LastSentToA(CSID_FrequencyLocal)};
    frequency.Minimum = RangeOfA(&CSensorParamTable::GetRangeG3P9, false);
    frequency.Maximum = RangeOfA(&CSensorParamTable::GetRangeG3P9, true);
    ExpectFieldTakesOnlyNumbers(frequency);
}

TEST_F(ValueEntryDialogsTest, GammaFieldsKeepTheirValuesOnTextThatIsNoNumber)
{
    auto* dialog = new CUIChannelSettingsDlg(m_frame, 1, wxS("Channel Settings"));
    dialog->UseChannelManager(m_recorder.get());
    Select(dialog->GetPageControl(0, CHSET_GAMMA_SINGLE));
    Select(dialog->GetPageControl(0, CHSET_GAMMA_MAGNITUDE_PHASE));
    auto* magnitude = dynamic_cast<wxTextCtrl*>(dialog->GetPageControl(0, CHSET_GAMMA_FIRST));
    auto* phase = dynamic_cast<wxTextCtrl*>(dialog->GetPageControl(0, CHSET_GAMMA_SECOND));
    ASSERT_NE(magnitude, nullptr);
    ASSERT_NE(phase, nullptr);
    Enter(magnitude, wxS("0.5"));
    Enter(phase, wxS("30"));
    const auto sent = LastSentToA(CSID_GammaCorrMagnitudeLocal);
    for (const wxChar* text : NO_NUMBER_TEXTS)
    {
        SCOPED_TRACE(testing::Message() << "'" << text << "'");
        Enter(magnitude, text);
        EXPECT_EQ(magnitude->GetValue(), wxS("0.5000"));
        Enter(phase, text);
        EXPECT_EQ(phase->GetValue(), wxS("30.0000"));
    }
    Click(dialog, wxID_APPLY);
    EXPECT_DOUBLE_EQ(sent(), 0.5);
    EXPECT_DOUBLE_EQ(LastSentToA(CSID_GammaCorrPhaseLocal)(), 30.0);
    dialog->Destroy();
}

TEST_F(ValueEntryDialogsTest, PulseLevelsKeepTheirValueOnTextThatIsNoNumber)
{
    CPulseMeasParams& stored = m_frame->GetGlobalConfig()->m_pulseMeasParams;
    const struct
    {
        const char* Name;
        wxTextCtrl* (CUIPulseMeasDlg::*Field)() const;
        double CPulseMeasParams::*Value;
        const wxChar* Accepted;
        double Level;
    } levels[] = {
        {"distal", &CUIPulseMeasDlg::GetDistal, &CPulseMeasParams::Distal, wxS("80.000"), 80.0},
        {"mesial", &CUIPulseMeasDlg::GetMesial, &CPulseMeasParams::Mesial, wxS("40.000"), 40.0},
        {"proximal", &CUIPulseMeasDlg::GetProximal, &CPulseMeasParams::Proximal, wxS("5.000"), 5.0}};
    for (const auto& level : levels)
    {
        SEntryField entry{level.Name,
                          Opener<CUIPulseMeasDlg>(wxS("Pulse Measurement")),
                          [&level](CUISettingsDialog* dialog)
                          { return (static_cast<CUIPulseMeasDlg*>(dialog)->*level.Field)(); },
                          level.Accepted,
                          level.Accepted,
                          level.Level,
                          [&stored, &level] { return stored.*level.Value; }};
        // The high reference level is limited to 100 % and shows it.
        if (level.Value == &CPulseMeasParams::Distal)
        {
            entry.Beyond = wxS("150");
            entry.BeyondShown = wxS("100.000");
            entry.BeyondValue = 100.0;
        }
        ExpectFieldTakesOnlyNumbers(entry);
    }
}

TEST_F(ValueEntryDialogsTest, LeavingAPageCommitsTheFieldEditedOnIt)
{
    // The text is typed, and a click on the other channel leaves the page
    // before the field's focus loss is handled.
    const struct
    {
        const char* Name;
        std::function<CUISettingsDialog*()> Open;
        std::function<wxTreebook*(CUISettingsDialog*)> Book;
        int Field;
        const wxChar* Accepted;
        double Value;
        int Sent;
    } pages[] = {
        {"continuous aperture", Opener<CUIContinuousAverageDlg>(wxS("Continuous Average")),
         [](CUISettingsDialog* dialog) { return static_cast<CUIContinuousAverageDlg*>(dialog)->GetBook(); },
         CONTAVGDLG_APERTURE, wxS("20m"), AsFloat(0.02), CSID_SamplingWindowLen},
        {"trigger level", Opener<CUITriggerDlg>(wxS("Trigger")),
         [](CUISettingsDialog* dialog) { return static_cast<CUITriggerDlg*>(dialog)->GetBook(); },
         TRIGDLG_LEVEL, wxS("-20"), ConvertDbmToWatt(-20.0), CSID_TriggerLevel},
        {"offset", Opener<CUIChannelSettingsDlg>(wxS("Channel Settings")),
         [](CUISettingsDialog* dialog) { return static_cast<CUIChannelSettingsDlg*>(dialog)->GetBook(); },
         CHSET_OFFSET_VALUE, wxS("5"), 5.0, CSID_GlobalAtt},
    };
    for (const auto& page : pages)
    {
        SCOPED_TRACE(page.Name);
        CUISettingsDialog* dialog = page.Open();
        wxTreebook* book = page.Book(dialog);
        ASSERT_NE(book, nullptr);
        ASSERT_EQ(book->GetSelection(), 0);
        auto* field = dynamic_cast<wxTextCtrl*>(book->GetPage(0)->FindWindow(page.Field));
        ASSERT_NE(field, nullptr);
        Enter(field, page.Accepted);
        Focus(field);
        field->ChangeValue(wxS("--5"));
        book->SetSelection(1);
        wxFocusEvent lost(wxEVT_KILL_FOCUS, field->GetId());
        lost.SetEventObject(field);
        field->GetEventHandler()->ProcessEvent(lost);
        DispatchPendingEvents();
        Click(dialog, wxID_APPLY);
        EXPECT_DOUBLE_EQ(LastSentToA(page.Sent)(), page.Value);
        Click(dialog, wxID_CANCEL);
        dialog->Destroy();
    }
}
