// The trace window's layout: the diagram with the channel description bar
// above it, the result notebook below, and the control panel with its
// controls at fixed positions at the right.
#include "UITraceFrame.h"

#include "FixedLayoutFit.h"
#include "ScrollBarsInSight.h"
#include "SteadyBestSize.h"
#include "StripKeyboardOrder.h"

#include "ChannelDescriptionBar.h"
#include "ColourScheme.h"
#include "FatalError.h"
#include "LeastLayout.h"
#include "SynchronizedSheet.h"
#include "UIPowerValidation.h"
#include "UISplitterWindows.h"
#include "UIStaticLineText.h"
#include "UITraceDiagDlgEntity.h"
#include "UITraceDisplay.h"
#include "UITraceMarkerEntity.h"

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/combobox.h>
#include <wx/notebook.h>
#include <wx/panel.h>
#include <wx/scrolwin.h>
#include <wx/settings.h>
#include <wx/sizer.h>
#include <wx/spinbutt.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include <algorithm>

namespace
{
// Where the caption lines draw their text.
constexpr int CAPTION_TEXT_X = 8;
// The control panel's width as designed; its controls may need more.
constexpr int CONTROL_PANEL_WIDTH = 210;
// The reference time field shows this text whole, its minus sign included,
// also while it has the focus; the strip's fit moves its neighbours.
const wxChar* const LongestReferenceTime = wxS("-1000.000 s");

// Passes the pointer through, so a creation can be wrapped in one expression and its result stored
// straight in a typed member. A null pointer ends in FatalError with the out-of-memory code.
template <class T> T* Checked(T* window)
{
    if (!window)
        FatalError(FATAL_ERROR_OUT_OF_MEMORY);
    return window;
}

// The width at which the reference power field shows its longest value
// whole: three digits before the point in every unit (the texts hold no
// more), each watt prefix, and the number alone of an SWR scale.
int ReferencePowerFieldWidth(wxTextCtrl* field, CUIPowerValidation& validation)
{
    // The width is found by trying: the validation object formats the long values just as it would
    // for the field, the texts are collected, and the widest one decides.
    wxArrayString texts;
    wxString text;
    for (const wxChar* unit : {DiagramUnitDbm, DiagramUnitDbuv})
        for (bool relative : {false, true})
        {
            // Both decibel units are tried as absolute and as relative values, since the text
            // behind the number may differ between the two.
            validation.FormatPower(unit, relative, -888.888, text);
            texts.Add(text);
        }
    // The values are negative and fall, hence the test with a greater-than sign. The exponent runs
    // from -15 in steps of three up to 9; the next value, -888.888e12, lies below -1e12 and ends
    // the loop, so nine texts are added.
    for (double watts = -888.888e-15; watts > -1e12; watts *= 1000.0)
    {
        validation.FormatPower(DiagramUnitWatt, false, watts, text);
        texts.Add(text);
    }
    validation.FormatNumber(-888.888, text);
    texts.Add(text);
    // The search starts at the present width, so the field can grow here but not shrink below the
    // size it was created with.
    int width = field->GetSize().x;
    // A text's extent is turned into the size of the whole control before the comparison;
    // comparing the bare text width would leave out what the control needs around it.
    for (const wxString& sample : texts)
        width = std::max(width, SteadySizeFromTextSize(field, field->GetTextExtent(sample).x).x);
    return width;
}
} // namespace

void CUITraceFrame::CreateControls()
{
    CreateLayout();
}

