/*
 * Drives a real status bar in a shown frame and checks what its sensor slots, scroll arrows and
 * task pane display. Tests fill a channel list with nodes in chosen states, hand it to
 * UpdateSensorSymbols() and read back labels, colours, tips, records and positions. A changed list
 * or node is passed to the bar again before its display is checked, while scrolling works on the
 * channels of the last update. The fixture builds frame, bar and list anew for each test, so no
 * scroll position or channel carries over.
 */
#include "UIStatusBar.h"

#include "ChannelList.h"
#include "ColourScheme.h"
#include "GuiEvents.h"
#include "MEVASensorSymbol.h"
#include "TestDisplay.h"
#include "UIArrowButton.h"

#include <gtest/gtest.h>
#include <wx/dcclient.h>
#include <wx/frame.h>
#include <wx/panel.h>
#include <wx/stattext.h>
#include <wx/tooltip.h>

#include <string>
#include <vector>

namespace
{
// Stages of a channel that AddChannel() turns into node flags: no settings, settings but not
// running, settings and running. The slots show them as red, amber and green.
enum ENodeState
{
    NOT_CONFIGURED,
    CONFIGURED,
    STARTED
};

// Owns the display objects and the channel list, and offers the helpers that read slots and press
// arrows. The bar is a child of the frame, so it goes when the frame goes.
class StatusBarSensorSymbolsTest : public testing::Test
{
protected:
    void SetUp() override
    {
        // A fatal failure here leaves SetUp() before any window exists, so m_frame stays null and
        // TearDown() has to allow for that.
        ASSERT_TRUE(HvTest::HasDisplay());
        m_frame = new wxFrame(nullptr, wxID_ANY, wxS("status bar"), wxDefaultPosition, wxSize(1000, 300));
        m_statusBar = new CUIStatusBar(m_frame);
        m_frame->SetStatusBar(m_statusBar);
        m_frame->Show();
        // Showing a frame only queues its size and paint events; they are handled here so that
        // tests start from a laid-out bar.
        HvTest::DispatchPendingEvents();
    }
    void TearDown() override
    {
        // A frame's Destroy() puts the deletion off until pending events are done, hence the
        // dispatch after it. Deleting the frame directly could leave queued events pointing at a
        // dead window.
        if (m_frame)
            m_frame->Destroy();
        HvTest::DispatchPendingEvents();
    }

    // Adds a channel to m_list and returns its node, which a test may keep to change the state
    // later. The bar learns nothing of it until UpdateSensorSymbols() is called. The tests give
    // each channel its own serial number, which also goes into the resource name and the system
    // info, so a slot's content can be traced back to its channel.
    CChannelNode* AddChannel(const char* name, const char* serial, ENodeState state, bool connected = true)
    {
        CSensorIdentification identification;
        CSensorIdentification::CopyText(identification.SensorType, "KYL-18P");
        CSensorIdentification::CopyText(identification.SerialNumber, serial);
        CSensorIdentification::CopyText(identification.ResourceName,
                                        (std::string("HVKYL::") + serial).c_str());
        identification.ConnectionType = SENSOR_CONNECTION_DRIVER;
        identification.SystemInfo = wxString::Format(wxS("Serial:%s\nSW Build:3.5.12\n"), serial);
        CChannelNode* node = m_list.AddOrMarkPresent(identification);
        node->SetConnected(connected);
        node->SetName(name);
        // Two flags carry the three stages: CONFIGURED gives settings without running, STARTED
        // gives both, NOT_CONFIGURED neither.
        node->SetHasSettings(state != NOT_CONFIGURED);
        node->RunState.Running = state == STARTED;
        return node;
    }

