# Data files the program reads from its own folder (the messages file, and
# whatever else lives in Resources/) are copied next to the executables,
# keeping their sub-folders. A changed or added file is copied again at the
# next build.
file(GLOB_RECURSE HVMEVA_RESOURCE_FILES CONFIGURE_DEPENDS
     LIST_DIRECTORIES false ${CMAKE_SOURCE_DIR}/Resources/*)
foreach(resource ${HVMEVA_RESOURCE_FILES})
  file(RELATIVE_PATH relative_path ${CMAKE_SOURCE_DIR}/Resources ${resource})
  configure_file("${resource}" "${CMAKE_RUNTIME_OUTPUT_DIRECTORY}/${relative_path}" COPYONLY)
endforeach()
