// The time-slot window's results: the data thread's blocks, the result
// table and the Y range.
#include "UITimeSlotFrame.h"

#include "CSRepository.h"
#include "NumericResultFormat.h"
#include "ScaleRange.h"
#include "SynchronizedSheet.h"
#include "TimeSlotScale.h"
#include "TimeSlotUnits.h"
#include "TimeslotDiagConfigDlg.h"
#include "TimeslotDialogRules.h"
#include "UITimeSlotCanvas.h"
#include "UIValueFormatter.h"
#include "UnitTexts.h"

#include <wx/textctrl.h>

#include <cmath>

namespace
{
constexpr int TABLE_ROWS = 3;
constexpr int ROW_HEIGHT = 22;
constexpr int MARKER_COLUMN_WIDTH = 99;
// The index into this array is also the table row and the row asked of GetMarkerRowValue in
// UpdateTableValues, so a change of order here must be made there too.
const wxChar* const ROW_SUFFIXES[TABLE_ROWS] = {wxS("av"), wxS("pk"), wxS("pk/av")};

wxFont CellFont()
{
    return wxFont(8, wxFONTFAMILY_SWISS, wxFONTSTYLE_NORMAL, wxFONTWEIGHT_NORMAL);
}
} // namespace

// --- Data thread

void CUITimeSlotFrame::UpdateMeasurementData(const double* values, int count, int measurement, int)
{
    // A block for another measurement, or a secondary block while no secondary series is chosen,
    // returns before the stale check and the notice, so it causes no work on the GUI thread.
    if (measurement == 0)
        m_dataMgr.ProcessPrimaryData(values, count);
    else if (measurement == 1 && m_dataMgr.GetSecondarySeriesKind() != 0)
        m_dataMgr.ProcessSecondaryData(values, count);
    else
        return;
    // The data thread only records that the stale state needs a look; ShowArrivedResults takes the
    // flag and updates the canvas status on the GUI thread.
    if (m_stale.NoteResult(0))
        m_staleLookDue = true;
    // The window is repainted on the GUI thread; blocks that arrive before
    // the notice runs share it.
    if (!m_dataNoticeQueued.exchange(true))
        CallAfter(&CUITimeSlotFrame::OnDataArrived);
}

int CUITimeSlotFrame::GetDependentChannelIndex(int measurement, int row)
{
    CCSLock guard(CS_CATEGORY_TIMESLOT_FRAME, m_lock, "CUITimeSlotFrame::GetDependentChannelIndex", __LINE__);
    if (measurement != 0 || row == 1)
        return -1;
    // The result is 1 only when the row's bit is set in the mask and that row is a secondary
    // measurand; otherwise it is -1.
    return (m_supportedMeasurands >> row & 1) && m_dataMgr.IsSecondaryMeasurand(row) ? 1 : -1;
}

int CUITimeSlotFrame::GetMeasurandType(int measurement)
{
    // An index out of range gives 0. Every valid index gives the same answer, because the
    // measurand comes from the one measurement entity.
    if (measurement < 0 || measurement >= GetMeasurementCount())
        return 0;
    CCSLock guard(CS_CATEGORY_TIMESLOT_FRAME, m_lock, "CUITimeSlotFrame::GetMeasurandType", __LINE__);
    return m_measEntity.GetMeasurandIndex();
}

bool CUITimeSlotFrame::IsMeasurandSupported(int, int row)
{
    CCSLock guard(CS_CATEGORY_TIMESLOT_FRAME, m_lock, "CUITimeSlotFrame::IsMeasurandSupported", __LINE__);
    // Each row has one bit in the mask: with a mask of 5 (binary 101), rows 0 and 2 are supported
    // and row 1 is not. The range test comes first because a negative or too large shift count is
    // undefined.
    return row >= 0 && row < 31 && (m_supportedMeasurands >> row & 1);
}

bool CUITimeSlotFrame::IsAuxMeasurandSupported(int)
{
    CCSLock guard(CS_CATEGORY_TIMESLOT_FRAME, m_lock, "CUITimeSlotFrame::IsAuxMeasurandSupported", __LINE__);
    // A mask of 1, with only row 0 supported, gives false; a mask of 3 gives true.
    return m_supportedMeasurands > 1;
}

// --- GUI thread

void CUITimeSlotFrame::OnDataArrived()
{
    // A paint may have shown the results already.
    if (m_dataNoticeQueued.exchange(false))
        ShowArrivedResults(true);
}

