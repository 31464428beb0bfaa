// The math configuration of a numerical window: a modeless dialog with one
// column per math result M1 to M4 (view, two feeds and the operation between
// them, units, resolution, relative display with a reference, aux values,
// limits).
//
// A feed is "None", a measurement that has a channel ("Meas 1".."Meas 4")
// or a constant typed into the feed box. CMathFeedRules holds the rules
// that make a pair of feeds usable; the dialog disables a column whose
// feeds are not. The dialog edits copies of the window's four math entities
// and hands them back on OK and Apply; a Reset button takes a reference
// from the current result and applies at once. GUI thread only.
#pragma once

#include "FocusEventHandler.h"
#include "NumericalEntities.h"
#include "UIPowerValidation.h"
#include "UIValueFormatter.h"

#include <wx/dialog.h>

class CUIContinuousNumericalFrame;
class wxBookCtrlEvent;
class wxButton;
class wxCheckBox;
class wxChoice;
class wxComboBox;
class wxNotebook;
class wxTextCtrl;

// Codes of a feed pair.
enum EFeedPairCode
{
    FEED_PAIR_USABLE = 0,
    FEED_PAIR_SECOND_NONE = 1,
    FEED_PAIR_SAME = 2,
    FEED_PAIR_TWO_CONSTANTS = 3,
    FEED_PAIR_BOTH_NONE = 4,
    FEED_PAIR_UNREADABLE = 5,
    FEED_PAIR_ZERO_DIVISOR = 6,
    FEED_PAIR_CONSTANT_RANGE = 7
};

class CMathFeedRules
{
public:
    // The names of the measurements that have a channel, in order.
    void SetFeedNames(const wxArrayString& names) { m_feedNames = names; }
    const wxArrayString& GetFeedNames() const { return m_feedNames; }
    bool IsFeedName(const wxString& text) const { return m_feedNames.Index(text) != wxNOT_FOUND; }

    // The stored form of a box text: "None" and "Meas n" as they are; a
    // constant read as a power or plain number (0 when unreadable) and
    // written "%g" with a point.
    wxString StoredFeedText(const wxString& text);
    // The shown form of a stored feed.
    wxString DisplayedFeedText(const wxString& stored);
    // EFeedPairCode of x with y.
    int CheckFeedPair(const wxString& x, const wxString& y);
    // 6 when a ratio's second feed is no measurement and no number of
    // magnitude 1e-32 or more ("None" included), else 0.
    int CheckConstantDivisor(const wxString& text, bool ratio);

private:
    wxArrayString m_feedNames;
    CUIPowerValidation m_power;
};

class CUIContinuousNumericalMathDlg : public wxDialog
{
public:
    static constexpr int COLUMNS = 4;
    static constexpr int ID_PANEL = 11418;
    static constexpr int ID_NOTEBOOK = 11523;
    // Ids of M1; Mi has id - i, except the limit fields (id + i).
    static constexpr int ID_VIEW = 11527;
    static constexpr int ID_FEED1 = 11519;
    static constexpr int ID_OPERATION = 11514;
    static constexpr int ID_FEED2 = 11509;
    static constexpr int ID_ABS_UNIT = 11492;
    static constexpr int ID_REL_UNIT = 11487;
    static constexpr int ID_RESOLUTION = 11482;
    static constexpr int ID_RELATIVE = 11504;
    static constexpr int ID_RESET = 11460;
    static constexpr int ID_REFERENCE = 11499;
    static constexpr int ID_AUX1 = 11475;
    static constexpr int ID_AUX2 = 11470;
    static constexpr int ID_AUX3 = 11465;
    static constexpr int ID_AUX_RESET = 11456;
    static constexpr int ID_UPPER = 11443;
    static constexpr int ID_UPPER_VALUE = 11435;
    static constexpr int ID_LOWER = 11433;
    static constexpr int ID_LOWER_VALUE = 11425;
    static constexpr int ID_BEEP = 11423;

