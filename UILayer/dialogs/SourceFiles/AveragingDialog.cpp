/*
 * Common ground for settings dialogs that show one tree-book page per channel and edit times on
 * it. CreateChannelBook builds the book and fills it through AddChannelPage. Time fields are read
 * and formatted through m_timeEntry, with limits taken from the channel behind the selected page.
 * Pages are matched to channels by their text, which AddChannelPageToBook sets to the node's name.
 * ApplySettings hands the pages to ApplyPage and keeps the selection in m_selectedPage, where
 * CreateChannelBook looks for it.
 */
#include "AveragingDialog.h"

#include "AveragingSettingsPlan.h"
#include "ChannelNode.h"
#include "ChannelPages.h"
#include "ChannelSettingsPlan.h"
#include "FatalError.h"
#include "LLChannelManager.h"

#include <wx/panel.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>
#include <wx/treebook.h>

#include <new>

CUIAveragingDialog::CUIAveragingDialog(wxWindow* parent, wxWindowID id, const wxString& title,
                                       const wxPoint& position, const wxSize& size, long style, int helpTopic)
    : CUISettingsDialog(parent, id, title, position, size, style, helpTopic)
{
}

void CUIAveragingDialog::CreateChannelBook(const wxString& title, int groupId, int panelId, int bookId)
{
    try
    {
        SetTitle(title);
        auto* top = new wxBoxSizer(wxVERTICAL);
        m_book = CreateChannelBookLayout(top, groupId, panelId, bookId);
        for (CChannelNode* node : ChannelsWithSettings(GetFirstChannelNode()))
            AddChannelPage(node);
        // m_selectedPage can lie past the end when fewer channels have pages now; page 0 is shown
        // then.
        if (m_book->GetPageCount() > 0)
            m_book->ChangeSelection(
                static_cast<size_t>(m_selectedPage) < m_book->GetPageCount() ? m_selectedPage : 0);
        FitChannelList(m_book);
        SetSizerAndFit(top);
        // The fitted size becomes the minimum, so the user cannot shrink the dialog below its
        // contents.
        SetMinSize(GetSize());
    }
    catch (const std::bad_alloc&)
    {
        FatalError(FATAL_ERROR_OUT_OF_MEMORY);
    }
    // Bound after the pages are in, because SetSelection in AddChannelPageToBook sends page events
    // that must not reach OnPageChanged while the book is being filled.
    m_book->Bind(wxEVT_TREEBOOK_PAGE_CHANGED, &CUIAveragingDialog::OnPageChanged, this);
}

wxPanel* CUIAveragingDialog::NewChannelPage(int groupId, wxFlexGridSizer*& rows)
{
    auto* page =
        new wxPanel(m_book, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxTAB_TRAVERSAL | wxBORDER_NONE);
    rows = CreatePageRows(page, groupId);
    return page;
}

wxStaticText* CUIAveragingDialog::NewCaption(wxWindow* page, int id, const wxString& caption,
                                             const wxString& name)
{
    return new wxStaticText(page, id, caption, wxDefaultPosition, wxDefaultSize, 0, name);
}

wxTextCtrl* CUIAveragingDialog::NewTimeField(wxWindow* page, int id, const wxString& name)
{
    return new wxTextCtrl(page, id, wxEmptyString, wxDefaultPosition, wxDefaultSize, wxTE_PROCESS_ENTER,
                          wxDefaultValidator, name);
}

void CUIAveragingDialog::ShowTime(wxTextCtrl* field, double seconds)
{
    wxString text;
    m_timeEntry.FormatTime(seconds, text);
    field->SetValue(text);
}

void CUIAveragingDialog::SetupTimeField(wxTextCtrl* field, int maxLength)
{
    SetupValueField(field, m_timeEntry.GetAcceptedCharacters(), maxLength);
}

void CUIAveragingDialog::AddChannelPageToBook(wxPanel* page, CChannelNode* node)
{
    m_book->AddPage(page, node->GetName(), false);
    m_book->SetSelection(0);
}

