/*
 * Shows the modal about box: a picture drawn in code, the product, version and maker lines, a
 * support link and an OK button. The controls are first created at fixed places, then moved and
 * sized by their measured extents, and at last the client area is widened to hold them all. The
 * fixed places still count in that second step as lower limits, so changing one can shift the
 * final layout.
 */
#include "UIAboutDlg.h"

#include "UIMainFrame.h"

#include <wx/button.h>
#include <wx/dcmemory.h>
#include <wx/hyperlink.h>
#include <wx/image.h>
#include <wx/statbmp.h>
#include <wx/stattext.h>

#include <algorithm>

namespace
{
const wxChar* const MAKER_NAME = wxS("Halvik GmbH");
const wxChar* const SUPPORT_ADDRESS = wxS("support@halvik.example");
const wxChar* const WEB_SITE = wxS("https://www.halvik.example");

// The product picture: 127 x 107 with a transparent border around a pulse.
wxBitmap MakeProductPicture()
{
    wxBitmap drawing(127, 107);
    {
        wxMemoryDC dc(drawing);
        dc.SetBackground(*wxWHITE_BRUSH);
        dc.Clear();
        dc.SetBrush(wxBrush(wxColour(0, 60, 130)));
        dc.SetPen(*wxTRANSPARENT_PEN);
        dc.DrawRoundedRectangle(4, 4, 119, 99, 10);
        dc.SetPen(wxPen(wxColour(255, 210, 0), 3));
        const wxPoint pulse[] = {{12, 80}, {35, 80}, {35, 28}, {92, 28}, {92, 80}, {115, 80}};
        dc.DrawLines(6, pulse);
    }
    wxImage image = drawing.ConvertToImage();
    // The image has no alpha channel after the conversion, and SetAlpha needs one to write to.
    image.InitAlpha();
    for (int y = 0; y < image.GetHeight(); ++y)
        for (int x = 0; x < image.GetWidth(); ++x)
        {
            // Only pure white turns transparent. The blue body and the yellow pulse each have a
            // channel below 255, so they stay opaque.
            const bool background =
                image.GetRed(x, y) == 255 && image.GetGreen(x, y) == 255 && image.GetBlue(x, y) == 255;
            image.SetAlpha(x, y, background ? 0 : 255);
        }
    return wxBitmap(image);
}
} // namespace

// A static text takes a single ampersand as a mnemonic mark and does not draw it. Doubling it
// keeps it visible: "A & B" is passed as "A && B" and shown as "A & B".
wxString MakeAboutProductText(const wxString& productTitle)
{
    wxString text = productTitle;
    text.Replace(wxS("&"), wxS("&&"));
    return text + wxS(" Oskamer");
}

// clang-format off
wxBEGIN_EVENT_TABLE(CUIAboutDlg, CProgramDialog)
    EVT_BUTTON(wxID_OK, CUIAboutDlg::OnOK)
wxEND_EVENT_TABLE()
    // clang-format on

    CUIAboutDlg::CUIAboutDlg(wxWindow* parent, wxWindowID id, const wxString& title, const wxPoint& position,
                             const wxSize& size, long style)
    : CProgramDialog(parent, id, title, position, size, style)
{
    CreateControls();
    // Without a Cancel, Escape and the close box press OK.
    SetEscapeId(wxID_OK);
    m_okButton->SetFocus();
}

