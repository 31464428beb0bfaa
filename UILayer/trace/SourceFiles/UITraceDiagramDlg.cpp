#include "UITraceDiagramDlg.h"

#include "ColourScheme.h"
#include "FixedLayoutFit.h"
#include "HelpTopic.h"
#include "PulseParams.h"
#include "TimeSlotList.h"
#include "TraceDiagramDlgRules.h"
#include "TraceDisplayOverlays.h"
#include "UITraceDiagDlgEntity.h"
#include "UITraceDisplay.h"
#include "UITraceFrame.h"
#include "ValueEntryText.h"

#include <wx/bitmap.h>
#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/combobox.h>
#include <wx/dcmemory.h>
#include <wx/imaglist.h>
#include <wx/notebook.h>
#include <wx/panel.h>
#include <wx/statbox.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>
#include <wx/valtext.h>

#include <algorithm>
#include <vector>

const int CUITraceDiagramDlg::ViewGateIds[4] = {12041, 12042, 12043, 12044};
const int CUITraceDiagramDlg::MeasureGateIds[4] = {12039, 12038, 12037, 12036};

namespace
{
const wxSize FieldSize(78, 21);
const wxString Units[] = {wxS("dBm, dB"), wxS("Watt, 1"), wxS("dBuV, dB")};
const wxString Resolutions[] = {wxS("0.001"), wxS("0.01"), wxS("0.1"), wxS("1")};

// The node id a tree item stands for.
class CPulseTreeItemData : public wxTreeItemData
{
public:
    explicit CPulseTreeItemData(int id) : m_id(id) {}
    int GetId() const { return m_id; }

private:
    int m_id;
};

// Image index = node state: 0 and 3 a box with a pulse shape, 1 a ticked
// box, 2 an empty box.
wxBitmap PulseStateImage(int state)
{
    wxBitmap bitmap(15, 15);
    wxMemoryDC dc(bitmap);
    dc.SetBackground(*wxWHITE_BRUSH);
    dc.Clear();
    dc.SetPen(wxPen(wxColour(64, 64, 64)));
    dc.SetBrush(*wxWHITE_BRUSH);
    dc.DrawRectangle(1, 1, 13, 13);
    dc.SetPen(wxPen(*wxBLACK, 2));
    if (state == CPulseTreeNode::STATE_CHECKED)
    {
        const wxPoint tick[] = {{3, 7}, {6, 10}, {11, 4}};
        dc.DrawLines(3, tick);
    }
    else if (state != CPulseTreeNode::STATE_UNCHECKED)
    {
        dc.SetPen(wxPen(wxColour(0, 0, 160), 1));
        const wxPoint pulse[] = {{3, 11}, {5, 11}, {5, 4}, {10, 4}, {10, 11}, {12, 11}};
        dc.DrawLines(6, pulse);
    }
    dc.SelectObject(wxNullBitmap);
    return bitmap;
}

int ImageOfState(int state)
{
    return state >= 1 && state <= 3 ? state : 0;
}

wxArrayString PositionItems()
{
    wxArrayString items;
    for (int i = 0; i <= 10; ++i)
        items.Add(wxString::Format(wxS("%d"), i));
    return items;
}

wxTextValidator CharacterValidator(const wxArrayString& characters)
{
    wxTextValidator validator(wxFILTER_INCLUDE_CHAR_LIST);
    validator.SetIncludes(characters);
    return validator;
}
} // namespace

