// The channel settings dialog: frame, pages, page switch, refresh and the
// apply pass.
#include "UIChannelSettingsDlg.h"

#include "ChannelNode.h"
#include "ChannelPages.h"
#include "FatalError.h"
#include "LLChannelManager.h"
#include "MEVAHelp.h"
#include "MessageBoxes.h"
#include "UIMainFrame.h"

#include <wx/panel.h>
#include <wx/radiobut.h>
#include <wx/sizer.h>
#include <wx/statbox.h>
#include <wx/textctrl.h>
#include <wx/treebook.h>

#include <algorithm>
#include <new>

namespace
{
// Sends a page to its channel through the channel manager.
class CManagerPageSender : public IChannelPageSender
{
public:
    // Keeps the name in two forms: the narrow one addresses the channel in the manager, the wide
    // one goes to the main frame. The manager and the dialog are not owned and must outlive the
    // sender.
    CManagerPageSender(CLLChannelManager* manager, const wxString& name, wxWindow* dialog)
        : m_manager(manager), m_name(name), m_narrow(NarrowChannelName(name)), m_dialog(dialog)
    {
    }
    void Apply(int id, double value) override
    {
        // Without a manager the value is dropped silently.
        if (m_manager)
            m_manager->ApplyChannelConfiguration(m_narrow.c_str(), id, value);
    }
    void ApplyText(int id, const wxString& text) override
    {
        // The narrowed text is a temporary that lives until the call returns, so its pointer is
        // good for this call only.
        if (m_manager)
            m_manager->SetChannelStringSetting(m_narrow.c_str(), id, NarrowChannelName(text).c_str());
    }
    void NotifyVideoBandwidth() override
    {
        if (CUIMainFrame* frame = CUIMainFrame::GetMainFrame())
            frame->NotifyOnVideoBandwidthChange(m_name);
    }
    void ShowNoFileMessage() override { ShowErrorMessage(79, m_dialog, PRODUCT_TITLE); }

private:
    CLLChannelManager* m_manager;
    wxString m_name;
    std::string m_narrow;
    wxWindow* m_dialog;
};
} // namespace

CUIChannelSettingsDlg::CUIChannelSettingsDlg(wxWindow* parent, wxWindowID id, const wxString& title,
                                             const wxPoint& position, const wxSize& size, long style)
    : CUISettingsDialog(parent, id, title, position, size, style, HELP_TOPIC_CHANNEL_SETTINGS)
{
    try
    {
        CreateControls();
    }
    catch (const std::bad_alloc&)
    {
        FatalError(FATAL_ERROR_OUT_OF_MEMORY);
    }

    // The handlers sit on the dialog and go by id. Command events travel up from the pages, so
    // these bindings also serve pages whose controls are built later.
    for (int id : {CHSET_OFFSET_GLOBAL, CHSET_OFFSET_FILE})
        Bind(wxEVT_RADIOBUTTON, &CUIChannelSettingsDlg::OnOffsetSourceSelected, this, id);
    for (int id : {CHSET_GAMMA_SINGLE, CHSET_GAMMA_FILE})
        Bind(wxEVT_RADIOBUTTON, &CUIChannelSettingsDlg::OnGammaSourceSelected, this, id);
    for (int id : {CHSET_RANGING_AUTO, CHSET_RANGING_MANUAL})
        Bind(wxEVT_RADIOBUTTON, &CUIChannelSettingsDlg::OnRangingModeSelected, this, id);
    for (int id : {CHSET_AVERAGING_NORMAL, CHSET_AVERAGING_FIXED})
        Bind(wxEVT_RADIOBUTTON, &CUIChannelSettingsDlg::OnAveragingModeSelected, this, id);
    for (int id : {CHSET_GAMMA_MAGNITUDE_PHASE, CHSET_GAMMA_REAL_IMAGINARY})
        Bind(wxEVT_RADIOBUTTON, &CUIChannelSettingsDlg::OnGammaFormatSelected, this, id);
    for (int id : {CHSET_OFFSET_VALUE, CHSET_TRANSITION, CHSET_NOISE, CHSET_SETTLING})
        BindCommit(id, &CUIChannelSettingsDlg::OnNumericEnter);
    for (int id : {CHSET_GAMMA_FIRST, CHSET_GAMMA_SECOND})
        BindCommit(id, &CUIChannelSettingsDlg::OnGammaValueEnter);
    Bind(wxEVT_TREEBOOK_PAGE_CHANGED, &CUIChannelSettingsDlg::OnPageChanged, this, CHSET_BOOK);
    Bind(wxEVT_TREEBOOK_PAGE_CHANGING, &CUIChannelSettingsDlg::OnPageChanging, this, CHSET_BOOK);
    for (int id : {CHSET_RANGE_PATH, CHSET_VIDEO_BANDWIDTH, CHSET_SPARAM_SETS})
        Bind(wxEVT_COMBOBOX, &CUIChannelSettingsDlg::OnChoiceChanged, this, id);
    for (int id : {CHSET_GAMMA_APPLY, CHSET_SPARAM_APPLY, CHSET_HIGH_RESOLUTION})
        Bind(wxEVT_CHECKBOX, &CUIChannelSettingsDlg::OnSettingChanged, this, id);
    // Bound after CreateControls, so text events raised while the first page was being built do
    // not reach OnSettingChanged.
    for (int id : {CHSET_OFFSET_VALUE, CHSET_GAMMA_FIRST, CHSET_GAMMA_SECOND, CHSET_TRANSITION, CHSET_NOISE,
                   CHSET_SETTLING, CHSET_OFFSET_PATH, CHSET_GAMMA_PATH})
        Bind(wxEVT_TEXT, &CUIChannelSettingsDlg::OnSettingChanged, this, id);
    Bind(wxEVT_BUTTON, &CUIChannelSettingsDlg::OnBrowseOffsetFile, this, CHSET_OFFSET_BROWSE);
    Bind(wxEVT_BUTTON, &CUIChannelSettingsDlg::OnBrowseGammaFile, this, CHSET_GAMMA_BROWSE);

    // The page is read before its gamma fields are shown in their form, so
    // that they show the channel's values, not the empty record's.
    ReadPage(CurrentPage());
    if (m_book->GetCurrentPage())
        ShowGammaFields(m_book->GetCurrentPage());
    ShowFileStates();
    FinishFrame();
}