    wxString SlotLabel(int slot) const { return m_statusBar->GetSlotLabel(slot)->GetLabelText(); }
    // True only if panel, label and symbol are all shown. This is not the opposite of
    // SlotHidden(): a slot with just some of its parts shown fails both, so a half-updated slot
    // cannot pass either check.
    bool SlotShown(int slot) const
    {
        return m_statusBar->GetSlotPanel(slot)->IsShown() && m_statusBar->GetSlotLabel(slot)->IsShown() &&
               m_statusBar->GetSlotSymbol(slot)->IsShown();
    }
    bool SlotHidden(int slot) const
    {
        return !m_statusBar->GetSlotPanel(slot)->IsShown() && !m_statusBar->GetSlotLabel(slot)->IsShown() &&
               !m_statusBar->GetSlotSymbol(slot)->IsShown();
    }
    // Labels of the fully shown slots from left to right. Hidden slots are skipped without a gap,
    // so the result alone does not tell which slot a label stands in; tests add SlotHidden() where
    // that matters.
    std::vector<wxString> ShownLabels() const
    {
        std::vector<wxString> labels;
        for (int slot = 0; slot < CUIStatusBar::SLOT_COUNT; ++slot)
        {
            if (SlotShown(slot))
                labels.push_back(SlotLabel(slot));
        }
        return labels;
    }
    // Presses and releases the left mouse button over the arrow.
    static void Click(CUIArrowButton* arrow)
    {
        // ProcessEvent() runs the handlers before it returns, so the effect of a click can be
        // checked at once, without dispatching events.
        for (wxEventType type : {wxEVT_LEFT_DOWN, wxEVT_LEFT_UP})
        {
            wxMouseEvent event(type);
            event.SetPosition(wxPoint(arrow->GetClientSize().x / 2, arrow->GetClientSize().y / 2));
            event.SetEventObject(arrow);
            arrow->GetEventHandler()->ProcessEvent(event);
        }
    }
    void ScrollOn() { Click(m_statusBar->GetScrollOnButton()); }
    void ScrollBack() { Click(m_statusBar->GetScrollBackButton()); }
    // As with the slots, one arrow shown without the other fails both this check and
    // ArrowsHidden().
    bool ArrowsShown() const
    {
        return m_statusBar->GetScrollBackButton()->IsShown() && m_statusBar->GetScrollOnButton()->IsShown();
    }
    bool ArrowsHidden() const
    {
        return !m_statusBar->GetScrollBackButton()->IsShown() && !m_statusBar->GetScrollOnButton()->IsShown();
    }

    wxFrame* m_frame = nullptr;
    CUIStatusBar* m_statusBar = nullptr;
    CChannelList m_list;
};

// A window without a tip has a null tool tip object; that reads as an empty string, so a missing
// tip fails a comparison instead of crashing the test.
wxString ToolTipOf(wxWindow* window)
{
    return window->GetToolTip() ? window->GetToolTip()->GetTip() : wxString();
}
} // namespace

TEST_F(StatusBarSensorSymbolsTest, StartsWithThreeLetteredSlots)
{
    // No list has been passed yet: the letters are what the bar shows from its construction, while
    // HasSensors() is still false.
    EXPECT_EQ(ShownLabels(), (std::vector<wxString>{wxS("A"), wxS("B"), wxS("C")}));
    EXPECT_TRUE(SlotHidden(3));
    EXPECT_TRUE(ArrowsHidden());
    EXPECT_FALSE(m_statusBar->HasSensors());
    EXPECT_EQ(m_statusBar->GetSlotPanel(0)->GetBackgroundColour(),
              CColourScheme::GetScheme()->GetColour(ZORCOL_AUXAMBER));
    // Ids go up in steps of two from slot to slot: 11360, 11362, 11364 and so on.
    for (int slot = 0; slot < CUIStatusBar::SLOT_COUNT; ++slot)
        EXPECT_EQ(m_statusBar->GetSlotPanel(slot)->GetId(), 11360 + 2 * slot);
}

