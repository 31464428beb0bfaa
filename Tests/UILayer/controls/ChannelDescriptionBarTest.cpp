// Channel description bar under the test display: layout, arrows and
// scrolling, status popups and announcements; the status icon set.
#include "ChannelDescriptionBar.h"

#include "ColourScheme.h"
#include "GuiEvents.h"
#include "PopupMessage.h"
#include "TestDisplay.h"

#include <gtest/gtest.h>
#include <wx/dcmemory.h>
#include <wx/evtloop.h>
#include <wx/frame.h>

#include <algorithm>
#include <atomic>
#include <memory>

using HvZOR::CChannelDescriptionBar;
using HvZOR::CChannelDescriptionEntry;
using HvZOR::CChannelStatusMessage;
using HvZOR::CPopupMessage;
using HvZOR::CUIStatusIconSet;

namespace
{
// A clock that stands still until a test advances it, so that "the same second" does not depend on
// how fast the machine runs.
class CFixedClock : public HvZOR::IMessageClock
{
public:
    std::int64_t GetSeconds() const override { return seconds.load(); }
    mutable std::atomic<std::int64_t> seconds{1000};
};

// A record that carries nothing but text. The first line of the text becomes the heading of the
// popup.
CChannelStatusMessage TextRecord(const wxString& text)
{
    return CChannelStatusMessage(wxArrayLong(), text, -1);
}

class ChannelDescriptionBarTest : public testing::Test
{
protected:
    static constexpr int WIDTH = 300;
    static constexpr int HEIGHT = 40;

    void SetUp() override
    {
        ASSERT_TRUE(HvTest::HasDisplay());
        // Makes m_loop the active event loop for the test's lifetime, since no application main
        // loop runs here.
        if (!m_activator)
            m_activator = std::make_unique<wxEventLoopActivator>(&m_loop);
        m_frame = new wxFrame(nullptr, wxID_ANY, wxS("Bar"), wxPoint(60, 60), wxSize(WIDTH + 100, 200));
        m_bar =
            new CChannelDescriptionBar(m_frame, wxID_ANY, wxPoint(0, 0), wxSize(WIDTH, HEIGHT), 0, *wxBLACK);
        m_frame->Show();
        HvTest::DispatchPendingEvents();
        // A wxFrame stretches its only child over its whole client area, so the bar gets its size
        // back once the frame is shown and the events are served. The tests compute arrow
        // positions from WIDTH and HEIGHT.
        m_bar->SetSize(0, 0, WIDTH, HEIGHT);
        m_clock = std::make_shared<CFixedClock>();
        m_bar->SetClock(m_clock);
    }
    void TearDown() override
    {
        // A test may end with its popup still open; it is closed while the bar it belongs to still
        // exists.
        if (CPopupMessage* popup = CPopupMessage::FindPopup(m_bar))
            popup->Close();
        m_frame->Destroy();
        HvTest::DispatchPendingEvents();
    }

    // What a paint does, on a memory DC of the bar's size.
    void Paint()
    {
        // Drawing also fills in the layout: a status icon's rectangle is empty until the first
        // paint. Tests therefore call this before they read arrow, entry or icon rectangles, and
        // again after a change. The bitmap is declared before the DC so that it outlives it.
        wxBitmap bitmap(WIDTH, HEIGHT);
        wxMemoryDC dc(bitmap);
        m_bar->DrawBar(dc);
    }
    void Mouse(wxEventType type, const wxPoint& position, bool leftDown = false)
    {
        // The event goes straight to the bar's handler and is finished on return; the real pointer
        // does not move. A new wxMouseEvent reports no button as held, so leftDown has to be set
        // by hand.
        wxMouseEvent event(type);
        event.SetPosition(position);
        event.m_leftDown = leftDown;
        event.SetEventObject(m_bar);
        m_bar->GetEventHandler()->ProcessEvent(event);
    }
    wxString PopupHeading() const
    {
        CPopupMessage* popup = CPopupMessage::FindPopup(m_bar);
        // No popup and a popup without text both give an empty string, so a missing popup fails
        // the comparison instead of crashing the test.
        if (!popup || popup->GetMessageCtrl()->GetRuns().GetCount() == 0)
            return wxString();
        return popup->GetMessageCtrl()->GetRuns().Item(0).m_heading;
    }
    void AddWideEntries()
    {
        // Two entries with two info lines each are meant to be wider than the bar; the scrolling
        // test asserts that before it relies on it.
        for (int channel = 0; channel < 2; ++channel)
        {
            CChannelDescriptionEntry entry(channel, wxString::Format("Channel %c", 'A' + channel), wxS("pk"),
                                           wxS("1"));
            entry.AddInfoLine(wxS("Frequency"), wxS("1.000 GHz"));
            entry.AddInfoLine(wxS("Offset"), wxS("0.00 dB"));
            m_bar->AddChannelEntry(entry);
        }
    }

