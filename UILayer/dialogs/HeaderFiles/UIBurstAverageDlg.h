// The burst average dialog: per channel the time excluded at the start and
// at the end and the dropout tolerance, one page per channel, each limited to
// the sensor's range. OK and Apply send 8119, 8120 and 8121 for every page.
// Modal, GUI thread only; built on the averaging-dialog frame.
#pragma once

#include "AveragingDialog.h"

class CSensorParamTable;
class wxTextCtrl;

enum EBurstAverageDlgId
{
    BURSTDLG_DROPOUT = 8145,
    BURSTDLG_DROPOUT_LABEL = 8146,
    BURSTDLG_GROUP = 8147,
    BURSTDLG_PANEL = 8148,
    BURSTDLG_PAGE_GROUP = 8149,
    BURSTDLG_START_LABEL = 8150,
    BURSTDLG_START = 8151,
    BURSTDLG_END_LABEL = 8152,
    BURSTDLG_END = 8153,
    BURSTDLG_BOOK = 8154
};

// One of the three fields: its id, where its range comes from, which entry
// enables it and the parameter it is sent as.
struct SBurstField
{
    int Id;
    // The field's range (a fallback when unsupported); true when supported.
    bool (*Range)(const CSensorParamTable& table, double& minimum, double& maximum);
    // Whether the sensor supports the entry that enables the field.
    bool (*Enabled)(const CSensorParamTable& table);
    int ParameterId;
};
// The fields in creation (and sending) order: start, end, dropout.
const SBurstField* GetBurstFields(size_t& count);

class CUIBurstAverageDlg : public CUIAveragingDialog
{
public:
    static constexpr size_t FieldCount = 3;

    CUIBurstAverageDlg(wxWindow* parent, wxWindowID id, const wxString& title,
                       const wxPoint& position = wxDefaultPosition, const wxSize& size = wxDefaultSize,
                       long style = wxCAPTION | wxSYSTEM_MENU | wxCLOSE_BOX);

    wxTextCtrl* GetPageField(size_t page, int id) const;

protected:
    void AddChannelPage(CChannelNode* node) override;
    void ReadCurrentPage() override;
    void EnablePageControls(wxWindow* page, const CSensorParamTable& table) override;
    void ApplyPage(CLLChannelManager& manager, size_t page, const std::string& name) override;

private:
    void CommitField(size_t field);
    void OnFieldEnter(wxCommandEvent& event);

    // Last accepted values of the page on display: start, end, dropout.
    double m_lastValues[FieldCount] = {0.0, 0.0, 0.00001};
};
