#include "FixedLayoutFit.h"

#include "SteadyBestSize.h"
#include "TitleBarFit.h"

#include <wx/bookctrl.h>
#include <wx/dialog.h>
#include <wx/notebook.h>
#include <wx/panel.h>
#include <wx/scrolwin.h>
#include <wx/settings.h>
#include <wx/statbox.h>
#include <wx/textctrl.h>
#include <wx/window.h>

#include <algorithm>
#include <map>
#include <vector>

namespace
{
// Space kept between controls, and between a control and its box's edge.
const int MIN_GAP = 4;
const int BOX_PADDING = 6;
// Between a control and the frame of a box below it.
const int ABOVE_BOX_GAP = 2;

struct SPlaced
{
    wxWindow* Window = nullptr;
    wxRect Old;
    wxSize Need;
    bool Box = false;
    // The box holding it (index), or -1.
    int Parent = -1;
};

// One axis: where each original coordinate goes.
class CAxisMap
{
public:
    void Require(int from, int to, int distance) { m_needs.push_back({from, to, distance}); }
    void Mark(int coordinate) { m_coordinates.push_back(coordinate); }

    void Solve()
    {
        std::sort(m_coordinates.begin(), m_coordinates.end());
        m_coordinates.erase(std::unique(m_coordinates.begin(), m_coordinates.end()), m_coordinates.end());
        for (size_t k = 0; k < m_coordinates.size(); ++k)
        {
            const int at = m_coordinates[k];
            // Original spacing is kept at least.
            int position = k == 0 ? at : m_map[m_coordinates[k - 1]] + (at - m_coordinates[k - 1]);
            for (const SNeed& need : m_needs)
                if (need.To == at && need.From < at)
                    position = std::max(position, m_map[need.From] + need.Distance);
            m_map[at] = position;
        }
    }
    int operator()(int coordinate) const
    {
        const auto found = m_map.find(coordinate);
        return found == m_map.end() ? coordinate : found->second;
    }

private:
    struct SNeed
    {
        int From;
        int To;
        int Distance;
    };
    std::vector<SNeed> m_needs;
    std::vector<int> m_coordinates;
    std::map<int, int> m_map;
};

bool CentreWithin(int start, int length, int otherStart, int otherLength)
{
    const int centre = start + length / 2;
    return centre >= otherStart && centre < otherStart + otherLength;
}

// Same row: either's vertical centre lies within the other.
bool SameRow(const wxRect& a, const wxRect& b)
{
    return CentreWithin(a.y, a.height, b.y, b.height) || CentreWithin(b.y, b.height, a.y, a.height);
}

bool SameColumn(const wxRect& a, const wxRect& b)
{
    return CentreWithin(a.x, a.width, b.x, b.width) || CentreWithin(b.x, b.width, a.x, a.width);
}

wxSize NeededSize(wxWindow* window, const wxRect& old, bool box)
{
    if (box)
        return old.GetSize();
    const wxSize best = SteadyBestSize(window);
    // A value field keeps its designed width (its text scrolls) but gets
    // the height its font and frame need.
    if (dynamic_cast<wxTextCtrl*>(window))
        return wxSize(old.width, std::max(old.height, best.y));
    return wxSize(std::max(old.width, best.x), std::max(old.height, best.y));
}
} // namespace