void CUITimeSlotFrame::TakeWaitingResults(wxPaintEvent& event)
{
    // Results whose notice still waits behind the drawing (the windows of
    // a task just loaded, all painted in one frame) are shown in this
    // paint, not in one to come when the notice gets its turn.
    event.Skip();
    // Taking the flag here makes the queued OnDataArrived find it cleared and do nothing. The
    // argument is false because a Refresh from inside the paint would ask for another paint.
    if (m_dataNoticeQueued.exchange(false))
        ShowArrivedResults(false);
}

void CUITimeSlotFrame::ShowArrivedResults(bool repaintDiagram)
{
    ++m_dataNotices;
    // The notice is used up by now, since both callers cleared the flag first; a block that
    // arrives later queues a new one.
    if (IsClosing() || !m_canvas)
        return;
    if (m_staleLookDue.exchange(false))
        UpdateCanvasStatus();
    if (repaintDiagram)
        m_canvas->Refresh(false);
    // The lock is taken only for the table values; the status update and the refresh request above
    // run before it.
    CCSLock guard(CS_CATEGORY_TIMESLOT_FRAME, m_lock, "CUITimeSlotFrame::UpdateMeasurementData", __LINE__);
    UpdateTableValues();
}

void CUITimeSlotFrame::ClearResultTable()
{
    const int rows = m_table->GetNumberRows();
    const int columns = m_table->GetNumberCols();
    // A negative count removes rows, and likewise columns below, so the table ends with neither.
    if (rows > 0)
        m_table->UpdateRows(0, -rows);
    if (columns > 0)
        m_table->UpdateCols(0, -columns);
    m_cornerText.clear();
    m_table->SetCornerLabelValue(wxString());
    m_table->UpdateCells();
    m_table->Refresh();
}

void CUITimeSlotFrame::RebuildResultTable()
{
    ClearResultTable();
    // Without a selected channel the table stays empty. The later writers check the row and column
    // counts, so they can still be called.
    if (m_measEntity.SelectedChannel == NoneText)
        return;
    m_table->UpdateRows(0, TABLE_ROWS);
    for (int row = 0; row < TABLE_ROWS; ++row)
    {
        // These labels stand until UpdateTableLabels replaces them with the selected channel's
        // name and the same suffixes.
        m_table->SetCellValue(wxSheetCoords(row, -1), wxString(wxS("GSM")) + ROW_SUFFIXES[row]);
        m_table->SetRowSize(row, ROW_HEIGHT);
    }
    m_table->UpdateCols(0, CTimeSlotFrameDataMgr::MARKER_COUNT);
    for (int k = 0; k < CTimeSlotFrameDataMgr::MARKER_COUNT; ++k)
    {
        m_table->SetCellValue(wxSheetCoords(-1, k), m_dataMgr.FormatMarkerNameWithSlot(k));
        // Every marker gets a column, and one that is not placed is hidden by width 0. Column k
        // therefore belongs to marker k whichever markers are placed.
        m_table->SetColSize(k, m_dataMgr.IsMarkerPlacedAt(k) ? MARKER_COLUMN_WIDTH : 0);
    }
    FillResultTablePlaceholders();
}

void CUITimeSlotFrame::FillResultTablePlaceholders()
{
    const int rows = m_table->GetNumberRows();
    // Both bounds are needed: the table may have been left empty by RebuildResultTable, and the
    // data manager knows only MARKER_COUNT markers.
    for (int k = 0; k < CTimeSlotFrameDataMgr::MARKER_COUNT && k < m_table->GetNumberCols(); ++k)
    {
        if (!m_dataMgr.IsMarkerPlacedAt(k))
            continue;
        for (int row = 0; row < rows && row < TABLE_ROWS; ++row)
        {
            m_table->SetCellValue(wxSheetCoords(row, k), wxS("--"));
            m_table->SetCellAlignment(row, k, wxALIGN_RIGHT, wxALIGN_CENTRE);
            m_table->SetCellFont(row, k, CellFont());
        }
    }
    m_table->UpdateCells();
    m_table->Refresh();
}

void CUITimeSlotFrame::UpdateTableLabels()
{
    const int rows = m_table->GetNumberRows();
    if (m_measEntity.IsSelected)
    {
        m_cornerText = wxS("Channel");
        m_table->SetCornerLabelValue(m_cornerText);
        for (int row = 0; row < rows && row < TABLE_ROWS; ++row)
            m_table->SetCellValue(wxSheetCoords(row, -1), m_measEntity.SelectedChannel + ROW_SUFFIXES[row]);
    }
    else if (rows > 1)
    {
        for (int row = 0; row < rows && row < TABLE_ROWS; ++row)
            m_table->SetCellValue(wxSheetCoords(row, -1), wxS(" "));
    }
    m_table->SetLabelFont(CellFont());
    m_table->UpdateCells();
    m_table->AdjustScrollbars();
}

