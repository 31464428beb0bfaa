// The VISA sensor dialog built for real: values go into its controls, button
// events are sent to it and the results are read back from the list and the
// configuration store. Message and text-entry boxes are answered by test
// presenters, so nothing waits for a user.
#include "VisaSensorConfigDlg.h"
#include "FakeVisaControl.h"
#include "GuiEvents.h"
#include "HelpTopic.h"
#include "RecordingMessageBoxes.h"
#include "TemporaryConfig.h"
#include "TestDisplay.h"
#include "TextEntryBox.h"
#include "VisaSensorList.h"
#include "VisaSensors_wdr.h"

#include <gtest/gtest.h>
#include <wx/button.h>
#include <wx/dataview.h>
#include <wx/debug.h>
#include <wx/log.h>

#include <deque>
#include <string>
#include <utility>
#include <vector>

using HvTest::CFakeVisa;

// Readable texts in failure messages.
void PrintTo(const wxString& text, std::ostream* stream)
{
    *stream << '"' << text.utf8_str().data() << '"';
}

namespace
{
// The two USB names differ only in their serial number, so telling them apart rests on that part
// alone. Their hex numbers have a small x: a row read from the store keeps it, while a typed entry
// is listed with 0X, so expected values need Upper() or a literal.
const wxString USB_A = wxT("USB0::0x0B7E::0x0109::100123::INSTR");
const wxString USB_B = wxT("USB0::0x0B7E::0x0109::100456::INSTR");
const wxString LAN_A = wxT("TCPIP0::10.0.0.5::HISLIP0::INSTR");

using RowList = std::vector<std::pair<bool, wxString>>;

// The arguments of one Ask call, kept so that a test can check what the user would have read.
struct SPrompt
{
    wxString message;
    wxString caption;
    wxString proposal;
};

// Answers the text-entry box from a script; an exhausted script cancels.
class CScriptedTextEntry : public ITextEntryPresenter
{
public:
    // Being alive is what installs the script. The destructor passes nullptr, not the presenter
    // that was there before, so after a second instance has gone the fixture's m_entry is not put
    // back.
    CScriptedTextEntry() { SetTextEntryPresenter(this); }
    ~CScriptedTextEntry() override { SetTextEntryPresenter(nullptr); }

    // Replaces answers still waiting instead of adding to them. The recorded prompts stay, so
    // their count runs on over several scripts.
    void Script(std::vector<wxString> answers) { m_answers.assign(answers.begin(), answers.end()); }
    wxString Ask(const wxString& message, const wxString& caption, const wxString& proposal) override
    {
        // Recorded before the answer is chosen, so the prompt that gets cancelled counts too: one
        // refused answer followed by the cancel makes two prompts.
        m_prompts.push_back({message, caption, proposal});
        // The dialog asks again after each refused answer, and an empty string ends that. Without
        // it a test whose last answer is refused would never return.
        if (m_answers.empty())
            return wxString();
        wxString answer = m_answers.front();
        m_answers.pop_front();
        return answer;
    }
    const std::vector<SPrompt>& Prompts() const { return m_prompts; }

private:
    std::deque<wxString> m_answers;
    std::vector<SPrompt> m_prompts;
};

// Takes the place of the toolkit's assertion box. ADD_FAILURE does not leave the function, so the
// test runs on and can report further failures.
void FailOnToolkitAssert(const wxString& file, int line, const wxString& func, const wxString& cond,
                         const wxString& msg)
{
    ADD_FAILURE() << "toolkit assertion " << cond << " " << msg << " in " << func << " (" << file << ":"
                  << line << ")";
}

// A toolkit error or warning would otherwise wait in the toolkit's log for a
// message box at exit.
class CFailOnLoggedError : public wxLog
{
protected:
    void DoLogTextAtLevel(wxLogLevel level, const wxString& text) override
    {
        // Lower levels are more severe in wxLog, so this catches fatal errors, errors and
        // warnings. Plain messages and debug output are dropped.
        if (level <= wxLOG_Warning)
            ADD_FAILURE() << "toolkit log: " << text.utf8_str().data();
    }
};

// The dialog is built by the first call that needs it, and it reads the store at that moment. A
// test therefore calls Store first, or calls FillList after a later Store.
class VisaSensorConfigDlgTest : public testing::Test
{
protected:
    void SetUp() override
    {
        // A fatal failure here keeps the test body from running, so no window is created without a
        // display.
        ASSERT_TRUE(HvTest::HasDisplay());
        m_previousAssertHandler = wxSetAssertHandler(FailOnToolkitAssert);
        m_previousLog = wxLog::SetActiveTarget(&m_failOnLoggedError);
    }
    void TearDown() override
    {
        // Destroy only marks a top-level window for deletion, and the event dispatch below lets
        // that happen. Both come before the handlers are put back, so an assertion or error during
        // the dialog's destruction still fails the test.
        if (m_dialog)
            m_dialog->Destroy();
        HvTest::DispatchPendingEvents();
        wxSetAssertHandler(m_previousAssertHandler);
        // The log target is a member of the fixture. It must be taken out before the fixture is
        // destroyed, or the toolkit would keep a pointer to a dead object.
        wxLog::SetActiveTarget(m_previousLog);
    }

