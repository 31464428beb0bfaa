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
# their headers, and so the only one that may include them.
set(HVMEVA_PLATFORM_TOOLKIT_PART UILayer/platform/gtk)
set(HVMEVA_PLATFORM_TOOLKIT_HEADERS "^(gtk|gdk|gdk-pixbuf|gio|glib|gobject|X11)/|^(glib|glib-object|gio)[.]h$")

# The one file of a shared room that sees every window kind.
set(HVMEVA_KIND_REGISTRY UILayer/mainframe/SourceFiles/MeasWindowKindRegistry.cpp)