// The order matters. The splitters come first because they are the parents of the panes, the panes
// must exist before their splitter is split, and CreateControlPanel must have run before
// m_controlPanelWidth is read for the outer split and the frame's least size.
void CUITraceFrame::CreateLayout()
{
    // The outer splitter divides the frame into the measuring side and the control panel. The
    // inner one is its left pane and divides that side into the diagram above and the results
    // below.
    m_pVerticalSplitter = Checked(new CUIVerticalSplitterWindow(this, true));
    m_pHorizontalSplitter = Checked(new CUIHorizontalSplitterWindow(m_pVerticalSplitter, false));

    m_pDisplayArea = CreateDisplayArea(m_pHorizontalSplitter);
    wxPanel* resultArea = CreateResultNotebook(m_pHorizontalSplitter);
    SetCaptionPrefixes();

    // Dividing by 1.67 gives the diagram about 60 percent of the height: of 500 pixels it gets 299
    // and the results take what remains below the sash.
    m_pHorizontalSplitter->SplitHorizontally(m_pDisplayArea, resultArea,
                                             static_cast<int>(m_pHorizontalSplitter->GetSize().GetHeight() / 1.67));
    // With a least pane size of zero, wxSplitterWindow lets a drag of the sash to the edge remove
    // a pane altogether. One pixel prevents that and still lets the pane become very small.
    m_pHorizontalSplitter->SetMinimumPaneSize(1);

    CreateControlPanel(m_pVerticalSplitter);
    const int panelWidth = m_controlPanelWidth;
    m_pVerticalSplitter->SetPanelWidth(panelWidth);
    // A negative sash position is measured from the right edge, so the control panel gets its
    // fitted width however wide the splitter is at this moment.
    m_pVerticalSplitter->SplitVertically(m_pHorizontalSplitter, m_pControlPanel, -panelWidth);
    m_pVerticalSplitter->SetMinimumPaneSize(1);

    // Leaves room for twice the panel's width beside the sash. With a panel of 210, a sash of 5
    // and no border that is 425 pixels. It matches FitControlPanelWidth, which gives the panel at
    // most half of the width beyond the sash.
    SetMinSize(wxSize(m_pVerticalSplitter->GetSashSize() + 2 * (panelWidth + m_pVerticalSplitter->GetBorderSize()),
                      100));

    auto* frameSizer = new wxBoxSizer(wxHORIZONTAL);
    frameSizer->Add(m_pVerticalSplitter, 1, wxEXPAND, 0);
    SetSizer(frameSizer);
    SetAutoLayout(true);
    Layout();
}

// Two panels are nested: the outer one is returned as the splitter's pane, the inner one,
// m_pDisplayPanel, becomes the parent of the description bar and the display.
wxPanel* CUITraceFrame::CreateDisplayArea(wxWindow* parent)
{
    const wxColour background = CColourScheme::GetScheme()->GetColour(ZORCOL_TRCBG);
    auto* area = Checked(new wxPanel(parent, wxID_ANY, wxDefaultPosition, wxDefaultSize,
                                     wxCLIP_CHILDREN | wxBORDER_NONE, wxS("panel")));
    area->SetBackgroundColour(background);
    m_pDisplayPanel = Checked(new wxPanel(area, wxID_ANY, wxDefaultPosition, wxDefaultSize,
                                          wxCLIP_CHILDREN | wxBORDER_NONE | wxFULL_REPAINT_ON_RESIZE, wxS("panel")));
    m_pDisplayPanel->SetBackgroundColour(background);
    auto* areaSizer = new wxBoxSizer(wxVERTICAL);
    areaSizer->Add(m_pDisplayPanel, 1, wxEXPAND | wxALL, 0);
    area->SetSizer(areaSizer);
    CreateDisplay(m_pDisplayPanel);
    return area;
}