    void Store(const RowList& rows)
    {
        for (size_t index = 0; index < rows.size(); ++index)
            m_store.Config().Write(GetVisaSensorKey(static_cast<int>(index)),
                                   (rows[index].first ? wxT("1|") : wxT("0|")) + rows[index].second);
    }
    // Creates the dialog once and returns the same one afterwards. It has no parent to delete it,
    // so TearDown does.
    CVisaSensorConfigDlg& Dialog()
    {
        if (!m_dialog)
            m_dialog = new CVisaSensorConfigDlg(nullptr, wxT("VISA Sensor Configuration"));
        return *m_dialog;
    }
    wxDataViewListCtrl& List() { return *Dialog().GetList(); }
    // Handles the event before it returns, without a mouse or an event loop. It does not look at
    // whether the button is enabled, which is why the enabling has a test of its own. The
    // assertion leaves only this helper, not the calling test.
    void Click(int id)
    {
        wxWindow* button = Dialog().FindWindow(id);
        ASSERT_NE(button, nullptr) << id;
        wxCommandEvent event(wxEVT_BUTTON, id);
        event.SetEventObject(button);
        button->ProcessWindowEvent(event);
    }
    // Reads what the list shows now, column 0 as the flag and column 1 as the name, whether or not
    // it has been stored.
    RowList Rows()
    {
        RowList rows;
        const unsigned int count = List().GetItemCount();
        for (unsigned int row = 0; row < count; ++row)
            rows.emplace_back(List().GetToggleValue(row, 0), List().GetTextValue(row, 1));
        return rows;
    }
    // Uses the program's own reader, which fills two parallel arrays and stops at the first
    // missing key. Comparing this with Rows shows whether a change has been stored yet.
    RowList StoredRows()
    {
        std::vector<bool> enabled;
        wxArrayString resources;
        ReadVisaResources(enabled, resources);
        RowList rows;
        for (size_t i = 0; i < resources.size(); ++i)
            rows.emplace_back(enabled[i], resources[i]);
        return rows;
    }
    // Joins caption and text so that one expected string checks both, such as "Error: TCPIP0", a
    // blank line and the reason.
    std::vector<wxString> BoxTexts()
    {
        std::vector<wxString> texts;
        for (const HvTest::SRecordedBox& box : m_boxes.Boxes())
            texts.push_back(box.caption + wxT(": ") + box.text);
        return texts;
    }

    // These members exist before SetUp and outlive TearDown, so the dialog has its store and its
    // presenters for its whole life.
    HvTest::CTemporaryConfig m_store;
    HvTest::CRecordingMessageBoxes m_boxes;
    CScriptedTextEntry m_entry;
    CVisaSensorConfigDlg* m_dialog = nullptr;
    wxAssertHandler_t m_previousAssertHandler = nullptr;
    CFailOnLoggedError m_failOnLoggedError;
    wxLog* m_previousLog = nullptr;
};
} // namespace

