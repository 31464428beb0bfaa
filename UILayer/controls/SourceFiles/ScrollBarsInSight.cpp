#include "ScrollBarsInSight.h"

#include "GtkEntryPoints.h"

#include <wx/window.h>

void KeepScrollBarsInSight(wxWindow* scrolled)
{
    const SGtkEntryPoints& gtk = GtkEntryPoints();
    void* widget = scrolled ? scrolled->GetHandle() : nullptr;
    if (gtk.ScrolledWindowGetType && gtk.TypeCheckInstanceIsA && gtk.ScrolledWindowSetOverlayScrolling &&
        widget && gtk.TypeCheckInstanceIsA(widget, gtk.ScrolledWindowGetType()))
        gtk.ScrolledWindowSetOverlayScrolling(widget, 0);
}
