// Synchronised sheet: floating cells (double-click, finding their cells
// again, closing, saving and restoring).
#include "SynchronizedSheet.h"

#include "CSRepository.h"
#include "FloatingCellDlg.h"

FloatingCellDlg* wxSynchronizedSheet::LookUp(const SheetStringCoords& key) const
{
    if (key.HasEmptyText())
        return nullptr;
    const auto found = m_floatingCells.find(key);
    return found == m_floatingCells.end() ? nullptr : found->second;
}

FloatingCellDlg* wxSynchronizedSheet::FindFloatingCell(const SheetStringCoords& key)
{
    CCSLock lock(CS_CATEGORY_SHEET, m_sheetLock, "wxSynchronizedSheet::FindFloatingCell", __LINE__);
    return LookUp(key);
}

SheetStringCoords wxSynchronizedSheet::FindKeyOf(FloatingCellDlg* cell)
{
    CCSLock lock(CS_CATEGORY_SHEET, m_sheetLock, "wxSynchronizedSheet::FindKeyOf", __LINE__);
    for (const auto& entry : m_floatingCells)
    {
        if (entry.second == cell)
            return entry.first;
    }
    return SheetStringCoords();
}

size_t wxSynchronizedSheet::GetFloatingCellCount()
{
    CCSLock lock(CS_CATEGORY_SHEET, m_sheetLock, "wxSynchronizedSheet::GetFloatingCellCount", __LINE__);
    return m_floatingCells.size();
}

void wxSynchronizedSheet::OnCellLeftDClick(wxSheetEvent& event)
{
    event.Skip();
    if (!m_labelKeyed && !m_floatFilter)
        return;
    const wxSheetCoords coords = GetSheetEventCoords(event);
    if (!m_labelKeyed && !m_floatFilter(coords.GetRow(), coords.GetCol()))
        return;
    const SheetStringCoords key = BuildKey(coords);
    if (FindFloatingCell(key) || CreateFloatingCell(coords, key))
        ShowFloatingCell(key);
    QueueFloatingCellsChanged();
}

FloatingCellDlg* wxSynchronizedSheet::CreateFloatingCell(const wxSheetCoords& coords,
                                                         const SheetStringCoords& key)
{
    if (key.HasEmptyText())
        return nullptr;
    auto* cell = new FloatingCellDlg(this);
    cell->SetRow(coords.GetRow());
    cell->SetCol(coords.GetCol());
    bool inserted = false;
    {
        CCSLock lock(CS_CATEGORY_SHEET, m_sheetLock, "wxSynchronizedSheet::CreateFloatingCell", __LINE__);
        inserted = m_floatingCells.emplace(key, cell).second;
    }
    if (!inserted)
    {
        cell->Destroy();
        return nullptr;
    }
    return cell;
}

void wxSynchronizedSheet::ShowFloatingCell(const SheetStringCoords& key)
{
    CCSLock lock(CS_CATEGORY_SHEET, m_sheetLock, "wxSynchronizedSheet::ShowFloatingCell", __LINE__);
    FloatingCellDlg* cell = LookUp(key);
    if (!cell)
        return;
    cell->Show();
    cell->SetCellValue(GetCellValue(wxSheetCoords(cell->GetRow(), cell->GetCol())));
    cell->SetLabel(MakeCaption(key));
}

void wxSynchronizedSheet::RemoveFloatingCell(const SheetStringCoords& key)
{
    CCSLock lock(CS_CATEGORY_SHEET, m_sheetLock, "wxSynchronizedSheet::RemoveFloatingCell", __LINE__);
    const auto found = m_floatingCells.find(key);
    if (found == m_floatingCells.end())
        return;
    found->second->Destroy();
    m_floatingCells.erase(found);
}

void wxSynchronizedSheet::DestroyFloatingCells()
{
    CCSLock lock(CS_CATEGORY_SHEET, m_sheetLock, "wxSynchronizedSheet::DestroyFloatingCells", __LINE__);
    for (auto& entry : m_floatingCells)
        entry.second->Destroy();
    m_floatingCells.clear();
}

void wxSynchronizedSheet::SetCaptionPrefix(const wxString& prefix)
{
    CCSLock lock(CS_CATEGORY_SHEET, m_sheetLock, "wxSynchronizedSheet::SetCaptionPrefix", __LINE__);
    m_captionPrefix = prefix;
    for (const auto& entry : m_floatingCells)
        entry.second->SetLabel(MakeCaption(entry.first));
}

