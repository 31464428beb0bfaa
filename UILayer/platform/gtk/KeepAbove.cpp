/*
 * Asks the window manager to keep the window on top; it may refuse.
 */
#include "KeepAbove.h"

#include <wx/toplevel.h>

#include <gtk/gtk.h>

void KeepAboveOtherWindows(wxTopLevelWindow& window)
{
    GtkWidget* widget = window.GetHandle();
    if (widget && GTK_IS_WINDOW(widget))
        gtk_window_set_keep_above(GTK_WINDOW(widget), TRUE);
}
