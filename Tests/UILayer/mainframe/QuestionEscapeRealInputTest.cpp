// Every question the program asks, reached as the user reaches it and left
// with a real Escape on the display's keyboard: Escape is No in a box of Yes
// and No, Cancel where there is one, and what the question was about stays
// as it was. The boxes are the program's own (no test presenter).
#include "MainFrameTaskFilesFixture.h"

#include "VisaSensorList.h"
#include "VisaSensors_wdr.h"
#include "WindowKeyboard.h"
#include "WithoutPermissionOverride.h"

#include <wx/button.h>
#include <wx/dataview.h>
#include <wx/modalhook.h>
#include <wx/msgdlg.h>
#include <wx/stattext.h>
#include <wx/uiaction.h>

#include <deque>
#include <functional>
#include <set>
#include <sys/stat.h>

namespace
{
// What a question showed, and the button Escape pressed in it.
struct SQuestionSeen
{
    wxString text;
    std::set<int> buttons;
    int pressed = wxID_NONE;
};

void CollectQuestion(const wxWindow& window, SQuestionSeen& seen)
{
    for (const wxWindow* child : window.GetChildren())
    {
        if (const auto* button = dynamic_cast<const wxButton*>(child); button && button->IsShown())
            seen.buttons.insert(button->GetId());
        if (const auto* text = dynamic_cast<const wxStaticText*>(child))
            seen.text += text->GetLabel() + wxS("\n");
        CollectQuestion(*child, seen);
    }
}

// Gives the question the keyboard, presses Escape and notes what it showed
// and which of its buttons Escape pressed.
void EscapeAt(wxDialog& question, SQuestionSeen& seen)
{
    if (const auto* box = dynamic_cast<const wxMessageDialogBase*>(&question))
        seen.text = box->GetMessage();
    CollectQuestion(question, seen);
    question.Bind(wxEVT_BUTTON,
                  [&seen](wxCommandEvent& event)
                  {
                      seen.pressed = event.GetId();
                      event.Skip();
                  });
    ASSERT_TRUE(HvTest::GiveKeyboardToWindow(question)) << seen.text;
    wxUIActionSimulator().Char(WXK_ESCAPE);
    EXPECT_TRUE(HvTest::WaitUntil([&seen] { return seen.pressed != wxID_NONE; })) << seen.text;
}

// Acts on the modal dialogs and boxes the program shows, in turn: each act
// runs in the dialog's own loop. A dialog no act was queued for fails the
// case and is cancelled, so that nothing waits for a user.
class CModalActs : public wxModalDialogHook
{
public:
    CModalActs() { Register(); }
    ~CModalActs() override { Unregister(); }
    CModalActs(const CModalActs&) = delete;
    CModalActs& operator=(const CModalActs&) = delete;

    void Then(std::function<void(wxDialog&)> act) { m_acts.push_back(std::move(act)); }
    // An act for a dialog that comes before those already queued.
    void First(std::function<void(wxDialog&)> act) { m_acts.push_front(std::move(act)); }
    size_t Waiting() const { return m_acts.size(); }

protected:
    int Enter(wxDialog* dialog) override
    {
        // A box passes the hook twice (its own run, then the dialog's).
        if (!m_open.insert(dialog).second)
            return wxID_NONE;
        std::function<void(wxDialog&)> act;
        if (!m_acts.empty())
        {
            act = std::move(m_acts.front());
            m_acts.pop_front();
        }
        else
            act = [](wxDialog& unexpected)
            {
                ADD_FAILURE() << "unexpected dialog '" << unexpected.GetTitle() << "'";
                HvTest::WaitUntil([&unexpected] { return HvTest::ViewableXWindow(unexpected) != 0; });
                unexpected.EndModal(wxID_CANCEL);
            };
        dialog->CallAfter([dialog, act] { act(*dialog); });
        return wxID_NONE;
    }
    void Exit(wxDialog* dialog) override { m_open.erase(dialog); }

private:
    std::deque<std::function<void(wxDialog&)>> m_acts;
    std::set<const wxDialog*> m_open;
};

class QuestionEscapeRealInputTest : public CMainFrameTaskFilesTest
{
protected:
    void SetUp() override
    {
        CMainFrameTaskFilesTest::SetUp();
        // The program's own boxes, as the user meets them.
        SetMessageBoxPresenter(nullptr);
    }
    void TearDown() override
    {
        SetMessageBoxPresenter(&m_boxes);
        CMainFrameTaskFilesTest::TearDown();
    }