void wxSynchronizedSheet::UpdateCells()
{
    CCSLock lock(CS_CATEGORY_SHEET, m_sheetLock, "wxSynchronizedSheet::UpdateCells", __LINE__);
    const int rows = GetNumberRows();
    const int cols = GetNumberCols();
    if (m_labelKeyed)
    {
        for (const auto& entry : m_floatingCells)
        {
            FloatingCellDlg* cell = entry.second;
            int foundRow = -1;
            int foundCol = -1;
            for (int row = 0; row < rows && foundRow < 0; ++row)
            {
                if (GetCellValue(wxSheetCoords(row, -1)) == entry.first.m_first)
                    foundRow = row;
            }
            for (int col = 0; foundRow >= 0 && col < cols && foundCol < 0; ++col)
            {
                if (GetCellValue(wxSheetCoords(-1, col)) == entry.first.m_second)
                    foundCol = col;
            }
            if (foundRow >= 0 && foundCol >= 0)
            {
                cell->SetRow(foundRow);
                cell->SetCol(foundCol);
                ShowFloatingCell(entry.first);
            }
            else
            {
                cell->SetRow(-1);
                cell->SetCol(-1);
                cell->Hide();
            }
        }
        QueueFloatingCellsChanged();
        return;
    }
    if (!m_floatFilter || m_floatingCells.empty())
        return;
    for (const auto& entry : m_floatingCells)
    {
        FloatingCellDlg* cell = entry.second;
        bool matched = false;
        for (int row = 0; row < rows; ++row)
        {
            for (int col = 0; col < cols; ++col)
            {
                if (!m_floatFilter(row, col) || LookUp(BuildKey(wxSheetCoords(row, col))) != cell)
                    continue;
                // The scan goes on: the last matching cell wins.
                cell->SetRow(row);
                cell->SetCol(col);
                ShowFloatingCell(entry.first);
                matched = true;
            }
        }
        if (!matched)
            cell->Hide();
    }
}

void wxSynchronizedSheet::OnCloseWindow(wxCloseEvent& event)
{
    wxObject* source = event.GetEventObject();
    if (source == this)
    {
        Destroy();
        return;
    }
    auto* cell = wxDynamicCast(source, FloatingCellDlg);
    if (!cell || cell->GetParent() != this)
    {
        event.Skip();
        return;
    }
    const SheetStringCoords key = FindKeyOf(cell);
    if (!key.HasEmptyText())
        RemoveFloatingCell(key);
    else
        cell->Destroy();
    QueueFloatingCellsChanged();
}

std::unique_ptr<CFloatingCellPara> wxSynchronizedSheet::GetFloatingCells()
{
    if (!m_labelKeyed && !m_floatFilter)
        return nullptr;
    CCSLock lock(CS_CATEGORY_SHEET, m_sheetLock, "wxSynchronizedSheet::GetFloatingCells", __LINE__);
    std::unique_ptr<CFloatingCellPara> head;
    CFloatingCellPara* tail = nullptr;
    for (const auto& entry : m_floatingCells)
    {
        auto record = std::make_unique<CFloatingCellPara>();
        record->m_row = entry.first.m_first;
        record->m_col = entry.first.m_second;
        const wxPoint position = entry.second->GetPosition();
        const wxSize size = entry.second->GetSize();
        record->m_left = position.x;
        record->m_top = position.y;
        record->m_width = size.x;
        record->m_height = size.y;
        if (tail)
            tail = tail->SetNext(std::move(record));
        else
        {
            head = std::move(record);
            tail = head.get();
        }
    }
    return head;
}

void wxSynchronizedSheet::RestoreFloatingCells(const CFloatingCellPara* list)
{
    if (!m_labelKeyed && !m_floatFilter)
        return;
    DestroyFloatingCells();
    for (const CFloatingCellPara* record = list; record; record = record->GetNext())
    {
        FloatingCellDlg* cell =
            CreateFloatingCell(wxSheetCoords(-1, -1), SheetStringCoords(record->GetRow(), record->GetCol()));
        if (!cell)
            continue;
        // A set-up file may come from another screen, or be damaged.
        cell->SetSize(FloatingCellDlg::ClampOntoDisplay(
            wxRect(record->m_left, record->m_top, record->m_width, record->m_height)));
    }
}
