// The commands the measurement windows' context menus share. Their ids lie
// outside the toolkit's stock range (wxID_LOWEST to wxID_HIGHEST): GTK gives
// an item with a stock id the accelerator of its stock item and shows it
// beside the label ("Copy to Clipboard" showed Ctrl+C, the main menu's
// Continuous settings), although the program gives these items none.
#pragma once

enum EWindowMenuId
{
    ID_WINDOW_MENU_PRINT = 11593,
    ID_WINDOW_MENU_COPY = 11594,
    ID_WINDOW_MENU_SAVE_DATA = 11595
};
