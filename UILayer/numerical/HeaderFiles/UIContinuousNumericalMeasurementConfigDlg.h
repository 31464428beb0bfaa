// The measurement configuration of a numerical window: a modeless dialog
// with one column per measurement (channel, measurand, averaging, units,
// resolution, relative display and reference, aux values, duty-cycle
// correction in the continuous-average window, limits).
//
// The dialog edits copies of the window's four measurement entities and
// hands them back on OK and Apply; averaging edits reach the window's
// entity, the channel and a running sensor at once and stay after Cancel.
// Measurements that read one channel keep one averaging setting and one
// duty-cycle correction. GUI thread only.
#pragma once

#include "FocusEventHandler.h"
#include "NumberText.h"
#include "NumericalEntities.h"
#include "UIUnitlessValidation.h"
#include "UIValueFormatter.h"

#include <wx/dialog.h>
#include <wx/timer.h>

class CChannelNode;
class CUIContinuousNumericalFrame;
class wxBookCtrlEvent;
class wxButton;
class wxCheckBox;
class wxChoice;
class wxNotebook;
class wxPanel;
class wxSpinButton;
class wxSpinEvent;
class wxTextCtrl;

class CUIContinuousNumericalMeasurementConfigDlg : public wxDialog
{
public:
    static constexpr int COLUMNS = 4;
    static constexpr int ID_PANEL = 11418;
    static constexpr int ID_NOTEBOOK = 11523;
    static constexpr int ID_REFRESH_TIMER = 6409;
    static constexpr int REFRESH_DELAY_MS = 400;
    // Control ids of measurement 1; measurement i has id - i, except the
    // limit fields (id + i).
    static constexpr int ID_VIEW = 11527;
    static constexpr int ID_CHANNEL = 11569;
    static constexpr int ID_MEASURAND = 11563;
    static constexpr int ID_AUTO = 11552;
    static constexpr int ID_COUNT = 11547;
    static constexpr int ID_ABS_UNIT = 11492;
    static constexpr int ID_REL_UNIT = 11487;
    static constexpr int ID_RESOLUTION = 11482;
    static constexpr int ID_RELATIVE = 11559;
    static constexpr int ID_RESET = 11460;
    static constexpr int ID_REFERENCE = 11499;
    static constexpr int ID_AUX1 = 11475;
    static constexpr int ID_AUX2 = 11470;
    static constexpr int ID_AUX3 = 11465;
    static constexpr int ID_AUX_RESET = 11456;
    static constexpr int ID_CORRECTION = 11542;
    static constexpr int ID_DUTY_CYCLE = 11537;
    static constexpr int ID_UPPER = 11443;
    static constexpr int ID_UPPER_VALUE = 11435;
    static constexpr int ID_LOWER = 11433;
    static constexpr int ID_LOWER_VALUE = 11425;
    static constexpr int ID_BEEP = 11423;

    CUIContinuousNumericalMeasurementConfigDlg(CUIContinuousNumericalFrame* window, bool continuousAverage,
                                               const wxString& title);
    ~CUIContinuousNumericalMeasurementConfigDlg() override;

    // --- What the window calls while the dialog is open ---
    // Copy i = the window's measurement entity i (every field).
    void LoadEntities();
    // Refills the channel lists and the columns.
    void FillChannelChoices();
    // Re-evaluates and refills the columns from the copies.
    void RefreshColumns();
    // Copy i to the defaults (its colour kept), then FillChannelChoices.
    void ResetMeasurement(int index);
    // Shows copy i's averaging count and restarts the refresh timer.
    void ShowAveragingCount(int index);
    // The channel's averaging count changed: copy i takes it (shown when it
    // differs).
    void TakeChannelAveragingCount(int index, int count);
    void SetWindowName(const wxString& name);
    // The window is being destroyed: the dialog no longer touches it.
    void ForgetWindow() { m_window = nullptr; }