    // Opens the VISA sensor dialog from the Configure menu, presses one of
    // its buttons, which asks the question, and leaves the dialog with
    // Escape once the question is answered; its rows are counted then.
    void PressInVisaDialog(int buttonId, CModalActs& acts, unsigned& rowsAfter)
    {
        acts.First(
            [&rowsAfter, buttonId](wxDialog& dialog)
            {
                ASSERT_TRUE(HvTest::WaitUntil([&dialog] { return HvTest::ViewableXWindow(dialog) != 0; }));
                wxWindow* button = dialog.FindWindow(buttonId);
                ASSERT_NE(button, nullptr);
                wxCommandEvent click(wxEVT_BUTTON, buttonId);
                click.SetEventObject(button);
                button->GetEventHandler()->ProcessEvent(click);
                rowsAfter = static_cast<wxDataViewListCtrl*>(dialog.FindWindow(ID_VISA_LIST))->GetItemCount();
                ASSERT_TRUE(HvTest::GiveKeyboardToWindow(dialog));
                wxUIActionSimulator().Char(WXK_ESCAPE);
                EXPECT_TRUE(HvTest::WaitUntil([&dialog] { return !dialog.IsModal(); }));
            });
        Command(ID_MENU_VISA_SENSORS);
    }
};

struct SQuestionCase
{
    // The user's way to the question.
    const char* way;
    std::function<void(CModalActs&)> ask;
    // A part of the question's text.
    wxString question;
    std::set<int> buttons;
    // The button Escape is.
    int escape;
    // What the question was about stays as it was.
    std::function<void()> unchanged;
};
} // namespace