void CUITimeSlotFrame::UpdateMarkerColumns()
{
    const int columns = m_table->GetNumberCols();
    // All columns are hidden first and only those of placed markers opened again, so a marker
    // removed since the last call loses its column without being tracked.
    for (int k = 0; k < columns; ++k)
        m_table->SetColSize(k, 0);
    for (int k = 0; k < CTimeSlotFrameDataMgr::MARKER_COUNT && k < columns; ++k)
    {
        if (!m_dataMgr.IsMarkerPlacedAt(k))
            continue;
        m_table->SetColSize(k, MARKER_COLUMN_WIDTH);
        m_table->SetCellValue(wxSheetCoords(-1, k), m_dataMgr.FormatMarkerNameWithSlot(k));
    }
    m_table->UpdateCells();
    m_table->ForceRefresh();
}

void CUITimeSlotFrame::SetTableCell(int row, int column, const wxString& text)
{
    // A value for a row or column the table does not have is dropped, which lets UpdateTableValues
    // run on a table that was cleared.
    if (row < m_table->GetNumberRows() && column < m_table->GetNumberCols())
        m_table->SetCellValue(wxSheetCoords(row, column), text);
}

void CUITimeSlotFrame::UpdateTableValues()
{
    // Without data the cells keep what they show, such as the placeholders. ShowArrivedResults
    // calls this with m_lock held.
    if (!m_dataMgr.HasData())
        return;
    const wxString unit = GetDisplayUnit();
    const int code = GetDisplayUnitCode(m_measEntity);
    const double step = ResolutionStep(m_measEntity.Resolution);
    const wxString ratioUnit = RatioUnitOf(unit);
    const bool secondary = m_dataMgr.GetSecondarySeriesKind() != 0;
    auto format = [&](const wxString& cellUnit, double value) { return FormatSlotCell(cellUnit, value, step); };
    for (int k = 0; k < CTimeSlotFrameDataMgr::MARKER_COUNT; ++k)
    {
        if (!m_dataMgr.IsMarkerPlacedAt(k))
            continue;
        SetTableCell(0, k, format(unit, m_dataMgr.GetMarkerRowValue(k, 0, code)));
        // Without a secondary series only row 0 is written; rows 1 and 2 keep their present text.
        if (!secondary)
            continue;
        SetTableCell(1, k, format(unit, m_dataMgr.GetMarkerRowValue(k, 1, code)));
        // A ratio over a zero or unreadable average has no value.
        const bool linear = code == 0 || code == 4 || code == 5;
        const double average = m_dataMgr.GetMarkerRowValue(k, 0, code);
        // The check applies to codes 0, 4 and 5 only. With any other code an average of 0 does not
        // suppress the ratio.
        const bool undefined = linear && (average == 0.0 || !std::isfinite(average));
        SetTableCell(2, k, undefined ? wxString(wxS("--")) : format(ratioUnit, m_dataMgr.GetMarkerRowValue(k, 2, code)));
    }
}

// --- Y range

void CUITimeSlotFrame::SetYRangeTexts(double low, double high)
{
    CUIValueFormatter formatter;
    const wxString unit = GetDisplayUnit();
    wxString text;
    formatter.FormatValueMilli(unit, high, text);
    // ChangeValue raises no text event, and m_focus is detached from the field while the program
    // writes to it. Each field must be attached again afterwards.
    m_focus.Detach(m_yMax);
    m_yMax->ChangeValue(text);
    m_focus.Attach(m_yMax);
    formatter.FormatValueMilli(unit, low, text);
    m_focus.Detach(m_yMin);
    m_yMin->ChangeValue(text);
    m_focus.Attach(m_yMin);
}

void CUITimeSlotFrame::ShowDiagramRange()
{
    const double low = m_diagEntity.FocusPower;
    // The upper end is asked of the entity for the canvas's division count, so the canvas and the
    // text fields get the same pair of values.
    const double high = m_diagEntity.GetMaxPower(m_canvas->GetDivisionCount());
    m_canvas->SetYRange(low, high);
    m_canvas->SetUnitText(m_diagEntity.GetUnit());
    SetYRangeTexts(low, high);
}

void CUITimeSlotFrame::ReadYRangeIntoEntity(CUITimeslotDiagConfigEntity& entity)
{
    CUIValueFormatter formatter;
    double minimum = 0.0;
    double maximum = 0.0;
    formatter.ParseValue(m_yMin->GetValue(), minimum);
    formatter.ParseValue(m_yMax->GetValue(), maximum);
    // The range is split into ten divisions: -70 to 30 gives 10 per division. An equal or reversed
    // pair gives zero or less and leaves the entity unchanged.
    const double perDivision = (maximum - minimum) / 10.0;
    if (perDivision > 0.0)
    {
        entity.FocusPower = minimum;
        entity.MaxPower = maximum;
        entity.PowerDiv = perDivision;
    }
}