void CUITraceFrame::CreateDisplay(wxPanel* parent)
{
    const wxColour background = CColourScheme::GetScheme()->GetColour(ZORCOL_TRCBG);
    // One column with two rows. Only the second row may grow, so extra height goes to the display
    // while the description bar keeps its 38 pixels; the growing column stretches both to the full
    // width.
    auto* grid = new wxFlexGridSizer(2, 1, 0, 0);
    grid->AddGrowableCol(0);
    grid->AddGrowableRow(1);

    // The width of 0 is just a start value: wxEXPAND stretches the bar to the column's width at
    // the first layout.
    m_pDescriptionBar =
        Checked(new HvZOR::CChannelDescriptionBar(parent, wxID_ANY, wxPoint(43, 0), wxSize(0, 38),
                                                  wxBORDER_NONE | wxFULL_REPAINT_ON_RESIZE, wxColour(0, 0, 0, 255)));
    m_pDescriptionBar->SetBackgroundColour(background);
    grid->Add(m_pDescriptionBar, 1, wxEXPAND);

    // The display is handed the bare pointer of the marker list at construction, so the list has
    // to be made before the layout; one made later would not reach the display by this way.
    m_pDisplay = Checked(new HvZOR::CUITraceDisplay(m_pMarkerList.get(), parent, wxID_ANY, wxDefaultPosition,
                                                    wxSize(200, 200), wxBORDER_NONE | wxFULL_REPAINT_ON_RESIZE,
                                                    this));
    m_pDisplay->SetVirtualSize(200, 200);
    m_pDisplay->SetBackgroundColour(background);
    m_pDisplay->SetAxisMargins();
    grid->Add(m_pDisplay, 3, wxEXPAND);
    // Bound on the display itself, so that the frame hears of its size changes and can repaint the
    // description bar above it; see OnDisplaySize.
    m_pDisplay->Bind(wxEVT_SIZE, &CUITraceFrame::OnDisplaySize, this);
    parent->SetSizer(grid);
}

// Builds the lower pane: a caption row of fixed height and below it a growing row with the
// notebook. The notebook must exist before CreateSheetPage is called, because that method makes
// its pages children of m_pNotebook.
wxPanel* CUITraceFrame::CreateResultNotebook(wxWindow* parent)
{
    auto* area = Checked(
        new wxPanel(parent, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxCLIP_CHILDREN | wxBORDER_NONE, wxS("panel")));
    auto* grid = new wxFlexGridSizer(2, 1, 0, 0);
    grid->AddGrowableCol(0);
    grid->AddGrowableRow(1);
    auto* caption = Checked(new CUIStaticLineText(wxS("Measurements"), CAPTION_TEXT_X, area, ID_CONFIG_CAPTION,
                                                  wxPoint(0, 0), wxSize(173, 17), wxTAB_TRAVERSAL));
    grid->Add(caption, 1, wxEXPAND);

    m_pResultPanel = Checked(new wxPanel(area, wxID_ANY, wxDefaultPosition, wxDefaultSize,
                                         wxCLIP_CHILDREN | wxTAB_TRAVERSAL, wxS("panel")));
    grid->Add(m_pResultPanel, 1, wxEXPAND | wxALL, 2);

    m_pNotebook = Checked(new wxNotebook(m_pResultPanel, ID_NOTEBOOK, wxDefaultPosition, wxDefaultSize,
                                         wxCLIP_CHILDREN, wxS("notebook")));
    m_pNotebook->SetFont(CColourScheme::GetScheme()->GetFont(1));
    auto* resultSizer = new wxBoxSizer(wxVERTICAL);
    resultSizer->Add(m_pNotebook, 5, wxEXPAND | wxALL, 0);
    m_pResultPanel->SetSizer(resultSizer);

    // AddPage appends, so the order of these four calls is the order of the tabs from left to
    // right.
    m_pTimeslotSheet = CreateSheetPage(wxS("Timeslots"), ID_TIMESLOT_PAGE, ID_TIMESLOT_SHEET, true);
    m_pGatesSheet = CreateSheetPage(wxS("Gates"), ID_GATES_PAGE, ID_GATES_SHEET, true);
    m_pPulseSheet = CreateSheetPage(wxS("Pulse"), ID_PULSE_PAGE, ID_PULSE_SHEET, true);
    m_pMarkerSheet = CreateSheetPage(wxS("Marker"), ID_MARKER_PAGE, ID_MARKER_SHEET, false);
    // Their values come with every block of every trace: their cells are
    // repainted in the display's redraw, not each in a paint of its own.
    // The marker table follows the user's hand and repaints at once.
    for (wxSynchronizedSheet* sheet : {m_pTimeslotSheet, m_pGatesSheet, m_pPulseSheet})
        sheet->HoldRepaints(true);
    area->SetSizer(grid);
    // The sash may leave the area a sliver of its height (or collapse it):
    // it then keeps the layout of its least height, tab row and tables with
    // their scroll bars whole, and the part below the sash is not seen.
    KeepSizerLeastLayout(area);
    return area;
}

