// The math configuration of a numerical window: a modeless dialog with one
// column per math result M1 to M4 (view, two feeds and the operation between
// them, units, resolution, relative display with a reference, aux values,
// limits).
//
// A feed is "None", a measurement that has a channel ("Meas 1".."Meas 4")
// or a constant typed into the feed box. A constant that is unreadable or out
// of range leaves the feed at its last accepted value: the column is judged
// by that value while the text is typed, and the box shows it again when it
// loses the focus and on Apply. CMathFeedRules holds the rules
// that make a pair of feeds usable; the dialog disables a column whose
// feeds are not. The dialog edits copies of the window's four math entities
// and hands them back on OK and Apply; a Reset button takes a reference
// from the current result and applies at once. GUI thread only.
#pragma once

#include "NumericalConfigDialog.h"
#include "NumericalEntities.h"
#include "UIPowerValidation.h"

class wxComboBox;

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

    // "None" or a measurement name.
    bool IsMeasurementFeed(const wxString& text) const;
    // The stored form of a box text: "None" and "Meas n" as they are; a
    // constant read as a power or plain number (0 when unreadable) and
    // written "%g" with a point.
    wxString StoredFeedText(const wxString& text);
    // The stored form of a box text as the box takes it: false (stored
    // untouched) for a constant that is unreadable or beyond 1e-15 .. 1000 W.
    bool EnteredFeed(const wxString& text, wxString& stored);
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

class CUIContinuousNumericalMathDlg : public CNumericalConfigDialog
{
public:
    // Ids of M1; Mi has id - i.
    static constexpr int ID_FEED1 = 11519;
    static constexpr int ID_OPERATION = 11514;
    static constexpr int ID_FEED2 = 11509;
    static constexpr int ID_RELATIVE = 11504;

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

    // --- Inspection (tests) ---
    const CUIContinuousNumericalMathDlgEntity& GetCopy(int index) const { return m_copies[index]; }
    CMathFeedRules& GetFeedRules() { return m_rules; }
    // True when the apply stopped before anything reached the window.
    bool ApplyChanges() override;

private:
    struct SColumn : SValueColumn
    {
        wxComboBox* feed1 = nullptr;
        wxChoice* operation = nullptr;
        wxComboBox* feed2 = nullptr;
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
    void SetFeedText(wxComboBox* box, const wxString& text);
    void RefreshFeedChoices();
    bool ValidateAllFeeds();
    void ResetFeedBox(wxComboBox* box);
    // The stored feed the box's text stands for, or the feed's last accepted
    // one (the copy's) when the text is an unreadable or out-of-range
    // constant (which 0: Feed 1, 1: Feed 2).
    wxString FeedInForce(int i, int which);
    // The box shows the feed in force, which the copy takes.
    void CommitFeedBox(int i, int which);
    wxComboBox* FeedBox(int i, int which) const { return which == 0 ? m_columns[i].feed1 : m_columns[i].feed2; }
    bool EvaluateFeeds(const wxString& feed1, const wxString& feed2, int i);
    bool IsRatio(int i) const;
    bool StoreReference(int i, double value);
    void TakeReferenceFromResult(int i);

    void OnFeed(int i);
    void OnFeedFocusLost(wxFocusEvent& event);
    void OnOperation(int i);

    SValueColumn& ValueColumn(int i) override { return m_columns[i]; }
    SCopyFields CopyFields(int i) override;
    bool TooManyViewed() const override;
    void ShowReference(int i) override;
    void ReadReferenceEntry(int i) override;
    void OnReset(int i) override;
    void OnAuxReset(int i) override;
    void RememberPage(int page) override;

    CMathFeedRules m_rules;
    CUIContinuousNumericalMathDlgEntity m_copies[COLUMNS];
    SColumn m_columns[COLUMNS];
    // Set while the dialog writes feed boxes itself.
    bool m_fillingFeeds = false;
};