    wxGUIEventLoop m_loop;
    // Declared after m_loop so that it is destroyed first and the previous loop is active again
    // before m_loop goes away.
    std::unique_ptr<wxEventLoopActivator> m_activator;
    // Owned by the toolkit and freed through Destroy in TearDown, together with its child, the
    // bar.
    wxFrame* m_frame = nullptr;
    CChannelDescriptionBar* m_bar = nullptr;
    // Shared with the bar, so a test can move the bar's time on.
    std::shared_ptr<CFixedClock> m_clock;
};
} // namespace

TEST_F(ChannelDescriptionBarTest, HoldingTheRightArrowScrolls15Then7Every40MsUpToTheEnd)
{
    AddWideEntries();
    Paint();
    // The two arrows take 13 pixels each, which leaves 274 of the 300 for entries; content 400
    // wide could scroll by 126. The check for more than 30 leaves room for the first jump of 15
    // and some timer steps.
    const int maxOffset = m_bar->GetContentWidth() - (WIDTH - 26);
    ASSERT_GT(maxOffset, 30);
    EXPECT_TRUE(m_bar->GetLeftArrowRect().IsEmpty());
    EXPECT_EQ(wxRect(WIDTH - 13, 0, 13, HEIGHT), m_bar->GetRightArrowRect());

    // x 294 lies in the right arrow's strip, which starts at 287. The press itself scrolls by 15,
    // before any timer event has been served.
    Mouse(wxEVT_LEFT_DOWN, {WIDTH - 6, HEIGHT / 2}, true);
    EXPECT_EQ(15, m_bar->GetScrollOffset());
    EXPECT_TRUE(m_bar->GetScrollTimer().IsRunning());
    EXPECT_EQ(40, m_bar->GetScrollTimer().GetInterval());
    // Every tick adds 7 pixels (a slow test machine may serve several ticks
    // between two looks) until the end, content width - (W - 26).
    std::vector<int> seen;
    ASSERT_TRUE(HvTest::WaitUntil(
        [&]
        {
            seen.push_back(m_bar->GetScrollOffset());
            return seen.back() == maxOffset;
        },
        std::chrono::milliseconds(30000)));
    for (int offset : seen)
    {
        // The last step is cut short at the end, so only the offsets before it have to be 15 plus
        // a multiple of 7, such as 15, 22 and 29.
        if (offset != maxOffset)
        {
            EXPECT_EQ(0, (offset - 15) % 7) << offset;
        }
    }
    // It stays at the end while the button is held.
    HvTest::WaitUntil([] { return false; }, std::chrono::milliseconds(100));
    // The 100 ms wait spans two timer intervals of 40 ms, so a tick that went past the end would
    // show here.
    EXPECT_EQ(maxOffset, m_bar->GetScrollOffset());

    Mouse(wxEVT_LEFT_UP, {WIDTH - 6, HEIGHT / 2});
    EXPECT_FALSE(m_bar->GetScrollTimer().IsRunning());
    Paint();
    EXPECT_FALSE(m_bar->GetLeftArrowRect().IsEmpty());
    EXPECT_TRUE(m_bar->GetRightArrowRect().IsEmpty());

    // The left arrow scrolls back; leaving the window stops it.
    Mouse(wxEVT_LEFT_DOWN, {6, HEIGHT / 2}, true);
    // A press on the left arrow makes the same first jump of 15, in the other direction.
    EXPECT_EQ(maxOffset - 15, m_bar->GetScrollOffset());
    Mouse(wxEVT_LEAVE_WINDOW, {-5, HEIGHT / 2});
    EXPECT_FALSE(m_bar->GetScrollTimer().IsRunning());
}

