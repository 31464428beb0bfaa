// The trigger dialog and the trigger master and sync dialog as windows: built
// over the main window with the simulated sensors, driven through their
// controls' events, read back from the controls, the channels' settings and
// the simulators' command logs.
#include "../ChannelDialogsTestSupport.h"

#include "ChannelSettingIds.h"
#include "MeasWindowKinds.h"
#include "TriggerMasterSlaveDlg.h"
#include "UITriggerDlg.h"

#include <wx/checkbox.h>
#include <wx/stattext.h>
#include <wx/treebook.h>

#include <wx/timer.h>

#include <cmath>
#include <limits>
#include <sstream>

using namespace HvTest;

namespace
{
// "A" is a KYL-18P (every measurement function), "B" a KYL-08C (continuous
// average only).
class TriggerDlgWindowTest : public CChannelDialogsTest
{
protected:
    void SetUp() override
    {
        CChannelDialogsTest::SetUp();
        if (HasFatalFailure())
            return;
        // The tests here need a window of the right kind to be active, not its real display, so
        // the numeric test window stands in for both kinds.
        for (unsigned kind : {MEAS_WINDOW_BURST, MEAS_WINDOW_TIMESLOT})
            m_frame->GetMeasWindowFactory().Register(kind, [](const SMeasWindowParams& params) {
                return static_cast<IMeasWindow*>(new CTestNumericWindow(params));
            });
    }

    // Opens a stand-in window of the kind and makes it the active one.
    IMeasWindow* OpenActive(unsigned kind)
    {
        CMeasWindowData* record = m_frame->NewMeasurementFrame(kind);
        DispatchPendingEvents();
        if (!record)
            return nullptr;
        // The trigger dialog takes its layout from the active window while it is built, so a test
        // calls this before it creates the dialog.
        Activate(record->GetWindow());
        return record->GetWindow();
    }

    // A control that doesn't exist gives a text no real label has, so a comparison fails with a
    // readable message instead of a crash.
    static wxString Label(wxWindow* control) { return control ? control->GetLabel() : wxString(wxS("<none>")); }
    // False for a hidden control as well as for one that doesn't exist, so a check for false can't
    // tell the two apart. The same goes for Enabled.
    static bool Shown(wxWindow* control) { return control && control->IsShown(); }
    static bool Enabled(wxWindow* control) { return control && control->IsEnabled(); }
};
} // namespace

