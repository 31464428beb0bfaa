// The time-slot window: construction, layout, menus and the event table.
#include "UITimeSlotFrame.h"

#include "CSRepository.h"
#include "ColourScheme.h"
#include "HelpTopic.h"
#include "MeasWindowEvents.h"
#include "MeasWindowLeastLayout.h"
#include "ScrollBarsInSight.h"
#include "SteadyBestSize.h"
#include "SynchronizedSheet.h"
#include "TimeSlotList.h"
#include "TimeSlotPowerField.h"
#include "TimeslotDiagConfigDlg.h"
#include "TimeslotDialogIds.h"
#include "TimeslotMeasConfigDlg.h"
#include "UIMainFrame.h"
#include "UITimeSlotCanvas.h"
#include "UIValueFormatter.h"

#include <wx/button.h>
#include <wx/clipbrd.h>
#include <wx/dcbuffer.h>
#include <wx/menu.h>
#include <wx/settings.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>
#include <wx/valtext.h>

#include <algorithm>

namespace
{
// The bordered panel in the middle of the window.
class CPanelWithBorder : public wxPanel
{
public:
    CPanelWithBorder(wxWindow* parent, wxWindowID id, const wxPoint& position, const wxSize& size)
        : wxPanel(parent, id, position, size, wxTAB_TRAVERSAL | wxCLIP_CHILDREN | wxBORDER_SIMPLE, wxS("panel"))
    {
        // OnPaint covers the whole area itself, and wxAutoBufferedPaintDC requires this style.
        SetBackgroundStyle(wxBG_STYLE_PAINT);
        Bind(wxEVT_PAINT, &CPanelWithBorder::OnPaint, this);
    }

private:
    void OnPaint(wxPaintEvent&)
    {
        wxAutoBufferedPaintDC dc(this);
        const wxSize size = GetSize();
        // The colours are looked up at each paint, so a change of scheme shows with the next
        // repaint.
        const wxColour background = CColourScheme::GetScheme()->GetColour(ZORCOL_TSLOTBG);
        dc.SetBrush(wxBrush(background));
        dc.SetPen(wxPen(background, 1));
        dc.DrawRectangle(0, 0, size.x, size.y);
        dc.SetBrush(*wxTRANSPARENT_BRUSH);
        dc.SetPen(wxPen(wxSystemSettings::GetColour(wxSYS_COLOUR_BTNSHADOW), 1));
        dc.DrawRectangle(0, 0, size.x, size.y);
        dc.SetBrush(wxNullBrush);
        dc.SetPen(wxNullPen);
    }
};

// The smallest sizes the window was designed with; controls grow beyond
// them as the toolkit needs.
const int MIN_BUTTON_WIDTH = 78;
const int MIN_BUTTON_HEIGHT = 24;
const int MIN_FIELD_HEIGHT = 22;
const int MIN_AXIS_COLUMN_WIDTH = 90;
const int MIN_DIAGRAM_TOP = 14;
// Between the controls of the column left of the diagram.
const int COLUMN_GAP = 4;
} // namespace