    // --- Inspection (tests) ---
    const CUIContinuousNumericalMeasDlgEntity& GetCopy(int index) const { return m_copies[index]; }
    wxNotebook* GetNotebook() const { return m_notebook; }
    wxSpinButton* GetCountSpin(int index) const { return m_columns[index].countSpin; }
    // OK and Apply: true when the apply stopped (the dialog stays open).
    bool ApplyChanges();

private:
    struct SColumn
    {
        wxCheckBox* view = nullptr;
        wxChoice* channel = nullptr;
        wxChoice* measurand = nullptr;
        wxCheckBox* autoBox = nullptr;
        wxTextCtrl* count = nullptr;
        wxSpinButton* countSpin = nullptr;
        wxChoice* absUnit = nullptr;
        wxChoice* relUnit = nullptr;
        wxChoice* resolution = nullptr;
        wxCheckBox* relative = nullptr;
        wxButton* reset = nullptr;
        wxTextCtrl* reference = nullptr;
        wxChoice* aux[3] = {};
        wxButton* auxReset = nullptr;
        wxCheckBox* correction = nullptr;
        wxTextCtrl* dutyCycle = nullptr;
        wxCheckBox* upper = nullptr;
        wxTextCtrl* upperValue = nullptr;
        wxCheckBox* lower = nullptr;
        wxTextCtrl* lowerValue = nullptr;
        wxCheckBox* beep = nullptr;
    };
    enum EShareKind
    {
        SHARE_AVERAGING,
        SHARE_DUTY_CYCLE
    };

    void CreateControls();
    void BindHandlers();
    void FillControls();
    void FillColumn(int i);
    void EnableColumn(int i, bool bound);
    void UpdateMeasurandChoice(int i);
    void UpdateResetButton(int i, bool bound);
    void SetWindowSpinRanges();
    void ShowReference(int i);
    void ShowLimits(int i);
    void WriteField(wxTextCtrl* field, const wxString& text);
    void ShowCount(int i, int count);
    long CountFieldValue(int i) const;

    // The connected node of the column's channel list, or null.
    CChannelNode* ConnectedNode(int i) const;
    bool IsBound(int i) const;
    void TakeChannelSettings(CChannelNode* node, int i);
    void PullSharedSettings(int i, bool pull);
    void PushToSharedChannel(EShareKind kind, int i);
    void ApplyAveragingNow(int i);
    void ReadReferenceEntry(int i);
    void TakeReferenceFromResult(int i);
    void ReadDutyCycle(int i);
    void ReadLimitEntry(int i, bool upper);
    void ReadMeasurand(int i);
    bool TooManyViewed() const;
    bool ResolveDuplicates();
    bool ValidateSelection();
    void EnableApply();

    void OnView(int i);
    void OnChannel(int i);
    void OnMeasurand(int i);
    void OnAuto(int i);
    void OnCountEntry(int i);
    void OnCountStep(int i, int direction, wxSpinEvent& event);
    void OnAbsUnit(int i);
    void OnRelUnit(int i);
    void OnResolution(int i);
    void OnRelative(int i);
    void OnReset(int i);
    void OnAux(int i, int k);
    void OnAuxReset(int i);
    void OnCorrection(int i);
    void OnLimitSwitch(int i);
    void OnOk(wxCommandEvent& event);
    void OnCancel(wxCommandEvent& event);
    void OnApply(wxCommandEvent& event);
    void OnPageChanged(wxBookCtrlEvent& event);
    void OnTimer(wxTimerEvent& event);
    void OnClose(wxCloseEvent& event);
    void OnHelp(wxHelpEvent& event);

    CUIContinuousNumericalFrame* m_window;
    const bool m_continuousAverage;
    int m_currentPage = 0;
    CUIContinuousNumericalMeasDlgEntity m_copies[COLUMNS];
    // The count range of each column's channel; 0..0 when unknown.
    int m_countMinimum[COLUMNS] = {};
    int m_countMaximum[COLUMNS] = {};
    CUIValueFormatter m_formatter;
    CUIUnitlessValidation m_unitless;
    CFocusEventHandler m_focusHandler;
    NumberText m_numberText;
    wxTimer m_refreshTimer;
    wxNotebook* m_notebook = nullptr;
    wxPanel* m_dutyCyclePage = nullptr;
    SColumn m_columns[COLUMNS];
};
