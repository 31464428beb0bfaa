// The trace window's result tables: how the time-slot, gates, pulse and
// marker sheets are set up and built from the window's records, and how
// measured values are written into them.
//
// The builders run on the GUI thread under the configuration lock. The gate
// and time-slot writers run on the data thread under the same lock: they
// find rows and check bounds in the counts and labels kept here, never in
// the grid, and only write the sheet's locked cell model. Repainting stays
// with the GUI thread.
#include "UITraceFrame.h"

#include "CSRepository.h"
#include "ChannelNode.h"
#include "ColourScheme.h"
#include "LLChannelManager.h"
#include "StaleValues.h"
#include "SynchronizedSheet.h"
#include "TimeSlotList.h"
#include "TraceMathState.h"
#include "TracePulseFeeds.h"
#include "TraceResultTables.h"
#include "UIMainFrame.h"
#include "UITimeValidation.h"
#include "UITraceDiagDlgEntity.h"
#include "UITraceDisplay.h"
#include "UITraceMarkerEntity.h"
#include "WindowMenuIds.h"

#include <wx/notebook.h>

#include <algorithm>
#include <map>
#include <utility>

namespace
{
constexpr int FONT_LABEL = 15;
constexpr int FONT_CELL = 14;
constexpr int SLOT_COLUMN_WIDTH = 100;
constexpr int GATE_COLUMNS = 4;

const wxFont& SchemeFont(int index)
{
    return CColourScheme::GetScheme()->GetFont(index);
}

void SetupSheet(wxSynchronizedSheet* sheet, const wxString& corner)
{
    if (!sheet->GetSheetTable())
        sheet->CreateGrid(0, 0);
    sheet->EnableEditing(false);
    sheet->EnableDragRowSize(false);
    sheet->EnableDragColSize(false);
    sheet->SetCornerLabelValue(corner);
    sheet->SetCornerLabelAlignment(wxALIGN_CENTRE, wxALIGN_CENTRE);
    sheet->SetLabelFont(SchemeFont(FONT_LABEL));
    sheet->SetColLabelAlignment(wxALIGN_CENTRE, wxALIGN_CENTRE);
}

void DeleteAllRows(wxSynchronizedSheet* sheet)
{
    if (sheet->GetNumberRows() > 0)
        sheet->DeleteRows(0, sheet->GetNumberRows());
}

// A sheet's cell texts by the labels of their row and column.
using TTextsByLabels = std::map<std::pair<wxString, wxString>, wxString>;

TTextsByLabels TakeTextsByLabels(wxSynchronizedSheet* sheet)
{
    TTextsByLabels texts;
    if (!sheet)
        return texts;
    for (int row = 0; row < sheet->GetNumberRows(); ++row)
        for (int col = 0; col < sheet->GetNumberCols(); ++col)
        {
            const wxString text = sheet->GetCellValue(wxSheetCoords(row, col));
            if (!text.empty())
                texts[{sheet->GetRowLabelValue(row), sheet->GetColLabelValue(col)}] = text;
        }
    return texts;
}

void PutTextsByLabels(wxSynchronizedSheet* sheet, const TTextsByLabels& texts)
{
    if (!sheet || texts.empty())
        return;
    for (int row = 0; row < sheet->GetNumberRows(); ++row)
        for (int col = 0; col < sheet->GetNumberCols(); ++col)
        {
            const auto kept = texts.find({sheet->GetRowLabelValue(row), sheet->GetColLabelValue(col)});
            if (kept != texts.end())
                sheet->SetCellValue(wxSheetCoords(row, col), kept->second);
        }
}

void DeleteAllCols(wxSynchronizedSheet* sheet)
{
    if (sheet->GetNumberCols() > 0)
        sheet->DeleteCols(0, sheet->GetNumberCols());
}

// The row label column fits its labels and the corner label above them.
void FitRowLabels(wxSynchronizedSheet* sheet)
{
    // The space the grid leaves around an automatically sized row label.
    constexpr int LABEL_MARGIN = 10;
    sheet->SetRowLabelSize(wxGRID_AUTOSIZE);
    const wxString corner = sheet->GetCornerLabelValue();
    if (corner.empty())
        return;
    const wxFont font = sheet->GetLabelFont();
    int width = 0;
    int height = 0;
    sheet->GetTextExtent(corner, &width, &height, nullptr, nullptr, &font);
    if (sheet->GetRowLabelSize() < width + LABEL_MARGIN)
        sheet->SetRowLabelSize(width + LABEL_MARGIN);
}

void UpdateSheet(wxSynchronizedSheet* sheet)
{
    sheet->UpdateCells();
    sheet->ForceRefresh();
}

void SetCellLook(wxSynchronizedSheet* sheet, int row, int col, int horizontal)
{
    sheet->SetCellFont(row, col, SchemeFont(FONT_CELL));
    sheet->SetCellAlignment(row, col, horizontal, wxALIGN_CENTRE);
}
} // namespace

