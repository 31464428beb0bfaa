/*
 * A status bar that carries four coloured slot panels and a spin button inside its fields. A
 * status bar does not lay out child windows itself, so PlaceChildren fits them to the field
 * rectangles, once at construction and again after every size event.
 */
#include "UIStatusBar.h"

#include "ColourScheme.h"

#include <wx/panel.h>
#include <wx/spinbutt.h>
#include <wx/stattext.h>

namespace
{
// The field with -1 takes the width left over by the fixed ones, which are in pixels.
constexpr int FIELD_WIDTHS[CUIStatusBar::FIELD_COUNT] = {-1, 150, 380, 20};
constexpr int SLOT_PANEL_IDS[CUIStatusBar::SLOT_COUNT] = {11360, 11362, 11364, 11366};
const wxChar* const SLOT_NAMES[CUIStatusBar::SLOT_COUNT] = {wxS("A"), wxS("B"), wxS("C"), wxS("D")};
constexpr int SPIN_BUTTON_ID = 11368;
} // namespace

CUIStatusBar::CUIStatusBar(wxWindow* parent)
    : wxStatusBar(parent, wxID_ANY, wxSTB_DEFAULT_STYLE | wxFULL_REPAINT_ON_RESIZE, wxS("statusBar"))
{
    SetFieldsCount(FIELD_COUNT, FIELD_WIDTHS);
    const wxColour slotColour = CColourScheme::GetScheme()->GetColour(ZORCOL_AUXAMBER);
    for (int slot = 0; slot < SLOT_COUNT; ++slot)
    {
        m_slotPanels[slot] = new wxPanel(this, SLOT_PANEL_IDS[slot], wxDefaultPosition, wxSize(70, 25),
                                         wxBORDER_NONE, wxS("panel"));
        m_slotPanels[slot]->SetBackgroundColour(slotColour);
        m_slotLabels[slot] =
            new wxStaticText(m_slotPanels[slot], wxID_ANY, SLOT_NAMES[slot], wxPoint(2, 1), wxSize(30, 14),
                             wxALIGN_CENTRE_HORIZONTAL | wxST_NO_AUTORESIZE, wxS("staticText"));
    }
    // The last slot starts hidden but keeps its share of the field.
    m_slotPanels[SLOT_COUNT - 1]->Hide();
    m_spinButton = new wxSpinButton(this, SPIN_BUTTON_ID, wxDefaultPosition, wxSize(20, 22),
                                    wxSP_HORIZONTAL | wxSP_ARROW_KEYS, wxS("wxSpinButton"));
    m_spinButton->Hide();
    Bind(wxEVT_SIZE, &CUIStatusBar::OnSize, this);
    PlaceChildren();
}

void CUIStatusBar::OnSize(wxSizeEvent& event)
{
    SetStatusWidths(FIELD_COUNT, FIELD_WIDTHS);
    PlaceChildren();
    // Lets the status bar's own size handling run as well.
    event.Skip();
}

void CUIStatusBar::PlaceChildren()
{
    wxRect field;
    if (GetFieldRect(FIELD_SENSORS, field))
    {
        // A field 380 pixels wide gives steps of 95: the panels start at 0, 95, 190 and 285 from
        // its left edge and are 93 wide, leaving a gap of 2.
        const int slotWidth = field.width / SLOT_COUNT;
        for (int slot = 0; slot < SLOT_COUNT; ++slot)
            m_slotPanels[slot]->SetSize(field.x + slot * slotWidth, field.y, slotWidth - 2, field.height);
    }
    if (GetFieldRect(FIELD_SPIN, field))
        m_spinButton->SetSize(field);
}
