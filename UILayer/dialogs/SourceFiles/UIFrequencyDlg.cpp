/*
 * Edits one frequency shared by the channels or a separate one per channel, with a check box
 * choosing between them. The numbers live in m_commonFrequency and m_pageFrequencies; the enter
 * handlers read a field, store the resulting number and write it back formatted. Entry i of
 * m_pageFrequencies belongs to book page i, so pages and entries have to be added and removed
 * together. ApplySettings sends the stored numbers and the mode flag to the manager under each
 * page's channel name.
 */
#include "UIFrequencyDlg.h"

#include "ChannelNode.h"
#include "ChannelPages.h"
#include "ChannelSettingIds.h"
#include "ChannelSettingsPlan.h"
#include "FatalError.h"
#include "LLChannelManager.h"
#include "MEVAHelp.h"
#include "SensorText.h"
#include "UIMainFrame.h"

#include <wx/checkbox.h>
#include <wx/panel.h>
#include <wx/sizer.h>
#include <wx/statline.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>
#include <wx/treebook.h>

#include <new>

// The shared mode and value are copied from CFrequencySettings before the body runs, because
// CreateControls already shows them and sets the control states from them.
CUIFrequencyDlg::CUIFrequencyDlg(wxWindow* parent, wxWindowID id, const wxString& title,
                                 const wxPoint& position, const wxSize& size, long style)
    : CUISettingsDialog(parent, id, title, position, size, style, HELP_TOPIC_FREQUENCY),
      m_common(CFrequencySettings::FrequencyIsGlobal), m_commonFrequency(CFrequencySettings::FrequencyGlobal)
{
    try
    {
        CreateControls();
    }
    catch (const std::bad_alloc&)
    {
        FatalError(FATAL_ERROR_OUT_OF_MEMORY);
    }
    Bind(wxEVT_CHECKBOX, &CUIFrequencyDlg::OnCommonFrequencyCheck, this, FREQDLG_COMMON_CHECK);
    BindCommit(FREQDLG_COMMON_FIELD, &CUIFrequencyDlg::OnCommonFrequencyEnter);
    BindCommit(FREQDLG_PAGE_FIELD, &CUIFrequencyDlg::OnChannelFrequencyEnter);
    FinishFrame();
}

void CUIFrequencyDlg::CreateControls()
{
    auto* top = new wxBoxSizer(wxVERTICAL);
    auto* commonRow = new wxBoxSizer(wxHORIZONTAL);
    m_commonCheck = new wxCheckBox(this, FREQDLG_COMMON_CHECK, wxS("Common Frequency"), wxDefaultPosition,
                                   wxDefaultSize, 0, wxDefaultValidator, wxS("check"));
    commonRow->Add(m_commonCheck, 0, wxALIGN_CENTER_VERTICAL | wxALL, 5);
    m_commonField = new wxTextCtrl(this, FREQDLG_COMMON_FIELD, wxEmptyString, wxDefaultPosition,
                                   wxDefaultSize, wxTE_PROCESS_ENTER, wxDefaultValidator, wxS("text"));
    SetFrequencyValidator(m_commonField);
    commonRow->Add(m_commonField, 1, wxALL, 5);
    top->Add(commonRow, 0, wxEXPAND);
    top->Add(new wxStaticLine(this), 0, wxEXPAND);
    m_book = new wxTreebook(this, FREQDLG_BOOK, wxDefaultPosition, wxDefaultSize, 0, wxEmptyString);
    top->Add(m_book, 1, wxEXPAND | wxALL, 5);
    top->Add(new wxStaticLine(this), 0, wxEXPAND);
    top->Add(CreateButtonRow(), 0, wxEXPAND);

    for (CChannelNode* node : ChannelsWithSettings(GetFirstChannelNode()))
        AddChannelPage(node);
    // ChangeSelection, unlike SetSelection, sends no page change events while the dialog is still
    // being built. An empty book has no page 0 to select.
    if (m_book->GetPageCount() > 0)
        m_book->ChangeSelection(0);
    FitChannelList(m_book);
    ShowCommonFrequency();
    // Setting the box from code raises no check box event, so UpdateControlStates has to be called
    // explicitly afterwards.
    m_commonCheck->SetValue(m_common);
    UpdateControlStates();

    SetMinSize(wxSize(255, 190));
    SetSizerAndFit(top);
}