void CUIChannelSettingsDlg::CreateControls()
{
    SetTitle(wxS("Channel Settings"));
    auto* top = new wxBoxSizer(wxVERTICAL);
    auto* frameBox = new wxStaticBoxSizer(new wxStaticBox(this, wxID_ANY, wxEmptyString), wxHORIZONTAL);
    auto* outer = new wxPanel(this, CHSET_OUTER_PANEL, wxDefaultPosition, wxDefaultSize,
                              wxTAB_TRAVERSAL | wxBORDER_NONE);
    auto* panelSizer = new wxBoxSizer(wxVERTICAL);
    m_book = new wxTreebook(outer, CHSET_BOOK);
    panelSizer->Add(m_book, 5, wxEXPAND | wxLEFT | wxRIGHT | wxBOTTOM, 5);
    outer->SetSizer(panelSizer);
    frameBox->Add(outer, 1, wxEXPAND);
    top->Add(frameBox, 1, wxEXPAND | wxALL, 5);

    // Each channel gets an empty panel at first; its controls follow when the page is needed.
    for (CChannelNode* node : ChannelsWithSettings(GetFirstChannelNode()))
        AddChannelPage(node->GetName());
    // Returns to the page that was in view at the last apply. A stored -1 becomes the largest
    // size_t in the cast and fails the test, as does an index past the end: 3 with three pages
    // leaves the selection alone. ChangeSelection sends no page events, so no handler runs here.
    if (m_book->GetPageCount() > static_cast<size_t>(m_selectedPage))
        m_book->ChangeSelection(static_cast<size_t>(m_selectedPage));
    // The page in view is built now, so that the dialog takes its size.
    BuiltPage(CurrentPage());

    FitChannelList(m_book);
    top->Add(CreateButtonRow(wxSize(60, 25)), 0, wxEXPAND | wxLEFT | wxRIGHT | wxBOTTOM, 5);
    SetSizerAndFit(top);
}

void CUIChannelSettingsDlg::AddChannelPage(const wxString& channelName)
{
    auto* page =
        new wxPanel(m_book, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxTAB_TRAVERSAL | wxBORDER_NONE);
    // The page text is the channel's name, and ApplySettings reads it back to address the channel.
    // It must stay the bare name.
    m_book->AddPage(page, channelName, false);
}