// clang-format off
wxBEGIN_EVENT_TABLE(CUITraceDiagramDlg, CProgramDialog)
    EVT_COMBOBOX(CUITraceDiagramDlg::ID_UNIT_CHOICE, CUITraceDiagramDlg::OnUnitSelected)
    EVT_COMBOBOX(CUITraceDiagramDlg::ID_TABLE_RESOLUTION, CUITraceDiagramDlg::OnTableResolution)
    EVT_TEXT_ENTER(CUITraceDiagramDlg::ID_TIME_PER_DIV, CUITraceDiagramDlg::OnTimePerDiv)
    EVT_TEXT_ENTER(CUITraceDiagramDlg::ID_POWER_PER_DIV, CUITraceDiagramDlg::OnPowerPerDiv)
    EVT_CHECKBOX(CUITraceDiagramDlg::ID_SHOW_REFERENCE, CUITraceDiagramDlg::OnShowReferenceValues)
    EVT_COMBOBOX(CUITraceDiagramDlg::ID_X_REF_POSITION, CUITraceDiagramDlg::OnXReferencePosition)
    EVT_COMBOBOX(CUITraceDiagramDlg::ID_Y_REF_POSITION, CUITraceDiagramDlg::OnYReferencePosition)
    EVT_TEXT_ENTER(CUITraceDiagramDlg::ID_REF_TIME, CUITraceDiagramDlg::OnReferenceTime)
    EVT_TEXT_ENTER(CUITraceDiagramDlg::ID_REF_POWER, CUITraceDiagramDlg::OnReferencePower)
    EVT_CHECKBOX(12041, CUITraceDiagramDlg::OnGateCheck)
    EVT_CHECKBOX(12042, CUITraceDiagramDlg::OnGateCheck)
    EVT_CHECKBOX(12043, CUITraceDiagramDlg::OnGateCheck)
    EVT_CHECKBOX(12044, CUITraceDiagramDlg::OnGateCheck)
    EVT_CHECKBOX(12039, CUITraceDiagramDlg::OnGateCheck)
    EVT_CHECKBOX(12038, CUITraceDiagramDlg::OnGateCheck)
    EVT_CHECKBOX(12037, CUITraceDiagramDlg::OnGateCheck)
    EVT_CHECKBOX(12036, CUITraceDiagramDlg::OnGateCheck)
    EVT_CHECKBOX(CUITraceDiagramDlg::ID_VIEW_TIMESLOTS, CUITraceDiagramDlg::OnViewTimeslots)
    EVT_TEXT_ENTER(CUITraceDiagramDlg::ID_ACTIVE_TIMESLOTS, CUITraceDiagramDlg::OnActiveTimeslots)
    EVT_TEXT_ENTER(CUITraceDiagramDlg::ID_HOR_RESOLUTION, CUITraceDiagramDlg::OnHorResolution)
    EVT_CHECKBOX(CUITraceDiagramDlg::ID_GRID_LINES, CUITraceDiagramDlg::OnGridLines)
    EVT_TEXT_ENTER(CUITraceDiagramDlg::ID_WINDOW_NAME, CUITraceDiagramDlg::OnWindowName)
    EVT_BUTTON(wxID_OK, CUITraceDiagramDlg::OnOK)
    EVT_BUTTON(wxID_CANCEL, CUITraceDiagramDlg::OnCancel)
    EVT_BUTTON(wxID_APPLY, CUITraceDiagramDlg::OnApply)
    EVT_TEXT(CUITraceDiagramDlg::ID_TIME_PER_DIV, CUITraceDiagramDlg::OnTextChanged)
    EVT_TEXT(CUITraceDiagramDlg::ID_POWER_PER_DIV, CUITraceDiagramDlg::OnTextChanged)
    EVT_TEXT(CUITraceDiagramDlg::ID_ACTIVE_TIMESLOTS, CUITraceDiagramDlg::OnTextChanged)
    EVT_TEXT(CUITraceDiagramDlg::ID_HOR_RESOLUTION, CUITraceDiagramDlg::OnTextChanged)
    EVT_TEXT(CUITraceDiagramDlg::ID_WINDOW_NAME, CUITraceDiagramDlg::OnTextChanged)
    EVT_TEXT(CUITraceDiagramDlg::ID_REF_TIME, CUITraceDiagramDlg::OnTextChanged)
    EVT_TEXT(CUITraceDiagramDlg::ID_REF_POWER, CUITraceDiagramDlg::OnTextChanged)
    EVT_TREE_ITEM_COLLAPSING(CUITraceDiagramDlg::ID_PULSE_TREE, CUITraceDiagramDlg::OnTreeItemCollapsing)
    EVT_CLOSE(CUITraceDiagramDlg::OnClose)
    EVT_HELP(wxID_ANY, CUITraceDiagramDlg::OnHelp)
wxEND_EVENT_TABLE()
    // clang-format on

    CUITraceDiagramDlg::CUITraceDiagramDlg(CUITraceFrame* window, wxWindowID id, const wxString& title,
                                           const wxPoint& position, const wxSize& size, long style)
    : CProgramDialog(window, id, title, position, size, style), m_pWindow(window)
{
    m_pCopy.reset(new CUITraceDiagDlgEntity(window));
    *m_pCopy = window->GetDiagramRecord();
    CreateControls();
    FillPulseTree();
    if (HvZOR::CUITraceDisplay* display = window->GetTraceDisplay(); display && display->IsZoomed())
        for (int page : {0, 1, 4})
            m_pNotebook->GetPage(page)->Disable();

    EnableApply(false);
    InitControls();
    for (wxTextCtrl* field : {m_pTimePerDiv, m_pPowerPerDiv, m_pActiveTimeslots, m_pHorResolution,
                              m_pWindowName, m_pRefTime, m_pRefPower})
        m_focusForwarder.Attach(field);
    for (int id : {ID_TIME_PER_DIV, ID_POWER_PER_DIV, ID_ACTIVE_TIMESLOTS, ID_HOR_RESOLUTION, ID_WINDOW_NAME,
                   ID_REF_TIME, ID_REF_POWER})
        Bind(
            wxEVT_COMMAND_KILL_FOCUS,
            [this](wxCommandEvent& event)
            {
                wxCommandEvent enter(wxEVT_TEXT_ENTER, event.GetId());
                enter.SetEventObject(event.GetEventObject());
                ProcessWindowEvent(enter);
            },
            id);
    m_pPulseTree->Bind(wxEVT_LEFT_DOWN, &CUITraceDiagramDlg::OnTreeMouse, this);
    m_pPulseTree->Bind(wxEVT_LEFT_UP, [](wxMouseEvent& event) { event.Skip(); });
    const int page = window->GetDiagramDlgPage();
    if (page >= 0 && page < static_cast<int>(m_pNotebook->GetPageCount()))
        m_pNotebook->SetSelection(page);
    SetTitle(wxS("Diagram Configuration [") + window->GetDiagramRecord().WindowName + wxS("]"));
    // The fields as wide as their longest values (the fixed layout's fit
    // gives the rest their sizes when the dialog is first shown).
    for (wxTextCtrl* field : {m_pRefTime, m_pTimePerDiv})
        WidenFieldFor(field, wxS("-1000.000 s"));
    for (wxTextCtrl* field : {m_pRefPower, m_pPowerPerDiv})
        WidenFieldFor(field, wxS("-100.000 dBuV"));
    EnableApply(false);
    FindWindow(wxID_CANCEL)->SetFocus();
}