void CUITraceFrame::SetupResultSheets()
{
    if (m_pTimeslotSheet)
    {
        SetupSheet(m_pTimeslotSheet, wxS("Trace | Math"));
        FitRowLabels(m_pTimeslotSheet);
        m_pTimeslotSheet->SetColLabelSize(wxGRID_AUTOSIZE);
    }
    if (m_pGatesSheet)
    {
        SetupSheet(m_pGatesSheet, wxS("Trace | Math"));
        if (m_pGatesSheet->GetNumberCols() == 0)
            m_pGatesSheet->AppendCols(GATE_COLUMNS);
        for (int col = 0; col < GATE_COLUMNS; ++col)
        {
            m_pGatesSheet->SetColLabelValue(col, wxString::Format(wxS("%d"), col + 1));
            m_pGatesSheet->SetColSize(col, SLOT_COLUMN_WIDTH);
        }
        FitRowLabels(m_pGatesSheet);
        m_pGatesSheet->SetColLabelSize(wxGRID_AUTOSIZE);
    }
    if (m_pPulseSheet)
    {
        SetupSheet(m_pPulseSheet, wxS("Channel"));
        FitRowLabels(m_pPulseSheet);
        m_pPulseSheet->SetColLabelSize(wxGRID_AUTOSIZE);
    }
    if (m_pMarkerSheet)
    {
        SetupSheet(m_pMarkerSheet, wxString());
        m_pMarkerSheet->SetRowLabelSize(1);
        m_pMarkerSheet->SetFloatFilter(this, &CUITraceFrame::IsMarkerValueCell);
    }
    if (m_pDisplay)
    {
        m_pDisplay->Bind(wxEVT_MENU, &CUITraceFrame::OnPrint, this, ID_WINDOW_MENU_PRINT);
        m_pDisplay->Bind(wxEVT_MENU, &CUITraceFrame::OnSaveAs, this, ID_WINDOW_MENU_SAVE_DATA);
        m_pDisplay->Bind(wxEVT_MENU, &CUITraceFrame::OnCopyToClipboard, this, ID_WINDOW_MENU_COPY);
    }
}

ITraceResultWriter* CUITraceFrame::GetResultWriter()
{
    return m_closing || !m_pGatesSheet || !m_pTimeslotSheet ? nullptr : this;
}

void CUITraceFrame::RepaintResultTables()
{
    // The cells the writers changed since the last redraw, painted in the
    // same round as the display; floating cells follow their values.
    for (wxSynchronizedSheet* sheet : {m_pTimeslotSheet, m_pGatesSheet, m_pPulseSheet})
        if (sheet)
            sheet->FlushHeldRepaints();
}

double CUITraceFrame::GetResolution() const
{
    return ResultResolution(m_pEntitySet->Diagram->Resolution);
}

wxString CUITraceFrame::GetMathTraceLabel(int math) const
{
    if (math < 0 || math >= TraceFeedCount)
        return wxString();
    return MathResultLabel(m_pEntitySet->Entities.MathEntities[math], m_pEntitySet->Entities.TraceEntities);
}

// --- Displayed time slots ---

void CUITraceFrame::CheckDisplayTimeslots()
{
    CUITraceDiagDlgEntity& diagram = *m_pEntitySet->Diagram;
    CUIMainFrame* main = MainFrame();
    const int global = main ? main->GetGlobalTimeslotCount() : GetGlobalTimeSlotCount();
    diagram.ActiveTimeSlots = FormatSlotList(diagram.ActiveTimeSlots, static_cast<unsigned long>(std::max(global, 0)),
                                             nullptr);
    ParseDisplayTimeslots(diagram.ActiveTimeSlots);
}

void CUITraceFrame::ParseDisplayTimeslots(const wxString& text)
{
    if (!m_pDisplay)
        return;
    int slots[TraceMaxDisplayedSlots];
    const int current = m_pDisplay->GetSelectedTimeSlotCount();
    std::fill(std::begin(slots), std::end(slots), 0);
    if (const int* kept = m_pDisplay->GetSelectedTimeSlots())
        std::copy(kept, kept + std::min(current, TraceMaxDisplayedSlots), slots);
    const int count = ::ParseDisplayTimeslots(text, slots, TraceMaxDisplayedSlots);
    m_pDisplay->SetSelectedTimeSlots(slots, count);
}

// --- Time-slot table ---

void CUITraceFrame::RebuildResultRows()
{
    // Under the lock throughout: a result the data thread writes meanwhile
    // is not overwritten by an older text.
    CCSLock lock(CS_CATEGORY_TRACE_FRAME, m_configLock, "CUITraceFrame::RebuildResultRows", __LINE__);
    // Results already written stay in the rows and columns that are built
    // again, until the next ones come: each trace's start rebuilds the rows,
    // and the first result of a trace started before may be there already.
    const TTextsByLabels gateTexts = TakeTextsByLabels(m_pGatesSheet);
    const TTextsByLabels slotTexts = TakeTextsByLabels(m_pTimeslotSheet);
    AppendGatesRow();
    AppendTimeslotRow();
    InitTimeslotColumnsUI();
    PutTextsByLabels(m_pGatesSheet, gateTexts);
    PutTextsByLabels(m_pTimeslotSheet, slotTexts);
}