TEST_F(VisaSensorConfigDlgTest, BuildsItsControlsAndListsTheStoredEntries)
{
    // Fills keys 0 and 1, which leaves key 2 as the gap before the entry written next.
    Store({{true, USB_A}, {false, LAN_A}});
    m_store.Config().Write(GetVisaSensorKey(3), wxT("1|") + USB_B); // after a gap: never read

    EXPECT_EQ(Dialog().GetTitle(), wxT("VISA Sensor Configuration"));
    EXPECT_EQ(Dialog().GetName(), wxT("dialog"));
    const std::vector<std::pair<int, const wxChar*>> buttons = {{ID_VISA_FIND_USB, wxT("Find USB Sensors")},
                                                                {ID_VISA_ADD, wxT("Add...")},
                                                                {ID_VISA_EDIT, wxT("Edit")},
                                                                {ID_VISA_REMOVE, wxT("Remove")},
                                                                {ID_VISA_REMOVE_ALL, wxT("Remove All")},
                                                                {wxID_OK, wxT("OK")}};
    for (const auto& button : buttons)
    {
        // The cast gives null both for a missing id and for a control that is no button, so one
        // assertion covers both.
        wxButton* control = wxDynamicCast(Dialog().FindWindow(button.first), wxButton);
        ASSERT_NE(control, nullptr) << button.first;
        EXPECT_EQ(control->GetLabel(), button.second);
    }
    ASSERT_EQ(List().GetColumnCount(), 2u);
    EXPECT_EQ(List().GetColumn(0)->GetTitle(), wxT("Use"));
    EXPECT_EQ(List().GetColumn(1)->GetTitle(), wxT("Name"));
    EXPECT_EQ(List().GetId(), ID_VISA_LIST);
    EXPECT_EQ(Rows(), (RowList{{true, USB_A}, {false, LAN_A}}));
}

// The typed text has spaces around it and small letters; the row must have neither. One prompt and
// no box show that the answer was accepted at the first attempt.
TEST_F(VisaSensorConfigDlgTest, AddAsksForAResourceAndListsItInUpperCaseNotInUse)
{
    Store({{true, USB_A}});
    m_entry.Script({wxT("  tcpip0::10.0.0.6::hislip0::instr  ")});
    Click(ID_VISA_ADD);
    EXPECT_EQ(Rows(), (RowList{{true, USB_A}, {false, wxT("TCPIP0::10.0.0.6::HISLIP0::INSTR")}}));
    ASSERT_EQ(m_entry.Prompts().size(), 1u);
    EXPECT_EQ(m_entry.Prompts()[0].message, wxT("Enter VISA Resource of the\nSensor which is to be added:"));
    EXPECT_EQ(m_entry.Prompts()[0].caption, wxT("Add Sensor"));
    EXPECT_EQ(m_entry.Prompts()[0].proposal, wxT(""));
    EXPECT_TRUE(m_boxes.Boxes().empty());
    // Nothing is stored before OK.
    EXPECT_EQ(StoredRows(), (RowList{{true, USB_A}}));
}

