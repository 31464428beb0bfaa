// The main window's status bar: a free text, the task name, four sensor
// slots and a spin button that scrolls the slots when more than four sensors
// are attached.
#pragma once

#include <wx/statusbr.h>

#include <array>

class wxPanel;
class wxSpinButton;
class wxStaticText;

class CUIStatusBar : public wxStatusBar
{
public:
    static constexpr int FIELD_COUNT = 4;
    static constexpr int SLOT_COUNT = 4;
    enum EField
    {
        FIELD_TEXT = 0,
        FIELD_TASK = 1,
        FIELD_SENSORS = 2,
        FIELD_SPIN = 3
    };

    explicit CUIStatusBar(wxWindow* parent);

    wxPanel* GetSlotPanel(int slot) const { return m_slotPanels[slot]; }
    wxStaticText* GetSlotLabel(int slot) const { return m_slotLabels[slot]; }
    wxSpinButton* GetSpinButton() const { return m_spinButton; }

private:
    void OnSize(wxSizeEvent& event);
    // Places the slots in field 2 and the spin button in field 3.
    void PlaceChildren();

    std::array<wxPanel*, SLOT_COUNT> m_slotPanels{};
    std::array<wxStaticText*, SLOT_COUNT> m_slotLabels{};
    wxSpinButton* m_spinButton = nullptr;
};
