// The few functions of GTK, GDK and GLib that the program and its tests call
// beside the toolkit, each typed once here. The build has the toolkit's
// headers but not GTK's, so they are looked up in the running process (the
// toolkit has loaded GTK) once, on first use. A function the process lacks
// (another GTK, or a toolkit without GTK) is null: every caller checks.
//
// Widgets, windows and displays are passed as the toolkit hands them out
// (wxWindow::GetHandle gives a GtkWidget*), untyped.
#pragma once

// X11's display (Display).
struct _XDisplay;

// GTK's rectangle: a GdkRectangle, and a widget's GtkAllocation.
struct SGtkRectangle
{
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
};

// GTK's widths of a frame's four sides (GtkBorder).
struct SGtkBorder
{
    short left = 0;
    short right = 0;
    short top = 0;
    short bottom = 0;
};

// GLib's doubly linked list (GList).
struct SGList
{
    void* data;
    SGList* next;
    SGList* prev;
};

struct SGtkEntryPoints
{
    // GtkWidget
    void* (*WidgetGetWindow)(void* widget) = nullptr;
    void* (*WidgetGetParent)(void* widget) = nullptr;
    int (*WidgetGetRealized)(void* widget) = nullptr;
    int (*WidgetGetMapped)(void* widget) = nullptr;
    int (*WidgetGetChildVisible)(void* widget) = nullptr;
    void (*WidgetGetAllocation)(void* widget, SGtkRectangle* allocation) = nullptr;
    void (*WidgetSetAllocation)(void* widget, const SGtkRectangle* allocation) = nullptr;
    // The accelerators of the widget, one closure each (ListFree frees the
    // list).
    SGList* (*WidgetListAccelClosures)(void* widget) = nullptr;
    void* (*WidgetGetStyleContext)(void* widget) = nullptr;
    // GtkStyleContext (a state is a GtkStateFlags)
    int (*StyleContextGetState)(void* context) = nullptr;
    void (*StyleContextGetPadding)(void* context, int state, SGtkBorder* padding) = nullptr;
    void (*StyleContextGetBorder)(void* context, int state, SGtkBorder* border) = nullptr;
    // GtkBin, GtkEntry
    void* (*BinGetChild)(void* bin) = nullptr;
    unsigned long (*EntryGetType)() = nullptr;
    void (*EntryGetLayoutOffsets)(void* entry, int* x, int* y) = nullptr;
    // GtkWindow, GtkDialog, GtkMenu, GtkNotebook, GtkFileChooser
    void* (*WindowGetFocus)(void* window) = nullptr;
    void (*WindowSetKeepAbove)(void* window, int keepAbove) = nullptr;
    unsigned long (*DialogGetType)() = nullptr;
    void (*DialogResponse)(void* dialog, int response) = nullptr;
    void (*MenuPopdown)(void* menu) = nullptr;
    void* (*NotebookGetTabLabel)(void* notebook, void* page) = nullptr;
    // The folder a chooser shows, to be freed by Free.
    char* (*FileChooserGetCurrentFolder)(void* chooser) = nullptr;
    // GtkPrintOperation (the tests print a preview to a PDF file)
    void* (*PrintOperationNew)() = nullptr;
    void (*PrintOperationSetPrintSettings)(void* operation, void* settings) = nullptr;
    void (*PrintOperationSetExportFilename)(void* operation, const char* fileName) = nullptr;
    int (*PrintOperationRun)(void* operation, int action, void* parent, void** error) = nullptr;
    // GtkScrolledWindow
    unsigned long (*ScrolledWindowGetType)() = nullptr;
    int (*ScrolledWindowGetOverlayScrolling)(void* scrolled) = nullptr;
    void (*ScrolledWindowSetOverlayScrolling)(void* scrolled, int overlay) = nullptr;
    // GdkWindow, its frame clock, GdkDisplay and GdkEvent
    void (*GdkWindowGetFrameExtents)(void* window, SGtkRectangle* extents) = nullptr;
    void (*GdkWindowFreezeUpdates)(void* window) = nullptr;
    void (*GdkWindowThawUpdates)(void* window) = nullptr;
    void* (*GdkWindowGetFrameClock)(void* window) = nullptr;
    void (*GdkFrameClockRequestPhase)(void* clock, int phase) = nullptr;
    void* (*GdkWindowGetDisplay)(void* window) = nullptr;
    void* (*GdkDisplayGetDefault)() = nullptr;
    void (*GdkDisplaySync)(void* display) = nullptr;
    _XDisplay* (*GdkX11DisplayGetXDisplay)(void* display) = nullptr;
    unsigned long (*GdkX11WindowGetXid)(void* window) = nullptr;
    int (*GdkEventGetKeyval)(const void* event, unsigned* keyval) = nullptr;
    int (*GdkEventGetState)(const void* event, unsigned* state) = nullptr;
    // GObject and GLib
    void* (*ObjectRef)(void* object) = nullptr;
    void (*ObjectUnref)(void* object) = nullptr;
    int (*TypeCheckInstanceIsA)(void* instance, unsigned long type) = nullptr;
    const char* (*TypeNameFromInstance)(void* instance) = nullptr;
    void* (*TypeClassRef)(unsigned long type) = nullptr;
    // A handler or hook is a function pointer cast to void*; its signature
    // is the signal's.
    unsigned long (*SignalConnectData)(void* instance, const char* signal, void* handler, void* data,
                                       void* destroyData, int flags) = nullptr;
    void (*SignalHandlerDisconnect)(void* instance, unsigned long handler) = nullptr;
    void (*SignalEmitByName)(void* instance, const char* signal, ...) = nullptr;
    unsigned (*SignalLookup)(const char* signal, unsigned long type) = nullptr;
    unsigned long (*SignalAddEmissionHook)(unsigned signal, unsigned detail, void* hook, void* data,
                                           void* destroyData) = nullptr;
    void (*SignalRemoveEmissionHook)(unsigned signal, unsigned long hook) = nullptr;
    void (*ListFree)(SGList* list) = nullptr;
    void (*Free)(void* memory) = nullptr;
};

// The entry points, looked up on the first call. Any thread.
const SGtkEntryPoints& GtkEntryPoints();
