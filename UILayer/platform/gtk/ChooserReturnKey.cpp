#include "ChooserReturnKey.h"

#include <wx/filedlg.h>
#include <wx/filename.h>

#include <cstring>

#include <gtk/gtk.h>

namespace
{
// Return, the keypad's Enter and the ISO Enter, without Shift, Control or
// Alt.
bool IsPlainReturn(const GdkEvent* event)
{
    guint key = 0;
    GdkModifierType state{};
    if (!gdk_event_get_keyval(event, &key) || !gdk_event_get_state(event, &state))
        return false;
    constexpr guint SHIFT_CONTROL_ALT = GDK_SHIFT_MASK | GDK_CONTROL_MASK | GDK_MOD1_MASK;
    return (key == GDK_KEY_Return || key == GDK_KEY_KP_Enter || key == GDK_KEY_ISO_Enter) &&
           (state & SHIFT_CONTROL_ALT) == 0;
}

// The name entry and the file list are where Return opens what is named.
bool HasNameOrListFocus(GtkWidget* chooser)
{
    GtkWidget* focus = GTK_IS_WINDOW(chooser) ? gtk_window_get_focus(GTK_WINDOW(chooser)) : nullptr;
    const char* type = focus ? G_OBJECT_TYPE_NAME(focus) : nullptr;
    return type && (std::strcmp(type, "GtkFileChooserEntry") == 0 || std::strcmp(type, "GtkTreeView") == 0);
}

// The desktop's recent files get the file, as the chooser's Open button
// adds it inside GTK.
void AddToRecentFiles(const wxString& path)
{
    gchar* uri = g_filename_to_uri(path.fn_str(), nullptr, nullptr);
    if (!uri)
        return;
    gtk_recent_manager_add_item(gtk_recent_manager_get_default(), uri);
    g_free(uri);
}
} // namespace

struct CChooserReturnKey::SWatch
{
    wxFileDialog& Dialog;
    GtkWidget* Widget = nullptr;
    gulong Handler = 0;

    static gboolean OnKeyPress(GtkWidget* widget, GdkEvent* event, gpointer data)
    {
        auto* self = static_cast<SWatch*>(data);
        if (!IsPlainReturn(event) || !HasNameOrListFocus(widget))
            return FALSE;
        const wxString path = self->Dialog.GetPath();
        if (path.empty() || !wxFileName::FileExists(path))
            return FALSE;
        AddToRecentFiles(path);
        self->Dialog.EndModal(wxID_OK);
        return TRUE;
    }
};

CChooserReturnKey::CChooserReturnKey(wxFileDialog& dialog) : m_watch(new SWatch{dialog})
{
    m_watch->Widget = dialog.GetHandle();
    // Before the chooser's own handling of the key.
    if (m_watch->Widget)
        m_watch->Handler = g_signal_connect(m_watch->Widget, "key-press-event",
                                            G_CALLBACK(&SWatch::OnKeyPress), m_watch.get());
}

CChooserReturnKey::~CChooserReturnKey()
{
    if (m_watch->Handler)
        g_signal_handler_disconnect(m_watch->Widget, m_watch->Handler);
}
