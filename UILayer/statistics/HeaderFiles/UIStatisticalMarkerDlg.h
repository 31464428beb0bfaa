// The statistics window's marker dialog (modal): the X marker's power
// position, the Y marker's probability (density for PDF(Lin)), the search
// direction of the Y marker and the corner of the value box. It works on a
// copy of the window's marker record; "Apply" and "OK" hand it over with
// ID_STAT_MARKER_DIALOG_APPLY and the move button asks the window with
// ID_STAT_MARKERS_TO_VIEW.
#pragma once

#include "FocusEventHandler.h"
#include "ProgramDialog.h"
#include "StatisticWindowEntities.h"

class wxCheckBox;
class wxChoice;
class wxTextCtrl;

namespace HvZOR
{
enum EStatisticalMarkerDlgId
{
    ID_STATMARK_MOVE_TO_VIEW = 11791,
    ID_STATMARK_RIGHT_POSITION = 11792,
    ID_STATMARK_CORNER = 11796,
    ID_STATMARK_Y_POSITION = 11803,
    ID_STATMARK_X_POSITION = 11804
};

class CUIStatisticalMarkerDlg : public CProgramDialog
{
public:
    CUIStatisticalMarkerDlg(bool pdf, wxWindow* parent, wxWindowID id, const wxString& title,
                            const wxPoint& position, const wxSize& size, long style);
    ~CUIStatisticalMarkerDlg() override;

    void SetMarkerValues(const CUIMarkerEntity& marker, double xMinimum, double xMaximum, double yMinimum,
                         double yMaximum, const wxString& windowName);
    void GetMarkerValues(CUIMarkerEntity& marker) const;
    void SetMarkerPositions(double x, double y);

protected:
    // The sizer's layout with every control at least at its best size.
    void FitLayout() override;

private:
    void CreateControls();
    void TransferValuesToControls();
    wxString FormatY(double value) const;
    wxString FormatX(double value) const;
    void EnableApply(bool enable);
    void Notify(int id);
    // Ends the modal loop with the code (or hides a dialog shown otherwise).
    void Finish(int code);

    void OnApply(wxCommandEvent& event);
    void OnOK(wxCommandEvent& event);
    void OnCancel(wxCommandEvent& event);
    void OnXMarkerPositionEntered(wxCommandEvent& event);
    void OnYMarkerPositionEntered(wxCommandEvent& event);
    void OnTextChanged(wxCommandEvent& event);
    void OnRightPositionClicked(wxCommandEvent& event);
    void OnMoveToViewingArea(wxCommandEvent& event);
    void OnPositionOfValuesSelected(wxCommandEvent& event);
    void OnHelp(wxHelpEvent& event);

    double m_xMinimum = -1e300;
    double m_xMaximum = 1e300;
    double m_yMinimum = -1e300;
    double m_yMaximum = 1e300;
    const bool m_pdf;
    CUIMarkerEntity m_marker;
    CFocusEventHandler m_focusHandler;
    wxTextCtrl* m_xPosition = nullptr;
    wxTextCtrl* m_yPosition = nullptr;
    wxCheckBox* m_rightPosition = nullptr;
    wxChoice* m_corner = nullptr;

    wxDECLARE_EVENT_TABLE();
};
} // namespace HvZOR