TEST_F(VisaSensorConfigDlgTest, AddRefusesConflictsWithTheirMessageAndAsksAgain)
{
    const struct
    {
        // Both the stored start of the case and the rows expected at its end, with the answer
        // appended if it is accepted.
        RowList listed;
        const wxChar* answer;
        const wxChar* message; // null: added
    } cases[] = {
        {{{true, USB_A}},
         wxT("USB0::2942::0x0109::100123::INSTR"),
         wxT("Error: USB0::2942::0X0109::100123::INSTR\n\nResource already exists")},
        {{{true, USB_A}},
         wxT("USB::0x0B7E::0x00E1::7::INSTR"),
         wxT("Error: USB::0X0B7E::0X00E1::7::INSTR\n\nProduct ID wrong (maybe from KYL-Qxx sensor)")},
        {{{true, USB_A}},
         wxT("USB0::0::0x0109::7::INSTR"),
         wxT("Error: USB0::0::0X0109::7::INSTR\n\nNo Vendor ID given")},
        {{{true, USB_A}},
         wxT("USB0::0x0B7E::0::7::INSTR"),
         wxT("Error: USB0::0X0B7E::0::7::INSTR\n\nNo Product ID given")},
        {{{true, LAN_A}},
         wxT("TCPIP0::10.00.0.005::hislip0::INSTR"),
         wxT("Error: TCPIP0::10.00.0.005::HISLIP0::INSTR\n\nThis host is already defined")},
        {{{true, LAN_A}}, wxT("TCPIP0:10.0.0.7"), wxT("Error: TCPIP0:10.0.0.7\n\nResource is invalid")},
        {{{true, USB_A}},
         wxT("USB0::0x0B7E::0x0109::"),
         wxT("Error: USB0::0X0B7E::0X0109::\n\nResource is invalid")},
        {{{true, USB_A}},
         wxT("GPIB0::5::INSTR"),
         wxT("Cannot add: Resource: GPIB0::5::INSTR\n\nOnly USB and TCPIP resources allowed\n")},
        // No conflict: octal 010 is 8; other interfaces; another serial number.
        {{{true, wxT("TCPIP0::10.0.0.10::HISLIP0::INSTR")}},
         wxT("TCPIP0::10.0.0.010::hislip0::INSTR"),
         nullptr},
        {{{true, USB_A}}, wxT("USB1::0x0B7E::0x0109::100123::INSTR"), nullptr},
        {{{true, USB_A}}, wxT("USB0::0x0B7E::0x0109::100124::INSTR"), nullptr},
        {{{true, USB_A}}, wxT("TCPIP0::10.0.0.5::hislip0::INSTR"), nullptr},
        {{{true, USB_A}}, wxT("USB0::0x0AAD::0x0010::1::INSTR"), nullptr}, // another maker's ids
        // A low product id is only a conflict next to a listed sensor.
        {{}, wxT("USB::0x0B7E::0x00E1::7::INSTR"), nullptr},
    };
    for (const auto& test : cases)
    {
        SCOPED_TRACE(wxString(test.answer).ToStdString());
        // One dialog serves all the cases, so list and store are emptied first. Without deleting
        // the group, the last case, which stores no rows, would still find the row of the case
        // before it.
        Dialog().GetList()->DeleteAllItems();
        m_store.Config().DeleteGroup(wxT("/MEVA"));
        Store(test.listed);
        Dialog().FillList();
        // Fresh recorders for each case, so the counts below start at zero. They take over from
        // the fixture's own presenters.
        HvTest::CRecordingMessageBoxes boxes;
        CScriptedTextEntry entry;
        entry.Script({test.answer});
        Click(ID_VISA_ADD);

        RowList expected = test.listed;
        if (!test.message)
        {
            // The answers in the table have no surrounding spaces, so upper case is the only
            // change to expect. New rows start unticked.
            expected.emplace_back(false, wxString(test.answer).Upper());
            EXPECT_TRUE(boxes.Boxes().empty());
            EXPECT_EQ(entry.Prompts().size(), 1u);
        }
        else
        {
            // Fatal, because the next lines index the first box.
            ASSERT_EQ(boxes.Boxes().size(), 1u);
            EXPECT_EQ(boxes.Boxes()[0].caption + wxT(": ") + boxes.Boxes()[0].text, test.message);
            EXPECT_TRUE(boxes.Boxes()[0].style & wxOK);
            // Asked again with the refused answer; the empty answer ends it.
            ASSERT_EQ(entry.Prompts().size(), 2u);
            // The proposal is the text as typed, while the message shows it in upper case:
            // "hislip0" is offered again although the box said "HISLIP0".
            EXPECT_EQ(entry.Prompts()[1].proposal, test.answer);
        }
        // For a refused answer the expected rows are the listed ones, so this also shows that
        // nothing was added.
        EXPECT_EQ(Rows(), expected);
    }
}

// The list starts empty, so there is no row to compare with and only the check of the resource
// itself can refuse. The first answer has a single colon after USB0, the second has no host. One
// click goes through all three answers.
TEST_F(VisaSensorConfigDlgTest, AResourceThatFailsTheChecksIsNeverListedNotEvenAsTheFirstRow)
{
    m_entry.Script({wxT("USB0:0x0B7E::0x0109::1"), wxT("TCPIP0"), wxT("TCPIP0::10.0.0.6::hislip0::INSTR")});
    Click(ID_VISA_ADD);
    EXPECT_EQ(BoxTexts(), (std::vector<wxString>{wxT("Error: USB0:0X0B7E::0X0109::1\n\nResource is invalid"),
                                                 wxT("Error: TCPIP0\n\nResource is invalid")}));
    // So later additions are still checked against valid rows only.
    EXPECT_EQ(Rows(), (RowList{{false, wxT("TCPIP0::10.0.0.6::HISLIP0::INSTR")}}));
    m_entry.Script({wxT("USB0::0x0B7E::0x0109::5::INSTR")});
    Click(ID_VISA_ADD);
    EXPECT_EQ(List().GetItemCount(), 2u);
}

