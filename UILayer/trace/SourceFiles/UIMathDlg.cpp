#include "UIMathDlg.h"

#include "CSRepository.h"
#include "ColourScheme.h"
#include "ConfigEntities.h"
#include "FocusEventHandler.h"
#include "HelpTopic.h"
#include "MessageBoxes.h"
#include "ProgramPictures.h"
#include "TraceMathDlgRules.h"
#include "UITraceFrame.h"

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/combobox.h>
#include <wx/panel.h>
#include <wx/statbox.h>
#include <wx/stattext.h>
#include <wx/wupdlock.h>

const int CUIMathDlg::FeedOneIds[4] = {11905, 11904, 11899, 11898};
const int CUIMathDlg::OperationIds[4] = {11906, 11903, 11900, 11897};
const int CUIMathDlg::FeedTwoIds[4] = {11907, 11902, 11901, 11896};
const int CUIMathDlg::ViewIds[4] = {11921, 11920, 11919, 11918};
const int CUIMathDlg::MaxHoldIds[4] = {11936, 11935, 11934, 11933};
const int CUIMathDlg::PulseIds[4] = {11932, 11931, 11930, 11929};
const int CUIMathDlg::GateIds[4] = {11927, 11926, 11892, 11890};
const int CUIMathDlg::TimeslotIds[4] = {11925, 11924, 11923, 11922};

namespace
{
const int ComboX[4] = {108, 212, 316, 420};
const int CheckX[4] = {147, 251, 355, 459};
const wxSize ComboSize(96, 21);
const wxSize CheckSize(16, 17);
const wxSize ButtonSize(65, 25);
const wxString Operations[] = {wxS("Ratio"), wxS("Diff"), wxS("SWR")};
} // namespace

// clang-format off
wxBEGIN_EVENT_TABLE(CUIMathDlg, CProgramDialog)
    EVT_CLOSE(CUIMathDlg::OnClose)
    EVT_CHECKBOX(11921, CUIMathDlg::OnViewCheck)
    EVT_CHECKBOX(11920, CUIMathDlg::OnViewCheck)
    EVT_CHECKBOX(11919, CUIMathDlg::OnViewCheck)
    EVT_CHECKBOX(11918, CUIMathDlg::OnViewCheck)
    EVT_TEXT(11905, CUIMathDlg::OnFeedText)
    EVT_TEXT(11907, CUIMathDlg::OnFeedText)
    EVT_TEXT(11904, CUIMathDlg::OnFeedText)
    EVT_TEXT(11902, CUIMathDlg::OnFeedText)
    EVT_TEXT(11899, CUIMathDlg::OnFeedText)
    EVT_TEXT(11901, CUIMathDlg::OnFeedText)
    EVT_TEXT(11898, CUIMathDlg::OnFeedText)
    EVT_TEXT(11896, CUIMathDlg::OnFeedText)
    EVT_COMBOBOX(11906, CUIMathDlg::OnChanged)
    EVT_COMBOBOX(11903, CUIMathDlg::OnChanged)
    EVT_COMBOBOX(11900, CUIMathDlg::OnChanged)
    EVT_COMBOBOX(11897, CUIMathDlg::OnChanged)
    EVT_CHECKBOX(11936, CUIMathDlg::OnChanged)
    EVT_CHECKBOX(11935, CUIMathDlg::OnChanged)
    EVT_CHECKBOX(11934, CUIMathDlg::OnChanged)
    EVT_CHECKBOX(11933, CUIMathDlg::OnChanged)
    EVT_CHECKBOX(11932, CUIMathDlg::OnChanged)
    EVT_CHECKBOX(11931, CUIMathDlg::OnChanged)
    EVT_CHECKBOX(11930, CUIMathDlg::OnChanged)
    EVT_CHECKBOX(11929, CUIMathDlg::OnChanged)
    EVT_CHECKBOX(11927, CUIMathDlg::OnChanged)
    EVT_CHECKBOX(11926, CUIMathDlg::OnChanged)
    EVT_CHECKBOX(11892, CUIMathDlg::OnChanged)
    EVT_CHECKBOX(11890, CUIMathDlg::OnChanged)
    EVT_CHECKBOX(11925, CUIMathDlg::OnChanged)
    EVT_CHECKBOX(11924, CUIMathDlg::OnChanged)
    EVT_CHECKBOX(11923, CUIMathDlg::OnChanged)
    EVT_CHECKBOX(11922, CUIMathDlg::OnChanged)
    EVT_BUTTON(wxID_OK, CUIMathDlg::OnOK)
    EVT_BUTTON(wxID_CANCEL, CUIMathDlg::OnCancel)
    EVT_BUTTON(wxID_APPLY, CUIMathDlg::OnApply)
    EVT_HELP(wxID_ANY, CUIMathDlg::OnHelp)
