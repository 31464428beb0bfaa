/*
 * Destroys the splash window when the main window is first shown; the weak reference covers a
 * splash that has gone earlier.
 */
#include "SplashUntilShown.h"

#include <wx/window.h>
// The toolkit's weak reference uses std::is_base_of without its header.
#include <type_traits>
#include <wx/weakref.h>

void CloseSplashWhenShown(wxWindow& splash, wxWindow& mainWindow)
{
    wxWeakRef<wxWindow> shown(&splash);
    mainWindow.Bind(wxEVT_SHOW,
                    [shown](wxShowEvent& event) mutable
                    {
                        event.Skip();
                        if (event.IsShown() && shown)
                        {
                            shown->Destroy();
                            // Destruction may be deferred, so the reference is cleared to keep a
                            // later show event from destroying it again.
                            shown = nullptr;
                        }
                    });
}
