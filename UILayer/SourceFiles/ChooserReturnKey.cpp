/*
 * Lets a plain Return in a GTK file chooser accept the existing file it names. The constructor
 * connects a key handler to the dialog's widget and the destructor disconnects it, so this object
 * must be destroyed before the dialog. In builds for other toolkits it does nothing.
 */
#include "ChooserReturnKey.h"

#include <wx/filedlg.h>
#include <wx/filename.h>

#ifdef __WXGTK__
#include "GtkEntryPoints.h"

#include <cstring>

namespace
{
// Covers each GTK function used below, so the handler is connected only when it can call them all.
bool CanWatchReturn()
{
    const SGtkEntryPoints& gtk = GtkEntryPoints();
    return gtk.SignalConnectData && gtk.SignalHandlerDisconnect && gtk.GdkEventGetKeyval &&
           gtk.GdkEventGetState && gtk.WindowGetFocus && gtk.TypeNameFromInstance;
}

// Return, the keypad's Enter and the ISO Enter, without Shift, Control or
// Alt.
bool IsPlainReturn(const void* event)
{
    constexpr unsigned KEY_RETURN = 0xff0d, KEY_KP_ENTER = 0xff8d, KEY_ISO_ENTER = 0xfe34;
    // Other state bits are ignored, so Return still counts while Caps Lock is on.
    constexpr unsigned SHIFT_CONTROL_ALT = 0x1 | 0x4 | 0x8;
    unsigned key = 0, state = 0;
    if (!GtkEntryPoints().GdkEventGetKeyval(event, &key) || !GtkEntryPoints().GdkEventGetState(event, &state))
        return false;
    return (key == KEY_RETURN || key == KEY_KP_ENTER || key == KEY_ISO_ENTER) &&
           (state & SHIFT_CONTROL_ALT) == 0;
}

// The name entry and the file list are where Return opens what is named.
bool HasNameOrListFocus(void* chooser)
{
    // With no focused widget the type stays null and the key is left alone.
    void* focus = GtkEntryPoints().WindowGetFocus(chooser);
    const char* type = focus ? GtkEntryPoints().TypeNameFromInstance(focus) : nullptr;
    return type && (std::strcmp(type, "GtkFileChooserEntry") == 0 || std::strcmp(type, "GtkTreeView") == 0);
}
} // namespace
#endif

CChooserReturnKey::CChooserReturnKey(wxFileDialog& dialog) : m_dialog(dialog)
{
#ifdef __WXGTK__
    m_widget = dialog.GetHandle();
    // Before the chooser's own handling of the key.
    if (CanWatchReturn() && m_widget)
        m_handler = GtkEntryPoints().SignalConnectData(
            m_widget, "key-press-event", reinterpret_cast<void*>(&OnKeyPress), this, nullptr, 0);
#endif
}

CChooserReturnKey::~CChooserReturnKey()
{
#ifdef __WXGTK__
    // The handler holds this object's address and must not outlive it.
    if (m_handler)
        GtkEntryPoints().SignalHandlerDisconnect(m_widget, m_handler);
#endif
}

// Returning 0 leaves the key to the chooser's own handling; 1 ends its processing.
int CChooserReturnKey::OnKeyPress(void* widget, void* event, void* data)
{
#ifdef __WXGTK__
    auto* self = static_cast<CChooserReturnKey*>(data);
    if (!IsPlainReturn(event) || !HasNameOrListFocus(widget))
        return 0;
    const wxString path = self->m_dialog.GetPath();
    // A folder is not a file for FileExists, so Return on one still goes to the chooser.
    if (path.empty() || !wxFileName::FileExists(path))
        return 0;
    // Makes the caller's ShowModal return wxID_OK, as if the file had been opened with the button.
    self->m_dialog.EndModal(wxID_OK);
    return 1;
#else
    (void)widget;
    (void)event;
    (void)data;
    return 0;
#endif
}
