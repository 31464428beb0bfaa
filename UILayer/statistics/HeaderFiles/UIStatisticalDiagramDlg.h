// The statistics window's diagram dialog (modeless): power per division and
// reference division of the X axis, the linear percentage and density Y
// axes, the number of points, the grid and the window name. Every field is
// limited and stored into the dialog's copy on Enter or when it is left; OK
// and Apply hand the copy over with ID_STAT_DIAGRAM_DIALOG_APPLY. The
// reference division and the power per division are checked by the window
// (ID_STAT_CHECK_FOCUS_POINT, ID_STAT_CHECK_POWER_PER_DIV); the end of the
// dialog is told with ID_STAT_DIAGRAM_DIALOG_CLOSED.
#pragma once

#include "FocusEventHandler.h"
#include "ProgramDialog.h"
#include "StatisticWindowEntities.h"

#include <functional>

class wxCheckBox;
class wxNotebook;
class wxSpinCtrl;
class wxSpinEvent;
class wxTextCtrl;

namespace HvZOR
{
enum EStatisticalDiagramDlgId
{
    ID_STATDIAG_NOTEBOOK = 11710,
    ID_STATDIAG_POWER_PER_DIV = 11744,
    ID_STATDIAG_REFERENCE = 11733,
    ID_STATDIAG_CDF_MIN = 11721,
    ID_STATDIAG_CDF_PER_DIV = 11735,
    ID_STATDIAG_PDF_MIN = 11725,
    ID_STATDIAG_PDF_PER_DIV = 11738,
    ID_STATDIAG_RESOLUTION = 11695,
    ID_STATDIAG_GRID = 11703,
    ID_STATDIAG_NAME = 11700
};

class CUIStatisticalDiagramDlg : public CProgramDialog
{
public:
    CUIStatisticalDiagramDlg(wxWindow* parent, int page, wxWindowID id, const wxString& title,
                             const wxPoint& position, const wxSize& size, long style);
    ~CUIStatisticalDiagramDlg() override;

    void SetDiagramEntity(const CUIStatisticalDiagramEntity& diagram, int divisions, float lowestPerDiv,
                          float highestPerDiv, float highestPdfMinimum);
    void EnableYAxisFields(bool linear, bool pdf);
    void GetDiagramEntity(CUIStatisticalDiagramEntity& diagram) const;
    CUIStatisticalDiagramEntity& GetEntity() { return m_diagram; }
    int GetSelectedPage() const;

protected:
    // The frame holds the notebook, the buttons stand in a row below it;
    // where the title needs more width, the frame and the notebook widen.
    void FitLayout() override;

private:
    void CreateControls();
    void UpdateControls(int divisions);
    void EnableApply(bool enable);
    // Sends a notification to the window at once; the event comes back with
    // the window's answer.
    void Ask(wxCommandEvent& event);
    // Detaches the field's focus forwarding for the handler's writes.
    void BeginEntry(wxWindow* field);
    void EndEntry(wxWindow* field);
    void ApplyReferencePosition(int position);

    void OnOk(wxCommandEvent& event);
    void OnApply(wxCommandEvent& event);
    void OnCancel(wxCommandEvent& event);
    void OnClose(wxCloseEvent& event);
    void OnWindowNameEnter(wxCommandEvent& event);
    void OnHorResolutionEnter(wxCommandEvent& event);
    void OnGridLinesCheck(wxCommandEvent& event);
    void OnXPowerDivEnter(wxCommandEvent& event);
    void OnCDFProbDivEnter(wxCommandEvent& event);
    void OnPDFProbDivEnter(wxCommandEvent& event);
    void OnCDFMinEnter(wxCommandEvent& event);
    void OnPDFMinEnter(wxCommandEvent& event);
    void OnReferencePositionEnter(wxCommandEvent& event);
    void OnReferencePositionStep(wxSpinEvent& event);
    void OnReferencePositionText(wxCommandEvent& event);
    void OnTextChanged(wxCommandEvent& event);
    void OnHelp(wxHelpEvent& event);

    CUIStatisticalDiagramEntity m_diagram;
    int m_divisions = StatisticsDivisions;
    float m_lowestPerDiv = 0.001f;
    float m_highestPerDiv = 10.0f;
    float m_highestPdfMinimum = 10000.0f;
    int m_page = 0;
    CFocusEventHandler m_focusHandler;
    wxNotebook* m_notebook = nullptr;
    wxTextCtrl* m_powerPerDiv = nullptr;
    wxSpinCtrl* m_reference = nullptr;
    wxTextCtrl* m_cdfMinimum = nullptr;
    wxTextCtrl* m_cdfPerDiv = nullptr;
    wxTextCtrl* m_pdfMinimum = nullptr;
    wxTextCtrl* m_pdfPerDiv = nullptr;
    wxTextCtrl* m_resolution = nullptr;
    wxCheckBox* m_grid = nullptr;
    wxTextCtrl* m_name = nullptr;
    // Gives the controls, the frame, the buttons and the dialog their sizes.
    std::function<void()> m_fitLayout;

    wxDECLARE_EVENT_TABLE();
};
} // namespace HvZOR
