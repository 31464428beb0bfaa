// The modeless dialog in which the user sets up a time-slot window's
// measurement: channel and measurand, displayed slots, averaging, units,
// resolution and the relative display with its reference.
//
// It edits a working copy of the window's record; OK and Apply fill it from
// the controls and have the window take it (TIMESLOT_MEAS_DIALOG_APPLY).
// Averaging changes are posted at once (TIMESLOT_MEAS_AVERAGING_CHANGED); a
// confirmed slot list makes the window lay itself out again
// (NOTIFY_WINDOW_TIMESLOTS). GUI thread only.
#pragma once

#include "FocusEventHandler.h"
#include "NumericalEntities.h"
#include "ProgramDialog.h"
#include "TimeSlotList.h"
#include "UIValueFormatter.h"

#include <wx/timer.h>

class wxButton;
class wxCheckBox;
class wxComboBox;
class wxNotebook;
class wxSpinCtrl;
class wxSpinEvent;
class wxTextCtrl;

class CTimeslotMeasConfigDlg : public CProgramDialog
{
public:
    enum
    {
        ID_OK = 5100,
        ID_CANCEL = 5101,
        ID_APPLY = 5102,
        ID_CHANNEL = 11869,
        ID_MEASURAND = 11868,
        ID_SLOT_LIST = 11850,
        ID_NOTEBOOK = 11523,
        ID_AUTO = 11866,
        ID_COUNT = 11865,
        ID_AVG_REF_SLOT = 11848,
        ID_ABS_UNIT = 11814,
        ID_REL_UNIT = 11811,
        ID_RESOLUTION = 11810,
        ID_RELATIVE = 11867,
        ID_RESET = 11863,
        ID_REF_VALUE = 11860,
        ID_REL_REF_SLOT = 11847,
        ID_COUNT_TIMER = 6149
    };
    // Slot texts longer than this are refused.
    static constexpr size_t MAX_SLOT_TEXT = MAX_TIME_SLOT_LIST_TEXT;

    CTimeslotMeasConfigDlg(wxWindow* parent, wxWindowID id, const wxString& title);
    ~CTimeslotMeasConfigDlg() override;

    void SetChannelChoices(const wxArrayString& names);
    void SetMeasEntity(const CUITimeslotMeasConfigEntity& record);
    void UpdateControls(int page);
    void SetWindowName(const wxString& name);
    // Checks and normalises a slot list; a refused text shows ActiveTS again.
    void ApplySlotListText(const wxString& text);
    void UpdateTimeslotCount();
    void SetRefValue(double value);
    void StartCountRefresh();

    void GetMeasEntity(CUITimeslotMeasConfigEntity& record) const { record = m_entity; }
    CUITimeslotMeasConfigEntity& GetWorkingEntity() { return m_entity; }
    wxString GetChannelName() const { return m_entity.SelectedChannel; }
    int GetSelectedPage() const;

protected:
    // The panel's fixed layout (FitTimeslotDialog), the lists and fields
    // holding their values.
    void FitLayout() override;

private:
    void CreateControls();
    void LoadChannelAveraging();
    void EnableChannelControls(bool on);
    void UpdateMeasurandControl();
    void UpdateRefValueText();
    void ApplyRefValueText(const wxString& text);
    void CommitAveragingCount();
    void UpdateEntity();
    void NotifyAveragingChanged();
    void EnableApply(bool enable);
    bool IsChannelChosen() const;
    int SlotCount() const;
    void SetFieldText(wxTextCtrl* field, const wxString& text);

    void OnChannelSelected(wxCommandEvent& event);
    void OnMeasurandSelected(wxCommandEvent& event);
    void OnAutoAveragingCheck(wxCommandEvent& event);
    void OnAveragingCountSpin(wxSpinEvent& event);
    void OnAveragingCountEnter(wxCommandEvent& event);
    void OnAbsUnitSelected(wxCommandEvent& event);
    void OnRelUnitSelected(wxCommandEvent& event);
    void OnResolutionSelected(wxCommandEvent& event);
    void OnRelativeCheck(wxCommandEvent& event);
    void OnResetButton(wxCommandEvent& event);
    void OnOk(wxCommandEvent& event);
    void OnCancel(wxCommandEvent& event);
    void OnApply(wxCommandEvent& event);
    void OnSlotListEnter(wxCommandEvent& event);
    void OnRefValueEnter(wxCommandEvent& event);
    void OnTextChanged(wxCommandEvent& event);
    void OnAvgRefSlotChanged(wxCommandEvent& event);
    void OnRelRefSlotChanged(wxCommandEvent& event);
    void OnCountRefreshTimer(wxTimerEvent& event);
    void OnClose(wxCloseEvent& event);

    CUITimeslotMeasConfigEntity m_entity;
    CUITimeslotMeasConfigEntity m_notified;
    CFocusEventHandler m_focus;
    CUIValueFormatter m_formatter;
    wxTimer m_countTimer;
    bool m_updating = false;

    wxComboBox* m_channel = nullptr;
    wxComboBox* m_measurand = nullptr;
    wxTextCtrl* m_slotList = nullptr;
    wxNotebook* m_notebook = nullptr;
    wxWindow* m_panel = nullptr;
    wxCheckBox* m_auto = nullptr;
    wxSpinCtrl* m_count = nullptr;
    wxSpinCtrl* m_avgRefSlot = nullptr;
    wxComboBox* m_absUnit = nullptr;
    wxComboBox* m_relUnit = nullptr;
    wxComboBox* m_resolution = nullptr;
    wxCheckBox* m_relative = nullptr;
    wxButton* m_reset = nullptr;
    wxTextCtrl* m_refValue = nullptr;
    wxSpinCtrl* m_relRefSlot = nullptr;
};