// clang-format off
wxBEGIN_EVENT_TABLE(CUITimeSlotFrame, CUINumericalMeasurementFrame)
    EVT_BUTTON(TIMESLOT_MEAS_DIALOG_CLOSED, CUITimeSlotFrame::OnMeasDialogClosed)
    EVT_BUTTON(TIMESLOT_DIAG_DIALOG_CLOSED, CUITimeSlotFrame::OnDiagramDialogClosed)
    EVT_BUTTON(TIMESLOT_MEAS_DIALOG_APPLY, CUITimeSlotFrame::OnMeasDialogApply)
    EVT_BUTTON(TIMESLOT_DIAG_DIALOG_APPLY, CUITimeSlotFrame::OnDiagramDialogApply)
    EVT_BUTTON(TIMESLOT_MEAS_AVERAGING_CHANGED, CUITimeSlotFrame::OnMeasDialogAveragingChanged)
    EVT_BUTTON(TIMESLOT_COUNT_CHANGED, CUITimeSlotFrame::OnTimeslotCountChanged)
    EVT_BUTTON(TIMESLOT_NOMINAL_WIDTH_CHANGED, CUITimeSlotFrame::OnNominalWidthChanged)
    EVT_BUTTON(TIMESLOT_MEAS_RESET_REFERENCE, CUITimeSlotFrame::OnMeasResetButtonClick)
    EVT_BUTTON(TIMESLOT_NOTIFY_MARKER_MOVED, CUITimeSlotFrame::OnMarkerTimeSlotChanged)
    EVT_BUTTON(TIMESLOT_NOTIFY_TRIGGER_MOVED, CUITimeSlotFrame::OnTriggerLevelMoved)
    EVT_BUTTON(NOTIFY_WINDOW_SENSOR_ERROR, CUITimeSlotFrame::OnSensorErrorNotice)
    EVT_BUTTON(NOTIFY_WINDOW_CHANNEL_STATE, CUITimeSlotFrame::OnChannelStateChanged)
    EVT_BUTTON(NOTIFY_WINDOW_TRIGGER_LEVEL, CUITimeSlotFrame::OnTriggerLevelChanged)
    EVT_BUTTON(NOTIFY_WINDOW_TIMESLOTS, CUITimeSlotFrame::OnTimeslotSettingsChanged)
    EVT_BUTTON(TIMESLOT_ENTITIES_UPDATED, CUITimeSlotFrame::OnEntitiesUpdated)
    EVT_BUTTON(TIMESLOT_AUTO_SCALE, CUITimeSlotFrame::OnAutoScaleButtonClick)
    EVT_BUTTON(CUITimeSlotFrame::ID_MEAS_BUTTON, CUITimeSlotFrame::OnMeasConfigButtonClick)
    EVT_BUTTON(CUITimeSlotFrame::ID_DIAGRAM_BUTTON, CUITimeSlotFrame::OnDiagramConfigButtonClick)
    EVT_TEXT_ENTER(CUITimeSlotFrame::ID_Y_MAX, CUITimeSlotFrame::OnYRangeTextEnter)
    EVT_TEXT_ENTER(CUITimeSlotFrame::ID_Y_MIN, CUITimeSlotFrame::OnYRangeTextEnter)
    EVT_COMMAND(CUITimeSlotFrame::ID_Y_MAX, wxEVT_COMMAND_KILL_FOCUS, CUITimeSlotFrame::OnYRangeTextEnter)
    EVT_COMMAND(CUITimeSlotFrame::ID_Y_MIN, wxEVT_COMMAND_KILL_FOCUS, CUITimeSlotFrame::OnYRangeTextEnter)
    EVT_MENU(CUITimeSlotFrame::ID_MENU_PRINT, CUITimeSlotFrame::OnPrint)
    EVT_MENU(CUITimeSlotFrame::ID_MENU_COPY, CUITimeSlotFrame::OnCopyToClipboard)
    EVT_MENU(CUITimeSlotFrame::ID_MENU_MEAS_CONFIG, CUITimeSlotFrame::OnMeasConfigButtonClick)
    EVT_MENU(CUITimeSlotFrame::ID_MENU_DIAGRAM_CONFIG, CUITimeSlotFrame::OnDiagramConfigButtonClick)
    EVT_MENU(CUITimeSlotFrame::ID_MENU_TOGGLE_CONTROLS, CUITimeSlotFrame::OnToggleControlPanel)
    EVT_MENU(CUITimeSlotFrame::ID_MENU_TOGGLE_TABLE, CUITimeSlotFrame::OnToggleResultTable)
    EVT_HELP(wxID_ANY, CUITimeSlotFrame::OnHelp)
wxEND_EVENT_TABLE()
// clang-format on

IMeasWindow* CreateTimeSlotWindow(const SMeasWindowParams& params)
{
    // The window is handed out as a plain pointer. As a wxWidgets child window it is destroyed
    // through its parent or by Destroy, not by deleting the interface pointer.
    return new CUITimeSlotFrame(params.Parent, params.Id, params.Title, params.Position, params.Size,
                                wxDEFAULT_FRAME_STYLE);
}