void CUITraceFrame::InitTimeslotColumnsUI()
{
    CCSLock lock(CS_CATEGORY_TRACE_FRAME, m_configLock, "CUITraceFrame::InitTimeslotColumnsUI", __LINE__);
    ClearTimeslotColumns();
    if (m_pDisplay)
        AppendTimeslotColumns(m_pDisplay->GetSelectedTimeSlotCount());
}

void CUITraceFrame::ClearTimeslotColumns()
{
    if (!m_pTimeslotSheet)
        return;
    CCSLock lock(CS_CATEGORY_TRACE_FRAME, m_configLock, "CUITraceFrame::ClearTimeslotColumns", __LINE__);
    DeleteAllCols(m_pTimeslotSheet);
    m_timeslotColCount = 0;
    FinishSheet(m_pTimeslotSheet);
}

void CUITraceFrame::AppendTimeslotColumns(int count)
{
    if (!m_pTimeslotSheet || !m_pDisplay || count <= 0)
        return;
    CCSLock lock(CS_CATEGORY_TRACE_FRAME, m_configLock, "CUITraceFrame::AppendTimeslotColumns", __LINE__);
    count = std::min(count, std::min(m_pDisplay->GetSelectedTimeSlotCount(), TraceMaxDisplayedSlots));
    const int* slots = m_pDisplay->GetSelectedTimeSlots();
    m_pTimeslotSheet->AppendCols(count);
    for (int k = 0; k < count; ++k)
    {
        const int col = m_timeslotColCount;
        m_pTimeslotSheet->SetColLabelValue(col, wxString::Format(wxS("%ld"), static_cast<long>(slots[k])));
        for (int row = 0; row < m_timeslotRowCount; ++row)
            SetCellLook(m_pTimeslotSheet, row, col, wxALIGN_RIGHT);
        m_pTimeslotSheet->SetColSize(col, SLOT_COLUMN_WIDTH);
        ++m_timeslotColCount;
    }
    FinishSheet(m_pTimeslotSheet);
}

void CUITraceFrame::AppendTimeslotRow()
{
    if (!m_pTimeslotSheet)
        return;
    CCSLock lock(CS_CATEGORY_TRACE_FRAME, m_configLock, "CUITraceFrame::AppendTimeslotRow", __LINE__);
    m_pTimeslotSheet->Show();
    // Repainted once, when the rows are complete: the rows sized one by one
    // would each repaint a window that may not be laid out yet.
    wxGridUpdateLocker batch(m_pTimeslotSheet);
    DeleteAllRows(m_pTimeslotSheet);
    m_timeslotRowCount = 0;
    if (m_pDisplay)
    {
        wxString mathLabels[TraceFeedCount];
        for (int m = 0; m < TraceFeedCount; ++m)
            mathLabels[m] = GetMathTraceLabel(m);
        const std::vector<wxString> rows = BuildTimeslotRowLabels(m_pEntitySet->Entities, mathLabels);
        if (!rows.empty())
            m_pTimeslotSheet->AppendRows(static_cast<int>(rows.size()));
        for (const wxString& label : rows)
        {
            const int row = m_timeslotRowCount++;
            m_pTimeslotSheet->SetRowLabelValue(row, label);
            for (int col = 0; col < m_timeslotColCount; ++col)
                SetCellLook(m_pTimeslotSheet, row, col, wxALIGN_RIGHT);
            m_pTimeslotSheet->AutoSizeRow(row);
        }
    }
    FitRowLabels(m_pTimeslotSheet);
    FinishSheet(m_pTimeslotSheet);
}

// --- Gates table ---

void CUITraceFrame::AppendGatesRow()
{
    if (!m_pGatesSheet)
        return;
    CCSLock lock(CS_CATEGORY_TRACE_FRAME, m_configLock, "CUITraceFrame::AppendGatesRow", __LINE__);
    wxGridUpdateLocker batch(m_pGatesSheet);
    DeleteAllRows(m_pGatesSheet);
    m_gatesRowCount = 0;
    m_gateRowLabels.clear();

    wxString mathLabels[TraceFeedCount];
    for (int m = 0; m < TraceFeedCount; ++m)
        mathLabels[m] = GetMathTraceLabel(m);
    bool active[TraceGateCount];
    for (int g = 0; g < TraceGateCount; ++g)
        active[g] = m_pEntitySet->Diagram->GateActive[g];
    m_gateRowLabels = BuildGateRowLabels(m_pEntitySet->Entities, mathLabels, active);
    if (!m_gateRowLabels.empty())
        m_pGatesSheet->AppendRows(static_cast<int>(m_gateRowLabels.size()));
    for (const wxString& label : m_gateRowLabels)
    {
        const int row = m_gatesRowCount++;
        m_pGatesSheet->SetRowLabelValue(row, label);
        for (int col = 0; col < GATE_COLUMNS; ++col)
            SetCellLook(m_pGatesSheet, row, col, wxALIGN_RIGHT);
        m_pGatesSheet->AutoSizeRow(row);
    }
    FitRowLabels(m_pGatesSheet);

    // The results follow the rows just built.
    m_resultPlan.Build(m_pEntitySet->Entities.TraceEntities, m_pEntitySet->Entities.MathEntities, mathLabels, active,
                       m_flags.UnitMode.load(), m_pEntitySet->Diagram->YAxis.GetUnit() == DiagramUnitWatt);
    FinishSheet(m_pGatesSheet);
}

