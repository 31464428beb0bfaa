// The small shared controls of the measurement windows and dialogs:
// collapsible splitters, the shading image, the colour chooser, the focus
// handler, the dialog-control enabling and the caption panel; and the
// window placement arithmetic.
#include "ColourScheme.h"
#include "ControlColourChooser.h"
#include "FocusEventHandler.h"
#include "GuiEvents.h"
#include "ImgRect.h"
#include "MeasWindowPlacement.h"
#include "TestDisplay.h"
#include "UISplitterWindows.h"
#include "UIStaticLineText.h"

#include <gtest/gtest.h>
#include <wx/dcmemory.h>
#include <wx/frame.h>
#include <wx/panel.h>
#include <wx/settings.h>
#include <wx/textctrl.h>

using namespace HvTest;

namespace
{
// Each test gets a fresh frame that is already shown, because several of the controls behave
// differently while they are not on screen. The controls are created as children of the frame and
// go with it, so the tests do not delete them unless they need to.
class SharedControlsTest : public testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(HasDisplay());
        m_frame = new wxFrame(nullptr, wxID_ANY, wxS("controls"), wxDefaultPosition, wxSize(600, 400));
        m_frame->Show();
    }
    void TearDown() override
    {
        // Destroy on a top-level window leaves the deletion to the event loop, so the queue is run
        // here before the next test creates its frame.
        m_frame->Destroy();
        DispatchPendingEvents();
    }
    // Makes the splitter the frame's only child at the client size and splits it.
    template <class TSplitter> TSplitter* MakeSplitter(bool vertical)
    {
        auto* splitter = new TSplitter(m_frame, true);
        auto* first = new wxPanel(splitter);
        auto* second = new wxPanel(splitter);
        // Sized before the split, so that the sash position of 300 or 200 lies inside the window.
        splitter->SetSize(m_frame->GetClientSize());
        if (vertical)
            splitter->SplitVertically(first, second, 300);
        else
            splitter->SplitHorizontally(first, second, 200);
        DispatchPendingEvents();
        return splitter;
    }
    // Sends the toolkit's double-click event straight to the splitter. ProcessEvent returns after
    // the handlers have run, so the sash can be checked on the next line.
    static void DoubleClick(wxSplitterWindow* splitter)
    {
        wxSplitterEvent event(wxEVT_SPLITTER_DOUBLECLICKED, splitter);
        splitter->GetEventHandler()->ProcessEvent(event);
    }

    wxFrame* m_frame = nullptr;
};
} // namespace

TEST_F(SharedControlsTest, TheHorizontalSplitterReturnsToItsProportionAfterAResize)
{
    auto* splitter = MakeSplitter<CUIHorizontalSplitterWindow>(false);
    EXPECT_EQ(splitter->GetName(), wxS("splitter"));
    EXPECT_EQ(splitter->GetSplitMode(), wxSPLIT_HORIZONTAL);
    EXPECT_FALSE(splitter->HasFlag(wxSP_NOSASH));
    const int height = splitter->GetClientSize().y;
    // The proportion refers to the client height less one. For a height of 401 it is 200 / 400 =
    // 0.5.
    const double ratio = 200.0 / (height - 1);

    // Collapsing does not unsplit the window: both panes stay and the sash is parked at the lower
    // edge.
    DoubleClick(splitter);
    EXPECT_FALSE(splitter->IsPanelShown());
    EXPECT_TRUE(splitter->IsSplit());
    EXPECT_EQ(splitter->GetSashPosition(), height - splitter->GetSashSize() - 1);
    // The ratio is still the one from before the collapse. Taken from the parked sash, it would
    // bring the panel back at the edge.
    EXPECT_NEAR(splitter->GetSashRatio(), ratio, 1e-9);

    // Taller meanwhile: the panel comes back in the same proportion.
    splitter->SetSize(wxSize(splitter->GetSize().x, height + 101));
    DoubleClick(splitter);
    EXPECT_TRUE(splitter->IsPanelShown());
    // The product is cut to a whole pixel. A height of 401 grown to 502 gives 501 x 0.5 = 250.5,
    // so the sash stands at 250.
    EXPECT_EQ(splitter->GetSashPosition(), static_cast<int>((splitter->GetClientSize().y - 1) * ratio));

    // A stored position at or beyond the lower edge collapses the panel.
    const int extent = splitter->GetClientSize().y;
    splitter->SetSashFromConfig(extent);
    EXPECT_FALSE(splitter->IsPanelShown());
    // A negative position leaves the collapsed panel hidden.
    splitter->SetSashFromConfig(-5);
    EXPECT_FALSE(splitter->IsPanelShown());
    // A position inside the window opens the panel again and is used as it is, in pixels, not
    // through the kept ratio.
    splitter->SetSashFromConfig(120);
    EXPECT_TRUE(splitter->IsPanelShown());
    EXPECT_EQ(splitter->GetSashPosition(), 120);
}

