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

#include "NumberText.h"
#include "NumericalConfigDialog.h"
#include "NumericalEntities.h"
#include "UIUnitlessValidation.h"

#include <wx/timer.h>

class CChannelNode;
class wxPanel;
class wxSpinButton;
class wxSpinEvent;

class CUIContinuousNumericalMeasurementConfigDlg : public CNumericalConfigDialog
{
public:
    static constexpr int ID_REFRESH_TIMER = 6409;
    static constexpr int REFRESH_DELAY_MS = 400;
    // Control ids of measurement 1; measurement i has id - i.
    static constexpr int ID_CHANNEL = 11569;
    static constexpr int ID_MEASURAND = 11563;
    static constexpr int ID_AUTO = 11552;
    static constexpr int ID_COUNT = 11547;
    static constexpr int ID_RELATIVE = 11559;
    static constexpr int ID_CORRECTION = 11542;
    static constexpr int ID_DUTY_CYCLE = 11537;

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

    // --- Inspection (tests) ---
    const CUIContinuousNumericalMeasDlgEntity& GetCopy(int index) const { return m_copies[index]; }
    wxSpinButton* GetCountSpin(int index) const { return m_columns[index].countSpin; }
    // OK and Apply: true when the apply stopped (the dialog stays open).
    bool ApplyChanges() override;

private:
    struct SColumn : SValueColumn
    {
        wxChoice* channel = nullptr;
        wxChoice* measurand = nullptr;
        wxCheckBox* autoBox = nullptr;
        wxTextCtrl* count = nullptr;
        wxSpinButton* countSpin = nullptr;
        wxCheckBox* correction = nullptr;
        wxTextCtrl* dutyCycle = nullptr;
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
    void ShowCount(int i, int count);
    long CountFieldValue(int i) const;

    // The connected node of the column's channel list, or null.
    CChannelNode* ConnectedNode(int i) const;
    bool IsBound(int i) const;
    void TakeChannelSettings(CChannelNode* node, int i);
    void PullSharedSettings(int i, bool pull);
    void PushToSharedChannel(EShareKind kind, int i);
    void ApplyAveragingNow(int i);
    void TakeReferenceFromResult(int i);
    void ReadDutyCycle(int i);
    void ReadMeasurand(int i);
    bool ResolveDuplicates();
    bool ValidateSelection();

    void OnChannel(int i);
    void OnMeasurand(int i);
    void OnAuto(int i);
    void OnCountEntry(int i);
    void OnCountStep(int i, int direction, wxSpinEvent& event);
    void OnCorrection(int i);
    void OnTimer(wxTimerEvent& event);

    SValueColumn& ValueColumn(int i) override { return m_columns[i]; }
    SCopyFields CopyFields(int i) override;
    bool TooManyViewed() const override;
    void ShowReference(int i) override;
    void ReadReferenceEntry(int i) override;
    void OnReset(int i) override;
    void OnAuxReset(int i) override;
    void RememberPage(int page) override;

    const bool m_continuousAverage;
    CUIContinuousNumericalMeasDlgEntity m_copies[COLUMNS];
    // The count range of each column's channel; 0..0 when unknown.
    int m_countMinimum[COLUMNS] = {};
    int m_countMaximum[COLUMNS] = {};
    CUIUnitlessValidation m_unitless;
    NumberText m_numberText;
    wxTimer m_refreshTimer;
    wxPanel* m_dutyCyclePage = nullptr;
    SColumn m_columns[COLUMNS];
};
