// Floating value cell: font fitting, dragging from any of its parts, the
// value box without selection, closing through the parent.
#include "FloatingCellDlg.h"

#include "../SynchronizedSheetFixture.h"

#include <wx/bmpbuttn.h>
#include <wx/panel.h>

namespace
{
class FloatingCellDlgTest : public testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(HvTest::HasDisplay());
        m_previousAssertHandler = wxSetAssertHandler(HvTest::FailOnToolkitAssert);
        m_frame = new wxFrame(nullptr, wxID_ANY, wxS("Owner"), wxPoint(30, 30), wxSize(300, 200));
        m_owner = new wxPanel(m_frame);
        m_frame->Show();
        m_cell = new FloatingCellDlg(m_owner);
        m_cell->SetSize(300, 300, 160, 80);
        m_cell->Show();
        HvTest::DispatchPendingEvents();
    }
    void TearDown() override
    {
        m_frame->Destroy();
        HvTest::DispatchPendingEvents();
        wxSetAssertHandler(m_previousAssertHandler);
    }

    void Mouse(wxWindow* target, wxEventType type, const wxPoint& position, bool leftDown)
    {
        wxMouseEvent event(type);
        event.SetPosition(position);
        event.m_leftDown = leftDown;
        event.SetEventObject(target);
        target->GetEventHandler()->ProcessEvent(event);
    }

    wxAssertHandler_t m_previousAssertHandler = nullptr;
    wxFrame* m_frame = nullptr;
    wxPanel* m_owner = nullptr;
    FloatingCellDlg* m_cell = nullptr;
};
} // namespace

TEST_F(FloatingCellDlgTest, IsBuiltAsALabelOverAReadOnlyValueBox)
{
    EXPECT_EQ(wxS("FloatingCell"), m_cell->GetName());
    EXPECT_EQ(wxS("button"), m_cell->GetCloseButton()->GetName());
    EXPECT_TRUE(m_cell->HasFlag(wxRESIZE_BORDER));
    EXPECT_FALSE(m_cell->HasFlag(wxCAPTION));
    EXPECT_FALSE(m_cell->GetValueBox()->IsEditable());
    EXPECT_EQ(0, m_cell->GetRow());
    EXPECT_EQ(0, m_cell->GetCol());
}

TEST_F(FloatingCellDlgTest, ALongValueShrinksTheFontButNeverBelowSixPoints)
{
    wxTextCtrl* box = m_cell->GetValueBox();
    box->ChangeValue(wxS("-12.34 dBm"));
    m_cell->FitValueFont();
    const int fitted = box->GetFont().GetPointSize();
    EXPECT_GE(fitted, FloatingCellDlg::MIN_FONT_POINTS);

    box->ChangeValue(wxString(200, wxUniChar('8')));
    int previous = fitted;
    for (int fit = 0; fit < 10; ++fit)
    {
        m_cell->FitValueFont();
        const int points = box->GetFont().GetPointSize();
        EXPECT_LE(points, previous);
        EXPECT_GE(points, FloatingCellDlg::MIN_FONT_POINTS);
        previous = points;
    }
    EXPECT_LT(previous, fitted);
    EXPECT_EQ(FloatingCellDlg::MIN_FONT_POINTS, previous);
}

TEST_F(FloatingCellDlgTest, ADragFromTheLabelOrTheValueBoxMovesTheWholeWindow)
{
    for (wxWindow* part : {static_cast<wxWindow*>(m_cell->GetLabelCtrl()),
                           static_cast<wxWindow*>(m_cell->GetValueBox()), static_cast<wxWindow*>(m_cell)})
    {
        const wxPoint start = m_cell->GetPosition();
        // The mouse moves on the screen; the part reports it in its own
        // coordinates, which move with the window.
        const wxPoint grip = part->ClientToScreen(wxPoint(5, 5));
        auto at = [&](const wxPoint& offset) { return part->ScreenToClient(grip + offset); };
        Mouse(part, wxEVT_LEFT_DOWN, at({0, 0}), true);
        Mouse(part, wxEVT_MOTION, at({20, 10}), true);
        Mouse(part, wxEVT_MOTION, at({40, 30}), true);
        Mouse(part, wxEVT_LEFT_UP, at({40, 30}), false);
        EXPECT_EQ(start + wxPoint(40, 30), m_cell->GetPosition()) << part->GetClassInfo()->GetClassName();
        EXPECT_FALSE(part->HasCapture());
        // A motion without the button moves nothing.
        Mouse(part, wxEVT_MOTION, at({90, 90}), false);
        EXPECT_EQ(start + wxPoint(40, 30), m_cell->GetPosition());
    }
}

TEST_F(FloatingCellDlgTest, TheValueBoxNeverKeepsASelection)
{
    wxTextCtrl* box = m_cell->GetValueBox();
    box->ChangeValue(wxS("-3.2 dBm"));
    box->SetSelection(0, 4);
    wxFocusEvent focus(wxEVT_SET_FOCUS, box->GetId());
    focus.SetEventObject(box);
    box->GetEventHandler()->ProcessEvent(focus);
    long from = -1;
    long to = -1;
    box->GetSelection(&from, &to);
    EXPECT_EQ(from, to);

    box->SetSelection(0, 4);
    Mouse(box, wxEVT_LEFT_DOWN, {3, 3}, true);
    Mouse(box, wxEVT_LEFT_UP, {3, 3}, false);
    box->GetSelection(&from, &to);
    EXPECT_EQ(from, to);
}

TEST_F(FloatingCellDlgTest, LabelAndValueArriveThroughTheEventQueue)
{
    m_cell->SetLabel(wxS("Power ~ M1"));
    m_cell->SetCellValue(wxS("1.0 mW"));
    EXPECT_EQ(wxS("CellValue"), m_cell->GetValueBox()->GetValue()); // not yet
    HvTest::DispatchPendingEvents();
    EXPECT_EQ(wxS("Power ~ M1"), m_cell->GetLabelCtrl()->GetLabel());
    EXPECT_EQ(wxS("1.0 mW"), m_cell->GetValueBox()->GetValue());
}