TEST_F(TriggerDlgWindowTest, TheActiveWindowDecidesWhatAPageShowsAndWhatApplySends)
{
    // The order counts, because the recorded ids are compared as a whole list. The source is left
    // out: it is sent only when it has changed.
    const std::vector<int> everything = {CSID_TriggerSlope,   CSID_TriggerLevel,      CSID_TriggerMode,
                                         CSID_TriggerDelay,   CSID_TriggerDropout,    CSID_TriggerHysteresis,
                                         CSID_TriggerHoldoff, CSID_TriggerLock};
    struct SCase
    {
        unsigned kind;
        // The source and slope texts shown in place of the buttons; empty
        // where the buttons show.
        const wxChar* sourceText;
        const wxChar* slopeText;
        bool levelShown; // a number, not "---"
        bool delayShown;
        bool autoShown;
        // The ids Apply must send for A, in this order and with nothing added.
        std::vector<int> sent;
    };
    // A continuous window uses no trigger and sends nothing. A burst window has its source and
    // slope fixed and sends four settings. A time-slot window sends all but the mode, and a trace
    // window sends all eight.
    const SCase cases[] = {
        {MEAS_WINDOW_CONTINUOUS, wxS("Immediate"), wxS("---"), false, false, false, {}},
        {MEAS_WINDOW_BURST,
         wxS("Internal"),
         wxS("Positive"),
         true,
         false,
         false,
         {CSID_TriggerLevel, CSID_TriggerDropout, CSID_TriggerHysteresis, CSID_TriggerHoldoff}},
        {MEAS_WINDOW_TIMESLOT,
         wxS(""),
         wxS(""),
         true,
         true,
         false,
         {CSID_TriggerSlope, CSID_TriggerLevel, CSID_TriggerDelay, CSID_TriggerDropout, CSID_TriggerHysteresis,
          CSID_TriggerHoldoff, CSID_TriggerLock}},
        {MEAS_WINDOW_TRACE, wxS(""), wxS(""), true, true, true, everything},
    };
    // The stored source is the internal one, so that no page sends it.
    Channel("A")->Settings.Trigger.TriggerSource = 0;
    for (const SCase& c : cases)
    {
        SCOPED_TRACE(c.kind);
        ASSERT_NE(OpenActive(c.kind), nullptr);
        // Each case needs a new dialog, because the page is laid out for the window that is active
        // when the dialog is built.
        auto* dialog = new CUITriggerDlg(m_frame, 1, wxS("Trigger"));
        CRecordingChannelManager recorder(m_frame->GetChannelManager());
        // The recorder is put in after construction and before the click, so what it holds
        // afterwards is what Apply sent.
        dialog->UseChannelManager(&recorder);
        ASSERT_EQ(dialog->GetBook()->GetPageCount(), 2u);
        EXPECT_EQ(dialog->GetBook()->GetPageText(0), wxS("A"));
        // An empty source text in the table means that the page shows its radio buttons. Otherwise
        // the buttons are hidden and a fixed text takes their place.
        const bool fixed = c.sourceText[0] != 0;
        EXPECT_EQ(Shown(dialog->GetPageControl(0, TRIGDLG_INTERNAL)), !fixed);
        EXPECT_EQ(Shown(dialog->GetPageControl(0, TRIGDLG_POSITIVE)), !fixed);
        EXPECT_EQ(Shown(dialog->GetPageControl(0, TRIGDLG_SOURCE_TEXT)), fixed);
        if (fixed)
        {
            EXPECT_EQ(Label(dialog->GetPageControl(0, TRIGDLG_SOURCE_TEXT)), c.sourceText);
            EXPECT_EQ(Label(dialog->GetPageControl(0, TRIGDLG_SLOPE_TEXT)), c.slopeText);
        }
        EXPECT_EQ(Text(dialog->GetPageControl(0, TRIGDLG_LEVEL)) != wxS("---"), c.levelShown)
            << Text(dialog->GetPageControl(0, TRIGDLG_LEVEL));
        EXPECT_EQ(Text(dialog->GetPageControl(0, TRIGDLG_DELAY)) != wxS("---"), c.delayShown);
        // A delay shown as "---" must be disabled too, so that nobody can type into a field the
        // window doesn't use.
        EXPECT_EQ(Enabled(dialog->GetPageControl(0, TRIGDLG_DELAY)), c.delayShown);
        EXPECT_EQ(Shown(dialog->GetPageControl(0, TRIGDLG_AUTO)), c.autoShown);
        // B measures the continuous average only: immediate whatever is active.
        EXPECT_EQ(Label(dialog->GetPageControl(1, TRIGDLG_SOURCE_TEXT)), wxS("Immediate"));
        EXPECT_EQ(Text(dialog->GetPageControl(1, TRIGDLG_HOLDOFF)), wxS("---"));

        Click(dialog, wxID_APPLY);
        EXPECT_EQ(recorder.IdsFor("A"), c.sent);
        // B has a page but no trigger of its own, so Apply sends it nothing, whatever window is
        // active.
        EXPECT_TRUE(recorder.IdsFor("B").empty());
        dialog->Destroy();
    }
}