// The order matters: the data manager learns where to send its events, the controls are created,
// the canvas gets its provider, and only then does the data thread start, so that its results find
// a complete window. The layout comes last, once the texts that determine the sizes are set.
CUITimeSlotFrame::CUITimeSlotFrame(CUIMainFrame* parent, wxWindowID id, const wxString& title,
                                   const wxPoint& position, const wxSize& size, long style)
    : CUINumericalMeasurementFrame(parent, id, title, position, size, style | wxCLIP_CHILDREN, MEAS_WINDOW_TIMESLOT),
      m_dataMgr(nullptr, &m_measEntity)
{
    m_dataMgr.SetFrame(GetEventHandler());
    // The repository may not exist; the lock is then not created here, and the destructor makes
    // the same check before releasing it.
    if (CCSRepository* repository = CCSRepository::GetInstance())
        m_lock = repository->CreateLock(CS_CATEGORY_TIMESLOT_FRAME);
    CreateControls();
    UpdateCanvasStatus();
    m_canvas->SetMargins(5, 5, 8, 5);
    m_canvas->SetTriggerLevelShown(false);
    m_canvas->SetProvider(&m_dataMgr);
    m_diagEntity.SetUnit(m_measEntity.AbsUnit);
    m_canvas->SetUnitText(m_diagEntity.GetUnit());
    m_supportedMeasurands = 0;
    CreateAndRunDataThread();
    m_diagEntity.TSWinName = title;

    const int slots = GetGlobalTimeSlotCount();
    wxCommandEvent countChanged(wxEVT_BUTTON, TIMESLOT_COUNT_CHANGED);
    countChanged.SetInt(slots);
    // ProcessEvent runs the handler for the slot count at once, so the count is in place before
    // RefreshAll. The start thus takes the same path as a later change of the count.
    GetEventHandler()->ProcessEvent(countChanged);
    RefreshAll();
    {
        // The guard lives in a block of its own, so the lock is held just while the diagram
        // settings are applied and is free again for the steps that follow.
        CCSLock guard(CS_CATEGORY_TIMESLOT_FRAME, m_lock, "CUITimeSlotFrame::CUITimeSlotFrame", __LINE__);
        ApplyDiagramEntity();
    }
    if (CheckNominalWidth(false))
        UpdateNominalWidthLabel();
    const wxSize client = GetClientSize();
    DoLayout(client.x, client.y);
    // The matching Detach calls are in the destructor, made while both text fields still exist.
    m_focus.Attach(m_yMax);
    m_focus.Attach(m_yMin);
}

CUITimeSlotFrame::~CUITimeSlotFrame()
{
    // Comes first, before the dialogs, the provider and the lock that are taken away below.
    ShutDown();
    CloseConfigDialogs();
    if (m_outerPanel)
        m_outerPanel->Unbind(wxEVT_RIGHT_UP, &CUITimeSlotFrame::OnPanelRightUp, this);
    if (m_canvas)
        m_canvas->Unbind(wxEVT_RIGHT_UP, &CUITimeSlotFrame::OnDiagramRightUp, this);
    m_focus.Detach(m_yMax);
    m_focus.Detach(m_yMin);
    // The canvas is a child window and is deleted by the wxWidgets base class, after the members
    // of this class are gone. Without this call it would keep a pointer to a destroyed m_dataMgr
    // until then.
    m_canvas->SetProvider(nullptr);
    m_dataMgr.SetFrame(nullptr);
    if (CCSRepository* repository = CCSRepository::GetInstance())
        repository->ReleaseLock(CS_CATEGORY_TIMESLOT_FRAME, m_lock);
    m_lock = nullptr;
}

// The flags are tested along with the pointers, because a pointer is of use only while its dialog
// is open. Destroy is used instead of delete, as wxWidgets requires for top-level windows that may
// still have events pending.
void CUITimeSlotFrame::CloseConfigDialogs()
{
    if (m_measDialogOpen && m_measDialog)
        m_measDialog->Destroy();
    if (m_diagDialogOpen && m_diagDialog)
        m_diagDialog->Destroy();
}