wxEND_EVENT_TABLE()
    // clang-format on

    CUIMathDlg::CUIMathDlg(CUITraceFrame* window)
    : CProgramDialog(window, 1, wxS("CUIMathDlg"), wxDefaultPosition, wxDefaultSize,
                     wxCAPTION | wxSYSTEM_MENU | wxCLOSE_BOX),
      m_pWindow(window)
{
    CreateControls();
    for (int m = 0; m < 4; ++m)
        for (int which = 0; which < 2; ++which)
            FeedBox(m, which)->Bind(wxEVT_KILL_FOCUS, &CUIMathDlg::OnFeedFocusLost, this);
    EnableApply(false);
    FillFeedChoices();
    UpdateAllControls();
}

CUIMathDlg::~CUIMathDlg()
{
    // The toolkit's focus loss while the window goes reaches no feed.
    for (int m = 0; m < 4; ++m)
        for (int which = 0; which < 2; ++which)
            FeedBox(m, which)->Unbind(wxEVT_KILL_FOCUS, &CUIMathDlg::OnFeedFocusLost, this);
    if (m_pWindow)
        m_pWindow->ConfigDialogClosed(this);
}

void CUIMathDlg::CreateControls()
{
    SetIcons(MakeFrameIcons());
    auto* outer = new wxPanel(this, ID_OUTER_PANEL, wxPoint(0, 0), wxSize(538, 300));
    new wxStaticBox(outer, ID_OUTER_BOX, wxEmptyString, wxPoint(3, -1), wxSize(532, 271));
    auto* inner = new wxPanel(outer, ID_INNER_PANEL, wxPoint(6, 8), wxSize(526, 260));
    new wxStaticBox(inner, ID_FEED_BOX, wxEmptyString, wxPoint(2, 24), wxSize(522, 97));
    new wxStaticBox(inner, ID_MEASUREMENTS_BOX, wxS("Measurements"), wxPoint(2, 164), wxSize(522, 86));

    auto* caption = new wxStaticText(inner, 11913, wxS(" Math"), wxPoint(4, 10));
    caption->SetFont(CColourScheme::GetScheme()->GetFont(1));
    const int headerIds[4] = {11917, 11916, 11915, 11914};
    for (int m = 0; m < 4; ++m)
        new wxStaticText(inner, headerIds[m], wxString::Format(wxS("M%d"), m + 1), wxPoint(CheckX[m], 10));
    struct SRowLabel
    {
        int id;
        const wxChar* text;
        int y;
    };
    const SRowLabel labels[] = {{11895, wxS(" Feed 1"), 41},    {11909, wxS(" Operation"), 69},
                                {11908, wxS(" Feed 2"), 97},    {11912, wxS(" View"), 124},
                                {11940, wxS(" Max Hold"), 144}, {11889, wxS(" Pulse"), 186},
                                {11938, wxS(" Gate"), 206},     {11937, wxS(" Timeslot"), 226}};
    for (const SRowLabel& label : labels)
        new wxStaticText(inner, label.id, label.text, wxPoint(4, label.y));

    const wxArrayString operations(3, Operations);
    // The feed lists are filled with the traces in use later; they are made
    // wide enough for every feed there may be.
    wxArrayString feeds;
    for (int t = 0; t < 4; ++t)
        feeds.Add(TraceFeedLabel(t));
    feeds.Add(NoneText);
    for (int m = 0; m < 4; ++m)
    {
        m_pFeedOne[m] =
            new wxComboBox(inner, FeedOneIds[m], wxEmptyString, wxPoint(ComboX[m], 38), ComboSize, feeds);
        m_pOperation[m] = new wxComboBox(inner, OperationIds[m], wxS("Diff"), wxPoint(ComboX[m], 66),
                                         ComboSize, operations, wxCB_READONLY);
        m_pOperation[m]->SetSelection(1);
        m_pFeedTwo[m] =
            new wxComboBox(inner, FeedTwoIds[m], wxEmptyString, wxPoint(ComboX[m], 94), ComboSize, feeds);
        auto check = [&](int id, int y)
        { return new wxCheckBox(inner, id, wxEmptyString, wxPoint(CheckX[m], y), CheckSize); };
        m_pView[m] = check(ViewIds[m], 124);
        m_pMaxHold[m] = check(MaxHoldIds[m], 144);
        m_pPulse[m] = check(PulseIds[m], 186);
        m_pGate[m] = check(GateIds[m], 206);
        m_pTimeslot[m] = check(TimeslotIds[m], 226);
    }
    new wxButton(outer, wxID_OK, wxS("OK"), wxPoint(323, 279), ButtonSize);
    new wxButton(outer, wxID_CANCEL, wxS("Cancel"), wxPoint(393, 279), ButtonSize);
    new wxButton(outer, wxID_APPLY, wxS("Apply"), wxPoint(463, 279), ButtonSize);
}

