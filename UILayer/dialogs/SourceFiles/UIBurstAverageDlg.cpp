#include "UIBurstAverageDlg.h"

#include "AveragingSettingsPlan.h"
#include "ChannelNode.h"
#include "ChannelPages.h"
#include "ChannelSettingIds.h"
#include "ChannelSettingsPlan.h"
#include "FatalError.h"
#include "LLChannelManager.h"
#include "MEVAHelp.h"

#include <wx/panel.h>
#include <wx/sizer.h>
#include <wx/statbox.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>
#include <wx/treebook.h>

#include <new>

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

const SBurstField BURST_FIELDS[CUIBurstAverageDlg::FieldCount] = {
    {BURSTDLG_START, &RangeStart, &EnabledExclude, CSID_ExcludeFromStart},
    {BURSTDLG_END, &RangeEnd, &EnabledExclude, CSID_ExcludeFromEnd},
    {BURSTDLG_DROPOUT, &RangeDropout, &EnabledDropout, CSID_BurstTriggerDropout}};
} // namespace

const SBurstField* GetBurstFields(size_t& count)
{
    count = CUIBurstAverageDlg::FieldCount;
    return BURST_FIELDS;
}

CUIBurstAverageDlg::CUIBurstAverageDlg(wxWindow* parent, wxWindowID id, const wxString& title,
                                       const wxPoint& position, const wxSize& size, long style)
    : CUISettingsDialog(parent, id, title, position, size, style, HELP_TOPIC_BURST_AVERAGE)
{
    try
    {
        CreateControls();
    }
    catch (const std::bad_alloc&)
    {
        FatalError(FATAL_ERROR_OUT_OF_MEMORY);
    }
    m_book->Bind(wxEVT_TREEBOOK_PAGE_CHANGED, &CUIBurstAverageDlg::OnPageChanged, this);
    for (const SBurstField& field : BURST_FIELDS)
        BindCommit(field.Id, &CUIBurstAverageDlg::OnFieldEnter);
    ReadCurrentPageValues();
    FinishFrame();
}

void CUIBurstAverageDlg::CreateControls()
{
    SetTitle(wxS("Burst Average"));
    auto* top = new wxBoxSizer(wxVERTICAL);
    m_book = CreateChannelBookLayout(top, BURSTDLG_GROUP, BURSTDLG_PANEL, BURSTDLG_BOOK);
    for (CChannelNode* node : ChannelsWithSettings(GetFirstChannelNode()))
        AddChannelPage(node);
    if (m_book->GetPageCount() > 0)
        m_book->ChangeSelection(static_cast<size_t>(m_selectedPage) < m_book->GetPageCount() ? m_selectedPage : 0);
    FitChannelList(m_book);
    SetSizerAndFit(top);
    SetMinSize(GetSize());
    CentreOnParent();
}

void CUIBurstAverageDlg::AddChannelPage(CChannelNode* node)
{
    if (!node)
        return;
    auto* page =
        new wxPanel(m_book, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxTAB_TRAVERSAL | wxBORDER_NONE);
    wxFlexGridSizer* rows = CreatePageRows(page, BURSTDLG_PAGE_GROUP);
    const auto row = [page, rows](int labelId, const wxChar* caption, const wxChar* labelName, int id,
                                  const wxChar* name) {
        auto* label = new wxStaticText(page, labelId, caption, wxDefaultPosition, wxDefaultSize, 0, labelName);
        auto* field = new wxTextCtrl(page, id, wxEmptyString, wxDefaultPosition, wxDefaultSize, wxTE_PROCESS_ENTER,
                                     wxDefaultValidator, name);
        AddPageRow(rows, label, field);
        return field;
    };
    auto* start = row(BURSTDLG_START_LABEL, wxS("Exclude From Start"), wxS("staticText"), BURSTDLG_START, wxS("text"));
    auto* end = row(BURSTDLG_END_LABEL, wxS("Exclude From End"), wxS("staticText"), BURSTDLG_END, wxS("text"));
    auto* dropout =
        row(BURSTDLG_DROPOUT_LABEL, wxS("Dropout"), wxS("WxStaticText2"), BURSTDLG_DROPOUT, wxS("WxEdit3"));

    const CBurstAverageSettings& settings = node->Settings.BurstAverage;
    wxString text;
    m_timeEntry.FormatTime(settings.ExcludeFromStart, text);
    start->SetValue(text);
    m_timeEntry.FormatTime(settings.ExcludeFromEnd, text);
    end->SetValue(text);
    m_timeEntry.FormatTime(settings.TriggerDropout, text);
    dropout->SetValue(text);
    SetupValueField(start, m_timeEntry.GetAcceptedCharacters(), 16);
    SetupValueField(end, m_timeEntry.GetAcceptedCharacters(), 16);
    // The dropout field takes any number of characters.
    SetupValueField(dropout, m_timeEntry.GetAcceptedCharacters(), 0);

    m_book->AddPage(page, node->GetName(), false);
    m_book->SetSelection(0);
}