// The positions and sizes given here are only a start: the constructor ends with DoLayout, which
// places the controls anew. Parents come before their children, with the outer panel holding the
// buttons and the bordered panel holding the rest.
void CUITimeSlotFrame::CreateControls()
{
    const wxColour slotBackground = CColourScheme::GetScheme()->GetColour(ZORCOL_TSLOTBG);
    m_outerPanel = new wxPanel(this, ID_OUTER_PANEL, wxPoint(0, 0), wxSize(745, 635),
                               wxTAB_TRAVERSAL | wxCLIP_CHILDREN, wxS("panel"));
    m_outerPanel->SetFont(CColourScheme::ActiveFont(1));
    m_measButton = new wxButton(m_outerPanel, ID_MEAS_BUTTON, wxS("Meas..."), wxPoint(654, 10), wxSize(78, 26), 0,
                                wxDefaultValidator, wxS("m_pTraceConfigBtn"));
    m_diagramButton = new wxButton(m_outerPanel, ID_DIAGRAM_BUTTON, wxS("Diagram..."), wxPoint(654, 40),
                                   wxSize(78, 26), 0, wxDefaultValidator, wxS("m_pTraceMathBtn"));
    m_borderPanel = new CPanelWithBorder(m_outerPanel, ID_BORDER_PANEL, wxPoint(10, 10), wxSize(637, 585));

    CUIValueFormatter formatter;
    // Limits typing to the characters the formatter can read back. Each text field clones the
    // validator, so this local object may go out of scope.
    wxTextValidator validator(wxFILTER_INCLUDE_CHAR_LIST);
    validator.SetIncludes(formatter.GetAcceptedCharacters());
    m_yMax = new wxTextCtrl(m_borderPanel, ID_Y_MAX, wxS("30.000 dBm"), wxPoint(11, 37), wxSize(73, 22),
                            wxTE_CENTRE | wxTE_PROCESS_ENTER, validator, wxS("m_yMax"));
    m_autoButton = new wxButton(m_borderPanel, ID_AUTO, wxS("Auto"), wxPoint(11, 198), wxSize(74, 24), 0,
                                wxDefaultValidator, wxS("m_autoButton"));
    m_yMin = new wxTextCtrl(m_borderPanel, ID_Y_MIN, wxS("-70.000 dBm"), wxPoint(11, 368), wxSize(73, 22),
                            wxTE_CENTRE | wxTE_PROCESS_ENTER, validator, wxS("m_yMin"));
    for (wxTextCtrl* field : {m_yMax, m_yMin})
    {
        field->SetFont(CColourScheme::ActiveFont(1));
        field->SetMaxLength(14);
    }
    m_autoButton->SetFont(CColourScheme::ActiveFont(1));
    m_hint = new wxStaticText(m_borderPanel, wxID_ANY, wxS("Hint: Markers can be moved to different Timeslots"),
                              wxPoint(1, 1), wxDefaultSize, 0, wxS("staticText"));
    // CPanelWithBorder paints its colour without setting it as its background colour, so the
    // labels cannot inherit it and would stand out as rectangles of another colour.
    m_hint->SetBackgroundColour(slotBackground);
    m_nominalWidth = new wxStaticText(m_borderPanel, ID_NOMINAL_WIDTH, wxS("Nominal Width"), wxPoint(460, 394),
                                      wxDefaultSize, 0, wxS("staticText"));
    m_nominalWidth->SetBackgroundColour(slotBackground);
    m_channelLabel = new wxStaticText(m_borderPanel, ID_CHANNEL_LABEL, wxS("GSM"), wxPoint(11, 98), wxSize(52, 22),
                                      0, wxS("staticText"));
    m_channelLabel->SetFont(CColourScheme::ActiveFont(8));
    m_channelLabel->SetBackgroundColour(slotBackground);
    CreateResultTable();
    m_canvas = new CUITimeSlotCanvas(m_borderPanel, ID_CANVAS, wxPoint(88, 13), wxSize(536, 377));
    // The sheet's own events stop here.
    m_table->Bind(wxEVT_GRID_CELL_LEFT_CLICK, [](wxGridEvent&) {});

    m_canvas->Bind(wxEVT_RIGHT_UP, &CUITimeSlotFrame::OnDiagramRightUp, this);
    // Handlers added with Bind run before the event table of the canvas, so waiting results are
    // taken in before CUITimeSlotCanvas::OnPaint draws. The painting itself depends on this
    // handler skipping the event.
    m_canvas->Bind(wxEVT_PAINT, &CUITimeSlotFrame::TakeWaitingResults, this);
    m_outerPanel->Bind(wxEVT_RIGHT_UP, &CUITimeSlotFrame::OnPanelRightUp, this);
}

void CUITimeSlotFrame::CreateResultTable()
{
    m_table = new wxSynchronizedSheet(m_borderPanel, ID_TABLE, wxPoint(14, 410), wxSize(486, 88), wxBORDER_SIMPLE,
                                      wxS("wxSheet"), true, 0);
    // The sheet starts without rows and columns; RebuildResultTable fills it further down, after
    // label sizes and behaviour have been set.
    m_table->CreateGrid(0, 0);
    m_table->SetRowLabelSize(90);
    m_table->SetColLabelSize(22);
    m_table->EnableEditing(false);
    m_table->EnableGridLines(true);
    m_table->EnableDragGridSize(false);
    // The row labels, four marker columns and three rows fill the inside of
    // the frame; its border comes on top, so that the last column is whole.
    m_table->SetClientSize(90 + 4 * 99, 22 + 3 * 22);
    // Includes the border. DoLayout uses this as the upper limit of the width and as the starting
    // value of the height, so it has to be taken before a layout shrinks the table.
    m_tableFullSize = m_table->GetSize();
    // A narrow window scrolls the table sideways.
    KeepScrollBarsInSight(m_table);
    m_tableTextColour = m_table->GetDefaultCellTextColour();
    RebuildResultTable();
    m_table->SetCaptionPrefix(GetTitle() + wxS(": "));
}

