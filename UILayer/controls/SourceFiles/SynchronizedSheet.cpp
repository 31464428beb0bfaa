// Synchronised sheet: locked value access, painting and the hand-off of
// refreshes to the GUI thread.
#include "SynchronizedSheet.h"

#include "CSRepository.h"
#include "FloatingCellDlg.h"
#include "SheetTextRenderer.h"

#include <wx/log.h>

#include <algorithm>
#include <vector>

wxDEFINE_EVENT(EVT_FLOATING_CELLS_CHANGED, wxCommandEvent);

namespace
{
// Past this many cells a worker's burst of values repaints the whole table.
constexpr size_t MAX_SCHEDULED_CELLS = 256;

// The lock that all sheets share while they hash a key; taken when the
// first sheet is built and kept for the life of the process.
wxCriticalSection* SharedHashLock()
{
    static wxCriticalSection* const lock =
        CCSRepository::GetInstance() ? CCSRepository::GetInstance()->CreateLock(CS_CATEGORY_SHEET_HASH)
                                     : nullptr;
    return lock;
}

void LeaveSheetByTab(wxWindow* sheet, wxGridEvent& event)
{
    // The toolkit's own traversal would stop at the table's label windows:
    // the window's controls that take the keyboard are walked in order, the
    // table standing for all of its own.
    wxWindow* top = wxGetTopLevelParent(sheet);
    std::vector<wxWindow*> order;
    std::vector<wxWindow*> pending(top->GetChildren().rbegin(), top->GetChildren().rend());
    while (!pending.empty())
    {
        wxWindow* window = pending.back();
        pending.pop_back();
        if (window->IsTopLevel() || !window->IsShownOnScreen() || !window->IsEnabled())
            continue;
        // A window holding the table would hand the keyboard straight back.
        const bool holdsSheet = window != sheet && window->IsDescendant(sheet);
        if (window == sheet || (!holdsSheet && window->AcceptsFocusFromKeyboard()))
            order.push_back(window);
        if (window != sheet)
            pending.insert(pending.end(), window->GetChildren().rbegin(), window->GetChildren().rend());
    }
    const auto at = std::find(order.begin(), order.end(), sheet);
    if (at == order.end() || order.size() < 2)
    {
        event.Skip();
        return;
    }
    const size_t index = static_cast<size_t>(at - order.begin());
    const size_t next =
        event.ShiftDown() ? (index + order.size() - 1) % order.size() : (index + 1) % order.size();
    order[next]->SetFocus();
}
} // namespace

size_t SheetStringCoordsHash::operator()(const SheetStringCoords& key) const
{
    CCSLock lock(CS_CATEGORY_SHEET_HASH, SharedHashLock(), "SheetStringCoordsHash::operator()", __LINE__);
    return wxStringHash()(key.m_second + key.m_first);
}

// clang-format off
wxBEGIN_EVENT_TABLE(wxSynchronizedSheet, wxSheet)
    EVT_CLOSE(wxSynchronizedSheet::OnCloseWindow)
    EVT_SHEET_CELL_LEFT_DCLICK(wxSynchronizedSheet::OnCellLeftDClick)
wxEND_EVENT_TABLE()
    // clang-format on

    wxSynchronizedSheet::wxSynchronizedSheet(wxWindow* parent, wxWindowID id, const wxPoint& position,
                                             const wxSize& size, long style, const wxString& name,
                                             bool labelKeyed, int tag)
    : wxSheet(parent, id, position, size, style, name),
      m_sheetLock(CCSRepository::GetInstance() ? CCSRepository::GetInstance()->CreateLock(CS_CATEGORY_SHEET)
                                               : nullptr),
      m_labelKeyed(labelKeyed), m_tag(tag), m_floatingCells(100)
{
    SharedHashLock();
    SetDefaultRenderer(new CSheetTextRenderer);
    // A result table is read, not filled in: Tab and Shift+Tab go on to the
    // window's next and previous control instead of from cell to cell.
    Bind(wxEVT_GRID_TABBING, [this](wxGridEvent& event) { LeaveSheetByTab(this, event); });
    m_heldRepaintTimer.Bind(wxEVT_TIMER, [this](wxTimerEvent&) { FlushHeldRepaints(); });
}

wxSynchronizedSheet::~wxSynchronizedSheet()
{
    DestroyFloatingCells();
    if (CCSRepository* repository = CCSRepository::GetInstance())
        repository->ReleaseLock(CS_CATEGORY_SHEET, m_sheetLock);
    m_sheetLock = nullptr;
}

bool wxSynchronizedSheet::Destroy()
{
    DestroyFloatingCells();
    return wxSheet::Destroy();
}

wxString wxSynchronizedSheet::GetCellValue(const wxSheetCoords& coords)
{
    CCSLock lock(CS_CATEGORY_SHEET, m_sheetLock, "wxSynchronizedSheet::GetCellValue", __LINE__);
    wxSheetTable* table = GetSheetTable();
    if (!table)
        return wxString();
    const int row = coords.GetRow();
    const int col = coords.GetCol();
    const bool colValid = col >= 0 || (col == -1 && row >= 0 && row < table->GetNumberRows());
    const bool rowValid = row >= 0 || (row == -1 && col >= 0 && col < table->GetNumberCols());
    if (!colValid || !rowValid)
        return wxString();
    return wxSheet::GetCellValue(coords);
}

bool wxSynchronizedSheet::HasCellValue(const wxSheetCoords& coords)
{
    CCSLock lock(CS_CATEGORY_SHEET, m_sheetLock, "wxSynchronizedSheet::HasCellValue", __LINE__);
    return wxSheet::HasCellValue(coords);
}

