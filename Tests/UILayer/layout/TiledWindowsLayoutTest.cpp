// Four measurement windows (continuous, trace, statistics, time slot) tiled
// in the main window at its default size: what each window draws and holds
// must still be readable in its quarter. Axis labels keep clear of each
// other, a box drawn over a plot keeps to its share of it, captions keep
// clear of buttons, every table column is in sight or reachable by
// scrolling, channel bar entries are whole or the bar scrolls, control
// strip controls are whole or the strip scrolls, and the trace window's
// reference power field holds its longest values.
#include "LayoutTestFixture.h"

#include "ChannelDescriptionBar.h"
#include "MainFrameIds.h"
#include "StatisticsMarkerBox.h"
#include "SynchronizedSheet.h"
#include "UIStatisticalDisplay.h"
#include "UIStatisticalFrame.h"
#include "UITimeSlotCanvas.h"
#include "UITimeSlotFrame.h"
#include "UITraceDisplay.h"
#include "UITraceFrame.h"

#include <wx/scrolwin.h>
#include <wx/textctrl.h>

#include <sstream>
#include <string>
#include <vector>

#include <gtk/gtk.h>

using namespace HvTest;

namespace
{
std::string Text(const wxRect& rect)
{
    std::ostringstream out;
    out << "(" << rect.x << "," << rect.y << " " << rect.width << "x" << rect.height << ")";
    return out.str();
}

// The part of a window the screen shows, in screen coordinates: its client
// area as far as every window around it (up to its top-level window) lets
// it be seen.
wxRect VisibleScreenRect(wxWindow* window)
{
    wxRect visible(window->ClientToScreen(wxPoint(0, 0)), window->GetClientSize());
    for (wxWindow* parent = window->GetParent(); parent && !parent->IsTopLevel();
         parent = parent->GetParent())
        visible.Intersect(wxRect(parent->ClientToScreen(wxPoint(0, 0)), parent->GetClientSize()));
    return visible;
}

// A rectangle in a window's client coordinates, on the screen.
wxRect OnScreen(wxWindow* window, const wxRect& rect)
{
    return wxRect(window->ClientToScreen(rect.GetTopLeft()), rect.GetSize());
}

// Whether the scrolled window scrolls in that direction over content that
// reaches as far as `extent`.
bool ScrollsTo(wxWindow* scrolled, int orientation, int content, int extent)
{
    return scrolled->GetScrollThumb(orientation) < scrolled->GetScrollRange(orientation) && content >= extent;
}

// Whether its scroll bars are in sight, not laid over the content by the
// toolkit only while the pointer moves there.
bool ScrollBarsInSight(wxWindow* scrolled)
{
    GtkWidget* widget = scrolled->GetHandle();
    return widget && GTK_IS_SCROLLED_WINDOW(widget) &&
           !gtk_scrolled_window_get_overlay_scrolling(GTK_SCROLLED_WINDOW(widget));
}

// Every pair of the texts that overlap.
void ExpectApart(const std::vector<wxRect>& texts, const std::string& what)
{
    for (size_t a = 0; a < texts.size(); ++a)
        for (size_t b = a + 1; b < texts.size(); ++b)
            EXPECT_FALSE(texts[a].Intersects(texts[b]))
                << what << ": text " << Text(texts[a]) << " over text " << Text(texts[b]);
}

// The texts a plot canvas drew along both axes and at its X reference
// marker.
std::vector<wxRect> AxisTexts(HvZOR::CUIPlotCanvas* canvas)
{
    std::vector<wxRect> texts = canvas->GetXAxisTextRects();
    texts.insert(texts.end(), canvas->GetYAxisTextRects().begin(), canvas->GetYAxisTextRects().end());
    if (!canvas->GetXReferenceTextRect().IsEmpty())
        texts.push_back(canvas->GetXReferenceTextRect());
    return texts;
}

// Every entry whole in the part of the bar the screen shows, or the bar
// scrolls: its arrow on that side is drawn and in sight.
void ExpectEntriesWholeOrScrolled(HvZOR::CChannelDescriptionBar* bar, const std::string& what)
{
    ASSERT_GT(bar->GetChannelEntryCount(), 0u) << what;
    const wxRect visible = VisibleScreenRect(bar);
    const int zone = HvZOR::CChannelDescriptionBar::ARROW_ZONE;
    const wxRect entriesArea = OnScreen(bar, wxRect(zone, 0, bar->GetVisibleWidth(), bar->GetClientSize().y));
    for (size_t index = 0; index < bar->GetChannelEntryCount(); ++index)
    {
        ASSERT_FALSE(bar->GetChannelEntry(index)->m_entryRect.IsEmpty())
            << what << ": entry " << index << " not drawn";
        const wxRect entry = OnScreen(bar, bar->GetChannelEntry(index)->m_entryRect);
        if (visible.Contains(entry) && entriesArea.Contains(entry))
            continue;
        const bool rightCut = entry.GetRight() > std::min(visible.GetRight(), entriesArea.GetRight());
        const wxRect arrow = rightCut ? bar->GetRightArrowRect() : bar->GetLeftArrowRect();
        EXPECT_TRUE(!arrow.IsEmpty() && visible.Contains(OnScreen(bar, arrow)))
            << what << ": entry " << index << " " << Text(entry) << " cut by the bar's visible part "
            << Text(visible) << " and no arrow in sight (" << Text(OnScreen(bar, arrow)) << ")";
    }
}

// Every shown control of every scrolled strip in the window lies in the
// strip's client area or is reached by a scroll bar the strip shows.
void ExpectStripsReachable(wxWindow* window, const std::string& what)
{
    std::vector<wxWindow*> pending = {window};
    while (!pending.empty())
    {
        wxWindow* at = pending.back();
        pending.pop_back();
        for (wxWindow* child : at->GetChildren())
            if (!child->IsTopLevel() && child->IsShown() && !dynamic_cast<wxGrid*>(child))
                pending.push_back(child);
        auto* strip = dynamic_cast<wxScrolledWindow*>(at);
        if (!strip || at->GetChildren().empty())
            continue;
        const wxSize client = strip->GetClientSize();
        const wxPoint origin = strip->CalcUnscrolledPosition(wxPoint(0, 0));
        for (wxWindow* control : strip->GetChildren())
        {
            if (!control->IsShown())
                continue;
            // In the strip's content coordinates.
            const wxRect rect(strip->CalcUnscrolledPosition(control->GetPosition()), control->GetSize());
            if (rect.GetRight() >= origin.x + client.x)
            {
                EXPECT_TRUE(ScrollBarsInSight(strip) &&
                            ScrollsTo(strip, wxHORIZONTAL, strip->GetVirtualSize().x, rect.GetRight() + 1))
                    << what << ": " << DescribeControl(control) << " " << Text(rect)
                    << " right of the strip's " << client.x << " pixels, no scroll bar in sight";
            }
            if (rect.GetBottom() >= origin.y + client.y)
            {
                EXPECT_TRUE(ScrollBarsInSight(strip) &&
                            ScrollsTo(strip, wxVERTICAL, strip->GetVirtualSize().y, rect.GetBottom() + 1))
                    << what << ": " << DescribeControl(control) << " " << Text(rect) << " below the strip's "
                    << client.y << " pixels, no scroll bar in sight";
            }
        }
    }
}

// Every column and row of every table the window shows in sight, or
// reached by scrolling the table (a table in a small area may keep its
// scroll bars over its cells: bars beside them would not fit there).
void ExpectTablesReachable(wxWindow* window, const std::string& what)
{
    std::vector<wxWindow*> pending = {window};
    while (!pending.empty())
    {
        wxWindow* at = pending.back();
        pending.pop_back();
        for (wxWindow* child : at->GetChildren())
            if (!child->IsTopLevel() && child->IsShown())
                pending.push_back(child);
        auto* table = dynamic_cast<wxSynchronizedSheet*>(at);
        if (!table || !table->IsShownOnScreen())
            continue;
        // The grid scrolls its cell area, whose content is the cells.
        const wxSize visible = table->GetGridWindow()->GetClientSize();
        const wxSize content = table->GetGridWindow()->GetVirtualSize();
        auto expectReachable = [&](int orientation, int count, int (wxGrid::*size)(int) const) {
            const bool across = orientation == wxHORIZONTAL;
            int end = 0;
            for (int cell = 0; cell < count; ++cell)
            {
                end += (table->*size)(cell);
                if ((table->*size)(cell) > 0 && end > (across ? visible.x : visible.y))
                {
                    EXPECT_TRUE(ScrollsTo(table, orientation, across ? content.x : content.y, end))
                        << what << ": table #" << table->GetId() << (across ? " column " : " row ") << cell
                        << " ends at " << end << " out of its " << (across ? visible.x : visible.y)
                        << " pixels, and the table does not scroll there";
                }
            }
        };
        expectReachable(wxHORIZONTAL, table->GetNumberCols(), &wxGrid::GetColSize);
        expectReachable(wxVERTICAL, table->GetNumberRows(), &wxGrid::GetRowSize);
    }
}

class TiledWindowsLayoutTest : public LayoutTest
{
protected:
    template <class Window> Window* Open(int kind)
    {
        CMeasWindowData* record = m_frame->NewMeasurementFrame(kind);
        DispatchPendingEvents();
        return record ? dynamic_cast<Window*>(record->GetWindow()) : nullptr;
    }