wxSize CUITimeSlotFrame::GetCanvasSize()
{
    return m_canvas ? m_canvas->GetSize() : wxSize();
}

void CUITimeSlotFrame::DrawOnDC(wxDC& dc)
{
    // DrawDiagram leaves marker positions and bar geometry for the size of this DC behind; the
    // next paint of the canvas replaces them with those for the window.
    if (m_canvas)
        m_canvas->DrawDiagram(dc);
}

void CUITimeSlotFrame::DoLayout()
{
    const wxSize client = GetClientSize();
    DoLayout(client.x, client.y);
}

void CUITimeSlotFrame::DoLayout(int w, int h)
{
    // A layout can be asked for while the window is still being constructed, before there are
    // controls to place.
    if (!m_borderPanel)
        return;
    // Smaller than the least layout, the window keeps that layout and shows
    // what fits: its parts are never given a negative size.
    const wxSize layout = MeasWindowLayoutSize(wxSize(w, h));
    w = layout.x;
    h = layout.y;
    // The two flags take effect here, which is why the toggle handlers just flip them and call
    // DoLayout.
    m_table->Show(!m_resultTableHidden);
    m_measButton->Show(!m_controlPanelHidden);
    m_diagramButton->Show(!m_controlPanelHidden);
    m_outerPanel->SetSize(0, 0, w, h);
    // The control strip on the right: both buttons whole, one width.
    const wxSize measBest = m_measButton->GetBestSize();
    const wxSize diagramBest = m_diagramButton->GetBestSize();
    const wxSize button(std::max({MIN_BUTTON_WIDTH, measBest.x, diagramBest.x}),
                        std::max({MIN_BUTTON_HEIGHT, measBest.y, diagramBest.y}));
    // The width of the bordered panel. With w = 745 and a button 78 wide it is 647: the panel ends
    // at 652, the buttons run from 659 to 737, and 8 pixels remain at the right. With the buttons
    // hidden it grows to 730.
    const int c = m_controlPanelHidden ? w - 15 : w - button.x - 20;
    m_borderPanel->SetSize(5, 5, c, h - 11);
    if (!m_controlPanelHidden)
    {
        m_measButton->SetSize(w - button.x - 8, 7, button.x, button.y);
        m_diagramButton->SetSize(w - button.x - 8, 7 + button.y + 7, button.x, button.y);
    }
    // The column left of the diagram: the axis fields show their longest
    // values, the Auto button and the channel label are whole.
    m_channelLabel->SetFont(CColourScheme::ActiveFont(7));
    // Set before the column is measured, because the column width and the height check further
    // down read the actual size of the label.
    m_channelLabel->SetSize(m_channelLabel->GetBestSize());
    // Both axis fields get the same height, that of the taller one, so that the column is
    // symmetrical around the diagram.
    const int fieldHeight = std::max({MIN_FIELD_HEIGHT, SteadyBestSize(m_yMax).y, SteadyBestSize(m_yMin).y});
    const wxSize autoBest = m_autoButton->GetBestSize();
    const wxSize autoSize(std::max(MIN_BUTTON_WIDTH, autoBest.x), std::max(MIN_BUTTON_HEIGHT, autoBest.y));
    const int column = std::max({MIN_AXIS_COLUMN_WIDTH, PowerFieldWidth(m_yMax), autoSize.x,
                                 m_channelLabel->GetSize().x});
    const int left = 10;
    // The hint above the diagram, the diagram below it.
    const int top = std::max({MIN_DIAGRAM_TOP, m_hint->GetSize().y + 2, m_hint->GetBestSize().y + 2});
    // The table as wide as the panel allows; narrower than its columns, it
    // scrolls sideways, and its scroll bar comes below its rows. In a low
    // window it gives up rows (and scrolls) so that the diagram keeps room
    // for both axis fields and the Auto button between them.
    const int scrollBar = wxSystemSettings::GetMetric(wxSYS_HSCROLL_Y, m_table);
    // With c = 647 there are 627 pixels, enough for the full table. With c = 400 there are 380, so
    // the table is narrowed and the next line adds the height of a scroll bar. The lower limit of
    // 1 avoids a zero or negative width.
    const int tableWidth = std::max(std::min(m_tableFullSize.x, c - 2 * left), 1);
    int tableHeight = m_tableFullSize.y + (tableWidth < m_tableFullSize.x ? scrollBar : 0);
    // Two fields, the button and a gap on either side of it. With the least sizes that is 2 * 22 +
    // 24 + 2 * 4 = 76 pixels. The channel label is not counted, as it may be left out.
    const int columnHeight = 2 * fieldHeight + autoSize.y + 2 * COLUMN_GAP;
    const int tableRoom = h - 25 - top - m_nominalWidth->GetSize().y - columnHeight;
    if (tableHeight > tableRoom)
    {
        int rows = 0;
        // Counts from row 1, so that the first row is not among those that can be given up. With
        // three rows of 22 this makes 44.
        for (int row = 1; row < m_table->GetNumberRows(); ++row)
            rows += m_table->GetRowSize(row);
        // The column labels and the first row at least.
        const int least = m_tableFullSize.y - rows + scrollBar;
        // The table takes what the diagram leaves over, but does not fall below the column labels,
        // one row and a scroll bar. When even that is too much, the diagram loses height instead.
        tableHeight = std::max(std::min(tableHeight, least), tableRoom);
    }
    const int bottom = m_resultTableHidden ? h - 25 : h - 25 - tableHeight;
    const int diagramX = left + column;
    // The height leaves one line for the nominal width label between the diagram and the table.
    // With c = 647 and a column of 90 the canvas starts at x = 100 and is 537 wide.
    m_canvas->SetSize(diagramX, top, c - diagramX - 10, bottom - top - m_nominalWidth->GetSize().y);
    // The hint over the diagram; in a narrow window it starts further left,
    // over the column, and where it cannot be whole it is left out.
    const wxSize hint = m_hint->GetBestSize();
    m_hint->Show(hint.x + 2 <= c);
    // Normally the hint starts one pixel right of the canvas edge. With diagramX = 100, c = 300
    // and a hint 250 wide it moves left to 49, so that its end stays inside the panel.
    m_hint->SetSize(std::max(1, std::min(diagramX + 1, c - hint.x - 1)), 1, hint.x, hint.y);
    const wxPoint at = m_canvas->GetPosition();
    const wxSize canvas = m_canvas->GetSize();
    // The upper field lines up with the top edge of the canvas and the lower one with its bottom
    // edge, next to the ends of the axis they set.
    m_yMax->SetSize(left, at.y, column, fieldHeight);
    m_yMin->SetSize(left, at.y + canvas.y - fieldHeight, column, fieldHeight);
    // Between the two fields the channel label, then the Auto button in the
    // middle, each clear of the others. A column too low for both keeps
    // the button: the label goes (the table's rows name the channel too).
    const int freeTop = at.y + fieldHeight + COLUMN_GAP;
    const int freeBottom = at.y + canvas.y - fieldHeight - COLUMN_GAP;
    const int labelHeight = m_channelLabel->GetSize().y;
    // The label needs a gap of its own below it in addition to its height and that of the button.
    const bool labelFits = freeBottom - freeTop >= labelHeight + COLUMN_GAP + autoSize.y;
    m_channelLabel->Show(labelFits);
    m_channelLabel->Move(left, freeTop);
    const int autoTop = labelFits ? freeTop + labelHeight + COLUMN_GAP : freeTop;
    const int centred = at.y + (canvas.y - autoSize.y) / 2;
    // The middle of the canvas is the first choice. It is moved up if the button would touch the
    // lower field, then down if it would touch the label or the upper field; the second limit wins
    // when both apply.
    m_autoButton->SetSize(left, std::max(autoTop, std::min(centred, freeBottom - autoSize.y)), autoSize.x,
                          autoSize.y);
    // Ends at c - 10, flush with the right edge of the canvas.
    m_nominalWidth->Move(c - m_nominalWidth->GetSize().x - 10, at.y + canvas.y + 1);
    // The panel is h - 11 high, so the table ends ten pixels above its lower edge. Its position is
    // set even while it is hidden, and it appears in the right place when shown again.
    m_table->SetSize(left, h - 21 - tableHeight, tableWidth, tableHeight);
    m_borderPanel->Refresh();
    Refresh();
}