void CUIMathDlg::SetWindowName(const wxString& name)
{
    m_windowName = name;
    SetTitle(wxS("Math Configuration [") + name + wxS("]"));
}

void CUIMathDlg::FillFeedChoices()
{
    m_feedChoiceCount = 0;
    if (!m_pWindow)
        return;
    for (int t = 0; t < 4; ++t)
        if (m_pWindow->GetEntitySet().Entities.TraceEntities[t].IsSelected)
            m_feedChoices[m_feedChoiceCount++] = TraceFeedLabel(t);
}

void CUIMathDlg::RefillFeedControls()
{
    if (!m_pWindow)
        return;
    wxWindowUpdateLocker freeze(this);
    const CUITraceEntityBlock& entities = m_pWindow->GetEntitySet().Entities;
    for (int m = 0; m < 4; ++m)
    {
        for (wxComboBox* combo : {m_pFeedOne[m], m_pFeedTwo[m]})
        {
            combo->Clear();
            for (int i = 0; i < m_feedChoiceCount; ++i)
                combo->Append(m_feedChoices[i]);
            combo->Append(NoneText);
        }
        m_acceptedFeeds[m][0] = entities.MathEntities[m].Feed1;
        m_acceptedFeeds[m][1] = entities.MathEntities[m].Feed2;
        // The text events revalidate the rows.
        m_pFeedOne[m]->SetValue(FeedDisplayText(entities.MathEntities[m].Feed1));
        m_pFeedTwo[m]->SetValue(FeedDisplayText(entities.MathEntities[m].Feed2));
    }
}

