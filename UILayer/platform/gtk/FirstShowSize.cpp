#include "FirstShowSize.h"

#include <wx/toplevel.h>

#include <gtk/gtk.h>

void GiveFirstShowItsSize(wxTopLevelWindow& window)
{
    GtkWidget* widget = window.GetHandle();
    if (!widget || gtk_widget_get_realized(widget))
        return;
    GtkAllocation allocation;
    gtk_widget_get_allocation(widget, &allocation);
    // The toolkit's "never allocated" mark; anything else was sized already.
    if (allocation.x != -1 || allocation.y != -1 || allocation.width != 1 || allocation.height != 1)
        return;
    const wxSize size = window.GetSize();
    if (size.x < 1 || size.y < 1)
        return;
    // The position stays unset (-1): the window manager places the window
    // where the toolkit asks it to.
    allocation.width = size.x;
    allocation.height = size.y;
    gtk_widget_set_allocation(widget, &allocation);
}