// Returns the page and creates its controls on the first request. An index out of range, such as
// the -1 for no selection, gives null.
wxWindow* CUIChannelSettingsDlg::BuiltPage(int index)
{
    if (!m_book || index < 0 || static_cast<size_t>(index) >= m_book->GetPageCount())
        return nullptr;
    wxWindow* page = m_book->GetPage(static_cast<size_t>(index));
    // A page without controls is one not built yet.
    if (page && page->GetChildren().empty())
    {
        // The controls are made before the file state is shown and the layout is run, since both
        // work on them.
        CreatePageControls(page, PageChannel(index));
        ShowFileState(index);
        page->Layout();
    }
    return page;
}

wxWindow* CUIChannelSettingsDlg::GetPageControl(int page, int id)
{
    // Asking for a control builds its page, so a lookup on a page the user has not opened yet also
    // succeeds.
    wxWindow* panel = BuiltPage(page);
    return panel ? panel->FindWindow(id) : nullptr;
}

int CUIChannelSettingsDlg::CurrentPage() const
{
    return m_book ? m_book->GetSelection() : wxNOT_FOUND;
}

CChannelNode* CUIChannelSettingsDlg::PageChannel(int page) const
{
    return FindPageChannel(GetChannelManager(), m_book, page);
}

void CUIChannelSettingsDlg::OnPageChanging(wxBookCtrlEvent& event)
{
    // Both checks come before anything else, so a refused switch leaves the user on the page and
    // builds nothing. The gamma file is not checked when the offset file has already failed.
    if (!ValidateOffsetFile() || !ValidateGammaFile())
    {
        event.Veto();
        return;
    }
    event.Skip(); // the frame commits the field edited on the page
    // Built before it is shown.
    if (event.GetEventObject() == m_book)
        BuiltPage(event.GetSelection());
}

void CUIChannelSettingsDlg::OnPageChanged(wxBookCtrlEvent& event)
{
    // The index -1 stands for no page when the event comes from another control.
    ReadPage(event.GetEventObject() == m_book ? event.GetSelection() : -1);
}

// Pages for new channels are added through the same method as at the start, so they too stay empty
// until they are needed.
void CUIChannelSettingsDlg::OnSensorsChanged()
{
    RefreshChannelPages(m_book, GetFirstChannelNode(), nullptr,
                        [this](CChannelNode* node) { AddChannelPage(node->GetName()); });
}

bool CUIChannelSettingsDlg::CanApply()
{
    // Changed files are released before the checks. These then run in order and stop at the first
    // that fails, so pages not in view are checked only once the current one has passed.
    ReleaseChangedFiles();
    return ValidateOffsetFile() && ValidateGammaFile() && ValidateAllFilePages();
}

// Sends the pages one after another through the single record m_page. That record is filled anew
// for each page, which is why the page in view has to be read again at the end.
void CUIChannelSettingsDlg::ApplySettings()
{
    m_selectedPage = CurrentPage();
    std::vector<wxString> followed;
    const size_t pages = m_book ? m_book->GetPageCount() : 0;
    for (size_t i = 0; i < pages; ++i)
    {
        const wxString name = m_book->GetPageText(i);
        CChannelNode* node = PageChannel(static_cast<int>(i));
        // Must come directly before the send, or the previous page's values would go to this
        // channel.
        ReadPage(static_cast<int>(i));
        // Made anew for each page, because it is tied to one channel name.
        CManagerPageSender sender(GetChannelManager(), name, this);
        const bool follows = SendChannelPage(m_page, node, sender);
        // Notes the channels for which SendChannelPage returned true, each name once and 128 at
        // most. A page beyond that limit is still sent; only its name is left out of the message
        // and the notification.
        if (follows && followed.size() < 128 &&
            std::find(followed.begin(), followed.end(), name) == followed.end())
            followed.push_back(name);
    }
    CUIMainFrame* frame = GetMainFrame();
    if (!followed.empty())
    {
        ShowTriggerLevelMessage(followed);
        // The frame gets a pointer into the local vector, which is valid only while this method
        // runs.
        if (frame)
            frame->NotifyOnTriggerLevelChange(static_cast<int>(followed.size()), followed.data());
    }
    // Sent once after all pages, so the listeners are not called for each channel.
    if (frame)
        frame->NotifyOnChannelSettingsChange(false);
    // The page shown again holds its own values (fallbacks, gamma form).
    if (pages > 0)
        ReadPage(CurrentPage());
    ShowFileStates();
}

void CUIChannelSettingsDlg::ShowTriggerLevelMessage(const std::vector<wxString>& names)
{
    ShowMessageBoxEx(TriggerLevelMessage(names), PRODUCT_TITLE, wxOK | wxCENTRE, this);
}
