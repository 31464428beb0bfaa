// Arranging the measurement windows on the tabbed client area. Every window
// is a page of the client's notebook; a notebook can show its pages in
// several tab panes side by side.
//
// Tile: the windows are gathered into one pane, then every window but the
// anchor (the active window, else the first) is split off into a pane of its
// own, placed in the cells of ComputeTileCell: two windows side by side,
// three or four in quadrants (the anchor top left, the others in list order
// top right, bottom left, bottom right); a single window fills the client.
// Cascade: the windows are gathered into one pane (the toolkit's cascade
// does nothing on a tabbed client); the active window stays active.
// The windows are never iconized on the tabbed client.
#include "UIMainFrame.h"

#include "MeasWindowPlacement.h"

#include <wx/aui/auibook.h>
#include <wx/aui/framemanager.h>
#include <wx/aui/tabmdi.h>

namespace
{
// Dock layers of the split-off panes, apart from those the notebook's own
// split uses, so that each Tile builds its docks (and their sizes) afresh.
// The right column lies outside the bottom row.
constexpr int RIGHT_COLUMN_LAYER = 6;
constexpr int BOTTOM_ROW_LAYER = 5;

// Moves every page into the pane of the anchor, keeping the page order.
void GatherPages(wxAuiNotebook& notebook, wxWindow* anchor)
{
    int anchorIndex = notebook.GetPageIndex(anchor);
    if (anchorIndex == wxNOT_FOUND)
        return;
    notebook.SetSelection(static_cast<size_t>(anchorIndex));
    wxAuiTabCtrl* anchorTabs = nullptr;
    int tabIndex = 0;
    if (!notebook.FindTab(anchor, &anchorTabs, &tabIndex))
        return;
    for (size_t index = 0; index < notebook.GetPageCount(); ++index)
    {
        wxWindow* page = notebook.GetPage(index);
        wxAuiTabCtrl* tabs = nullptr;
        if (page == anchor || !notebook.FindTab(page, &tabs, &tabIndex) || tabs == anchorTabs)
            continue;
        const wxString caption = notebook.GetPageText(index);
        notebook.RemovePage(index);
        // Inserted into the pane of the selected page, the anchor's.
        notebook.InsertPage(index, page, caption, false);
    }
    anchorIndex = notebook.GetPageIndex(anchor);
    if (anchorIndex != wxNOT_FOUND)
        notebook.SetSelection(static_cast<size_t>(anchorIndex));
}

// The pane of the notebook's manager that shows the page's tab control.
wxAuiPaneInfo* FindPaneOfPage(wxAuiNotebook& notebook, wxAuiManager& manager, wxWindow* page)
{
    wxAuiTabCtrl* tabs = nullptr;
    int tabIndex = 0;
    if (!notebook.FindTab(page, &tabs, &tabIndex))
        return nullptr;
    const wxPoint tabsOrigin = tabs->GetPosition();
    wxAuiPaneInfoArray& panes = manager.GetAllPanes();
    for (size_t index = 0; index < panes.GetCount(); ++index)
    {
        wxAuiPaneInfo& pane = panes.Item(index);
        if (pane.IsShown() && pane.rect.Contains(tabsOrigin))
            return &pane;
    }
    return nullptr;
}
} // namespace

wxSize CUIMainFrame::ComputeTileCell() const
{
    const wxSize clientSize = GetClientWindow() ? GetClientWindow()->GetClientSize() : GetClientSize();
    return ComputeTileCellSize(clientSize, static_cast<int>(m_openWindowCount));
}

void CUIMainFrame::PlaceIconizedWindows(int firstFreeTile)
{
    // Nothing to place: the windows of the tabbed client are never iconized.
    if (firstFreeTile < 1 || firstFreeTile > m_openWindowCount - 1)
        return;
}

void CUIMainFrame::OnTile(wxCommandEvent&)
{
    wxAuiNotebook* notebook = GetNotebook();
    std::vector<IMeasWindow*> windows = SnapshotMeasWindows();
    if (!notebook || windows.empty())
        return;
    IMeasWindow* anchor = GetActiveMeasWindowEntry();
    if (!anchor)
        anchor = windows.front();
    std::vector<wxWindow*> others;
    for (IMeasWindow* window : windows)
        if (window != anchor)
            others.push_back(window->GetFrame());
    const wxSize cell = ComputeTileCell();

    notebook->Freeze();
    GatherPages(*notebook, anchor->GetFrame());
    // Each window but the anchor gets a pane of its own.
    static const int SPLIT_DIRECTIONS[] = {wxRIGHT, wxBOTTOM, wxRIGHT};
    for (size_t index = 0; index < others.size() && index < 3; ++index)
    {
        const int page = notebook->GetPageIndex(others[index]);
        if (page != wxNOT_FOUND)
            notebook->Split(static_cast<size_t>(page), SPLIT_DIRECTIONS[index]);
    }
    if (wxAuiManager* manager = wxAuiManager::GetManager(notebook))
    {
        const int count = static_cast<int>(windows.size());
        const wxSize clientSize = notebook->GetClientSize();
        for (size_t index = 0; index < others.size() && index < 3; ++index)
        {
            wxAuiPaneInfo* pane = FindPaneOfPage(*notebook, *manager, others[index]);
            if (!pane)
                continue;
            // Cell i = index + 1: 1 top right, 2 bottom left, 3 bottom right.
            if (index == 1)
                pane->Bottom().Layer(BOTTOM_ROW_LAYER).Row(0).Position(0).BestSize(cell);
            else
                pane->Right()
                    .Layer(RIGHT_COLUMN_LAYER)
                    .Row(0)
                    .Position(index == 0 ? 0 : 1)
                    .BestSize(wxSize(cell.x, count == 3 ? clientSize.y : cell.y));
        }
        manager->Update();
    }
    notebook->Thaw();
    if (const int page = notebook->GetPageIndex(anchor->GetFrame()); page != wxNOT_FOUND)
        notebook->SetSelection(static_cast<size_t>(page));
    if (static_cast<int>(windows.size()) < m_openWindowCount)
        PlaceIconizedWindows(static_cast<int>(windows.size()));
    Refresh();
    SetTaskModified(true);
}

void CUIMainFrame::OnCascade(wxCommandEvent&)
{
    wxAuiNotebook* notebook = GetNotebook();
    std::vector<IMeasWindow*> windows = SnapshotMeasWindows();
    if (!notebook || windows.empty())
        return;
    IMeasWindow* active = GetActiveMeasWindowEntry();
    if (!active)
        active = windows.front();
    notebook->Freeze();
    GatherPages(*notebook, active->GetFrame());
    notebook->Thaw();
    m_arrangedWindowCount = static_cast<int>(windows.size());
    active->GetFrame()->Activate();
    SetTaskModified(true);
}

void CUIMainFrame::OnActivateNext(wxCommandEvent&)
{
    ActivateNext();
}

void CUIMainFrame::OnActivatePrevious(wxCommandEvent&)
{
    ActivatePrevious();
}
