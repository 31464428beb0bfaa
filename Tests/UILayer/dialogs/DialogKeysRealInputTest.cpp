// The dialogs as a keyboard user meets them, with real keys on the test
// display: Tab walks every channel page of the trigger dialog through its
// fields in the order they are shown, Return in a value field commits what
// was typed and then presses OK, and Return in the VISA sensor dialog just
// opened presses OK.
#include "../ChannelDialogsTestSupport.h"
#include "../StripKeyboardWalk.h"

#include "ChannelSettingIds.h"
#include "UITriggerDlg.h"
#include "VisaSensorConfigDlg.h"
#include "VisaSensors_wdr.h"

#include <wx/textctrl.h>
#include <wx/treebook.h>
#include <wx/uiaction.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

using namespace HvTest;

namespace
{
constexpr int KEYBOARD_STUCK = -1000;

bool IsWithin(const wxWindow* ancestor, const wxWindow* window)
{
    for (; window; window = window->GetParent())
        if (window == ancestor)
            return true;
    return false;
}

// The ids of the controls Tab (or Shift+Tab) gives the keyboard to, from the
// one that has it, while it stays on the page; the first control reached
// outside the page ends the walk.
std::vector<int> WalkPageWithTab(const wxWindow* page, bool backwards)
{
    std::vector<int> ids;
    for (int press = 0; press < 20; ++press)
    {
        const wxWindow* before = wxWindow::FindFocus();
        wxUIActionSimulator().Char(WXK_TAB, backwards ? wxMOD_SHIFT : wxMOD_NONE);
        if (!WaitUntil([before] { return wxWindow::FindFocus() != before; }))
        {
            ids.push_back(KEYBOARD_STUCK);
            break;
        }
        const wxWindow* focus = wxWindow::FindFocus();
        ids.push_back(focus ? focus->GetId() : wxID_NONE);
        if (!IsWithin(page, focus))
            break;
    }
    return ids;
}

// Three sensors that offer every trigger setting, so each page shows all
// its fields.
class DialogKeysRealInputTest : public CChannelDialogsTest
{
protected:
    const char* SensorBench() const override { return "KYL-18P:100001,KYL-18P:100002,KYL-18P:100003"; }
    int ExpectedChannels() const override { return 3; }

    void TearDown() override
    {
        if (m_dialog)
            m_dialog->Destroy();
        DispatchPendingEvents();
        CChannelDialogsTest::TearDown();
    }

    CUITriggerDlg& OpenTriggerDialog()
    {
        m_sent = std::make_unique<CRecordingChannelManager>(m_frame->GetChannelManager());
        m_dialog = new CUITriggerDlg(m_frame, wxID_ANY, wxS("Trigger"));
        m_dialog->UseChannelManager(m_sent.get());
        m_dialog->Show();
        return *m_dialog;
    }

    std::unique_ptr<CRecordingChannelManager> m_sent;
    CUITriggerDlg* m_dialog = nullptr;
};
} // namespace