// The first answer spells USB_A differently: 2942 is 0x0B7E, 0x109 is 0x0109 and the serial number
// is the same. It is refused because of row 0. Unlike Add, the message here shows the text as
// typed, and only the accepted answer is trimmed and put in upper case.
TEST_F(VisaSensorConfigDlgTest, EditChecksTheAnswerAgainstTheOtherRowsAndKeepsTheUseFlag)
{
    Store({{true, USB_A}, {true, USB_B}});
    List().SelectRow(1);
    m_entry.Script({wxT("usb0::2942::0x109::100123::instr"), wxT(" usb0::0x0b7e::0x0109::100789::instr ")});
    Click(ID_VISA_EDIT);

    ASSERT_EQ(m_entry.Prompts().size(), 2u);
    EXPECT_EQ(m_entry.Prompts()[0].message, wxT("Change VISA Resource of the Sensor:"));
    EXPECT_EQ(m_entry.Prompts()[0].caption, wxT("Edit"));
    EXPECT_EQ(m_entry.Prompts()[0].proposal, USB_B);
    EXPECT_EQ(m_entry.Prompts()[1].proposal, wxT("usb0::2942::0x109::100123::instr"));
    EXPECT_EQ(BoxTexts(), std::vector<wxString>{
                              wxT("Error: usb0::2942::0x109::100123::instr\n\nResource already exists")});
    EXPECT_EQ(Rows(), (RowList{{true, USB_A}, {true, wxT("USB0::0X0B7E::0X0109::100789::INSTR")}}));

    // The row compared with itself is no conflict; an empty answer changes nothing.
    m_entry.Script({USB_B});
    // Row 1 is still selected after the first edit, so this click works on it again.
    Click(ID_VISA_EDIT);
    EXPECT_EQ(Rows()[1].second, USB_B.Upper());
    // Blanks are trimmed away first, so this counts as an empty answer and ends the edit without a
    // message.
    m_entry.Script({wxT("   ")});
    Click(ID_VISA_EDIT);
    EXPECT_EQ(Rows()[1].second, USB_B.Upper());
}

// With a single row there is no other to compare with, yet the answer must still be checked. GPIB
// gets the general "Resource is invalid" here, not the longer text that Add shows.
TEST_F(VisaSensorConfigDlgTest, EditOfTheOnlyRowStillRefusesAnInvalidResource)
{
    Store({{false, USB_A}});
    List().SelectRow(0);
    m_entry.Script({wxT("GPIB0::5::INSTR"), wxT("TCPIP0::10.0.0.9::hislip0::INSTR")});
    Click(ID_VISA_EDIT);
    EXPECT_EQ(BoxTexts(), std::vector<wxString>{wxT("Error: GPIB0::5::INSTR\n\nResource is invalid")});
    EXPECT_EQ(Rows(), (RowList{{false, wxT("TCPIP0::10.0.0.9::HISLIP0::INSTR")}}));
}

// The event is sent to the list and travels up to the dialog, as a double click would. LAN_A is in
// upper case already, so the row equals it exactly.
TEST_F(VisaSensorConfigDlgTest, ActivatingARowEditsIt)
{
    Store({{true, USB_A}});
    List().SelectRow(0);
    m_entry.Script({LAN_A});
    wxDataViewEvent activated(wxEVT_DATAVIEW_ITEM_ACTIVATED, &List(), List().RowToItem(0));
    List().ProcessWindowEvent(activated);
    EXPECT_EQ(Rows(), (RowList{{true, LAN_A}}));
}

// The same checks as for Add apply, but a refused device is skipped without a box. 0x00E1 is
// refused because USB_A is listed; the device on USB1 counts as a new one. Found rows are listed
// unticked and in upper case.
TEST_F(VisaSensorConfigDlgTest, FindUsbSensorsAddsNewValidResourcesSilently)
{
    CFakeVisa fake;
    fake.AddDevice(std::string(USB_A.mb_str()));        // already listed
    fake.AddDevice("USB0::0x0B7E::0x00E1::5::INSTR");   // product id of another family
    fake.AddDevice("TCPIP0::10.0.0.8::hislip0::INSTR"); // not on a USB bus
    fake.AddDevice("USB0::0x0B7E::0x0109::100999::INSTR");
    fake.AddDevice("USB1::0x0b7e::0x0109::100111::INSTR");
    Store({{true, USB_A}});

    Click(ID_VISA_FIND_USB);
    EXPECT_EQ(Rows(), (RowList{{true, USB_A},
                               {false, wxT("USB0::0X0B7E::0X0109::100999::INSTR")},
                               {false, wxT("USB1::0X0B7E::0X0109::100111::INSTR")}}));
    EXPECT_TRUE(m_boxes.Boxes().empty());
    EXPECT_EQ(fake.Log().front(), "viOpenDefaultRM");
    // In VISA's search patterns ? is any character and * repeats it, so this asks for every name
    // that begins with USB.
    EXPECT_EQ(fake.Log()[1], "viFindRsrc USB?*");
    // Whatever the search opened must be closed again by the time the click returns.
    EXPECT_EQ(fake.OpenObjectCount(), 0);
}