int CUITraceFrame::FindGateRow(const wxString& label)
{
    CCSLock lock(CS_CATEGORY_TRACE_FRAME, m_configLock, "CUITraceFrame::FindGateRow", __LINE__);
    const auto found = std::find(m_gateRowLabels.begin(), m_gateRowLabels.end(), label);
    return found == m_gateRowLabels.end() ? -1 : static_cast<int>(found - m_gateRowLabels.begin());
}

void CUITraceFrame::UpdateGatesValues(int row, int gate, double value, int status, const wxChar* kindText, int trace)
{
    CCSLock lock(CS_CATEGORY_TRACE_FRAME, m_configLock, "CUITraceFrame::UpdateGatesValues", __LINE__);
    // Value cells only: the label row and column are never written.
    if (!m_pGatesSheet || row < 0 || row >= m_gatesRowCount || gate < 0 || gate >= GATE_COLUMNS)
        return;
    const int operation = trace >= 4 && trace < 8 ? m_pEntitySet->Entities.MathEntities[trace - 4].OperationCode : -1;
    const wxString text =
        m_gateTexts.FormatGateResultText(value, status, kindText ? wxString(kindText) : wxString(), trace,
                                         operation, m_pEntitySet->Diagram->YAxis.GetUnit(), GetResolution());
    m_pGatesSheet->SetCellValue(wxSheetCoords(row, gate), text);
}

void CUITraceFrame::UpdateTSValue(int row, int column, double value, int status, int trace)
{
    CCSLock lock(CS_CATEGORY_TRACE_FRAME, m_configLock, "CUITraceFrame::UpdateTSValue", __LINE__);
    if (!m_pTimeslotSheet || row < 0 || row >= m_timeslotRowCount || column < 0 || column >= m_timeslotColCount)
        return;
    const int operation = trace >= 4 && trace < 8 ? m_pEntitySet->Entities.MathEntities[trace - 4].OperationCode : -1;
    const wxString text = m_timeslotTexts.FormatTimeSlotResultText(
        value, status, trace, operation, m_pEntitySet->Diagram->YAxis.GetUnit(), GetResolution());
    m_pTimeslotSheet->SetCellValue(wxSheetCoords(row, column), text);
}

// --- Pulse table ---

void CUITraceFrame::ClearPulseTable()
{
    if (!m_pPulseSheet)
        return;
    DeleteAllRows(m_pPulseSheet);
    DeleteAllCols(m_pPulseSheet);
    InvalidatePulseValues();
    m_pulseSetsWaiting.clear();
    FinishSheet(m_pPulseSheet);
}

void CUITraceFrame::AppendPulseColumns()
{
    if (!m_pPulseSheet)
        return;
    for (int trace : GetPulseColumnTraces())
    {
        const int col = m_pPulseSheet->GetNumberCols();
        m_pPulseSheet->AppendCols(1);
        m_pPulseSheet->SetColLabelValue(col, m_pEntitySet->Entities.TraceEntities[trace].SelectedChannel);
        m_pPulseSheet->SetColSize(col, SLOT_COLUMN_WIDTH);
    }
    FinishSheet(m_pPulseSheet);
}

void CUITraceFrame::RebuildPulseTable()
{
    ClearPulseTable();
    AppendPulseColumns();
    AppendPulseRows();
    if (!m_pPulseSheet)
        return;
    // A column shows nothing of the set-up before: its sensor's next set
    // fills it.
    for (int row = 0; row < m_pPulseSheet->GetNumberRows(); ++row)
        for (int col = 0; col < m_pPulseSheet->GetNumberCols(); ++col)
            m_pPulseSheet->SetCellValue(wxSheetCoords(row, col), wxS("---"));
    SetPulseSheetFonts();
    FinishSheet(m_pPulseSheet);
}

void CUITraceFrame::AppendPulseRows()
{
    if (!m_pPulseSheet)
        return;
    if (GetPulseColumnTraces().empty())
    {
        m_pPulseSheet->ForceRefresh();
        return;
    }
    {
        wxGridUpdateLocker batch(m_pPulseSheet);
        AppendPulseRowsOfNode(m_pEntitySet->Diagram->PulseTree);
        FitRowLabels(m_pPulseSheet);
    }
    FinishSheet(m_pPulseSheet);
}