TEST_F(TriggerDlgWindowTest, ABurstWindowsSensorHearsOnlyWhatABurstTriggerUses)
{
    IMeasWindow* window = OpenActive(MEAS_WINDOW_BURST);
    ASSERT_NE(window, nullptr);
    auto* burst = dynamic_cast<CTestNumericWindow*>(window);
    ASSERT_NE(burst, nullptr);
    // The start is to run A alone, so the bindings the window came with are removed first.
    burst->UnbindAll();
    burst->BindMeasurement(0, wxS("A"));
    // The burst start sends the trigger set too: it must be at the sensor
    // before the log is cleared.
    ASSERT_TRUE(StartAndAwaitSetUp("100001")) << CommandLog("100001");
    ASSERT_TRUE(Channel("A")->RunState.Running);

    auto* dialog = new CUITriggerDlg(m_frame, 1, wxS("Trigger"));
    // -20 dBm is 10^(-20/10) = 0.01 mW, that is 1e-05 W, the form in which the level appears in
    // the command log below.
    Enter(dialog->GetPageControl(0, TRIGDLG_LEVEL), wxS("-20"));
    KylSimClearCommandLog("100001");
    Click(dialog, wxID_APPLY);
    // The holdoff is the last of the four settings sent. Once it is in the log, the three before
    // it must be there too.
    EXPECT_TRUE(WaitUntil([] { return CountInLog("100001", "TRIG:HOLD") >= 1; })) << CommandLog("100001");
    for (const char* sent : {"TRIG:LEV 1e-05", "TRIG:DTIM", "TRIG:HYST"})
        EXPECT_EQ(CountInLog("100001", sent), 1) << sent << "\n" << CommandLog("100001");
    // Checked after the holdoff has arrived, so a count of 0 means that the command wasn't sent,
    // not that it is still under way. A burst page fixes source and slope and uses no delay.
    for (const char* kept : {"TRIG:SOUR", "TRIG:SLOP", "TRIG:DEL", "TRIG:ALEV"})
        EXPECT_EQ(CountInLog("100001", kept), 0) << kept << "\n" << CommandLog("100001");
    dialog->Destroy();
    Command(ID_MENU_STOP);
}

TEST_F(TriggerDlgWindowTest, FieldsClampToTheSensorAndFallBackToTheLastAcceptedValue)
{
    ASSERT_NE(OpenActive(MEAS_WINDOW_TRACE), nullptr);
    auto* dialog = new CUITriggerDlg(m_frame, 1, wxS("Trigger"));
    wxWindow* level = dialog->GetPageControl(0, TRIGDLG_LEVEL);
    // A KYL-18P triggers at 0.2 W at most.
    Enter(level, wxS("30"));
    // 30 dBm would be 1 W. The limit of 0.2 W is 10 * log10(200 mW) = 23.01 dBm, shown with one
    // decimal.
    EXPECT_EQ(Text(level), wxS("23.0"));
    // A cleared field is no number: it shows the last accepted level again.
    Enter(level, wxS(""));
    EXPECT_EQ(Text(level), wxS("23.0"));
    // Below the sensor's minimum (0.1 uW).
    Enter(level, wxS("-55"));
    // 0.1 uW is 1e-4 mW, and 10 * log10(1e-4) = -40 dBm.
    EXPECT_EQ(Text(level), wxS("-40.0"));
    dialog->Destroy();
}

