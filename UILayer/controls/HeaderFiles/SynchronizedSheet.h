// The result table of the trace and time-slot windows. Cell values are read
// and written, and the table is painted, under the sheet's own lock, so a
// worker thread can write values while the GUI thread paints; the repaint a
// worker's value needs is handed to the GUI thread.
//
// Double-clicking a cell floats it: a FloatingCellDlg shows the cell's
// current value. A floating cell is keyed by two texts of the table (the
// row and column labels, or on other sheets the text left of the cell and
// that column's label), so it finds its cell again after the owner rebuilt
// rows or columns. Set-up files keep the floating cells as
// CFloatingCellPara lists.
#pragma once

#include "FloatingCellPara.h"

#include <Sheet/Sheet.h>

#include <wx/event.h>
#include <wx/thread.h>
#include <wx/timer.h>

#include <functional>
#include <memory>
#include <set>
#include <unordered_map>
#include <utility>
#include <vector>

class FloatingCellDlg;

// Queued to the sheet (and passed on to its parents) when its floating
// cells changed: id = the sheet's id, event object = the sheet.
wxDECLARE_EVENT(EVT_FLOATING_CELLS_CHANGED, wxCommandEvent);

// The key of a floating cell.
struct SheetStringCoords
{
    SheetStringCoords() = default;
    SheetStringCoords(const wxString& first, const wxString& second) : m_first(first), m_second(second) {}

    bool operator==(const SheetStringCoords& other) const
    {
        return m_first == other.m_first && m_second == other.m_second;
    }
    bool HasEmptyText() const { return m_first.empty() || m_second.empty(); }

    wxString m_first;
    wxString m_second;
};

// Hashes the second text followed by the first, holding the lock that all
// sheets share while it does.
struct SheetStringCoordsHash
{
    size_t operator()(const SheetStringCoords& key) const;
};

class wxSynchronizedSheet : public wxSheet
{
public:
    // Whether the cell (row, column) may float; used by sheets that are not
    // label-keyed.
    using FloatFilter = std::function<bool(int row, int col)>;

    wxSynchronizedSheet(wxWindow* parent, wxWindowID id, const wxPoint& position, const wxSize& size,
                        long style, const wxString& name, bool labelKeyed, int tag);
    ~wxSynchronizedSheet() override;

    // Any thread.
    wxString GetCellValue(const wxSheetCoords& coords) override;
    bool HasCellValue(const wxSheetCoords& coords) override;
    // Stores the value under the sheet lock and hands it to the cell's
    // floating cell; the cell editor showing the cell is reloaded and, with
    // refresh, the cell repainted, on the GUI thread (coalesced when called
    // from a worker).
    virtual void SetCellValue(const wxSheetCoords& coords, const wxString& value, bool refresh = true);

    // GUI thread. While repaints are held, a changed value's cell is
    // repainted when the owner flushes them, together with the owner's own
    // drawing, rather than in a paint of its own: a window whose results
    // come with every block flushes at its redraw pace. A cell held longer
    // than HELD_REPAINT_LATEST_MS is repainted anyway (values written while
    // the owner has nothing to draw). Releasing the hold flushes.
    static constexpr int HELD_REPAINT_LATEST_MS = 150;
    void HoldRepaints(bool hold);
    void FlushHeldRepaints();
    void PaintGridWindow(wxPaintEvent& event) override;
    void PaintSheetWindow(wxWindow* window, wxPaintEvent& event) override;
    bool Destroy() override;

    void SetFloatFilter(FloatFilter filter) { m_floatFilter = std::move(filter); }
    template <class TOwner> void SetFloatFilter(TOwner* owner, bool (TOwner::*accepts)(int, int))
    {
        m_floatFilter = [owner, accepts](int row, int col) { return (owner->*accepts)(row, col); };
    }
    void SetCaptionPrefix(const wxString& prefix);
    const wxString& GetCaptionPrefix() const { return m_captionPrefix; }
    // Finds every floating cell's cell again after rows, columns or labels
    // changed.
    void UpdateCells();
    // For a set-up file; null when there are no floating cells, or when the
    // sheet is neither label-keyed nor has a float filter.
    std::unique_ptr<CFloatingCellPara> GetFloatingCells();
    // Rebuilds the floating cells of such a list, hidden until UpdateCells
    // finds their cells.
    void RestoreFloatingCells(const CFloatingCellPara* list);
    void DestroyFloatingCells();

    bool IsLabelKeyed() const { return m_labelKeyed; }
    int GetTag() const { return m_tag; }
    size_t GetFloatingCellCount();
    FloatingCellDlg* FindFloatingCell(const SheetStringCoords& key);
    SheetStringCoords FindKeyOf(FloatingCellDlg* cell);
    // The key of a cell: its labels on a label-keyed sheet; else, for a cell
    // the float filter accepts, the text left of it and that column's label
    // (trimmed). An empty key otherwise.
    SheetStringCoords BuildKey(const wxSheetCoords& coords);
    // Caption prefix + second text + " ~ " + first text.
    wxString MakeCaption(const SheetStringCoords& key) const;

protected:
    void OnCloseWindow(wxCloseEvent& event);
    void OnCellLeftDClick(wxSheetEvent& event);

    FloatingCellDlg* CreateFloatingCell(const wxSheetCoords& coords, const SheetStringCoords& key);
    void ShowFloatingCell(const SheetStringCoords& key);
    void RemoveFloatingCell(const SheetStringCoords& key);
    void QueueFloatingCellsChanged();

private:
    using FloatingCellMap = std::unordered_map<SheetStringCoords, FloatingCellDlg*, SheetStringCoordsHash>;

    // Call under the sheet lock.
    FloatingCellDlg* LookUp(const SheetStringCoords& key) const;
    void ScheduleRefresh(const wxSheetCoords& coords, bool refresh);
    // GUI thread: the repaints and editor reloads that workers asked for.
    void RunScheduledRefreshes();
    void RefreshForValue(const wxSheetCoords& coords, bool refresh);
    // The cells and both label windows, for more changes than are worth
    // repainting one by one.
    void RefreshWholeTable();

    wxCriticalSection* m_sheetLock;
    bool m_labelKeyed;
    FloatFilter m_floatFilter;
    int m_tag;
    wxString m_captionPrefix;
    FloatingCellMap m_floatingCells;

    // Refreshes asked for by workers, run together on the GUI thread. Past
    // a few hundred cells the whole table is repainted instead.
    struct SScheduledRefresh
    {
        wxSheetCoords coords;
        bool repaint;
    };
    std::vector<SScheduledRefresh> m_scheduledRefreshes;
    bool m_refreshAll = false;
    bool m_refreshQueued = false;

    // GUI thread only: the cells (row, column) whose repaint is held, each
    // once however often its value changed.
    bool m_holdRepaints = false;
    std::set<std::pair<int, int>> m_heldRepaints;
    wxTimer m_heldRepaintTimer;

    wxDECLARE_EVENT_TABLE();
};
