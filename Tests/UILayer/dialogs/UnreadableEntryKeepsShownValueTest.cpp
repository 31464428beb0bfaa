// A text that is no number, committed with Return, puts back what the field
// showed when the dialog opened, in every value field of every settings
// dialog, and OK keeps it: a fresh dialog then shows the same. A dialog
// whose memory of the accepted values started from built-in defaults
// rather than from the settings it shows would put those defaults back.
// The global records are set apart from their defaults first, so such a
// fall-back shows.
#include "../ChannelDialogsTestSupport.h"
#include "../ValueFields.h"

#include "GlobalConfig.h"
#include "UIBurstAverageDlg.h"
#include "UIChannelSettingsDlg.h"
#include "UIContinuousAverageDlg.h"
#include "UIFrequencyDlg.h"
#include "UIGatesDlg.h"
#include "UIPulseMeasDlg.h"
#include "UIStatisticsDlg.h"
#include "UITimeslotDlg.h"
#include "UITriggerDlg.h"

#include <functional>
#include <string>
#include <vector>

using namespace HvTest;

namespace
{
std::vector<wxString> FieldTexts(const std::vector<wxTextCtrl*>& fields)
{
    std::vector<wxString> texts;
    for (const wxTextCtrl* field : fields)
        texts.push_back(field->GetValue());
    return texts;
}

class UnreadableEntryKeepsShownValueTest : public CChannelDialogsTest
{
protected:
    void SetUp() override
    {
        CChannelDialogsTest::SetUp();
        if (HasFatalFailure())
            return;
        // The trigger fields take values while a trace window is active.
        CTestTraceWindow* trace = OpenTrace();
        ASSERT_NE(trace, nullptr);
        Activate(trace);
        CGlobalConfig* config = m_frame->GetGlobalConfig();
        config->m_timeslotParams.NominalWidth = 50e-6;
        config->m_timeslotParams.NumOfTimeslots = 5;
        config->m_timeslotParams.ExcludeFromStart = 2e-6;
        config->m_timeslotParams.ExcludeFromEnd = 3e-6;
        config->m_gateParams[0].GateStart = 20e-6;
        config->m_gateParams[0].GateLength = 30e-6;
        config->m_pulseMeasParams.Distal = 80.0;
        config->m_pulseMeasParams.Mesial = 40.0;
        config->m_pulseMeasParams.Proximal = 5.0;
    }

    template <class TDialog> std::function<CUISettingsDialog*()> Opener(const wxString& title)
    {
        return [this, title] { return new TDialog(m_frame, 1, title); };
    }
};
} // namespace

TEST_F(UnreadableEntryKeepsShownValueTest, EveryValueFieldOfEverySettingsDialogPutsBackWhatItShowed)
{
    const struct
    {
        const char* Name;
        std::function<CUISettingsDialog*()> Open;
    } dialogs[] = {
        {"Timeslots", Opener<CUITimeslotDlg>(wxS("Timeslots"))},
        {"Gates", Opener<CUIGatesDlg>(wxS("Gates"))},
        {"Pulse Measurement", Opener<CUIPulseMeasDlg>(wxS("Pulse Measurement"))},
        {"Trigger", Opener<CUITriggerDlg>(wxS("Trigger"))},
        {"Continuous Average", Opener<CUIContinuousAverageDlg>(wxS("Continuous Average"))},
        {"Burst Average", Opener<CUIBurstAverageDlg>(wxS("Burst Average"))},
        {"Statistics", Opener<CUIStatisticsDlg>(wxS("Statistics"))},
        {"Frequency", Opener<CUIFrequencyDlg>(wxS("Frequency"))},
        {"Channel Settings", Opener<CUIChannelSettingsDlg>(wxS("Channel Settings"))},
    };
    for (const auto& entry : dialogs)
    {
        SCOPED_TRACE(entry.Name);
        CUISettingsDialog* dialog = entry.Open();
        std::vector<wxTextCtrl*> fields;
        CollectShownValueFields(dialog, fields);
        EXPECT_FALSE(fields.empty());
        const std::vector<wxString> shown = FieldTexts(fields);
        for (size_t index = 0; index < fields.size(); ++index)
            for (const wxChar* typed : {wxS("."), wxS("")})
            {
                Focus(fields[index]);
                Enter(fields[index], typed);
                EXPECT_EQ(fields[index]->GetValue(), shown[index])
                    << "field " << fields[index]->GetId() << " after '" << typed << "' and Return";
            }
        Click(dialog, wxID_OK);
        dialog->Destroy();
        DispatchPendingEvents();

        CUISettingsDialog* reopened = entry.Open();
        std::vector<wxTextCtrl*> again;
        CollectShownValueFields(reopened, again);
        EXPECT_EQ(FieldTexts(again), shown) << "after OK, opened again";
        reopened->Destroy();
        DispatchPendingEvents();
    }

    const CTimeslotParams& slots = m_frame->GetGlobalConfig()->m_timeslotParams;
    EXPECT_DOUBLE_EQ(slots.NominalWidth, 50e-6);
    EXPECT_EQ(slots.NumOfTimeslots, 5);
}