// Nests the sheet in two panels whose sizers give the margins, and appends the outer panel as a
// page. The sheet is returned for the caller to keep; the page itself is owned by the notebook and
// stays reachable by its id.
wxSynchronizedSheet* CUITraceFrame::CreateSheetPage(const wxString& label, int pageId, int sheetId, bool labelKeyed)
{
    auto* page = Checked(new wxPanel(m_pNotebook, pageId, wxDefaultPosition, wxDefaultSize,
                                     wxTAB_TRAVERSAL | wxBORDER_NONE, wxS("panel")));
    auto* inner = Checked(
        new wxPanel(page, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxTAB_TRAVERSAL | wxBORDER_NONE, wxS("panel")));
    auto* pageSizer = new wxBoxSizer(wxVERTICAL);
    pageSizer->Add(inner, 1, wxEXPAND | wxTOP | wxRIGHT | wxBOTTOM, 2);
    page->SetSizer(pageSizer);

    auto* sheet = Checked(new wxSynchronizedSheet(inner, sheetId, wxDefaultPosition, wxDefaultSize,
                                                  wxCLIP_CHILDREN | wxBORDER_NONE,
                                                  wxEmptyString, labelKeyed, 0));
    // Its least size is that of its scroll bars, not that of its rows.
    sheet->SetMinSize(ScrollBarsLeastSize(sheet));
    auto* innerSizer = new wxBoxSizer(wxVERTICAL);
    innerSizer->Add(sheet, 1, wxEXPAND | wxRIGHT | wxBOTTOM, 1);
    inner->SetSizer(innerSizer);
    m_pNotebook->AddPage(page, label, false);
    return sheet;
}

