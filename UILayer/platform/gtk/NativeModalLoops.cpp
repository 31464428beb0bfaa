/*
 * Ends a native dialog by a response and an open popup menu by popping it down.
 */
#include "NativeModalLoops.h"

#include "ToolkitInternals.h"

#include <wx/dialog.h>
#include <wx/menu.h>

#include <gtk/gtk.h>

bool EndNativeDialog(wxDialog& dialog)
{
    GtkWidget* widget = dialog.GetHandle();
    if (!widget || !GTK_IS_DIALOG(widget))
        return false;
    // The same response as closing the window gives, so a running gtk_dialog_run returns.
    gtk_dialog_response(GTK_DIALOG(widget), GTK_RESPONSE_DELETE_EVENT);
    return true;
}

void ClosePopupMenu(wxMenu& menu)
{
    if (menu.m_menu && GTK_IS_MENU(menu.m_menu))
        gtk_menu_popdown(GTK_MENU(menu.m_menu));
}