wxWindow* CUIAveragingDialog::GetPageControl(size_t page, int id) const
{
    if (!m_book || page >= m_book->GetPageCount())
        return nullptr;
    // The search stays below one page, so controls on different pages can share an id.
    return m_book->GetPage(page)->FindWindow(id);
}

wxTextCtrl* CUIAveragingDialog::CurrentPageField(int id) const
{
    wxWindow* page = m_book ? m_book->GetCurrentPage() : nullptr;
    return page ? dynamic_cast<wxTextCtrl*>(page->FindWindow(id)) : nullptr;
}

void CUIAveragingDialog::GetRangeOnPageChannel(TimeRange range, double& minimum, double& maximum) const
{
    // Both limits stay 0 when the selected page has no channel, so callers then work with the
    // range 0 to 0.
    minimum = 0.0;
    maximum = 0.0;
    if (CChannelNode* node = FindPageChannel(GetChannelManager(), m_book, m_book->GetSelection()))
        range(node->ParamTable, minimum, maximum);
}

double CUIAveragingDialog::RereadTimeField(wxTextCtrl* field, TimeRange range)
{
    double minimum = 0.0;
    double maximum = 0.0;
    GetRangeOnPageChannel(range, minimum, maximum);
    const double value = RereadTimeValue(m_timeEntry.ReadTime(field->GetValue()), minimum, maximum);
    // An ordinary text change: re-showing a page enables Apply.
    ShowTime(field, value);
    return value;
}

double CUIAveragingDialog::CommitTimeField(wxTextCtrl* field, double last, TimeRange range)
{
    double minimum = 0.0;
    double maximum = 0.0;
    GetRangeOnPageChannel(range, minimum, maximum);
    // Starts from the value the caller held before, where RereadTimeField starts from zero limited
    // to the range.
    const double value = TakeEntry(m_timeEntry.ReadTime(field->GetValue()), last, minimum, maximum);
    wxString text;
    m_timeEntry.FormatTime(value, text);
    WriteField(field, text);
    return value;
}

void CUIAveragingDialog::UpdateControlStates()
{
    wxWindow* page = m_book->GetCurrentPage();
    CChannelNode* node = FindPageChannel(GetChannelManager(), m_book, m_book->GetSelection());
    // The limits come from the node's parameter table, so without a connected channel that has
    // settings the controls stay as they are.
    if (!page || !node || !node->IsConnected() || !node->HasSettings())
        return;
    EnablePageControls(page, node->ParamTable);
}

double CUIAveragingDialog::SentSeconds(const wxTextCtrl* field)
{
    double seconds = 0.0;
    // A missing field, or a true result from ParseTime, gives 0 seconds and not whatever parsing
    // left in the variable.
    if (!field || m_timeEntry.ParseTime(field->GetValue(), seconds))
        seconds = 0.0;
    return seconds;
}

void CUIAveragingDialog::OnPageChanged(wxBookCtrlEvent& event)
{
    ReadCurrentPage();
    // Skip lets further handlers of the page change run too.
    event.Skip();
}

void CUIAveragingDialog::ApplySettings()
{
    CLLChannelManager* manager = GetChannelManager();
    if (!manager)
        return;
    // Hidden pages are applied as well as the visible one, each under the channel name taken from
    // its page text.
    for (size_t page = 0; page < m_book->GetPageCount(); ++page)
        ApplyPage(*manager, page, NarrowChannelName(m_book->GetPageText(page)));
    // An empty book reports wxNOT_FOUND, which is -1; 0 is kept so that the member remains a
    // usable index.
    m_selectedPage = m_book->GetSelection() == wxNOT_FOUND ? 0 : m_book->GetSelection();
}

void CUIAveragingDialog::OnSensorsChanged()
{
    // A removed page needs nothing here beyond its deletion in RefreshChannelPages, so the first
    // callback is empty.
    RefreshChannelPages(
        m_book, GetFirstChannelNode(), [](size_t) {}, [this](CChannelNode* node) { AddChannelPage(node); });
}
