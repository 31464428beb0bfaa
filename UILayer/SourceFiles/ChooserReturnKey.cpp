#include "ChooserReturnKey.h"

#include <wx/filedlg.h>
#include <wx/filename.h>

#ifdef __WXGTK__
#include <cstring>
#include <dlfcn.h>

namespace
{
// The toolkit's functions, looked up once in the loaded toolkit.
struct SGtk
{
    using ConnectData = unsigned long (*)(void*, const char*, void*, void*, void*, int);
    using HandlerDisconnect = void (*)(void*, unsigned long);
    using EventValue = int (*)(const void*, unsigned*);
    using WindowFocus = void* (*)(void*);
    using InstanceTypeName = const char* (*)(void*);
    ConnectData Connect = reinterpret_cast<ConnectData>(dlsym(RTLD_DEFAULT, "g_signal_connect_data"));
    HandlerDisconnect Disconnect =
        reinterpret_cast<HandlerDisconnect>(dlsym(RTLD_DEFAULT, "g_signal_handler_disconnect"));
    EventValue Keyval = reinterpret_cast<EventValue>(dlsym(RTLD_DEFAULT, "gdk_event_get_keyval"));
    EventValue State = reinterpret_cast<EventValue>(dlsym(RTLD_DEFAULT, "gdk_event_get_state"));
    WindowFocus Focus = reinterpret_cast<WindowFocus>(dlsym(RTLD_DEFAULT, "gtk_window_get_focus"));
    InstanceTypeName TypeName = reinterpret_cast<InstanceTypeName>(dlsym(RTLD_DEFAULT, "g_type_name_from_instance"));

    bool IsComplete() const { return Connect && Disconnect && Keyval && State && Focus && TypeName; }
};

const SGtk& Gtk()
{
    static const SGtk functions;
    return functions;
}

// Return, the keypad's Enter and the ISO Enter, without Shift, Control or
// Alt.
bool IsPlainReturn(const void* event)
{
    constexpr unsigned KEY_RETURN = 0xff0d, KEY_KP_ENTER = 0xff8d, KEY_ISO_ENTER = 0xfe34;
    constexpr unsigned SHIFT_CONTROL_ALT = 0x1 | 0x4 | 0x8;
    unsigned key = 0, state = 0;
    if (!Gtk().Keyval(event, &key) || !Gtk().State(event, &state))
        return false;
    return (key == KEY_RETURN || key == KEY_KP_ENTER || key == KEY_ISO_ENTER) && (state & SHIFT_CONTROL_ALT) == 0;
}

// The name entry and the file list are where Return opens what is named.
bool HasNameOrListFocus(void* chooser)
{
    void* focus = Gtk().Focus(chooser);
    const char* type = focus ? Gtk().TypeName(focus) : nullptr;
    return type && (std::strcmp(type, "GtkFileChooserEntry") == 0 || std::strcmp(type, "GtkTreeView") == 0);
}
} // namespace
#endif

CChooserReturnKey::CChooserReturnKey(wxFileDialog& dialog) : m_dialog(dialog)
{
#ifdef __WXGTK__
    m_widget = dialog.GetHandle();
    // Before the chooser's own handling of the key.
    if (Gtk().IsComplete() && m_widget)
        m_handler =
            Gtk().Connect(m_widget, "key-press-event", reinterpret_cast<void*>(&OnKeyPress), this, nullptr, 0);
#endif
}

CChooserReturnKey::~CChooserReturnKey()
{
#ifdef __WXGTK__
    if (m_handler)
        Gtk().Disconnect(m_widget, m_handler);
#endif
}

int CChooserReturnKey::OnKeyPress(void* widget, void* event, void* data)
{
#ifdef __WXGTK__
    auto* self = static_cast<CChooserReturnKey*>(data);
    if (!IsPlainReturn(event) || !HasNameOrListFocus(widget))
        return 0;
    const wxString path = self->m_dialog.GetPath();
    if (path.empty() || !wxFileName::FileExists(path))
        return 0;
    self->m_dialog.EndModal(wxID_OK);
    return 1;
#else
    (void)widget;
    (void)event;
    (void)data;
    return 0;
#endif
}