TEST_F(StatusBarSensorSymbolsTest, ShowsOneSymbolPerConnectedChannelWithItsNameColourAndTips)
{
    AddChannel("A", "100001", STARTED);
    AddChannel("X", "100009", CONFIGURED, false); // not connected: not listed
    AddChannel("B", "100002", CONFIGURED);
    AddChannel("C", "100003", NOT_CONFIGURED);
    m_statusBar->UpdateSensorSymbols(&m_list);

    EXPECT_EQ(ShownLabels(), (std::vector<wxString>{wxS("A"), wxS("B"), wxS("C")}));
    EXPECT_TRUE(SlotHidden(3));
    EXPECT_TRUE(ArrowsHidden());
    EXPECT_TRUE(m_statusBar->HasSensors());

    // Panel, label and symbol are separate windows with their own backgrounds, so each has to take
    // the state's colour.
    const std::pair<int, int> slotColours[] = {
        {0, ZORCOL_AUXGREEN}, {1, ZORCOL_AUXAMBER}, {2, ZORCOL_AUXRED}};
    for (const auto& [slot, colour] : slotColours)
    {
        const wxColour expected = CColourScheme::GetScheme()->GetColour(colour);
        EXPECT_EQ(m_statusBar->GetSlotPanel(slot)->GetBackgroundColour(), expected) << slot;
        EXPECT_EQ(m_statusBar->GetSlotLabel(slot)->GetBackgroundColour(), expected) << slot;
        EXPECT_EQ(m_statusBar->GetSlotSymbol(slot)->GetBackgroundColour(), expected) << slot;
    }

    const wxString tip = wxS("Sensor Type: H&V KYL-18P || Serial No: 100002");
    EXPECT_EQ(ToolTipOf(m_statusBar->GetSlotSymbol(1)), tip);
    EXPECT_EQ(ToolTipOf(m_statusBar->GetSlotLabel(1)), tip);
    EXPECT_EQ(m_statusBar->GetSlotSymbol(1)->GetInfoText(), wxS("Serial:100002\nSW Build:3.5.12\n"));

    // Records count only the listed channels: "B" was added third, but the unconnected "X" is left
    // out, so its index is 1.
    const CUISensors& record = *m_statusBar->GetSensorList()[1];
    EXPECT_EQ(record.Index, 1);
    EXPECT_EQ(record.ChannelName, wxS("B"));
    EXPECT_EQ(record.ResourceName, wxS("HVKYL::100002"));
    EXPECT_EQ(record.State, CUISensors::STATE_CONFIGURED);
}

TEST_F(StatusBarSensorSymbolsTest, AStoppedChannelTurnsFromGreenToAmber)
{
    CChannelNode* node = AddChannel("A", "100001", STARTED);
    m_statusBar->UpdateSensorSymbols(&m_list);
    EXPECT_EQ(m_statusBar->GetSlotPanel(0)->GetBackgroundColour(), CUIStatusBar::GetStateColour(2));
    // The settings stay, so the channel falls back to configured, not to unconfigured red.
    node->RunState.Running = false;
    m_statusBar->UpdateSensorSymbols(&m_list);
    EXPECT_EQ(m_statusBar->GetSlotPanel(0)->GetBackgroundColour(),
              CColourScheme::GetScheme()->GetColour(ZORCOL_AUXAMBER));
}

TEST_F(StatusBarSensorSymbolsTest, OneChannelShowsOneSlotAndNoneHidesAll)
{
    AddChannel("A", "100001", CONFIGURED);
    m_statusBar->UpdateSensorSymbols(&m_list);
    EXPECT_EQ(ShownLabels(), std::vector<wxString>{wxS("A")});
    for (int slot = 1; slot < CUIStatusBar::SLOT_COUNT; ++slot)
        EXPECT_TRUE(SlotHidden(slot)) << slot;

    // An empty list hides every slot, unlike a null list, which leaves the slots as they are.
    CChannelList empty;
    m_statusBar->UpdateSensorSymbols(&empty);
    for (int slot = 0; slot < CUIStatusBar::SLOT_COUNT; ++slot)
        EXPECT_TRUE(SlotHidden(slot)) << slot;
    EXPECT_TRUE(ArrowsHidden());
    EXPECT_TRUE(m_statusBar->GetSensorList().empty());
}