void CUITraceFrame::AppendPulseRowsOfNode(const CPulseTreeNode& node)
{
    const int state = node.GetState();
    if (!node.IsBranch() && (state == CPulseTreeNode::STATE_CHECKED || state == CPulseTreeNode::STATE_MARKED))
    {
        wxString label = node.GetName();
        if (node.GetParamNumber() == 17)
            label += wxS(" (Rising Edge)");
        else if (node.GetParamNumber() == 14)
            label += wxS(" (Falling Edge)");
        const int row = m_pPulseSheet->GetNumberRows();
        m_pPulseSheet->AppendRows(1);
        m_pPulseSheet->SetRowLabelValue(row, label);
        m_pPulseSheet->AutoSizeRow(row);
    }
    for (const auto& child : node.GetChildren())
        AppendPulseRowsOfNode(*child);
}

void CUITraceFrame::SetPulseSheetFonts()
{
    if (!m_pPulseSheet)
        return;
    for (int row = 0; row < m_pPulseSheet->GetNumberRows(); ++row)
        for (int col = 0; col < m_pPulseSheet->GetNumberCols(); ++col)
            SetCellLook(m_pPulseSheet, row, col, wxALIGN_RIGHT);
}

namespace
{
// Depth first: every shown parameter takes the next row (its cell written
// when texts are given).
void WritePulseNode(const CPulseTreeNode& node, CChannelNode& channel, const std::vector<int>& sharing,
                    CPulseParamEntity* params, CTraceResultTexts* texts, wxSynchronizedSheet* sheet,
                    int column, int& row, const wxString& yUnit, double resolution)
{
    const int state = node.GetState();
    if (!node.IsBranch() && (state == CPulseTreeNode::STATE_CHECKED || state == CPulseTreeNode::STATE_MARKED))
    {
        const double value = channel.ParamTable.GetEntry(node.GetParamGroup(), node.GetParamNumber()).m_currentValue;
        const int number = node.GetParamNumber();
        if (number >= 1 && number <= CPulseParamEntity::VALUE_COUNT)
            for (int trace : sharing)
            {
                params[trace].m_values[number - 1] = value;
                params[trace].m_valid = true;
            }
        if (texts)
            sheet->SetCellValue(wxSheetCoords(row, column),
                                texts->FormatPulseValueText(node, value, yUnit, resolution));
        ++row;
    }
    for (const auto& child : node.GetChildren())
        WritePulseNode(*child, channel, sharing, params, texts, sheet, column, row, yUnit, resolution);
}
} // namespace

void CUITraceFrame::UpdatePulseResults(const wxString& channelName)
{
    const bool seen = ArePulseCellsSeen();
    if (!WritePulseSet(channelName, seen) || seen)
        return;
    if (std::find(m_pulseSetsWaiting.begin(), m_pulseSetsWaiting.end(), channelName) ==
        m_pulseSetsWaiting.end())
        m_pulseSetsWaiting.push_back(channelName);
}

bool CUITraceFrame::ArePulseCellsSeen() const
{
    const wxWindow* page = m_pNotebook ? m_pNotebook->GetCurrentPage() : nullptr;
    return (page && page->GetId() == ID_PULSE_PAGE) ||
           (m_pPulseSheet && m_pPulseSheet->GetFloatingCellCount() > 0);
}

void CUITraceFrame::FillWaitingPulseCells()
{
    // The channel nodes hold each sensor's latest set.
    const std::vector<wxString> waiting = std::move(m_pulseSetsWaiting);
    m_pulseSetsWaiting.clear();
    for (const wxString& channelName : waiting)
        WritePulseSet(channelName, true);
}

void CUITraceFrame::OnSheetCellsUpdated(wxCommandEvent& event)
{
    // A cell floated out of the pulse table shows it as the tab would.
    if (event.GetId() == ID_PULSE_SHEET && ArePulseCellsSeen())
        FillWaitingPulseCells();
}

bool CUITraceFrame::WritePulseSet(const wxString& channelName, bool cells)
{
    if (!m_pPulseSheet)
        return false;
    const std::vector<int> columns = GetPulseColumnTraces();
    for (size_t column = 0; column < columns.size(); ++column)
    {
        const int trace = columns[column];
        if (m_pEntitySet->Entities.TraceEntities[trace].SelectedChannel != channelName)
            continue;
        // A set that arrives before the table was rebuilt for this sensor
        // has no column of its own yet.
        if (static_cast<int>(column) >= m_pPulseSheet->GetNumberCols() ||
            m_pPulseSheet->GetColLabelValue(static_cast<int>(column)) != channelName)
            return false;
        CChannelNode* node = ConnectedNode(channelName);
        if (!node)
            return false;
        std::vector<int> sharing;
        {
            CCSLock lock(CS_CATEGORY_TRACE_SELECTION, s_pSelectedChannelsLock,
                         "CUITraceFrame::UpdatePulseResults", __LINE__);
            sharing = GetSelectedAbsoluteChannelIndexes(trace);
        }
        int row = 0;
        WritePulseNode(m_pEntitySet->Diagram->PulseTree, *node, sharing, m_pulseParams,
                       cells ? &m_pulseTexts : nullptr, m_pPulseSheet, static_cast<int>(column), row,
                       m_pEntitySet->Diagram->YAxis.GetUnit(), GetResolution());
        return true;
    }
    return false;
}

