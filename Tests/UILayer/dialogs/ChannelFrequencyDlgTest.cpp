// The signal frequency dialog against the simulated sensors: entries are
// limited to the range every sensor accepts, and Apply hands the common
// frequency, each channel's own one and the switch to every channel in page
// order, each followed by the frequency notification.
#include "../ChannelDialogsTestSupport.h"

#include "ChannelSettingIds.h"
#include "UIFrequencyDlg.h"

#include <wx/checkbox.h>
#include <wx/treebook.h>

using namespace HvTest;

namespace
{
class ChannelFrequencyDlgTest : public CChannelDialogsTest
{
protected:
    void SetUp() override
    {
        CChannelDialogsTest::SetUp();
        m_wasGlobal = CFrequencySettings::FrequencyIsGlobal;
        m_was = CFrequencySettings::FrequencyGlobal;
    }
    void TearDown() override
    {
        if (m_dialog)
            m_dialog->Destroy();
        CChannelDialogsTest::TearDown();
        CFrequencySettings::FrequencyIsGlobal = m_wasGlobal;
        CFrequencySettings::FrequencyGlobal = m_was;
    }
    CUIFrequencyDlg* m_dialog = nullptr;
    bool m_wasGlobal = true;
    double m_was = 0.0;
};
} // namespace

TEST_F(ChannelFrequencyDlgTest, EntriesKeepToTheCommonRangeAndApplySendsEveryPageInOrder)
{
    CTestNumericWindow* window = StartA();
    ASSERT_NE(window, nullptr);
    CFrequencySettings::FrequencyIsGlobal = true;
    m_dialog = new CUIFrequencyDlg(m_frame, wxID_ANY, wxS("Signal Frequency"));
    CRecordingChannelManager recorder(m_frame->GetChannelManager());
    m_dialog->UseChannelManager(&recorder);
    ASSERT_EQ(m_dialog->GetBook()->GetPageCount(), 2u);
    EXPECT_TRUE(m_dialog->GetCommonCheck()->GetValue());
    EXPECT_FALSE(m_dialog->IsApplyEnabled());

    double minimum = 0.0;
    double maximum = 0.0;
    ASSERT_TRUE(m_dialog->GetCommonFrequencyRange(minimum, maximum));
    wxString text;
    CUIFrequencyValidation frequencies;
    frequencies.FormatFrequency(minimum, text);
    EXPECT_EQ(text, wxS("10.000 MHz"));
    frequencies.FormatFrequency(maximum, text);
    EXPECT_EQ(text, wxS("6.000 GHz"));

    struct SCase
    {
        const char* typed;
        const char* shown;
    };
    for (const SCase& c : {SCase{"900m", "900.000 MHz"}, SCase{"1k", "10.000 MHz"},
                           SCase{"abc", "10.000 MHz"}, SCase{"20g", "6.000 GHz"}})
    {
        Enter(m_dialog->GetCommonField(), c.typed);
        EXPECT_EQ(Text(m_dialog->GetCommonField()), wxString(c.shown)) << c.typed;
    }
    Enter(m_dialog->GetPageField(1), wxS("900m"));
    EXPECT_EQ(Text(m_dialog->GetPageField(1)), wxS("900.000 MHz"));

    KylSimClearCommandLog("100001");
    window->Received.Clear();
    Click(m_dialog, wxID_APPLY);
    const std::vector<int> perPage = {CSID_FrequencyGlobal, CSID_FrequencyLocal, CSID_FrequencyIsGlobal};
    EXPECT_EQ(recorder.IdsFor("A"), perPage);
    EXPECT_EQ(recorder.IdsFor("B"), perPage);
    ASSERT_EQ(recorder.Sent.size(), 6u);
    EXPECT_EQ(recorder.Sent[0].Channel, "A");
    EXPECT_EQ(recorder.Sent[3].Channel, "B");
    EXPECT_DOUBLE_EQ(recorder.Sent[4].Value, 9e8);
    EXPECT_TRUE(WaitUntil([] { return CountInLog("100001", "SENS:FREQ 6e+09") >= 1; }));
    DispatchPendingEvents();
    EXPECT_EQ(window->Received.Texts(NOTIFY_WINDOW_FREQUENCY), (std::vector<wxString>{wxS("A"), wxS("B")}));
    EXPECT_FALSE(m_dialog->IsApplyEnabled());
}

TEST_F(ChannelFrequencyDlgTest, TheSwitchEnablesEitherTheCommonFieldOrThePagesAndCancelSendsNothing)
{
    CFrequencySettings::FrequencyIsGlobal = true;
    const double common = CFrequencySettings::FrequencyGlobal;
    m_frame->CallAfter(
        [&]
        {
            auto* dialog =
                dynamic_cast<CUIFrequencyDlg*>(m_frame->GetSettingsDialog(CUIMainFrame::DIALOG_FREQUENCY));
            if (!dialog)
                return;
            wxCheckBox* check = dialog->GetCommonCheck();
            check->SetValue(false);
            wxCommandEvent toggled(wxEVT_CHECKBOX, check->GetId());
            toggled.SetEventObject(check);
            check->GetEventHandler()->ProcessEvent(toggled);
            EXPECT_FALSE(dialog->GetCommonField()->IsEnabled());
            EXPECT_TRUE(dialog->GetBook()->IsEnabled());
            EXPECT_TRUE(dialog->IsApplyEnabled());
            Enter(dialog->GetCommonField(), wxS("2g"));
            Click(dialog, wxID_CANCEL);
        });
    wxCommandEvent open(wxEVT_MENU, ID_MENU_FREQUENCY_DIALOG);
    m_frame->GetEventHandler()->ProcessEvent(open);
    EXPECT_EQ(m_frame->GetSettingsDialog(CUIMainFrame::DIALOG_FREQUENCY), nullptr);
    EXPECT_TRUE(CFrequencySettings::FrequencyIsGlobal);
    EXPECT_DOUBLE_EQ(CFrequencySettings::FrequencyGlobal.Get(), common);
}
