// Lets the user pick the background colour of a window with the system's
// colour dialog, keeping the dialog's 16 custom colours.
//
// The dialog is injectable: tests (and nothing else) install a stand-in
// that answers like the user would.
#pragma once

#include "ColourScheme.h"

#include <functional>

class wxWindow;

// The 16 custom colours (the colour scheme keeps the user's); a colour that
// is not set (not IsOk) leaves the dialog's slot as it is.
using CustomColourArray = CColourScheme::CustomColours;

// What the colour dialog is given and gives back.
struct SColourChoice
{
    wxColour Colour;
    CustomColourArray CustomColours;
};

// Shows a modal colour dialog over the parent, preset with the choice;
// returns true on OK with the choice updated, false on Cancel.
using ColourDialogRunner = std::function<bool(wxWindow* parent, SColourChoice& choice)>;

// Installs the colour dialog; an empty function restores the toolkit's.
void SetColourDialogRunner(ColourDialogRunner runner);

// Opens the colour dialog with the target's background colour and the 16
// custom colours. On OK the dialog's custom colours are written back into
// the array and the chosen colour becomes the target's background colour;
// on Cancel nothing changes (also when custom colours were edited in the
// dialog). A null target does nothing.
void ChooseControlColour(wxWindow* parent, wxWindow* target, CustomColourArray& customColours);