// --- Marker table ---

void CUITraceFrame::RebuildMarkerTable()
{
    if (!m_pMarkerSheet)
        return;
    DeleteAllRows(m_pMarkerSheet);
    DeleteAllCols(m_pMarkerSheet);
    m_pMarkerSheet->AppendRows(8);
    const wxColour labelBackground = m_pMarkerSheet->GetLabelBackgroundColour();
    const wxColour cellBackground = m_pMarkerSheet->GetDefaultCellBackgroundColour();
    const wxColour textBackground((labelBackground.Red() + cellBackground.Red()) / 2,
                                  (labelBackground.Green() + cellBackground.Green()) / 2,
                                  (labelBackground.Blue() + cellBackground.Blue()) / 2);
    int c = 0;
    for (const CUITraceMarker* marker : *m_pMarkerList)
    {
        if (!marker || !marker->IsVisible())
            continue;
        m_pMarkerSheet->AppendCols(3);
        m_pMarkerSheet->SetColSize(c, 3);
        m_pMarkerSheet->SetColSize(c + 1, 90);
        m_pMarkerSheet->SetColSize(c + 2, 80);
        m_pMarkerSheet->SetColLabelValue(c, wxString());
        m_pMarkerSheet->SetColLabelValue(c + 1, marker->GetName());
        m_pMarkerSheet->SetColLabelValue(c + 2, wxString());
        m_pMarkerSheet->SetCellSize(0, c, 8, 1);
        for (int row = 0; row < 8; ++row)
        {
            m_pMarkerSheet->SetCellBackgroundColour(row, c, labelBackground);
            m_pMarkerSheet->SetCellBackgroundColour(row, c + 1, labelBackground);
            m_pMarkerSheet->SetCellBackgroundColour(row, c + 2, cellBackground);
        }
        const std::vector<SMarkerTableRow> rows = BuildMarkerGroupRows(*marker);
        for (size_t r = 0; r < rows.size() && r < 8; ++r)
        {
            const int row = static_cast<int>(r);
            m_pMarkerSheet->SetCellValue(wxSheetCoords(row, c + 1), rows[r].label);
            m_pMarkerSheet->SetCellValue(wxSheetCoords(row, c + 2), rows[r].value);
            const bool text = rows[r].kind == MARKER_ROW_TEXT;
            SetCellLook(m_pMarkerSheet, row, c + 2, text ? wxALIGN_CENTRE : wxALIGN_RIGHT);
            if (text)
                m_pMarkerSheet->SetCellBackgroundColour(row, c + 2, textBackground);
        }
        c += 3;
    }
    CollectMarkerValueCells();
    FinishSheet(m_pMarkerSheet);
}

void CUITraceFrame::CollectMarkerValueCells()
{
    m_markerValueCells.clear();
    if (!m_pMarkerSheet)
        return;
    const int columns = m_pMarkerSheet->GetNumberCols();
    int c = 0;
    for (const CUITraceMarker* marker : *m_pMarkerList)
    {
        if (!marker || !marker->IsVisible())
            continue;
        if (c + 2 >= columns)
            break;
        const std::vector<SMarkerTableRow> rows = BuildMarkerGroupRows(*marker);
        for (size_t r = 0; r < rows.size(); ++r)
            if (rows[r].kind != MARKER_ROW_TEXT)
                m_markerValueCells.emplace_back(static_cast<int>(r), c + 2);
        c += 3;
    }
}

bool CUITraceFrame::IsMarkerValueCell(int row, int col)
{
    return std::find(m_markerValueCells.begin(), m_markerValueCells.end(), std::make_pair(row, col)) !=
           m_markerValueCells.end();
}

