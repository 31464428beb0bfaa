// The diagram configuration dialog of a trace window: units and scales of
// the axes, the tables' resolution, gates and time slots, the pulse
// parameters, the horizontal resolution, grid lines and the window name.
// Every control writes into the dialog's own copy of the window's diagram
// record at once; OK and Apply hand the copy to the window. Modeless, at
// most one per window.
#pragma once

#include "FocusEventHandler.h"
#include "ProgramDialog.h"
#include "TraceWindowDialog.h"
#include "UIPowerValidation.h"
#include "UITimeValidation.h"
#include "UIUnitlessValidation.h"

#include <wx/treectrl.h>

#include <memory>

class CPulseTreeNode;
class CUITraceDiagDlgEntity;
class CUITraceFrame;
class wxCheckBox;
class wxComboBox;
class wxNotebook;
class wxTextCtrl;

class CUITraceDiagramDlg : public CProgramDialog, public ITraceWindowDialog
{
public:
    enum EControlId
    {
        ID_PANEL = 11878,
        ID_GROUP = 12063,
        ID_NOTEBOOK_PANEL = 12062,
        ID_NOTEBOOK = 12061,
        ID_UNIT_PAGE = 12020,
        ID_UNIT_CHOICE = 12059,
        ID_TABLE_RESOLUTION = 12019,
        ID_AXES_PAGE = 12060,
        ID_REF_TIME = 12016,
        ID_X_REF_POSITION = 12017,
        ID_TIME_PER_DIV = 12055,
        ID_REF_POWER = 12015,
        ID_Y_REF_POSITION = 12018,
        ID_POWER_PER_DIV = 12054,
        ID_SHOW_REFERENCE = 12014,
        ID_GATES_PAGE = 12051,
        ID_VIEW_TIMESLOTS = 12033,
        ID_ACTIVE_TIMESLOTS = 12031,
        ID_PULSE_PAGE = 12013,
        ID_PULSE_GROUP = 12012,
        ID_PULSE_TREE = 12011,
        ID_PLOT_PAGE = 12030,
        ID_HOR_RESOLUTION = 12022,
        ID_GRID_LINES = 11819,
        ID_WINDOW_NAME = 12027
    };
    static const int ViewGateIds[4];
    static const int MeasureGateIds[4];
    static constexpr int HELP_TOPIC = 6250;

    CUITraceDiagramDlg(CUITraceFrame* window, wxWindowID id, const wxString& title,
                       const wxPoint& position = wxDefaultPosition, const wxSize& size = wxDefaultSize,
                       long style = wxCAPTION | wxSYSTEM_MENU | wxCLOSE_BOX);
    ~CUITraceDiagramDlg() override;

    // The window's time axis, power axis or trace points changed elsewhere.
    void UpdateAxisValues();
    void UpdateYAxisFromFrame();
    void UpdateHorResolution();
    // Hands the copy to the window (OK and Apply).
    void ApplySettings();
    const CUITraceDiagDlgEntity& GetCopy() const { return *m_pCopy; }
    wxTreeCtrl* GetPulseTree() const { return m_pPulseTree; }
    // A click on the item's check box (what the left button does).
    void ClickPulseItem(const wxTreeItemId& item);

    void DetachWindow() override { m_pWindow = nullptr; }

private:
    void CreateControls();
    wxWindow* CreateUnitPage(wxWindow* book);
    wxWindow* CreateAxesPage(wxWindow* book);
    wxWindow* CreateGatesPage(wxWindow* book);
    wxWindow* CreatePulsePage(wxWindow* book);
    wxWindow* CreatePlotPage(wxWindow* book);
    void FillPulseTree();
    void AppendPulseChildren(const wxTreeItemId& parent, const CPulseTreeNode& node);
    void RefreshPulseImages(const wxTreeItemId& item);
    void InitControls();
    void RefreshYAxisFields();
    wxString FormatPowerValue(double value);
    bool IsSwrShown() const;
    void WriteEntry(wxTextCtrl* field, const wxString& text);
    void EnableApply(bool enable);
    void ConvertTriggerMarks();

    void OnUnitSelected(wxCommandEvent& event);
    void OnTableResolution(wxCommandEvent& event);
    void OnTimePerDiv(wxCommandEvent& event);
    void OnPowerPerDiv(wxCommandEvent& event);
    void OnShowReferenceValues(wxCommandEvent& event);
    void OnXReferencePosition(wxCommandEvent& event);
    void OnYReferencePosition(wxCommandEvent& event);
    void OnReferenceTime(wxCommandEvent& event);
    void OnReferencePower(wxCommandEvent& event);
    void OnGateCheck(wxCommandEvent& event);
    void OnViewTimeslots(wxCommandEvent& event);
    void OnActiveTimeslots(wxCommandEvent& event);
    void OnHorResolution(wxCommandEvent& event);
    void OnGridLines(wxCommandEvent& event);
    void OnWindowName(wxCommandEvent& event);
    void OnOK(wxCommandEvent& event);
    void OnCancel(wxCommandEvent& event);
    void OnApply(wxCommandEvent& event);
    void OnTextChanged(wxCommandEvent& event);
    void OnTreeItemCollapsing(wxTreeEvent& event);
    void OnTreeMouse(wxMouseEvent& event);
    void OnClose(wxCloseEvent& event);
    void OnHelp(wxHelpEvent& event);

    CUITraceFrame* m_pWindow;
    std::unique_ptr<CUITraceDiagDlgEntity> m_pCopy;
    CUITimeValidation m_timeEntry;
    CUIPowerValidation m_powerEntry;
    CUIUnitlessValidation m_unitlessEntry;
    CFocusEventHandler m_focusForwarder;
    wxNotebook* m_pNotebook = nullptr;
    wxComboBox* m_pUnitChoice = nullptr;
    wxComboBox* m_pTableResolution = nullptr;
    wxTextCtrl* m_pRefTime = nullptr;
    wxComboBox* m_pXRefPosition = nullptr;
    wxTextCtrl* m_pTimePerDiv = nullptr;
    wxTextCtrl* m_pRefPower = nullptr;
    wxComboBox* m_pYRefPosition = nullptr;
    wxTextCtrl* m_pPowerPerDiv = nullptr;
    wxCheckBox* m_pShowReference = nullptr;
    wxCheckBox* m_pViewGate[4] = {};
    wxCheckBox* m_pMeasureGate[4] = {};
    wxCheckBox* m_pViewTimeslots = nullptr;
    wxTextCtrl* m_pActiveTimeslots = nullptr;
    wxTreeCtrl* m_pPulseTree = nullptr;
    wxTextCtrl* m_pHorResolution = nullptr;
    wxCheckBox* m_pGridLines = nullptr;
    wxTextCtrl* m_pWindowName = nullptr;

    wxDECLARE_EVENT_TABLE();
};
