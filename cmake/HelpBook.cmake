# The help book (Resources/Help: the MEVA.hhp project, its contents and index
# files and the pages in MEVAHelp/) is copied next to the executables, where
# the help controller looks for it.
set(HVMEVA_HELP_SOURCE_DIR ${CMAKE_SOURCE_DIR}/Resources/Help)
file(GLOB_RECURSE HVMEVA_HELP_FILES CONFIGURE_DEPENDS ${HVMEVA_HELP_SOURCE_DIR}/*)
set(HVMEVA_HELP_OUTPUTS)
foreach(help_file ${HVMEVA_HELP_FILES})
  file(RELATIVE_PATH relative_path ${HVMEVA_HELP_SOURCE_DIR} ${help_file})
  set(output ${CMAKE_BINARY_DIR}/bin/${relative_path})
  get_filename_component(output_dir ${output} DIRECTORY)
  add_custom_command(OUTPUT ${output}
                     COMMAND ${CMAKE_COMMAND} -E make_directory ${output_dir}
                     COMMAND ${CMAKE_COMMAND} -E copy_if_different ${help_file} ${output}
                     DEPENDS ${help_file}
                     COMMENT "Copying help file ${relative_path}")
  list(APPEND HVMEVA_HELP_OUTPUTS ${output})
endforeach()
add_custom_target(hvmeva_help_book ALL DEPENDS ${HVMEVA_HELP_OUTPUTS})
# Whatever links the program library finds the book beside it.
add_dependencies(hvmeva_core hvmeva_help_book)
