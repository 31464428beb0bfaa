// Trace display: the context menu and its commands, and the canvas'
// reports of pans, reference moves, zooms and scale changes, which become
// the window's axis settings.
#include "UITraceDisplay.h"

#include "TraceDisplayWindow.h"
#include "TraceEntities.h"
#include "UITraceDiagDlgEntity.h"
#include "WindowMenuIds.h"

#include <wx/menu.h>

#include <memory>

namespace HvZOR
{
namespace
{
// Mouse mode of the canvas per Move/Zoom choice 0..4.
constexpr int MOUSE_MODE_OF_CHOICE[] = {CUIPlotCanvas::MOUSE_PAN_XY, CUIPlotCanvas::MOUSE_PAN_X,
                                        CUIPlotCanvas::MOUSE_PAN_Y, CUIPlotCanvas::MOUSE_ZOOM_BOX,
                                        CUIPlotCanvas::MOUSE_NONE};
} // namespace

// Builds the menu anew for each opening, so checks and enabled items reflect the window's state at
// that moment. The caller owns the returned menu; the Move/Zoom submenu belongs to it once
// appended.
wxMenu* CUITraceDisplay::BuildContextMenu()
{
    auto* menu = new wxMenu;
    menu->Append(ID_WINDOW_MENU_PRINT, wxS("&Print..."), wxEmptyString);
    menu->Append(ID_WINDOW_MENU_COPY, wxS("&Copy to Clipboard"), wxEmptyString);
    menu->Append(ID_WINDOW_MENU_SAVE_DATA, wxS("&Save Data..."), wxEmptyString);
    menu->AppendSeparator();
    menu->Append(ID_MENU_TRACE_CONFIG, wxS("&Trace Configuration..."), wxEmptyString);
    menu->Append(ID_MENU_MATH_CONFIG, wxS("&Math Configuration..."), wxEmptyString);
    menu->Append(ID_MENU_DIAGRAM_CONFIG, wxS("&Diagram Configuration..."), wxEmptyString);
    menu->Append(ID_MENU_MARKER_CONFIG, wxS("&Marker Configuration..."), wxEmptyString);
    menu->AppendSeparator();
    menu->AppendCheckItem(ID_MENU_SHOW_FOCUS_VALUES, wxS("Show Focus Values"), wxEmptyString);
    menu->AppendCheckItem(ID_MENU_SHOW_TRIGGER_LEVEL, wxS("Show Trigger Level"), wxEmptyString);
    menu->AppendSeparator();
    // The five radio items must keep the order of their identifiers. The choice number is the
    // identifier minus ID_MENU_MOVE_FREELY, both for the check mark below and in OnMenuMoveZoom,
    // where it also indexes MOUSE_MODE_OF_CHOICE.
    auto* moveZoom = new wxMenu;
    moveZoom->AppendRadioItem(ID_MENU_MOVE_FREELY, wxS("Move Freely"), wxEmptyString);
    moveZoom->AppendRadioItem(ID_MENU_MOVE_HORIZONTAL, wxS("Move Horizontal Only"), wxEmptyString);
    moveZoom->AppendRadioItem(ID_MENU_MOVE_VERTICAL, wxS("Move Vertical Only"), wxEmptyString);
    moveZoom->AppendRadioItem(ID_MENU_ZOOM_IN, wxS("Zoom In"), wxEmptyString);
    moveZoom->AppendRadioItem(ID_MENU_FIXED_TRACE, wxS("Fixed Trace"), wxEmptyString);
    menu->AppendSubMenu(moveZoom, wxS("&Move/Zoom"), wxEmptyString);
    menu->Append(ID_MENU_ZOOM_OUT, wxS("&Zoom Out"), wxEmptyString);
    menu->AppendSeparator();
    menu->Append(ID_MENU_POWER_AUTO_SCALE, wxS("Power Auto Scale"), wxEmptyString);
    menu->Append(ID_MENU_RESET_TIME_AXIS, wxS("Reset Time Axis"), wxEmptyString);

    menu->Enable(ID_WINDOW_MENU_SAVE_DATA, !m_frame->IsMeasuring());
    menu->Check(ID_MENU_SHOW_FOCUS_VALUES, m_frame->GetDiagramRecord().ShowFocusValue);
    // One selected measured trace or one enabled math trace is enough to make the trigger level
    // item available.
    bool anySelected = false;
    for (int i = 0; i < 4; ++i)
        anySelected = anySelected || m_frame->GetTraceRecord(i).IsSelected || m_frame->GetMathRecord(i).Enabled;
    menu->Check(ID_MENU_SHOW_TRIGGER_LEVEL, m_frame->IsShowTriggerLevel());
    menu->Enable(ID_MENU_SHOW_TRIGGER_LEVEL, anySelected);
    const int mode = m_frame->GetMoveZoomMode();
    // The range test keeps an unexpected mode from checking an identifier that is not in the
    // submenu.
    if (mode >= 0 && mode <= ID_MENU_FIXED_TRACE - ID_MENU_MOVE_FREELY)
        moveZoom->Check(ID_MENU_MOVE_FREELY + mode, true);
    menu->Enable(ID_MENU_ZOOM_OUT, m_hasScaleHistory);
    // Each configuration item is greyed while its dialog is open, so the menu cannot ask for a
    // second one.
    menu->Enable(ID_MENU_TRACE_CONFIG, !m_frame->IsTraceConfigDialogOpen());
    menu->Enable(ID_MENU_MATH_CONFIG, !m_frame->IsMathDialogOpen());
    menu->Enable(ID_MENU_DIAGRAM_CONFIG, !m_frame->IsDiagramDialogOpen());
    return menu;
}

// Moves the menu left or up when it would reach beyond the client area, each direction on its own.
// If the menu were 200 wide in a client area of 500, a click at x 400 would open it at 300, while
// a click at 250 would leave x as it is.
wxPoint CUITraceDisplay::ContextMenuPosition(int x, int y) const
{
    const wxSize client = GetClientSize();
    return wxPoint(x + MENU_WIDTH > client.x ? client.x - MENU_WIDTH : x,
                   y + MENU_HEIGHT > client.y ? client.y - MENU_HEIGHT : y);
}

void CUITraceDisplay::OnContextMenu(wxMouseEvent& event)
{
    SetCursor(wxCursor(wxCURSOR_ARROW));
    if (wxWindow* window = m_frame->GetWindow())
        window->SetFocus();
    m_zoomInMode = false;
    // PopupMenu does not take ownership and returns after the menu has closed, so the menu can
    // live in this scope and is deleted at its end.
    std::unique_ptr<wxMenu> menu(BuildContextMenu());
    PopupMenu(menu.get(), ContextMenuPosition(event.GetX(), event.GetY()));
}

void CUITraceDisplay::OnMenuTraceConfig(wxCommandEvent&)
{
    m_frame->OpenTraceConfigDialog();
}

void CUITraceDisplay::OnMenuMathConfig(wxCommandEvent&)
{
    m_frame->OpenMathDialog();
}

void CUITraceDisplay::OnMenuDiagramConfig(wxCommandEvent&)
{
    m_frame->OpenDiagramDialog();
}

void CUITraceDisplay::OnMenuMarkerConfig(wxCommandEvent& event)
{
    m_frame->OnMarkerConfig(event);
}

// Flips the setting in the diagram record, which is the master, then copies it to both axes, since
// the axes draw from their own flags. The window is told last, when the record and the axes
// already agree.
void CUITraceDisplay::OnMenuShowFocusValues(wxCommandEvent&)
{
    CUITraceDiagDlgEntity& diagram = m_frame->GetDiagramRecord();
    diagram.ShowFocusValue = !diagram.ShowFocusValue;
    m_xAxis.m_showReferenceValue = diagram.ShowFocusValue;
    m_yAxis.m_showReferenceValue = diagram.ShowFocusValue;
    m_frame->OnShowFocusValuesChanged(diagram.ShowFocusValue);
    Refresh();
}

void CUITraceDisplay::OnMenuShowTriggerLevel(wxCommandEvent&)
{
    const bool show = !m_frame->IsShowTriggerLevel();
    m_frame->SetShowTriggerLevel(show);
    // The window keeps the setting; this member is the copy DrawOutsideGraph reads, so both must
    // change together.
    m_showTriggerLevel = show;
    Refresh();
}

void CUITraceDisplay::OnPowerAutoScale(wxCommandEvent& event)
{
    m_frame->OnYAutoScale(event);
}

void CUITraceDisplay::OnMenuResetTimeAxis(wxCommandEvent& event)
{
    m_frame->OnResetTimeAxis(event);
}

void CUITraceDisplay::OnMenuZoomOut(wxCommandEvent&)
{
    ZoomOut(false);
}

// The menu identifiers 0 to 7 are the trace indices themselves, which is why the event's
// identifier can index the array once the range is checked.
void CUITraceDisplay::OnMenuTraceVisible(wxCommandEvent& event)
{
    const int trace = event.GetId();
    if (trace < 0 || trace >= TraceDisplayTraceCount)
        return;
    m_traceVisible[trace] = !m_traceVisible[trace];
    m_frame->SetTaskModified(true);
    Refresh();
}

// Choosing Zoom In keeps the present zoom so that further boxes can be drawn inside it. Any other
// choice first returns to the unzoomed picture and then switches the mouse mode.
void CUITraceDisplay::OnMenuMoveZoom(wxCommandEvent& event)
{
    const int choice = event.GetId() - ID_MENU_MOVE_FREELY;
    if (choice < 0 || choice > ID_MENU_FIXED_TRACE - ID_MENU_MOVE_FREELY)
        return;
    m_frame->SelectMoveZoomMode(choice);
    if (event.GetId() != ID_MENU_ZOOM_IN)
        ResetZoom();
    SetMouseMode(MOUSE_MODE_OF_CHOICE[choice]);
    Refresh();
}

// Runs for the steps of a drag. A move along time (axis 0) pauses the traces at its first step, so
// new blocks don't redraw the curve under the mouse, and the axis is passed on without sending to
// the sensors. OnPanFinished sends the final values once.
void CUITraceDisplay::OnPanned(int axis)
{
    if (axis == 0 && !m_frame->IsPaused())
        m_frame->PauseTraces();
    ApplyAxisChange(axis, false);
}

// Completes a pan that paused the traces; without a pause, as after a purely vertical pan, there
// is nothing to send. The window gets the final axis before the sensors are told, and the traces
// resume last, so that they restart with the new settings.
void CUITraceDisplay::OnPanFinished()
{
    if (!m_frame->IsPaused())
        return;
    m_frame->SetTimeAxis(m_xAxis.m_referenceValue, m_xAxis.m_referencePosition, m_xAxis.m_valuePerDivision);
    m_frame->UpdateTimeScaleFields();
    m_frame->SendTraceTimeToSensors();
    m_frame->SendTraceOffsetTimeToSensors(true);
    m_frame->SetTaskModified(true);
    m_frame->ResumeTraces();
}

// Sends at once, unlike a pan step, because the change is complete with this one call.
void CUITraceDisplay::OnReferencePositionChanged(int axis)
{
    ApplyAxisChange(axis, true);
}

void CUITraceDisplay::OnZoomedIn(int)
{
    m_frame->EnableScaleControls(true);
    m_hasScaleHistory = true;
}

// As long as a zoom level remains, only the controls are updated. After the last step out the
// diagram settings are applied again, so the axes follow the configuration and not the zoom.
void CUITraceDisplay::OnZoomedOut(int)
{
    const bool zoomed = IsZoomed();
    m_frame->EnableScaleControls(zoomed);
    if (!zoomed)
        ApplyDiagramSettings();
}

// The scale of a zoomed view is temporary, so it is kept out of the window's per-division
// settings. Unzoomed changes go to the power (1) or time (0) field.
void CUITraceDisplay::OnScaleChanged(int axis)
{
    if (IsZoomed())
        return;
    if (axis == 1)
        m_frame->FollowDisplayPowerPerDiv();
    else if (axis == 0)
        m_frame->FollowDisplayTimePerDiv();
}

// Carries the canvas' axis into the window's settings. The time axis is taken as it is, with an
// optional message to the sensors; the power axis is accepted only if both of its ends pass the
// window's limits, and is otherwise put back. The task is marked as modified in either case.
void CUITraceDisplay::ApplyAxisChange(int axis, bool send)
{
    if (axis == 0)
    {
        m_frame->SetTimeAxis(m_xAxis.m_referenceValue, m_xAxis.m_referencePosition, m_xAxis.m_valuePerDivision);
        m_frame->UpdateTimeScaleFields();
        if (send)
        {
            m_frame->SendTraceTimeToSensors();
            m_frame->SendTraceOffsetTimeToSensors(true);
        }
    }
    else if (axis == 1)
    {
        const double reference = m_yAxis.m_referenceValue;
        const int position = m_yAxis.m_referencePosition;
        const double perDivision = m_yAxis.m_valuePerDivision;
        const wxString unit = m_frame->GetDiagramRecord().YAxis.GetUnit();
        // The axis spans 10 divisions, and the reference sits a number of divisions above the
        // lower end. Reference 0, position 7 and 10 per division give -70 for the lower and +30
        // for the upper end.
        const double lower = reference - position * perDivision;
        const double upper = lower + 10.0 * perDivision;
        if (m_frame->CheckLowerPowerValue(lower, unit) == 0 && m_frame->CheckUpperPowerValue(upper, unit) == 0)
        {
            m_frame->SetPowerAxis(reference, position, perDivision, unit);
            m_frame->UpdatePowerScaleFields();
        }
        else
            RestorePowerAxis();
    }
    m_frame->SetTaskModified(true);
}

// Copies the record's values back to the canvas after a refused change, the reverse of
// SetPowerAxis. The record was not touched by that change, so both agree again.
void CUITraceDisplay::RestorePowerAxis()
{
    const CAxisAttribute& axis = m_frame->GetDiagramRecord().YAxis;
    m_yAxis.m_valuePerDivision = axis.GetValPerDiv();
    m_yAxis.m_referenceValue = axis.GetFocusPointValue();
    m_yAxis.m_referencePosition = axis.GetFocusPointPos();
}
} // namespace HvZOR
