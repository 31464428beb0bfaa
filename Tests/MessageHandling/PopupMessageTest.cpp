/*
 * Checks message popups from the layout of their text to their timed disappearance: line breaking,
 * size, placement within the parent, fading, restart by the mouse and replacement by a newer
 * popup. The fixture provides a parent frame and an active event loop, and ShowPopup fills, places
 * and starts a popup in that order. Popups are deleted while events are served, so the tests hold
 * weak references, which turn null on deletion, and keep serving events until that happens.
 * FindPopup shows which popup is registered for a parent.
 */
#include "PopupMessage.h"

#include "GuiEvents.h"
#include "TestDisplay.h"

#include <gtest/gtest.h>
#include <wx/evtloop.h>
#include <wx/frame.h>
#include <wx/weakref.h>

#include <chrono>
#include <memory>

using HvZOR::CFormatMessageCtrl;
using HvZOR::CPopupMessage;

namespace
{
using Clock = std::chrono::steady_clock;

wxString Repeat(char c, size_t count)
{
    return wxString(count, wxUniChar(c));
}

CFormatMessageCtrl::TextRunArray OneRun(const wxString& heading, const wxString& body)
{
    CFormatMessageCtrl::TextRunArray runs;
    runs.Add(heading, body);
    return runs;
}

class PopupMessageTest : public testing::Test
{
protected:
    // Also called from a test body to build a second parent. The activator is then kept, so the
    // loop is activated only once per fixture.
    void SetUp() override
    {
        ASSERT_TRUE(HvTest::HasDisplay());
        // Timers run from the toolkit's event loop: make one active, so that
        // serving events between checks also runs the popup's timer.
        if (!m_activator)
            m_activator = std::make_unique<wxEventLoopActivator>(&m_loop);
        m_parent = new wxFrame(nullptr, wxID_ANY, wxS("Popup parent"), wxPoint(100, 100), wxSize(400, 300));
        m_parent->Show();
        HvTest::DispatchPendingEvents();
    }
    void TearDown() override
    {
        // The pointer is null if SetUp stopped early or a test has deleted the frame itself.
        if (m_parent)
            m_parent->Destroy();
        // Destroy only schedules a frame for deletion, so events are served to let it take place.
        HvTest::DispatchPendingEvents();
    }

    // The caller does not own the returned popup, which deletes itself after its time. Hold it in
    // a wxWeakRef wherever events are served in between.
    CPopupMessage* ShowPopup(int milliseconds, const wxString& heading = wxS("Value out of range"))
    {
        auto* popup = new CPopupMessage(m_parent);
        popup->SetMessage(OneRun(heading, wxS("The sensor accepts 1 to 65536 averages.")));
        popup->PlaceAt(m_parent->GetScreenPosition() + wxPoint(20, 20));
        popup->Popup(milliseconds);
        return popup;
    }

    // Serves events until the popup is deleted; the time it took.
    static std::chrono::milliseconds WaitUntilGone(const wxWeakRef<CPopupMessage>& popup,
                                                   std::chrono::milliseconds timeout)
    {
        const auto start = Clock::now();
        // Running into the timeout is not reported here; callers check afterwards that the
        // reference is null.
        HvTest::WaitUntil([&] { return !popup; }, timeout);
        return std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start);
    }

    wxGUIEventLoop m_loop;
    // Declared after m_loop so that it is destroyed first and deactivates the loop while that
    // still exists.
    std::unique_ptr<wxEventLoopActivator> m_activator;
    wxFrame* m_parent = nullptr;
};
} // namespace

TEST(FormatMessageCtrl, BodyLinesWrapAtBlanksAndBreakLongWordsAtTheLimit)
{
    const wxString word40 = Repeat('x', 40);
    const wxString blankAt20 = Repeat('a', 20) + wxS(" ") + Repeat('b', 20); // 41 characters
    const wxString blankAt40 = Repeat('a', 40) + wxS(" ") + Repeat('b', 10);
    // A line holds up to 40 characters, and the blank it breaks at stays at its end without
    // counting: 40 letters and a blank make one line of 41. Nothing is dropped, so the lines
    // joined together give the body again.
    const struct
    {
        const char* name;
        wxString body;
        std::vector<wxString> lines;
    } cases[] = {
        {"empty", wxString(), {}},
        {"40 characters", word40, {word40}},
        {"41 with blank at 20", blankAt20, {Repeat('a', 20) + wxS(" "), Repeat('b', 20)}},
        {"blank at the limit", blankAt40, {Repeat('a', 40) + wxS(" "), Repeat('b', 10)}},
        {"41 without blank", Repeat('x', 41), {word40, wxS("x")}},
        {"100 without blank", Repeat('x', 100), {word40, word40, Repeat('x', 20)}},
        // A long word after a short one: never run back past the line start.
        {"word then long word", wxS("word ") + Repeat('x', 80), {wxS("word "), word40, word40}},
        {"sentence",
         wxS("The value is limited to the range that the sensor reports for it."),
         {wxS("The value is limited to the range that "), wxS("the sensor reports for it.")}},
    };
    for (const auto& testCase : cases)
        EXPECT_EQ(testCase.lines, CFormatMessageCtrl::SplitBodyLines(testCase.body)) << testCase.name;
}

