#include "TimeslotDialogLayout.h"

#include "FixedLayoutFit.h"

#include <wx/dialog.h>
#include <wx/notebook.h>
#include <wx/settings.h>
#include <wx/statbox.h>

#include <algorithm>

namespace
{
// Around each tab's label the toolkit draws padding and a frame; the row
// has a frame of its own.
const int TAB_PADDING = 32;
const int TAB_ROW_PADDING = 12;
// Room right and below the panel's content.
const int PANEL_MARGIN = 7;
// Room kept between a group box's top line and a control above it.
const int BOX_GAP = 4;
// What the window manager puts beside a title: icon and buttons.
const int TITLE_BAR_EXTRA = 100;

// Everything at or below the line moves down; boxes spanning it grow.
void MoveDownFrom(wxWindow* panel, int line, int distance)
{
    for (wxWindow* child : panel->GetChildren())
    {
        if (child->IsTopLevel())
            continue;
        const wxRect rect = child->GetRect();
        if (rect.y >= line)
            child->Move(rect.x, rect.y + distance);
        else if (dynamic_cast<wxStaticBox*>(child) && rect.GetBottom() >= line)
            child->SetSize(rect.width, rect.height + distance);
    }
}

// A control that grew taller can reach into a group box that began below
// it: the box and what follows it move down to clear it.
void ClearGroupBoxes(wxWindow* panel)
{
    // Each pass moves one box; a panel has few.
    for (size_t pass = 0; pass < panel->GetChildren().size(); ++pass)
    {
        bool moved = false;
        for (wxWindow* box : panel->GetChildren())
        {
            if (!dynamic_cast<wxStaticBox*>(box))
                continue;
            const wxRect boxRect = box->GetRect();
            int clear = boxRect.y;
            for (wxWindow* control : panel->GetChildren())
            {
                const wxRect rect = control->GetRect();
                if (control->IsTopLevel() || dynamic_cast<wxStaticBox*>(control) || rect.y >= boxRect.y ||
                    rect.GetRight() < boxRect.x || rect.x > boxRect.GetRight())
                    continue;
                clear = std::max(clear, rect.GetBottom() + 1 + BOX_GAP);
            }
            if (clear > boxRect.y)
            {
                MoveDownFrom(panel, boxRect.y, clear - boxRect.y);
                moved = true;
                break;
            }
        }
        if (!moved)
            break;
    }
    panel->InvalidateBestSize();
}

void FitPanel(wxWindow* panel)
{
    FitFixedLayout(panel);
    ClearGroupBoxes(panel);
}
} // namespace

void FitTimeslotDialog(wxDialog* dialog, wxWindow* panel, wxNotebook* book)
{
    if (!dialog || !panel || !book)
        return;
    int tabRow = TAB_ROW_PADDING;
    for (size_t page = 0; page < book->GetPageCount(); ++page)
    {
        // The book sizes and places its pages: a page needs what its
        // controls need, whatever size it was created with.
        wxWindow* content = book->GetPage(page);
        content->SetMinSize(wxDefaultSize);
        FitPanel(content);
        // Its frames clear of the book's own.
        content->SetMinSize(content->GetBestSize() + wxSize(BOX_GAP, BOX_GAP));
        tabRow += book->GetTextExtent(book->GetPageText(page)).x + TAB_PADDING;
    }
    book->InvalidateBestSize();
    if (book->GetSize().x < tabRow)
        book->SetSize(tabRow, -1);
    FitPanel(panel);
    // Wide enough that the window manager shows the whole title; the
    // content in the middle.
    wxFont titleFont = wxSystemSettings::GetFont(wxSYS_DEFAULT_GUI_FONT);
    titleFont.MakeBold();
    int title = 0;
    dialog->GetTextExtent(dialog->GetTitle(), &title, nullptr, nullptr, nullptr, &titleFont);
    int left = panel->GetBestSize().x;
    int right = 0;
    int bottom = 0;
    for (wxWindow* child : panel->GetChildren())
    {
        if (child->IsTopLevel())
            continue;
        left = std::min(left, child->GetRect().x);
        right = std::max(right, child->GetRect().GetRight() + 1);
        bottom = std::max(bottom, child->GetRect().GetBottom() + 1);
    }
    const int content = right - left;
    const int width = std::max(content + 2 * PANEL_MARGIN, title + TITLE_BAR_EXTRA);
    const int shift = (width - content) / 2 - left;
    for (wxWindow* child : panel->GetChildren())
        if (!child->IsTopLevel())
            child->Move(child->GetPosition().x + shift, child->GetPosition().y);
    panel->SetSize(width, bottom + PANEL_MARGIN);
    dialog->SetClientSize(panel->GetSize());
}