CUITraceDiagramDlg::~CUITraceDiagramDlg()
{
    for (wxTextCtrl* field : {m_pTimePerDiv, m_pPowerPerDiv, m_pActiveTimeslots, m_pHorResolution,
                              m_pWindowName, m_pRefTime, m_pRefPower})
        m_focusForwarder.Detach(field);
    if (m_pWindow)
        m_pWindow->ConfigDialogClosed(this);
}

// --- Layout ---

void CUITraceDiagramDlg::CreateControls()
{
    auto* panel = new wxPanel(this, ID_PANEL, wxPoint(0, 0), wxSize(280, 351));
    new wxStaticBox(panel, ID_GROUP, wxEmptyString, wxPoint(5, -2), wxSize(273, 316));
    auto* bookPanel = new wxPanel(panel, ID_NOTEBOOK_PANEL, wxPoint(10, 7), wxSize(261, 302));
    m_pNotebook = new wxNotebook(bookPanel, ID_NOTEBOOK, wxPoint(1, 1), wxSize(259, 300));
    m_pNotebook->AddPage(CreateUnitPage(m_pNotebook), wxS("Unit"));
    m_pNotebook->AddPage(CreateAxesPage(m_pNotebook), wxS("Axes"));
    m_pNotebook->AddPage(CreateGatesPage(m_pNotebook), wxString(wxS("Gates")) + wxS("/") + wxS("Timeslots"));
    m_pNotebook->AddPage(CreatePulsePage(m_pNotebook), wxS("Pulse"));
    m_pNotebook->AddPage(CreatePlotPage(m_pNotebook), wxS("Plot"));
    new wxButton(panel, wxID_OK, wxS("OK"), wxPoint(75, 319), wxSize(60, 25));
    new wxButton(panel, wxID_CANCEL, wxS("Cancel"), wxPoint(142, 319), wxSize(60, 25));
    new wxButton(panel, wxID_APPLY, wxS("Apply"), wxPoint(208, 319), wxSize(60, 25));
}

wxWindow* CUITraceDiagramDlg::CreateUnitPage(wxWindow* book)
{
    auto* page = new wxPanel(book, ID_UNIT_PAGE);
    new wxStaticBox(page, wxID_ANY, wxEmptyString, wxPoint(0, 6), wxSize(247, 75));
    new wxStaticText(page, 12058, wxS("Absolute/Relative"), wxPoint(9, 23));
    m_pUnitChoice = new wxComboBox(page, ID_UNIT_CHOICE, Units[0], wxPoint(160, 23), FieldSize,
                                   wxArrayString(3, Units), wxCB_READONLY);
    new wxStaticText(page, wxID_ANY, wxS("Resolution(Table)"), wxPoint(9, 51));
    m_pTableResolution = new wxComboBox(page, ID_TABLE_RESOLUTION, Resolutions[0], wxPoint(160, 51),
                                        FieldSize, wxArrayString(4, Resolutions), wxCB_READONLY);
    return page;
}

wxWindow* CUITraceDiagramDlg::CreateAxesPage(wxWindow* book)
{
    auto* page = new wxPanel(book, ID_AXES_PAGE);
    const wxArrayString positions = PositionItems();
    wxArrayString powerCharacters = m_powerEntry.GetAcceptedCharacters();
    for (const wxChar* volt : {wxS("V"), wxS("v")})
        if (powerCharacters.Index(volt) != wxNOT_FOUND)
            powerCharacters.Remove(volt);
    auto field = [&](int id, const wxPoint& at, const wxArrayString& characters, unsigned long length)
    {
        auto* text = new wxTextCtrl(page, id, wxEmptyString, at, FieldSize, wxTE_PROCESS_ENTER,
                                    CharacterValidator(characters));
        text->SetMaxLength(length);
        return text;
    };
    new wxStaticBox(page, wxID_ANY, wxS("X Axis"), wxPoint(0, 6), wxSize(248, 103));
    new wxStaticText(page, 12057, wxS("Reference Time"), wxPoint(11, 23));
    m_pRefTime = field(ID_REF_TIME, wxPoint(160, 23), m_timeEntry.GetAcceptedCharacters(), 16);
    new wxStaticText(page, 12056, wxS("Reference Position"), wxPoint(11, 51));
    m_pXRefPosition = new wxComboBox(page, ID_X_REF_POSITION, wxS("0"), wxPoint(160, 51), FieldSize,
                                     positions, wxCB_READONLY);
    new wxStaticText(page, 11829, wxS("Time/Div"), wxPoint(11, 78));
    m_pTimePerDiv = field(ID_TIME_PER_DIV, wxPoint(160, 78), m_timeEntry.GetAcceptedCharacters(), 20);
    new wxStaticBox(page, 11707, wxS("Y Axis"), wxPoint(0, 115), wxSize(248, 110));
    new wxStaticText(page, 12053, wxS("Reference Power"), wxPoint(11, 136));
    m_pRefPower = field(ID_REF_POWER, wxPoint(160, 136), powerCharacters, 16);
    new wxStaticText(page, 12021, wxS("Reference Position"), wxPoint(11, 164));
    m_pYRefPosition = new wxComboBox(page, ID_Y_REF_POSITION, wxS("0"), wxPoint(160, 164), FieldSize,
                                     positions, wxCB_READONLY);
    new wxStaticText(page, 11823, wxS("Power/Div"), wxPoint(11, 192));
    m_pPowerPerDiv = field(ID_POWER_PER_DIV, wxPoint(160, 192), powerCharacters, 20);
    new wxStaticBox(page, wxID_ANY, wxEmptyString, wxPoint(0, 230), wxSize(248, 40));
    new wxStaticText(page, wxID_ANY, wxS("Show Reference Values"), wxPoint(11, 245));
    m_pShowReference = new wxCheckBox(page, ID_SHOW_REFERENCE, wxEmptyString, wxPoint(160, 245));
    return page;
}