TEST_F(TriggerDlgWindowTest, TheSourceGoesOutOnlyWhenChangedAndOnlyItsChangeIsAnnounced)
{
    CTestTraceWindow* trace = OpenTrace();
    ASSERT_NE(trace, nullptr);
    Activate(trace);
    // The source is set before the dialog is built, so that the page starts on the internal
    // trigger and the later choice of the external one is a real change.
    Channel("A")->Settings.Trigger.TriggerSource = 0;
    auto* dialog = new CUITriggerDlg(m_frame, 1, wxS("Trigger"));
    CRecordingChannelManager recorder(m_frame->GetChannelManager());
    dialog->UseChannelManager(&recorder);
    // A first apply settles the stored values to what the page shows.
    Click(dialog, wxID_APPLY);
    DispatchPendingEvents();
    EXPECT_EQ(recorder.Count(CSID_TriggerSource), 0);
    // Both records are emptied after the settling apply, so the counts below belong to the steps
    // that follow.
    trace->Received.Clear();
    recorder.Sent.clear();

    Select(dialog->GetPageControl(0, TRIGDLG_EXTERNAL));
    // Level, hysteresis and auto mode work on the measured signal, so an external source disables
    // them at once, before Apply.
    for (int id : {TRIGDLG_LEVEL, TRIGDLG_HYSTERESIS, TRIGDLG_AUTO, TRIGDLG_DBM_LABEL, TRIGDLG_DB_LABEL})
        EXPECT_FALSE(Enabled(dialog->GetPageControl(0, id))) << id;
    Click(dialog, wxID_APPLY);
    // This has to be an ASSERT: the next lines read the first recorded entry, which must exist.
    // The source goes out ahead of the other settings.
    ASSERT_EQ(recorder.Count(CSID_TriggerSource), 1);
    EXPECT_EQ(recorder.Sent.front().Id, CSID_TriggerSource);
    EXPECT_EQ(recorder.Sent.front().Value, 1.0);
    EXPECT_EQ(Channel("A")->Settings.Trigger.TriggerSource, 1);
    // The notification comes through the event loop, so it is waited for. It names the one channel
    // whose source changed.
    EXPECT_TRUE(WaitUntil([&] { return trace->Received.Count(NOTIFY_WINDOW_TRIGGER_LEVEL) == 1; }));
    EXPECT_EQ(trace->Received.Texts(NOTIFY_WINDOW_TRIGGER_LEVEL), std::vector<wxString>{wxS("A")});

    // Unchanged, everything but the source goes out again, unannounced.
    recorder.Sent.clear();
    Click(dialog, wxID_APPLY);
    DispatchPendingEvents();
    EXPECT_EQ(recorder.Count(CSID_TriggerSource), 0);
    EXPECT_EQ(recorder.Count(CSID_TriggerLevel), 1);
    // The received notifications weren't cleared this time, so a total of still 1 means that the
    // second apply announced nothing.
    EXPECT_EQ(trace->Received.Count(NOTIFY_WINDOW_TRIGGER_LEVEL), 1);

    // Going back to the internal source enables the fields again without an Apply.
    Select(dialog->GetPageControl(0, TRIGDLG_INTERNAL));
    for (int id : {TRIGDLG_LEVEL, TRIGDLG_HYSTERESIS, TRIGDLG_AUTO})
        EXPECT_TRUE(Enabled(dialog->GetPageControl(0, id))) << id;
    dialog->Destroy();
}