wxTextCtrl* CUIBurstAverageDlg::GetPageField(size_t page, int id) const
{
    if (!m_book || page >= m_book->GetPageCount())
        return nullptr;
    return dynamic_cast<wxTextCtrl*>(m_book->GetPage(page)->FindWindow(id));
}

void CUIBurstAverageDlg::UpdateControlStates()
{
    wxWindow* page = m_book->GetCurrentPage();
    CChannelNode* node = FindPageChannel(GetChannelManager(), m_book, m_book->GetSelection());
    if (!page || !node || !node->IsConnected() || !node->HasSettings())
        return;
    for (const SBurstField& field : BURST_FIELDS)
        if (wxWindow* control = page->FindWindow(field.Id))
            control->Enable(field.Enabled(node->ParamTable));
}

void CUIBurstAverageDlg::ReadCurrentPageValues()
{
    wxWindow* page = m_book->GetCurrentPage();
    if (!page)
        return;
    CChannelNode* node = FindPageChannel(GetChannelManager(), m_book, m_book->GetSelection());
    for (size_t index = 0; index < FieldCount; ++index)
    {
        auto* field = dynamic_cast<wxTextCtrl*>(page->FindWindow(BURST_FIELDS[index].Id));
        if (!field)
            continue;
        double parsed = 0.0;
        const bool readable = !m_timeEntry.ParseTime(field->GetValue(), parsed);
        double minimum = 0.0;
        double maximum = 0.0;
        if (node)
            BURST_FIELDS[index].Range(node->ParamTable, minimum, maximum);
        m_lastValues[index] = RereadTimeValue(readable, parsed, minimum, maximum);
        wxString text;
        m_timeEntry.FormatTime(m_lastValues[index], text);
        field->SetValue(text);
    }
    UpdateControlStates();
}

void CUIBurstAverageDlg::CommitField(size_t index)
{
    EnableApply(true);
    wxWindow* page = m_book->GetCurrentPage();
    auto* field = page ? dynamic_cast<wxTextCtrl*>(page->FindWindow(BURST_FIELDS[index].Id)) : nullptr;
    if (!field)
        return;
    double parsed = 0.0;
    const bool readable = !m_timeEntry.ParseTime(field->GetValue(), parsed);
    double minimum = 0.0;
    double maximum = 0.0;
    if (CChannelNode* node = FindPageChannel(GetChannelManager(), m_book, m_book->GetSelection()))
        BURST_FIELDS[index].Range(node->ParamTable, minimum, maximum);
    m_lastValues[index] = CommittedEntryValue(readable, parsed, m_lastValues[index], minimum, maximum);
    wxString text;
    m_timeEntry.FormatTime(m_lastValues[index], text);
    WriteField(field, text);
}

void CUIBurstAverageDlg::OnPageChanged(wxBookCtrlEvent& event)
{
    ReadCurrentPageValues();
    event.Skip();
}

void CUIBurstAverageDlg::OnFieldEnter(wxCommandEvent& event)
{
    for (size_t index = 0; index < FieldCount; ++index)
        if (BURST_FIELDS[index].Id == event.GetId())
            CommitField(index);
}

void CUIBurstAverageDlg::ApplySettings()
{
    CLLChannelManager* manager = GetChannelManager();
    if (!manager)
        return;
    for (size_t page = 0; page < m_book->GetPageCount(); ++page)
    {
        const std::string name = NarrowChannelName(m_book->GetPageText(page));
        for (const SBurstField& field : BURST_FIELDS)
        {
            wxTextCtrl* control = GetPageField(page, field.Id);
            double seconds = 0.0;
            if (!control || m_timeEntry.ParseTime(control->GetValue(), seconds))
                seconds = 0.0;
            manager->ApplyChannelConfiguration(name.c_str(), field.ParameterId, SinglePrecisionValue(seconds));
        }
    }
    m_selectedPage = m_book->GetSelection() == wxNOT_FOUND ? 0 : m_book->GetSelection();
}

void CUIBurstAverageDlg::OnSensorsChanged()
{
    RefreshChannelPages(m_book, GetFirstChannelNode(), [](size_t) {},
                        [this](CChannelNode* node) { AddChannelPage(node); });
}