TEST_F(ChannelDescriptionBarTest, NarrowEntriesGetNoArrowsAndAPaintTakesTheOffsetBack)
{
    m_bar->AddChannelEntry(CChannelDescriptionEntry(0, wxS("A"), wxString(), wxString()));
    Paint();
    EXPECT_TRUE(m_bar->GetLeftArrowRect().IsEmpty());
    EXPECT_TRUE(m_bar->GetRightArrowRect().IsEmpty());
    // A press where the right arrow would be must not scroll while there is no arrow.
    Mouse(wxEVT_LEFT_DOWN, {WIDTH - 6, HEIGHT / 2}, true);
    Mouse(wxEVT_LEFT_UP, {WIDTH - 6, HEIGHT / 2});
    EXPECT_EQ(0, m_bar->GetScrollOffset());

    // Entries replaced by narrower ones while scrolled.
    m_bar->ClearChannelEntries();
    AddWideEntries();
    Paint();
    // Leaves an offset that is too large for the single narrow entry added next. The offset is
    // checked only after the paint, which brings it back to 0.
    m_bar->ScrollEntries(200, CChannelDescriptionBar::SCROLL_RIGHT);
    m_bar->ClearChannelEntries();
    m_bar->AddChannelEntry(CChannelDescriptionEntry(0, wxS("A"), wxString(), wxString()));
    Paint();
    EXPECT_EQ(0, m_bar->GetScrollOffset());
}

TEST_F(ChannelDescriptionBarTest, EntryLayoutFollowsConnectorAndInfoColumns)
{
    wxBitmap bitmap(10, 10);
    wxMemoryDC measure(bitmap);
    // Must be the font the bar draws with, or the expected widths below would not match. The
    // bitmap's size has no influence on text extents.
    measure.SetFont(CColourScheme::GetScheme()->GetFont(12));
    auto width = [&](const wxString& text) { return measure.GetTextExtent(text).x; };

    // Three pairs: two columns, the second with one row. A column is as wide
    // as its longer label and value by character count ("iiii" over "WW").
    CChannelDescriptionEntry info(0, wxString(), wxString(), wxString());
    info.AddInfoLine(wxS("WW"), wxS("1"));
    info.AddInfoLine(wxS("iiii"), wxS("22"));
    info.AddInfoLine(wxS("L"), wxS("333"));
    m_bar->AddChannelEntry(info);

    // Without a connector text neither the secondary label nor the trailing
    // text is drawn.
    const CChannelDescriptionEntry plain(1, wxS("A"), wxS("av"), wxString());
    const CChannelDescriptionEntry noConnector(1, wxS("A"), wxS("av"), wxString(), wxS("Secondary"),
                                               wxString(), wxString(), wxString(), wxS("trailing"));
    const CChannelDescriptionEntry connected(1, wxS("A"), wxS("av"), wxString(), wxS("Secondary"), wxString(),
                                             wxString(), wxS("/"), wxString());
    m_bar->AddChannelEntry(plain);
    m_bar->AddChannelEntry(noConnector);
    m_bar->AddChannelEntry(connected);
    Paint();

    const int separator = width(wxS(":"));
    // A column is its label, 2 pixels, the colon, its value and 4 pixels. "iiii" counts as the
    // longer label with four characters against two, even if the font draws "WW" wider.
    const int firstColumn = width(wxS("iiii")) + 2 + separator + width(wxS("22")) + 4;
    const int secondColumn = width(wxS("L")) + 2 + separator + width(wxS("333")) + 4;
    // Name part: 4 + empty label + 4; columns 8 apart; 4 at the end.
    EXPECT_EQ(8 + firstColumn + 4 + 4 + secondColumn + 4 + 4, m_bar->GetChannelEntry(0)->m_entryRect.width);
    EXPECT_EQ(m_bar->GetChannelEntry(1)->m_entryRect.width, m_bar->GetChannelEntry(2)->m_entryRect.width);
    // This entry has no trailing text, so the extra width comes from the connector and the
    // secondary label.
    EXPECT_GT(m_bar->GetChannelEntry(3)->m_entryRect.width, m_bar->GetChannelEntry(1)->m_entryRect.width);
    // Entries lie side by side, 3 pixels apart, from x 16.
    EXPECT_EQ(16, m_bar->GetChannelEntry(0)->m_entryRect.x);
    // GetRight is the last pixel inside the rectangle, hence the 1 before the gap of 3: an entry
    // at 16 that is 50 wide ends at 65, and the next starts at 69.
    EXPECT_EQ(m_bar->GetChannelEntry(0)->m_entryRect.GetRight() + 1 + 3,
              m_bar->GetChannelEntry(1)->m_entryRect.x);
}