void CUIMathDlg::UpdateAllControls()
{
    if (!m_pWindow)
        return;
    const CUITraceEntityBlock& entities = m_pWindow->GetEntitySet().Entities;
    for (int m = 0; m < 4; ++m)
    {
        const CUITraceMathDlgEntity& entity = entities.MathEntities[m];
        const wxString operation = CUIBaseMathDlgEntity::OperationName(entity.Operation);
        // "None" is no entry of the list: the box then shows no selection.
        if (!m_pOperation[m]->SetStringSelection(operation))
            m_pOperation[m]->SetSelection(wxNOT_FOUND);
    }
    RefillFeedControls();
    for (int m = 0; m < 4; ++m)
    {
        const CUITraceMathDlgEntity& entity = entities.MathEntities[m];
        const bool selected = entity.Enabled;
        m_pView[m]->SetValue(selected && entity.View);
        m_pMaxHold[m]->SetValue(selected && entity.MaxHold);
        m_pGate[m]->SetValue(selected && entity.Gate);
        m_pTimeslot[m]->SetValue(selected && entity.TimeSlot);
        m_pPulse[m]->SetValue(false);
        m_pPulse[m]->Disable();
        for (wxCheckBox* box : {m_pView[m], m_pMaxHold[m], m_pGate[m], m_pTimeslot[m]})
            box->Enable(selected);
    }
}

void CUIMathDlg::DetachTraceFromFeeds(int trace)
{
    const wxString label = TraceFeedLabel(trace);
    FillFeedChoices();
    RefillFeedControls();
    for (int m = 0; m < 4; ++m)
    {
        wxString feed1 = m_pFeedOne[m]->GetValue();
        wxString feed2 = m_pFeedTwo[m]->GetValue();
        if (DetachFeedLabel(feed1, feed2, label))
        {
            m_pFeedOne[m]->ChangeValue(feed1);
            m_pFeedTwo[m]->ChangeValue(feed2);
        }
        EnableRowControls(m, IsRowValid(m));
    }
}

int CUIMathDlg::RowOf(int id, const int (&ids)[4]) const
{
    for (int m = 1; m < 4; ++m)
        if (ids[m] == id)
            return m;
    return 0;
}

bool CUIMathDlg::IsRowValid(int row) const
{
    return IsMathRowValid(FeedInForce(row, 0), FeedInForce(row, 1), m_pOperation[row]->GetValue());
}

wxString CUIMathDlg::FeedInForce(int row, int which) const
{
    wxString stored;
    if (ConvertEnteredFeed(FeedBox(row, which)->GetValue(), stored))
        return stored;
    return m_acceptedFeeds[row][which];
}

void CUIMathDlg::CommitFeed(int row, int which)
{
    const wxString stored = FeedInForce(row, which);
    m_acceptedFeeds[row][which] = stored;
    wxComboBox* box = FeedBox(row, which);
    const wxString shown = FeedDisplayText(stored);
    // A trace or "None" stays as typed; a constant shows its value.
    if (box->GetValue() != stored && box->GetValue() != shown)
        box->ChangeValue(shown);
}

void CUIMathDlg::EnableRowControls(int row, bool valid)
{
    for (wxCheckBox* box : {m_pView[row], m_pMaxHold[row], m_pGate[row], m_pTimeslot[row]})
    {
        if (!valid)
            box->SetValue(false);
        box->Enable(valid);
    }
    m_pPulse[row]->Disable();
}

void CUIMathDlg::EnableApply(bool enable)
{
    EnableDialogControl(this, wxID_APPLY, enable);
}

bool CUIMathDlg::CheckViewedOperations()
{
    std::vector<wxString> viewed;
    for (int m = 0; m < 4; ++m)
        if (m_pView[m]->GetValue())
            viewed.push_back(m_pOperation[m]->GetValue());
    if (!HasViewedOperationConflict(viewed))
        return false;
    ShowInformationMessage(INFO_MATH_KINDS, this, m_windowName);
    return true;
}

bool CUIMathDlg::CheckMathKinds() const
{
    std::vector<SMathKindRow> rows;
    for (int m = 0; m < 4; ++m)
        rows.push_back({FeedInForce(m, 0) != NoneText && FeedInForce(m, 1) != NoneText,
                        m_pView[m]->GetValue(), m_pOperation[m]->GetSelection()});
    return ::CheckMathKinds(rows, m_pWindow && m_pWindow->IsPowerTraceShown());
}