TEST_F(DialogKeysRealInputTest, TabWalksEveryTriggerPageThroughItsFieldsInOrder)
{
    CUITriggerDlg& dialog = OpenTriggerDialog();
    wxTreebook* book = dialog.GetBook();
    ASSERT_EQ(book->GetPageCount(), 3u);
    ASSERT_TRUE(GiveRealKeyboardTo(&dialog));
    // After the source and the slope buttons (Tab stops at the ticked one
    // of a group), the fields and boxes of the rows, then Locked.
    const std::vector<int> fields = {TRIGDLG_POSITIVE, TRIGDLG_LEVEL,      TRIGDLG_AUTO,    TRIGDLG_DELAY,
                                     TRIGDLG_DROPOUT,  TRIGDLG_HYSTERESIS, TRIGDLG_HOLDOFF, TRIGDLG_LOCKED};
    std::vector<int> backwardsFields(fields.rbegin() + 1, fields.rend());
    backwardsFields.push_back(TRIGDLG_INTERNAL);
    for (size_t index = 0; index < book->GetPageCount(); ++index)
    {
        SCOPED_TRACE("page " + book->GetPageText(index).ToStdString());
        // As a click on the channel in the list changes the page.
        book->SetSelection(index);
        DispatchPendingEvents();
        wxWindow* page = book->GetPage(index);
        wxWindow* first = page->FindWindow(TRIGDLG_INTERNAL);
        wxWindow* last = page->FindWindow(TRIGDLG_LOCKED);
        ASSERT_TRUE(first && last);
        ASSERT_TRUE(dynamic_cast<wxRadioButton*>(first)->GetValue());

        first->SetFocus();
        ASSERT_TRUE(WaitUntil([first] { return wxWindow::FindFocus() == first; }));
        std::vector<int> forwards = WalkPageWithTab(page, false);
        ASSERT_FALSE(forwards.empty());
        EXPECT_FALSE(IsWithin(page, dialog.FindWindow(forwards.back()))) << "Tab stays on the page";
        forwards.pop_back();
        EXPECT_EQ(forwards, fields);

        last->SetFocus();
        ASSERT_TRUE(WaitUntil([last] { return wxWindow::FindFocus() == last; }));
        std::vector<int> backwards = WalkPageWithTab(page, true);
        ASSERT_FALSE(backwards.empty());
        backwards.pop_back();
        EXPECT_EQ(backwards, backwardsFields);
    }
}

// Return in a field of a page shown later commits what was typed there and
// presses OK: the dialog sends the new value (no second Return needed).
TEST_F(DialogKeysRealInputTest, ReturnInATriggerFieldCommitsItAndPressesOk)
{
    CUITriggerDlg& dialog = OpenTriggerDialog();
    int okPresses = 0;
    dialog.Bind(
        wxEVT_BUTTON,
        [&okPresses](wxCommandEvent& event)
        {
            ++okPresses;
            event.Skip();
        },
        wxID_OK);
    dialog.GetBook()->SetSelection(1);
    DispatchPendingEvents();
    auto* delay = dynamic_cast<wxTextCtrl*>(dialog.GetPageControl(1, TRIGDLG_DELAY));
    ASSERT_NE(delay, nullptr);
    ASSERT_TRUE(FocusWithRealKeyboard(delay));
    delay->SelectAll();
    wxUIActionSimulator keys;
    keys.Text("2 us");
    ASSERT_TRUE(WaitUntil([delay] { return delay->GetValue() == wxS("2 us"); }));
    keys.Char(WXK_RETURN);
    ASSERT_TRUE(WaitUntil([&okPresses] { return okPresses > 0; })) << "Return did not reach OK";
    EXPECT_EQ(okPresses, 1);
    const std::string channel = dialog.GetBook()->GetPageText(1).ToStdString();
    bool sent = false;
    for (const CRecordingChannelManager::SSend& send : m_sent->Sent)
        sent = sent || (send.Id == CSID_TriggerDelay && send.Channel == channel &&
                        std::abs(send.Value - 2e-6) < 1e-12);
    EXPECT_TRUE(sent) << "the typed delay did not go to " << channel;
}

// The VISA sensor dialog opens with the keyboard on OK, its default button:
// Return ends it with OK and searches no USB bus.
TEST_F(DialogKeysRealInputTest, ReturnInTheVisaDialogJustOpenedPressesOk)
{
    auto* dialog = new CVisaSensorConfigDlg(m_frame, wxS("VISA Sensor Configuration"));
    const std::unique_ptr<wxDialog, void (*)(wxDialog*)> destroy(dialog, [](wxDialog* d) { d->Destroy(); });
    int searches = 0;
    // Taken before the dialog's own handler: no bus is searched here.
    dialog->Bind(
        wxEVT_BUTTON, [&searches](wxCommandEvent&) { ++searches; }, ID_VISA_FIND_USB);
    dialog->Show();
    ASSERT_TRUE(GiveRealKeyboardTo(dialog));
    wxUIActionSimulator().Char(WXK_RETURN);
    EXPECT_TRUE(WaitUntil([dialog] { return dialog->GetReturnCode() == wxID_OK; }));
    EXPECT_EQ(searches, 0) << "Return pressed \"Find USB Sensors\"";
}
