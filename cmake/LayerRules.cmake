# Which layer and which room of the user interface may use which: read by
# the build (ProgramLibrary.cmake), which compiles each against only the
# headers it may use, and by the include-rule test (IncludeRules.cmake).

# The layers below the user interface, lowest first.
set(HVMEVA_LOWER_LAYERS
  Utilities
  MessageHandling
  Common
  SensorLayer)
set(HVMEVA_LAYER_USES_Utilities)
set(HVMEVA_LAYER_USES_MessageHandling Utilities)
set(HVMEVA_LAYER_USES_Common Utilities MessageHandling)
set(HVMEVA_LAYER_USES_SensorLayer Utilities MessageHandling Common)
# The lock repository belongs to the runtime support that the message store
# uses, but lives in Common: MessageHandling may include that one header.
set(HVMEVA_LAYER_SINGLE_HEADERS_MessageHandling Common/HeaderFiles/CSRepository.h)
# A lower layer asks the user nothing and shows nothing itself: it tells the
# GUI through a narrow interface the GUI implements (the task-file host, the
# sensor events, the correction-file UI). MessageHandling's boxes are the
# user interface's to call.
set(HVMEVA_LAYER_REFUSED_HEADERS_Common MessageBoxes.h PopupMessage.h)
set(HVMEVA_LAYER_REFUSED_HEADERS_SensorLayer ${HVMEVA_LAYER_REFUSED_HEADERS_Common})
# The sensor layer calls the sensor-driver library through its one public
# header; the simulator's control header beside it is for the tests.
set(HVMEVA_LAYER_SINGLE_HEADERS_SensorLayer Platform/KylControl2/include/KylControl2.h)

set(HVMEVA_SHARED_UI_ROOMS platform base controls reports recording windows dialogs mainframe)
set(HVMEVA_KIND_UI_ROOMS trace numerical timeslot statistics)

# The work done beside the toolkit, one neutral header per concern; every
# other room may use it.
set(HVMEVA_ROOM_USES_platform)
set(HVMEVA_ROOM_USES_base platform)
set(HVMEVA_ROOM_USES_controls platform base)
set(HVMEVA_ROOM_USES_reports platform base)
set(HVMEVA_ROOM_USES_recording platform base controls)
foreach(room windows dialogs mainframe ${HVMEVA_KIND_UI_ROOMS})
  set(HVMEVA_ROOM_USES_${room} ${HVMEVA_SHARED_UI_ROOMS})
endforeach()

# The platform kits (targets) whose headers a room includes; a room also
# sees the kits of the rooms it uses, since their headers include them.
set(HVMEVA_ROOM_KITS_controls Sheet)
set(HVMEVA_ROOM_KITS_recording PlotCtrl)

# The platform room's part that calls GTK, GDK and X11 (its own object
# library, below UILayer/platform/gtk): the only code of the program that sees
# their headers, and so the only one that may include them. Besides GTK's own
# (GTK, GDK, GLib, X11) they are the drawing libraries GTK's flags put in
# reach (cairo, pango, harfbuzz, freetype, ATK, ...) and the toolkit's port
# and private headers (wx/gtk/..., wx/private/..., wx/<part>/private/...).
set(HVMEVA_PLATFORM_TOOLKIT_PART UILayer/platform/gtk)
set(HVMEVA_PLATFORM_TOOLKIT_HEADERS
    "^(gtk|gdk|gdk-pixbuf|gio|glib|gobject|gmodule|X11|xcb|cairo|pango|atk|atspi|harfbuzz|freetype|fontconfig|fribidi|pixman|epoxy|unix-print|wayland)/"
    "|^(glib|glib-object|glib-unix|gio|gmodule|cairo|cairo-[a-z0-9-]+|hb|hb-[a-z0-9-]+|ft2build|fribidi|pixman|atk-bridge|xcb|wayland-[a-z0-9-]+|gdkconfig)[.]h$"
    "|^wx/(gtk|gtk1|x11|private)/|^wx/[a-z0-9_]+/private/")
string(CONCAT HVMEVA_PLATFORM_TOOLKIT_HEADERS ${HVMEVA_PLATFORM_TOOLKIT_HEADERS})
# The toolkit's members of its GTK port (the widgets behind a window, the
# realise and decoration steps, a frame's held-back first show, ...): named
# only in the platform room's toolkit part, and in the room's neutral headers
# only where one declares an override the toolkit calls (its body then lies
# in the toolkit part). Matched as whole words in code, not in comments.
set(HVMEVA_PLATFORM_TOOLKIT_MEMBERS
    "GTK[A-Z][a-z][A-Za-z0-9_]*|m_widget|m_wxwindow|m_gdkDecor|m_gdkFunc|m_decorSize|m_deferShow"
    "|m_deferShowAllowed|GetHandle|GetConnectWidget"
    "|Gtk[A-Z][A-Za-z0-9_]*|Gdk[A-Z][A-Za-z0-9_]*|gtk_[a-z0-9_]+|gdk_[a-z0-9_]+|g_signal_[a-z0-9_]+")
string(CONCAT HVMEVA_PLATFORM_TOOLKIT_MEMBERS ${HVMEVA_PLATFORM_TOOLKIT_MEMBERS})

# The program's entry (App/): it builds the application object of the main
# window's room and may use what that room uses, never a window kind (only
# the kind registry knows them).
set(HVMEVA_APP_FOLDER App)
set(HVMEVA_APP_USES_ROOMS ${HVMEVA_SHARED_UI_ROOMS})

# The one file of a shared room that sees every window kind.
set(HVMEVA_KIND_REGISTRY UILayer/mainframe/SourceFiles/MeasWindowKindRegistry.cpp)