    CUIContinuousNumericalMathDlg(CUIContinuousNumericalFrame* window, wxWindowID id, const wxString& title,
                                  const wxPoint& position = wxDefaultPosition,
                                  const wxSize& size = wxDefaultSize,
                                  long style = wxCAPTION | wxSYSTEM_MENU | wxCLOSE_BOX);
    ~CUIContinuousNumericalMathDlg() override;

    // --- What the window calls while the dialog is open ---
    void FillFeedNames();
    void LoadEntities();
    void RefreshColumns();
    // Every math result fed by measurement index + 1 back to the defaults
    // (colour kept), in the dialog and in the window.
    void ResetMathsUsingMeasurement(int index);
    void SetWindowName(const wxString& name);
    void ForgetWindow() { m_window = nullptr; }

    // --- Inspection (tests) ---
    const CUIContinuousNumericalMathDlgEntity& GetCopy(int index) const { return m_copies[index]; }
    CMathFeedRules& GetFeedRules() { return m_rules; }
    wxNotebook* GetNotebook() const { return m_notebook; }
    // True when the apply stopped before anything reached the window.
    bool ApplyChanges();

private:
    struct SColumn
    {
        wxCheckBox* view = nullptr;
        wxComboBox* feed1 = nullptr;
        wxChoice* operation = nullptr;
        wxComboBox* feed2 = nullptr;
        wxChoice* absUnit = nullptr;
        wxChoice* relUnit = nullptr;
        wxChoice* resolution = nullptr;
        wxCheckBox* relative = nullptr;
        wxButton* reset = nullptr;
        wxTextCtrl* reference = nullptr;
        wxChoice* aux[3] = {};
        wxButton* auxReset = nullptr;
        wxCheckBox* upper = nullptr;
        wxTextCtrl* upperValue = nullptr;
        wxCheckBox* lower = nullptr;
        wxTextCtrl* lowerValue = nullptr;
        wxCheckBox* beep = nullptr;
    };

    void CreateControls();
    void BindHandlers();
    void FillColumn(int i);
    void FillUnitChoices();
    void InitColumnStates();
    void FillLimitControls();
    void EnableColumn(int i, bool on);
    void SetColumnUsable(int i, bool on);
    void SwitchColumnOff(int i);
    void ApplySwrRule(int i);
    void SetUnitChoicesForOperation(int i);
    void ShowReference(int i);
    void ShowLimits(int i);
    void WriteField(wxTextCtrl* field, const wxString& text);
    void SetFeedText(wxComboBox* box, const wxString& text);
    void RefreshFeedChoices();
    bool ValidateAllFeeds();
    void ResetFeedBox(wxComboBox* box);
    bool EvaluateFeeds(const wxString& feed1, const wxString& feed2, int i);
    bool IsRatio(int i) const;
    bool TooManyViewed() const;
    void ReadReferenceEntry(int i);
    bool StoreReference(int i, double value);
    void TakeReferenceFromResult(int i);
    void ReadLimitEntry(int i, bool upper);
    void EnableApply();
    void Finish(bool close);

    void OnView(int i);
    void OnFeed(int i);
    void OnOperation(int i);
    void OnRelative(int i);
    void OnReset(int i);
    void OnAux(int i, int k);
    void OnAuxReset(int i);
    void OnLimitSwitch(int i);
    void OnPageChanged(wxBookCtrlEvent& event);
    void OnHelp(wxHelpEvent& event);

    CUIContinuousNumericalFrame* m_window;
    int m_page = 0;
    CMathFeedRules m_rules;
    CUIContinuousNumericalMathDlgEntity m_copies[COLUMNS];
    CUIValueFormatter m_formatter;
    CFocusEventHandler m_focusHandler;
    wxNotebook* m_notebook = nullptr;
    SColumn m_columns[COLUMNS];
    // Set while the dialog writes feed boxes itself.
    bool m_fillingFeeds = false;
};