void FitFixedLayout(wxWindow* panel)
{
    if (!panel)
        return;
    std::vector<SPlaced> placed;
    for (wxWindow* child : panel->GetChildren())
    {
        if (child->IsTopLevel())
            continue;
        SPlaced item;
        item.Window = child;
        item.Old = child->GetRect();
        item.Box = dynamic_cast<wxStaticBox*>(child) != nullptr;
        item.Need = NeededSize(child, item.Old, item.Box);
        placed.push_back(item);
    }
    // The innermost box that holds an item's top-left corner.
    for (size_t i = 0; i < placed.size(); ++i)
    {
        for (size_t b = 0; b < placed.size(); ++b)
        {
            if (b == i || !placed[b].Box || !placed[b].Old.Contains(placed[i].Old.GetTopLeft()))
                continue;
            if (placed[i].Box && !placed[b].Old.Contains(placed[i].Old))
                continue;
            const int current = placed[i].Parent;
            if (current < 0 || placed[current].Old.Contains(placed[b].Old))
                placed[i].Parent = static_cast<int>(b);
        }
    }

    CAxisMap x;
    CAxisMap y;
    for (const SPlaced& item : placed)
    {
        x.Mark(item.Old.x);
        y.Mark(item.Old.y);
        if (item.Box)
        {
            x.Mark(item.Old.GetRight() + 1);
            y.Mark(item.Old.GetBottom() + 1);
        }
    }
    for (const SPlaced& a : placed)
    {
        if (a.Box)
            continue;
        for (const SPlaced& b : placed)
        {
            if (b.Box || b.Window == a.Window)
                continue;
            // b to the right of a in a's row, or below a in its column.
            if (b.Old.x > a.Old.x && SameRow(a.Old, b.Old))
                x.Require(a.Old.x, b.Old.x, a.Need.x + std::max(MIN_GAP, b.Old.x - a.Old.GetRight() - 1));
            if (b.Old.y > a.Old.y && SameColumn(a.Old, b.Old))
                y.Require(a.Old.y, b.Old.y, a.Need.y + std::max(MIN_GAP, b.Old.y - a.Old.GetBottom() - 1));
        }
    }
    // A control above a box it does not belong to (a column heading, say)
    // ends above the box's frame.
    for (const SPlaced& a : placed)
    {
        if (a.Box)
            continue;
        for (const SPlaced& box : placed)
        {
            if (!box.Box || box.Old.Contains(a.Old) || a.Old.y >= box.Old.y)
                continue;
            if (a.Old.x < box.Old.GetRight() + 1 && box.Old.x < a.Old.GetRight() + 1)
                y.Require(a.Old.y, box.Old.y, a.Need.y + ABOVE_BOX_GAP);
        }
    }
    // Boxes grow around what they hold and leave room for their captions.
    for (const SPlaced& item : placed)
    {
        if (item.Parent < 0)
            continue;
        const SPlaced& box = placed[item.Parent];
        const int right = box.Old.GetRight() + 1;
        const int bottom = box.Old.GetBottom() + 1;
        if (item.Box)
        {
            x.Require(item.Old.GetRight() + 1, right, BOX_PADDING);
            y.Require(item.Old.GetBottom() + 1, bottom, BOX_PADDING);
        }
        else
        {
            x.Require(item.Old.x, right, item.Need.x + BOX_PADDING);
            y.Require(item.Old.y, bottom, item.Need.y + BOX_PADDING);
        }
        const int caption = box.Window->GetLabel().empty() ? 0 : box.Window->GetCharHeight();
        if (caption > 0 && item.Old.y > box.Old.y)
            y.Require(box.Old.y, item.Old.y, caption + MIN_GAP);
    }
    x.Solve();
    y.Solve();

    for (const SPlaced& item : placed)
    {
        const int left = x(item.Old.x);
        const int top = y(item.Old.y);
        if (item.Box)
            item.Window->SetSize(left, top, x(item.Old.GetRight() + 1) - left, y(item.Old.GetBottom() + 1) - top);
        else
            item.Window->SetSize(left, top, item.Need.x, item.Need.y);
    }
    panel->InvalidateBestSize();
}

int FitFixedControlStrip(wxScrolledWindow* strip, int minimumWidth)
{
    if (!strip)
        return minimumWidth;
    // Caption lines span the strip as it was designed.
    std::vector<wxWindow*> captions;
    for (wxWindow* child : strip->GetChildren())
        if (child->GetPosition().x == 0 && child->GetSize().GetWidth() >= minimumWidth)
            captions.push_back(child);
    FitFixedLayout(strip);
    wxSize content(0, 0);
    for (wxWindow* child : strip->GetChildren())
    {
        if (std::find(captions.begin(), captions.end(), child) != captions.end())
        {
            content.y = std::max(content.y, child->GetRect().GetBottom() + 1);
            continue;
        }
        content.x = std::max(content.x, child->GetRect().GetRight() + 1);
        content.y = std::max(content.y, child->GetRect().GetBottom() + 1);
    }
    content += wxSize(8, 8);
    content.x = std::max(content.x, minimumWidth);
    for (wxWindow* caption : captions)
        caption->SetSize(content.x, -1);
    strip->SetVirtualSize(content);
    const int width = std::max(minimumWidth, content.x + wxSystemSettings::GetMetric(wxSYS_VSCROLL_X, strip));
    strip->SetSize(width, std::max(strip->GetSize().GetHeight(), 1));
    strip->SetMinSize(wxSize(width, -1));
    return width;
}