wxWindow* CUITraceDiagramDlg::CreateGatesPage(wxWindow* book)
{
    auto* page = new wxPanel(book, ID_GATES_PAGE);
    new wxStaticBox(page, 12050, wxS("Gates"), wxPoint(0, 9), wxSize(248, 79));
    const int labelIds[4] = {12048, 12047, 12046, 12045};
    const int labelX[4] = {91, 133, 176, 217};
    const int boxX[4] = {88, 130, 173, 214};
    for (int g = 0; g < 4; ++g)
    {
        new wxStaticText(page, labelIds[g], wxString::Format(wxS("%d"), g + 1), wxPoint(labelX[g], 18));
        m_pViewGate[g] = new wxCheckBox(page, ViewGateIds[g], wxEmptyString, wxPoint(boxX[g], 34));
        m_pMeasureGate[g] = new wxCheckBox(page, MeasureGateIds[g], wxEmptyString, wxPoint(boxX[g], 62));
    }
    new wxStaticText(page, 11802, wxS("View"), wxPoint(10, 34));
    new wxStaticText(page, 12040, wxS("Measure"), wxPoint(10, 62));
    new wxStaticBox(page, 12049, wxS("Timeslots"), wxPoint(0, 99), wxSize(248, 79));
    new wxStaticText(page, 12035, wxS("View"), wxPoint(11, 120));
    m_pViewTimeslots = new wxCheckBox(page, ID_VIEW_TIMESLOTS, wxEmptyString, wxPoint(90, 120));
    new wxStaticText(page, 11828, wxS("Measure"), wxPoint(11, 143));
    // The list's characters: digits, "-" and ";".
    m_pActiveTimeslots =
        new wxTextCtrl(page, ID_ACTIVE_TIMESLOTS, wxEmptyString, wxPoint(90, 143), FieldSize,
                       wxTE_PROCESS_ENTER, CharacterValidator(MakeCharacterList(wxS("0123456789-;"))));
    m_pActiveTimeslots->SetMaxLength(20);
    return page;
}

wxWindow* CUITraceDiagramDlg::CreatePulsePage(wxWindow* book)
{
    auto* page = new wxPanel(book, ID_PULSE_PAGE);
    new wxStaticBox(page, ID_PULSE_GROUP, wxEmptyString, wxPoint(0, 4), wxSize(248, 269));
    m_pPulseTree = new wxTreeCtrl(page, ID_PULSE_TREE, wxPoint(5, 16), wxSize(236, 250), wxTR_HAS_BUTTONS);
    m_pPulseTree->SetFont(CColourScheme::GetScheme()->GetFont(1));
    auto* images = new wxImageList(15, 15, true, 4);
    for (int state : {0, 1, 2, 3})
        images->Add(PulseStateImage(state));
    m_pPulseTree->AssignImageList(images);
    return page;
}

wxWindow* CUITraceDiagramDlg::CreatePlotPage(wxWindow* book)
{
    auto* page = new wxPanel(book, ID_PLOT_PAGE);
    new wxStaticBox(page, 12028, wxEmptyString, wxPoint(2, 8), wxSize(246, 172));
    new wxStaticText(page, 12023, wxS("Horiz. Resolution"), wxPoint(10, 29));
    m_pHorResolution = new wxTextCtrl(page, ID_HOR_RESOLUTION, wxEmptyString, wxPoint(160, 25),
                                      wxSize(78, 19), wxTE_PROCESS_ENTER,
                                      CharacterValidator(m_unitlessEntry.GetUnsignedIntegerCharacters()));
    m_pHorResolution->SetMaxLength(4);
    new wxStaticText(page, 11818, wxS("Grid Lines"), wxPoint(10, 52));
    m_pGridLines = new wxCheckBox(page, ID_GRID_LINES, wxEmptyString, wxPoint(160, 52));
    new wxStaticText(page, 12026, wxS("Name"), wxPoint(10, 77));
    m_pWindowName = new wxTextCtrl(page, ID_WINDOW_NAME, wxEmptyString, wxPoint(118, 75), wxSize(120, 21),
                                   wxTE_PROCESS_ENTER);
    m_pWindowName->SetMaxLength(50);
    return page;
}

