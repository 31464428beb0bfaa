// Pictures of the close button of a floating value cell.
#pragma once

#include <wx/bitmap.h>

enum ECloseButtonState
{
    CLOSE_BUTTON_NORMAL,
    CLOSE_BUTTON_PRESSED,
    CLOSE_BUTTON_HOVER
};

wxBitmap MakeCloseButtonBitmap(ECloseButtonState state);