void CUITimeSlotFrame::OnToggleControlPanel(wxCommandEvent&)
{
    // The visibility of the buttons belongs to the task, so switching it counts as a change to the
    // task.
    CUIMainFrame::MarkCurrentTaskModified();
    m_controlPanelHidden = !m_controlPanelHidden;
    DoLayout();
}

void CUITimeSlotFrame::OnToggleResultTable(wxCommandEvent&)
{
    CUIMainFrame::MarkCurrentTaskModified();
    m_resultTableHidden = !m_resultTableHidden;
    DoLayout();
}

// --- Dialogs

void CUITimeSlotFrame::OnMeasConfigButtonClick(wxCommandEvent&)
{
    // The button is disabled while the dialog is open, but this handler also serves the menu
    // command, so a second dialog has to be ruled out here.
    if (m_measDialogOpen)
        return;
    m_measDialog = new CTimeslotMeasConfigDlg(this, 1, wxS("Meas_Config"));
    m_measDialogOpen = true;
    UpdateMeasDialog();
    m_measDialog->SetWindowName(GetTitle());
    // The dialog is modeless: this call returns at once and the measurement window stays usable.
    // OnMeasDialogClosed later enables the button again.
    m_measDialog->Show();
    m_measButton->Enable(false);
}

void CUITimeSlotFrame::OnDiagramConfigButtonClick(wxCommandEvent&)
{
    if (m_diagDialogOpen)
        return;
    m_diagDialog = new CTimeslotDiagConfigDlg(this, 1, wxS("Configuration"));
    m_diagDialogOpen = true;
    // Filled with the current settings before it is shown, so that the user does not see defaults
    // first.
    UpdateDiagDialog();
    m_diagDialog->Show();
    m_diagramButton->Enable(false);
}

