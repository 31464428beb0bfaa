// Where the main window puts its measurement windows: the cascade offsets
// of new windows and the cells of the Tile command. Plain arithmetic, so it
// is checked without a display.
#pragma once

#include <wx/gdicmn.h>

// Cascade step in pixels.
constexpr int CASCADE_STEP = 28;

// The next cascade offset a = 28 x index. When the client area's width - 28
// or height - 56 is smaller than a, the index and a start again at 0. The
// index then moves on by one. Returns (a, a).
wxPoint NextCascadePosition(int& cascadeIndex, const wxSize& clientSize);

// The cell of one tiled window: two windows side by side (w/2 - 2, h - 4),
// three or four in quadrants (w/2 - 2, h/2 - 3), one (or none) the whole
// client area (w, h).
wxSize ComputeTileCellSize(const wxSize& clientSize, int windowCount);

// Top-left corner of tile cell i (0 for the anchor, 1..3 for the others in
// list order): ((i mod 2) x cell width, (i div 2) x cell height).
wxPoint TileCellOrigin(int cellIndex, const wxSize& cellSize);

// Where a new window goes: the next cascade offset, 3 pixels lower.
wxPoint NextNewWindowPosition(int& cascadeIndex, const wxSize& clientSize);