void CUIFrequencyDlg::AddChannelPage(CChannelNode* node)
{
    if (!m_book || !node)
        return;
    const wxString name = node->GetName();
    auto* page =
        new wxPanel(m_book, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxTAB_TRAVERSAL | wxBORDER_NONE);
    auto* row = new wxBoxSizer(wxHORIZONTAL);
    row->Add(new wxStaticText(page, FREQDLG_PAGE_LABEL, wxS("Frequency"), wxDefaultPosition, wxDefaultSize, 0,
                              wxS("staticText")),
             0, wxALIGN_CENTER_VERTICAL | wxALL, 5);
    // The field's window name is the channel name. OnChannelFrequencyEnter depends on it, since
    // the fields on all pages share one id.
    auto* field = new wxTextCtrl(page, FREQDLG_PAGE_FIELD, wxEmptyString, wxDefaultPosition, wxDefaultSize,
                                 wxTE_PROCESS_ENTER, wxDefaultValidator, name);
    SetFrequencyValidator(field);
    row->Add(field, 1, wxALL, 5);
    page->SetSizer(row);
    const double frequency = node->Settings.RfPath.FrequencyLocal;
    // Appended just as AddPage below appends the page, so the new value and the new page get the
    // same index.
    m_pageFrequencies.push_back(frequency);
    wxString text;
    m_frequencyEntry.FormatFrequency(frequency, text);
    WriteField(field, text);
    m_book->AddPage(page, name, false);
}

void CUIFrequencyDlg::SetFrequencyValidator(wxTextCtrl* field)
{
    SetupValueField(field, m_frequencyEntry.GetAcceptedCharacters(), 16);
}

wxTextCtrl* CUIFrequencyDlg::GetPageField(size_t page) const
{
    if (!m_book || page >= m_book->GetPageCount())
        return nullptr;
    return dynamic_cast<wxTextCtrl*>(m_book->GetPage(page)->FindWindow(FREQDLG_PAGE_FIELD));
}

void CUIFrequencyDlg::ShowCommonFrequency()
{
    wxString text;
    m_frequencyEntry.FormatFrequency(m_commonFrequency, text);
    WriteField(m_commonField, text);
}

void CUIFrequencyDlg::UpdateControlStates()
{
    m_commonField->Enable(m_common);
    // In shared mode the whole book is disabled, so the page controls need no states of their own.
    // They are worked out when the box is cleared and this runs again.
    m_book->Enable(!m_common);
    if (m_common)
        return;
    CLLChannelManager* manager = GetChannelManager();
    for (size_t page = 0; page < m_book->GetPageCount(); ++page)
    {
        CChannelNode* node = FindPageChannel(manager, m_book, static_cast<int>(page));
        const bool enable =
            node && node->IsConnected() && node->HasSettings() && node->ParamTable.IsSupported(3, 9);
        wxWindow* panel = m_book->GetPage(page);
        for (int id : {FREQDLG_PAGE_FIELD, FREQDLG_PAGE_LABEL})
            if (wxWindow* control = panel->FindWindow(id))
                control->Enable(enable);
    }
}

// Narrows the range to what suits all the nodes walked: the highest minimum and the lowest
// maximum. Ranges of 10 to 70 and 20 to 100 give 20 to 70. Returns false, with both limits 0, when
// there is no node to ask.
bool CUIFrequencyDlg::GetCommonFrequencyRange(double& minimum, double& maximum) const
{
    minimum = 0.0;
    maximum = 0.0;
    bool first = true;
    for (CChannelNode* node = GetFirstChannelNode(); node; node = node->GetNextConnectedNode())
    {
        double nodeMinimum = 0.0;
        double nodeMaximum = 0.0;
        node->ParamTable.GetRangeG3P9(nodeMinimum, nodeMaximum);
        // The first node sets both limits outright; compared with the initial 0, a positive
        // maximum would never be taken.
        if (first || nodeMinimum > minimum)
            minimum = nodeMinimum;
        if (first || nodeMaximum < maximum)
            maximum = nodeMaximum;
        first = false;
    }
    return !first;
}

void CUIFrequencyDlg::OnCommonFrequencyCheck(wxCommandEvent&)
{
    EnableApply(true);
    m_common = m_commonCheck->GetValue();
    UpdateControlStates();
}

