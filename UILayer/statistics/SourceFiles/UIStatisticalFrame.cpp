// The statistics window: construction, layout, control strip, context menu
// and the answers the window base asks for.
#include "UIStatisticalFrame.h"

#include "FixedLayoutFit.h"
#include "ScrollBarsInSight.h"
#include "StripKeyboardOrder.h"

#include "CSRepository.h"
#include "ChannelDescriptionBar.h"
#include "ColourScheme.h"
#include "LLChannelManager.h"
#include "MeasWindowEvents.h"
#include "MeasWindowFactory.h"
#include "StatisticalResultClient.h"
#include "StatisticsCurves.h"
#include "UIDataVisManager.h"
#include "UIMainFrame.h"
#include "UISplitterWindows.h"
#include "UIStaticLineText.h"
#include "UIStatisticalDisplay.h"
#include "UIStatisticalConfigDlg.h"
#include "UIStatisticalDiagramDlg.h"

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/combobox.h>
#include <wx/menu.h>
#include <wx/panel.h>
#include <wx/scrolwin.h>
#include <wx/sizer.h>
#include <wx/spinbutt.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include <algorithm>

namespace HvZOR
{
// Notifications from the display, the dialogs and the rest of the program arrive as button events
// with ids of their own, so they share this table with real buttons. Handlers listed under both
// EVT_BUTTON and EVT_MENU serve a strip button and its menu twin. The edit fields use one handler
// for Enter and for loss of focus, so it can run twice for one value. The command form of the
// focus event is used because it travels up to the frame, which the plain one does not. The menu
// range 0 to 3 stands for slot numbers, which BuildContextMenu uses as ids.
wxBEGIN_EVENT_TABLE(CUIStatisticalFrame, CUINumericalMeasurementFrame)
    EVT_BUTTON(ID_NUMERIC_APPLY_ENTITIES, CUIStatisticalFrame::OnEntitiesUpdated)
    EVT_BUTTON(ID_STAT_RESCALE_CHANNEL, CUIStatisticalFrame::OnRescaleChannel)
    EVT_BUTTON(ID_STAT_ZOOMOUT_BUTTON, CUIStatisticalFrame::OnZoomOut)
    EVT_BUTTON(NOTIFY_WINDOW_FREQUENCY, CUIStatisticalFrame::OnFrequencyChanged)
    EVT_BUTTON(ID_STATDISPLAY_MARKER_DRAGGED, CUIStatisticalFrame::OnMarkerPositionChanged)
    EVT_BUTTON(ID_STATDISPLAY_ZOOM_CHANGED, CUIStatisticalFrame::OnZoomChanged)
    EVT_BUTTON(6369, CUIStatisticalFrame::OnHideControlPanel)
    EVT_BUTTON(NOTIFY_WINDOW_SENSOR_ERROR, CUIStatisticalFrame::OnSensorErrorNotified)
    EVT_BUTTON(NOTIFY_WINDOW_CHANNEL_STATE, CUIStatisticalFrame::OnSensorStateNotified)
    EVT_CHECKBOX(ID_STAT_AWGN_SHOW, CUIStatisticalFrame::OnAwgnShowClicked)
    EVT_MENU(ID_STAT_MENU_COPY, CUIStatisticalFrame::OnCopyToClipboard)
    EVT_MENU(ID_STAT_MENU_ZOOM_OUT, CUIStatisticalFrame::OnZoomOut)
    EVT_MENU(ID_STAT_MENU_MOVE_VERTICALLY, CUIStatisticalFrame::OnMoveZoomMenu)
    EVT_MENU(ID_STAT_MENU_ZOOM_IN, CUIStatisticalFrame::OnMoveZoomMenu)
    EVT_MENU(ID_STAT_MENU_FIXED, CUIStatisticalFrame::OnMoveZoomMenu)
    EVT_MENU_RANGE(0, 3, CUIStatisticalFrame::OnToggleChannelMarkers)
    EVT_TIMER(wxID_ANY, CUIStatisticalFrame::OnRefreshTimer)
    EVT_TEXT_ENTER(ID_STAT_YSTART, CUIStatisticalFrame::OnYStartEntered)
    EVT_COMMAND_KILL_FOCUS(ID_STAT_YSTART, CUIStatisticalFrame::OnYStartEntered)
    EVT_TEXT_ENTER(ID_STAT_PROB_FIELD, CUIStatisticalFrame::OnFuncPerDivEntered)
    EVT_COMMAND_KILL_FOCUS(ID_STAT_PROB_FIELD, CUIStatisticalFrame::OnFuncPerDivEntered)
    EVT_SPIN_UP(ID_STAT_PROB_SPIN_BUTTON, CUIStatisticalFrame::OnProbSpinUp)
    EVT_SPIN_DOWN(ID_STAT_PROB_SPIN_BUTTON, CUIStatisticalFrame::OnProbSpinDown)
    EVT_TEXT_ENTER(ID_STAT_POWER_FIELD, CUIStatisticalFrame::OnPowerPerDivEntered)
    EVT_COMMAND_KILL_FOCUS(ID_STAT_POWER_FIELD, CUIStatisticalFrame::OnPowerPerDivEntered)
    EVT_SPIN_UP(ID_STAT_POWER_SPIN_BUTTON, CUIStatisticalFrame::OnPowerSpinUp)
    EVT_SPIN_DOWN(ID_STAT_POWER_SPIN_BUTTON, CUIStatisticalFrame::OnPowerSpinDown)
    EVT_TEXT_ENTER(ID_STAT_GATE_FIELD, CUIStatisticalFrame::OnGateEntered)
    EVT_COMMAND_KILL_FOCUS(ID_STAT_GATE_FIELD, CUIStatisticalFrame::OnGateEntered)
    EVT_SPIN_UP(ID_STAT_GATE_SPIN_BUTTON, CUIStatisticalFrame::OnGateSpinUp)
    EVT_SPIN_DOWN(ID_STAT_GATE_SPIN_BUTTON, CUIStatisticalFrame::OnGateSpinDown)
    EVT_COMBOBOX(ID_STAT_MOVEZOOM, CUIStatisticalFrame::OnMoveZoomSelected)
    EVT_COMBOBOX(ID_STAT_DISTFUNC, CUIStatisticalFrame::OnDistributionFunctionSelected)
    EVT_BUTTON(ID_STAT_AUTO_BUTTON, CUIStatisticalFrame::OnAutoScaleButtonClick)
    EVT_MENU(ID_STAT_MENU_AUTO, CUIStatisticalFrame::OnAutoScaleButtonClick)
    EVT_BUTTON(ID_STATDISPLAY_VIEW_CHANGED, CUIStatisticalFrame::OnDisplayUpdateForEntities)
    EVT_BUTTON(ID_STATDISPLAY_Y_SCALE_CHANGED, CUIStatisticalFrame::OnDisplayScaleChanged)
    EVT_BUTTON(ID_STATDISPLAY_PANNED, CUIStatisticalFrame::OnDisplayPanned)
    EVT_BUTTON(ID_STAT_MARKERS_TO_VIEW, CUIStatisticalFrame::OnMoveMarkersToView)
    EVT_MENU(ID_STAT_MENU_MARKERS_TO_VIEW, CUIStatisticalFrame::OnMoveMarkersToView)
    EVT_BUTTON(ID_STAT_MEAS_BUTTON, CUIStatisticalFrame::OnMeasConfigButtonClick)
    EVT_MENU(ID_STAT_MENU_MEAS, CUIStatisticalFrame::OnMeasConfigButtonClick)
    EVT_BUTTON(ID_STAT_DIAGRAM_BUTTON, CUIStatisticalFrame::OnDiagramConfigButtonClick)
    EVT_MENU(ID_STAT_MENU_DIAGRAM, CUIStatisticalFrame::OnDiagramConfigButtonClick)
    EVT_BUTTON(ID_STAT_MARKER_BUTTON, CUIStatisticalFrame::OnMarkerConfigButtonClick)
    EVT_MENU(ID_STAT_MENU_MARKER, CUIStatisticalFrame::OnMarkerConfigButtonClick)
    EVT_BUTTON(ID_STAT_MEAS_DIALOG_APPLY, CUIStatisticalFrame::UpdateMeasConfigGlobalEntity)
    EVT_BUTTON(ID_STAT_DIAGRAM_DIALOG_APPLY, CUIStatisticalFrame::UpdateDiagConfigGlobalEntity)
    EVT_BUTTON(ID_STAT_DIAGRAM_DIALOG_CLOSED, CUIStatisticalFrame::OnDiagramDialogClosed)
    EVT_BUTTON(ID_STAT_MEAS_DIALOG_CLOSED, CUIStatisticalFrame::OnMeasDialogClosed)
    EVT_BUTTON(ID_STAT_MARKER_DIALOG_APPLY, CUIStatisticalFrame::OnMarkerValuesApplied)
    EVT_BUTTON(ID_STAT_CHECK_FOCUS_POINT, CUIStatisticalFrame::OnCheckFocusPoint)
    EVT_BUTTON(ID_STAT_CHECK_POWER_PER_DIV, CUIStatisticalFrame::OnCheckPowerPerDiv)
    EVT_BUTTON(NOTIFY_WINDOW_VIDEO_BANDWIDTH, CUIStatisticalFrame::OnVideoBandwidthChanged)
    EVT_BUTTON(NOTIFY_WINDOW_STATISTICS, CUIStatisticalFrame::OnStatisticsSettingsChanged)
    EVT_BUTTON(NOTIFY_WINDOW_GATES, CUIStatisticalFrame::OnGatesChanged)
    EVT_MENU(ID_STAT_MENU_PRINT, CUIStatisticalFrame::OnPrint)
    EVT_HELP(wxID_ANY, CUIStatisticalFrame::OnHelp)
wxEND_EVENT_TABLE()

namespace
{
// The position in this table is the mode number. BuildContextMenu also adds that number to
// ID_STAT_MENU_MOVE_VERTICALLY, so the table and the menu ids have to keep the same order.
const wxChar* const MoveZoomTexts[] = {wxS("Move Vert. Only"), wxS("Zoom In"), wxS("Fixed Trace")};
// Width and height are assumed, not measured: ContextMenuPosition needs them before the menu is on
// screen. A menu that grows by several entries needs a larger height here.
constexpr int ContextMenuWidth = 185;
constexpr int ContextMenuHeight = 200;
// The channel bar's distance from the top of its panel.
constexpr int BAR_TOP = 3;

wxFont ControlFont()
{
    return CColourScheme::GetScheme()->GetFont(1);
}

// Hands back the same pointer with its own type, so creating a control, setting its font and
// storing it in a member fit into one expression.
template <typename Control>
Control* WithFont(Control* control)
{
    control->SetFont(ControlFont());
    return control;
}
} // namespace

// The range test keeps a mode outside 0 to 2 from indexing past the table.
wxString MoveZoomModeText(int mode)
{
    return (mode >= 0 && mode <= 2) ? MoveZoomTexts[mode] : wxS("");
}

// Mode 2 is also the answer for a text that is not in the table, so the result can always be used
// as an index into it.
int MoveZoomModeFromText(const wxString& text)
{
    if (text == MoveZoomTexts[0])
        return 0;
    if (text == MoveZoomTexts[1])
        return 1;
    return 2;
}

// The style is fixed here, whatever the parameters hold; the constructor adds wxCLIP_CHILDREN to
// it.
IMeasWindow* CreateStatisticalWindow(const SMeasWindowParams& params)
{
    return new CUIStatisticalFrame(params.Parent, params.Id, params.Title, params.Position, params.Size,
                                   wxDEFAULT_FRAME_STYLE);
}

// The order of the steps matters. The controls and the display are built first, then the entity's
// values are put into them, and only then does the data thread start, so that nothing it delivers
// meets a half-built window.
CUIStatisticalFrame::CUIStatisticalFrame(CUIMainFrame* parent, wxWindowID id, const wxString& title,
                                         const wxPoint& position, const wxSize& size, long style)
    : CUINumericalMeasurementFrame(parent, id, title, position, size, style | wxCLIP_CHILDREN,
                                   MEAS_WINDOW_STATISTICS)
{
    // UpdateDisplayOnConfigChanges takes this lock, so it is fetched before anything else is set
    // up. It belongs to the repository and is given back in the destructor.
    m_lock = CCSRepository::GetInstance()->CreateLock(CS_CATEGORY_STATISTICS_FRAME);
    // A default-constructed atomic has no defined value before C++20, hence the explicit zero for
    // each entry.
    for (std::atomic<double>& power : m_referencePower)
        power.store(0.0);
    m_resultClient = std::make_unique<CStatisticalResultClientImpl>(this);
    // With wxID_ANY the timer gets a generated id, which is why the event table also listens with
    // wxID_ANY.
    m_refreshTimer.SetOwner(this, wxID_ANY);
    // The configuration keeps the address of a member of this window, so it must not be used after
    // the window is gone.
    m_startConfig.Statistics = &m_startContainer;

    // The calls below use the controls and m_display without a null test, so the layout has to
    // come first.
    BuildWindowLayout();
    ResetAxesToDefaults();
    UpdateControlsFromEntities();
    FillMoveZoomChoices();
    m_display->InitDisplay();
    SetTitle(title);
    CreateAndRunDataThread();
    // The thread can only be asked for once it has been created, and the answer may be null; the
    // block size is then left alone. Otherwise it equals the plot's horizontal resolution.
    if (CUIDataVisManager* thread = GetDataThread())
        thread->SetDataBlockSize(m_entity.Diagram.Plot.HorResolution);
    // The destructor walks the same four fields to undo both steps, so a field added here must be
    // added there too.
    for (wxWindow* field : {static_cast<wxWindow*>(m_pProbSpin), static_cast<wxWindow*>(m_pYStart),
                            static_cast<wxWindow*>(m_pGateSpin), static_cast<wxWindow*>(m_pPowerSpin)})
    {
        m_focusHandler.Attach(field);
        field->Bind(wxEVT_MOUSEWHEEL, &CUIStatisticalFrame::OnFieldMouseWheel, this);
    }
    SetTextValidators();
    m_entity.Diagram.Plot.WindowName = title;
    UpdateChannelBar();
}

// Child windows are deleted by the wxWidgets base class after this body has run, when the members
// of this class are already gone. The right-click and wheel handlers and the focus handler are
// therefore taken off while both sides still exist.
CUIStatisticalFrame::~CUIStatisticalFrame()
{
    // Stopped first, so that no refresh tick reaches a window that is being taken apart.
    m_refreshTimer.Stop();
    if (m_display)
        m_display->Unbind(wxEVT_RIGHT_UP, &CUIStatisticalFrame::OnDisplayRightUp, this);
    for (wxWindow* field : {static_cast<wxWindow*>(m_pProbSpin), static_cast<wxWindow*>(m_pYStart),
                            static_cast<wxWindow*>(m_pGateSpin), static_cast<wxWindow*>(m_pPowerSpin)})
    {
        m_focusHandler.Detach(field);
        field->Unbind(wxEVT_MOUSEWHEEL, &CUIStatisticalFrame::OnFieldMouseWheel, this);
    }
    // Open dialogs go first, while the window can still take their closing
    // notifications (a pending Destroy is taken back by the delete).
    delete m_measDialog;
    // Deleting a null pointer does nothing, so a dialog that is not open needs no test.
    delete m_diagramDialog;
    // The channels and the data thread end before anything they use goes.
    ShutDown();
    // The client was given a pointer to this window, and it goes only after ShutDown has ended the
    // channels and the thread.
    m_resultClient.reset();
    // Given back last, because the steps above may still lead to code that takes the lock.
    // Clearing m_lock keeps the released lock from being used again.
    CCSRepository::GetInstance()->ReleaseLock(CS_CATEGORY_STATISTICS_FRAME, m_lock);
    m_lock = nullptr;
}

// --- Layout ---

void CUIStatisticalFrame::BuildWindowLayout()
{
    // Both panes are created with the splitter as their parent, so it must exist before the next
    // two calls.
    m_splitter = new CUIVerticalSplitterWindow(this, true);
    BuildDiagramPanel();
    CreateControlCanvas();
    // Read back from the finished canvas instead of using CONTROL_STRIP_WIDTH, because the strip
    // is fitted while it is being created.
    const int stripWidth = m_controlCanvas->GetSize().GetWidth();
    m_splitter->SetPanelWidth(stripWidth);
    // A negative sash position counts from the right edge: with a strip of 120 pixels, -120 gives
    // the right pane 120 and leaves the rest to the diagram.
    m_splitter->SplitVertically(m_diagramPanel, m_controlCanvas, -stripWidth);
    // With a minimum of 0 the user could drag the sash to the edge and so remove a pane; 1 keeps
    // the window split.
    m_splitter->SetMinimumPaneSize(1);
    // Gravity 1.0 gives the whole change in width to the left pane, so the strip keeps its width
    // when the window is resized.
    m_splitter->SetSashGravity(1.0);
    // Leaves the diagram at least about as wide as the strip. With a strip of 120 and a sash of 5,
    // the minimum width is 5 + 2 * 121 = 247.
    SetMinSize(wxSize(m_splitter->GetSashSize() + 2 * (stripWidth + 1), 100));
    auto* frameSizer = new wxBoxSizer(wxHORIZONTAL);
    frameSizer->Add(m_splitter, 1, wxEXPAND);
    SetSizer(frameSizer);
    Layout();
    // Mouse events do not travel up to the parent, so an entry in the frame's event table would
    // not see a right click on the display. The destructor removes this binding.
    m_display->Bind(wxEVT_RIGHT_UP, &CUIStatisticalFrame::OnDisplayRightUp, this);
}

void CUIStatisticalFrame::BuildDiagramPanel()
{
    const long style = wxCLIP_CHILDREN | wxNO_BORDER | wxFULL_REPAINT_ON_RESIZE;
    m_diagramPanel = new wxPanel(m_splitter, wxID_ANY, wxDefaultPosition, wxDefaultSize,
                                 wxCLIP_CHILDREN | wxNO_BORDER, wxS("panel"));
    // The display works with the address of m_entity, the window's own settings. Position and size
    // are only starting values, since the grid sizer below sets both.
    m_display = new CUIStatisticalDisplay(m_diagramPanel, ID_STAT_DISPLAY, wxPoint(5, 2), wxSize(500, 422), style,
                                          &m_entity, wxS("panel"));
    // The display's ID_STATDISPLAY_ notifications reach the event table by this route.
    // GetEventHandler also respects handlers pushed onto the window.
    m_display->SetNotificationTarget(GetEventHandler());
    m_display->SetColourReloader([this] { ReloadColours(); });
    m_display->SetBackgroundColour(m_entity.Diagram.Plot.BkgndColor);
    m_display->SetMargins(50, 10, 20, 30);
    m_display->SetFont(ControlFont());

    m_barPanel = new wxPanel(m_diagramPanel, wxID_ANY, wxDefaultPosition, wxSize(0, 38), style, wxS("panel"));
    // The x position of 50 holds only until PlaceChannelBar first knows the graph's rectangle.
    m_channelBar =
        new CChannelDescriptionBar(m_barPanel, wxID_ANY, wxPoint(50, BAR_TOP), m_barPanel->GetSize(),
                                   wxNO_BORDER | wxFULL_REPAINT_ON_RESIZE, wxColour(0, 0, 0, 255));
    // Placed over the graph by PlaceChannelBar, not by a sizer, which
    // would spread it over the whole panel again at the panel's next size.
    m_barPanel->Bind(wxEVT_SIZE, [this](wxSizeEvent& event) {
        // Without Skip the panel's normal size handling would not run.
        event.Skip();
        PlaceChannelBar();
    });
    SetPanelsBackground(m_entity.Diagram.Plot.BkgndColor);

    // Two rows in one column: the bar panel on top keeps its height, and row 1, counted from 0,
    // gives the display all the remaining height.
    auto* grid = new wxFlexGridSizer(2, 1, 0, 0);
    grid->Add(m_barPanel, 0, wxEXPAND);
    grid->Add(m_display, 0, wxEXPAND | wxALL, 1);
    grid->AddGrowableCol(0);
    grid->AddGrowableRow(1);
    auto* panelSizer = new wxBoxSizer(wxVERTICAL);
    panelSizer->Add(grid, 1, wxEXPAND | wxALL, 3);
    m_diagramPanel->SetSizer(panelSizer);
    // Handlers added with Bind run before the display's own event table, so OnDisplaySize sees the
    // event first and has to pass it on.
    m_display->Bind(wxEVT_SIZE, &CUIStatisticalFrame::OnDisplaySize, this);
}

// Every control has a fixed position, so inserting a row means moving all the rows below it and
// raising the virtual height. The canvas owns the controls; the members only point at them.
void CUIStatisticalFrame::CreateControlCanvas()
{
    m_controlCanvas = new wxScrolledWindow(m_splitter, wxID_ANY, wxDefaultPosition,
                                           wxSize(CONTROL_STRIP_WIDTH, -1));
    wxWindow* c = m_controlCanvas;
    const wxSize line(CONTROL_STRIP_WIDTH, 17);
    const wxSize button(98, 21);
    // Field and spin button together are as wide as a button: 80, a gap of 1 and 17 make 98. That
    // is why the spin buttons stand at x = 17 + 80 + 1 = 98.
    const wxSize field(80, 21);
    const wxSize spin(17, 21);
    // The heading lines are not kept in members, because nothing here needs them again; the canvas
    // deletes them.
    WithFont(new CUIStaticLineText(wxS("Configuration"), 5, c, ID_STAT_CONFIG_LINE, wxPoint(0, 0), line, 0,
                                   wxS("ConfigLineText")));
    m_pMeasConfigBtn = WithFont(new wxButton(c, ID_STAT_MEAS_BUTTON, wxS("Meas..."), wxPoint(17, 24), button, 0,
                                             wxDefaultValidator, wxS("m_pMeasConfigBtn")));
    m_pTraceDiagramBtn = WithFont(new wxButton(c, ID_STAT_DIAGRAM_BUTTON, wxS("Diagram..."), wxPoint(17, 50), button,
                                               0, wxDefaultValidator, wxS("m_pTraceDiagramBtn")));
    m_pForceBtn = WithFont(new wxButton(c, ID_STAT_MARKER_BUTTON, wxS("Marker..."), wxPoint(17, 76), button, 0,
                                        wxDefaultValidator, wxS("m_pForceBtn")));
    WithFont(new CUIStaticLineText(wxS("Scale"), 5, c, ID_STAT_SCALE_LINE, wxPoint(0, 104), line, 0,
                                   wxS("ScaleLineText")));
    m_pYStartText = WithFont(new wxStaticText(c, ID_STAT_YSTART_TEXT, wxS("Y Start"), wxPoint(17, 128),
                                              wxDefaultSize, 0, wxS("m_pYStartText")));
    // Without wxTE_PROCESS_ENTER the field would send no EVT_TEXT_ENTER, and Enter would not take
    // over the value.
    m_pYStart = WithFont(new wxTextCtrl(c, ID_STAT_YSTART, wxEmptyString, wxPoint(17, 143), button,
                                        wxTE_PROCESS_ENTER, wxDefaultValidator, wxS("m_pYStart")));
    m_pProbDivText = WithFont(new wxStaticText(c, ID_STAT_DIV_TEXT, wxS("<Func>/Div"), wxPoint(17, 169),
                                               wxDefaultSize, 0, wxS("m_pProbDivText")));
    m_pProbSpin = WithFont(new wxTextCtrl(c, ID_STAT_PROB_FIELD, wxEmptyString, wxPoint(17, 184), field,
                                          wxTE_PROCESS_ENTER, wxDefaultValidator, wxS("m_pProbSpin")));
    // The spin button is not tied to the field beside it. Its up and down events go to
    // OnProbSpinUp and OnProbSpinDown, and the other two pairs work the same way.
    m_pProbSpinButton = WithFont(new wxSpinButton(c, ID_STAT_PROB_SPIN_BUTTON, wxPoint(98, 184), spin,
                                                  wxSP_VERTICAL | wxSP_ARROW_KEYS, wxS("wxSpinButton")));
    m_pAutoBtn = WithFont(new wxButton(c, ID_STAT_AUTO_BUTTON, wxS("Auto"), wxPoint(17, 210), button, 0,
                                       wxDefaultValidator, wxS("m_pAutoBtn")));
    m_pPowerDivText = WithFont(new wxStaticText(c, ID_STAT_DIV_TEXT, wxS("Power/Div"), wxPoint(17, 236),
                                                wxDefaultSize, 0, wxS("m_pPowerDivText")));
    m_pPowerSpin = WithFont(new wxTextCtrl(c, ID_STAT_POWER_FIELD, wxEmptyString, wxPoint(17, 251), field,
                                           wxTE_PROCESS_ENTER, wxDefaultValidator, wxS("m_pPowerSpin")));
    m_pPowerSpinButton = WithFont(new wxSpinButton(c, ID_STAT_POWER_SPIN_BUTTON, wxPoint(98, 251), spin,
                                                   wxSP_VERTICAL | wxSP_ARROW_KEYS, wxS("wxSpinButton")));
    WithFont(new CUIStaticLineText(wxS("Move/Zoom"), 5, c, ID_STAT_MOVEZOOM_LINE, wxPoint(0, 279), line, 0,
                                   wxS("MoveZoomLineText")));
    const wxString moveZoomChoices[] = {MoveZoomTexts[0], MoveZoomTexts[1], MoveZoomTexts[2]};
    // The 3 is the length of the array above and must change with it.
    m_pMoveZoom = WithFont(new wxComboBox(c, ID_STAT_MOVEZOOM, wxEmptyString, wxPoint(17, 303), button, 3,
                                          moveZoomChoices, wxCB_READONLY, wxDefaultValidator, wxS("m_pMoveZoom")));
    m_pZoomOutBtn = WithFont(new wxButton(c, ID_STAT_ZOOMOUT_BUTTON, wxS("Zoom Out"), wxPoint(17, 329), button, 0,
                                          wxDefaultValidator, wxS("m_pZoomOutBtn")));
    // Nothing is zoomed at the start, so there is nothing to zoom out of.
    m_pZoomOutBtn->Enable(false);
    WithFont(new CUIStaticLineText(wxS("Gate"), 5, c, ID_STAT_GATE_LINE, wxPoint(0, 357), line, 0,
                                   wxS("GateLineText")));
    m_pGateSpin = WithFont(new wxTextCtrl(c, ID_STAT_GATE_FIELD, wxEmptyString, wxPoint(17, 381), field,
                                          wxTE_PROCESS_ENTER, wxDefaultValidator, wxS("m_pGateSpin")));
    m_pGateSpinButton = WithFont(new wxSpinButton(c, ID_STAT_GATE_SPIN_BUTTON, wxPoint(98, 381), spin,
                                                  wxSP_VERTICAL | wxSP_ARROW_KEYS, wxS("wxSpinButton")));
    WithFont(new CUIStaticLineText(wxS("Distribution Function"), 5, c, ID_STAT_DISTFUNC_LINE, wxPoint(0, 409), line,
                                   0, wxS("DistFunLineText")));
    // In the order of the values 1, 0, 3, 2, 4.
    const wxString functions[] = {DistributionFunctionName(1), DistributionFunctionName(0),
                                  DistributionFunctionName(3), DistributionFunctionName(2),
                                  DistributionFunctionName(4)};
    // The position in this list is not the distribution's value: entry 0 is value 1 and entry 2 is
    // value 3. Code that needs the value goes through the text, as BuildContextMenu does with
    // DistributionFunctionIndex.
    m_pDistFunc = WithFont(new wxComboBox(c, ID_STAT_DISTFUNC, wxEmptyString, wxPoint(17, 433), button, 5, functions,
                                          wxCB_READONLY, wxDefaultValidator, wxS("m_pDistFunc")));
    WithFont(new CUIStaticLineText(wxS("AWGN"), 5, c, ID_STAT_AWGN_LINE, wxPoint(0, 461), line, 0,
                                   wxS("AWGNLineText")));
    m_pAWGNShow = WithFont(new wxCheckBox(c, ID_STAT_AWGN_SHOW, wxS("Show Ref. Curve"), wxPoint(17, 485),
                                          wxDefaultSize, 0, wxDefaultValidator, wxS("m_pAWGNShow")));
    m_pYStart->SetMaxLength(12);
    m_pProbSpin->SetMaxLength(11);
    m_pPowerSpin->SetMaxLength(11);
    // Two characters allow a typed gate number of at most 99. The limits apply to typing, not to
    // values set by the program.
    m_pGateSpin->SetMaxLength(2);
    // The last control starts at y = 485, and 17 pixels for it make 502. The scroll rate of 0
    // below switches horizontal scrolling off.
    m_controlCanvas->SetVirtualSize(CONTROL_STRIP_WIDTH, 502);
    m_controlCanvas->SetScrollRate(0, 10);
    // The strip is taller than many windows.
    KeepScrollBarsInSight(m_controlCanvas);
    // This call and the fit below receive only the canvas, so they come after the last control has
    // been created and given its font.
    SetStripKeyboardOrder(m_controlCanvas);
    // The controls get the sizes the toolkit needs in the arrangement above,
    // the same sizes they keep once on screen.
    FitFixedControlStrip(m_controlCanvas, CONTROL_STRIP_WIDTH);
    m_pZoomOutBtn->SetToolTip(wxS("Zoom Out"));
    m_pAutoBtn->SetToolTip(wxS("X & Y Auto Scale"));
    for (wxSpinButton* spinButton : {m_pProbSpinButton, m_pPowerSpinButton, m_pGateSpinButton})
        spinButton->SetDoubleBuffered(true);
}

void CUIStatisticalFrame::OnDisplaySize(wxSizeEvent& event)
{
    event.Skip();
    PlaceChannelBar();
}

// Moves the bar to stand exactly above the graph. The graph's rectangle is in display coordinates
// and the bar lives in its own panel, so the offset between the two is added. With the display at
// x = 4, the bar panel at 3 and the graph at 50, the bar starts at 4 - 3 + 50 = 51.
void CUIStatisticalFrame::PlaceChannelBar()
{
    if (!m_display || !m_channelBar || !m_barPanel)
        return;
    // The display's own size handler, which keeps its graph rectangle,
    // comes after this one: the rectangle is computed for the new size.
    const wxRect graph = m_display->CalcGraphRect();
    // An x of -1 marks a rectangle that could not be computed; the bar then stays where it is.
    if (graph.x == -1)
        return;
    // Its entries line up with the graph; the arrows of a bar too narrow
    // for them stay inside the panel.
    const int left = m_display->GetPosition().x - m_barPanel->GetPosition().x + graph.x;
    // With a panel 600 wide and a left edge of 51, at most 549 pixels remain: a graph of 540 gives
    // a bar of 540, one of 560 is cut to 549.
    const int width = std::min(graph.width, m_barPanel->GetClientSize().x - left);
    // The lower bound of 0 matters because wxWidgets reads a size of -1 as a request for a
    // default, not as an empty bar.
    m_channelBar->SetSize(left, BAR_TOP, std::max(width, 0),
                          std::max(m_barPanel->GetClientSize().y - BAR_TOP, 0));
    // A bar that is only moved gets no full repaint from its resize style, so one is requested
    // here.
    m_channelBar->Refresh();
}

// --- Context menu ---

wxPoint CUIStatisticalFrame::ContextMenuPosition(const wxPoint& click, const wxSize& display)
{
    // On a display 500 wide, a click at 300 stays, since 300 + 185 = 485 fits. A click at 400
    // would reach 585, so the menu moves left to 500 - 185 = 315.
    const int x = click.x + ContextMenuWidth <= display.GetWidth() ? click.x : display.GetWidth() - ContextMenuWidth;
    // On a display 422 high, a click at 100 opens the menu 45 lower, at 145. A click at 300 would
    // need 500, so the menu goes to 422 - 200 = 222 without the shift.
    const int y = click.y + ContextMenuHeight <= display.GetHeight() ? click.y + 45
                                                                      : display.GetHeight() - ContextMenuHeight;
    return wxPoint(x, y);
}

// Built afresh for each right click, so that check marks and enabled states match the window at
// that moment. The caller owns the result; the submenus belong to the menu once they are appended.
wxMenu* CUIStatisticalFrame::BuildContextMenu()
{
    auto* menu = new wxMenu;
    menu->Append(ID_STAT_MENU_PRINT, wxS("&Print..."));
    menu->Append(ID_STAT_MENU_COPY, wxS("&Copy to Clipboard"));
    menu->AppendSeparator();
    menu->Append(ID_STAT_MENU_MEAS, wxS("&Measurement Configuration..."));
    menu->Append(ID_STAT_MENU_DIAGRAM, wxS("&Diagram Configuration..."));
    menu->Append(ID_STAT_MENU_MARKER, wxS("M&arker Configuration..."));
    menu->AppendSeparator();
    auto* markers = new wxMenu;
    for (int slot = 0; slot < SlotCount(); ++slot)
    {
        const CUIStatisticChannelEntity& channel = m_entity.Meas.ChannelEntities[slot];
        if (!channel.View)
            continue;
        // The slot number itself is the menu id, and skipped channels leave gaps: with slots 0 and
        // 2 shown, the ids are 0 and 2. OnToggleChannelMarkers can thus tell the slot from the id.
        markers->AppendCheckItem(slot, channel.SelectedChannel);
        // One marker of either kind is enough for the check mark.
        markers->Check(slot, channel.XMarkerEnabled || channel.YMarkerEnabled);
    }
    menu->AppendSubMenu(markers, wxS("Show/Hide Markers"));
    menu->Append(ID_STAT_MENU_MARKERS_TO_VIEW, wxS("M&ove Marker To Viewing Area"));
    menu->AppendSeparator();
    auto* moveZoom = new wxMenu;
    // Taken from the combo box and not from the entity, so the menu follows what the strip shows.
    const int dist = DistributionFunctionIndex(m_pDistFunc->GetValue());
    // Moving vertically is not offered for logarithmic distributions.
    if (!IsLogDistribution(dist))
        moveZoom->AppendRadioItem(ID_STAT_MENU_MOVE_VERTICALLY, wxS("&Move Vertically Only"));
    moveZoom->AppendRadioItem(ID_STAT_MENU_ZOOM_IN, wxS("&Zoom In"));
    moveZoom->AppendRadioItem(ID_STAT_MENU_FIXED, wxS("&Fixed Trace"));
    // Relies on the three ids following each other in mode order: mode 1 gives the id after
    // ID_STAT_MENU_MOVE_VERTICALLY, which is Zoom In.
    const int checked = ID_STAT_MENU_MOVE_VERTICALLY + m_moveZoomMode;
    // In mode 0 with a logarithmic distribution the entry does not exist, and checking a missing
    // id would raise an assertion. The first entry of the radio group then stays checked, as
    // wxWidgets sets it.
    if (moveZoom->FindItem(checked))
        moveZoom->Check(checked, true);
    menu->AppendSubMenu(moveZoom, wxS("Move/Zoom"));
    menu->Append(ID_STAT_MENU_ZOOM_OUT, wxS("&Zoom Out"));
    menu->AppendSeparator();
    menu->Append(ID_STAT_MENU_AUTO, wxS("&Auto Scale"));
    // The entries copy the state of their strip buttons, so a dialog that cannot be opened there
    // cannot be opened here either.
    menu->Enable(ID_STAT_MENU_MEAS, m_pMeasConfigBtn->IsEnabled());
    menu->Enable(ID_STAT_MENU_DIAGRAM, m_pTraceDiagramBtn->IsEnabled());
    menu->Enable(ID_STAT_MENU_ZOOM_OUT, m_display->IsZoomed());
    return menu;
}

void CUIStatisticalFrame::OnDisplayRightUp(wxMouseEvent& event)
{
    SetFocus();
    // PopupMenu does not take ownership and returns only when the menu has closed, so the pointer
    // may delete it at the end of this handler.
    std::unique_ptr<wxMenu> menu(BuildContextMenu());
    const wxPoint at = ContextMenuPosition(event.GetPosition(), m_display->GetSize());
    // The position is in display coordinates while PopupMenu expects those of the frame, hence the
    // way through screen coordinates.
    PopupMenu(menu.get(), ScreenToClient(m_display->ClientToScreen(at)));
}

// --- Base-class answers ---

CUIBaseConfigDlgEntity* CUIStatisticalFrame::GetMeasEntity(int index)
{
    // Points into m_entity, so changes made through it act on the window's own settings, and it is
    // valid only as long as the window lives.
    return &m_entity.Meas.GetChannelEntity(index);
}

// There is one math entity for the whole window, so the index is ignored.
CUIBaseMathDlgEntity* CUIStatisticalFrame::GetMathEntity(int)
{
    return &m_mathEntity;
}

wxSize CUIStatisticalFrame::GetCanvasSize()
{
    return m_display ? m_display->GetSize() : wxSize(0, 0);
}

void CUIStatisticalFrame::DrawOnDC(wxDC& dc)
{
    if (m_display)
        m_display->DrawCanvas(dc);
}

wxString CUIStatisticalFrame::GetFirstActiveUnit()
{
    return m_display ? m_display->GetYAxis().GetUnitText() : wxString();
}

int CUIStatisticalFrame::GetTriggerModeKind() const
{
    // Depends on the gate number alone: 0 gives 2, any other number gives -1.
    return m_entity.Meas.SensorParams.Aquisition.GateNumber == 0 ? 2 : -1;
}

bool CUIStatisticalFrame::IsMeasurementActive(int slot) const
{
    // Slots out of range answer false, so callers need not check the number first.
    if (slot < 0 || slot >= SlotCount())
        return false;
    const CUIStatisticChannelEntity& channel = m_entity.Meas.ChannelEntities[slot];
    // A slot counts only if it is shown, selected and has a real channel; the text "None" stands
    // for no channel.
    return channel.View && channel.IsSelected && !channel.SelectedChannel.empty() &&
           channel.SelectedChannel != wxS("None");
}

// Returns a reference into m_entity, so writing to it changes the stored axis. The linear PDF and
// the logarithmic distributions have their own axes, and whatever is left falls to the linear CDF
// axis.
CUIStatisticYAxes& CUIStatisticalFrame::GetActiveYAxis()
{
    CUIAxesEntity& axes = m_entity.Diagram.Axes;
    const int dist = m_entity.Meas.SensorParams.DistFunc;
    if (dist == DIST_PDF_LIN)
        return axes.PDFYAxes;
    return IsLogDistribution(dist) ? axes.LogYAxes : axes.CDFLinYAxes;
}

void CUIStatisticalFrame::MarkTaskModified()
{
    // The window may have no main frame, and then there is no task to mark.
    if (CUIMainFrame* frame = GetMainFrame())
        frame->SetTaskModified(true);
}

void CUIStatisticalFrame::UpdateDisplayOnConfigChanges()
{
    // Held until the function returns, so both updates below see the same state of the settings.
    CCSLock lock(CS_CATEGORY_STATISTICS_FRAME, m_lock, "HvZOR::CUIStatisticalFrame::UpdateDisplayOnConfigChanges",
                 __LINE__);
    if (!m_display)
        return;
    // The display takes over the changed settings first, because the markers are then placed on
    // the updated display.
    m_display->UpdateOnEntityChanges();
    m_display->UpdateMarkersOnDisplay();
}
} // namespace HvZOR