// --- Pulse tree ---

void CUITraceDiagramDlg::FillPulseTree()
{
    m_pPulseTree->DeleteAllItems();
    const wxTreeItemId root = m_pPulseTree->AddRoot(wxEmptyString, 0, 0);
    const CPulseTreeNode& node = m_pCopy->PulseTree;
    const int image = ImageOfState(node.GetState());
    const wxTreeItemId item =
        m_pPulseTree->AppendItem(root, node.GetName(), image, image, new CPulseTreeItemData(node.GetId()));
    AppendPulseChildren(item, node);
    m_pPulseTree->ExpandAll();
}

void CUITraceDiagramDlg::AppendPulseChildren(const wxTreeItemId& parent, const CPulseTreeNode& node)
{
    for (const auto& child : node.GetChildren())
    {
        const int image = ImageOfState(child->GetState());
        const wxTreeItemId item = m_pPulseTree->AppendItem(parent, child->GetName(), image, image,
                                                           new CPulseTreeItemData(child->GetId()));
        AppendPulseChildren(item, *child);
    }
}

void CUITraceDiagramDlg::RefreshPulseImages(const wxTreeItemId& item)
{
    if (auto* data = dynamic_cast<CPulseTreeItemData*>(m_pPulseTree->GetItemData(item)))
        if (const CPulseTreeNode* node = FindPulseNodeById(m_pCopy->PulseTree, data->GetId()))
        {
            const int image = ImageOfState(node->GetState());
            m_pPulseTree->SetItemImage(item, image, wxTreeItemIcon_Normal);
            m_pPulseTree->SetItemImage(item, image, wxTreeItemIcon_Selected);
        }
    wxTreeItemIdValue cookie;
    for (wxTreeItemId child = m_pPulseTree->GetFirstChild(item, cookie); child.IsOk();
         child = m_pPulseTree->GetNextChild(item, cookie))
        RefreshPulseImages(child);
}

void CUITraceDiagramDlg::ClickPulseItem(const wxTreeItemId& item)
{
    EnableApply(true);
    auto* data = dynamic_cast<CPulseTreeItemData*>(m_pPulseTree->GetItemData(item));
    if (!data)
        return;
    CPulseTreeNode* node = FindPulseNodeById(m_pCopy->PulseTree, data->GetId());
    if (!node || node->GetState() == CPulseTreeNode::STATE_NO_CHECKBOX)
        return;
    ApplyPulseState(*node, NextPulseState(node->GetState(), node->GetDiagramFlag()));
    RefreshPulseImages(item);
}

void CUITraceDiagramDlg::OnTreeMouse(wxMouseEvent& event)
{
    int flags = 0;
    const wxTreeItemId item = m_pPulseTree->HitTest(event.GetPosition(), flags);
    if (item.IsOk() && (flags & (wxTREE_HITTEST_ONITEMICON | wxTREE_HITTEST_ONITEMLABEL)))
        ClickPulseItem(item);
    event.Skip();
}

void CUITraceDiagramDlg::OnTreeItemCollapsing(wxTreeEvent& event)
{
    if (event.GetItem() == m_pPulseTree->GetRootItem())
        event.Veto();
}

// --- Loading ---

bool CUITraceDiagramDlg::IsSwrShown() const
{
    return m_pWindow && m_pWindow->GetMathState() == 2;
}

wxString CUITraceDiagramDlg::FormatPowerValue(double value)
{
    const wxString unit = m_pCopy->YAxis.GetUnit();
    wxString text;
    if (unit == DiagramUnitWatt && IsSwrShown())
        m_powerEntry.FormatNumber(value, text);
    else if (unit == DiagramUnitWatt)
        m_powerEntry.FormatPowerText(unit, false, value, text);
    else
        m_powerEntry.FormatPower(unit, false, value, text);
    return text;
}

void CUITraceDiagramDlg::WriteEntry(wxTextCtrl* field, const wxString& text)
{
    field->ChangeValue(text);
}

void CUITraceDiagramDlg::RefreshYAxisFields()
{
    WriteEntry(m_pPowerPerDiv, FormatPowerValue(m_pCopy->YAxis.GetValPerDiv()));
    WriteEntry(m_pRefPower, FormatPowerValue(m_pCopy->YAxis.GetFocusPointValue()));
    m_pYRefPosition->SetSelection(m_pCopy->YAxis.GetFocusPointPos());
}

