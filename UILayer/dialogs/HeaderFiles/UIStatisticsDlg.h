// The statistics dialog: per channel the statistics aperture, one page per
// channel, limited to the sensor's range (capability (14,2)) when a page is
// shown and on every commit. OK and Apply send 8118 and notification
// NOTIFY_WINDOW_STATISTICS for each channel whose aperture changed. Modal,
// GUI thread only; built on the settings-dialog frame.
#pragma once

#include "SettingsDialog.h"
#include "UITimeValidation.h"

class CChannelNode;
class wxBookCtrlEvent;
class wxTextCtrl;
class wxTreebook;

enum EStatisticsDlgId
{
    STATISTICSDLG_BOOK = 8040,
    STATISTICSDLG_PANEL = 9000,
    STATISTICSDLG_APERTURE = 11354
};

class CUIStatisticsDlg : public CUISettingsDialog
{
public:
    CUIStatisticsDlg(wxWindow* parent, wxWindowID id, const wxString& title,
                     const wxPoint& position = wxDefaultPosition, const wxSize& size = wxDefaultSize,
                     long style = wxCAPTION | wxSYSTEM_MENU | wxCLOSE_BOX);

    wxTreebook* GetBook() const { return m_book; }
    // The aperture field of a page, or null.
    wxTextCtrl* GetApertureField(size_t page) const;
    double GetCurrentAperture() const { return m_currentAperture; }

protected:
    void ApplySettings() override;
    void OnSensorsChanged() override;

private:
    void CreateControls();
    void CreateChannelPage(CChannelNode* node);
    void UpdateAperturePage();
    void GetApertureRange(double& minimum, double& maximum) const;
    wxTextCtrl* GetSelectedField() const;

    void OnPageChanged(wxBookCtrlEvent& event);
    void OnApertureEnter(wxCommandEvent& event);

    int m_selectedPage = 0;
    // The aperture of the selected page after its last check.
    double m_currentAperture = 0.0;
    CUITimeValidation m_timeEntry;
    wxTreebook* m_book = nullptr;
    // The aperture field of the page built last, the one that gets the
    // character filter.
    wxTextCtrl* m_lastField = nullptr;
};