// A radio group always shows one button ticked: a stored source without a
// button of its own ticks the group's hidden button, never "Internal".
TEST_F(TriggerDlgWindowTest, TheSourceButtonsShowTheStoredSourceAndNoneForASourceWithoutButton)
{
    ASSERT_NE(OpenActive(MEAS_WINDOW_TRACE), nullptr);
    // Source 5 has a button only if the sensor supports EXT2. Without that support its case below
    // couldn't hold.
    ASSERT_TRUE(Channel("A")->ParamTable.IsTriggerSourceExt2Supported());
    struct SCase
    {
        int stored;
        bool internal;
        bool external;
        bool external2;
    };
    // 2 is the immediate trigger, 3 the hold: neither has a button.
    const SCase cases[] = {{0, true, false, false},  {1, false, true, false}, {2, false, false, false},
                           {5, false, false, true},  {3, false, false, false}, {0, true, false, false}};
    // The last case repeats source 0 after one without a button, to show that no earlier dialog
    // leaves its state behind.
    for (const SCase& c : cases)
    {
        SCOPED_TRACE(c.stored);
        // The page reads the stored source while it is built, so it is set before the dialog is
        // created.
        Channel("A")->Settings.Trigger.TriggerSource = c.stored;
        auto* dialog = new CUITriggerDlg(m_frame, 1, wxS("Trigger"));
        const auto ticked = [dialog](int id) {
            auto* radio = dynamic_cast<wxRadioButton*>(dialog->GetPageControl(0, id));
            return radio && radio->GetValue();
        };
        EXPECT_EQ(ticked(TRIGDLG_INTERNAL), c.internal);
        EXPECT_EQ(ticked(TRIGDLG_EXTERNAL), c.external);
        EXPECT_EQ(ticked(TRIGDLG_EXTERNAL2), c.external2);
        // Exactly one of the four buttons is ticked: the hidden one takes the tick when none of
        // the three visible ones has it.
        EXPECT_EQ(ticked(TRIGDLG_SOURCE_NONE), !c.internal && !c.external && !c.external2);
        EXPECT_FALSE(Shown(dialog->GetPageControl(0, TRIGDLG_SOURCE_NONE)));
        EXPECT_TRUE(Shown(dialog->GetPageControl(0, TRIGDLG_INTERNAL)));
        // The level belongs to the internal source only.
        EXPECT_EQ(Enabled(dialog->GetPageControl(0, TRIGDLG_LEVEL)), c.internal);
        dialog->Destroy();
    }

    // Choosing a source on such a page ticks its button, and Apply stores it.
    Channel("A")->Settings.Trigger.TriggerSource = 2;
    auto* dialog = new CUITriggerDlg(m_frame, 1, wxS("Trigger"));
    Select(dialog->GetPageControl(0, TRIGDLG_EXTERNAL));
    // The hidden button belongs to the same radio group, so ticking another one clears it.
    EXPECT_FALSE(dynamic_cast<wxRadioButton*>(dialog->GetPageControl(0, TRIGDLG_SOURCE_NONE))->GetValue());
    Click(dialog, wxID_APPLY);
    EXPECT_EQ(Channel("A")->Settings.Trigger.TriggerSource, 1);
    dialog->Destroy();
}

TEST_F(TriggerDlgWindowTest, ALevelThatIsNoNumberShowsDashesAndIsNotSent)
{
    ASSERT_NE(OpenActive(MEAS_WINDOW_TRACE), nullptr);
    Channel("A")->Settings.Trigger.TriggerSource = 0;
    // Set straight into the channel's settings, since a field falls back to its last accepted
    // value when the text typed in is no number.
    Channel("A")->Settings.Trigger.TriggerLevel = std::numeric_limits<double>::quiet_NaN();
    auto* dialog = new CUITriggerDlg(m_frame, 1, wxS("Trigger"));
    CRecordingChannelManager recorder(m_frame->GetChannelManager());
    dialog->UseChannelManager(&recorder);
    EXPECT_EQ(Text(dialog->GetPageControl(0, TRIGDLG_LEVEL)), wxS("---"));
    Click(dialog, wxID_APPLY);
    EXPECT_EQ(recorder.Count(CSID_TriggerLevel), 0);
    // A trace page sends eight settings when the source is unchanged. Without the level seven are
    // left.
    EXPECT_EQ(recorder.IdsFor("A").size(), 7u);
    // NaN is not equal to itself, so only isnan can show that Apply left the stored level as it
    // was.
    EXPECT_TRUE(std::isnan(Channel("A")->Settings.Trigger.TriggerLevel));
    dialog->Destroy();
}

TEST_F(TriggerDlgWindowTest, ALevelChangedElsewhereReachesTheOpenDialogFromTheMenu)
{
    ASSERT_NE(OpenActive(MEAS_WINDOW_TRACE), nullptr);
    m_frame->SetTaskModified(false);
    // Queued before the menu command, so that it runs inside the dialog's modal loop while the
    // dialog is open.
    m_frame->CallAfter([this] {
        auto* dialog = dynamic_cast<CUITriggerDlg*>(m_frame->GetSettingsDialog(CUIMainFrame::DIALOG_TRIGGER));
        ASSERT_NE(dialog, nullptr);
        // A level dragged in a trace window: 1 mW is 0 dBm.
        Channel("A")->Settings.Trigger.TriggerLevel = 1e-3;
        const wxString names[] = {wxS("A")};
        m_frame->NotifyOnTriggerLevelChange(1, names);
        // The change reaches the dialog through events, so the field is watched until it shows the
        // new level.
        EXPECT_TRUE(WaitUntil([dialog] { return Text(dialog->GetPageControl(0, TRIGDLG_LEVEL)) == wxS("0.0"); }))
            << Text(dialog->GetPageControl(0, TRIGDLG_LEVEL));
        Click(dialog, wxID_OK);
    });
    Command(ID_MENU_TRIGGER_SETTINGS);
    EXPECT_EQ(m_frame->GetSettingsDialog(CUIMainFrame::DIALOG_TRIGGER), nullptr);
    EXPECT_TRUE(m_frame->IsTaskModified());
    // OK writes back what the page holds. Had the dialog kept its old level, this would undo the
    // change made elsewhere. The tolerance allows for rounding between watt and dBm.
    EXPECT_NEAR(Channel("A")->Settings.Trigger.TriggerLevel, 1e-3, 1e-12);
}

