# Sanitizer flags for the whole build (program library, platform layers,
# tests). Every report aborts the process so that ctest sees a failure.
if(HVMEVA_SANITIZE STREQUAL "address,undefined")
  add_compile_options(-fsanitize=address,undefined -fno-sanitize-recover=all
                      -fno-omit-frame-pointer)
  add_link_options(-fsanitize=address,undefined -fno-sanitize-recover=all)
elseif(HVMEVA_SANITIZE STREQUAL "thread")
  add_compile_options(-fsanitize=thread -fno-omit-frame-pointer)
  add_link_options(-fsanitize=thread)
elseif(HVMEVA_SANITIZE)
  message(FATAL_ERROR "HVMEVA_SANITIZE: use \"address,undefined\", \"thread\" or nothing")
endif()
# A sanitizer build is for testing: light optimisation and line tables only
# compile in a fraction of the time of -O2 -g and still give readable
# reports.
if(HVMEVA_SANITIZE)
  foreach(language C CXX)
    set(CMAKE_${language}_FLAGS_RELWITHDEBINFO "-O1 -g1 -DNDEBUG")
  endforeach()
  # The gold linker links the large instrumented test programs in about half
  # the time of the default one.
  include(CheckLinkerFlag)
  check_linker_flag(CXX "-fuse-ld=gold" HVMEVA_HAVE_GOLD_LINKER)
  if(HVMEVA_HAVE_GOLD_LINKER)
    add_link_options(-fuse-ld=gold)
  endif()
endif()