TEST_F(StatusBarSensorSymbolsTest, WithoutAChannelListTheSlotsKeepWhatTheyShow)
{
    AddChannel("A", "100001", CONFIGURED);
    AddChannel("B", "100002", CONFIGURED);
    m_statusBar->UpdateSensorSymbols(&m_list);
    m_statusBar->UpdateSensorSymbols(nullptr);
    // The records are dropped although the slots still show the two channels, so the two can
    // differ after a null list.
    EXPECT_TRUE(m_statusBar->GetSensorList().empty());
    EXPECT_EQ(ShownLabels(), (std::vector<wxString>{wxS("A"), wxS("B")}));
}

TEST_F(StatusBarSensorSymbolsTest, FiveChannelsScrollOneAtATime)
{
    // Five channels on four slots leave exactly one scroll step.
    const char* names[] = {"A", "B", "C", "D", "E"};
    for (int i = 0; i < 5; ++i)
        AddChannel(names[i], std::to_string(100001 + i).c_str(), CONFIGURED);
    m_statusBar->UpdateSensorSymbols(&m_list);
    EXPECT_TRUE(ArrowsShown());
    EXPECT_EQ(ShownLabels(), (std::vector<wxString>{wxS("A"), wxS("B"), wxS("C"), wxS("D")}));

    ScrollBack(); // already at the first
    EXPECT_EQ(SlotLabel(0), wxS("A"));

    ScrollOn();
    EXPECT_EQ(ShownLabels(), (std::vector<wxString>{wxS("B"), wxS("C"), wxS("D"), wxS("E")}));
    // The last channel stands in the last slot: no further, and no slot
    // shows a channel twice.
    ScrollOn();
    ScrollOn();
    EXPECT_EQ(ShownLabels(), (std::vector<wxString>{wxS("B"), wxS("C"), wxS("D"), wxS("E")}));
    // The symbols must move along with the labels: slot 0 now holds serial 100002 and slot 3 holds
    // 100005.
    for (int slot = 0; slot < CUIStatusBar::SLOT_COUNT; ++slot)
        EXPECT_EQ(m_statusBar->GetSlotSymbol(slot)->GetInfoText(),
                  wxString::Format(wxS("Serial:%d\nSW Build:3.5.12\n"), 100002 + slot));

    // One step back is enough after three presses forward, so presses at the end are not counted
    // up.
    ScrollBack();
    EXPECT_EQ(ShownLabels(), (std::vector<wxString>{wxS("A"), wxS("B"), wxS("C"), wxS("D")}));
    ScrollOn();
    // Updating, even with an unchanged list, returns the view to the first channel.
    m_statusBar->UpdateSensorSymbols(&m_list);
    EXPECT_EQ(ShownLabels(), (std::vector<wxString>{wxS("A"), wxS("B"), wxS("C"), wxS("D")}));
}

TEST_F(StatusBarSensorSymbolsTest, SixChannelsReachEAndFThroughArrowsThatShowWhole)
{
    const char* names[] = {"A", "B", "C", "D", "E", "F"};
    for (int i = 0; i < 6; ++i)
        AddChannel(names[i], std::to_string(100001 + i).c_str(), CONFIGURED);
    m_statusBar->UpdateSensorSymbols(&m_list);
    HvTest::DispatchPendingEvents();
    ASSERT_TRUE(ArrowsShown());

    wxRect field;
    // The field rectangle and the arrows' rectangles are both relative to the bar, so they can be
    // compared directly.
    ASSERT_TRUE(m_statusBar->GetFieldRect(CUIStatusBar::FIELD_SCROLL, field));
    const wxRect bar(m_statusBar->GetClientSize());
    for (CUIArrowButton* arrow : {m_statusBar->GetScrollBackButton(), m_statusBar->GetScrollOnButton()})
    {
        const wxRect rect = arrow->GetRect();
        SCOPED_TRACE(arrow->GetName());
        EXPECT_TRUE(field.Contains(rect))
            << rect.x << "," << rect.y << " " << rect.width << "x" << rect.height;
        EXPECT_TRUE(bar.Contains(rect));
        EXPECT_GE(rect.width, 12);
        EXPECT_GE(rect.height, 12);
    }
    EXPECT_FALSE(m_statusBar->GetScrollBackButton()->GetRect().Intersects(
        m_statusBar->GetScrollOnButton()->GetRect()));

    // Six channels on four slots allow two steps, the second bringing "F" into the last slot.
    ScrollOn();
    ScrollOn();
    EXPECT_EQ(ShownLabels(), (std::vector<wxString>{wxS("C"), wxS("D"), wxS("E"), wxS("F")}));
    ScrollBack();
    ScrollBack();
    EXPECT_EQ(ShownLabels(), (std::vector<wxString>{wxS("A"), wxS("B"), wxS("C"), wxS("D")}));
}

