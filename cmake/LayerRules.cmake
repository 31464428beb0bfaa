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

set(HVMEVA_SHARED_UI_ROOMS base controls reports recording windows dialogs mainframe)
set(HVMEVA_KIND_UI_ROOMS trace numerical timeslot statistics)

set(HVMEVA_ROOM_USES_base)
set(HVMEVA_ROOM_USES_controls base)
set(HVMEVA_ROOM_USES_reports base)
set(HVMEVA_ROOM_USES_recording base controls)
foreach(room windows dialogs mainframe ${HVMEVA_KIND_UI_ROOMS})
  set(HVMEVA_ROOM_USES_${room} ${HVMEVA_SHARED_UI_ROOMS})
endforeach()

# The platform kits (targets) whose headers a room includes; a room also
# sees the kits of the rooms it uses, since their headers include them.
set(HVMEVA_ROOM_KITS_controls Sheet)
set(HVMEVA_ROOM_KITS_recording PlotCtrl)

# The one file of a shared room that sees every window kind.
set(HVMEVA_KIND_REGISTRY UILayer/mainframe/SourceFiles/MeasWindowKindRegistry.cpp)