void CUITraceDiagramDlg::InitControls()
{
    if (!m_pWindow)
        return;
    const CUITraceDiagDlgEntity& window = m_pWindow->GetDiagramRecord();
    wxString text;
    m_timeEntry.FormatTime(window.XAxis.GetValPerDiv(), text);
    WriteEntry(m_pTimePerDiv, text);
    m_timeEntry.FormatTime(window.XAxis.GetFocusPointValue(), text);
    WriteEntry(m_pRefTime, text);
    m_pXRefPosition->SetSelection(window.XAxis.GetFocusPointPos());
    if (IsSwrShown())
    {
        m_pCopy->YAxis.SetUnit(DiagramUnitWatt);
        m_pWindow->GetDiagramRecord().YAxis.SetUnit(DiagramUnitWatt);
        m_pUnitChoice->Disable();
    }
    m_pUnitChoice->SetStringSelection(m_pWindow->GetDiagramRecord().YAxis.GetUnit());
    RefreshYAxisFields();
    m_pTableResolution->SetSelection(window.Resolution);
    m_pShowReference->SetValue(window.ShowFocusValue);
    for (int g = 0; g < 4; ++g)
    {
        m_pViewGate[g]->SetValue(window.ViewGate[g]);
        m_pMeasureGate[g]->SetValue(window.GateActive[g]);
    }
    m_pViewTimeslots->SetValue(window.TimeSlotViewable);
    WriteEntry(m_pActiveTimeslots, window.ActiveTimeSlots);
    WriteEntry(m_pHorResolution, wxString::Format(wxS("%ld"), static_cast<long>(window.GetHorResolution())));
    WriteEntry(m_pWindowName, window.WindowName);
    m_pGridLines->SetValue(window.GridViewable);
}

void CUITraceDiagramDlg::UpdateAxisValues()
{
    if (!m_pWindow)
        return;
    const CAxisAttribute& axis = m_pWindow->GetDiagramRecord().XAxis;
    m_pCopy->XAxis.SetScale(axis.GetFocusPointPos(), axis.GetFocusPointValue(), axis.GetValPerDiv());
    wxString text;
    m_timeEntry.FormatTime(axis.GetValPerDiv(), text);
    WriteEntry(m_pTimePerDiv, text);
    m_timeEntry.FormatTime(axis.GetFocusPointValue(), text);
    WriteEntry(m_pRefTime, text);
    m_pXRefPosition->SetSelection(axis.GetFocusPointPos());
}

void CUITraceDiagramDlg::UpdateYAxisFromFrame()
{
    if (!m_pWindow)
        return;
    const CUITraceDiagDlgEntity& window = m_pWindow->GetDiagramRecord();
    const CAxisAttribute& axis = window.YAxis;
    m_pCopy->YAxis.SetUnit(axis.GetUnit());
    m_pCopy->YAxis.SetScale(axis.GetFocusPointPos(), axis.GetFocusPointValue(), axis.GetValPerDiv());
    // The window may have switched between power and SWR meanwhile, storing
    // the scale it left: an Apply hands the stores back as they are now.
    m_pCopy->YAxisDbm = window.YAxisDbm;
    m_pCopy->YAxisDbuv = window.YAxisDbuv;
    m_pCopy->YAxisRatio = window.YAxisRatio;
    m_pCopy->YAxisWatt = window.YAxisWatt;
    if (m_pUnitChoice)
    {
        m_pUnitChoice->SetStringSelection(axis.GetUnit());
        m_pUnitChoice->Enable(!IsSwrShown());
    }
    RefreshYAxisFields();
}

void CUITraceDiagramDlg::UpdateHorResolution()
{
    if (!m_pWindow)
        return;
    m_pCopy->SetHorResolution(m_pWindow->GetDiagramRecord().GetHorResolution());
    WriteEntry(m_pHorResolution,
               wxString::Format(wxS("%ld"), static_cast<long>(m_pCopy->GetHorResolution())));
}

void CUITraceDiagramDlg::EnableApply(bool enable)
{
    EnableDialogControl(this, wxID_APPLY, enable);
}

// --- Entries ---

void CUITraceDiagramDlg::OnReferenceTime(wxCommandEvent&)
{
    EnableApply(true);
    m_focusForwarder.Detach(m_pRefTime);
    const int position = m_pCopy->XAxis.GetFocusPointPos();
    double minimum = m_pCopy->XAxis.GetFocusPointValue();
    double maximum = minimum;
    if (m_pWindow)
        m_pWindow->GetReferenceTimeRange(position, m_pCopy->XAxis.GetValPerDiv(), minimum, maximum);
    double seconds = 0.0;
    if (EntryValueToTake(m_timeEntry.ReadTime(m_pRefTime->GetValue()), minimum, maximum, seconds))
        m_pCopy->XAxis.SetFocusPoint(position, LimitEntryToRange(seconds, minimum, maximum));
    wxString text;
    m_timeEntry.FormatTime(m_pCopy->XAxis.GetFocusPointValue(), text);
    WriteEntry(m_pRefTime, text);
    m_focusForwarder.Attach(m_pRefTime);
    Refresh();
}