// A device is added on purpose: the empty list then shows that the search could not run, not that
// there was nothing to find.
TEST_F(VisaSensorConfigDlgTest, FindUsbSensorsWithoutVisaFindsAndSaysNothing)
{
    CFakeVisa fake(CFakeVisa::WITHOUT_CLEAR);
    fake.AddDevice("USB0::0x0B7E::0x0109::100999::INSTR");
    Click(ID_VISA_FIND_USB);
    EXPECT_EQ(List().GetItemCount(), 0u);
    EXPECT_TRUE(m_boxes.Boxes().empty());
}

// After row 1 is removed the rows below it move up. The single box counted after the first Remove
// All also proves that Remove itself asked nothing.
TEST_F(VisaSensorConfigDlgTest, RemoveDeletesTheSelectedRowAndRemoveAllAsksFirst)
{
    Store({{true, USB_A}, {false, USB_B}, {true, LAN_A}});
    List().SelectRow(1);
    Click(ID_VISA_REMOVE);
    EXPECT_EQ(Rows(), (RowList{{true, USB_A}, {true, LAN_A}}));

    m_boxes.SetAnswer(wxNO);
    Click(ID_VISA_REMOVE_ALL);
    EXPECT_EQ(List().GetItemCount(), 2u);
    ASSERT_EQ(m_boxes.Boxes().size(), 1u);
    EXPECT_EQ(m_boxes.Boxes()[0].text, wxT("Do you want to remove all sensor resources?"));
    EXPECT_EQ(m_boxes.Boxes()[0].caption, wxT("Confirm"));
    EXPECT_TRUE(m_boxes.Boxes()[0].style & wxYES_NO);
    // With No as the default button, pressing Enter by habit keeps the list.
    EXPECT_TRUE(m_boxes.Boxes()[0].style & wxNO_DEFAULT);

    m_boxes.SetAnswer(wxYES);
    Click(ID_VISA_REMOVE_ALL);
    EXPECT_EQ(List().GetItemCount(), 0u);
}

TEST_F(VisaSensorConfigDlgTest, IdleTimeEnablesTheButtonsThatHaveSomethingToActOn)
{
    auto enabled = [&](int id) { return Dialog().FindWindow(id)->IsEnabled(); };
    // Sends one idle event straight to the dialog instead of waiting for a real one. The buttons
    // are updated only then, so each change below needs a call of idle() before the checks.
    auto idle = [&]()
    {
        wxIdleEvent event;
        Dialog().ProcessWindowEvent(event);
    };
    idle();
    EXPECT_FALSE(enabled(ID_VISA_REMOVE_ALL));
    EXPECT_FALSE(enabled(ID_VISA_REMOVE));
    EXPECT_FALSE(enabled(ID_VISA_EDIT));

    Store({{true, USB_A}});
    // Filling the list selects nothing, so Remove All has rows to act on while Remove and Edit
    // have no target.
    Dialog().FillList();
    idle();
    EXPECT_TRUE(enabled(ID_VISA_REMOVE_ALL));
    EXPECT_FALSE(enabled(ID_VISA_REMOVE));
    EXPECT_FALSE(enabled(ID_VISA_EDIT));

    List().SelectRow(0);
    idle();
    EXPECT_TRUE(enabled(ID_VISA_REMOVE));
    EXPECT_TRUE(enabled(ID_VISA_EDIT));
    EXPECT_TRUE(enabled(ID_VISA_FIND_USB));
    EXPECT_TRUE(enabled(ID_VISA_ADD));
}