void CUIFrequencyDlg::OnCommonFrequencyEnter(wxCommandEvent&)
{
    EnableApply(true);
    double minimum = 0.0;
    double maximum = 0.0;
    // Without a connected channel there is no range to keep to: the entry
    // stands as typed rather than becoming 0 Hz.
    const bool limited = GetCommonFrequencyRange(minimum, maximum);
    const SEntryReading reading = m_frequencyEntry.ReadFrequency(m_commonField->GetValue());
    if (limited)
        m_commonFrequency = TakeEntry(reading, m_commonFrequency, minimum, maximum);
    else if (reading.IsNumber())
        m_commonFrequency = reading.Value;
    ShowCommonFrequency();
}

void CUIFrequencyDlg::OnChannelFrequencyEnter(wxCommandEvent& event)
{
    EnableApply(true);
    auto* field = dynamic_cast<wxTextCtrl*>(event.GetEventObject());
    if (!field)
        return;
    const wxString name = field->GetName();
    if (name.empty() || name == wxS("None"))
        return;
    // The page is found by its text, which AddChannelPage made equal to the field's name; the
    // first match counts. Reaching the page count means no match, and the second test below keeps
    // the index inside m_pageFrequencies.
    size_t page = 0;
    while (page < m_book->GetPageCount() && m_book->GetPageText(page) != name)
        ++page;
    if (page >= m_book->GetPageCount() || page >= m_pageFrequencies.size())
        return;
    double minimum = 0.0;
    double maximum = 0.0;
    if (CChannelNode* node = FindPageChannel(GetChannelManager(), m_book, static_cast<int>(page)))
        node->ParamTable.GetRangeG3P9(minimum, maximum);
    const double value = TakeEntry(m_frequencyEntry.ReadFrequency(field->GetValue()), m_pageFrequencies[page],
                                   minimum, maximum);
    wxString text;
    m_frequencyEntry.FormatFrequency(value, text);
    WriteField(field, text);
    m_pageFrequencies[page] = value;
}

void CUIFrequencyDlg::ApplySettings()
{
    CLLChannelManager* manager = GetChannelManager();
    CUIMainFrame* frame = GetMainFrame();
    for (size_t page = 0; page < m_book->GetPageCount() && page < m_pageFrequencies.size(); ++page)
    {
        const wxString name = m_book->GetPageText(page);
        const std::string narrow = NarrowChannelName(name);
        if (manager)
        {
            // Both frequencies are sent whichever mode is on, followed by the flag, where 1.0
            // means shared. The numbers come from the members, so text in a field counts only
            // after its enter handler has stored it.
            manager->ApplyChannelConfiguration(narrow.c_str(), CSID_FrequencyGlobal, m_commonFrequency);
            manager->ApplyChannelConfiguration(narrow.c_str(), CSID_FrequencyLocal, m_pageFrequencies[page]);
            manager->ApplyChannelConfiguration(narrow.c_str(), CSID_FrequencyIsGlobal, m_common ? 1.0 : 0.0);
        }
        if (frame)
            frame->NotifyOnFrequencyChange(name);
    }
}

void CUIFrequencyDlg::OnSensorsChanged()
{
    // The first callback keeps m_pageFrequencies in step with removed pages: with three pages,
    // erasing entry 1 moves entry 2 down to 1, where the page after the removed one now stands.
    // Added pages bring their own entry through AddChannelPage.
    RefreshChannelPages(
        m_book, GetFirstChannelNode(),
        [this](size_t page)
        {
            if (page < m_pageFrequencies.size())
                m_pageFrequencies.erase(m_pageFrequencies.begin() + static_cast<std::ptrdiff_t>(page));
        },
        [this](CChannelNode* node) { AddChannelPage(node); });
    double minimum = 0.0;
    double maximum = 0.0;
    // The connected channels may have changed, so the shared value is limited again to the range
    // they have in common. With no channel it stays as it is.
    if (GetCommonFrequencyRange(minimum, maximum))
        m_commonFrequency = LimitEntryToRange(m_commonFrequency, minimum, maximum);
    ShowCommonFrequency();
    UpdateControlStates();
    wxSizeEvent resize(m_book->GetSize(), m_book->GetId());
    resize.SetEventObject(m_book);
    // AddPendingEvent queues a copy, so the local event may go out of scope. The book handles it
    // later from the event loop, after this refresh has finished.
    m_book->GetEventHandler()->AddPendingEvent(resize);
}