wxSize ContentSize(const wxWindow* window)
{
    wxSize extent(0, 0);
    for (const wxWindow* child : window->GetChildren())
    {
        if (child->IsTopLevel() || !child->IsShown())
            continue;
        const wxRect rect = child->GetRect();
        extent.x = std::max(extent.x, rect.GetRight() + 1);
        extent.y = std::max(extent.y, rect.GetBottom() + 1);
    }
    return extent;
}

namespace
{
// A tab's label is its text with padding, and at least as wide as a short
// text's; between two labels lie the tabs' frames. The row has room of its
// own at both ends.
const int TAB_LABEL_PADDING = 8;
const int TAB_LABEL_LEAST = 36;
const int TAB_GAP = 32;
const int TAB_ROW_PADDING = 24;
// Room right of and below the controls of a fixed panel or dialog.
const int PANEL_MARGIN = 4;
const int DIALOG_MARGIN = 8;

// The width a row of tabs needs to show every tab.
int TabRowWidth(wxBookCtrlBase* book)
{
    if (!dynamic_cast<wxNotebook*>(book))
        return 0;
    int width = TAB_ROW_PADDING;
    for (size_t page = 0; page < book->GetPageCount(); ++page)
        width += std::max(book->GetTextExtent(book->GetPageText(page)).x + TAB_LABEL_PADDING, TAB_LABEL_LEAST) +
                 TAB_GAP;
    return width;
}

// Controls placed a little outside the window move in, all alike.
void MoveInside(wxWindow* window)
{
    wxPoint least(0, 0);
    for (const wxWindow* child : window->GetChildren())
        if (!child->IsTopLevel())
            least = wxPoint(std::min(least.x, child->GetPosition().x), std::min(least.y, child->GetPosition().y));
    if (least == wxPoint(0, 0))
        return;
    for (wxWindow* child : window->GetChildren())
        if (!child->IsTopLevel())
            child->Move(child->GetPosition() - least);
}

// Panels at fixed positions inside the window (and books with their pages)
// fitted first, innermost first, each as large as its controls need.
void FitInnerPanels(wxWindow* window)
{
    for (wxWindow* child : window->GetChildren())
    {
        if (child->IsTopLevel())
            continue;
        if (auto* book = dynamic_cast<wxBookCtrlBase*>(child))
            FitNotebookPages(book);
        else if (child->GetClassInfo() == wxCLASSINFO(wxPanel) && !child->GetSizer() &&
                 !child->GetChildren().empty())
        {
            FitInnerPanels(child);
            FitFixedLayout(child);
            MoveInside(child);
            child->SetSize(ContentSize(child) + wxSize(PANEL_MARGIN, PANEL_MARGIN));
        }
    }
}
} // namespace

void FitNotebookPages(wxBookCtrlBase* notebook)
{
    wxSize pages(0, 0);
    for (size_t page = 0; page < notebook->GetPageCount(); ++page)
    {
        wxWindow* panel = notebook->GetPage(page);
        FitFixedLayout(panel);
        const wxSize content = ContentSize(panel) + wxSize(PANEL_MARGIN, PANEL_MARGIN);
        pages.x = std::max(pages.x, content.x);
        pages.y = std::max(pages.y, content.y);
    }
    for (size_t page = 0; page < notebook->GetPageCount(); ++page)
        notebook->GetPage(page)->SetMinSize(pages);
    notebook->InvalidateBestSize();
    const wxSize needed = notebook->CalcSizeFromPage(pages);
    notebook->SetSize(std::max({needed.x, notebook->GetSize().x, TabRowWidth(notebook)}),
                      std::max(needed.y, notebook->GetSize().y));
}

void FitFixedDialog(wxDialog* dialog)
{
    if (!dialog)
        return;
    FitInnerPanels(dialog);
    FitFixedLayout(dialog);
    MoveInside(dialog);
    const wxSize content = ContentSize(dialog) + wxSize(DIALOG_MARGIN, DIALOG_MARGIN);
    dialog->SetMinClientSize(content);
    dialog->SetClientSize(content);
    WidenForTitle(dialog);
}

void WidenFieldFor(wxTextCtrl* field, const wxString& sample)
{
    if (!field)
        return;
    const int width = std::max(field->GetSize().x, SteadySizeFromTextSize(field, field->GetTextExtent(sample).x).x);
    field->SetSize(width, -1);
    field->SetMinSize(wxSize(width, -1));
}