void CUITraceFrame::UpdateMarkerResults()
{
    if (!m_pMarkerSheet || m_pMarkerSheet->GetNumberRows() == 0 || m_pMarkerSheet->GetNumberCols() == 0)
        return;
    const int groups = m_pMarkerSheet->GetNumberCols() / 3;
    const wxString yUnit = m_pEntitySet->Diagram->YAxis.GetUnit();
    const wxString deltaUnit = yUnit == DiagramUnitWatt ? wxS("W") : wxS("dB");
    CUITimeValidation times;
    int written = 0;
    for (const CUITraceMarker* marker : *m_pMarkerList)
    {
        if (!marker || !marker->IsVisible())
            continue;
        if (written >= groups)
            break;
        const int col = 2 + 3 * written++;
        wxString time = wxS("---");
        wxString power = wxS("---");
        wxString deltaTime = wxS("---");
        wxString deltaPower = wxS("---");
        const wxString calcRef = MarkerCalcReference(*marker);
        if (marker->IsValid())
        {
            times.FormatTime(marker->GetTimePosition(), time);
            power = marker->GetPowerLevelText(yUnit);
            if (calcRef != wxS("None") && marker->IsDeltaValid())
            {
                times.FormatTime(marker->GetDeltaTime(), deltaTime);
                deltaPower = marker->GetDeltaPowerText(deltaUnit);
            }
        }
        for (const auto& [row, kind] : [&] {
                 std::vector<std::pair<int, int>> cells;
                 const std::vector<SMarkerTableRow> rows = BuildMarkerGroupRows(*marker);
                 for (size_t r = 0; r < rows.size(); ++r)
                     cells.emplace_back(static_cast<int>(r), rows[r].kind);
                 return cells;
             }())
        {
            const wxString* text = nullptr;
            switch (kind)
            {
            case MARKER_ROW_TIME:
                text = &time;
                break;
            case MARKER_ROW_POWER:
                text = &power;
                break;
            case MARKER_ROW_REL_TIME:
                text = &deltaTime;
                break;
            case MARKER_ROW_REL_POWER:
                text = &deltaPower;
                break;
            default:
                break;
            }
            if (text && row < m_pMarkerSheet->GetNumberRows())
                m_pMarkerSheet->SetCellValue(wxSheetCoords(row, col), *text);
        }
    }
}

// --- Values of a sensor that is not heard ---

void CUITraceFrame::NoteTraceResult(int trace)
{
    m_firstResults.NoteResult(trace);
    if (m_stale.NoteResult(trace) && !m_staleLookQueued.exchange(true))
        CallAfter(&CUITraceFrame::UpdateStaleChannels);
}

void CUITraceFrame::UpdateStaleChannels()
{
    m_staleLookQueued = false;
    if (m_closing)
        return;
    CUIMainFrame* main = MainFrame();
    bool stale[8] = {};
    for (int t = 0; t < TraceFeedCount; ++t)
    {
        const wxString& channel = m_traceSensorNames[t];
        stale[t] = IsTraceSelected(t) && !channel.empty() && channel != wxS("None") &&
                   m_stale.IsStale(t, main, SelectedTraceNode(t));
    }
    // A math channel is as stale as the traces it is built on.
    for (int j = 0; j < TraceFeedCount; ++j)
    {
        const CUITraceMathDlgEntity& math = m_pEntitySet->Entities.MathEntities[j];
        for (const wxString* feed : {&math.Feed1, &math.Feed2})
        {
            const int t = TraceFeedIndex(*feed);
            stale[TraceFeedCount + j] = stale[TraceFeedCount + j] || (t >= 0 && stale[t]);
        }
    }
    if (std::equal(std::begin(stale), std::end(stale), std::begin(m_staleChannels)))
        return;
    std::copy(std::begin(stale), std::end(stale), std::begin(m_staleChannels));
    for (wxSynchronizedSheet* sheet : {m_pGatesSheet, m_pTimeslotSheet, m_pPulseSheet, m_pMarkerSheet})
    {
        if (!sheet)
            continue;
        ApplyStaleLook(sheet);
        sheet->ForceRefresh();
    }
}

void CUITraceFrame::ApplyStaleLook(wxSynchronizedSheet* sheet)
{
    if (!sheet)
        return;
    const wxColour staleColour = GetStaleValueColour();
    const wxColour normal = sheet->GetDefaultCellTextColour();
    const int rows = sheet->GetNumberRows();
    const int columns = sheet->GetNumberCols();
    auto colourCell = [&](int row, int col, bool stale) {
        if (row >= 0 && row < rows && col >= 0 && col < columns)
            sheet->SetCellTextColour(row, col, stale ? staleColour : normal);
    };
    auto colourRow = [&](int row, bool stale) {
        for (int col = 0; col < columns; ++col)
            colourCell(row, col, stale);
    };
    if (sheet == m_pGatesSheet)
    {
        for (int row = 0; row < rows && row < static_cast<int>(m_gateRowLabels.size()); ++row)
        {
            bool stale = false;
            for (int channel = 0; channel < 8; ++channel)
                for (int kind = 0; kind < GATE_KIND_COUNT; ++kind)
                    stale = stale || (m_staleChannels[channel] &&
                                      m_resultPlan.GetGateRowLabel(channel, kind) == m_gateRowLabels[row]);
            colourRow(row, stale);
        }
    }
    else if (sheet == m_pTimeslotSheet)
    {
        for (int row = 0; row < rows; ++row)
            colourRow(row, false);
        for (int channel = 0; channel < 8; ++channel)
            if (m_staleChannels[channel])
                colourRow(m_resultPlan.GetTimeSlotRow(channel), true);
    }
    else if (sheet == m_pPulseSheet)
    {
        // One column per sensor with pulse results, as the results are
        // written.
        const std::vector<int> columns = GetPulseColumnTraces();
        for (size_t col = 0; col < columns.size(); ++col)
            for (int row = 0; row < rows; ++row)
                colourCell(row, static_cast<int>(col), m_staleChannels[columns[col]]);
    }
    else if (sheet == m_pMarkerSheet)
    {
        int group = 0;
        for (const CUITraceMarker* marker : *m_pMarkerList)
        {
            if (!marker || !marker->IsVisible())
                continue;
            const int col = 2 + 3 * group++;
            const int trace = marker->GetTraceIndex();
            const bool stale = trace >= 0 && trace < 8 && m_staleChannels[trace];
            for (const auto& [row, valueCol] : m_markerValueCells)
                if (valueCol == col)
                    colourCell(row, col, stale);
        }
    }
}

