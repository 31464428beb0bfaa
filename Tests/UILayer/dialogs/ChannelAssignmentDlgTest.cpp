// The channel assignment dialog against the simulated sensors: names are
// checked when a field is left, duplicates keep the dialog open, and OK
// renames a channel everywhere and tells the windows once.
#include "../ChannelDialogsTestSupport.h"

#include "ChAssTxtCtrl.h"
#include "PopupMessage.h"
#include "UIChannelAssignmentDlg.h"

#include <gtk/gtk.h>

using namespace HvTest;

namespace
{
const std::string CONTINUOUS_START = "SENS:FUNC \"POW:AVG\"";

class ChannelAssignmentDlgTest : public CChannelDialogsTest
{
protected:
    void TearDown() override
    {
        if (m_dialog)
            m_dialog->Destroy();
        CChannelDialogsTest::TearDown();
    }
    CUIChannelAssignmentDlgNew* Open()
    {
        m_dialog = new CUIChannelAssignmentDlgNew(m_frame, 1, wxS("Channel Assignment"));
        m_dialog->Populate();
        return m_dialog;
    }
    wxString PopupText() const
    {
        HvZOR::CPopupMessage* popup = HvZOR::CPopupMessage::FindPopup(m_dialog);
        return popup && popup->GetMessageCtrl()->GetRuns().GetCount() > 0
                   ? popup->GetMessageCtrl()->GetRuns().Item(0).m_heading
                   : wxString();
    }
    // Return pressed in the field as the toolkit delivers it: the entry's
    // "activate" signal.
    static bool PressReturnIn(wxTextCtrl* field)
    {
        if (!field->GetHandle())
            return false;
        g_signal_emit_by_name(field->GetHandle(), "activate");
        return true;
    }
    CUIChannelAssignmentDlgNew* m_dialog = nullptr;
};
} // namespace

TEST_F(ChannelAssignmentDlgTest, NamesAreUpperCaseLettersAndDigitsAndNotEmpty)
{
    Open();
    ASSERT_EQ(m_dialog->GetRowCount(), 2);
    ChAssTxtCtrl* field = m_dialog->GetNameField(0);
    EXPECT_EQ(field->GetValue(), wxS("A"));

    struct SCase
    {
        const char* typed;
        bool accepted;
        const char* shown;
        const char* message;
    };
    const SCase cases[] = {{"a1", true, "A1", ""},
                           {"a-1", false, "A1", "Special Characters are not allowed"},
                           {"", false, "A1", "Empty Names are not allowed"}};
    for (const SCase& c : cases)
    {
        field->wxTextCtrl::ChangeValue(c.typed);
        EXPECT_EQ(field->ValidateName(field->GetValue()), c.accepted) << c.typed;
        EXPECT_EQ(field->GetValue(), wxString(c.shown)) << c.typed;
        if (!c.accepted)
        {
            EXPECT_EQ(PopupText(), wxString(c.message)) << c.typed;
        }
    }
}

TEST_F(ChannelAssignmentDlgTest, DuplicateNamesKeepTheDialogOpenAndChangeNothing)
{
    CTestNumericWindow* window = OpenNumeric();
    ASSERT_NE(window, nullptr);
    Open();
    m_dialog->GetNameField(0)->ChangeValue(wxS("B1"));
    m_dialog->GetNameField(1)->ChangeValue(wxS("B1"));
    window->Received.Clear();
    EXPECT_FALSE(m_dialog->CheckDuplicateNames());
    EXPECT_EQ(PopupText(), wxS("Duplicate names are not possible"));
    Click(m_dialog, wxID_OK);
    EXPECT_EQ(m_dialog->GetRowCount(), 2);
    EXPECT_NE(Channel("A"), nullptr);
    DispatchPendingEvents();
    EXPECT_EQ(window->Received.Count(NOTIFY_WINDOW_CHANNEL_NAMES), 0);
}

TEST_F(ChannelAssignmentDlgTest, NamesDifferingInCaseOnlyAreDuplicates)
{
    Open();
    ASSERT_EQ(m_dialog->GetRowCount(), 2);
    ASSERT_EQ(m_dialog->GetNameField(0)->GetValue(), wxS("A"));
    // Not typed (leaving the field would raise it to "A"): a name in the
    // field's other case is one name all the same.
    m_dialog->GetNameField(1)->ChangeValue(wxS("a"));
    EXPECT_FALSE(m_dialog->CheckDuplicateNames());
    EXPECT_EQ(PopupText(), wxS("Duplicate names are not possible"));
    Click(m_dialog, wxID_OK);
    EXPECT_NE(Channel("B"), nullptr);
    EXPECT_EQ(Channel("a"), nullptr);
}

TEST_F(ChannelAssignmentDlgTest, RenamingTheMasterChannelRenamesItEverywhereAndRestartsTheMeasurement)
{
    CTestNumericWindow* window = StartA();
    ASSERT_NE(window, nullptr);
    ASSERT_TRUE(m_frame->IsMeasuring());
    m_frame->SetMasterTriggerChannel(wxS("A"));
    CChannelNode* node = Channel("A");
    ASSERT_NE(node, nullptr);
    KylSimClearCommandLog("100001");
    window->Received.Clear();

    Open();
    m_dialog->GetNameField(0)->ChangeValue(wxS("X"));
    Click(m_dialog, wxID_OK);

    EXPECT_EQ(node->GetName(), wxS("X"));
    EXPECT_EQ(node->Settings.ChannelName.Get(), "X");
    EXPECT_EQ(m_frame->GetMasterTriggerChannel(), wxS("X"));
    EXPECT_EQ(Channel("A"), nullptr);
    EXPECT_EQ(Channel("B")->GetName(), wxS("B"));
    DispatchPendingEvents();
    EXPECT_EQ(window->Received.Count(NOTIFY_WINDOW_CHANNEL_NAMES), 1);
    // The window's measurement follows the new name and is measured again.
    EXPECT_EQ(window->Entities.MeasEntities[0].SelectedChannel, wxS("X"));
    EXPECT_TRUE(m_frame->IsMeasuring());
    EXPECT_TRUE(WaitUntil([] { return CountInLog("100001", CONTINUOUS_START) >= 1; }));
    EXPECT_EQ(CountInLog("100001", CONTINUOUS_START), 1);
    EXPECT_TRUE(m_frame->IsTaskModified());
}

TEST_F(ChannelAssignmentDlgTest, ReturnInANameFieldPressesOk)
{
    Open();
    m_dialog->Show();
    ASSERT_TRUE(WaitUntil([this] { return m_dialog->IsShownOnScreen(); }, std::chrono::seconds(30)));
    ChAssTxtCtrl* field = m_dialog->GetNameField(0);
    field->SetFocus();
    field->ChangeValue(wxS("R"));
    ASSERT_TRUE(PressReturnIn(field));
    // The toolkit shows the button pressed for a moment before it acts.
    EXPECT_TRUE(WaitUntil([this] { return Channel("R") != nullptr; }, std::chrono::seconds(10)));
    EXPECT_EQ(Channel("A"), nullptr);
}