TEST_F(ChannelDescriptionBarTest, StatusCodesKeepTheirFirstRecordAndTheQueueHasNoDuplicates)
{
    CChannelDescriptionEntry entry(0, wxS("A"), wxString(), wxString());
    entry.AddStatusMessage(8, TextRecord(wxS("first")));
    entry.AddStatusMessage(8, TextRecord(wxS("second")));
    entry.AddStatusCode(9);
    // Codes and records share their index: 0 is code 8 with its first text, 1 is code 9, which was
    // added without a record.
    ASSERT_EQ(2u, entry.m_statusCodes.size());
    EXPECT_EQ(wxS("first"), entry.m_statusMessages[0].m_text);
    EXPECT_TRUE(entry.m_statusMessages[1].IsEmpty());
    EXPECT_TRUE(entry.GetStatusIconRect(8).IsEmpty()); // not drawn yet

    entry.AddSecondaryCode(9);
    entry.AddSecondaryCode(8);
    entry.AddSecondaryCode(9);
    // Codes come out in the order they were queued. The second 9 was dropped because one was still
    // waiting, and -1 reports an empty queue.
    EXPECT_EQ(9, entry.PopSecondaryCode());
    EXPECT_EQ(8, entry.PopSecondaryCode());
    EXPECT_EQ(-1, entry.PopSecondaryCode());

    entry.ClearStatusCodes();
    EXPECT_FALSE(entry.HasStatusCode(8));
}

TEST_F(ChannelDescriptionBarTest, RestingOnAnIconShowsItsRecordAtMostOnceASecond)
{
    CChannelDescriptionEntry entry(0, wxS("A"), wxString(), wxString());
    entry.AddStatusCode(10); // empty record
    entry.AddStatusMessage(8, TextRecord(wxS("Sensor error\nCheck the cable")));
    m_bar->AddChannelEntry(entry);
    Paint();
    // The rectangles are read from the bar's entry, because that is the one the paint has laid
    // out.
    const wxRect empty = m_bar->GetChannelEntry(0)->GetStatusIconRect(10);
    const wxRect error = m_bar->GetChannelEntry(0)->GetStatusIconRect(8);
    ASSERT_FALSE(error.IsEmpty());
    EXPECT_EQ(16, error.width);

    // An empty record shows nothing and does not use up the second.
    Mouse(wxEVT_MOTION, empty.GetPosition() + wxPoint(4, 4));
    EXPECT_EQ(nullptr, CPopupMessage::FindPopup(m_bar));
    Mouse(wxEVT_MOTION, error.GetPosition() + wxPoint(4, 4));
    EXPECT_EQ(wxS("Sensor error"), PopupHeading());
    // The two lines of the text become two runs.
    ASSERT_EQ(2u, CPopupMessage::FindPopup(m_bar)->GetMessageCtrl()->GetRuns().GetCount());

    CPopupMessage::FindPopup(m_bar)->Close();
    Mouse(wxEVT_MOTION, error.GetPosition() + wxPoint(5, 5));
    EXPECT_EQ(nullptr, CPopupMessage::FindPopup(m_bar)); // same second
    // Motion with a button held shows nothing either.
    ++m_clock->seconds;
    // The clock has moved on to 1001, so only the held button can keep the popup away. The same
    // motion without the button then shows it, which also proves that the held one did not use up
    // the second.
    Mouse(wxEVT_MOTION, error.GetPosition() + wxPoint(5, 5), true);
    EXPECT_EQ(nullptr, CPopupMessage::FindPopup(m_bar));
    Mouse(wxEVT_MOTION, error.GetPosition() + wxPoint(5, 5));
    EXPECT_EQ(wxS("Sensor error"), PopupHeading());
}

