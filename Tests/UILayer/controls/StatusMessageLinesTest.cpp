// Status popups: lines from the main window's sensor-error store, the
// fallback text, and the popup they are shown in.
#include "StatusMessageLines.h"

#include "GuiEvents.h"
#include "MessageStore.h"
#include "TestDisplay.h"

#include <gtest/gtest.h>
#include <wx/frame.h>

using HvZOR::CChannelStatusMessage;
using HvZOR::CFormatMessageCtrl;
using HvZOR::CMessageStorage;
using HvZOR::CPopupMessage;
using HvZOR::SMessageInfo;

namespace
{
constexpr int SENSOR = 7;

class StatusMessageLinesTest : public testing::Test
{
protected:
    void SetUp() override
    {
        m_store.AddMessage(
            SMessageInfo(0x2a, SENSOR, wxS("Overload"), wxS("The input power is too high."), 0));
        m_store.AddMessage(SMessageInfo(0x1f, SENSOR, wxS("Zeroing"), wxS("Zeroing is running."), 0));
        m_store.AddMessage(SMessageInfo(0x33, SENSOR + 1, wxS("Other sensor"), wxS("Not this one."), 0));
        HvZOR::SetMainFrameMessageStore(&m_store);
    }
    void TearDown() override { HvZOR::SetMainFrameMessageStore(nullptr); }

    static CChannelStatusMessage Record(std::initializer_list<long> codes, const wxString& text)
    {
        wxArrayLong list;
        for (long code : codes)
            list.Add(code);
        return CChannelStatusMessage(list, text, SENSOR);
    }

    CMessageStorage m_store;
};

std::vector<std::pair<wxString, wxString>> Lines(const CFormatMessageCtrl::TextRunArray& runs)
{
    std::vector<std::pair<wxString, wxString>> lines;
    for (size_t i = 0; i < runs.GetCount(); ++i)
        lines.emplace_back(runs.Item(i).m_heading, runs.Item(i).m_body);
    return lines;
}
} // namespace

TEST_F(StatusMessageLinesTest, StoredCodesGiveHexHeadingsAndTheirExplanation)
{
    // 0x33 belongs to another sensor and 0x99 is not stored: both skipped,
    // and the fallback text is not used while a code gave a line.
    const auto lines =
        Lines(HvZOR::MakeStatusMessageLines(Record({0x2a, 0x33, 0x99, 0x1f}, wxS("fallback"))));
    const std::vector<std::pair<wxString, wxString>> expected = {
        {wxS("2a Overload"), wxS("The input power is too high.")},
        {wxS("1f Zeroing"), wxS("Zeroing is running.")}};
    EXPECT_EQ(expected, lines);
}

TEST_F(StatusMessageLinesTest, WithoutStoredCodesTheFallbackTextIsShownLineByLine)
{
    const auto lines =
        Lines(HvZOR::MakeStatusMessageLines(Record({0x99}, wxS("Trigger armed\n\nWaiting\n"))));
    const std::vector<std::pair<wxString, wxString>> expected = {{wxS("Trigger armed"), wxString()},
                                                                 {wxS("Waiting"), wxString()}};
    EXPECT_EQ(expected, lines);
    EXPECT_EQ(0u, HvZOR::MakeStatusMessageLines(Record({0x99}, wxString())).GetCount());
}

TEST_F(StatusMessageLinesTest, LinesAreShownInTheOwnersPopupFor1500Milliseconds)
{
    ASSERT_TRUE(HvTest::HasDisplay());
    auto* owner = new wxFrame(nullptr, wxID_ANY, wxS("Owner"), wxPoint(100, 100), wxSize(300, 200));
    owner->Show();

    EXPECT_EQ(1, BuildStatusMessageLines(Record({}, wxString()), wxPoint(10, 10), owner));
    EXPECT_EQ(nullptr, CPopupMessage::FindPopup(owner)); // no lines, no popup

    EXPECT_EQ(1, BuildStatusMessageLines(Record({0x2a}, wxString()), wxPoint(10, 20), owner));
    CPopupMessage* popup = CPopupMessage::FindPopup(owner);
    ASSERT_NE(nullptr, popup);
    EXPECT_EQ(1500, popup->GetDisplayTime());
    EXPECT_EQ(owner->ClientToScreen(wxPoint(10, 20)), popup->GetPosition());
    ASSERT_EQ(1u, popup->GetMessageCtrl()->GetRuns().GetCount());
    EXPECT_EQ("2a Overload", popup->GetMessageCtrl()->GetRuns().Item(0).m_heading);

    popup->Close();
    owner->Destroy();
    HvTest::DispatchPendingEvents();
}
