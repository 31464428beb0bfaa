// The channel settings dialog against the simulated sensors: entries are
// limited to the sensor's ranges, OK and Apply send every page in order and
// reach a started sensor, correction files in "File" mode are checked on
// every page before anything is sent, and the pages follow the sensors.
#include "../ChannelDialogsTestSupport.h"

#include "ChannelSettingIds.h"
#include "../TaskFileWindowsSupport.h"
#include "TempFolder.h"
#include "UIChannelSettingsDlg.h"

#include <wx/stattext.h>
#include <wx/textctrl.h>
#include <wx/treebook.h>

#include <fstream>
#include <iterator>

#include <sys/stat.h>

using namespace HvTest;

namespace
{
class ChannelSettingsDlgTest : public CChannelDialogsTest
{
protected:
    void TearDown() override
    {
        if (m_dialog)
            m_dialog->Destroy();
        m_dialog = nullptr;
        CChannelDialogsTest::TearDown();
    }
    CUIChannelSettingsDlg* Open()
    {
        m_dialog = new CUIChannelSettingsDlg(m_frame, 1, wxS("UIChannelSettingsDlg"));
        return m_dialog;
    }
    wxWindow* Control(int id) { return m_dialog->GetPageControl(m_dialog->GetBook()->GetSelection(), id); }

    CUIChannelSettingsDlg* m_dialog = nullptr;
};

const std::vector<int>& PassOrder()
{
    static const std::vector<int> order = {CSID_AttenuationAllFreqs,
                                           CSID_GlobalAtt,
                                           CSID_SensorAtt,
                                           CSID_LocalAttFilePath,
                                           CSID_VideoBandwidth,
                                           CSID_ApplySparam,
                                           CSID_SParamCorr,
                                           CSID_GammaCorrAllFreqs,
                                           CSID_GammaCorrFilePath,
                                           CSID_GammaCorrMagnitudeLocal,
                                           CSID_GammaCorrPhaseLocal,
                                           CSID_GammaCorrMagnitudeCurrent,
                                           CSID_GammaCorrPhaseCurrent,
                                           CSID_GammaCorrectionEnabled,
                                           CSID_GammaCorrectionDisplayRI,
                                           CSID_RangingAutoManual,
                                           CSID_RangeAutocross,
                                           CSID_RangeManual,
                                           CSID_NormalOrFixed,
                                           CSID_FixedNoiseContent,
                                           CSID_MaxTime,
                                           CSID_EquivalentSamplingMode};
    return order;
}
} // namespace

TEST_F(ChannelSettingsDlgTest, EntriesAreLimitedAndApplySendsThemToTheStartedSensor)
{
    ASSERT_NE(StartA(), nullptr);
    ASSERT_TRUE(Channel("A")->RunState.Running);
    Open();
    ASSERT_EQ(m_dialog->GetBook()->GetPageCount(), 2u);
    EXPECT_EQ(m_dialog->GetBook()->GetPageText(0), wxS("A"));
    EXPECT_EQ(m_dialog->GetBook()->GetPageText(1), wxS("B"));
    EXPECT_FALSE(m_dialog->IsApplyEnabled());
    EXPECT_EQ(m_dialog->GetTitle(), wxS("Channel Settings"));
    Click(m_dialog, wxID_APPLY);

    struct SCase
    {
        int id;
        const char* typed;
        const char* shown;
    };
    const SCase cases[] = {{CHSET_TRANSITION, "5", "0.000"},
                           {CHSET_TRANSITION, "-25", "-20.000"},
                           {CHSET_NOISE, "2", "1.0000"},
                           {CHSET_NOISE, "0", "0.0001"},
                           {CHSET_SETTLING, "2000 ms", "2.000 s"},
                           {CHSET_SETTLING, "5000", "999.990 s"},
                           {CHSET_NOISE, "x", "0.0001"}};
    for (const SCase& c : cases)
    {
        Enter(Control(c.id), c.typed);
        EXPECT_EQ(Text(Control(c.id)), wxString(c.shown)) << c.typed;
    }
    EXPECT_TRUE(m_dialog->IsApplyEnabled());

    // The offset is typed and the field keeps the focus while OK is
    // pressed: OK commits it first.
    Select(Control(CHSET_RANGING_MANUAL));
    Focus(Control(CHSET_OFFSET_VALUE));
    dynamic_cast<wxTextCtrl*>(Control(CHSET_OFFSET_VALUE))->ChangeValue(wxS("150"));
    KylSimClearCommandLog("100001");
    Click(m_dialog, wxID_OK);
    EXPECT_EQ(Text(Control(CHSET_OFFSET_VALUE)), wxS("99.999"));
    EXPECT_DOUBLE_EQ(Channel("A")->Settings.RfPath.Attenuation.GlobalAtt.Get(), 99.999);
    EXPECT_FALSE(m_dialog->IsApplyEnabled());
    EXPECT_TRUE(m_frame->IsTaskModified());

    // The sensor's command thread delivers the commands.
    for (const char* command :
         {"SENS:CORR:OFFS 99.999", "SENS:RANG:AUTO OFF", "SENS:AVER:COUN:AUTO:MTIM 999.99"})
        EXPECT_TRUE(WaitUntil([command] { return CountInLog("100001", command) >= 1; })) << command;
    EXPECT_EQ(BoxTexts().back(), wxS("Trigger level for channel A is automatically updated."));
}