// Places the controls at fixed coordinates without a sizer, with a few local helpers that create a
// control and set its font. The calls at the end work on the finished set of controls, so a new
// control must be added before them; otherwise neither the keyboard order nor the fitted width
// takes it into account.
void CUITraceFrame::CreateControlPanel(wxWindow* parent)
{
    m_pControlPanel = Checked(new wxScrolledWindow(parent, wxID_ANY, wxDefaultPosition, wxSize(210, 50)));
    m_pControlPanel->SetSize(210, 50);
    // The height of 540 is the lower edge of the last control as designed: the Hold Reset button
    // starts at 519 and is 21 high. A control added below it needs a larger value.
    m_pControlPanel->SetVirtualSize(210, 540);
    // Scrolled both ways: the panel may be narrower and lower than its
    // controls.
    m_pControlPanel->SetScrollRate(10, 10);
    KeepScrollBarsInSight(m_pControlPanel);
    wxWindow* panel = m_pControlPanel;
    const wxFont& font = CColourScheme::GetScheme()->GetFont(1);

    // A caption line spans the designed panel width from the left edge. Nothing is returned, since
    // no caption is changed later in this method.
    auto caption = [&](int id, const wxString& name, const wxString& text, int y) {
        auto* line = Checked(new CUIStaticLineText(text, CAPTION_TEXT_X, panel, id, wxPoint(0, y), wxSize(210, 17),
                                                   wxTAB_TRAVERSAL, name));
        line->SetFont(font);
    };
    auto button = [&](int id, const wxString& name, const wxString& label, const wxPoint& at, const wxSize& size,
                      long style = 0) {
        auto* control = Checked(new wxButton(panel, id, label, at, size, style, wxDefaultValidator, name));
        control->SetFont(font);
        return control;
    };
    // Fields start at 17 and are 80 wide, so they end at 97, one pixel before the spin button at
    // 98. That button ends at 115, in line with the 98 pixel wide buttons.
    auto text = [&](int id, const wxString& name, const wxPoint& at, long style) {
        auto* control =
            Checked(new wxTextCtrl(panel, id, wxEmptyString, at, wxSize(80, 21), style, wxDefaultValidator, name));
        control->SetFont(font);
        return control;
    };
    // Labels take the default size, which lets the toolkit size them to their text.
    auto label = [&](int id, const wxString& name, const wxString& caption, const wxPoint& at) {
        auto* control = Checked(new wxStaticText(panel, id, caption, at, wxDefaultSize, 0, name));
        control->SetFont(font);
    };
    auto spin = [&](int id, const wxPoint& at) {
        auto* control = Checked(new wxSpinButton(panel, id, at, wxSize(17, 21), wxSP_VERTICAL | wxSP_ARROW_KEYS,
                                                 wxS("wxSpinButton")));
        control->SetFont(font);
        control->SetDoubleBuffered(true);
        // The handlers step the values themselves; the button never runs out.
        control->SetRange(-1000000, 1000000);
        // Starts in the middle of the range, so that there is equal room for steps up and down.
        control->SetValue(0);
    };

    caption(ID_CONFIG_CAPTION, wxS("ConfigLineText"), wxS("Configuration"), 0);
    m_pTraceConfigBtn = button(ID_TRACE_BUTTON, wxS("m_pTraceConfigBtn"), wxS("Trace..."), wxPoint(17, 24),
                               wxSize(98, 21));
    m_pMathBtn = button(ID_MATH_BUTTON, wxS("WxButton1"), wxS("Math..."), wxPoint(17, 50), wxSize(98, 21));
    m_pTraceDiagramBtn = button(ID_DIAGRAM_BUTTON, wxS("m_pTraceDiagramBtn"), wxS("Diagram..."), wxPoint(17, 76),
                                wxSize(98, 21));
    m_pMarkerBtn = button(ID_MARKER_BUTTON, wxS("m_pMarkerBtn"), wxS("Marker..."), wxPoint(17, 102), wxSize(98, 21));

    caption(ID_POWER_SCALE_CAPTION, wxS("PowerScaleLineText"), wxS("Power Scale"), 130);
    label(ID_REF_POWER_LABEL, wxS("m_pFocusPowerStaticText"), wxS("Reference Power"), wxPoint(17, 154));
    m_pFocusPowerTextCtrl = text(ID_REF_POWER_TEXT, wxS("m_pFocusPowerTextCtrl"), wxPoint(17, 169), wxTE_PROCESS_ENTER);
    // Must follow the creation by the helper, because the measured width depends on the font set
    // there. It also needs m_pPowerValidation to exist already. The height of -1 keeps the present
    // one.
    m_pFocusPowerTextCtrl->SetSize(ReferencePowerFieldWidth(m_pFocusPowerTextCtrl, *m_pPowerValidation), -1);
    spin(ID_REF_POWER_SPIN, wxPoint(98, 169));
    label(ID_POWER_PER_DIV_LABEL, wxS("WxStaticText1"), wxS("Power/Div"), wxPoint(17, 194));
    m_pPowerperDivTextCtrl = text(ID_POWER_PER_DIV_TEXT, wxS("m_pPowerperDivTextCtrl"), wxPoint(17, 209), wxTE_PROCESS_ENTER);
    // This field lies exactly on the editable one at 17, 209. It starts disabled and hidden, so
    // that the editable field is seen; whoever shows one of the two has to hide the other. The
    // time per division has the same pair further down.
    m_pPowerPerDivZoomed = text(ID_POWER_PER_DIV_ZOOMED, wxS("pTCPowerPerDiv"), wxPoint(17, 209), 0);
    m_pPowerPerDivZoomed->Disable();
    m_pPowerPerDivZoomed->Hide();
    spin(ID_POWER_PER_DIV_SPIN, wxPoint(98, 209));
    m_pAutoBtn = button(ID_AUTO_BUTTON, wxS("m_pAutoBtn"), wxS("Auto"), wxPoint(124, 189), wxSize(56, 21));

    caption(ID_MOVE_ZOOM_CAPTION, wxS("MoveZoomLineText"), wxS("Move/Zoom"), 237);
    const wxString moveZoomChoices[] = {wxS("Move Freely"), wxS("Move Horiz. Only"), wxS("Move Vert. Only"),
                                        wxS("Zoom In"), wxS("Fixed Trace")};
    m_pZoomMoveComboBox =
        Checked(new wxComboBox(panel, ID_MOVE_ZOOM_COMBO, moveZoomChoices[0], wxPoint(17, 261), wxSize(98, 21), 5,
                               moveZoomChoices, wxCB_READONLY, wxDefaultValidator, wxS("m_pZoomMoveComboBox")));
    m_pZoomMoveComboBox->SetFont(font);
    m_pZoomMoveComboBox->SetSelection(0);
    m_pZoomBtn = button(ID_ZOOM_OUT_BUTTON, wxS("m_pZoomBtn"), wxS(" Zoom Out"), wxPoint(124, 261), wxSize(56, 21),
                        wxBU_AUTODRAW);
    // Disabled at the start, as there is no zoomed view yet to go back from.
    m_pZoomBtn->Disable();
    m_pZoomBtn->SetToolTip(wxS("Zoom Out"));

    caption(ID_TIME_SCALE_CAPTION, wxS("TimeScaleLineText"), wxS("Time Scale"), 289);
    label(ID_REF_TIME_LABEL, wxS("Text"), wxS("Reference Time"), wxPoint(17, 313));
    m_pFocusTimeTextCtrl = text(ID_REF_TIME_TEXT, wxS("m_pFocusTimeTextCtrl"), wxPoint(17, 328), wxTE_PROCESS_ENTER);
    WidenFieldFor(m_pFocusTimeTextCtrl, LongestReferenceTime);
    spin(ID_REF_TIME_SPIN, wxPoint(98, 328));
    // No member keeps this button, so later code has to reach it through its id.
    wxButton* reset =
        button(ID_RESET_TIME_BUTTON, wxS("m_pXAxisResetBtn"), wxS("Reset"), wxPoint(124, 328), wxSize(56, 21));
    reset->SetToolTip(wxS("Reset Time Axis"));
    label(ID_TIME_PER_DIV_LABEL, wxS("m_pTimeperDivStaticText"), wxS("Time/Div"), wxPoint(17, 353));
    m_pTimeperDivTextCtrl = text(ID_TIME_PER_DIV_TEXT, wxS("m_pTimeperDivTextCtrl"), wxPoint(17, 368), wxTE_PROCESS_ENTER);
    m_pTimePerDivZoomed = text(ID_TIME_PER_DIV_ZOOMED, wxS("pTCTimePerDiv"), wxPoint(17, 368), 0);
    m_pTimePerDivZoomed->Disable();
    m_pTimePerDivZoomed->Hide();
    spin(ID_TIME_PER_DIV_SPIN, wxPoint(98, 368));

    caption(ID_TRIGGER_CAPTION, wxS("TriggerLineText"), wxS("Trigger"), 395);
    // The order of the entries is part of a contract: OnSensorTriggerChanged passes
    // CMeasurementStartConfig::TRACE_TRIGGER_NORMAL as the selection index. Inserting or moving an
    // entry would select the wrong mode.
    const wxString triggerChoices[] = {wxS("Auto"), wxS("Normal"), wxS("Single")};
    m_pTriggerComboBox =
        Checked(new wxComboBox(panel, ID_TRIGGER_COMBO, wxS("Auto"), wxPoint(17, 419), wxSize(98, 21), 3,
                               triggerChoices, wxCB_READONLY, wxDefaultValidator, wxS("m_pTriggerComboBox")));
    m_pTriggerComboBox->SetFont(font);
    m_pTriggerComboBox->SetSelection(0);
    m_pOneTrigBtn = button(ID_ONE_TRIGGER_BUTTON, wxS("m_pOneTrigBtn"), wxS("1 Trig"), wxPoint(124, 419),
                           wxSize(56, 21));
    m_pOneTrigBtn->SetToolTip(wxS("Single Shot"));
    m_pShowLevelCheckBox = Checked(new wxCheckBox(panel, ID_SHOW_LEVEL_CHECK, wxS("Show Level"), wxPoint(17, 445),
                                                  wxSize(98, 17), 0, wxDefaultValidator,
                                                  wxS("m_pShowLevelCheckBox")));
    m_pShowLevelCheckBox->SetFont(font);
    m_pBtnTriggerSettings = button(ID_TRIGGER_SETTINGS_BUTTON, wxS("m_pBtnTriggerSettings"), wxS("Settings..."),
                                   wxPoint(17, 467), wxSize(98, 21));
    // Stays disabled until OnSensorListChanged finds at least one present sensor.
    m_pBtnTriggerSettings->Disable();
    m_pBtnTriggerSettings->SetToolTip(wxS("Open Trigger Settings"));

    caption(ID_OTHER_CAPTION, wxS("OtherLineText"), wxS("Other"), 495);
    m_pHoldResetBtn = button(ID_HOLD_RESET_BUTTON, wxS("m_pHoldResetBtn"), wxS("Hold Reset"), wxPoint(17, 519),
                             wxSize(98, 21));

    SetStripKeyboardOrder(m_pControlPanel);
    // The controls get the sizes the toolkit needs in the arrangement above,
    // the same sizes they keep once on screen.
    m_controlPanelWidth = FitFixedControlStrip(m_pControlPanel, CONTROL_PANEL_WIDTH);
    // The splitter may make the panel narrower than its controls.
    m_pControlPanel->SetMinSize(wxDefaultSize);
}