TEST_F(PopupMessageTest, RunsSizeCountsHeadingsAndBodyLinesButNotBodyWidth)
{
    auto* popup = new CPopupMessage(m_parent);
    CFormatMessageCtrl* control = popup->GetMessageCtrl();
    const wxSize shortHeading = control->GetTextExtent(wxS("Hint"));
    const wxSize longHeading = control->GetTextExtent(wxS("Trigger level out of range"));

    CFormatMessageCtrl::TextRunArray runs;
    runs.Add(wxS("Hint"), wxString());                                                         // no body line
    // The body has 61 characters and breaks at its blank into lines of 31 and 30.
    runs.Add(wxS("Trigger level out of range"), Repeat('w', 30) + wxS(" ") + Repeat('w', 30)); // two lines
    control->SetRuns(runs);
    runs.Clear(); // the control keeps its own copies

    const wxSize size = control->GetRunsSize();
    // The width is the widest heading plus 6, whatever the body needs. The height is each
    // heading's height plus 3, and 15 for each body line, so 30 for the two lines here.
    EXPECT_EQ(longHeading.x + 6, size.x);
    EXPECT_EQ(shortHeading.y + 3 + longHeading.y + 3 + 2 * 15, size.y);
    ASSERT_EQ(2u, control->GetRuns().GetCount());
    // Popup() was not called, so the test closes the window itself.
    popup->Close();
}

TEST_F(PopupMessageTest, PlacedBeyondTheParentsRightEdgeItEndsOnePixelInside)
{
    auto* popup = new CPopupMessage(m_parent);
    popup->SetMessage(OneRun(wxS("A rather long heading for the popup"), wxString()));
    const wxSize size = popup->GetMessageCtrl()->GetRunsSize();
    const wxPoint parentPos = m_parent->GetScreenPosition();
    const wxSize parentSize = m_parent->GetSize();

    // Starting 10 pixels before the right edge, the popup would stick out and is moved left. With
    // a parent at x = 100, 400 wide, and a popup 200 wide, the result is 100 + 400 - 1 - 200 =
    // 299.
    popup->PlaceAt(wxPoint(parentPos.x + parentSize.x - 10, parentPos.y + 30));
    EXPECT_EQ(parentPos.x + parentSize.x - 1 - size.x, popup->GetPosition().x);
    EXPECT_EQ(parentPos.y + 30, popup->GetPosition().y);
    EXPECT_EQ(size, popup->GetSize());

    // The two axes are corrected separately: y is pulled up into the parent, while x already fits
    // and stays.
    popup->PlaceAt(wxPoint(parentPos.x + 5, parentPos.y + parentSize.y + 50));
    EXPECT_EQ(parentPos.x + 5, popup->GetPosition().x);
    EXPECT_EQ(parentPos.y + parentSize.y - 1 - size.y, popup->GetPosition().y);
    popup->Close();
}

TEST_F(PopupMessageTest, ClosesItselfAfterDisplayTimePlusFade)
{
    auto* raw = ShowPopup(200);
    wxWeakRef<CPopupMessage> popup(raw);
    EXPECT_TRUE(raw->IsShown());
    EXPECT_TRUE(raw->IsEnabled());
    EXPECT_EQ(raw, CPopupMessage::FindPopup(m_parent));

    const auto start = Clock::now();
    // The fade starts after the display time...
    ASSERT_TRUE(HvTest::WaitUntil([&] { return popup && popup->GetOpacity() < 255; }));
    // ...and the popup is gone after 25 steps of 20 ms; timers only run late,
    // so it cannot be gone before 200 + 500 ms.
    WaitUntilGone(popup, std::chrono::milliseconds(5000));
    const auto total = std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start);
    EXPECT_FALSE(popup);
    EXPECT_GE(total.count(), 700);
    // Well below the 5000 ms wait, so a popup that never closes fails here too.
    EXPECT_LT(total.count(), 4000);
    EXPECT_EQ(nullptr, CPopupMessage::FindPopup(m_parent));
}

