/*
 * Lets the user edit the axes and plot settings of a statistical diagram on a private copy,
 * m_diagram, and hands them to the parent window on request. SetDiagramEntity fills the copy and
 * the fields; a field's text enters the copy only when Enter is pressed or the field loses the
 * focus, and is then limited and written back. OK and Apply send the parent a command event, after
 * which GetDiagramEntity gives out the copy. Some entries are first put to the parent as a
 * question, whose answer comes back in the same event. The layout is built once in the constructor
 * and fitted later by FitLayout.
 */
#include "UIStatisticalDiagramDlg.h"

#include "FixedLayoutFit.h"
#include "StatisticsDialogLayout.h"
#include "SteadyBestSize.h"
#include "TitleBarFit.h"

#include "ColourScheme.h"
#include "HelpTopic.h"
#include "NumberText.h"
#include "StatisticsFieldRules.h"
#include "UIStatisticalFrame.h"
#include "UIValueFormatter.h"

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/notebook.h>
#include <wx/panel.h>
#include <wx/spinctrl.h>
#include <wx/statbox.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>
#include <wx/valtext.h>

#include <algorithm>
#include <vector>

namespace HvZOR
{
namespace
{
// The field's number (ValueEntry.h): a text that is no number keeps
// `current`; one too small or too large for a double is the lowest or the
// highest value.
double ReadAxisField(const wxTextCtrl* field, double current, double lowest, double highest)
{
    double value = current;
    EntryValueToTake(ReadPercentEntry(field->GetValue()), lowest, highest, value);
    return value;
}

wxTextValidator Filter(const wxString& characters)
{
    // The list is checked character by character as the user types, not as a whole text, so
    // "1.2.3" still gets through and each handler has to parse and limit the entry itself.
    wxTextValidator validator(wxFILTER_INCLUDE_CHAR_LIST);
    validator.SetCharIncludes(characters);
    return validator;
}
} // namespace

// Each text field is bound twice to the same handler, for Enter and for loss of focus, so an entry
// is taken whichever way the user leaves it. The EVT_TEXT lines only react to typing. The Enter
// events need wxTE_PROCESS_ENTER on the controls.
wxBEGIN_EVENT_TABLE(CUIStatisticalDiagramDlg, CProgramDialog)
    EVT_BUTTON(5100, CUIStatisticalDiagramDlg::OnOk)
    EVT_BUTTON(5101, CUIStatisticalDiagramDlg::OnCancel)
    EVT_BUTTON(5102, CUIStatisticalDiagramDlg::OnApply)
    EVT_TEXT_ENTER(ID_STATDIAG_NAME, CUIStatisticalDiagramDlg::OnWindowNameEnter)
    EVT_COMMAND_KILL_FOCUS(ID_STATDIAG_NAME, CUIStatisticalDiagramDlg::OnWindowNameEnter)
    EVT_TEXT_ENTER(ID_STATDIAG_RESOLUTION, CUIStatisticalDiagramDlg::OnHorResolutionEnter)
    EVT_COMMAND_KILL_FOCUS(ID_STATDIAG_RESOLUTION, CUIStatisticalDiagramDlg::OnHorResolutionEnter)
    EVT_CHECKBOX(ID_STATDIAG_GRID, CUIStatisticalDiagramDlg::OnGridLinesCheck)
    EVT_TEXT_ENTER(ID_STATDIAG_POWER_PER_DIV, CUIStatisticalDiagramDlg::OnXPowerDivEnter)
    EVT_COMMAND_KILL_FOCUS(ID_STATDIAG_POWER_PER_DIV, CUIStatisticalDiagramDlg::OnXPowerDivEnter)
    EVT_TEXT_ENTER(ID_STATDIAG_CDF_PER_DIV, CUIStatisticalDiagramDlg::OnCDFProbDivEnter)
    EVT_COMMAND_KILL_FOCUS(ID_STATDIAG_CDF_PER_DIV, CUIStatisticalDiagramDlg::OnCDFProbDivEnter)
    EVT_TEXT_ENTER(ID_STATDIAG_PDF_PER_DIV, CUIStatisticalDiagramDlg::OnPDFProbDivEnter)
    EVT_COMMAND_KILL_FOCUS(ID_STATDIAG_PDF_PER_DIV, CUIStatisticalDiagramDlg::OnPDFProbDivEnter)
    EVT_TEXT_ENTER(ID_STATDIAG_CDF_MIN, CUIStatisticalDiagramDlg::OnCDFMinEnter)
    EVT_COMMAND_KILL_FOCUS(ID_STATDIAG_CDF_MIN, CUIStatisticalDiagramDlg::OnCDFMinEnter)
    EVT_TEXT_ENTER(ID_STATDIAG_PDF_MIN, CUIStatisticalDiagramDlg::OnPDFMinEnter)
    EVT_COMMAND_KILL_FOCUS(ID_STATDIAG_PDF_MIN, CUIStatisticalDiagramDlg::OnPDFMinEnter)
    EVT_TEXT_ENTER(ID_STATDIAG_REFERENCE, CUIStatisticalDiagramDlg::OnReferencePositionEnter)
    EVT_COMMAND_KILL_FOCUS(ID_STATDIAG_REFERENCE, CUIStatisticalDiagramDlg::OnReferencePositionEnter)
    EVT_SPINCTRL(ID_STATDIAG_REFERENCE, CUIStatisticalDiagramDlg::OnReferencePositionStep)
    EVT_TEXT(ID_STATDIAG_REFERENCE, CUIStatisticalDiagramDlg::OnReferencePositionText)
    EVT_TEXT(ID_STATDIAG_POWER_PER_DIV, CUIStatisticalDiagramDlg::OnTextChanged)
    EVT_TEXT(ID_STATDIAG_CDF_PER_DIV, CUIStatisticalDiagramDlg::OnTextChanged)
    EVT_TEXT(ID_STATDIAG_PDF_PER_DIV, CUIStatisticalDiagramDlg::OnTextChanged)
    EVT_TEXT(ID_STATDIAG_CDF_MIN, CUIStatisticalDiagramDlg::OnTextChanged)
    EVT_TEXT(ID_STATDIAG_PDF_MIN, CUIStatisticalDiagramDlg::OnTextChanged)
    EVT_TEXT(ID_STATDIAG_NAME, CUIStatisticalDiagramDlg::OnTextChanged)
    EVT_TEXT(ID_STATDIAG_RESOLUTION, CUIStatisticalDiagramDlg::OnTextChanged)
    EVT_CLOSE(CUIStatisticalDiagramDlg::OnClose)
    EVT_HELP(wxID_ANY, CUIStatisticalDiagramDlg::OnHelp)
wxEND_EVENT_TABLE()

CUIStatisticalDiagramDlg::CUIStatisticalDiagramDlg(wxWindow* parent, int page, wxWindowID id, const wxString& title,
                                                   const wxPoint& position, const wxSize& size, long style)
    : CProgramDialog(parent, id, title, position, size, style), m_page(page)
{
    // Has to come first: it sets the member pointers used below and creates button 5102, which
    // EnableApply looks up by its number.
    CreateControls();
    EnableApply(false);
    // The letters of dB are let in because the field shows its value with the unit, and the comma
    // because it may be typed as the decimal sign. None of the lists holds a minus sign, so
    // negative values cannot be typed.
    m_powerPerDiv->SetValidator(Filter(wxS("0123456789.,dBDb")));
    m_cdfMinimum->SetValidator(Filter(wxS("0123456789.,%")));
    m_cdfPerDiv->SetValidator(Filter(wxS("0123456789.,%")));
    for (wxTextCtrl* field : {m_pdfMinimum, m_pdfPerDiv, m_resolution})
        field->SetValidator(Filter(wxS("0123456789.,")));
    // The casts give the list one element type, since m_reference is a spin control and the others
    // are text controls. The destructor detaches the same eight fields; a field added here belongs
    // there too.
    for (wxWindow* field : {static_cast<wxWindow*>(m_name), static_cast<wxWindow*>(m_resolution),
                            static_cast<wxWindow*>(m_powerPerDiv), static_cast<wxWindow*>(m_cdfMinimum),
                            static_cast<wxWindow*>(m_cdfPerDiv), static_cast<wxWindow*>(m_pdfMinimum),
                            static_cast<wxWindow*>(m_pdfPerDiv), static_cast<wxWindow*>(m_reference)})
        m_focusHandler.Attach(field);
    // With the focus on Cancel no value field is being edited when the dialog opens, so none runs
    // its focus-loss handler before the user has touched it.
    if (wxWindow* cancel = FindWindow(5101))
        cancel->SetFocus();
}

CUIStatisticalDiagramDlg::~CUIStatisticalDiagramDlg()
{
    // The fields are child windows, which the base class deletes only after this body has run, so
    // they can still be detached here.
    for (wxWindow* field : {static_cast<wxWindow*>(m_name), static_cast<wxWindow*>(m_resolution),
                            static_cast<wxWindow*>(m_powerPerDiv), static_cast<wxWindow*>(m_cdfMinimum),
                            static_cast<wxWindow*>(m_cdfPerDiv), static_cast<wxWindow*>(m_pdfMinimum),
                            static_cast<wxWindow*>(m_pdfPerDiv), static_cast<wxWindow*>(m_reference)})
        m_focusHandler.Detach(field);
    if (wxWindow* parent = GetParent())
    {
        // Sent from the destructor, the notice reaches the parent however the dialog ended: OK,
        // Cancel or the close box. ProcessEvent runs the parent's handler at once, while this
        // object's members still exist.
        wxCommandEvent closed(wxEVT_BUTTON, ID_STAT_DIAGRAM_DIALOG_CLOSED);
        closed.SetEventObject(this);
        parent->GetEventHandler()->ProcessEvent(closed);
    }
}

// Builds the controls at fixed positions, widens the fields to fit sample texts and stores the
// fitting step in m_fitLayout without running it. The windows nest as outer panel, inner panel,
// notebook and its two pages. Button numbers 5100 to 5102 are used again in the event table and in
// the lookups by number, so they must stay in step.
void CUIStatisticalDiagramDlg::CreateControls()
{
    SetSize(8, 8, 268, 392);
    auto* outer = new wxPanel(this, 11713, wxPoint(0, 0), wxSize(249, 451), wxTAB_TRAVERSAL | wxNO_BORDER);
    // The frame's top edge lies on the panel's (the panel holds all of it).
    new wxStaticBox(outer, 11712, wxEmptyString, wxPoint(5, 0), wxSize(242, 316));
    auto* inner = new wxPanel(outer, 11711, wxPoint(10, 7), wxSize(234, 305), wxTAB_TRAVERSAL | wxNO_BORDER);
    m_notebook = new wxNotebook(inner, ID_STATDIAG_NOTEBOOK, wxPoint(1, 1), wxSize(232, 303));
    auto* axes = new wxPanel(m_notebook, 11709, wxPoint(4, 24), wxSize(224, 242), wxTAB_TRAVERSAL | wxNO_BORDER);
    auto* plot = new wxPanel(m_notebook, 11706, wxPoint(4, 24), wxSize(224, 242), wxTAB_TRAVERSAL | wxNO_BORDER);
    // The order of the pages counts: OnHelp takes page 0 for the axes, and m_page is an index into
    // this order.
    m_notebook->AddPage(axes, wxS("Axes"));
    m_notebook->AddPage(plot, wxS("Plot"));
    const long enter = wxTE_PROCESS_ENTER;
    new wxStaticBox(axes, 11708, wxS("X Axis"), wxPoint(0, 0), wxSize(222, 87));
    new wxStaticBox(axes, 11707, wxS("Y Axis"), wxPoint(0, 90), wxSize(222, 187));
    // A doubled ampersand shows as a single one; a lone one would be taken as a mark for a
    // keyboard shortcut.
    new wxStaticBox(axes, 11714, wxS("CCDF && CDF"), wxPoint(4, 108), wxSize(215, 80));
    new wxStaticBox(axes, 11716, wxS("PDF"), wxPoint(4, 191), wxSize(215, 80));
    new wxStaticText(axes, 11718, wxS("Min"), wxPoint(15, 132));
    new wxStaticText(axes, 11720, wxS("Min"), wxPoint(15, 213));
    new wxStaticText(axes, 11743, wxS("Power/Div"), wxPoint(15, 24));
    // The starting texts of the fields last only until SetDiagramEntity fills them through
    // UpdateControls.
    m_powerPerDiv = new wxTextCtrl(axes, ID_STATDIAG_POWER_PER_DIV, wxS("5"), wxPoint(121, 21), wxSize(70, 21), enter);
    new wxStaticText(axes, 11742, wxS("Reference Position"), wxPoint(15, 55));
    m_reference = new wxSpinCtrl(axes, ID_STATDIAG_REFERENCE, wxS("5"), wxPoint(121, 52), wxSize(70, 21),
                                 wxSP_ARROW_KEYS | wxTE_PROCESS_ENTER, 0, 100, 0, wxS("wxSpinCtrl"));
    m_reference->SetFont(CColourScheme::GetScheme()->GetFont(1));
    // A first range only; UpdateControls replaces the upper end with the number of divisions
    // handed over by the window.
    m_reference->SetRange(0, 4);
    m_cdfMinimum = new wxTextCtrl(axes, ID_STATDIAG_CDF_MIN, wxS("0.000 %"), wxPoint(121, 130), wxSize(70, 21), enter);
    new wxStaticText(axes, 11739, wxS("Prob/Div"), wxPoint(15, 160));
    m_cdfPerDiv = new wxTextCtrl(axes, ID_STATDIAG_CDF_PER_DIV, wxEmptyString, wxPoint(121, 157), wxSize(70, 21), enter);
    m_pdfMinimum = new wxTextCtrl(axes, ID_STATDIAG_PDF_MIN, wxS("0.000 1/W"), wxPoint(121, 211), wxSize(70, 21), enter);
    new wxStaticText(axes, 11741, wxS("Prob/Div"), wxPoint(15, 240));
    m_pdfPerDiv = new wxTextCtrl(axes, ID_STATDIAG_PDF_PER_DIV, wxEmptyString, wxPoint(121, 237), wxSize(70, 21), enter);
    new wxStaticBox(plot, 11705, wxEmptyString, wxPoint(2, 8), wxSize(220, 104));
    new wxStaticText(plot, 11696, wxS("Horiz. Resolution"), wxPoint(10, 28));
    m_resolution = new wxTextCtrl(plot, ID_STATDIAG_RESOLUTION, wxEmptyString, wxPoint(121, 25), wxSize(78, 19), enter);
    new wxStaticText(plot, 11702, wxS("Grid Lines"), wxPoint(10, 54));
    m_grid = new wxCheckBox(plot, ID_STATDIAG_GRID, wxEmptyString, wxPoint(121, 54), wxSize(15, 17));
    m_grid->SetValue(true);
    new wxStaticText(plot, 11699, wxS("Name"), wxPoint(10, 80));
    m_name = new wxTextCtrl(plot, ID_STATDIAG_NAME, wxS("Statistics"), wxPoint(81, 77), wxSize(118, 21), enter);
    new wxButton(outer, 5100, wxS("OK"), wxPoint(41, 321), wxSize(60, 25));
    new wxButton(outer, 5101, wxS("Cancel"), wxPoint(108, 321), wxSize(60, 25));
    new wxButton(outer, 5102, wxS("Apply"), wxPoint(174, 321), wxSize(60, 25));
    for (wxTextCtrl* field : {m_powerPerDiv, m_cdfMinimum, m_cdfPerDiv, m_pdfMinimum, m_pdfPerDiv})
        field->SetMaxLength(10);
    // Four characters still allow 9999, so OnHorResolutionEnter limits the number itself to 8191.
    m_resolution->SetMaxLength(4);
    m_name->SetMaxLength(40);

    // The controls get the sizes the toolkit needs in the arrangement above,
    // the value fields room for their values; the panels and the dialog
    // grow to hold them, and the dialog opens over its window.
    const auto widen = [](wxTextCtrl* field, const wxString& sample) {
        // The width that holds the sample text is used only if it is larger than the present one,
        // so a field can grow but not shrink. The -1 below keeps the height.
        const int width = SteadySizeFromTextSize(field, field->GetTextExtent(sample).x).x;
        field->SetSize(std::max(field->GetSize().x, width), -1);
    };
    for (wxTextCtrl* field : {m_powerPerDiv, m_cdfMinimum, m_cdfPerDiv, m_pdfMinimum, m_pdfPerDiv})
        widen(field, wxS("-100.000 1/W"));
    widen(m_resolution, wxS("8192"));
    widen(m_name, wxS("Statistics Window 10"));
    // The frame holds the notebook; OK, Cancel and Apply stand in a row
    // below it, ending at its right edge. Where the dialog would be narrower
    // than its title needs in the title bar, the frame and the notebook
    // widen, so that the window manager does not shorten the title.
    m_fitLayout = [this, inner, outer] {
        // The pages are fitted first, because the width worked out below starts from the
        // notebook's resulting size. The captured panels are children of this dialog and live as
        // long as it does.
        FitNotebookPages(m_notebook);
        const int gap = 7;
        std::vector<wxWindow*> buttons;
        // Starting at minus one gap cancels the gap added after the last button. Three buttons 60
        // wide give -7 + 3 * 67 = 194, which is 180 for the buttons and 14 for the two gaps
        // between them.
        int row = -gap;
        for (int id : {5100, 5101, 5102})
        {
            wxWindow* button = outer->FindWindow(id);
            const wxSize best = button->GetBestSize();
            button->SetSize(std::max(button->GetSize().x, best.x), std::max(button->GetSize().y, best.y));
            buttons.push_back(button);
            row += button->GetSize().x + gap;
        }
        wxWindow* frame = outer->FindWindow(11712);
        const wxPoint at = inner->GetPosition();
        // The notebook sits one pixel inside the inner panel on each side, hence the 2. The second
        // value widens the panel when long button texts make the row wider than the notebook, less
        // the frame's overhang counted on both sides.
        int width = std::max(m_notebook->GetSize().x + 2, row - 2 * (at.x - frame->GetPosition().x));
        // Two passes at most: the first lays everything out and measures the title bar, the second
        // repeats the layout with the missing width added. The measurement needs the dialog's new
        // size, so it cannot be made beforehand.
        for (int round = 0; round < 2; ++round)
        {
            m_notebook->SetSize(width - 2, -1);
            inner->SetSize(width, m_notebook->GetSize().y + 2);
            // GetRight and GetBottom name the last pixel inside, hence the + 1; 3 and 4 are the
            // margins to the frame. An inner panel at 10, 7 of 234 by 305 gives a frame at 5, 0 of
            // 242 by 316, the size it was created with.
            frame->SetSize(frame->GetPosition().x, frame->GetPosition().y,
                           inner->GetRect().GetRight() + 1 + 3 - frame->GetPosition().x,
                           inner->GetRect().GetBottom() + 1 + 4 - frame->GetPosition().y);
            // The row is placed from its right end. With the frame ending at 247 and a row of 194,
            // the first button starts at 53 and the last one ends at 247.
            int left = frame->GetRect().GetRight() + 1 - row;
            const int top = frame->GetRect().GetBottom() + 1 + 5;
            for (wxWindow* button : buttons)
            {
                button->Move(left, top);
                left += button->GetSize().x + gap;
            }
            // The panel is sized from its contents only after the buttons have moved, and the
            // dialog from the panel, so each step relies on the one before.
            outer->SetSize(ContentSize(outer) + wxSize(8, 8));
            SetClientSize(outer->GetSize());
            const int shortfall = TitleBarShortfall(this);
            if (shortfall <= 0)
                break;
            width += shortfall;
        }
    };
}

// The constructor does not fit the layout, so the dialog keeps the sizes from CreateControls until
// this is called.
void CUIStatisticalDiagramDlg::FitLayout()
{
    if (m_fitLayout)
        m_fitLayout();
}

void CUIStatisticalDiagramDlg::EnableApply(bool enable)
{
    EnableDialogControl(this, 5102, enable);
}

// The parent handles the event before this returns, so a caller can read the answer from the event
// it passed in. Without a parent the event stays as the caller filled it, and that default then
// counts as the answer.
void CUIStatisticalDiagramDlg::Ask(wxCommandEvent& event)
{
    event.SetEventObject(this);
    if (wxWindow* parent = GetParent())
        parent->GetEventHandler()->ProcessEvent(event);
}

// Detaches the focus handler while an entry is processed, so that a loss of focus in the meantime
// does not start the same handler again through it. EndEntry must follow on every path; a return
// in between would leave the field detached.
void CUIStatisticalDiagramDlg::BeginEntry(wxWindow* field)
{
    m_focusHandler.Detach(field);
}

void CUIStatisticalDiagramDlg::EndEntry(wxWindow* field)
{
    m_focusHandler.Attach(field);
}

// --- The window's side ---

void CUIStatisticalDiagramDlg::SetDiagramEntity(const CUIStatisticalDiagramEntity& diagram, int divisions,
                                                float lowestPerDiv, float highestPerDiv, float highestPdfMinimum)
{
    // The limits are kept because they depend on the window: the per-division pair bounds
    // OnXPowerDivEnter, the density minimum bounds OnPDFMinEnter.
    m_divisions = divisions;
    m_lowestPerDiv = lowestPerDiv;
    m_highestPerDiv = highestPerDiv;
    m_highestPdfMinimum = highestPdfMinimum;
    m_diagram.Axes = diagram.Axes;
    m_diagram.Plot = diagram.Plot;
    UpdateControls(divisions);
    // A page number outside the notebook, such as -1, leaves the present page selected.
    if (m_page >= 0 && m_page < static_cast<int>(m_notebook->GetPageCount()))
        m_notebook->SetSelection(m_page);
    // Must stay last: filling the fields with SetValue raises text events, and OnTextChanged
    // answers them by enabling Apply.
    EnableApply(false);
}

void CUIStatisticalDiagramDlg::UpdateControls(int divisions)
{
    const CUIAxesEntity& axes = m_diagram.Axes;
    m_powerPerDiv->SetValue(FormattedWithPoint(wxS("%.3f dB"), axes.XAxes.XAxesPowPerDiv));
    // The range is set before the value, because a spin control holds its value within its range.
    // With ten divisions, position 8 would not fit into the initial range of 0 to 4.
    m_reference->SetRange(0, divisions);
    m_reference->SetValue(axes.XAxes.XAxesFocusPt);
    m_cdfPerDiv->SetValue(FormattedWithPoint(wxS("%.3f %%"), axes.CDFLinYAxes.ValuePerDiv));
    m_pdfPerDiv->SetValue(FormattedWithPoint(wxS("%.3f"), axes.PDFYAxes.ValuePerDiv));
    m_cdfMinimum->SetValue(FormattedWithPoint(wxS("%.3f %%"), axes.CDFLinYAxes.Minimum));
    m_pdfMinimum->SetValue(FormattedWithPoint(wxS("%.3f"), axes.PDFYAxes.Minimum));
    m_name->SetValue(m_diagram.Plot.WindowName);
    m_resolution->SetValue(wxString::Format(wxS("%d"), m_diagram.Plot.HorResolution));
    m_grid->SetValue(m_diagram.Plot.GridLineStatus);
    SetTitle(wxS("Diagram Configuration [") + m_diagram.Plot.WindowName + wxS("]"));
}

// With neither flag set the CDF fields show the logarithmic axis and all four fields are locked.
// UpdateControls writes the linear values into the same two fields, so it has to run before this
// method, not after it.
void CUIStatisticalDiagramDlg::EnableYAxisFields(bool linear, bool pdf)
{
    // The window's values shown, not edited: Apply stays as it is.
    if (!linear && !pdf)
    {
        // ChangeValue raises no text event, whereas SetValue would run OnTextChanged.
        m_cdfMinimum->ChangeValue(FormattedWithPoint(wxS("%.3f %%"), m_diagram.Axes.LogYAxes.Minimum));
        m_cdfPerDiv->ChangeValue(FormattedWithPoint(wxS("%.3f %%"), m_diagram.Axes.LogYAxes.ValuePerDiv));
    }
    m_cdfMinimum->Enable(linear);
    m_cdfPerDiv->Enable(linear);
    m_pdfMinimum->Enable(pdf);
    m_pdfPerDiv->Enable(pdf);
}

// Copies out the entries taken so far and leaves other members of the target alone. Text still
// being typed is not included until its field's handler has run.
void CUIStatisticalDiagramDlg::GetDiagramEntity(CUIStatisticalDiagramEntity& diagram) const
{
    diagram.Axes = m_diagram.Axes;
    diagram.Plot = m_diagram.Plot;
}

int CUIStatisticalDiagramDlg::GetSelectedPage() const
{
    return m_notebook->GetSelection();
}

// --- Buttons ---

void CUIStatisticalDiagramDlg::OnOk(wxCommandEvent&)
{
    // Remembered so that a later SetDiagramEntity selects the page the user was on.
    m_page = GetSelectedPage();
    wxCommandEvent apply(wxEVT_BUTTON, ID_STAT_DIAGRAM_DIALOG_APPLY);
    Ask(apply);
    // The parent need not be a statistics window; with another kind the cast gives null and
    // nothing is marked.
    if (auto* window = dynamic_cast<CUIStatisticalFrame*>(GetParent()))
        window->MarkTaskModified();
    // For a dialog, Destroy only queues the deletion, so this handler can return normally. The
    // parent hears of the closing later, from the destructor.
    Destroy();
}

void CUIStatisticalDiagramDlg::OnApply(wxCommandEvent&)
{
    m_page = GetSelectedPage();
    wxCommandEvent apply(wxEVT_BUTTON, ID_STAT_DIAGRAM_DIALOG_APPLY);
    Ask(apply);
    // Switched off after the parent has handled the event, since texts it writes back into the
    // fields would enable the button again.
    EnableApply(false);
    if (auto* window = dynamic_cast<CUIStatisticalFrame*>(GetParent()))
        window->MarkTaskModified();
}

void CUIStatisticalDiagramDlg::OnCancel(wxCommandEvent&)
{
    // Dropping the dialog drops m_diagram with it, so entries not yet applied vanish without any
    // undo step. Those already applied stay.
    Destroy();
}

void CUIStatisticalDiagramDlg::OnClose(wxCloseEvent&)
{
    // The toolkit's own handling would hide a closed dialog rather than delete it, and then the
    // destructor's notice to the parent would not be sent.
    Destroy();
}

void CUIStatisticalDiagramDlg::OnHelp(wxHelpEvent&)
{
    ShowHelpTopic(GetSelectedPage() == 0 ? 6440 : 6450);
}

void CUIStatisticalDiagramDlg::OnTextChanged(wxCommandEvent&)
{
    // Typing only enables the button; the text is neither parsed nor stored here, so a half-typed
    // number does not reach m_diagram.
    EnableApply(true);
}

// --- Fields ---

void CUIStatisticalDiagramDlg::OnCDFMinEnter(wxCommandEvent&)
{
    // The axis fields below follow the same steps: detach, read with the stored value as fallback,
    // limit, store, show what was stored, attach. A text that is no number therefore turns back
    // into the previous value.
    BeginEntry(m_cdfMinimum);
    CUIStatisticYAxes& axis = m_diagram.Axes.CDFLinYAxes;
    const double value = ReadAxisField(m_cdfMinimum, axis.Minimum, 0.0, StatisticsPercentTop);
    // The limit also depends on the value per division, and OnCDFProbDivEnter in turn passes the
    // minimum, so a change to one rule has to be weighed against the other.
    axis.Minimum = ClampDialogMinimum(value, axis.ValuePerDiv, StatisticsPercentTop, StatisticsPercentTop);
    m_cdfMinimum->SetValue(FixedText(axis.Minimum, 3) + wxS("%"));
    EndEntry(m_cdfMinimum);
    EnableApply(true);
}

void CUIStatisticalDiagramDlg::OnCDFProbDivEnter(wxCommandEvent&)
{
    BeginEntry(m_cdfPerDiv);
    CUIStatisticYAxes& axis = m_diagram.Axes.CDFLinYAxes;
    // The lower bound is the finest division rather than zero, as an axis with divisions of no
    // height could not be drawn.
    const double value = ReadAxisField(m_cdfPerDiv, axis.ValuePerDiv, StatisticsFinestPerDivision, 10.0);
    axis.ValuePerDiv = ClampDialogPerDivision(value, axis.Minimum, StatisticsPercentTop, 10.0);
    m_cdfPerDiv->SetValue(FixedText(axis.ValuePerDiv, 3));
    EndEntry(m_cdfPerDiv);
    EnableApply(true);
}

void CUIStatisticalDiagramDlg::OnPDFMinEnter(wxCommandEvent&)
{
    BeginEntry(m_pdfMinimum);
    CUIStatisticYAxes& axis = m_diagram.Axes.PDFYAxes;
    const double value = ReadAxisField(m_pdfMinimum, axis.Minimum, 0.0, m_highestPdfMinimum);
    axis.Minimum = ClampDialogMinimum(value, axis.ValuePerDiv, StatisticsDensityTop, m_highestPdfMinimum);
    m_pdfMinimum->SetValue(FixedText(axis.Minimum, 3));
    EndEntry(m_pdfMinimum);
    EnableApply(true);
}

void CUIStatisticalDiagramDlg::OnPDFProbDivEnter(wxCommandEvent&)
{
    BeginEntry(m_pdfPerDiv);
    CUIStatisticYAxes& axis = m_diagram.Axes.PDFYAxes;
    const double value = ReadAxisField(m_pdfPerDiv, axis.ValuePerDiv, StatisticsFinestPerDivision, 1e100);
    axis.ValuePerDiv = ClampDialogPerDivision(value, axis.Minimum, StatisticsDensityTop, 1e100);
    // Written out with three decimals, a value near 1e100 would run to over a hundred characters.
    // 10e99 is the same number as the upper limit of 1e100.
    m_pdfPerDiv->SetValue(axis.ValuePerDiv > 9.9999e99 ? wxString(wxS("10e99"))
                                                       : FixedText(axis.ValuePerDiv, 3));
    EndEntry(m_pdfPerDiv);
    EnableApply(true);
}

void CUIStatisticalDiagramDlg::OnXPowerDivEnter(wxCommandEvent&)
{
    BeginEntry(m_powerPerDiv);
    wxString text = m_powerPerDiv->GetValue();
    NormalizeDecimalPoint(text);
    // Unlike in the other fields there is no fallback value here: if the text gives no number, the
    // block is skipped and the stored value is shown again.
    double value = 0.0;
    if (EntryValueToTake(CUIValueFormatter().ReadValue(text), m_lowestPerDiv, m_highestPerDiv, value))
    {
        value = std::min(std::max(value, static_cast<double>(m_lowestPerDiv)), static_cast<double>(m_highestPerDiv));
        // The question carries the proposed value as text and 0 for "refused". The parent accepts
        // by setting another number, so without an answer the old value stays.
        wxCommandEvent check(wxEVT_BUTTON, ID_STAT_CHECK_POWER_PER_DIV);
        check.SetString(FixedText(value, 3));
        check.SetInt(0);
        Ask(check);
        // The value is taken from the event, not from the local variable, so the parent can also
        // answer with a different one.
        if (check.GetInt() != 0)
            m_diagram.Axes.XAxes.XAxesPowPerDiv = NumberText().ToDouble(check.GetString());
    }
    wxString shown;
    // Shows what m_diagram holds, whether or not the entry was accepted, so a refused value
    // disappears from the field.
    CUIValueFormatter().FormatValueMilli(wxS("dB"), m_diagram.Axes.XAxes.XAxesPowPerDiv, shown);
    m_powerPerDiv->SetValue(shown);
    EndEntry(m_powerPerDiv);
    EnableApply(true);
}

// The event's number is both the question and the answer. If 7 is proposed and the parent sets 5,
// then 5 is stored and shown; if the parent leaves the number alone, 7 stands.
void CUIStatisticalDiagramDlg::ApplyReferencePosition(int position)
{
    wxCommandEvent check(wxEVT_BUTTON, ID_STAT_CHECK_FOCUS_POINT);
    check.SetInt(position);
    Ask(check);
    const int previous = m_diagram.Axes.XAxes.XAxesFocusPt;
    // Stored before the control is set, so that a spin event raised by the control would find its
    // position already stored and be dropped in OnReferencePositionStep.
    m_diagram.Axes.XAxes.XAxesFocusPt = check.GetInt();
    m_reference->SetValue(check.GetInt());
    if (check.GetInt() != previous)
        EnableApply(true);
}

void CUIStatisticalDiagramDlg::OnReferencePositionEnter(wxCommandEvent&)
{
    BeginEntry(m_reference);
    ApplyReferencePosition(m_reference->GetValue());
    EndEntry(m_reference);
}

// Steps to the position already stored are ignored, which spares the parent a needless question.
void CUIStatisticalDiagramDlg::OnReferencePositionStep(wxSpinEvent& event)
{
    // On this toolkit the step has landed in the control when the event
    // arrives, so the control is set to the allowed position directly.
    if (event.GetPosition() != m_diagram.Axes.XAxes.XAxesFocusPt)
        ApplyReferencePosition(event.GetPosition());
}

void CUIStatisticalDiagramDlg::OnReferencePositionText(wxCommandEvent& event)
{
    const wxString text = event.GetString();
    // ToLong succeeds only if the whole text is a number, so "3x" is replaced by the stored
    // position. An empty text is let through, since the user may have cleared the field to type a
    // new number.
    long number = 0;
    if (text.empty() || text.ToLong(&number))
        EnableApply(true);
    else
        m_reference->SetValue(m_diagram.Axes.XAxes.XAxesFocusPt);
}

void CUIStatisticalDiagramDlg::OnHorResolutionEnter(wxCommandEvent&)
{
    BeginEntry(m_resolution);
    // The count that would be stored is the one checked: never fewer than
    // three points, so the check never divides by zero.
    double typed = m_diagram.Plot.HorResolution;
    EntryValueToTake(ReadEntryNumber(m_resolution->GetValue()), 3.0, 8191.0, typed);
    const int points = ClampHorizontalResolution(typed);
    double adapted = 0.0;
    auto* window = dynamic_cast<CUIStatisticalFrame*>(GetParent());
    // The number of points and the power per division have to suit each other, so the window is
    // asked first. With a parent of another kind there is nothing to ask and the count is taken.
    const bool allowed = !window || window->ClampXPowerPerDiv(m_diagram.Axes.XAxes.XAxesPowPerDiv, points, adapted);
    if (allowed)
    {
        m_resolution->SetValue(FormattedWithPoint(wxS("%.0f"), static_cast<double>(points)));
        m_diagram.Plot.HorResolution = points;
    }
    EndEntry(m_resolution);
    EnableApply(true);
}

void CUIStatisticalDiagramDlg::OnGridLinesCheck(wxCommandEvent&)
{
    // A tick is complete in itself, so it is stored at once, without the steps around a text
    // entry.
    m_diagram.Plot.GridLineStatus = m_grid->GetValue();
    EnableApply(true);
}

void CUIStatisticalDiagramDlg::OnWindowNameEnter(wxCommandEvent&)
{
    BeginEntry(m_name);
    wxString name = m_name->GetValue();
    // Trims the right end, then the left, so "  Run 1 " becomes "Run 1". A name of blanks only
    // ends up empty, and the previous name is kept and shown again.
    name.Trim(true).Trim(false);
    if (!name.empty())
        m_diagram.Plot.WindowName = name;
    m_name->SetValue(m_diagram.Plot.WindowName);
    // The title follows the entry at once, before the settings are applied to the window.
    SetTitle(wxS("Diagram Configuration [") + m_diagram.Plot.WindowName + wxS("]"));
    EndEntry(m_name);
    EnableApply(true);
}
} // namespace HvZOR