void CUITimeSlotFrame::CommitYRange()
{
    ReadYRangeIntoEntity(m_diagEntity);
    // The fields are rewritten from the entity before the dialog's copy reads them. If the entry
    // was not taken, this restores the previous range on screen, and the dialog then reads that.
    ShowDiagramRange();
    if (CTimeslotDiagConfigDlg* dialog = GetDiagDialog())
    {
        ReadYRangeIntoEntity(dialog->GetWorkingEntity());
        dialog->UpdatePowerTexts();
    }
}

bool CUITimeSlotFrame::ParseLevelText(const wxString& text, double& value)
{
    CUIValueFormatter formatter;
    return ReadLevelEntry(formatter, text, GetDisplayUnit(), value);
}

void CUITimeSlotFrame::OnYRangeTextEnter(wxCommandEvent& event)
{
    // The flag stops a nested call while the handler rewrites the fields. Being static, it is
    // shared by all windows of this class, and each path after it is set must reach the reset at
    // the end.
    static bool busy = false;
    if (busy)
        return;
    busy = true;
    auto* source = wxDynamicCast(event.GetEventObject(), wxTextCtrl);
    if (source)
    {
        double minimum = 0.0;
        double maximum = 0.0;
        // If either text cannot be read, or the minimum is not below the maximum, the entry is
        // discarded and the fields return to the entity's range.
        if (!ParseLevelText(m_yMin->GetValue(), minimum) || !ParseLevelText(m_yMax->GetValue(), maximum) ||
            minimum >= maximum)
            ShowDiagramRange();
        else
        {
            if (GetDisplayUnit() == UNIT_WATT)
            {
                const double step = ResolutionStep(m_measEntity.Resolution);
                // The end the user edited is passed first and the opposite end second, so the
                // order of the arguments depends on which field raised the event.
                if (source == m_yMin)
                    KeepMinimumSpan(minimum, maximum, true, step);
                else
                    KeepMinimumSpan(maximum, minimum, true, step);
            }
            // The texts must be written before CommitYRange, because it reads the range back from
            // the fields and not from these variables.
            SetYRangeTexts(minimum, maximum);
            CommitYRange();
        }
    }
    busy = false;
}

void CUITimeSlotFrame::OnAutoScaleButtonClick(wxCommandEvent& event)
{
    event.Skip();
    const wxArrayInt& slots = m_dataMgr.GetDisplayedTimeslots();
    if (slots.empty() || !m_dataMgr.HasData())
        return;
    // The kind selects the series that row 0 belongs to: 2 when it is a secondary measurand, 1
    // otherwise. All displayed slots are read from that one series.
    const int kind = m_dataMgr.IsSecondaryMeasurand(0) ? 2 : 1;
    CUIValueFormatter formatter;
    const wxString unit = GetDisplayUnit();
    STimeSlotAutoScaleInput input;
    for (int slot : slots)
    {
        const double value = m_dataMgr.GetValue(slot, kind);
        wxString text;
        formatter.FormatValueMilli(unit, value, text);
        double readBack = 0.0;
        if (!formatter.ParseValue(text, readBack))
            input.Values.push_back(value);
    }
    input.WattUnit = unit == UNIT_WATT;
    input.Relative = m_measEntity.RelativeChecked;
    input.TriggerWatt = m_dataMgr.GetTriggerLevelWatt();
    // The trigger level is handed over twice, in watts and converted to the absolute unit.
    input.TriggerInAbsoluteUnit = m_dataMgr.ToAbsoluteUnit(input.TriggerWatt);
    input.Divisions = m_canvas->GetDivisionCount();
    double low = 0.0;
    double high = 0.0;
    // When no range can be computed, the fields, the entity and the dialogs all stay as they were.
    if (!ComputeAutoScaleRange(input, low, high))
        return;
    // The computed range reaches the entity by way of the text fields, so the entity holds the
    // limits as formatted there, not the raw results. Reversing these steps would store the old
    // range.
    SetYRangeTexts(low, high);
    ReadYRangeIntoEntity(m_diagEntity);
    ShowDiagramRange();
    if (CTimeslotDiagConfigDlg* dialog = GetDiagDialog())
    {
        // The dialog, when there is one, works on its own copy of the entity, so the new range has
        // to be put into that copy as well.
        ReadYRangeIntoEntity(dialog->GetWorkingEntity());
        dialog->UpdatePowerTexts();
    }
    UpdateMeasDialog();
    UpdateDiagDialog();
}