TEST_F(ChannelSettingsDlgTest, ApplySendsEveryPageInOrderAndTellsTheWindows)
{
    CTestNumericWindow* window = OpenNumeric();
    ASSERT_NE(window, nullptr);
    CRecordingChannelManager recorder(m_frame->GetChannelManager());
    Open()->UseChannelManager(&recorder);
    DispatchPendingEvents();
    window->Received.Clear();
    const size_t boxes = m_boxes.Boxes().size();

    Click(m_dialog, wxID_APPLY);
    for (const char* channel : {"A", "B"})
    {
        const std::vector<int> ids = recorder.IdsFor(channel);
        EXPECT_TRUE(FollowsOrder(ids, PassOrder())) << channel;
        for (int id : {CSID_AttenuationAllFreqs, CSID_GlobalAtt, CSID_LocalAttFilePath, CSID_VideoBandwidth,
                       CSID_GammaCorrAllFreqs, CSID_GammaCorrectionEnabled, CSID_RangeManual, CSID_MaxTime,
                       CSID_EquivalentSamplingMode})
            EXPECT_EQ(std::count(ids.begin(), ids.end(), id), 1) << channel << " " << id;
    }
    // A first page, then B.
    EXPECT_EQ(recorder.Sent.front().Channel, "A");
    EXPECT_EQ(recorder.Sent.back().Channel, "B");
    // Nothing changed: no offset sent, no trigger-level message.
    EXPECT_EQ(recorder.Count(CSID_SensorAtt), 0);
    EXPECT_EQ(m_boxes.Boxes().size(), boxes);
    DispatchPendingEvents();
    EXPECT_EQ(window->Received.Texts(NOTIFY_WINDOW_VIDEO_BANDWIDTH),
              (std::vector<wxString>{wxS("A"), wxS("B")}));
    EXPECT_EQ(window->Received.Count(NOTIFY_WINDOW_CHANNEL_SETTINGS), 1);
    EXPECT_EQ(window->Received.Count(NOTIFY_WINDOW_TRIGGER_LEVEL), 0);
}

TEST_F(ChannelSettingsDlgTest, GammaValuesConvertBetweenTheFormsAndThePhaseStaysWithin360)
{
    Open();
    Select(Control(CHSET_GAMMA_REAL_IMAGINARY));
    EXPECT_EQ(dynamic_cast<wxStaticText*>(Control(CHSET_GAMMA_FIRST_LABEL))->GetLabel(), wxS("Real Source"));
    dynamic_cast<wxTextCtrl*>(Control(CHSET_GAMMA_FIRST))->ChangeValue(wxS("0.3"));
    Enter(Control(CHSET_GAMMA_SECOND), wxS("0.4"));
    EXPECT_EQ(Text(Control(CHSET_GAMMA_FIRST)), wxS("0.3000"));
    EXPECT_EQ(Text(Control(CHSET_GAMMA_SECOND)), wxS("0.4000"));
    EXPECT_NEAR(m_dialog->GetPageValues().Gamma.GammaCorrMagnitudeLocal.Get(), 0.5, 1e-9);

    Select(Control(CHSET_GAMMA_MAGNITUDE_PHASE));
    EXPECT_EQ(dynamic_cast<wxStaticText*>(Control(CHSET_GAMMA_FIRST_LABEL))->GetLabel(), wxS("Magn. Source"));
    EXPECT_EQ(Text(Control(CHSET_GAMMA_FIRST)), wxS("0.5000"));
    EXPECT_EQ(Text(Control(CHSET_GAMMA_SECOND)), wxS("53.1301"));

    Enter(Control(CHSET_GAMMA_SECOND), wxS("400"));
    EXPECT_EQ(Text(Control(CHSET_GAMMA_SECOND)), wxS("40.0000"));
}

