// The signal frequency dialog: the common-frequency switch, the common
// frequency and one page per channel with its own frequency, each entry
// limited to what the sensors accept (capability (3,9)). OK and Apply hand
// all three to every listed channel. Modal, GUI thread only; built on the
// settings-dialog frame.
#pragma once

#include "SettingsDialog.h"
#include "UIFrequencyValidation.h"

#include <vector>

class CChannelNode;
class wxCheckBox;
class wxTextCtrl;
class wxTreebook;

enum EFrequencyDialogId
{
    FREQDLG_PAGE_LABEL = 8163,
    FREQDLG_COMMON_CHECK = 8164,
    FREQDLG_PAGE_FIELD = 8165,
    FREQDLG_COMMON_FIELD = 8166,
    FREQDLG_BOOK = 8040
};

class CUIFrequencyDlg : public CUISettingsDialog
{
public:
    CUIFrequencyDlg(wxWindow* parent, wxWindowID id, const wxString& title,
                    const wxPoint& position = wxDefaultPosition, const wxSize& size = wxDefaultSize,
                    long style = wxCAPTION | wxSYSTEM_MENU | wxCLOSE_BOX | wxRESIZE_BORDER);

    wxTreebook* GetBook() const { return m_book; }
    wxTextCtrl* GetCommonField() const { return m_commonField; }
    wxCheckBox* GetCommonCheck() const { return m_commonCheck; }
    // The frequency field of a page, or null.
    wxTextCtrl* GetPageField(size_t page) const;
    double GetCommonFrequency() const { return m_commonFrequency; }
    const std::vector<double>& GetPageFrequencies() const { return m_pageFrequencies; }

    // The range within which every connected channel accepts the common
    // frequency; false (and 0 to 0) when no channel is connected.
    bool GetCommonFrequencyRange(double& minimum, double& maximum) const;

protected:
    void ApplySettings() override;
    void OnSensorsChanged() override;

private:
    void CreateControls();
    void AddChannelPage(CChannelNode* node);
    void SetFrequencyValidator(wxTextCtrl* field);
    void UpdateControlStates();
    void ShowCommonFrequency();

    void OnCommonFrequencyCheck(wxCommandEvent& event);
    void OnCommonFrequencyEnter(wxCommandEvent& event);
    void OnChannelFrequencyEnter(wxCommandEvent& event);

    bool m_common;
    double m_commonFrequency;
    std::vector<double> m_pageFrequencies;
    CUIFrequencyValidation m_frequencyEntry;
    wxTreebook* m_book = nullptr;
    wxTextCtrl* m_commonField = nullptr;
    wxCheckBox* m_commonCheck = nullptr;
};
