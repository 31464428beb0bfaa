#include "UIStatisticsDlg.h"

#include "AveragingSettingsPlan.h"
#include "ChannelNode.h"
#include "ChannelPages.h"
#include "ChannelSettingIds.h"
#include "ColourScheme.h"
#include "FatalError.h"
#include "LLChannelManager.h"
#include "MEVAHelp.h"
#include "UIMainFrame.h"

#include <wx/panel.h>
#include <wx/sizer.h>
#include <wx/statbox.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>
#include <wx/treebook.h>
#include <wx/valtext.h>

#include <cmath>
#include <new>

CUIStatisticsDlg::CUIStatisticsDlg(wxWindow* parent, wxWindowID id, const wxString& title,
                                   const wxPoint& position, const wxSize& size, long style)
    : CUISettingsDialog(parent, id, title, position, size, style, HELP_TOPIC_STATISTICS_SETTINGS)
{
    try
    {
        CreateControls();
    }
    catch (const std::bad_alloc&)
    {
        FatalError(FATAL_ERROR_OUT_OF_MEMORY);
    }
    m_book->Bind(wxEVT_TREEBOOK_PAGE_CHANGED, &CUIStatisticsDlg::OnPageChanged, this);
    BindCommit(STATISTICSDLG_APERTURE, &CUIStatisticsDlg::OnApertureEnter);
    UpdateAperturePage();
    SetTitle(wxS("Statistics"));
    FinishFrame();
}

void CUIStatisticsDlg::CreateControls()
{
    auto* top = new wxBoxSizer(wxVERTICAL);
    m_book = CreateChannelBookLayout(top, wxID_ANY, STATISTICSDLG_PANEL, STATISTICSDLG_BOOK);
    for (CChannelNode* node : ChannelsWithSettings(GetFirstChannelNode()))
        if (GetChannelManager()->GetConnectedChannelNode(node->GetName()))
            CreateChannelPage(node);
    if (m_book->GetPageCount() > 0)
        m_book->ChangeSelection(0);
    FitChannelList(m_book);
    SetSizerAndFit(top);
    if (m_lastField)
    {
        wxTextValidator filter(wxFILTER_INCLUDE_CHAR_LIST);
        filter.SetIncludes(m_timeEntry.GetAcceptedCharacters());
        m_lastField->SetValidator(filter);
        m_lastField->SetMaxLength(16);
    }
    Refresh();
}

void CUIStatisticsDlg::CreateChannelPage(CChannelNode* node)
{
    auto* page =
        new wxPanel(m_book, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxTAB_TRAVERSAL | wxBORDER_NONE);
    // A group box around the row of caption and field, each as large as the
    // toolkit needs (the field 80 wide).
    wxFlexGridSizer* rows = CreatePageRows(page, wxID_ANY);
    auto* label = new wxStaticText(page, wxID_ANY, wxS("Aperture"));
    auto* field = new wxTextCtrl(page, STATISTICSDLG_APERTURE, wxEmptyString, wxDefaultPosition, wxSize(80, -1),
                                 wxTE_PROCESS_ENTER, wxDefaultValidator, wxS("m_pFrequencyText"));
    if (CColourScheme* scheme = CColourScheme::GetScheme())
    {
        label->SetFont(scheme->GetFont(1));
        field->SetFont(scheme->GetFont(1));
    }
    AddPageRow(rows, label, field);
    wxString text;
    m_timeEntry.FormatTime(node->Settings.Statistics.SampWinLen, text);
    field->ChangeValue(text);
    AttachValueField(field);
    m_lastField = field;
    m_book->AddPage(page, node->GetName(), false);
    m_book->SetSelection(0);
}

wxTextCtrl* CUIStatisticsDlg::GetApertureField(size_t page) const
{
    if (!m_book || page >= m_book->GetPageCount())
        return nullptr;
    return dynamic_cast<wxTextCtrl*>(m_book->GetPage(page)->FindWindow(STATISTICSDLG_APERTURE));
}

wxTextCtrl* CUIStatisticsDlg::GetSelectedField() const
{
    const int selected = m_book ? m_book->GetSelection() : wxNOT_FOUND;
    return selected == wxNOT_FOUND ? nullptr : GetApertureField(static_cast<size_t>(selected));
}

void CUIStatisticsDlg::GetApertureRange(double& minimum, double& maximum) const
{
    minimum = 0.0;
    maximum = 0.0;
    if (CChannelNode* node = FindPageChannel(GetChannelManager(), m_book, m_book->GetSelection()))
        node->ParamTable.GetRangeG14P2(minimum, maximum);
}

void CUIStatisticsDlg::UpdateAperturePage()
{
    wxTextCtrl* field = GetSelectedField();
    if (!field)
        return;
    double minimum = 0.0;
    double maximum = 0.0;
    GetApertureRange(minimum, maximum);
    m_currentAperture = RereadTimeValue(m_timeEntry.ReadTime(field->GetValue()), minimum, maximum);
    wxString text;
    m_timeEntry.FormatTime(m_currentAperture, text);
    // An ordinary text change: showing a page enables Apply.
    field->SetValue(text);
    CChannelNode* node = FindPageChannel(GetChannelManager(), m_book, m_book->GetSelection());
    if (node && node->IsConnected() && node->HasSettings())
        field->Enable(node->ParamTable.IsSupported(14, 2));
}

void CUIStatisticsDlg::OnPageChanged(wxBookCtrlEvent& event)
{
    UpdateAperturePage();
    event.Skip();
}

void CUIStatisticsDlg::OnApertureEnter(wxCommandEvent&)
{
    wxTextCtrl* field = GetSelectedField();
    if (!field)
        return;
    EnableApply(true);
    double minimum = 0.0;
    double maximum = 0.0;
    GetApertureRange(minimum, maximum);
    const double value =
        TakeEntry(m_timeEntry.ReadTime(field->GetValue()), m_currentAperture, minimum, maximum);
    wxString text;
    m_timeEntry.FormatTime(value, text);
    GetFocusHandler().Detach(field);
    field->SetValue(text);
    GetFocusHandler().Attach(field);
    m_currentAperture = value;
}

void CUIStatisticsDlg::ApplySettings()
{
    CLLChannelManager* manager = GetChannelManager();
    CUIMainFrame* frame = GetMainFrame();
    if (!manager)
        return;
    for (size_t page = 0; page < m_book->GetPageCount(); ++page)
    {
        const wxString name = m_book->GetPageText(page);
        double value = 0.0;
        wxTextCtrl* field = GetApertureField(page);
        if (!field || m_timeEntry.ParseTime(field->GetValue(), value))
            value = 0.0;
        CChannelNode* node = manager->GetConnectedChannelNode(name);
        if (!node)
            continue;
        if (std::fabs(value - node->Settings.Statistics.SampWinLen) >= 2.220446049250313e-16)
        {
            manager->ApplyChannelConfiguration(NarrowChannelName(name).c_str(), CSID_SampWinLen,
                                               SinglePrecisionValue(value));
            if (frame)
                frame->NotifyOnStatisticsChange(name);
        }
    }
    m_selectedPage = m_book->GetSelection() == wxNOT_FOUND ? 0 : m_book->GetSelection();
}

void CUIStatisticsDlg::OnSensorsChanged()
{
    RefreshChannelPages(
        m_book, GetFirstChannelNode(), [](size_t) {},
        [this](CChannelNode* node)
        {
            if (!GetChannelManager()->GetConnectedChannelNode(node->GetName()))
                return;
            // Pages added later get no character filter.
            CreateChannelPage(node);
            if (m_book->GetPageCount() > 0)
                m_book->SetSelection(0);
        });
}
