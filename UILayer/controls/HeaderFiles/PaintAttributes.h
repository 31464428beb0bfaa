// A paint's device context takes its window's font and colours. A window
// without its own asks the toolkit's theme for them on every paint, which
// costs more than many a paint itself.
#pragma once

class wxWindow;

// The window keeps the font and colours the theme gives it now as its own.
// For self-drawn windows that paint often; a native control keeps following
// the theme (its colours change with its state).
void KeepPaintAttributes(wxWindow* window);