// Five stored rows become four: two are removed, one is added. Key 3 must be overwritten and key 4
// deleted, or the old entry would be read again as a fifth sensor.
TEST_F(VisaSensorConfigDlgTest, OkStoresTheRowsAndDeletesTheEntriesAfterThem)
{
    RowList five;
    for (int index = 0; index < 5; ++index)
        five.emplace_back(true, wxString::Format(wxT("USB0::0x0B7E::0x0109::%d::INSTR"), index));
    Store(five);
    // The last row goes first, so index 3 still means the same row for the second removal.
    List().SelectRow(4);
    Click(ID_VISA_REMOVE);
    List().SelectRow(3);
    Click(ID_VISA_REMOVE);
    List().SetToggleValue(false, 0, 0);
    m_entry.Script({wxT("tcpip0::10.0.0.6::hislip0::instr")});
    Click(ID_VISA_ADD);
    // The arguments are value, row and column. The new row came in at index 3 unticked, and
    // ticking it lets the stored "1|" prove that the flag is taken from the list.
    List().SetToggleValue(true, 3, 0);

    Click(wxID_OK);
    EXPECT_EQ(Dialog().GetReturnCode(), wxID_OK);
    // Read back through a reopened configuration. The default "?" cannot be mistaken for an entry,
    // so a missing key shows up plainly. Rows that came from the store keep their 0x, since only
    // typed text is put in upper case.
    const auto stored = m_store.Reopen();
    EXPECT_EQ(stored->Read(GetVisaSensorKey(0), wxT("?")), wxT("0|USB0::0x0B7E::0x0109::0::INSTR"));
    EXPECT_EQ(stored->Read(GetVisaSensorKey(1), wxT("?")), wxT("1|USB0::0x0B7E::0x0109::1::INSTR"));
    EXPECT_EQ(stored->Read(GetVisaSensorKey(2), wxT("?")), wxT("1|USB0::0x0B7E::0x0109::2::INSTR"));
    EXPECT_EQ(stored->Read(GetVisaSensorKey(3), wxT("?")), wxT("1|TCPIP0::10.0.0.6::HISLIP0::INSTR"));
    for (int index = 4; index < VISA_SENSOR_ENTRY_COUNT; ++index)
        EXPECT_FALSE(stored->HasEntry(GetVisaSensorKey(index))) << index;
}

// Both ways out run against the same dialog object, which survives being closed. Each round first
// makes an unsaved addition and an unsaved change of a flag, so there is something to undo.
TEST_F(VisaSensorConfigDlgTest, CloseBoxAndEscapeCancelLeavingTheStoreAsItWas)
{
    Store({{true, USB_A}});
    for (const bool byEscape : {false, true})
    {
        SCOPED_TRACE(byEscape ? "Escape" : "close box");
        // The first round leaves wxID_CANCEL behind. Without this reset the second would pass even
        // if Escape did nothing.
        Dialog().SetReturnCode(0);
        m_entry.Script({LAN_A});
        Click(ID_VISA_ADD);
        List().SetToggleValue(false, 0, 0);
        ASSERT_EQ(List().GetItemCount(), 2u);

        if (byEscape)
        {
            // The toolkit offers a key to the window as a character hook before normal key
            // handling, and dialogs take Escape there.
            wxKeyEvent escape(wxEVT_CHAR_HOOK);
            escape.m_keyCode = WXK_ESCAPE;
            Dialog().ProcessWindowEvent(escape);
        }
        else
        {
            Dialog().Close();
        }
        EXPECT_EQ(Dialog().GetReturnCode(), wxID_CANCEL);
        // The rows return to the stored state, which is unchanged.
        EXPECT_EQ(Rows(), (RowList{{true, USB_A}}));
        EXPECT_EQ(StoredRows(), (RowList{{true, USB_A}}));
    }
}

// The help request starts at the list and has to travel up to the dialog, which asks for its topic
// exactly once.
TEST_F(VisaSensorConfigDlgTest, HelpOpensItsTopic)
{
    std::vector<int> topics;
    SetHelpTopicHandler([&](int topic) { topics.push_back(topic); });
    wxHelpEvent help(wxEVT_HELP, ID_VISA_LIST);
    help.SetEventObject(&List());
    List().ProcessWindowEvent(help);
    // The handler holds a reference to the local vector, so it is removed before that goes out of
    // scope.
    SetHelpTopicHandler({});
    EXPECT_EQ(topics, std::vector<int>{6033});
}