TEST_F(SharedControlsTest, TheVerticalSplitterReopensItsPanelAtThePanelWidth)
{
    auto* splitter = MakeSplitter<CUIVerticalSplitterWindow>(true);
    EXPECT_EQ(splitter->GetSplitMode(), wxSPLIT_VERTICAL);
    // With a gravity of 1 the toolkit gives all growth to the left pane, so the right one keeps
    // its width.
    EXPECT_EQ(splitter->GetSashGravity(), 1.0);
    const int sash = splitter->GetSashSize();

    // Shown and asked to show: it stays shown (at the panel width).
    splitter->SetPanelShown(true);
    EXPECT_TRUE(splitter->IsPanelShown());
    // The split was made at 300, so showing a panel that is already shown still moves the sash.
    // With a client width of 600 and a sash of 5 it goes to 600 - 145 - 5 - 2 = 448; collapsed, it
    // would stand at 594.
    EXPECT_EQ(splitter->GetSashPosition(), splitter->GetClientSize().x - 145 - sash - 2);

    splitter->SetPanelShown(false);
    EXPECT_FALSE(splitter->IsPanelShown());
    EXPECT_EQ(splitter->GetSashPosition(), splitter->GetClientSize().x - sash - 1);

    // Widened while collapsed: the panel must reopen at its width measured from the new right
    // edge, not at the old sash position.
    splitter->SetSize(wxSize(splitter->GetSize().x + 80, splitter->GetSize().y));
    DoubleClick(splitter);
    EXPECT_TRUE(splitter->IsPanelShown());
    EXPECT_EQ(splitter->GetClientSize().x - splitter->GetSashPosition(), 145 + sash + 2);

    splitter->SetPanelWidth(200);
    // The first double click hides the panel and the second reopens it, now at the new width.
    DoubleClick(splitter);
    DoubleClick(splitter);
    EXPECT_EQ(splitter->GetClientSize().x - splitter->GetSashPosition(), 200 + sash + 2);

    // The user cannot drag its sash.
    wxSplitterEvent changing(wxEVT_SPLITTER_SASH_POS_CHANGING, splitter);
    changing.SetSashPosition(10);
    splitter->GetEventHandler()->ProcessEvent(changing);
    // A splitter event starts out as allowed, so false means that a handler vetoed the move.
    EXPECT_FALSE(changing.IsAllowed());
}

