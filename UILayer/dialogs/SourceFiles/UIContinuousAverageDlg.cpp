#include "UIContinuousAverageDlg.h"

#include "AveragingSettingsPlan.h"
#include "ChannelNode.h"
#include "ChannelPages.h"
#include "ChannelSettingIds.h"
#include "ChannelSettingsPlan.h"
#include "FatalError.h"
#include "LLChannelManager.h"
#include "MEVAHelp.h"

#include <wx/checkbox.h>
#include <wx/combobox.h>
#include <wx/panel.h>
#include <wx/sizer.h>
#include <wx/statbox.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>
#include <wx/treebook.h>

#include <new>

CUIContinuousAverageDlg::CUIContinuousAverageDlg(wxWindow* parent, wxWindowID id, const wxString& title,
                                                 const wxPoint& position, const wxSize& size, long style)
    : CUISettingsDialog(parent, id, title, position, size, style, HELP_TOPIC_CONTINUOUS_AVERAGE)
{
    try
    {
        CreateControls();
    }
    catch (const std::bad_alloc&)
    {
        FatalError(FATAL_ERROR_OUT_OF_MEMORY);
    }
    m_book->Bind(wxEVT_TREEBOOK_PAGE_CHANGED, &CUIContinuousAverageDlg::OnPageChanged, this);
    BindCommit(CONTAVGDLG_APERTURE, &CUIContinuousAverageDlg::OnApertureEnter);
    Bind(wxEVT_CHECKBOX, &CUIContinuousAverageDlg::OnEdited, this, CONTAVGDLG_SMOOTHING);
    Bind(wxEVT_COMBOBOX, &CUIContinuousAverageDlg::OnEdited, this, CONTAVGDLG_SAMPLING);
    ReadCurrentPageAperture();
    FinishFrame();
}

void CUIContinuousAverageDlg::CreateControls()
{
    SetTitle(wxS("Continuous Window"));
    auto* top = new wxBoxSizer(wxVERTICAL);
    m_book = CreateChannelBookLayout(top, CONTAVGDLG_GROUP, CONTAVGDLG_PANEL, CONTAVGDLG_BOOK);
    for (CChannelNode* node : ChannelsWithSettings(GetFirstChannelNode()))
        AddChannelPage(node);
    if (m_book->GetPageCount() > 0)
        m_book->ChangeSelection(static_cast<size_t>(m_selectedPage) < m_book->GetPageCount() ? m_selectedPage : 0);
    FitChannelList(m_book);
    SetSizerAndFit(top);
    SetMinSize(GetSize());
    CentreOnParent();
}

void CUIContinuousAverageDlg::AddChannelPage(CChannelNode* node)
{
    if (!node)
        return;
    auto* page =
        new wxPanel(m_book, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxTAB_TRAVERSAL | wxBORDER_NONE);
    wxFlexGridSizer* rows = CreatePageRows(page, CONTAVGDLG_PAGE_GROUP);
    auto* aperture = new wxTextCtrl(page, CONTAVGDLG_APERTURE, wxEmptyString, wxDefaultPosition, wxDefaultSize,
                                    wxTE_PROCESS_ENTER, wxDefaultValidator, wxS("WxEdit1"));
    AddPageRow(rows,
               new wxStaticText(page, CONTAVGDLG_APERTURE_LABEL, wxS("Aperture"), wxDefaultPosition,
                                wxDefaultSize, 0, wxS("WxStaticText1")),
               aperture);
    const wxString choices[] = {wxS("Freq 1"), wxS("Freq 2")};
    auto* sampling = new wxComboBox(page, CONTAVGDLG_SAMPLING, wxS("Freq 1"), wxDefaultPosition, wxDefaultSize, 2,
                                    choices, wxCB_READONLY, wxDefaultValidator, wxS("WxComboBox1"));
    AddPageRow(rows,
               new wxStaticText(page, CONTAVGDLG_SAMPLING_LABEL, wxS("Sampling Frequency"), wxDefaultPosition,
                                wxDefaultSize, 0, wxS("WxStaticText2")),
               sampling);
    auto* smoothing = new wxCheckBox(page, CONTAVGDLG_SMOOTHING, wxEmptyString, wxDefaultPosition, wxDefaultSize,
                                     0, wxDefaultValidator, wxS("SmoothingCheckbox"));
    AddPageRow(rows,
               new wxStaticText(page, CONTAVGDLG_SMOOTHING_LABEL, wxS("Smoothing"), wxDefaultPosition,
                                wxDefaultSize, 0, wxS("WxStaticText3")),
               smoothing);

    // Filled as an ordinary text change.
    wxString text;
    m_timeEntry.FormatTime(node->Settings.ContinuousAverage.SamplingWindowLen, text);
    aperture->SetValue(text);
    sampling->SetSelection(node->Settings.ContinuousAverage.SamplingFreq ? 1 : 0);
    // The box shows the sensor's reported smoothing state.
    const bool smoothingSupported = node->ParamTable.IsSupportedG4P4();
    smoothing->Enable(smoothingSupported);
    smoothing->SetValue(smoothingSupported &&
                        (static_cast<int>(node->ParamTable.GetEntry(4, 4).m_currentValue) & 2) != 0);

    m_book->AddPage(page, node->GetName(), false);
    m_book->SetSelection(0);
    SetupValueField(aperture, m_timeEntry.GetAcceptedCharacters(), 16);
}

