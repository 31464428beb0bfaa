// Status popups: the lines that tell the user what stands behind a status
// (the stored messages of its codes, else its own text), shown for a moment
// next to the mouse.
#pragma once

#include "ChannelStatusMessage.h"
#include "PopupMessage.h"

#include <wx/gdicmn.h>

class wxWindow;

namespace HvZOR
{
// How long a status popup stays, in milliseconds.
constexpr int STATUS_POPUP_TIME = 1500;

// One line per code stored in the main window's sensor-error store for the
// record's sensor: heading "<code in hex> <title>", body the explanation.
// When no code is stored, each non-empty line of the record's text, with an
// empty body.
CFormatMessageCtrl::TextRunArray MakeStatusMessageLines(const CChannelStatusMessage& status);
} // namespace HvZOR

// Builds the lines of the record and, when there are lines and an owner,
// shows them in the owner's popup at the point (owner coordinates) for
// 1500 ms. Returns 1.
int BuildStatusMessageLines(const HvZOR::CChannelStatusMessage& status, const wxPoint& point,
                            wxWindow* owner);
