/*
 * Lets the user pick a new background colour for a control, through a runner function if one is
 * installed and otherwise through the wxWidgets colour dialog. Both work on a copy in
 * SColourChoice, so the control and the caller's custom colours change only after confirmation.
 */
#include "ControlColourChooser.h"

#include <wx/colordlg.h>
#include <wx/window.h>

namespace
{
bool RunToolkitColourDialog(wxWindow* parent, SColourChoice& choice)
{
    wxColourData data;
    data.SetColour(choice.Colour);
    for (int i = 0; i < CColourScheme::CUSTOM_COLOUR_COUNT; ++i)
    {
        // Unset entries are passed over, so the colour data keeps its own value for those slots.
        if (choice.CustomColours[i].IsOk())
            data.SetCustomColour(i, choice.CustomColours[i]);
    }
    wxColourDialog dialog(parent, &data);
    if (dialog.ShowModal() != wxID_OK)
        return false;
    const wxColourData& chosen = dialog.GetColourData();
    choice.Colour = chosen.GetColour();
    for (int i = 0; i < CColourScheme::CUSTOM_COLOUR_COUNT; ++i)
        choice.CustomColours[i] = chosen.GetCustomColour(i);
    return true;
}

ColourDialogRunner& InstalledRunner()
{
    // A static inside the function is built on first use, so a runner can be installed even during
    // static initialisation elsewhere.
    static ColourDialogRunner runner;
    return runner;
}
} // namespace

void SetColourDialogRunner(ColourDialogRunner runner)
{
    // Installing an empty runner brings back the toolkit dialog.
    InstalledRunner() = std::move(runner);
}

void ChooseControlColour(wxWindow* parent, wxWindow* target, CustomColourArray& customColours)
{
    if (!target)
        return;
    SColourChoice choice;
    choice.Colour = target->GetBackgroundColour();
    choice.CustomColours = customColours;
    const ColourDialogRunner& runner = InstalledRunner();
    const bool confirmed = runner ? runner(parent, choice) : RunToolkitColourDialog(parent, choice);
    if (!confirmed)
        return;
    customColours = choice.CustomColours;
    target->SetBackgroundColour(choice.Colour);
}
