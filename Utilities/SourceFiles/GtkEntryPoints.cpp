#include "GtkEntryPoints.h"

#include <dlfcn.h>

namespace
{
template <class TFunction> void LookUp(TFunction& function, const char* name)
{
    function = reinterpret_cast<TFunction>(dlsym(RTLD_DEFAULT, name));
}

SGtkEntryPoints LookUpEntryPoints()
{
    SGtkEntryPoints gtk;
#ifdef __WXGTK__
    LookUp(gtk.WidgetGetWindow, "gtk_widget_get_window");
    LookUp(gtk.WidgetGetParent, "gtk_widget_get_parent");
    LookUp(gtk.WidgetGetRealized, "gtk_widget_get_realized");
    LookUp(gtk.WidgetGetMapped, "gtk_widget_get_mapped");
    LookUp(gtk.WidgetGetChildVisible, "gtk_widget_get_child_visible");
    LookUp(gtk.WidgetGetAllocation, "gtk_widget_get_allocation");
    LookUp(gtk.WidgetSetAllocation, "gtk_widget_set_allocation");
    LookUp(gtk.WidgetListAccelClosures, "gtk_widget_list_accel_closures");
    LookUp(gtk.WidgetGetStyleContext, "gtk_widget_get_style_context");
    LookUp(gtk.StyleContextGetState, "gtk_style_context_get_state");
    LookUp(gtk.StyleContextGetPadding, "gtk_style_context_get_padding");
    LookUp(gtk.StyleContextGetBorder, "gtk_style_context_get_border");
    LookUp(gtk.BinGetChild, "gtk_bin_get_child");
    LookUp(gtk.EntryGetType, "gtk_entry_get_type");
    LookUp(gtk.EntryGetLayoutOffsets, "gtk_entry_get_layout_offsets");
    LookUp(gtk.WindowGetFocus, "gtk_window_get_focus");
    LookUp(gtk.WindowSetKeepAbove, "gtk_window_set_keep_above");
    LookUp(gtk.DialogGetType, "gtk_dialog_get_type");
    LookUp(gtk.DialogResponse, "gtk_dialog_response");
    LookUp(gtk.MenuPopdown, "gtk_menu_popdown");
    LookUp(gtk.NotebookGetTabLabel, "gtk_notebook_get_tab_label");
    LookUp(gtk.FileChooserGetCurrentFolder, "gtk_file_chooser_get_current_folder");
    LookUp(gtk.PrintOperationNew, "gtk_print_operation_new");
    LookUp(gtk.PrintOperationSetPrintSettings, "gtk_print_operation_set_print_settings");
    LookUp(gtk.PrintOperationSetExportFilename, "gtk_print_operation_set_export_filename");
    LookUp(gtk.PrintOperationRun, "gtk_print_operation_run");
    LookUp(gtk.ScrolledWindowGetType, "gtk_scrolled_window_get_type");
    LookUp(gtk.ScrolledWindowGetOverlayScrolling, "gtk_scrolled_window_get_overlay_scrolling");
    LookUp(gtk.ScrolledWindowSetOverlayScrolling, "gtk_scrolled_window_set_overlay_scrolling");
    LookUp(gtk.GdkWindowGetFrameExtents, "gdk_window_get_frame_extents");
    LookUp(gtk.GdkWindowFreezeUpdates, "gdk_window_freeze_updates");
    LookUp(gtk.GdkWindowThawUpdates, "gdk_window_thaw_updates");
    LookUp(gtk.GdkWindowGetFrameClock, "gdk_window_get_frame_clock");
    LookUp(gtk.GdkFrameClockRequestPhase, "gdk_frame_clock_request_phase");
    LookUp(gtk.GdkWindowGetDisplay, "gdk_window_get_display");
    LookUp(gtk.GdkDisplayGetDefault, "gdk_display_get_default");
    LookUp(gtk.GdkDisplaySync, "gdk_display_sync");
    LookUp(gtk.GdkX11DisplayGetXDisplay, "gdk_x11_display_get_xdisplay");
    LookUp(gtk.GdkX11WindowGetXid, "gdk_x11_window_get_xid");
    LookUp(gtk.GdkEventGetKeyval, "gdk_event_get_keyval");
    LookUp(gtk.GdkEventGetState, "gdk_event_get_state");
    LookUp(gtk.ObjectRef, "g_object_ref");
    LookUp(gtk.ObjectUnref, "g_object_unref");
    LookUp(gtk.TypeCheckInstanceIsA, "g_type_check_instance_is_a");
    LookUp(gtk.TypeNameFromInstance, "g_type_name_from_instance");
    LookUp(gtk.TypeClassRef, "g_type_class_ref");
    LookUp(gtk.SignalConnectData, "g_signal_connect_data");
    LookUp(gtk.SignalHandlerDisconnect, "g_signal_handler_disconnect");
    LookUp(gtk.SignalEmitByName, "g_signal_emit_by_name");
    LookUp(gtk.SignalLookup, "g_signal_lookup");
    LookUp(gtk.SignalAddEmissionHook, "g_signal_add_emission_hook");
    LookUp(gtk.SignalRemoveEmissionHook, "g_signal_remove_emission_hook");
    LookUp(gtk.ListFree, "g_list_free");
    LookUp(gtk.Free, "g_free");
#endif
    return gtk;
}
} // namespace

const SGtkEntryPoints& GtkEntryPoints()
{
    static const SGtkEntryPoints entryPoints = LookUpEntryPoints();
    return entryPoints;
}