// Gives the control panel its fitted width but at most half of the room beside the sash. With a
// fitted width of 210 and a sash of 5, an extent of 800 puts the sash at 585; an extent of 300
// leaves a panel of 147 and puts the sash at 148. Nothing is done while the splitter is not split
// or the panel is hidden.
void CUITraceFrame::FitControlPanelWidth()
{
    if (!m_pVerticalSplitter || !m_pControlPanel || !m_pVerticalSplitter->IsSplit() ||
        !m_pVerticalSplitter->IsPanelShown())
        return;
    const int extent = m_pVerticalSplitter->GetClientSize().GetWidth();
    const int sash = m_pVerticalSplitter->GetSashSize();
    // Below three pixels of room the two panes could not both keep a pixel. With exactly three the
    // panel gets 1 and the sash stands at 2.
    if (extent <= sash + 2)
        return;
    const int width = std::max(1, std::min(m_controlPanelWidth, (extent - sash) / 2));
    m_pVerticalSplitter->SetPanelWidth(width);
    const int position = extent - sash - width;
    // Setting the sash only when it is off its place spares a needless new layout, as this runs
    // with each size event of the frame.
    if (m_pVerticalSplitter->GetSashPosition() != position)
        m_pVerticalSplitter->SetSashPosition(position);
}

void CUITraceFrame::OnDisplaySize(wxSizeEvent& event)
{
    // Skipping lets the display's own size handling run as well; without it this bound handler
    // would swallow the event.
    event.Skip();
    // The bar's entries follow the graph's left edge and width.
    if (m_pDescriptionBar)
        m_pDescriptionBar->Refresh(false);
}
