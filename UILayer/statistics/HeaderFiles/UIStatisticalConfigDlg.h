// The statistics window's measurement dialog (modeless): which channel feeds
// each of the four slots, their view and marker switches, free run or gate,
// the sample count, the distribution function and the AWGN reference. It
// edits a copy of the window's measurement container; Apply and OK hand the
// copy back through notification ID_STAT_MEAS_DIALOG_APPLY, and its end is
// told with ID_STAT_MEAS_DIALOG_CLOSED.
#pragma once

#include "FocusEventHandler.h"
#include "ProgramDialog.h"
#include "StatisticWindowEntities.h"
#include "StatisticsScaleLimits.h"

#include <array>

class wxButton;
class wxCheckBox;
class wxComboBox;
class wxRadioBox;
class wxTextCtrl;

namespace HvZOR
{
enum EStatisticalConfigDlgId
{
    ID_STATCFG_TOTAL_SAMPLES = 11668,
    ID_STATCFG_DIST_FUNC = 11669,
    ID_STATCFG_REF_CURVE = 11671,
    ID_STATCFG_GATE = 11665,
    ID_STATCFG_XMARKER_FIRST = 11675,
    ID_STATCFG_YMARKER_FIRST = 11679,
    ID_STATCFG_VIEW_FIRST = 11683,
    ID_STATCFG_CHANNEL_FIRST = 11691
};

class CUIStatisticalConfigDlg : public CProgramDialog
{
public:
    CUIStatisticalConfigDlg(wxWindow* parent, wxWindowID id, const wxString& title, const wxPoint& position,
                            const wxSize& size, long style);
    ~CUIStatisticalConfigDlg() override;

    // The sensors' sample-count limits (the window's look-up).
    void SetLimitLookup(StatisticsLimitLookup lookup) { m_lookup = std::move(lookup); }
    void SetMeasContainer(const CUIStatisticMeasEntityContainer& container, const wxArrayString& channelNames,
                          const wxString& windowName);
    // The working copy, with later slots that repeat a channel reset first.
    void GetMeasContainer(CUIStatisticMeasEntityContainer& container);
    void SetWindowName(const wxString& name);
    // Resets later slots that repeat a channel; true (after one error box)
    // when any was reset.
    bool CheckDuplicateChannels();
    const CUIStatisticMeasEntityContainer& GetWorkingCopy() const { return m_container; }

private:
    void CreateControls();
    void FillChannelChoices(const wxArrayString& channelNames);
    void UpdateViewChecks();
    void UpdateMarkerChecks();
    void UpdateAcquisitionControls();
    void UpdateDistributionControls();
    void EnableMarkerChecks();
    void ResetSlot(int slot);
    void EnableApply(bool enable);
    void Notify(int id);

    void OnApply(wxCommandEvent& event);
    void OnOk(wxCommandEvent& event);
    void OnCancel(wxCommandEvent& event);
    void OnClose(wxCloseEvent& event);
    void OnChannelSelected(wxCommandEvent& event);
    void OnViewChecked(wxCommandEvent& event);
    void OnXMarkerChecked(wxCommandEvent& event);
    void OnYMarkerChecked(wxCommandEvent& event);
    void OnTotalSamplesEnter(wxCommandEvent& event);
    void OnTextChanged(wxCommandEvent& event);
    void OnDistributionFunctionChanged(wxCommandEvent& event);
    void OnRefCurveChecked(wxCommandEvent& event);
    void OnGateSelected(wxCommandEvent& event);
    void OnHelp(wxHelpEvent& event);

    CUIStatisticMeasEntityContainer m_container;
    StatisticsLimitLookup m_lookup;
    CFocusEventHandler m_focusHandler;
    std::array<wxComboBox*, 4> m_channels = {};
    std::array<wxCheckBox*, 4> m_views = {};
    std::array<wxCheckBox*, 4> m_xMarkers = {};
    std::array<wxCheckBox*, 4> m_yMarkers = {};
    wxRadioBox* m_gate = nullptr;
    wxTextCtrl* m_totalSamples = nullptr;
    wxComboBox* m_distFunc = nullptr;
    wxCheckBox* m_refCurve = nullptr;

    wxDECLARE_EVENT_TABLE();
};
} // namespace HvZOR
