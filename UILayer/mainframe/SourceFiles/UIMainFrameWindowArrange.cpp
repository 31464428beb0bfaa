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

#include "DrawingHold.h"
#include "MeasWindow.h"
#include "MeasWindowLeastLayout.h"
#include "MeasWindowPlacement.h"

#include <wx/aui/auibook.h>
#include <wx/aui/framemanager.h>
#include <wx/aui/tabmdi.h>

#include <algorithm>
#include <vector>

namespace
{
// Dock layers of the split-off panes, apart from those the notebook's own
// split uses, so that each Tile builds its docks (and their sizes) afresh.
// The right column lies outside the bottom row.
constexpr int RIGHT_COLUMN_LAYER = 6;
constexpr int BOTTOM_ROW_LAYER = 5;

// The panes that the splits added, in the order of the splits: after the
// gathering only the centre pane was left, and each split appends a pane.
std::vector<wxAuiPaneInfo*> SplitPanes(wxAuiManager& manager)
{
    std::vector<wxAuiPaneInfo*> panes;
    wxAuiPaneInfoArray& all = manager.GetAllPanes();
    for (size_t index = 0; index < all.GetCount(); ++index)
    {
        wxAuiPaneInfo& pane = all.Item(index);
        if (pane.name != wxS("dummy") && pane.dock_direction != wxAUI_DOCK_CENTER)
            panes.push_back(&pane);
    }
    return panes;
}

// Moves every page into one pane, keeping the page order, and selects the
// anchor: all pages leave the notebook (which then has no pane left) and
// come back into its one new pane. Pages in one pane already (as a task
// file's windows come) stay as they are: taking them out and back would
// lay every window out twice for nothing.
void GatherPages(wxAuiNotebook& notebook, wxWindow* anchor)
{
    wxAuiManager* manager = wxAuiManager::GetManager(&notebook);
    if (!manager || !SplitPanes(*manager).empty())
    {
        std::vector<std::pair<wxWindow*, wxString>> pages;
        for (size_t index = 0; index < notebook.GetPageCount(); ++index)
            pages.emplace_back(notebook.GetPage(index), notebook.GetPageText(index));
        for (size_t index = pages.size(); index > 0; --index)
            notebook.RemovePage(index - 1);
        for (const auto& page : pages)
            notebook.AddPage(page.first, page.second, false);
    }
    const int anchorIndex = notebook.GetPageIndex(anchor);
    if (anchorIndex != wxNOT_FOUND)
        notebook.SetSelection(static_cast<size_t>(anchorIndex));
}

bool CellHoldsEveryWindow(const wxSize& cell, const std::vector<IMeasWindow*>& windows)
{
    // A cell smaller than a window's least layout would show a part of it.
    if (cell.x < MEAS_WINDOW_LEAST_LAYOUT_WIDTH || cell.y < MEAS_WINDOW_LEAST_LAYOUT_HEIGHT)
        return false;
    for (IMeasWindow* window : windows)
    {
        // The least size a window asks for (its best size is no limit).
        const wxSize least = window->GetFrame()->GetMinSize();
        if (cell.x < least.x || cell.y < least.y)
            return false;
    }
    return true;
}

// Holds the windows' own layouts while the splits run: the splits lay the
// windows out pane by pane, and before the last one a window may stand in a
// part of its cell, with negative room for its controls and scroll bars.
// Each window is laid out once, at the size it ends with.
class CLayoutsHeld
{
public:
    explicit CLayoutsHeld(const std::vector<IMeasWindow*>& windows)
    {
        for (IMeasWindow* window : windows)
        {
            wxWindow* frame = window->GetFrame();
            frame->PushEventHandler(new CSizeSwallower);
            m_frames.push_back(frame);
        }
    }
    ~CLayoutsHeld() { Release(); }
    CLayoutsHeld(const CLayoutsHeld&) = delete;
    CLayoutsHeld& operator=(const CLayoutsHeld&) = delete;

    void Release()
    {
        for (wxWindow* frame : m_frames)
        {
            frame->PopEventHandler(true);
            frame->SendSizeEvent();
        }
        m_frames.clear();
    }

private:
    class CSizeSwallower : public wxEvtHandler
    {
    public:
        CSizeSwallower()
        {
            Bind(wxEVT_SIZE, [](wxSizeEvent&) {});
        }
    };

    std::vector<wxWindow*> m_frames;
};
} // namespace

wxSize CUIMainFrame::ComputeTileCell() const
{
    const wxSize clientSize = GetClientWindow() ? GetClientWindow()->GetClientSize() : GetClientSize();
    return ComputeTileCellSize(clientSize, static_cast<int>(m_openWindowCount));
}