TEST(ImgRect, ResizesOnlyOnChangeAndGivesEveryPixelTheAlpha)
{
    CImgRect image;
    EXPECT_EQ(image.GetSize(), wxSize(1, 1));
    ASSERT_TRUE(image.HasAlpha());
    EXPECT_EQ(image.GetRed(0, 0), 0);

    image.SetSize(wxSize(4, 3), *wxRED, 80);
    // Fatal on failure, since the pixel reads below would otherwise lie outside the image.
    ASSERT_EQ(image.GetSize(), wxSize(4, 3));
    ASSERT_TRUE(image.HasAlpha());
    // The old pixel stays at the top left, new area has the colour.
    EXPECT_EQ(image.GetRed(0, 0), 0);
    EXPECT_EQ(image.GetRed(3, 2), 255);
    // Unlike the colour, the alpha also reaches the pixel kept from the old image.
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 4; ++x)
            EXPECT_EQ(image.GetAlpha(x, y), 80) << x << "," << y;

    // The same size (or a size of 0 or below) touches nothing.
    for (const wxSize& same : {wxSize(4, 3), wxSize(0, 3), wxSize(-1, -1), wxSize(4, 0)})
    {
        // A side of 0 or below counts as unchanged. In (0, 3) only the 3 is compared, and it
        // equals the present height, so neither the colour nor the alpha of 10 is applied.
        image.SetSize(same, *wxBLUE, 10);
        EXPECT_EQ(image.GetSize(), wxSize(4, 3));
        EXPECT_EQ(image.GetAlpha(1, 1), 80);
        EXPECT_EQ(image.GetRed(3, 2), 255);
    }
    // Only the height differs: resized, but without a width above 0 the
    // alpha stays.
    image.SetSize(wxSize(0, 5), *wxBLUE, 10);
    // The width of 0 keeps the 4 columns while the height grows from 3 to 5; the new rows are
    // blue.
    EXPECT_EQ(image.GetSize(), wxSize(4, 5));
    EXPECT_EQ(image.GetAlpha(1, 1), 80);
    EXPECT_EQ(image.GetBlue(0, 4), 255);
}

TEST_F(SharedControlsTest, ASplitterDrawsItsSashOnlyWhileOnScreen)
{
    // The toolkit's splitter draws the sash at once whenever it lays its
    // panes out; a window not on screen yet (its main window kept hidden
    // while the start builds it) would put that drawing on the desktop.
    const auto sashPixels = [this](wxSplitterWindow* splitter)
    {
        wxBitmap bitmap(m_frame->GetClientSize());
        int drawn = 0;
        {
            // The DC lives in its own block: it must let go of the bitmap before the bitmap is
            // converted.
            wxMemoryDC dc(bitmap);
            dc.SetBackground(*wxBLACK_BRUSH);
            dc.Clear();
            if (auto* horizontal = dynamic_cast<CUIHorizontalSplitterWindow*>(splitter))
                horizontal->DrawSash(dc);
            else
                static_cast<CUIVerticalSplitterWindow*>(splitter)->DrawSash(dc);
        }
        const wxImage image = bitmap.ConvertToImage();
        // On the black ground every pixel that is not black counts as drawn by the sash.
        for (int y = 0; y < image.GetHeight(); ++y)
            for (int x = 0; x < image.GetWidth(); ++x)
                drawn += image.GetRed(x, y) != 0 || image.GetGreen(x, y) != 0 || image.GetBlue(x, y) != 0;
        return drawn;
    };
    for (wxSplitterWindow* splitter :
         {static_cast<wxSplitterWindow*>(MakeSplitter<CUIHorizontalSplitterWindow>(false)),
          static_cast<wxSplitterWindow*>(MakeSplitter<CUIVerticalSplitterWindow>(true))})
    {
        EXPECT_GT(sashPixels(splitter), 0);
        // Only the frame is hidden; the splitter's own shown flag stays set. The drawing must
        // therefore depend on the whole chain of parents.
        m_frame->Hide();
        EXPECT_EQ(sashPixels(splitter), 0);
        m_frame->Show();
        splitter->Destroy();
        DispatchPendingEvents();
    }
}

