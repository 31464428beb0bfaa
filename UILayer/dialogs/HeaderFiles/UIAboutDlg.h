// The About dialog: product, version, maker and a link to the maker's web
// site, one line below the other right of the product picture.
#pragma once

#include "ProgramDialog.h"

class wxButton;
class wxHyperlinkCtrl;
class wxStaticBitmap;
class wxStaticText;

// The product text of a title: every "&" doubled (so that a label shows it)
// and " Oskamer" appended.
wxString MakeAboutProductText(const wxString& productTitle);

class CUIAboutDlg : public CProgramDialog
{
public:
    CUIAboutDlg(wxWindow* parent, wxWindowID id, const wxString& title, const wxPoint& position,
                const wxSize& size, long style);

    wxStaticText* GetProductText() const { return m_productText; }
    wxStaticText* GetVersionText() const { return m_versionText; }
    wxStaticBitmap* GetPicture() const { return m_picture; }
    wxHyperlinkCtrl* GetHyperlink() const { return m_hyperlink; }

protected:
    // The controls sit where PlaceControls put them, not where a fixed
    // layout's fit would.
    void FitLayout() override { PlaceControls(); }

private:
    void CreateControls();
    // Moves the lines apart by their measured size and fits the dialog.
    void PlaceControls();
    void OnOK(wxCommandEvent& event);

    wxStaticBitmap* m_picture = nullptr;
    wxStaticText* m_productText = nullptr;
    wxStaticText* m_versionText = nullptr;
    wxStaticText* m_makerText = nullptr;
    wxStaticText* m_emptyText = nullptr;
    wxStaticText* m_contactText = nullptr;
    wxStaticText* m_supportText = nullptr;
    wxHyperlinkCtrl* m_hyperlink = nullptr;
    wxButton* m_okButton = nullptr;

    wxDECLARE_EVENT_TABLE();
};