void CUIAboutDlg::CreateControls()
{
    m_picture = new wxStaticBitmap(this, 8137, MakeProductPicture(), wxPoint(5, 5), wxDefaultSize, 0,
                                   wxS("staticBitmap"));
    m_productText = new wxStaticText(this, 8144, MakeAboutProductText(PRODUCT_TITLE), wxPoint(126, 15),
                                     wxDefaultSize, 0, wxS("staticText"));
    m_versionText = new wxStaticText(this, 8143, wxString::Format(wxS("Version %d.%d.%d.%d"), 3, 2, 31, 0),
                                     wxPoint(126, 30), wxDefaultSize, 0, wxS("staticText"));
    wxString maker = MAKER_NAME;
    maker.Replace(wxS("&"), wxS("&&"));
    m_makerText = new wxStaticText(this, 8142, maker, wxPoint(126, 45), wxDefaultSize, 0, wxS("staticText"));
    m_emptyText =
        new wxStaticText(this, 8141, wxEmptyString, wxPoint(126, 60), wxDefaultSize, 0, wxS("staticText"));
    m_contactText = new wxStaticText(this, 8140, wxString(wxS("Contact: ")) + SUPPORT_ADDRESS,
                                     wxPoint(126, 75), wxDefaultSize, 0, wxS("staticText"));
    m_supportText =
        new wxStaticText(this, 8139, wxS("Support:"), wxPoint(126, 90), wxDefaultSize, 0, wxS("staticText"));
    m_hyperlink = new wxHyperlinkCtrl(this, 8138, WEB_SITE, WEB_SITE, wxPoint(175, 90), wxDefaultSize,
                                      wxBORDER_NONE | wxHL_CONTEXTMENU | wxHL_ALIGN_LEFT, wxS("hyperlink"));
    m_hyperlink->SetHoverColour(wxColour(128, 0, 255));
    m_hyperlink->SetVisitedColour(wxColour(0, 0, 128));
    m_okButton = new wxButton(this, wxID_OK, wxS("OK"), wxPoint(147, 114), wxSize(70, 21), 0,
                              wxDefaultValidator, wxS("button"));
    PlaceControls();
}

// Needs all controls to exist, since it starts from their current positions.
void CUIAboutDlg::PlaceControls()
{
    // The places above hold for a small font; with the font in use the lines
    // go below one another by their measured height, right of the picture,
    // and the dialog grows to hold them.
    constexpr int MARGIN = 5;
    constexpr int LINE_GAP = 2;
    const wxRect picture = m_picture->GetRect();
    // With the picture at x 5 and 127 wide, GetRight gives 131, so the texts start at 131 + 1 + 5
    // = 137 and not at 126.
    const int left = std::max(m_productText->GetPosition().x, picture.GetRight() + 1 + MARGIN);
    int top = m_productText->GetPosition().y;
    for (wxStaticText* line : {m_productText, m_versionText, m_makerText, m_emptyText, m_contactText})
    {
        // The empty line has no text to measure, so the character height keeps its row open.
        const wxSize size(line->GetBestSize().x, std::max(line->GetBestSize().y, line->GetCharHeight()));
        line->SetSize(left, top, size.x, size.y);
        // Rows are at least 15 apart: a text 13 high advances by 15, one 20 high by 22.
        top += std::max(15, size.y + LINE_GAP);
    }
    const wxSize support = m_supportText->GetBestSize();
    const wxSize link = m_hyperlink->GetBestSize();
    const int supportHeight = std::max(support.y, link.y);
    // The caption and the link are centred on the taller of the two.
    m_supportText->SetSize(left, top + (supportHeight - support.y) / 2, support.x, support.y);
    const int linkLeft = std::max(m_hyperlink->GetPosition().x, left + support.x + MARGIN);
    m_hyperlink->SetSize(linkLeft, top + (supportHeight - link.y) / 2, link.x, link.y);
    top += supportHeight;

    const wxSize okBest = m_okButton->GetBestSize();
    const wxSize okSize(std::max(70, okBest.x), std::max(21, okBest.y));
    // The button keeps clear of both columns. With rows 13 high, top is 15 + 5 * 15 + 13 = 103, so
    // the candidates are 114, 118 and 117, and 118 wins.
    const int okTop =
        std::max({m_okButton->GetPosition().y, top + 3 * MARGIN, picture.GetBottom() + 1 + MARGIN});
    m_okButton->SetSize(m_okButton->GetPosition().x, okTop, okSize.x, okSize.y);

    wxRect content = m_okButton->GetRect();
    for (wxWindow* child : GetChildren())
        content.Union(child->GetRect());
    const wxSize client = GetClientSize();
    // The dialog only grows here; a client area that is already larger keeps its size.
    SetClientSize(std::max(client.x, content.GetRight() + 1 + 2 * MARGIN),
                  std::max(client.y, content.GetBottom() + 1 + 2 * MARGIN));
}

// EndModal requires that the dialog was opened with ShowModal.
void CUIAboutDlg::OnOK(wxCommandEvent&)
{
    EndModal(wxID_OK);
}
