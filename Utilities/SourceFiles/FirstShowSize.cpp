#include "FirstShowSize.h"

#include "GtkEntryPoints.h"

#include <wx/toplevel.h>

void GiveFirstShowItsSize(wxTopLevelWindow& window)
{
    const SGtkEntryPoints& gtk = GtkEntryPoints();
    void* widget = window.GetHandle();
    if (!gtk.WidgetGetRealized || !gtk.WidgetGetAllocation || !gtk.WidgetSetAllocation || !widget ||
        gtk.WidgetGetRealized(widget))
        return;
    SGtkRectangle allocation;
    gtk.WidgetGetAllocation(widget, &allocation);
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
    gtk.WidgetSetAllocation(widget, &allocation);
}
