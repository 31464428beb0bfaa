#include "ScrollBarsInSight.h"

#include <wx/window.h>

#include <dlfcn.h>

void KeepScrollBarsInSight(wxWindow* scrolled)
{
#ifdef __WXGTK__
    // Looked up at run time: the program is not built against the
    // toolkit's own headers.
    using TypeOf = unsigned long (*)();
    using IsA = int (*)(void*, unsigned long);
    using SetOverlay = void (*)(void*, int);
    static const auto scrolledType =
        reinterpret_cast<TypeOf>(dlsym(RTLD_DEFAULT, "gtk_scrolled_window_get_type"));
    static const auto isA = reinterpret_cast<IsA>(dlsym(RTLD_DEFAULT, "g_type_check_instance_is_a"));
    static const auto setOverlay =
        reinterpret_cast<SetOverlay>(dlsym(RTLD_DEFAULT, "gtk_scrolled_window_set_overlay_scrolling"));
    void* widget = scrolled ? scrolled->GetHandle() : nullptr;
    if (scrolledType && isA && setOverlay && widget && isA(widget, scrolledType()))
        setOverlay(widget, 0);
#else
    (void)scrolled;
#endif
}