TEST_F(SharedControlsTest, TheColourChooserChangesNothingOnCancel)
{
    auto* target = new wxPanel(m_frame);
    target->SetBackgroundColour(*wxGREEN);
    CustomColourArray custom;
    custom[0] = *wxRED;

    SColourChoice seen;
    bool confirm = false;
    // Stands in for the modal dialog, which would wait for a user. It captures the locals by
    // reference, so setting confirm later changes its answer.
    SetColourDialogRunner([&](wxWindow*, SColourChoice& choice) {
        seen = choice;
        // The user edits a custom colour and picks a colour either way.
        choice.CustomColours[1] = *wxBLUE;
        choice.Colour = *wxCYAN;
        return confirm;
    });
    ChooseControlColour(m_frame, target, custom);
    EXPECT_EQ(seen.Colour, *wxGREEN);
    EXPECT_EQ(seen.CustomColours[0], *wxRED);
    // The runner has changed the choice by now, but without a confirmation neither the control nor
    // the caller's array may take anything from it.
    EXPECT_EQ(target->GetBackgroundColour(), *wxGREEN);
    EXPECT_FALSE(custom[1].IsOk());

    confirm = true;
    ChooseControlColour(m_frame, target, custom);
    EXPECT_EQ(target->GetBackgroundColour(), *wxCYAN);
    EXPECT_EQ(custom[1], *wxBLUE);
    EXPECT_EQ(custom[0], *wxRED);

    ChooseControlColour(m_frame, nullptr, custom);
    // The runner refers to locals of this test and must not outlive them.
    SetColourDialogRunner(nullptr);
}

TEST_F(SharedControlsTest, EnableDialogControlColoursTheControlAndIgnoresAMissingOne)
{
    auto* panel = new wxPanel(m_frame);
    auto* field = new wxTextCtrl(panel, 4711);
    // The field is a child of the panel, not of the frame, so the search by id has to go down
    // through the levels.
    EXPECT_EQ(EnableDialogControl(m_frame, 4711, true), field);
    EXPECT_TRUE(field->IsEnabled());
    EXPECT_EQ(field->GetBackgroundColour(), CColourScheme::GetScheme()->GetColour(ZORCOL_DIRTY));
    EXPECT_EQ(EnableDialogControl(m_frame, 4711, false), field);
    EXPECT_FALSE(field->IsEnabled());
    EXPECT_EQ(field->GetBackgroundColour(), wxSystemSettings::GetColour(wxSYS_COLOUR_BTNFACE));

    EXPECT_EQ(EnableDialogControl(m_frame, 4712, true), nullptr);
    EXPECT_EQ(EnableDialogControl(nullptr, 4711, true), nullptr);
    // The two failed calls asked for enabling, yet the field keeps its disabled state.
    EXPECT_FALSE(field->IsEnabled());
}

TEST_F(SharedControlsTest, LeavingAnAttachedFieldQueuesAKillFocusCommandWhileItIsShown)
{
    auto* panel = new wxPanel(m_frame);
    auto* field = new wxTextCtrl(panel, 4720);
    std::vector<wxObject*> arrived;
    // Bound on the parent, which a command event reaches by travelling up from the field.
    panel->Bind(wxEVT_COMMAND_KILL_FOCUS, [&](wxCommandEvent& event) { arrived.push_back(event.GetEventObject()); });
    int focusSeen = 0;
    field->Bind(wxEVT_KILL_FOCUS, [&](wxFocusEvent& event) {
        ++focusSeen;
        event.Skip();
    });
    CFocusEventHandler handler;
    // Imitates the loss of focus without moving the real focus. The command is queued, not sent at
    // once, so the pending events must run before anything is counted.
    const auto loseFocus = [&] {
        wxFocusEvent event(wxEVT_KILL_FOCUS, field->GetId());
        event.SetEventObject(field);
        field->GetEventHandler()->ProcessEvent(event);
        DispatchPendingEvents();
    };

    loseFocus();
    EXPECT_TRUE(arrived.empty());
    handler.Attach(field);
    loseFocus();
    ASSERT_EQ(arrived.size(), 1u);
    EXPECT_EQ(arrived[0], field);
    // The focus event itself goes on.
    EXPECT_EQ(focusSeen, 2);

    field->Hide();
    loseFocus();
    EXPECT_EQ(arrived.size(), 1u);
    // Shown again first, so that only the detaching can explain why no further command arrives.
    // The second Detach finds nothing attached and must do no harm.
    field->Show();
    handler.Detach(field);
    handler.Detach(field);
    loseFocus();
    EXPECT_EQ(arrived.size(), 1u);
}