TEST_F(ChannelDescriptionBarTest, TwoCodesAnnouncedInOneSecondShowOnePopup)
{
    CChannelDescriptionEntry entry(0, wxS("A"), wxString(), wxString());
    entry.AddStatusMessage(8, TextRecord(wxS("Error first")));
    entry.AddStatusMessage(9, TextRecord(wxS("Warning second")));
    entry.AddSecondaryCode(8);
    entry.AddSecondaryCode(9);
    m_bar->AddChannelEntry(entry);
    Paint();
    EXPECT_TRUE(m_bar->IsAnnouncing());
    // The announcement runs from events after the paint, so they are served until it is over.
    ASSERT_TRUE(HvTest::WaitUntil([&] { return !m_bar->IsAnnouncing(); }));
    EXPECT_EQ(wxS("Error first"), PopupHeading());
    // Both codes have left the queue although only the first was shown: the second fell into the
    // same second and is not kept for later.
    EXPECT_FALSE(m_bar->GetChannelEntry(0)->HasQueuedCodes());

    // A code queued later, in a later second, is announced by the next paint.
    CPopupMessage::FindPopup(m_bar)->Close();
    // Without this step the clock would still be in the second of the first popup, and the new
    // code would show nothing.
    ++m_clock->seconds;
    m_bar->GetChannelEntry(0)->AddSecondaryCode(9);
    Paint();
    ASSERT_TRUE(HvTest::WaitUntil([&] { return !m_bar->IsAnnouncing(); }));
    EXPECT_EQ(wxS("Warning second"), PopupHeading());
}

TEST(UIStatusIconSetTest, SixteenIconsFromNinePicturesWhateverTheColour)
{
    ASSERT_TRUE(HvTest::HasDisplay());
    CUIStatusIconSet icons(*wxBLACK);
    // The picture as bytes: 768 for the colours, plus 256 for the alpha channel if there is one,
    // so that icons differing only in transparency count as different.
    auto pixels = [&](int code)
    {
        const wxImage image = icons.GetBitmap(code)->ConvertToImage();
        std::vector<unsigned char> data(image.GetData(), image.GetData() + 16 * 16 * 3);
        if (image.HasAlpha())
            data.insert(data.end(), image.GetAlpha(), image.GetAlpha() + 16 * 16);
        return data;
    };
    for (int code = 0; code < 16; ++code)
    {
        // Stops the test at a missing bitmap before the comparisons below dereference it.
        ASSERT_NE(nullptr, icons.GetBitmap(code));
        EXPECT_EQ(wxSize(16, 16), icons.GetBitmap(code)->GetSize());
    }
    // Seven pairs share a picture and codes 6 and 7 have their own, which makes nine pictures for
    // sixteen codes.
    const int sharing[][2] = {{0, 1}, {2, 3}, {4, 5}, {8, 12}, {9, 13}, {10, 14}, {11, 15}};
    for (const auto& pair : sharing)
        EXPECT_EQ(pixels(pair[0]), pixels(pair[1])) << pair[0] << " and " << pair[1];
    // One code from each pair, plus 6 and 7. No two of these may look alike.
    const int distinct[] = {0, 2, 4, 6, 7, 8, 9, 10, 11};
    for (int a : distinct)
        for (int b : distinct)
            if (a < b)
            {
                EXPECT_NE(pixels(a), pixels(b)) << a << " and " << b;
            }

    const auto before = pixels(8);
    icons.SetColour(*wxRED);
    EXPECT_EQ(before, pixels(8));
    // Valid codes run from 0 to 15. One past the end yields no bitmap, and drawing a code outside
    // the range reports a size of 0 by 0.
    EXPECT_EQ(nullptr, icons.GetBitmap(16));

    wxBitmap bitmap(40, 40);
    wxMemoryDC dc(bitmap);
    EXPECT_EQ(wxSize(0, 0), icons.DrawIcon(dc, 0, 0, 16, 20));
    EXPECT_EQ(wxSize(0, 0), icons.DrawIcon(dc, 0, 0, -1, 20));
    EXPECT_EQ(wxSize(16, 16), icons.DrawIcon(dc, 0, 0, 8, 20));
}

TEST_F(ChannelDescriptionBarTest, ABackgroundColourGivesTheIconsItsInverse)
{
    m_bar->SetBackgroundColour(wxColour(10, 200, 255));
    // Each channel is subtracted from 255: 10 gives 245, 200 gives 55 and 255 gives 0.
    EXPECT_EQ(wxColour(245, 55, 0), m_bar->GetIconSet().GetColour());
    EXPECT_EQ(wxColour(10, 200, 255), m_bar->GetBackgroundColour());
}