void CUITimeSlotFrame::OnMeasDialogClosed(wxCommandEvent&)
{
    // The page has to be read before the pointer is dropped. The dialog is not destroyed here;
    // this handler just forgets it, after which CloseConfigDialogs leaves it alone.
    if (m_measDialog)
        m_measDialogPage = m_measDialog->GetSelectedPage();
    m_measDialogOpen = false;
    m_measButton->Enable(true);
    m_measDialog = nullptr;
}

void CUITimeSlotFrame::OnDiagramDialogClosed(wxCommandEvent&)
{
    if (m_diagDialog)
        m_diagDialogPage = m_diagDialog->GetSelectedPage();
    // Clearing the flag and the pointer lets the next click create a new dialog.
    m_diagDialogOpen = false;
    m_diagramButton->Enable(true);
    m_diagDialog = nullptr;
}

// --- Context menus

wxMenu* CUITimeSlotFrame::BuildDiagramMenu()
{
    // The caller owns the returned menu and has to delete it; the submenu appended below passes to
    // this menu and goes with it.
    auto* menu = new wxMenu;
    menu->Append(ID_MENU_PRINT, wxS("&Print..."));
    menu->Append(ID_MENU_COPY, wxS("&Copy to Clipboard"));
    menu->AppendSeparator();
    menu->Append(ID_MENU_MEAS_CONFIG, wxS("&Measurement Configuration..."));
    menu->Append(ID_MENU_DIAGRAM_CONFIG, wxS("&Diagram Configuration..."));
    auto* markers = new wxMenu;
    for (int k = 1; k <= CTimeSlotFrameDataMgr::MARKER_COUNT; ++k)
    {
        // The menu id is the marker number from 1 up, while the data manager counts from 0: Marker
        // 1 is index 0. OnShowHideMarker makes the same subtraction.
        markers->AppendCheckItem(k, wxString::Format(wxS("Marker %d"), k));
        markers->Check(k, m_dataMgr.IsMarkerShownAt(k - 1));
    }
    menu->AppendSubMenu(markers, wxS("Show/Hide Markers"));
    // Greyed out while the dialog is open, in step with the button that opens the same dialog.
    menu->Enable(ID_MENU_MEAS_CONFIG, !m_measDialogOpen);
    menu->Enable(ID_MENU_DIAGRAM_CONFIG, !m_diagDialogOpen);
    return menu;
}

void CUITimeSlotFrame::OnDiagramRightUp(wxMouseEvent& event)
{
    SetFocus();
    std::unique_ptr<wxMenu> menu(BuildDiagramMenu());
    // The ids 1 to MARKER_COUNT are so low that other menus or controls could use them too, so
    // they are bound just while this menu is open. PopupMenu returns after the menu has been
    // dismissed.
    Bind(wxEVT_MENU, &CUITimeSlotFrame::OnShowHideMarker, this, 1, CTimeSlotFrameDataMgr::MARKER_COUNT);
    // The event carries canvas coordinates; the menu opens where the click was.
    PopupMenu(menu.get(), ScreenToClient(m_canvas->ClientToScreen(event.GetPosition())));
    Unbind(wxEVT_MENU, &CUITimeSlotFrame::OnShowHideMarker, this, 1, CTimeSlotFrameDataMgr::MARKER_COUNT);
}