// Needs no dialog or display. Parts follow C's number prefixes: 0x0A is 10 and 010 is octal 8. A
// host stays as written unless it has exactly four valid parts: 256 is too large, 09 is not octal,
// and an empty part or a fifth one also rules it out.
TEST(VisaResourceTextTest, NumericHostsAreComparedPartByPartAsNumbers)
{
    const std::vector<std::pair<const wxChar*, const wxChar*>> cases = {
        {wxT("10.00.0.005"), wxT("10.0.0.5")}, {wxT("10.0.0.010"), wxT("10.0.0.8")},
        {wxT("0x0A.0.0.1"), wxT("10.0.0.1")},  {wxT("10.0.0.256"), wxT("10.0.0.256")},
        {wxT("10..0.1"), wxT("10..0.1")},      {wxT("10.0.0."), wxT("10.0.0.")},
        {wxT("10.0.0.09"), wxT("10.0.0.09")},  {wxT("SENSOR.LAB.EXAMPLE"), wxT("SENSOR.LAB.EXAMPLE")},
        {wxT("1.2.3.4.5"), wxT("1.2.3.4.5")},
    };
    for (const auto& test : cases)
        EXPECT_EQ(CVisaSensorConfigDlg::NormalizeHost(test.first), test.second) << test.first;
}

TEST(VisaResourceTextTest, ResourcePartsAndComparisons)
{
    SVisaResourceParts parts;
    ASSERT_TRUE(CVisaSensorConfigDlg::ParseResource(wxT("usb0::0x0b7e::0x0109::abc::instr"), parts));
    EXPECT_EQ(parts.Interface, wxT("USB0"));
    EXPECT_EQ(parts.VendorId, 0x0B7E);
    EXPECT_EQ(parts.ProductId, 0x0109);
    EXPECT_EQ(parts.SerialNumber, wxT("ABC"));
    // The interface may lack its number and the ending may be missing. The leading 010 is octal,
    // hence host 8.0.0.1.
    ASSERT_TRUE(CVisaSensorConfigDlg::ParseResource(wxT("TCPIP::010.0.0.1::hislip0"), parts));
    EXPECT_EQ(parts.Host, wxT("8.0.0.1"));
    // The refused forms in turn: a digit that is not hexadecimal, an empty vendor id, a number too
    // large to hold, and an interface that is neither USB nor TCPIP.
    EXPECT_FALSE(CVisaSensorConfigDlg::ParseResource(wxT("USB0::0x0B7E::0x01G9::1::INSTR"), parts));
    EXPECT_FALSE(CVisaSensorConfigDlg::ParseResource(wxT("USB0::::0x0109::1::INSTR"), parts));
    EXPECT_FALSE(CVisaSensorConfigDlg::ParseResource(wxT("USB0::99999999999999999999::0x0109::1"), parts));
    EXPECT_FALSE(CVisaSensorConfigDlg::ParseResource(wxT("ASRL1::INSTR"), parts));

    // The expected result is 0 for no conflict, 1 when one text cannot be parsed, 32 for the same
    // USB device and 4 for the same host. An interface without a number equals number 0, so USB
    // matches USB0 and TCPIP matches TCPIP0, and hosts are compared without regard to case.
    const struct
    {
        const wxChar* first;
        const wxChar* second;
        int result;
    } cases[] = {
        {wxT("USB0::1::2::3"), wxT("USB0:1::2::3"), 1},
        {wxT("USB0::0xB7E::300::1"), wxT("USB1::0xB7E::300::1"), 0},
        {wxT("USB::0xB7E::300::1"), wxT("USB0::0xB7E::0454::1"), 32}, // 0454 octal is 300
        {wxT("USB0::0xB7E::300::1"), wxT("USB0::0xB7F::300::1"), 0},
        {wxT("TCPIP0::h::hislip0"), wxT("TCPIP::H::INSTR"), 4},
        {wxT("TCPIP0::h1"), wxT("USB0::0xB7E::300::1"), 0},
    };
    for (const auto& test : cases)
        EXPECT_EQ(CVisaSensorConfigDlg::CompareResources(test.first, test.second), test.result)
            << test.second;
    EXPECT_EQ(CVisaSensorConfigDlg::GetResourceErrorText(2),
              wxT("Resource has wrong interface (only USB and TCPIP allowed)"));
    // In bits 3 would be 1 and 2 together, yet it gets the fallback text: a code is looked up as a
    // whole value, not as a set of flags.
    EXPECT_EQ(CVisaSensorConfigDlg::GetResourceErrorText(3), wxT("Unknown error"));
}