void CUITraceDiagramDlg::OnTimePerDiv(wxCommandEvent&)
{
    EnableApply(true);
    m_focusForwarder.Detach(m_pTimePerDiv);
    double seconds = 0.0;
    if (m_pWindow && EntryValueToTake(m_timeEntry.ReadTime(m_pTimePerDiv->GetValue()),
                                      m_pWindow->GetMinTimePerDiv(), m_pWindow->GetMaxTimePerDiv(), seconds))
    {
        m_pWindow->ClampTimePerDiv(seconds);
        m_pCopy->XAxis.SetValPerDiv(seconds);
    }
    wxString text;
    m_timeEntry.FormatTime(m_pCopy->XAxis.GetValPerDiv(), text);
    WriteEntry(m_pTimePerDiv, text);
    m_focusForwarder.Attach(m_pTimePerDiv);
    Refresh();
}

void CUITraceDiagramDlg::OnReferencePower(wxCommandEvent&)
{
    EnableApply(true);
    m_focusForwarder.Detach(m_pRefPower);
    const wxString unit = m_pCopy->YAxis.GetUnit();
    double value = 0.0;
    SDiagramPowerLimits limits;
    if (GetDiagramPowerLimits(unit, IsSwrShown(), limits) &&
        EntryValueToTake(m_powerEntry.ReadPower(unit, m_pRefPower->GetValue()), limits.Lower, limits.Upper,
                         value))
    {
        value = ClampDiagramReferencePower(value, m_pCopy->YAxis.GetFocusPointPos(),
                                           m_pCopy->YAxis.GetValPerDiv(), limits);
        m_pCopy->YAxis.SetFocusPoint(m_pCopy->YAxis.GetFocusPointPos(), value);
    }
    WriteEntry(m_pRefPower, FormatPowerValue(m_pCopy->YAxis.GetFocusPointValue()));
    m_focusForwarder.Attach(m_pRefPower);
}

void CUITraceDiagramDlg::OnPowerPerDiv(wxCommandEvent&)
{
    EnableApply(true);
    m_focusForwarder.Detach(m_pPowerPerDiv);
    const wxString unit = m_pCopy->YAxis.GetUnit();
    double value = 0.0;
    SDiagramPowerLimits limits;
    if (GetDiagramPowerLimits(unit, IsSwrShown(), limits) &&
        EntryValueToTake(
            m_powerEntry.ReadPower(unit, m_pPowerPerDiv->GetValue()), limits.SmallestPerDiv,
            GetMaxPowerPerDiv(m_pCopy->YAxis.GetFocusPointValue(), m_pCopy->YAxis.GetFocusPointPos(), limits),
            value))
    {
        value = ClampDiagramPowerPerDiv(value, m_pCopy->YAxis.GetFocusPointValue(),
                                        m_pCopy->YAxis.GetFocusPointPos(), limits);
        m_pCopy->YAxis.SetValPerDiv(value);
    }
    WriteEntry(m_pPowerPerDiv, FormatPowerValue(m_pCopy->YAxis.GetValPerDiv()));
    m_focusForwarder.Attach(m_pPowerPerDiv);
}

void CUITraceDiagramDlg::OnHorResolution(wxCommandEvent&)
{
    EnableApply(true);
    m_focusForwarder.Detach(m_pHorResolution);
    double points = 0.0;
    if (!EntryValueToTake(m_unitlessEntry.ReadWholeNumber(m_pHorResolution->GetValue()), -1.0, 1000000.0,
                          points))
    {
        WriteEntry(m_pHorResolution, wxString::Format(wxS("%d"), m_pCopy->GetHorResolution()));
        m_pHorResolution->SetFocus();
    }
    else
    {
        m_pCopy->SetHorResolution(static_cast<int>(LimitEntryToRange(points, -1.0, 1000000.0)));
        WriteEntry(m_pHorResolution,
                   wxString::Format(wxS("%ld"), static_cast<long>(m_pCopy->GetHorResolution())));
    }
    m_focusForwarder.Attach(m_pHorResolution);
}

void CUITraceDiagramDlg::OnWindowName(wxCommandEvent&)
{
    EnableApply(true);
    m_focusForwarder.Detach(m_pWindowName);
    const wxString text = m_pWindowName->GetValue();
    wxString stripped = text;
    stripped.Trim(false);
    if (!stripped.empty())
        m_pCopy->WindowName = text;
    WriteEntry(m_pWindowName, m_pCopy->WindowName);
    m_focusForwarder.Attach(m_pWindowName);
}

void CUITraceDiagramDlg::OnActiveTimeslots(wxCommandEvent&)
{
    EnableApply(true);
    m_focusForwarder.Detach(m_pActiveTimeslots);
    wxString text;
    for (wxUniChar c : m_pActiveTimeslots->GetValue())
        text += c.IsAscii() ? c : wxUniChar('_');
    if (ValidateTimeSlotList(text))
    {
        WriteEntry(m_pActiveTimeslots, m_pCopy->ActiveTimeSlots);
        m_pActiveTimeslots->SetFocus();
    }
    else
    {
        int count = 0;
        wxString normal;
        FormatTimeSlotList(text, &count, normal);
        // The display takes the count only together with the slots it
        // counts, so its table never reads past the list it holds.
        if (HvZOR::CUITraceDisplay* display = m_pWindow ? m_pWindow->GetTraceDisplay() : nullptr)
        {
            wxArrayInt slots;
            ParseSlotList(normal, slots);
            std::vector<int> values(slots.begin(), slots.end());
            display->SetSelectedTimeSlots(values.data(), static_cast<int>(values.size()));
        }
        if (!normal.empty())
            m_pCopy->ActiveTimeSlots = normal;
        WriteEntry(m_pActiveTimeslots, m_pCopy->ActiveTimeSlots);
    }
    m_focusForwarder.Attach(m_pActiveTimeslots);
}