void wxSynchronizedSheet::PaintGridWindow(wxPaintEvent& event)
{
    CCSLock lock(CS_CATEGORY_SHEET, m_sheetLock, "wxSynchronizedSheet::PaintGridWindow", __LINE__);
    wxSheet::PaintGridWindow(event);
}

void wxSynchronizedSheet::PaintSheetWindow(wxWindow* window, wxPaintEvent& event)
{
    CCSLock lock(CS_CATEGORY_SHEET, m_sheetLock, "wxSynchronizedSheet::PaintSheetWindow", __LINE__);
    wxSheet::PaintSheetWindow(window, event);
}

void wxSynchronizedSheet::SetCellValue(const wxSheetCoords& coords, const wxString& value, bool refresh)
{
    wxSheetTable* table = GetSheetTable();
    if (!table)
    {
        wxLogDebug("Invalid sheet table for SetCellValue");
        return;
    }
    {
        // A value that is already shown costs no repaint: results are
        // written again for every block, mostly with the same text.
        CCSLock lock(CS_CATEGORY_SHEET, m_sheetLock, "wxSynchronizedSheet::SetCellValue", __LINE__);
        if (table->GetCellValue(coords) == value)
            return;
        table->SetCellValue(coords, value);
    }

    if (wxThread::IsMain())
        RefreshForValue(coords, refresh);
    else
        ScheduleRefresh(coords, refresh);

    if (!m_labelKeyed && !m_floatFilter)
        return;
    CCSLock lock(CS_CATEGORY_SHEET, m_sheetLock, "wxSynchronizedSheet::SetCellValue", __LINE__);
    if (FloatingCellDlg* cell = LookUp(BuildKey(coords)))
        cell->SetCellValue(value);
}

void wxSynchronizedSheet::RefreshForValue(const wxSheetCoords& coords, bool refresh)
{
    if (IsCellEditorShown() && GetEditControlCoords() == coords)
        ReloadCellEditControl();
    else if (refresh && m_holdRepaints)
    {
        m_heldRepaints.emplace(coords.GetRow(), coords.GetCol());
        if (!m_heldRepaintTimer.IsRunning())
            m_heldRepaintTimer.StartOnce(HELD_REPAINT_LATEST_MS);
    }
    else if (refresh)
        RefreshCell(coords);
}

void wxSynchronizedSheet::HoldRepaints(bool hold)
{
    m_holdRepaints = hold;
    if (!hold)
        FlushHeldRepaints();
}

void wxSynchronizedSheet::FlushHeldRepaints()
{
    m_heldRepaintTimer.Stop();
    std::set<std::pair<int, int>> held;
    held.swap(m_heldRepaints);
    if (held.size() > MAX_SCHEDULED_CELLS)
    {
        // Labels among them are painted in their own windows.
        RefreshWholeTable();
        return;
    }
    for (const auto& [row, col] : held)
        RefreshCell(wxSheetCoords(row, col));
}

void wxSynchronizedSheet::RefreshWholeTable()
{
    GetGridWindow()->Refresh();
    GetGridRowLabelWindow()->Refresh();
    GetGridColLabelWindow()->Refresh();
}

void wxSynchronizedSheet::ScheduleRefresh(const wxSheetCoords& coords, bool refresh)
{
    bool queue = false;
    {
        CCSLock lock(CS_CATEGORY_SHEET, m_sheetLock, "wxSynchronizedSheet::ScheduleRefresh", __LINE__);
        if (!m_refreshAll)
        {
            if (m_scheduledRefreshes.size() < MAX_SCHEDULED_CELLS)
                m_scheduledRefreshes.push_back({coords, refresh});
            else
            {
                m_refreshAll = true;
                m_scheduledRefreshes.clear();
            }
        }
        queue = !m_refreshQueued;
        m_refreshQueued = true;
    }
    if (queue)
        CallAfter(&wxSynchronizedSheet::RunScheduledRefreshes);
}

void wxSynchronizedSheet::RunScheduledRefreshes()
{
    std::vector<SScheduledRefresh> scheduled;
    bool refreshAll = false;
    {
        CCSLock lock(CS_CATEGORY_SHEET, m_sheetLock, "wxSynchronizedSheet::RunScheduledRefreshes", __LINE__);
        scheduled.swap(m_scheduledRefreshes);
        refreshAll = m_refreshAll;
        m_refreshAll = false;
        m_refreshQueued = false;
    }
    if (refreshAll)
    {
        ReloadCellEditControl();
        RefreshWholeTable();
        return;
    }
    for (const SScheduledRefresh& entry : scheduled)
        RefreshForValue(entry.coords, entry.repaint);
}

SheetStringCoords wxSynchronizedSheet::BuildKey(const wxSheetCoords& coords)
{
    const int row = coords.GetRow();
    const int col = coords.GetCol();
    if (m_labelKeyed)
        return SheetStringCoords(GetCellValue(wxSheetCoords(row, -1)), GetCellValue(wxSheetCoords(-1, col)));
    if (!m_floatFilter || !m_floatFilter(row, col))
        return SheetStringCoords();
    wxString first = GetCellValue(wxSheetCoords(row, col - 1));
    wxString second = GetCellValue(wxSheetCoords(-1, col - 1));
    first.Trim(true).Trim(false);
    second.Trim(true).Trim(false);
    return SheetStringCoords(first, second);
}

wxString wxSynchronizedSheet::MakeCaption(const SheetStringCoords& key) const
{
    return m_captionPrefix + key.m_second + wxS(" ~ ") + key.m_first;
}

void wxSynchronizedSheet::QueueFloatingCellsChanged()
{
    auto* event = new wxCommandEvent(EVT_FLOATING_CELLS_CHANGED, GetId());
    event->SetEventObject(this);
    QueueEvent(event);
}