TEST_F(SharedControlsTest, TheCaptionPanelPaintsItsTextOnTheCaptionColour)
{
    auto* caption = new CUIStaticLineText(wxS("Measurement"), 6, m_frame, wxID_ANY, wxDefaultPosition,
                                          wxSize(200, 20));
    EXPECT_TRUE(caption->HasFlag(wxFULL_REPAINT_ON_RESIZE));
    wxBitmap bitmap(200, 20);
    wxMemoryDC dc(bitmap);
    caption->DrawCaption(dc);
    dc.SelectObject(wxNullBitmap);
    const wxImage image = bitmap.ConvertToImage();
    const wxColour background = wxSystemSettings::GetColour(wxSYS_COLOUR_INACTIVECAPTION);
    // The top right corner lies beyond the text and shows the plain ground.
    EXPECT_EQ(wxColour(image.GetRed(199, 0), image.GetGreen(199, 0), image.GetBlue(199, 0)), background);
    // With an extent of 0 the search below would not look at a single column.
    EXPECT_GT(caption->GetTextExtent().x, 0);
    // Something other than the background lies right of x = 6.
    bool textSeen = false;
    for (int x = 6; x < 6 + caption->GetTextExtent().x && !textSeen; ++x)
        for (int y = 0; y < 20 && !textSeen; ++y)
            textSeen = wxColour(image.GetRed(x, y), image.GetGreen(x, y), image.GetBlue(x, y)) != background;
    EXPECT_TRUE(textSeen);
}

TEST(MeasWindowPlacement, CascadeStepsAndWrapsAndTileCellsFollowTheCount)
{
    const wxSize client(1000, 700);
    int index = 0;
    std::vector<wxPoint> positions;
    for (int window = 0; window < 4; ++window)
        positions.push_back(NextNewWindowPosition(index, client));
    // Each window is 28 pixels further right and down, and new windows start 3 pixels lower: the
    // fourth, at index 3, gets (84, 84 + 3).
    EXPECT_EQ(positions, (std::vector<wxPoint>{{0, 3}, {28, 31}, {56, 59}, {84, 87}}));
    EXPECT_EQ(index, 4);

    // 28 x index would leave the client area: the next window starts again.
    int small = 3;
    EXPECT_EQ(NextNewWindowPosition(small, wxSize(100, 140)), wxPoint(0, 3));
    // The wrapped window takes place 0, so the index goes on at 1.
    EXPECT_EQ(small, 1);
    int narrow = 3;
    EXPECT_EQ(NextCascadePosition(narrow, wxSize(111, 700)), wxPoint(0, 0));
    int exact = 3;
    // At index 3 the width must hold 84 + 28 = 112 pixels: 111 starts the cascade again, 112 just
    // fits.
    EXPECT_EQ(NextCascadePosition(exact, wxSize(112, 140)), wxPoint(84, 84));

    const struct
    {
        // Up to one window fills the client area, two stand side by side, and three use the same
        // cells as four, leaving one free.
        int count;
        wxSize cell;
    } cells[] = {{0, {1000, 700}}, {1, {1000, 700}}, {2, {498, 696}}, {3, {498, 347}}, {4, {498, 347}}};
    for (const auto& c : cells)
        EXPECT_EQ(ComputeTileCellSize(client, c.count), c.cell) << c.count;
    // Cells are filled row by row in two columns: index 3 is column 1 of row 1, index 2 is column
    // 0 of row 1.
    EXPECT_EQ(TileCellOrigin(3, wxSize(498, 347)), wxPoint(498, 347));
    EXPECT_EQ(TileCellOrigin(2, wxSize(498, 347)), wxPoint(0, 347));
}