TEST_F(ChannelSettingsDlgTest, OffsetTablesInFileModeApplyOnBothChannelsAndBadPathsStopThePass)
{
    CTempFolder folder;
    const wxString table = folder.Write("cal.txt", "1e7 3\n1e10 3\n");
    CRecordingChannelManager recorder(m_frame->GetChannelManager());
    Open()->UseChannelManager(&recorder);
    wxTreebook* book = m_dialog->GetBook();

    // Both channels on one file; the path is taken without its blanks.
    for (size_t page : {0u, 1u})
    {
        book->SetSelection(page);
        ASSERT_EQ(book->GetSelection(), static_cast<int>(page));
        Select(Control(CHSET_OFFSET_FILE));
        dynamic_cast<wxTextCtrl*>(Control(CHSET_OFFSET_PATH))->ChangeValue(table + wxS(" "));
    }
    Click(m_dialog, wxID_APPLY);
    for (const char* channel : {"A", "B"})
    {
        CChannelNode* node = Channel(channel);
        EXPECT_EQ(node->Settings.RfPath.Attenuation.LocalAttFilePath, table) << channel;
        EXPECT_NEAR(node->Settings.RfPath.Attenuation.SensorAtt.Get(), 3.0, 1e-9) << channel;
    }
    EXPECT_EQ(recorder.Count(CSID_SensorAtt), 2);
    ASSERT_EQ(m_boxes.Boxes().size(), 1u);
    EXPECT_EQ(BoxTexts().back(), wxS("Trigger level for channels A,B are automatically updated."));

    // Nothing changed: no 8076, no message.
    recorder.Sent.clear();
    Click(m_dialog, wxID_APPLY);
    EXPECT_EQ(recorder.Count(CSID_SensorAtt), 0);
    EXPECT_EQ(m_boxes.Boxes().size(), 1u);

    // The file is unloaded by a page's check while both channels use it: they
    // keep their data.
    book->SetSelection(0);
    EXPECT_NEAR(Channel("A")->Settings.RfPath.Attenuation.GetValueAt(5e8), 3.0, 1e-9);
    EXPECT_NEAR(Channel("B")->Settings.RfPath.Attenuation.GetValueAt(5e8), 3.0, 1e-9);

    // A missing file on the other page: that page is selected, its message
    // shown, nothing sent.
    dynamic_cast<wxTextCtrl*>(m_dialog->GetPageControl(1, CHSET_OFFSET_PATH))
        ->ChangeValue(folder.FileName("x.txt"));
    recorder.Sent.clear();
    Click(m_dialog, wxID_APPLY);
    EXPECT_TRUE(recorder.Sent.empty());
    EXPECT_EQ(book->GetSelection(), 1);
    EXPECT_EQ(m_boxes.Boxes().back().caption, wxS("Offset"));
    EXPECT_EQ(BoxTexts().back(), wxS("File does not exist:\n") + folder.FileName("x.txt") + wxS("\n"));

    // A folder is named as one.
    dynamic_cast<wxTextCtrl*>(m_dialog->GetPageControl(1, CHSET_OFFSET_PATH))
        ->ChangeValue(wxString::FromUTF8(folder.Path()));
    Click(m_dialog, wxID_APPLY);
    EXPECT_TRUE(recorder.Sent.empty());
    EXPECT_EQ(BoxTexts().back(), wxS("Folder, not a file:\n") + wxString::FromUTF8(folder.Path()) + wxS("\n"));

    // So is a FIFO.
    const wxString fifo = folder.FileName("pipe.txt");
    ASSERT_EQ(::mkfifo(static_cast<const char*>(fifo.fn_str()), 0600), 0);
    dynamic_cast<wxTextCtrl*>(m_dialog->GetPageControl(1, CHSET_OFFSET_PATH))->ChangeValue(fifo);
    Click(m_dialog, wxID_APPLY);
    EXPECT_TRUE(recorder.Sent.empty());
    EXPECT_EQ(BoxTexts().back(), wxS("Not a regular file:\n") + fifo + wxS("\n"));

    // An empty path: "No file given", the page switch is refused.
    dynamic_cast<wxTextCtrl*>(Control(CHSET_OFFSET_PATH))->ChangeValue(wxS("  "));
    book->SetSelection(0);
    EXPECT_EQ(book->GetSelection(), 1);
    EXPECT_EQ(BoxTexts().back(), wxS("No file given\n"));
    Click(m_dialog, wxID_OK);
    EXPECT_TRUE(recorder.Sent.empty());
}

