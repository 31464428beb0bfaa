#include "FirstShowSize.h"

#include <wx/toplevel.h>

#include <dlfcn.h>

void GiveFirstShowItsSize(wxTopLevelWindow& window)
{
#ifdef __WXGTK__
    struct SAllocation
    {
        int x, y, width, height;
    };
    using GetFlag = int (*)(void*);
    using GetAllocation = void (*)(void*, SAllocation*);
    using SetAllocation = void (*)(void*, const SAllocation*);
    static const auto realized = reinterpret_cast<GetFlag>(dlsym(RTLD_DEFAULT, "gtk_widget_get_realized"));
    static const auto getAllocation =
        reinterpret_cast<GetAllocation>(dlsym(RTLD_DEFAULT, "gtk_widget_get_allocation"));
    static const auto setAllocation =
        reinterpret_cast<SetAllocation>(dlsym(RTLD_DEFAULT, "gtk_widget_set_allocation"));
    void* widget = window.GetHandle();
    if (!realized || !getAllocation || !setAllocation || !widget || realized(widget))
        return;
    SAllocation allocation{};
    getAllocation(widget, &allocation);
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
    setAllocation(widget, &allocation);
#else
    (void)window;
#endif
}
