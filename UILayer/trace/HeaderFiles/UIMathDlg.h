// The math configuration dialog of a trace window: the two feeds, the
// operation and the display options of the math channels M1 to M4. It edits
// its controls only; OK and Apply write them into the window's four math
// records (under the window's configuration lock), which then rebuilds its
// math lists and tables. Modeless, at most one per window.
//
// A feed box holds "None", a trace or a constant power. A text that is no
// constant, or a constant out of range, leaves the feed at its last accepted
// value: the row is judged by that value while the text is typed, and the
// box shows it again when it loses the focus, on OK and on Apply.
#pragma once

#include "ProgramDialog.h"
#include "TraceWindowDialog.h"

class CUITraceFrame;
class wxCheckBox;
class wxComboBox;
class wxButton;

class CUIMathDlg : public CProgramDialog, public ITraceWindowDialog
{
public:
    enum EControlId
    {
        ID_OUTER_PANEL = 11943,
        ID_OUTER_BOX = 11944,
        ID_INNER_PANEL = 11942,
        ID_FEED_BOX = 11910,
        ID_MEASUREMENTS_BOX = 11941
    };
    // Control ids by row (M1..M4).
    static const int FeedOneIds[4];
    static const int OperationIds[4];
    static const int FeedTwoIds[4];
    static const int ViewIds[4];
    static const int MaxHoldIds[4];
    static const int PulseIds[4];
    static const int GateIds[4];
    static const int TimeslotIds[4];
    static constexpr int INFO_MATH_KINDS = 420;
    static constexpr int HELP_TOPIC = 6240;

    explicit CUIMathDlg(CUITraceFrame* window);
    ~CUIMathDlg() override;

    void SetWindowName(const wxString& name);
    // "Trace n" for every trace whose record is selected, in trace order.
    void FillFeedChoices();
    void UpdateAllControls();
    // Trace t (0-3) left use: feeds on it become "None".
    void DetachTraceFromFeeds(int trace);
    // Checks the rows and writes them back; false when refused (message 420).
    bool UpdateEntity();

    void DetachWindow() override { m_pWindow = nullptr; }

private:
    void CreateControls();
    void RefillFeedControls();
    int RowOf(int id, const int (&ids)[4]) const;
    bool IsRowValid(int row) const;
    // The stored feed that the box's text stands for, or the feed's last
    // accepted one when the text is no feed (which 0: Feed 1, 1: Feed 2).
    wxString FeedInForce(int row, int which) const;
    // The box shows the feed in force, which becomes the accepted one.
    void CommitFeed(int row, int which);
    wxComboBox* FeedBox(int row, int which) const { return which == 0 ? m_pFeedOne[row] : m_pFeedTwo[row]; }
    void EnableRowControls(int row, bool valid);
    bool CheckViewedOperations();
    bool CheckMathKinds() const;
    void EnableApply(bool enable);

    void OnClose(wxCloseEvent& event);
    void OnViewCheck(wxCommandEvent& event);
    void OnFeedText(wxCommandEvent& event);
    void OnFeedFocusLost(wxFocusEvent& event);
    void OnChanged(wxCommandEvent& event);
    void OnOK(wxCommandEvent& event);
    void OnCancel(wxCommandEvent& event);
    void OnApply(wxCommandEvent& event);
    void OnHelp(wxHelpEvent& event);

    CUITraceFrame* m_pWindow;
    wxComboBox* m_pFeedOne[4] = {};
    wxComboBox* m_pOperation[4] = {};
    wxComboBox* m_pFeedTwo[4] = {};
    wxCheckBox* m_pView[4] = {};
    wxCheckBox* m_pMaxHold[4] = {};
    wxCheckBox* m_pPulse[4] = {};
    wxCheckBox* m_pGate[4] = {};
    wxCheckBox* m_pTimeslot[4] = {};
    wxString m_acceptedFeeds[4][2];
    wxString m_feedChoices[4];
    int m_feedChoiceCount = 0;
    wxString m_windowName;

    wxDECLARE_EVENT_TABLE();
};