TEST_F(StatusBarSensorSymbolsTest, SlotsSitAtTheirOffsetsInTheSensorField)
{
    m_frame->SetSize(1200, 300);
    HvTest::DispatchPendingEvents();
    wxRect field;
    ASSERT_TRUE(m_statusBar->GetFieldRect(CUIStatusBar::FIELD_SENSORS, field));
    EXPECT_EQ(m_statusBar->GetStatusWidth(CUIStatusBar::FIELD_SENSORS), 380);
    // Slots start 90 pixels apart. In a field rectangle 380 wide each slot is 80 wide, so slot 0
    // ends at 92, ten before slot 1, and the last one ends at 362, inside the field.
    const int offsets[] = {12, 102, 192, 282};
    for (int slot = 0; slot < CUIStatusBar::SLOT_COUNT; ++slot)
    {
        const wxRect slotRect = m_statusBar->GetSlotPanel(slot)->GetRect();
        EXPECT_EQ(slotRect.x, field.x + offsets[slot]) << slot;
        EXPECT_EQ(slotRect.width, field.width - 300) << slot;
    }
}

TEST_F(StatusBarSensorSymbolsTest, TaskPaneShowsTheFileNameAndTheModifiedMark)
{
    // Only the file name of the path is shown; an empty path gives the placeholder, which takes
    // the modified mark too.
    const struct
    {
        const wxChar* file;
        bool modified;
        const wxChar* shown;
    } cases[] = {
        {wxS("/home/user/tasks/x.tsk"), false, wxS("x.tsk")},
        {wxS("/home/user/tasks/x.tsk"), true, wxS("x.tsk *")},
        {wxS(""), false, wxS("(unnamed task)")},
        {wxS(""), true, wxS("(unnamed task) *")},
    };
    for (const auto& row : cases)
    {
        m_statusBar->ShowTaskName(row.file, row.modified);
        EXPECT_EQ(m_statusBar->GetStatusText(CUIStatusBar::FIELD_TASK), row.shown) << row.file;
    }
}

// The pane is narrow: a long name gives way to the mark, which stays whole
// within the pane.
TEST_F(StatusBarSensorSymbolsTest, ALongTaskNameIsShortenedAndKeepsTheModifiedMark)
{
    wxRect field;
    ASSERT_TRUE(m_statusBar->GetFieldRect(CUIStatusBar::FIELD_TASK, field));
    // Text is measured in the bar's own font, since widths in another font would say nothing about
    // what fits the pane.
    wxClientDC dc(m_statusBar);
    dc.SetFont(m_statusBar->GetFont());
    const wxString longName = wxS("copy of _currtsk.tmp with a long name.tsk");
    // The test means something only if the full name is too wide for the pane.
    ASSERT_GT(dc.GetTextExtent(longName).x, field.width);
    for (bool modified : {true, false})
    {
        SCOPED_TRACE(modified);
        m_statusBar->ShowTaskName(wxS("/home/user/tasks/") + longName, modified);
        const wxString shown = m_statusBar->GetStatusText(CUIStatusBar::FIELD_TASK);
        EXPECT_TRUE(shown.StartsWith(wxS("copy of"))) << shown;
        // The mark follows the dots only for a modified task; an unmodified one ends in the dots
        // themselves.
        EXPECT_EQ(shown.EndsWith(wxS("... *")), modified) << shown;
        EXPECT_TRUE(shown.EndsWith(modified ? wxS("... *") : wxS("..."))) << shown;
        // What the bar draws of its fields' texts: the field less its margins.
        EXPECT_LE(dc.GetTextExtent(shown).x, field.width - 4) << shown;
    }
}
