// The time-slot dialog: the global time-slot record (slot count, nominal
// width, exclusions, fence, lock). Each commit keeps the fields consistent
// (TimeslotSettingsPlan.h), the nominal width also within the range of the
// sensor of an active time-slot window. OK and Apply refuse a width out of
// that range (error 96, nothing stored or sent, the dialog stays); otherwise
// they store the record field by field, configure that sensor, and tell the
// active window the new count (NOTIFY_TIMESLOT_COUNT) and, when it changed,
// the new width (NOTIFY_TIMESLOT_WIDTH). Modal, GUI thread only; built on
// the settings-dialog frame.
#pragma once

#include "GlobalConfig.h"
#include "SettingsDialog.h"
#include "TimeslotSettingsPlan.h"
#include "UITimeValidation.h"
#include "UIUnitlessValidation.h"

class wxCheckBox;
class wxStaticText;
class wxTextCtrl;

enum ETimeslotDlgId
{
    TIMESLOTDLG_LOCKED = 11371,
    TIMESLOTDLG_LOCKED_LABEL = 11372,
    TIMESLOTDLG_FENCE_LENGTH = 11373,
    TIMESLOTDLG_FENCE_START = 11375,
    TIMESLOTDLG_FENCE_ACTIVE = 11377,
    TIMESLOTDLG_EXCLUDE_FROM_END = 11379,
    TIMESLOTDLG_EXCLUDE_FROM_START = 11381,
    TIMESLOTDLG_NOMINAL_WIDTH = 11383,
    TIMESLOTDLG_COUNT = 11385
};

class CUITimeslotDlg : public CUISettingsDialog
{
public:
    CUITimeslotDlg(wxWindow* parent, wxWindowID id, const wxString& title);
    ~CUITimeslotDlg() override;

    wxTextCtrl* GetCountField() const { return m_pWxEditNumberOfTimeslots; }
    wxTextCtrl* GetTimeField(ETimeslotTimeField field) const { return m_timeFields[field]; }
    wxCheckBox* GetFenceActive() const { return m_fenceActive; }
    wxCheckBox* GetLocked() const { return m_locked; }
    const CTimeslotParams& GetWorkingRecord() const { return m_working; }

protected:
    bool CanApply() override;
    void ApplySettings() override;

private:
    void CreateControls();
    void FillControls();
    void SetMaxLengths();

    // The channel of the active time-slot window the settings go to, and
    // its sensor's node (null when it has none connected).
    wxString ActiveTimeslotChannel() const;
    CChannelNode* ActiveTimeslotNode() const;
    STimeslotWidthRange SensorWidthRange() const;

    // The five times as their fields read now (unreadable texts as 0).
    void ReadTimes(double (&values)[TIMESLOT_TIME_FIELD_COUNT]);
    double& WorkingTime(ETimeslotTimeField field);
    void ShowTime(ETimeslotTimeField field, double seconds);
    void UpdateEnabledFields();

    void OnCountEnter(wxCommandEvent& event);
    void OnTimeEnter(wxCommandEvent& event);
    void OnFenceActiveClick(wxCommandEvent& event);
    void OnLockedClick(wxCommandEvent& event);

    CUIUnitlessValidation m_unitless;
    CUITimeValidation m_times;
    // The values the fields last accepted, first those of the global record
    // the dialog opened with: an unreadable entry falls back to them.
    CTimeslotParams m_working;

    wxTextCtrl* m_pWxEditNumberOfTimeslots = nullptr;
    wxTextCtrl* m_pWxEditNominalWidth = nullptr;
    wxTextCtrl* m_pWxEditExcludeFromStart = nullptr;
    wxTextCtrl* m_pWxEditExcludeFromEnd = nullptr;
    wxTextCtrl* m_pWxEditStartOfFence = nullptr;
    wxTextCtrl* m_pWxEditLengthOfFence = nullptr;
    wxStaticText* m_pWxStaticTextLocked = nullptr;
    wxTextCtrl* m_timeFields[TIMESLOT_TIME_FIELD_COUNT] = {};
    wxCheckBox* m_fenceActive = nullptr;
    wxCheckBox* m_locked = nullptr;
};