namespace
{
// Two KYL-18P, both able to be trigger master, both with EXT2.
class TriggerMasterDlgWindowTest : public TriggerDlgWindowTest
{
protected:
    // Replaces the sensors the base fixture would plug in. The first one becomes channel "A", the
    // second one "B".
    const char* SensorBench() const override { return "KYL-18P:100001,KYL-18P:100002"; }

    // Places of the radio buttons within a row, as GetRowButton takes them. The two ports form one
    // group, the three sync choices another.
    enum
    {
        MASTER = 2,
        PORT_EXT = 3,
        PORT_EXT2 = 4,
        SYNC_OFF = 6,
        SYNC_EXT = 7,
        SYNC_EXT2 = 8
    };
    // A place without a button counts as not ticked.
    static bool Ticked(CTriggerMasterSlaveDlg* dialog, size_t row, int place)
    {
        wxRadioButton* button = dialog->GetRowButton(row, place);
        return button && button->GetValue();
    }
    // The commands of the master and sync set-up, in the order sent.
    static std::vector<std::string> TriggerCommands(const char* serial)
    {
        std::vector<std::string> commands;
        std::istringstream lines(CommandLog(serial));
        std::string line;
        // rfind with position 0 matches only at the start of the line. The order of the log is
        // kept, since the tests compare the sequence as well as the commands.
        while (std::getline(lines, line))
            if (line.rfind("TRIG:MAST", 0) == 0 || line.rfind("TRIG:SOUR", 0) == 0 || line.rfind("TRIG:SYNC", 0) == 0)
                commands.push_back(line);
        return commands;
    }
};
} // namespace

TEST_F(TriggerMasterDlgWindowTest, OneMasterAtATimeAndTheProposedPortAvoidsItsOwnInput)
{
    // Set once for all three cases. No dialog below is confirmed, so nothing is written back and A
    // is the master again each time.
    Channel("A")->Settings.Trigger.TriggerMaster = true;
    Channel("A")->Settings.Trigger.TriggerMasterPort = 1;
    struct SCase
    {
        int source;
        int proposed;
    };
    // EXT2 is proposed unless the new master listens there itself. With source 5, which is EXT2,
    // the proposal is EXT; with 0 (internal) or 1 (EXT) it is EXT2.
    for (const SCase& c : {SCase{5, PORT_EXT}, SCase{0, PORT_EXT2}, SCase{1, PORT_EXT2}})
    {
        SCOPED_TRACE(c.source);
        Channel("B")->Settings.Trigger.TriggerSource = c.source;
        auto* dialog = new CTriggerMasterSlaveDlg(m_frame, m_frame->GetChannelManager(), wxS("Master"));
        ASSERT_EQ(dialog->GetRowCount(), 2u);
        EXPECT_EQ(dialog->GetRowChannel(1), wxS("B"));
        EXPECT_TRUE(Ticked(dialog, 0, MASTER));
        EXPECT_TRUE(Ticked(dialog, 0, PORT_EXT));
        EXPECT_TRUE(dialog->GetRowButton(0, PORT_EXT)->IsEnabled());
        // The ports can be chosen only in the row of the master.
        EXPECT_FALSE(dialog->GetRowButton(1, PORT_EXT)->IsEnabled());

        // The master buttons lie in different rows, yet choosing one must clear the other, because
        // only one sensor may drive the trigger line.
        Select(dialog->GetRowButton(1, MASTER));
        EXPECT_FALSE(Ticked(dialog, 0, MASTER));
        EXPECT_FALSE(dialog->GetRowButton(0, PORT_EXT)->IsEnabled());
        EXPECT_TRUE(Ticked(dialog, 0, PORT_EXT)) << "the former master keeps its tick";
        EXPECT_TRUE(dialog->GetRowButton(1, PORT_EXT2)->IsEnabled());
        EXPECT_TRUE(Ticked(dialog, 1, c.proposed));
        EXPECT_FALSE(Ticked(dialog, 1, c.proposed == PORT_EXT ? PORT_EXT2 : PORT_EXT));
        dialog->Destroy();
    }
}