wxWindow* CUIContinuousAverageDlg::GetPageControl(size_t page, int id) const
{
    if (!m_book || page >= m_book->GetPageCount())
        return nullptr;
    return m_book->GetPage(page)->FindWindow(id);
}

wxWindow* CUIContinuousAverageDlg::GetCurrentPage() const
{
    return m_book ? m_book->GetCurrentPage() : nullptr;
}

void CUIContinuousAverageDlg::GetApertureRange(double& minimum, double& maximum) const
{
    minimum = 0.0;
    maximum = 0.0;
    if (CChannelNode* node = FindPageChannel(GetChannelManager(), m_book, m_book->GetSelection()))
        node->ParamTable.GetRangeG4P1(minimum, maximum);
}

void CUIContinuousAverageDlg::UpdateControlStates()
{
    wxWindow* page = GetCurrentPage();
    CChannelNode* node = FindPageChannel(GetChannelManager(), m_book, m_book->GetSelection());
    if (!page || !node || !node->IsConnected() || !node->HasSettings())
        return;
    double minimum = 0.0;
    double maximum = 0.0;
    if (wxWindow* aperture = page->FindWindow(CONTAVGDLG_APERTURE))
        aperture->Enable(node->ParamTable.GetRangeG4P1(minimum, maximum));
    if (wxWindow* sampling = page->FindWindow(CONTAVGDLG_SAMPLING))
        sampling->Enable(node->ParamTable.IsSupportedG3P17());
}

void CUIContinuousAverageDlg::ReadCurrentPageAperture()
{
    wxWindow* page = GetCurrentPage();
    auto* field = page ? dynamic_cast<wxTextCtrl*>(page->FindWindow(CONTAVGDLG_APERTURE)) : nullptr;
    if (!field)
        return;
    double parsed = 0.0;
    const bool readable = !m_timeEntry.ParseTime(field->GetValue(), parsed);
    double minimum = 0.0;
    double maximum = 0.0;
    GetApertureRange(minimum, maximum);
    m_lastAperture = RereadTimeValue(readable, parsed, minimum, maximum);
    wxString text;
    m_timeEntry.FormatTime(m_lastAperture, text);
    // An ordinary text change: re-showing a page enables Apply.
    field->SetValue(text);
    UpdateControlStates();
}

void CUIContinuousAverageDlg::OnPageChanged(wxBookCtrlEvent& event)
{
    ReadCurrentPageAperture();
    event.Skip();
}

void CUIContinuousAverageDlg::OnApertureEnter(wxCommandEvent&)
{
    EnableApply(true);
    wxWindow* page = GetCurrentPage();
    auto* field = page ? dynamic_cast<wxTextCtrl*>(page->FindWindow(CONTAVGDLG_APERTURE)) : nullptr;
    if (!field)
        return;
    double parsed = 0.0;
    const bool readable = !m_timeEntry.ParseTime(field->GetValue(), parsed);
    double minimum = 0.0;
    double maximum = 0.0;
    GetApertureRange(minimum, maximum);
    m_lastAperture = CommittedEntryValue(readable, parsed, m_lastAperture, minimum, maximum);
    wxString text;
    m_timeEntry.FormatTime(m_lastAperture, text);
    WriteField(field, text);
}

void CUIContinuousAverageDlg::OnEdited(wxCommandEvent&)
{
    EnableApply(true);
}

void CUIContinuousAverageDlg::ApplySettings()
{
    CLLChannelManager* manager = GetChannelManager();
    if (!manager)
        return;
    for (size_t page = 0; page < m_book->GetPageCount(); ++page)
    {
        const std::string name = NarrowChannelName(m_book->GetPageText(page));
        CChannelNode* node = FindPageChannel(manager, m_book, static_cast<int>(page));
        wxWindow* panel = m_book->GetPage(page);
        auto* aperture = dynamic_cast<wxTextCtrl*>(panel->FindWindow(CONTAVGDLG_APERTURE));
        auto* sampling = dynamic_cast<wxComboBox*>(panel->FindWindow(CONTAVGDLG_SAMPLING));
        auto* smoothing = dynamic_cast<wxCheckBox*>(panel->FindWindow(CONTAVGDLG_SMOOTHING));
        double seconds = 0.0;
        if (aperture && m_timeEntry.ParseTime(aperture->GetValue(), seconds))
            seconds = 0.0;
        manager->ApplyChannelConfiguration(name.c_str(), CSID_SamplingWindowLen, SinglePrecisionValue(seconds));
        if (sampling && node && node->ParamTable.IsSupportedG3P17())
            manager->ApplyChannelConfiguration(name.c_str(), CSID_SamplingFreq,
                                               SinglePrecisionValue(sampling->GetSelection() == 1 ? 1.0 : 0.0));
        manager->ApplyChannelConfiguration(name.c_str(), CSID_Smoothing,
                                           smoothing && smoothing->GetValue() ? 1.0 : 0.0);
    }
    m_selectedPage = m_book->GetSelection() == wxNOT_FOUND ? 0 : m_book->GetSelection();
}

void CUIContinuousAverageDlg::OnSensorsChanged()
{
    RefreshChannelPages(m_book, GetFirstChannelNode(), [](size_t) {},
                        [this](CChannelNode* node) { AddChannelPage(node); });
}
