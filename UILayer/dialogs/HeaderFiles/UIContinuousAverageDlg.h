// The continuous average dialog: per channel the aperture, the sampling
// frequency choice and smoothing, one page per channel, the aperture limited
// to the sensor's range (capability (4,1)). OK and Apply send 8109, 8110
// (only where (3,17) is supported) and 8111 for every page. Modal, GUI
// thread only; built on the averaging-dialog frame.
#pragma once

#include "AveragingDialog.h"

enum EContinuousAverageDlgId
{
    CONTAVGDLG_PANEL = 8148,
    CONTAVGDLG_PAGE_GROUP = 8149,
    CONTAVGDLG_APERTURE_LABEL = 8155,
    CONTAVGDLG_APERTURE = 8156,
    CONTAVGDLG_SAMPLING_LABEL = 8157,
    CONTAVGDLG_SAMPLING = 8158,
    CONTAVGDLG_SMOOTHING_LABEL = 8159,
    CONTAVGDLG_SMOOTHING = 8160,
    CONTAVGDLG_GROUP = 8161,
    CONTAVGDLG_BOOK = 8162
};

class CUIContinuousAverageDlg : public CUIAveragingDialog
{
public:
    CUIContinuousAverageDlg(wxWindow* parent, wxWindowID id, const wxString& title,
                            const wxPoint& position = wxDefaultPosition, const wxSize& size = wxDefaultSize,
                            long style = wxCAPTION | wxSYSTEM_MENU | wxCLOSE_BOX);

    double GetLastAperture() const { return m_lastAperture; }

protected:
    void AddChannelPage(CChannelNode* node) override;
    void ReadCurrentPage() override;
    void EnablePageControls(wxWindow* page, const CSensorParamTable& table) override;
    void ApplyPage(CLLChannelManager& manager, size_t page, const std::string& name) override;

private:
    void OnApertureEnter(wxCommandEvent& event);
    void OnEdited(wxCommandEvent& event);

    double m_lastAperture = 0.0;
};