void CUITraceFrame::FinishSheet(wxSynchronizedSheet* sheet)
{
    ApplyStaleLook(sheet);
    UpdateSheet(sheet);
}

// --- Trace lists ---

std::vector<int> CUITraceFrame::GetDistinctSensorTraces() const
{
    std::vector<int> traces;
    for (int i = 0; i < TraceFeedCount; ++i)
        if (IsFirstTraceOfSensor(m_pEntitySet->Entities.TraceEntities, i))
            traces.push_back(i);
    return traces;
}

std::vector<int> CUITraceFrame::GetPulseColumnTraces() const
{
    return PulseAnalysedSensorTraces(*m_pEntitySet->Diagram, m_pEntitySet->Entities.TraceEntities);
}

std::vector<int> CUITraceFrame::GetSelectedAbsoluteChannelIndexes(int trace) const
{
    std::vector<int> traces;
    if (trace < 0 || trace >= TraceFeedCount)
        return traces;
    const wxString& name = m_pEntitySet->Entities.TraceEntities[trace].SelectedChannel;
    for (int i = 0; i < TraceFeedCount; ++i)
        if (m_pEntitySet->Entities.TraceEntities[i].SelectedChannel == name)
            traces.push_back(i);
    return traces;
}

int CUITraceFrame::FindViewedTraceByChannel(const wxString& name) const
{
    for (int i = 0; i < TraceFeedCount; ++i)
    {
        const CUITraceConfigDlgEntity& entity = m_pEntitySet->Entities.TraceEntities[i];
        if (entity.View && entity.SelectedChannel == name)
            return i;
    }
    return -1;
}

bool CUITraceFrame::HasTimeSlotTrace(const wxString& name) const
{
    if (name.empty() || name == wxS("None"))
        return false;
    for (const CUITraceConfigDlgEntity& entity : m_pEntitySet->Entities.TraceEntities)
        if (entity.SelectedChannel == name && entity.TimeSlot)
            return true;
    return false;
}

wxString CUITraceFrame::GetMeasurendName(int trace) const
{
    if (trace < 0 || trace >= TraceFeedCount)
        return wxS(" ");
    const CUITraceConfigDlgEntity& entity = m_pEntitySet->Entities.TraceEntities[trace];
    if (!entity.View || !entity.IsSelected)
        return wxS(" ");
    return entity.GetMeasurandAbbreviation();
}

// --- Math bookkeeping ---

void CUITraceFrame::UpdateMathSelList()
{
    CCSLock lock(CS_CATEGORY_TRACE_FRAME, m_configLock, "CUITraceFrame::UpdateMathSelList", __LINE__);
    int uses[TraceFeedCount] = {};
    for (int j = 0; j < TraceFeedCount; ++j)
    {
        const CUITraceMathDlgEntity& math = m_pEntitySet->Entities.MathEntities[j];
        const wxString* feeds[2] = {&math.Feed1, &math.Feed2};
        for (int f = 0; f < 2; ++f)
        {
            wxString value = wxS("None");
            if (math.Enabled)
            {
                const int trace = TraceFeedIndex(*feeds[f]);
                if (IsConstantFeed(*feeds[f]))
                    value = *feeds[f];
                else if (trace >= 0)
                {
                    value = m_pEntitySet->Entities.TraceEntities[trace].SelectedChannel;
                    ++uses[trace];
                }
            }
            m_mathFeedValues[j][f] = value;
        }
    }
    for (int i = 0; i < TraceFeedCount; ++i)
        m_flags.MathUseCount[i] = uses[i];
}

void CUITraceFrame::UpdateMathSWRFlag()
{
    int state = TRACE_MATH_NONE;
    {
        CCSLock lock(CS_CATEGORY_TRACE_FRAME, m_configLock, "CUITraceFrame::UpdateMathSWRFlag", __LINE__);
        state = TraceMathState(m_pEntitySet->Entities.MathEntities);
    }
    const int previous = GetMathState();
    if (state == previous)
        return;
    if ((state == TRACE_MATH_SWR) != (previous == TRACE_MATH_SWR))
        SwitchSwrScale(state);
    else
        SetMathState(state);
}