    // The pictures of the displays as they stand now.
    static void Paint(wxWindow* window)
    {
        window->Refresh();
        window->Update();
        DispatchPendingEvents();
    }

    static void ExpectWhole(wxWindow* window, const std::string& what)
    {
        for (const std::string& problem : FindLayoutProblems(window))
            ADD_FAILURE() << what << ": " << problem;
    }
};

TEST_F(TiledWindowsLayoutTest, FourWindowsTiledAtTheDefaultSizeStayReadable)
{
    // The main window at its default size.
    m_frame->SetSize(0, 0, 1028, 738);
    DispatchPendingEvents();
    auto* continuous = Open<CUINumericalMeasurementFrame>(MEAS_WINDOW_CONTINUOUS);
    auto* trace = Open<CUITraceFrame>(MEAS_WINDOW_TRACE);
    auto* statistics = Open<HvZOR::CUIStatisticalFrame>(MEAS_WINDOW_STATISTICS);
    auto* timeSlot = Open<CUITimeSlotFrame>(MEAS_WINDOW_TIMESLOT);
    ASSERT_TRUE(continuous && trace && statistics && timeSlot);
    Command(ID_MENU_WINDOW_TILE);
    const std::vector<wxWindow*> windows = {continuous, trace, statistics, timeSlot};
    for (wxWindow* window : windows)
        ASSERT_TRUE(WaitUntil([window] { return window->IsShownOnScreen() && window->GetSize().x < 600; },
                              std::chrono::seconds(30)))
            << window->GetLabel() << " " << window->GetSize().x << " wide";
    SettleDisplay();
    DispatchPendingEvents();
    for (wxWindow* window : windows)
        Paint(window);

    // Controls whole, inside their panels and clear of each other (captions
    // and buttons among them: the time-slot window's channel caption and
    // its Auto button), strips and tables reachable.
    for (wxWindow* window : windows)
    {
        const std::string what = window->GetLabel().ToStdString();
        ExpectWhole(window, what);
        ExpectStripsReachable(window, what);
        ExpectTablesReachable(window, what);
    }

    // Axis texts apart, at the trace and statistics diagrams and the
    // time-slot bars.
    ExpectApart(AxisTexts(trace->GetTraceDisplay()), "trace axes");
    ExpectApart(AxisTexts(statistics->GetDisplay()), "statistics axes");
    ExpectApart(timeSlot->GetCanvas()->GetYLabelRects(), "time-slot grid labels");
    ASSERT_FALSE(trace->GetTraceDisplay()->GetXAxisTextRects().empty());
    ASSERT_FALSE(statistics->GetDisplay()->GetXAxisTextRects().empty());
    ASSERT_FALSE(timeSlot->GetCanvas()->GetYLabelRects().empty());

    // The statistics marker box within the quarter of the graph at its
    // corner.
    HvZOR::CUIStatisticalDisplay* display = statistics->GetDisplay();
    const wxRect box = display->GetMarkerBoxRect();
    const wxRect graph = display->GetGraphRect();
    const wxRect share = HvZOR::MarkerBoxShare(statistics->GetStatisticEntity().Marker.MarkerPosition,
                                               graph.width, graph.height);
    // The share in client coordinates (graph coordinates count upwards).
    const wxRect clientShare(graph.x + share.x, graph.y + graph.height - share.y - share.height, share.width,
                             share.height);
    if (!box.IsEmpty())
    {
        EXPECT_TRUE(clientShare.Contains(box)) << "marker box " << Text(box) << " beyond its share "
                                               << Text(clientShare) << " of the graph " << Text(graph);
    }

    // Channel bars.
    ExpectEntriesWholeOrScrolled(trace->GetDescriptionBar(), "trace channel bar");
    ExpectEntriesWholeOrScrolled(statistics->GetChannelBar(), "statistics channel bar");

    // The reference power field holds its longest values in every unit.
    wxTextCtrl* field = trace->GetRefPowerField();
    for (const wxString value : {wxS("-20.000 dBm"), wxS("-160.000 dBm"), wxS("247.000 dBuV"),
                                 wxS("-888.888 mW"), wxS("-160.000 dB")})
    {
        field->ChangeValue(value);
        const int padding = field->GetBestSize().x - field->GetTextExtent(wxString()).x;
        EXPECT_GE(field->GetSize().x, field->GetTextExtent(value).x + std::min(16, std::max(padding, 0)))
            << "\"" << value.ToStdString() << "\" cut in a field " << field->GetSize().x << " wide";
    }
    ExpectNoToolkitWarnings();
}
} // namespace