// --- Choices and boxes ---

void CUITraceDiagramDlg::OnUnitSelected(wxCommandEvent&)
{
    EnableApply(true);
    if (!m_pWindow)
        return;
    m_pWindow->StorePowerAxisPerUnit(m_pCopy.get(), nullptr);
    m_pCopy->YAxis.SetUnit(m_pUnitChoice->GetStringSelection());
    m_pWindow->StorePowerAxisPerUnit(nullptr, m_pCopy.get());
    RefreshYAxisFields();
}

void CUITraceDiagramDlg::OnTableResolution(wxCommandEvent&)
{
    EnableApply(true);
    m_pCopy->Resolution = m_pTableResolution->GetSelection();
}

void CUITraceDiagramDlg::OnShowReferenceValues(wxCommandEvent&)
{
    EnableApply(true);
    m_pCopy->ShowFocusValue = m_pShowReference->GetValue();
}

void CUITraceDiagramDlg::OnXReferencePosition(wxCommandEvent&)
{
    EnableApply(true);
    m_pCopy->XAxis.SetFocusPoint(m_pXRefPosition->GetSelection(), m_pCopy->XAxis.GetFocusPointValue());
}

void CUITraceDiagramDlg::OnYReferencePosition(wxCommandEvent&)
{
    EnableApply(true);
    const int position = m_pYRefPosition->GetSelection();
    const double value = m_pCopy->YAxis.GetFocusPointValue();
    SDiagramPowerLimits limits;
    if (GetDiagramPowerLimits(m_pCopy->YAxis.GetUnit(), IsSwrShown(), limits) &&
        !IsYReferencePositionAllowed(value, m_pCopy->YAxis.GetValPerDiv(), position, limits))
    {
        m_pYRefPosition->SetSelection(m_pCopy->YAxis.GetFocusPointPos());
        return;
    }
    m_pCopy->YAxis.SetFocusPoint(position, value);
}

void CUITraceDiagramDlg::OnGateCheck(wxCommandEvent& event)
{
    EnableApply(true);
    for (int g = 0; g < 4; ++g)
    {
        if (event.GetId() == ViewGateIds[g])
            m_pCopy->ViewGate[g] = m_pViewGate[g]->GetValue();
        if (event.GetId() == MeasureGateIds[g])
            m_pCopy->GateActive[g] = m_pMeasureGate[g]->GetValue();
    }
}

void CUITraceDiagramDlg::OnViewTimeslots(wxCommandEvent&)
{
    EnableApply(true);
    m_pCopy->TimeSlotViewable = m_pViewTimeslots->GetValue();
}

void CUITraceDiagramDlg::OnGridLines(wxCommandEvent&)
{
    EnableApply(true);
    m_pCopy->GridViewable = m_pGridLines->GetValue();
}

void CUITraceDiagramDlg::OnTextChanged(wxCommandEvent&)
{
    EnableApply(true);
}

// --- Applying ---

void CUITraceDiagramDlg::ConvertTriggerMarks()
{
    m_pWindow->ConvertTriggerLevelMarks(m_pWindow->GetDiagramRecord().YAxis.GetUnit(),
                                        m_pCopy->YAxis.GetUnit());
}

void CUITraceDiagramDlg::ApplySettings()
{
    if (!m_pWindow)
        return;
    CUITraceDiagDlgEntity& window = m_pWindow->GetDiagramRecord();
    if (m_pCopy->YAxis.GetUnit() != window.YAxis.GetUnit())
        m_pCopy->YUnitChanged = true;
    ConvertTriggerMarks();
    window.UpdateFrom(*m_pCopy);
    if (!m_pWindow)
        return;
    m_pWindow->SetDiagramDlgPage(m_pNotebook->GetSelection());
    m_pWindow->SetTaskModified(true);
    if (HvZOR::CUITraceDisplay* display = m_pWindow->GetTraceDisplay())
        display->UpdateGateTooShortFlags();
    SetTitle(wxS("Diagram Configuration [") + window.WindowName + wxS("]"));
    m_pCopy->YUnitChanged = false;
}

void CUITraceDiagramDlg::OnOK(wxCommandEvent&)
{
    ApplySettings();
    Destroy();
}

void CUITraceDiagramDlg::OnApply(wxCommandEvent&)
{
    ApplySettings();
    EnableApply(false);
}

void CUITraceDiagramDlg::OnCancel(wxCommandEvent&)
{
    Destroy();
}

void CUITraceDiagramDlg::OnClose(wxCloseEvent&)
{
    Destroy();
}

void CUITraceDiagramDlg::OnHelp(wxHelpEvent&)
{
    ShowHelpTopic(HELP_TOPIC);
}
