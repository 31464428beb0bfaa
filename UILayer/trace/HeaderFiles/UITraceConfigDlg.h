// The trace configuration dialog of a trace window: binds the four traces
// to sensor channels and sets, per trace, the measurand, max hold, whether
// it is drawn, averaging and the result families. It edits four working
// copies of the window's trace records; OK and Apply hand them to the
// window (ApplySettings), except averaging, which reaches the window and the
// sensor at once. Modeless, at most one per window.
#pragma once

#include "FocusEventHandler.h"
#include "ProgramDialog.h"
#include "TraceEntities.h"
#include "TraceWindowDialog.h"

#include <memory>
#include <vector>

class CUITraceFrame;
class wxButton;
class wxCheckBox;
class wxComboBox;
class wxSpinCtrl;
class wxSpinEvent;
struct SAvgCountLimits;

class CUITraceConfigDlg : public CProgramDialog, public ITraceWindowDialog
{
public:
    // Control ids by trace (1..4).
    static const int ChannelIds[4];
    static const int MeasurandIds[4];
    static const int MaxHoldIds[4];
    static const int ViewIds[4];
    static const int AveragingIds[4];
    static const int AvgCountIds[4];
    static const int PulseIds[4];
    static const int GateAvgIds[4];
    static const int GatePeakIds[4];
    static const int GatePeakAvgIds[4];
    static const int TimeslotIds[4];
    static constexpr int ERROR_DUPLICATE_CHANNEL = 91;
    static constexpr int INFO_SWR_SHOWN = 420;
    static constexpr int HELP_TOPIC = 6230;

    CUITraceConfigDlg(CUITraceFrame* window, wxWindowID id, const wxString& title,
                      const wxPoint& position = wxDefaultPosition, const wxSize& size = wxDefaultSize,
                      long style = wxDEFAULT_DIALOG_STYLE);
    ~CUITraceConfigDlg() override;

    void SetWindowName(const wxString& name);
    void UpdateAllControls();
    void UpdateAveragingControls();
    void UpdateAveragingCountControls();
    // The sensor of trace i went: the trace is unbound in the dialog.
    void ResetTrace(int trace);
    // The sensor of trace i is back: the trace shows the window's record.
    void TakeTraceBack(int trace);
    void SetAveragingCount(int trace, int count);
    void EnableMeasurementChecks(int trace, bool on);
    // A channel renamed by the main window: the working copy follows.
    void RenameTraceChannel(int trace, const wxString& name);
    // 0 applied, 1 refused (the same channel twice with the same measurand).
    int ApplySettings();
    CUITraceConfigDlgEntity& GetWorkingEntity(int trace) { return *m_pEntities[trace]; }

    void DetachWindow() override { m_pTraceWindow = nullptr; }

private:
    void CreateControls();
    // The table's columns as wide as their widest control needs, lined up
    // from box to box; then the dialog fitted and centred over its window.
    void AlignColumns();
    void LoadEntities();
    void UpdateChannelControls();
    void UpdateMeasurandControls();
    void UpdateMaxHoldControls();
    void UpdateViewControls();
    void UpdateMeasurementChecks();
    void ResetAvgCount(int trace);
    void UpdatePulseCheck(int trace);
    void ClearTraceColumn(int trace);
    void SelectChannel(int trace, const wxString& name);
    void ClampAvgCount(int trace);
    void PropagateAveraging(int trace, bool on);
    void PropagateAvgCount(int trace, int count);
    // The pulse flag of the other traces of the trace's channel, with their boxes.
    void PropagatePulse(int trace, bool on);
    void ApplyAveragingToWindow(int trace);
    int ApplyChannelSelection();
    bool IsBound(int trace) const;
    bool IsNormalMode() const;
    SAvgCountLimits Limits(int trace, bool forArrows) const;
    int TraceOf(int id, const int (&ids)[4]) const;
    int TraceOfObject(const wxObject* object) const;
    void EnableApply(bool enable);

    void OnCancel(wxCommandEvent& event);
    void OnClose(wxCloseEvent& event);
    void OnOK(wxCommandEvent& event);
    void OnApply(wxCommandEvent& event);
    void OnAveragingCheck(wxCommandEvent& event);
    void OnAvgCountSpin(wxSpinEvent& event);
    void OnAvgCountEnter(wxCommandEvent& event);
    void OnChannelSelected(wxCommandEvent& event);
    void OnViewCheck(wxCommandEvent& event);
    void OnMeasurandSelected(wxCommandEvent& event);
    void OnMaxHoldCheck(wxCommandEvent& event);
    void OnResultCheck(wxCommandEvent& event);
    void OnChannelSettingsChanged(wxCommandEvent& event);
    void OnHelp(wxHelpEvent& event);

    wxCheckBox* m_pAveragingCheck[4] = {};
    wxSpinCtrl* m_pAvgCountSpin[4] = {};
    wxButton* m_pApplyButton = nullptr;
    wxButton* m_pCancelButton = nullptr;
    wxButton* m_pOKButton = nullptr;
    // The table's row captions (with the heading "Trace") and its column
    // headings, for AlignColumns.
    std::vector<wxWindow*> m_rowCaptions;
    std::vector<wxWindow*> m_columnHeadings;
    wxCheckBox* m_pTimeslotCheck[4] = {};
    wxCheckBox* m_pGatePeakAvgCheck[4] = {};
    wxCheckBox* m_pGatePeakCheck[4] = {};
    wxCheckBox* m_pGateAvgCheck[4] = {};
    wxCheckBox* m_pPulseCheck[4] = {};
    wxCheckBox* m_pMaxHoldCheck[4] = {};
    wxComboBox* m_pMeasurandCombo[4] = {};
    wxComboBox* m_pChannelCombo[4] = {};
    wxCheckBox* m_pViewCheck[4] = {};
    CUITraceFrame* m_pTraceWindow;
    wxString m_windowName;
    std::unique_ptr<CUITraceConfigDlgEntity> m_pEntities[4];
    CFocusEventHandler m_focusForwarder;

    wxDECLARE_EVENT_TABLE();
};