TEST_F(TriggerMasterDlgWindowTest, OkFromTheMenuMovesTheMastersInputAndSendsMasterSourcesThenSync)
{
    // Both sensors listen on EXT, so putting A's output there makes a conflict that OK has to
    // settle for A alone.
    Channel("A")->Settings.Trigger.TriggerSource = 1;
    Channel("B")->Settings.Trigger.TriggerSource = 1;
    // The logs are emptied so that the exact sequences compared below hold only what OK sends.
    KylSimClearCommandLog("100001");
    KylSimClearCommandLog("100002");
    m_frame->SetTaskModified(false);
    m_frame->CallAfter([this] {
        auto* dialog = dynamic_cast<CTriggerMasterSlaveDlg*>(
            m_frame->GetSettingsDialog(CUIMainFrame::DIALOG_TRIGGER_MASTER_SYNC));
        ASSERT_NE(dialog, nullptr);
        Select(dialog->GetRowButton(0, MASTER));
        // Listening on EXT, A is offered EXT2; the user puts it out on EXT.
        EXPECT_TRUE(Ticked(dialog, 0, PORT_EXT2));
        // EXT is A's own input. The choice is accepted here, and OK moves the input to EXT2.
        Select(dialog->GetRowButton(0, PORT_EXT));
        EXPECT_FALSE(Ticked(dialog, 0, PORT_EXT2));
        Select(dialog->GetRowButton(0, SYNC_EXT2));
        EXPECT_FALSE(Ticked(dialog, 0, SYNC_OFF));
        Click(dialog, wxID_OK);
    });
    Command(ID_MENU_TRIGGER_MASTER_SYNC);
    EXPECT_EQ(m_frame->GetSettingsDialog(CUIMainFrame::DIALOG_TRIGGER_MASTER_SYNC), nullptr);

    const CTriggerParams& a = Channel("A")->Settings.Trigger;
    EXPECT_TRUE(a.TriggerMaster);
    EXPECT_EQ(a.TriggerMasterPort, 1);
    EXPECT_EQ(a.TriggerSource, 5) << "a master does not listen on the port it drives";
    EXPECT_EQ(a.TriggerSync, 2);
    EXPECT_FALSE(Channel("B")->Settings.Trigger.TriggerMaster);
    // B isn't the master and keeps listening on EXT, where A now puts out its trigger.
    EXPECT_EQ(Channel("B")->Settings.Trigger.TriggerSource, 1);
    EXPECT_EQ(m_frame->GetMasterTriggerChannel(), wxS("A"));
    EXPECT_TRUE(m_frame->IsTaskModified());

    // The sync state is the last command of the set-up, so once it is in a sensor's log, its
    // sequence is complete.
    ASSERT_TRUE(WaitUntil([] { return CountInLog("100002", "TRIG:SYNC:STAT") >= 1; })) << CommandLog("100002");
    ASSERT_TRUE(WaitUntil([] { return CountInLog("100001", "TRIG:SYNC:STAT") >= 1; })) << CommandLog("100001");
    // A is switched off as master before it is switched on. The new source follows the master
    // port, and the sync port is set before sync is turned on.
    EXPECT_EQ(TriggerCommands("100001"),
              (std::vector<std::string>{"TRIG:MAST:STAT OFF", "TRIG:MAST:STAT ON", "TRIG:MAST:PORT EXT",
                                        "TRIG:SOUR EXT2", "TRIG:SYNC:PORT EXT2", "TRIG:SYNC:STAT ON"}));
    // B gets no port commands, because it is neither master nor synchronised.
    EXPECT_EQ(TriggerCommands("100002"),
              (std::vector<std::string>{"TRIG:MAST:STAT OFF", "TRIG:SOUR EXT", "TRIG:SYNC:STAT OFF"}));
}

