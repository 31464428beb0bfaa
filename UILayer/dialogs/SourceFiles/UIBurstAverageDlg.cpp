/*
 * Edits three times for each channel: the parts excluded at the start and end of a burst, and the
 * trigger dropout. One table ties each field's control id to its range query, its enabling query
 * and the parameter it is sent as, and binding, enabling, reading, committing and applying all
 * loop over that table. The last accepted values are kept for the page in view only, so they have
 * to be read again when another page comes up.
 */
#include "UIBurstAverageDlg.h"

#include "AveragingSettingsPlan.h"
#include "ChannelNode.h"
#include "ChannelSettingIds.h"
#include "LLChannelManager.h"
#include "MEVAHelp.h"

#include <wx/panel.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>
#include <wx/treebook.h>

namespace
{
bool RangeStart(const CSensorParamTable& table, double& minimum, double& maximum)
{
    return table.GetRangeG3P15(minimum, maximum);
}
bool RangeEnd(const CSensorParamTable& table, double& minimum, double& maximum)
{
    return table.GetRangeG3P16(minimum, maximum);
}
bool RangeDropout(const CSensorParamTable& table, double& minimum, double& maximum)
{
    return table.GetRangeG6P1(minimum, maximum);
}
// Both exclude fields are enabled by (3,16), while the start takes its range
// from (3,15).
bool EnabledExclude(const CSensorParamTable& table)
{
    double minimum = 0.0;
    double maximum = 0.0;
    return table.GetRangeG3P16(minimum, maximum);
}
bool EnabledDropout(const CSensorParamTable& table)
{
    double minimum = 0.0;
    double maximum = 0.0;
    return table.GetRangeG6P1(minimum, maximum);
}

// The position in this table is also the index into m_lastValues, so the order here decides which
// remembered value belongs to which field. The two queries differ on purpose for the start field:
// its limits come from one parameter, its enabling from another.
const SBurstField BURST_FIELDS[CUIBurstAverageDlg::FieldCount] = {
    {BURSTDLG_START, &RangeStart, &EnabledExclude, CSID_ExcludeFromStart},
    {BURSTDLG_END, &RangeEnd, &EnabledExclude, CSID_ExcludeFromEnd},
    {BURSTDLG_DROPOUT, &RangeDropout, &EnabledDropout, CSID_BurstTriggerDropout}};
} // namespace

const SBurstField* GetBurstFields(size_t& count)
{
    // The array has static storage, so the caller may keep the pointer but must not free it.
    count = CUIBurstAverageDlg::FieldCount;
    return BURST_FIELDS;
}

CUIBurstAverageDlg::CUIBurstAverageDlg(wxWindow* parent, wxWindowID id, const wxString& title,
                                       const wxPoint& position, const wxSize& size, long style)
    : CUIAveragingDialog(parent, id, title, position, size, style, HELP_TOPIC_BURST_AVERAGE)
{
    CreateChannelBook(wxS("Burst Average"), BURSTDLG_GROUP, BURSTDLG_PANEL, BURSTDLG_BOOK);
    // Binding goes by id, and the ids are the same on each channel page, so one handler serves the
    // fields of all pages.
    for (const SBurstField& field : BURST_FIELDS)
        BindCommit(field.Id, &CUIBurstAverageDlg::OnFieldEnter);
    // Reading needs the book, so it follows the book's creation.
    ReadCurrentPage();
    FinishFrame();
}

void CUIBurstAverageDlg::AddChannelPage(CChannelNode* node)
{
    if (!node)
        return;
    wxFlexGridSizer* rows = nullptr;
    wxPanel* page = NewChannelPage(BURSTDLG_PAGE_GROUP, rows);
    // Adds one caption and field pair to the page's grid and hands back the field, so that the
    // stored time can be put in below.
    const auto row = [page, rows](int labelId, const wxChar* caption, const wxChar* labelName, int id,
                                  const wxChar* name) {
        wxStaticText* label = NewCaption(page, labelId, caption, labelName);
        wxTextCtrl* field = NewTimeField(page, id, name);
        AddPageRow(rows, label, field);
        return field;
    };
    auto* start = row(BURSTDLG_START_LABEL, wxS("Exclude From Start"), wxS("staticText"), BURSTDLG_START, wxS("text"));
    auto* end = row(BURSTDLG_END_LABEL, wxS("Exclude From End"), wxS("staticText"), BURSTDLG_END, wxS("text"));
    auto* dropout =
        row(BURSTDLG_DROPOUT_LABEL, wxS("Dropout"), wxS("WxStaticText2"), BURSTDLG_DROPOUT, wxS("WxEdit3"));

    const CBurstAverageSettings& settings = node->Settings.BurstAverage;
    ShowTime(start, settings.ExcludeFromStart);
    ShowTime(end, settings.ExcludeFromEnd);
    ShowTime(dropout, settings.TriggerDropout);
    SetupTimeField(start, 16);
    SetupTimeField(end, 16);
    // The dropout field takes any number of characters.
    SetupTimeField(dropout, 0);

    AddChannelPageToBook(page, node);
}

wxTextCtrl* CUIBurstAverageDlg::GetPageField(size_t page, int id) const
{
    // The result is null when the page has no such control or when the control is not a text
    // field.
    return dynamic_cast<wxTextCtrl*>(GetPageControl(page, id));
}

void CUIBurstAverageDlg::EnablePageControls(wxWindow* page, const CSensorParamTable& table)
{
    for (const SBurstField& field : BURST_FIELDS)
        if (wxWindow* control = page->FindWindow(field.Id))
            control->Enable(field.Enabled(table));
}

// Without a page in view the remembered values and the control states stay as they are.
void CUIBurstAverageDlg::ReadCurrentPage()
{
    if (!GetBook()->GetCurrentPage())
        return;
    for (size_t index = 0; index < FieldCount; ++index)
        if (wxTextCtrl* field = CurrentPageField(BURST_FIELDS[index].Id))
            m_lastValues[index] = RereadTimeField(field, BURST_FIELDS[index].Range);
    UpdateControlStates();
}

void CUIBurstAverageDlg::CommitField(size_t index)
{
    EnableApply(true);
    // The previous value goes in and the returned one replaces it, so the next commit starts from
    // the result of this one.
    if (wxTextCtrl* field = CurrentPageField(BURST_FIELDS[index].Id))
        m_lastValues[index] = CommitTimeField(field, m_lastValues[index], BURST_FIELDS[index].Range);
}

void CUIBurstAverageDlg::OnFieldEnter(wxCommandEvent& event)
{
    // Turns the control id of the event back into a table index; an id outside the table commits
    // nothing.
    for (size_t index = 0; index < FieldCount; ++index)
        if (BURST_FIELDS[index].Id == event.GetId())
            CommitField(index);
}

// Sends all three fields of the page in table order, whether or not they were edited.
void CUIBurstAverageDlg::ApplyPage(CLLChannelManager& manager, size_t page, const std::string& name)
{
    for (const SBurstField& field : BURST_FIELDS)
        manager.ApplyChannelConfiguration(name.c_str(), field.ParameterId,
                                          SinglePrecisionValue(SentSeconds(GetPageField(page, field.Id))));
}
