# zephon_add_library(<name> [LIBS ...]): one static library per subsystem folder, made of
# every .cpp directly in that folder. A folder without sources yet gives an interface
# library so that dependants link the same way either way.
function(zephon_add_library name)
  cmake_parse_arguments(ARG "" "" "LIBS" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS "${CMAKE_CURRENT_SOURCE_DIR}/*.cpp")
  if(sources)
    add_library(${name} STATIC ${sources})
    target_include_directories(${name} PUBLIC "${PROJECT_SOURCE_DIR}")
    target_link_libraries(${name} PUBLIC ${ARG_LIBS})
  else()
    add_library(${name} INTERFACE)
    target_include_directories(${name} INTERFACE "${PROJECT_SOURCE_DIR}")
    target_link_libraries(${name} INTERFACE ${ARG_LIBS})
  endif()
endfunction()

# zephon_add_test(<name> SOURCES ... [LIBS ...]): one GoogleTest executable registered
# with CTest under its own name.
function(zephon_add_test name)
  cmake_parse_arguments(ARG "" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE ${ARG_LIBS} GTest::gtest_main GTest::gmock)
  add_test(NAME ${name} COMMAND ${name})
  set(env "SDL_VIDEO_DRIVER=offscreen;SDL_AUDIO_DRIVER=dummy;SDL_RENDER_DRIVER=software")
  list(APPEND env "ZEPHON_BUILD_DIR=${PROJECT_BINARY_DIR}")
  # SDL's back ends keep process-lifetime allocations in libraries built without frame
  # pointers, so the leak checker can neither attribute nor suppress them; tests that
  # bring SDL in are checked for everything but leaks.
  foreach(sdl_user SDL3::SDL3 zephon_presentation zephon_app zephon_netplay)
    if(sdl_user IN_LIST ARG_LIBS)
      list(APPEND env "ASAN_OPTIONS=detect_leaks=0")
      break()
    endif()
  endforeach()
  set_tests_properties(${name} PROPERTIES ENVIRONMENT "${env}")
endfunction()

# zephon_add_bench(<name> SOURCES ... [LIBS ...]): a Google Benchmark program, built with
# optimisation whatever the build type, never run by the tests.
function(zephon_add_bench name)
  cmake_parse_arguments(ARG "" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_compile_options(${name} PRIVATE -O2)
  target_link_libraries(${name} PRIVATE ${ARG_LIBS} benchmark::benchmark)
endfunction()

# Adds every sub-folder of the current folder that has a CMakeLists.txt of its own.
function(zephon_add_child_folders)
  file(GLOB children LIST_DIRECTORIES true "${CMAKE_CURRENT_SOURCE_DIR}/*")
  list(SORT children)
  foreach(child IN LISTS children)
    if(IS_DIRECTORY "${child}" AND EXISTS "${child}/CMakeLists.txt")
      add_subdirectory("${child}")
    endif()
  endforeach()
endfunction()