bool CUIMathDlg::UpdateEntity()
{
    if (!m_pWindow)
        return false;
    CUITraceEntityBlock& entities = m_pWindow->GetEntitySet().Entities;
    bool valid[4];
    for (int m = 0; m < 4; ++m)
    {
        CommitFeed(m, 0);
        CommitFeed(m, 1);
        valid[m] = IsRowValid(m);
        EnableRowControls(m, valid[m]);
    }
    {
        CCSLock lock(CS_CATEGORY_TRACE_FRAME, m_pWindow->GetConfigLock(), "CUIMathDlg::UpdateEntity",
                     __LINE__);
        for (int m = 0; m < 4; ++m)
        {
            CUITraceMathDlgEntity& entity = entities.MathEntities[m];
            entity.Feed1 = FeedInForce(m, 0);
            entity.Feed2 = FeedInForce(m, 1);
            entity.Enabled = valid[m];
        }
    }
    if (CheckViewedOperations())
        return false;
    if (!CheckMathKinds())
    {
        ShowInformationMessage(INFO_MATH_KINDS, this, m_windowName);
        return false;
    }
    CUITraceMathDlgEntity records[TraceFeedCount];
    for (int m = 0; m < 4; ++m)
    {
        CUITraceMathDlgEntity& record = records[m];
        record.Feed1 = FeedInForce(m, 0);
        record.Feed2 = FeedInForce(m, 1);
        record.OperationCode = m_pOperation[m]->GetSelection();
        record.Operation = CUIBaseMathDlgEntity::OperationIndex(m_pOperation[m]->GetValue());
        record.View = m_pView[m]->GetValue();
        record.MaxHold = m_pMaxHold[m]->GetValue();
        record.Pulse = m_pPulse[m]->GetValue();
        record.Gate = m_pGate[m]->GetValue();
        record.TimeSlot = m_pTimeslot[m]->GetValue();
        record.Enabled = valid[m];
    }
    m_pWindow->GetEntitySet().AssignMathEntities(records);
    return true;
}

void CUIMathDlg::OnClose(wxCloseEvent&)
{
    Destroy();
}

void CUIMathDlg::OnFeedText(wxCommandEvent& event)
{
    const int id = event.GetId();
    int row = RowOf(id, FeedOneIds);
    if (row == 0)
        row = RowOf(id, FeedTwoIds);
    EnableRowControls(row, IsRowValid(row));
    EnableApply(true);
}

void CUIMathDlg::OnFeedFocusLost(wxFocusEvent& event)
{
    event.Skip();
    for (int m = 0; m < 4; ++m)
        for (int which = 0; which < 2; ++which)
            if (FeedBox(m, which)->GetId() == event.GetId())
                CommitFeed(m, which);
}

void CUIMathDlg::OnViewCheck(wxCommandEvent& event)
{
    const int row = RowOf(event.GetId(), ViewIds);
    if (CheckViewedOperations())
        m_pView[row]->SetValue(false);
    EnableApply(true);
}

void CUIMathDlg::OnChanged(wxCommandEvent&)
{
    EnableApply(true);
}

void CUIMathDlg::OnOK(wxCommandEvent&)
{
    UpdateEntity();
    if (m_pWindow)
        m_pWindow->SetTaskModified(true);
    Destroy();
}

void CUIMathDlg::OnCancel(wxCommandEvent&)
{
    Destroy();
}

void CUIMathDlg::OnApply(wxCommandEvent&)
{
    UpdateEntity();
    if (m_pWindow)
        m_pWindow->SetTaskModified(true);
    EnableApply(false);
}

void CUIMathDlg::OnHelp(wxHelpEvent&)
{
    ShowHelpTopic(HELP_TOPIC);
}