TEST_F(QuestionEscapeRealInputTest, EscapeAtEveryQuestionKeepsWhatItAskedAbout)
{
    OpenModifiedTask();
    const std::vector<int> kinds = WindowKinds();
    const wxString victim = m_folder.FileName("victim.tsk");
    const std::string usersOwn = "the user's own 22 B.\n";
    WriteBytes(victim, usersOwn);
    const wxString startup = m_folder.FileName("startup.tsk");
    WriteBytes(startup, "before");
    const wxString readOnly = m_folder.FileName("finished.tsk");
    const std::string finished = "<finished/>\n";
    WriteBytes(readOnly, finished);
    ASSERT_EQ(0, ::chmod(readOnly.utf8_str(), 0444));
    const wxArrayString visaRows(2, std::vector<wxString>{wxS("USB0::0x0B7E::0x0109::100123::INSTR"),
                                                          wxS("TCPIP0::10.0.0.5::HISLIP0::INSTR")}
                                        .data());
    WriteVisaResources({false, false}, visaRows);
    unsigned visaRowsAfter = 0;
    const auto taskUntouched = [this, &kinds]
    {
        EXPECT_EQ(kinds, WindowKinds());
        EXPECT_TRUE(m_frame->IsTaskModified());
        EXPECT_TRUE(m_frame->GetTaskFileName().empty());
    };
    const auto visaListKept = [&visaRowsAfter, &visaRows]
    {
        EXPECT_EQ(visaRows.size(), visaRowsAfter);
        std::vector<bool> enabled;
        wxArrayString stored;
        ReadVisaResources(enabled, stored);
        EXPECT_EQ(visaRows, stored);
    };

    const std::vector<SQuestionCase> cases = {
        {"File > Save Task As, a name typed without its extension, over a file of the user's",
         [&](CModalActs&)
         {
             m_choosers.QueueAnswer(m_folder.FileName("victim"));
             Command(ID_MENU_SAVE_TASK_AS);
         },
         wxS("File 'victim.tsk' already exists.\nDo you want to replace it?"),
         {wxID_YES, wxID_NO},
         wxID_NO,
         [&]
         {
             EXPECT_TRUE(ReadBytes(victim) == usersOwn) << "now " << ReadBytes(victim).size() << " bytes";
             taskUntouched();
         }},
        {"File > Save Task As onto the start-up task file",
         [&](CModalActs&)
         {
             m_frame->SetStartupUserFile(startup);
             m_choosers.QueueAnswer(startup);
             Command(ID_MENU_SAVE_TASK_AS);
         },
         wxS("This will overwrite your selected\nUser Startup File\n\nDo you want to continue?"),
         {wxID_YES, wxID_NO},
         wxID_NO,
         [&]
         {
             EXPECT_TRUE(ReadBytes(startup) == "before") << "now " << ReadBytes(startup).size() << " bytes";
             taskUntouched();
         }},
        {"File > Save Task As onto a task file the user may not write",
         [&](CModalActs&)
         {
             const HvTest::CWithoutPermissionOverride asUser;
             ASSERT_TRUE(asUser.IsDropped());
             m_choosers.Clear();
             m_choosers.QueueAnswer(readOnly);
             Command(ID_MENU_SAVE_TASK_AS);
         },
         wxS("Do you want to save the task under another name?"),
         {wxID_YES, wxID_NO},
         wxID_NO,
         [&]
         {
             EXPECT_EQ(1u, m_choosers.Requests().size()) << "no chooser after No";
             EXPECT_TRUE(ReadBytes(readOnly) == finished) << "now " << ReadBytes(readOnly).size() << " bytes";
             taskUntouched();
         }},
        {"File > Close Task with the task modified",
         [&](CModalActs&) { Command(ID_MENU_CLOSE_TASK); },
         wxS("Do you want to save the modified file?"),
         {wxID_YES, wxID_NO, wxID_CANCEL},
         wxID_CANCEL,
         taskUntouched},
        {"File > Exit with the task modified",
         [&](CModalActs&) { Command(ID_MENU_EXIT); },
         wxS("Do you want to save the modified file?"),
         {wxID_YES, wxID_NO, wxID_CANCEL},
         wxID_CANCEL,
         [&]
         {
             EXPECT_EQ(m_frame, CUIMainFrame::GetMainFrame());
             taskUntouched();
         }},
        {"a task loaded over the modified one",
         [&](CModalActs&) { m_frame->LoadTaskFile(readOnly, false); },
         wxS("Do you want to save the current task?"),
         {wxID_YES, wxID_NO, wxID_CANCEL},
         wxID_CANCEL,
         taskUntouched},
        {"Configure > VISA Sensor Configuration > Remove All",
         [&](CModalActs& acts) { PressInVisaDialog(ID_VISA_REMOVE_ALL, acts, visaRowsAfter); },
         wxS("Do you want to remove all sensor resources?"),
         {wxID_YES, wxID_NO},
         wxID_NO,
         visaListKept},
        {"Configure > VISA Sensor Configuration > Add...",
         [&](CModalActs& acts) { PressInVisaDialog(ID_VISA_ADD, acts, visaRowsAfter); },
         wxS("Enter VISA Resource of the"),
         {wxID_OK, wxID_CANCEL},
         wxID_CANCEL,
         visaListKept},
    };

    for (const SQuestionCase& each : cases)
    {
        SCOPED_TRACE(each.way);
        SQuestionSeen seen;
        {
            CModalActs acts;
            acts.Then([&seen](wxDialog& question) { EscapeAt(question, seen); });
            each.ask(acts);
            EXPECT_EQ(0u, acts.Waiting()) << "no question";
        }
        EXPECT_TRUE(seen.text.Contains(each.question)) << seen.text;
        EXPECT_EQ(each.buttons, seen.buttons);
        EXPECT_EQ(each.escape, seen.pressed);
        each.unchanged();
    }
}