TEST_F(PopupMessageTest, MouseMotionOverTheTextMakesItOpaqueAndRestartsItsTime)
{
    auto* raw = ShowPopup(150);
    wxWeakRef<CPopupMessage> popup(raw);
    // Waits until the fade is clearly under way, so the 255 expected below can only come from the
    // motion event.
    ASSERT_TRUE(HvTest::WaitUntil([&] { return popup && popup->GetOpacity() < 200; }));

    // Motion over the text control is passed on to the popup.
    wxMouseEvent motion(wxEVT_MOTION);
    motion.SetEventObject(raw->GetMessageCtrl());
    // ProcessEvent handles the event before it returns, so the opacity can be checked without
    // serving events.
    raw->GetMessageCtrl()->GetEventHandler()->ProcessEvent(motion);
    EXPECT_EQ(255, raw->GetOpacity());

    // It waits the whole display time again before fading.
    const auto restarted = Clock::now();
    ASSERT_TRUE(HvTest::WaitUntil([&] { return popup && popup->GetOpacity() < 255; }));
    // The clock is read shortly after the motion restarted the display time, so the measured span
    // may fall slightly short of 150 ms; 140 allows for that.
    EXPECT_GE(std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - restarted).count(), 140);
    WaitUntilGone(popup, std::chrono::milliseconds(5000));
    EXPECT_FALSE(popup);
}

TEST_F(PopupMessageTest, ASecondPopupForTheSameParentClosesTheFirst)
{
    // With 5 s of display time the first popup cannot expire during the test, so its closing must
    // come from the second one.
    wxWeakRef<CPopupMessage> first(ShowPopup(5000, wxS("First")));
    auto* otherParent = new wxFrame(nullptr, wxID_ANY, wxS("Other"), wxPoint(600, 100), wxSize(200, 200));
    otherParent->Show();
    // Built by hand because ShowPopup works only with m_parent.
    auto* other = new CPopupMessage(otherParent);
    other->SetMessage(OneRun(wxS("Other window"), wxString()));
    other->PlaceAt(otherParent->GetScreenPosition());
    other->Popup(5000);

    wxWeakRef<CPopupMessage> second(ShowPopup(5000, wxS("Second")));
    // No events have been served since the second popup opened, so the first is hidden but still
    // exists.
    ASSERT_TRUE(first);
    EXPECT_FALSE(first->IsShown()); // at once, before the toolkit deletes it
    EXPECT_EQ(second.get(), CPopupMessage::FindPopup(m_parent));
    EXPECT_EQ(other, CPopupMessage::FindPopup(otherParent)); // popups of other windows stay

    HvTest::WaitUntil([&] { return !first; });
    EXPECT_FALSE(first);
    EXPECT_TRUE(second && second->IsShown());

    otherParent->Destroy();
    HvTest::DispatchPendingEvents();
}

TEST_F(PopupMessageTest, PopupDestroyedWithItsParentLeavesNoEntryBehind)
{
    // An open popup and one already closed but not yet deleted.
    ShowPopup(5000, wxS("Older"));
    // Opening this popup closes the older one, whose deletion is still pending because no events
    // are served before the parent is deleted.
    wxWeakRef<CPopupMessage> open(ShowPopup(5000, wxS("Newer")));
    // Keeps the address for the lookup after m_parent has been reset.
    wxWindow* const oldParent = m_parent;
    ASSERT_EQ(open.get(), CPopupMessage::FindPopup(oldParent));

    // Uses delete because Destroy would leave the frame alive until events are served, and the
    // checks below need it gone at once.
    delete m_parent; // destroys its popups with it, right now
    // Keeps TearDown from destroying the deleted frame, should the test end before SetUp makes a
    // new one.
    m_parent = nullptr;
    EXPECT_FALSE(open);
    EXPECT_EQ(nullptr, CPopupMessage::FindPopup(oldParent));
    HvTest::DispatchPendingEvents();

    // A later popup (possibly of a new window at the same address) must not
    // meet a stale entry.
    SetUp();
    wxWeakRef<CPopupMessage> later(ShowPopup(100));
    // Even if the new frame got the old address, the lookup must return the new popup.
    EXPECT_EQ(later.get(), CPopupMessage::FindPopup(m_parent));
    HvTest::WaitUntil([&] { return !later; });
    EXPECT_FALSE(later);
}