TEST_F(ChannelSettingsDlgTest, AnUnpluggedSensorsPageGoesAndEscapeSendsNothing)
{
    bool refreshed = false;
    wxString keptEdit;
    m_frame->CallAfter(
        [&]
        {
            auto* dialog = dynamic_cast<CUIChannelSettingsDlg*>(
                m_frame->GetSettingsDialog(CUIMainFrame::DIALOG_CHANNEL_SETTINGS));
            if (!dialog)
                return;
            dynamic_cast<wxTextCtrl*>(dialog->GetPageControl(0, CHSET_OFFSET_VALUE))->ChangeValue(wxS("12"));
            KylSimUnplug("100002");
            refreshed = WaitUntil([dialog] { return dialog->GetBook()->GetPageCount() == 1; },
                                  std::chrono::seconds(30));
            keptEdit = Text(dialog->GetPageControl(0, CHSET_OFFSET_VALUE));
            // Escape.
            wxKeyEvent escape(wxEVT_CHAR_HOOK);
            escape.m_keyCode = WXK_ESCAPE;
            escape.SetEventObject(dialog);
            dialog->GetEventHandler()->ProcessEvent(escape);
        });
    wxCommandEvent open(wxEVT_MENU, ID_TOOL_CHANNEL_SETTINGS);
    m_frame->GetEventHandler()->ProcessEvent(open);
    EXPECT_TRUE(refreshed);
    EXPECT_EQ(keptEdit, wxS("12"));
    EXPECT_EQ(m_frame->GetSettingsDialog(CUIMainFrame::DIALOG_CHANNEL_SETTINGS), nullptr);
    EXPECT_DOUBLE_EQ(Channel("A")->Settings.RfPath.Attenuation.GlobalAtt.Get(), 0.0);
}

// The page cannot show sensor A's own S-parameter data set (1001): an
// Apply without an edit keeps it, leaves the whole set-up as it was and
// announces no trigger-level update.
TEST_F(ChannelSettingsDlgTest, AFirstApplyWithoutEditsChangesNothingInTheTask)
{
    CTaskFileWindows files;
    ASSERT_TRUE(files.IsValid());
    EXPECT_EQ(Channel("A")->Settings.RfPath.SParameter.SParamCorr.Get(), 1001);
    const int dataSetB = Channel("B")->Settings.RfPath.SParameter.SParamCorr;
    const auto read = [](const wxString& path) {
        std::ifstream file(path.utf8_str().data(), std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
    };
    const std::string before = read(files.SaveAs(*m_frame, "before.tsk"));
    ASSERT_FALSE(before.empty());
    const size_t boxes = m_boxes.Boxes().size();

    Open();
    Click(m_dialog, wxID_APPLY);
    DispatchPendingEvents();
    EXPECT_EQ(m_boxes.Boxes().size(), boxes);
    EXPECT_EQ(Channel("A")->Settings.RfPath.SParameter.SParamCorr.Get(), 1001);
    EXPECT_EQ(Channel("B")->Settings.RfPath.SParameter.SParamCorr.Get(), dataSetB);
    EXPECT_EQ(read(files.SaveAs(*m_frame, "after.tsk")), before);

    // OK after that Apply changes nothing either.
    Click(m_dialog, wxID_OK);
    DispatchPendingEvents();
    EXPECT_EQ(m_boxes.Boxes().size(), boxes);
    EXPECT_EQ(read(files.SaveAs(*m_frame, "ok.tsk")), before);
}

// The dialog opens with the page in view built alone (a page's controls take
// the toolkit long to make); another page is built when it is shown, with
// its channel's values, and OK still sends every page as it stands.
TEST_F(ChannelSettingsDlgTest, APageIsBuiltWhenFirstShownWithItsChannelsValues)
{
    Channel("B")->Settings.RfPath.Attenuation.GlobalAtt = 2.5;
    CRecordingChannelManager recorder(m_frame->GetChannelManager());
    Open()->UseChannelManager(&recorder);
    wxTreebook* book = m_dialog->GetBook();
    ASSERT_EQ(book->GetPageCount(), 2u);
    ASSERT_EQ(book->GetSelection(), 0);
    EXPECT_FALSE(book->GetPage(0)->GetChildren().empty());
    EXPECT_TRUE(book->GetPage(1)->GetChildren().empty());

    book->SetSelection(1);
    ASSERT_EQ(book->GetSelection(), 1);
    auto* offset = dynamic_cast<wxTextCtrl*>(book->GetPage(1)->FindWindow(CHSET_OFFSET_VALUE));
    ASSERT_NE(offset, nullptr);
    EXPECT_EQ(offset->GetValue(), wxS("2.500"));
    auto* state = dynamic_cast<wxStaticText*>(book->GetPage(1)->FindWindow(CHSET_OFFSET_STATE));
    ASSERT_NE(state, nullptr);
    EXPECT_EQ(state->GetLabel(),
              CorrectionFileStateText(Channel("B")->Settings.RfPath.OffsetFileState()));

    Click(m_dialog, wxID_OK);
    for (const char* channel : {"A", "B"})
        EXPECT_TRUE(FollowsOrder(recorder.IdsFor(channel), PassOrder())) << channel;
    EXPECT_DOUBLE_EQ(Channel("B")->Settings.RfPath.Attenuation.GlobalAtt.Get(), 2.5);
}