TEST_F(TriggerMasterDlgWindowTest, CancelAfterClicksWritesAndSendsNothing)
{
    KylSimClearCommandLog("100001");
    // Both clicks change only the dialog's buttons. Settings and sensors are touched by OK alone,
    // so Cancel has nothing to take back.
    m_frame->CallAfter([this] {
        auto* dialog = dynamic_cast<CTriggerMasterSlaveDlg*>(
            m_frame->GetSettingsDialog(CUIMainFrame::DIALOG_TRIGGER_MASTER_SYNC));
        ASSERT_NE(dialog, nullptr);
        Select(dialog->GetRowButton(1, MASTER));
        Select(dialog->GetRowButton(0, SYNC_EXT));
        Click(dialog, wxID_CANCEL);
    });
    Command(ID_MENU_TRIGGER_MASTER_SYNC);
    EXPECT_FALSE(Channel("B")->Settings.Trigger.TriggerMaster);
    EXPECT_EQ(Channel("A")->Settings.Trigger.TriggerSync, 0);
    EXPECT_TRUE(TriggerCommands("100001").empty()) << CommandLog("100001");
}

TEST_F(TriggerMasterDlgWindowTest, TheOpenDialogEndsAsCancelledWhenNoSensorIsLeft)
{
    // Should the dialog stay, the test fails instead of waiting for ever.
    wxTimer watchdog;
    // Timer events are served by the dialog's modal loop too, so this can run while the menu
    // command is still waiting.
    watchdog.Bind(wxEVT_TIMER, [this](wxTimerEvent&) {
        if (wxDialog* open = m_frame->GetSettingsDialog(CUIMainFrame::DIALOG_TRIGGER_MASTER_SYNC))
        {
            ADD_FAILURE() << "the dialog stayed open";
            // Ends the modal loop so that the command returns and the test can finish with the
            // recorded failure.
            open->EndModal(wxID_CANCEL);
        }
    });
    m_frame->CallAfter([this, &watchdog] {
        auto* dialog = dynamic_cast<CTriggerMasterSlaveDlg*>(
            m_frame->GetSettingsDialog(CUIMainFrame::DIALOG_TRIGGER_MASTER_SYNC));
        ASSERT_NE(dialog, nullptr);
        Select(dialog->GetRowButton(0, MASTER));
        // The dialog's own loop serves the device chain until it ends.
        ASSERT_EQ(KylSimUnplug("100001"), KYL_SUCCESS);
        ASSERT_EQ(KylSimUnplug("100002"), KYL_SUCCESS);
        // Started only after both sensors are unplugged, so the full 30 seconds are left for the
        // dialog to notice and close.
        watchdog.StartOnce(30000);
    });
    Command(ID_MENU_TRIGGER_MASTER_SYNC);
    // The timer still runs when the dialog has closed in time, so it is stopped before the
    // remaining checks.
    watchdog.Stop();
    EXPECT_EQ(m_frame->GetSettingsDialog(CUIMainFrame::DIALOG_TRIGGER_MASTER_SYNC), nullptr);
    // Waits until the program has settled with no sensor left, so that the removal isn't still in
    // progress when the fixture is torn down.
    EXPECT_TRUE(WaitUntil([this] { return Settled(0); }, std::chrono::seconds(30)));
}
