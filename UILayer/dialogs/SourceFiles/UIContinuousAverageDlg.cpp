/*
 * Presents a channel's averaging window length, sampling frequency choice and smoothing flag on a
 * book page of its own. AddChannelPage fills a page from the node's settings and parameter table,
 * and ApplyPage later finds the same controls by id and hands their values to the channel manager
 * under the channel's name. In between, m_lastAperture carries the current page's aperture from
 * ReadCurrentPage to OnApertureEnter. Edits only switch Apply on.
 */
#include "UIContinuousAverageDlg.h"

#include "AveragingSettingsPlan.h"
#include "ChannelNode.h"
#include "ChannelPages.h"
#include "ChannelSettingIds.h"
#include "LLChannelManager.h"
#include "MEVAHelp.h"

#include <wx/checkbox.h>
#include <wx/combobox.h>
#include <wx/panel.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

namespace
{
// Plain function around the member call, so that its address can be given to RereadTimeField and
// CommitTimeField. The result of GetRangeG4P1 is passed on unchanged.
bool RangeAperture(const CSensorParamTable& table, double& minimum, double& maximum)
{
    return table.GetRangeG4P1(minimum, maximum);
}
} // namespace

CUIContinuousAverageDlg::CUIContinuousAverageDlg(wxWindow* parent, wxWindowID id, const wxString& title,
                                                 const wxPoint& position, const wxSize& size, long style)
    : CUIAveragingDialog(parent, id, title, position, size, style, HELP_TOPIC_CONTINUOUS_AVERAGE)
{
    CreateChannelBook(wxS("Continuous Window"), CONTAVGDLG_GROUP, CONTAVGDLG_PANEL, CONTAVGDLG_BOOK);
    BindCommit(CONTAVGDLG_APERTURE, &CUIContinuousAverageDlg::OnApertureEnter);
    Bind(wxEVT_CHECKBOX, &CUIContinuousAverageDlg::OnEdited, this, CONTAVGDLG_SMOOTHING);
    Bind(wxEVT_COMBOBOX, &CUIContinuousAverageDlg::OnEdited, this, CONTAVGDLG_SAMPLING);
    ReadCurrentPage();
    FinishFrame();
}

void CUIContinuousAverageDlg::AddChannelPage(CChannelNode* node)
{
    if (!node)
        return;
    wxFlexGridSizer* rows = nullptr;
    wxPanel* page = NewChannelPage(CONTAVGDLG_PAGE_GROUP, rows);
    wxTextCtrl* aperture = NewTimeField(page, CONTAVGDLG_APERTURE, wxS("WxEdit1"));
    AddPageRow(rows, NewCaption(page, CONTAVGDLG_APERTURE_LABEL, wxS("Aperture"), wxS("WxStaticText1")),
               aperture);
    const wxString choices[] = {wxS("Freq 1"), wxS("Freq 2")};
    auto* sampling = new wxComboBox(page, CONTAVGDLG_SAMPLING, wxS("Freq 1"), wxDefaultPosition, wxDefaultSize, 2,
                                    choices, wxCB_READONLY, wxDefaultValidator, wxS("WxComboBox1"));
    AddPageRow(rows,
               NewCaption(page, CONTAVGDLG_SAMPLING_LABEL, wxS("Sampling Frequency"), wxS("WxStaticText2")),
               sampling);
    auto* smoothing = new wxCheckBox(page, CONTAVGDLG_SMOOTHING, wxEmptyString, wxDefaultPosition, wxDefaultSize,
                                     0, wxDefaultValidator, wxS("SmoothingCheckbox"));
    AddPageRow(rows, NewCaption(page, CONTAVGDLG_SMOOTHING_LABEL, wxS("Smoothing"), wxS("WxStaticText3")),
               smoothing);

    // Filled as an ordinary text change.
    ShowTime(aperture, node->Settings.ContinuousAverage.SamplingWindowLen);
    // A nonzero setting selects index 1, Freq 2, and zero selects index 0, Freq 1. ApplyPage maps
    // index 1 back to 1.0 and anything else to 0.0.
    sampling->SetSelection(node->Settings.ContinuousAverage.SamplingFreq ? 1 : 0);
    // The box shows the sensor's reported smoothing state.
    const bool smoothingSupported = node->ParamTable.IsSupportedG4P4();
    smoothing->Enable(smoothingSupported);
    // Just the bit with value 2 counts: a current value of 2 or 3 ticks the box, 1 or 4 leaves it
    // clear. An unsupported parameter leaves it clear as well as disabled.
    smoothing->SetValue(smoothingSupported &&
                        (static_cast<int>(node->ParamTable.GetEntry(4, 4).m_currentValue) & 2) != 0);

    AddChannelPageToBook(page, node);
    SetupTimeField(aperture, 16);
}

void CUIContinuousAverageDlg::EnablePageControls(wxWindow* page, const CSensorParamTable& table)
{
    double minimum = 0.0;
    double maximum = 0.0;
    // The limits are not used here; the return value alone decides whether the field is enabled.
    if (wxWindow* aperture = page->FindWindow(CONTAVGDLG_APERTURE))
        aperture->Enable(table.GetRangeG4P1(minimum, maximum));
    if (wxWindow* sampling = page->FindWindow(CONTAVGDLG_SAMPLING))
        sampling->Enable(table.IsSupportedG3P17());
}

void CUIContinuousAverageDlg::ReadCurrentPage()
{
    wxTextCtrl* field = CurrentPageField(CONTAVGDLG_APERTURE);
    if (!field)
        return;
    // OnApertureEnter passes this value to CommitTimeField as the previous aperture, so it has to
    // belong to the page on show. Without a field on the current page the old value stays.
    m_lastAperture = RereadTimeField(field, &RangeAperture);
    UpdateControlStates();
}

void CUIContinuousAverageDlg::OnApertureEnter(wxCommandEvent&)
{
    EnableApply(true);
    if (wxTextCtrl* field = CurrentPageField(CONTAVGDLG_APERTURE))
        m_lastAperture = CommitTimeField(field, m_lastAperture, &RangeAperture);
}

void CUIContinuousAverageDlg::OnEdited(wxCommandEvent&)
{
    EnableApply(true);
}

void CUIContinuousAverageDlg::ApplyPage(CLLChannelManager& manager, size_t page, const std::string& name)
{
    CChannelNode* node = FindPageChannel(&manager, GetBook(), static_cast<int>(page));
    auto* aperture = dynamic_cast<wxTextCtrl*>(GetPageControl(page, CONTAVGDLG_APERTURE));
    auto* sampling = dynamic_cast<wxComboBox*>(GetPageControl(page, CONTAVGDLG_SAMPLING));
    auto* smoothing = dynamic_cast<wxCheckBox*>(GetPageControl(page, CONTAVGDLG_SMOOTHING));
    manager.ApplyChannelConfiguration(name.c_str(), CSID_SamplingWindowLen,
                                      SinglePrecisionValue(SentSeconds(aperture)));
    // The sampling choice is sent only if the node is found and reports support for it, unlike the
    // other two settings. A combo box with nothing selected returns -1 and so sends 0.0.
    if (sampling && node && node->ParamTable.IsSupportedG3P17())
        manager.ApplyChannelConfiguration(name.c_str(), CSID_SamplingFreq,
                                          SinglePrecisionValue(sampling->GetSelection() == 1 ? 1.0 : 0.0));
    // The && binds tighter than the conditional, so a missing box sends 0.0 just like a cleared
    // one.
    manager.ApplyChannelConfiguration(name.c_str(), CSID_Smoothing,
                                      smoothing && smoothing->GetValue() ? 1.0 : 0.0);
}