void CUITimeSlotFrame::OnPanelRightUp(wxMouseEvent& event)
{
    SetFocus();
    // A menu on the stack is enough, since PopupMenu does not return before the menu is closed and
    // takes no ownership.
    wxMenu menu;
    menu.Append(ID_MENU_TOGGLE_CONTROLS, wxS("&Show/Hide Control Panel"));
    menu.Append(ID_MENU_TOGGLE_TABLE, wxS("&Show/Hide Meas. Table"));
    PopupMenu(&menu, ScreenToClient(m_outerPanel->ClientToScreen(event.GetPosition())));
}

void CUITimeSlotFrame::OnShowHideMarker(wxCommandEvent& event)
{
    m_dataMgr.SetMarkerShown(event.GetId() - 1, event.IsChecked());
    // The markers in the diagram follow with the next paint; the table columns are brought into
    // line below, under the lock.
    m_canvas->Refresh();
    {
        CCSLock guard(CS_CATEGORY_TIMESLOT_FRAME, m_lock, "CUITimeSlotFrame::OnMarkerTimeSlotChanged", __LINE__);
        UpdateMarkerColumns();
    }
    CUIMainFrame::MarkCurrentTaskModified();
}

void CUITimeSlotFrame::OnCopyToClipboard(wxCommandEvent&)
{
    const wxBitmap bitmap = RenderToBitmap(1.0, wxSize(800, 600));
    // An invalid bitmap means that nothing was rendered, and the previous content of the clipboard
    // is then left alone.
    if (!bitmap.IsOk())
        return;
    if (wxTheClipboard->Open())
    {
        // The clipboard takes ownership of the data object, so it is not deleted here. The
        // clipboard must be closed again, or other programs cannot use it.
        wxTheClipboard->SetData(new wxBitmapDataObject(bitmap));
        wxTheClipboard->Close();
    }
}

// Returns an invalid bitmap unless the active child window is the numeric one and the canvas
// exists. The scale enlarges the bitmap and not the drawing units: at 2.0, a size of 800 by 600
// gives 1600 by 1200 pixels, while line widths and fixed offsets keep their pixel size.
wxBitmap CUITimeSlotFrame::RenderToBitmap(double scale, const wxSize& size)
{
    CUIMainFrame* frame = GetMainFrame();
    wxWindow* active = frame ? frame->GetActiveChild() : nullptr;
    if (!active || active->GetId() != MEAS_WINDOW_ID_NUMERIC || !m_canvas)
        return wxBitmap();
    wxBitmap bitmap(static_cast<int>(size.x * scale), static_cast<int>(size.y * scale));
    {
        wxMemoryDC dc(bitmap);
        CColourScheme::SetAlternativeScheme(true);
        // The canvas holds copies of the colours, so switching the scheme alone would not change
        // what it draws. The same holds for the way back below.
        ReloadColours();
        m_canvas->DrawDiagram(dc);
        // A bitmap still selected into a DC cannot be used reliably elsewhere, so it is released
        // before it is returned.
        dc.SelectObject(wxNullBitmap);
    }
    // The screen colours come back whatever happened while drawing.
    CColourScheme::SetAlternativeScheme(false);
    ReloadColours();
    return bitmap;
}

// Copies the colours of the current scheme into the canvas. Series 0 is not touched here and keeps
// the colour it had. The background is set as well, because DrawDiagram clears the DC with the
// background colour of the canvas.
void CUITimeSlotFrame::ReloadColours()
{
    if (!m_canvas)
        return;
    const CColourScheme* scheme = CColourScheme::GetScheme();
    m_canvas->SetSeriesColour(1, scheme->GetColour(ZORCOL_TSLOTAV));
    m_canvas->SetSeriesColour(2, scheme->GetColour(ZORCOL_TSLOTPK));
    m_canvas->SetTriggerLevelColour(scheme->GetColour(ZORCOL_TSLOTAV), 103);
    m_canvas->SetMarkerColour(scheme->GetColour(ZORCOL_TSLOTAV));
    m_canvas->SetGridColour(scheme->GetColour(ZORCOL_GRID));
    m_canvas->SetBackgroundColour(scheme->GetColour(ZORCOL_TRCBG));
    m_canvas->Refresh();
}

void CUITimeSlotFrame::OnHelp(wxHelpEvent&)
{
    // The whole window shares one help topic. The event is not skipped, so it is not passed on to
    // a parent window.
    ShowHelpTopic(6500);
}