void CUIMainFrame::PlaceIconizedWindows(int)
{
    // The windows of the tabbed client are never iconized: nothing to place.
}

void CUIMainFrame::OnTile(wxCommandEvent&)
{
    if (m_measWindows.empty())
        return;
    TileMeasWindows();
    SetTaskModified(true);
}

void CUIMainFrame::TileMeasWindows()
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
    // Cells too small for their windows would be laid out with negative
    // room (the toolkit refuses such sizes, and the windows' tabs and scroll
    // bars get less than they need): the windows then stay gathered, one in
    // view, until the main window is large enough for them to be tiled.
    if (!CellHoldsEveryWindow(cell, windows))
        others.clear();
    CDrawingHold oneDrawing(this);
    CLayoutsHeld layoutsHeld(others.empty() ? std::vector<IMeasWindow*>() : windows);
    GatherPages(*notebook, anchor->GetFrame());
    // Each window but the anchor gets a pane of its own.
    static const int SPLIT_DIRECTIONS[] = {wxRIGHT, wxBOTTOM, wxRIGHT};
    for (size_t index = 0; index < others.size() && index < 3; ++index)
    {
        const int page = notebook->GetPageIndex(others[index]);
        if (page != wxNOT_FOUND)
            notebook->Split(static_cast<size_t>(page), SPLIT_DIRECTIONS[index]);
    }
    wxAuiManager* manager = wxAuiManager::GetManager(notebook);
    const std::vector<wxAuiPaneInfo*> panes =
        manager ? SplitPanes(*manager) : std::vector<wxAuiPaneInfo*>();
    if (manager && panes.size() == std::min<size_t>(others.size(), 3))
    {
        const int count = static_cast<int>(windows.size());
        const wxSize clientSize = notebook->GetClientSize();
        for (size_t index = 0; index < panes.size(); ++index)
        {
            wxAuiPaneInfo& pane = *panes[index];
            // Cell i = index + 1: 1 top right, 2 bottom left, 3 bottom right.
            if (index == 1)
                pane.Bottom().Layer(BOTTOM_ROW_LAYER).Row(0).Position(0).BestSize(cell);
            else
                pane.Right()
                    .Layer(RIGHT_COLUMN_LAYER)
                    .Row(0)
                    .Position(index == 0 ? 0 : 1)
                    .BestSize(wxSize(cell.x, count == 3 ? clientSize.y : cell.y));
        }
        manager->Update();
    }
    layoutsHeld.Release();
    if (const int page = notebook->GetPageIndex(anchor->GetFrame()); page != wxNOT_FOUND)
    {
        notebook->SetSelection(static_cast<size_t>(page));
        // A split hands the keyboard to the page it moved; the notebook
        // selects whichever page has the keyboard when the toolkit delivers
        // that, later. The anchor takes the keyboard last so that it stays
        // the active window.
        anchor->GetFrame()->SetFocus();
    }
    if (static_cast<int>(windows.size()) < m_openWindowCount)
        PlaceIconizedWindows(static_cast<int>(windows.size()));
    Refresh();
    m_windowsTiled = true;
}

bool CUIMainFrame::AreMeasWindowsTiled() const
{
    wxAuiNotebook* notebook = GetNotebook();
    if (!m_windowsTiled || !notebook)
        return m_windowsTiled;
    std::vector<wxAuiTabCtrl*> panes;
    for (size_t position = 0; position < GetMeasWindowCount(); ++position)
    {
        const CMeasWindowData* record = GetMeasWindowRecord(position);
        IMeasWindow* window = record ? record->GetWindow() : nullptr;
        wxAuiTabCtrl* pane = nullptr;
        int index = 0;
        if (!window || !notebook->FindTab(window->GetFrame(), &pane, &index))
            continue;
        if (std::find(panes.begin(), panes.end(), pane) != panes.end())
            return false;
        panes.push_back(pane);
    }
    return true;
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
    {
        CDrawingHold oneDrawing(this);
        GatherPages(*notebook, active->GetFrame());
    }
    m_arrangedWindowCount = static_cast<int>(windows.size());
    m_windowsTiled = false;
    active->GetFrame()->Activate();
    SetTaskModified(true);
}

void CUIMainFrame::OnActivateNext(wxCommandEvent&)
{
    ActivateNext();
    MeasureInActiveWindow();
}

void CUIMainFrame::OnActivatePrevious(wxCommandEvent&)
{
    ActivatePrevious();
    MeasureInActiveWindow();
}
