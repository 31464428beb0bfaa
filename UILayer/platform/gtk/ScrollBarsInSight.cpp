#include "ScrollBarsInSight.h"

#include <wx/window.h>

#include <gtk/gtk.h>

void KeepScrollBarsInSight(wxWindow* scrolled)
{
    // A window the toolkit did not build as a scrolled one has no bars to
    // keep: it stays as the toolkit made it.
    GtkWidget* widget = scrolled ? scrolled->GetHandle() : nullptr;
    if (widget && GTK_IS_SCROLLED_WINDOW(widget))
        gtk_scrolled_window_set_overlay_scrolling(GTK_SCROLLED_WINDOW(widget), FALSE);
}

wxSize ScrollBarsLeastSize(wxWindow* scrolled)
{
    GtkWidget* widget = scrolled ? scrolled->GetHandle() : nullptr;
    if (!widget || !GTK_IS_SCROLLED_WINDOW(widget))
        return wxSize(0, 0);
    int width = 0;
    int height = 0;
    gtk_widget_get_preferred_width(widget, &width, nullptr);
    gtk_widget_get_preferred_height(widget, &height, nullptr);
    return wxSize(width, height);
}
