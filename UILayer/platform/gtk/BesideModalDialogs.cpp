#include "BesideModalDialogs.h"

#include <wx/toplevel.h>

#include <gtk/gtk.h>

void LetAnswerBesideModalDialogs(wxTopLevelWindow& window)
{
    // A modal dialog's grab holds within its window group only: a window of
    // a group of its own is not under it.
    GtkWidget* widget = window.GetHandle();
    if (!widget || !GTK_IS_WINDOW(widget))
        return;
    GtkWindowGroup* group = gtk_window_group_new();
    gtk_window_group_add_window(group, GTK_WINDOW(widget));
    // The window holds the group from now on.
    g_object_unref(group);
}
