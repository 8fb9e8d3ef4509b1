# Build helpers shared by every folder. See ARCHITECTURE.md for the layers they enforce.

# Every library publishes its headers through an include root of its own in the build tree:
# a folder there that holds nothing but a link to the library's source folder, under the
# same project-relative name ("sim", "data/platform", ...). A target therefore sees the
# headers of exactly the libraries it links, and an include of any other layer fails to
# compile instead of building by accident.
function(zephon_include_root out_var name folder)
  file(RELATIVE_PATH rel "${PROJECT_SOURCE_DIR}" "${folder}")
  set(root "${PROJECT_BINARY_DIR}/include/${name}")
  get_filename_component(parent "${root}/${rel}" DIRECTORY)
  file(MAKE_DIRECTORY "${parent}")
  if(NOT EXISTS "${root}/${rel}")
    file(CREATE_LINK "${folder}" "${root}/${rel}" SYMBOLIC)
  endif()
  set(${out_var} "${root}" PARENT_SCOPE)
endfunction()

# The .cpp files under `folder`, sub-folders included, except those of sub-folders that
# have a CMakeLists.txt of their own (they are libraries or programs of their own) and the
# files named in `exclude` (paths relative to `folder`).
function(zephon_collect_sources out_var folder exclude)
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS "${folder}/*.cpp")
  file(GLOB_RECURSE own_lists "${folder}/*/CMakeLists.txt")
  set(kept "")
  foreach(source IN LISTS sources)
    set(keep TRUE)
    foreach(list_file IN LISTS own_lists)
      get_filename_component(sub "${list_file}" DIRECTORY)
      string(FIND "${source}" "${sub}/" at)
      if(at EQUAL 0)
        set(keep FALSE)
      endif()
    endforeach()
    file(RELATIVE_PATH rel "${folder}" "${source}")
    if(rel IN_LIST exclude)
      set(keep FALSE)
    endif()
    if(keep)
      list(APPEND kept "${source}")
    endif()
  endforeach()
  list(SORT kept)
  set(${out_var} "${kept}" PARENT_SCOPE)
endfunction()

# zephon_add_library(<name> [LIBS ...] [EXCLUDE ...]): one static library made of every
# .cpp under the current folder (see zephon_collect_sources). LIBS are linked publicly:
# a library's headers may include the headers of what it links, and nothing else. A folder
# without sources yet gives an interface library so that dependants link the same way.
function(zephon_add_library name)
  cmake_parse_arguments(ARG "" "" "LIBS;EXCLUDE" ${ARGN})
  zephon_collect_sources(sources "${CMAKE_CURRENT_SOURCE_DIR}" "${ARG_EXCLUDE}")
  zephon_include_root(root ${name} "${CMAKE_CURRENT_SOURCE_DIR}")
  if(sources)
    add_library(${name} STATIC ${sources})
    target_include_directories(${name} PUBLIC "${root}")
    target_link_libraries(${name} PUBLIC ${ARG_LIBS})
    add_dependencies(${name} zephon_layer_check)
  else()
    add_library(${name} INTERFACE)
    target_include_directories(${name} INTERFACE "${root}")
    target_link_libraries(${name} INTERFACE ${ARG_LIBS})
  endif()
endfunction()

# Include roots for code outside the libraries: the tests see tests/ (their harnesses and
# support libraries).
zephon_include_root(ZEPHON_TESTS_INCLUDE zephon_tests "${PROJECT_SOURCE_DIR}/tests")

# The libraries that bring SDL in, directly or through what they link.
set(ZEPHON_SDL_USERS SDL3::SDL3 zephon_presentation zephon_app zephon_netplay)

# Sets `out_var` when `libs` name a library that brings SDL in.
function(zephon_uses_sdl out_var)
  set(uses FALSE)
  foreach(sdl_user IN LISTS ZEPHON_SDL_USERS)
    if(sdl_user IN_LIST ARGN)
      set(uses TRUE)
    endif()
  endforeach()
  set(${out_var} ${uses} PARENT_SCOPE)
endfunction()

# Makes the executable of a test or benchmark program that sees the tests' include root and
# links `libs`, and sets `out_var` in the caller to "sdl" when it brings SDL in, "headless"
# when not, and "skipped" when it needs SDL and the front end is not built (no target).
function(zephon_add_program name out_var)
  cmake_parse_arguments(ARG "" "" "SOURCES;LIBS" ${ARGN})
  zephon_uses_sdl(uses_sdl ${ARG_LIBS})
  if(uses_sdl AND NOT ZEPHON_FRONTEND)
    set(${out_var} skipped PARENT_SCOPE)
    return()
  endif()
  add_executable(${name} ${ARG_SOURCES})
  target_include_directories(${name} PRIVATE "${ZEPHON_TESTS_INCLUDE}")
  target_link_libraries(${name} PRIVATE ${ARG_LIBS})
  if(uses_sdl)
    set(${out_var} sdl PARENT_SCOPE)
  else()
    set(${out_var} headless PARENT_SCOPE)
  endif()
endfunction()

# zephon_add_test(<name> SOURCES ... [LIBS ...] [LABELS ...] [LOCK <resource>] [WHOLE]
# [POSIX] [WINDOWS_SERIAL]): one GoogleTest executable whose cases CTest knows one by
# one, so a single case can be filtered and cases run in parallel. LABELS go on every case;
# LOCK makes every case hold a CTest resource lock (say, a fixed port), so that no two of them
# run at once. Cases labelled "e2e" are started first.
# WHOLE registers the executable as one test instead, for suites whose cases share a
# fixture that is expensive to build once per process. The common entry point
# (tests/support) sets the headless SDL drivers. POSIX marks a program that starts other
# processes or uses POSIX calls itself: Windows builds leave it out. WINDOWS_SERIAL runs each
# case of a Windows build with no other test beside it (the program says why), labelled
# "windows-serial" for scripts/test-windows, which runs them in a Wine session of their own.
# A case named in ZEPHON_WINDOWS_CI_CASES (cmake/windows.cmake) is also registered alone for
# CI's Wine run, with the program's labels, cost and lock.
function(zephon_add_test name)
  cmake_parse_arguments(ARG "WHOLE;POSIX;WINDOWS_SERIAL" "LOCK" "SOURCES;LIBS;LABELS" ${ARGN})
  if(ARG_POSIX AND WIN32)
    return()
  endif()
  zephon_add_program(${name} kind SOURCES ${ARG_SOURCES} LIBS ${ARG_LIBS} zephon_test_main)
  if(kind STREQUAL "skipped")
    return()
  elseif(kind STREQUAL "sdl")
    target_link_libraries(${name} PRIVATE zephon_no_leak_check)
  endif()
  # GoogleTest's header comes precompiled from the entry point (tests/support).
  target_precompile_headers(${name} REUSE_FROM zephon_test_main)
  if(WIN32 AND name IN_LIST ZEPHON_WINDOWS_CI_TESTS)
    list(APPEND ARG_LABELS windows-ci)
  endif()
  # The labels are set apart from the other properties: a list of several, handed on inside
  # another list, would come apart into words (see zephon_label_discovered_cases).
  set(properties "")
  # Whole programs playing in real time (label "e2e") mostly wait on frames and the network:
  # CTest starts them first, so that the processor-bound cases fill their waits instead of
  # a long match starting last on a small machine. Later runs order by measured times.
  if("e2e" IN_LIST ARG_LABELS)
    list(APPEND properties COST 100)
  endif()
  if(ARG_LOCK)
    list(APPEND properties RESOURCE_LOCK "${ARG_LOCK}")
  endif()
  if(ARG_WINDOWS_SERIAL AND WIN32)
    list(APPEND properties RUN_SERIAL TRUE)
    list(APPEND ARG_LABELS windows-serial)
  endif()
  if(WIN32)
    foreach(entry IN LISTS ZEPHON_WINDOWS_CI_CASES)
      if(entry MATCHES "^${name}:(.+)$")
        set(case "${CMAKE_MATCH_1}")
        add_test(NAME "${case}.windows-ci" COMMAND ${name} "--gtest_filter=${case}")
        set_tests_properties("${case}.windows-ci" PROPERTIES
                             LABELS "${ARG_LABELS};windows-ci;windows-ci-case" ${properties})
      endif()
    endforeach()
  endif()
  if(ARG_WHOLE)
    add_test(NAME ${name} COMMAND ${name})
    if(properties)
      set_tests_properties(${name} PROPERTIES ${properties})
    endif()
    if(ARG_LABELS)
      set_tests_properties(${name} PROPERTIES LABELS "${ARG_LABELS}")
    endif()
    return()
  endif()
  if(properties)
    gtest_discover_tests(${name} DISCOVERY_MODE PRE_TEST DISCOVERY_TIMEOUT 60 NO_PRETTY_VALUES
      PROPERTIES ${properties})
  else()
    # The cases are listed when CTest runs, not after every link.
    gtest_discover_tests(${name} DISCOVERY_MODE PRE_TEST DISCOVERY_TIMEOUT 60 NO_PRETTY_VALUES)
  endif()
  if(ARG_LABELS)
    zephon_label_discovered_cases(${name} "${ARG_LABELS}")
  endif()
endfunction()

# Puts `labels` (a list) on every case CTest discovers in the test program `name`. The cases
# are known only when CTest runs, and gtest_discover_tests hands its PROPERTIES on through
# several lists, which split a value of two labels into two words (a program labelled "e2e"
# and "windows-ci" kept "e2e" alone). CTest reads this script after the discovery's own,
# which leaves the names of the cases it added in <name>_TESTS.
function(zephon_label_discovered_cases name labels)
  set(script "${CMAKE_CURRENT_BINARY_DIR}/${name}_labels.cmake")
  file(WRITE "${script}"
    "if(${name}_TESTS)\n"
    "  set_tests_properties(\${${name}_TESTS} PROPERTIES LABELS [==[${labels}]==])\n"
    "endif()\n")
  set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES "${script}")
endfunction()

# zephon_add_bench(<name> SOURCES ... [LIBS ...]): a Google Benchmark program, built with
# optimisation whatever the build type, never run by the tests. Benchmarks of the front end
# are left out of builds without it.
function(zephon_add_bench name)
  cmake_parse_arguments(ARG "" "" "SOURCES;LIBS" ${ARGN})
  zephon_add_program(${name} kind SOURCES ${ARG_SOURCES} LIBS ${ARG_LIBS} benchmark::benchmark)
  if(NOT kind STREQUAL "skipped")
    target_compile_options(${name} PRIVATE -O2)
  endif()
endfunction()

# Adds every sub-folder of the current folder that has a CMakeLists.txt of its own and was
# not added before. Without the SDL front end, folders whose name starts with one of its
# layers (presentation, app, netplay) are left out: they test code that needs SDL. Windows
# builds leave out the folders of ZEPHON_POSIX_ONLY_FOLDERS (cmake/windows.cmake).
function(zephon_add_child_folders)
  file(GLOB children LIST_DIRECTORIES true "${CMAKE_CURRENT_SOURCE_DIR}/*")
  list(SORT children)
  get_property(added DIRECTORY PROPERTY SUBDIRECTORIES)
  foreach(child IN LISTS children)
    if(IS_DIRECTORY "${child}" AND EXISTS "${child}/CMakeLists.txt" AND NOT child IN_LIST added)
      get_filename_component(leaf "${child}" NAME)
      if(NOT ZEPHON_FRONTEND AND leaf MATCHES "^(presentation|app|netplay)")
        continue()
      endif()
      if(WIN32 AND leaf IN_LIST ZEPHON_POSIX_ONLY_FOLDERS)
        continue()
      endif()
      add_subdirectory("${child}")
    endif()
  endforeach()
endfunction()

# zephon_light_optimisation(<source> ...): the few files of the current folder that hold
# Boost.Beast and Asio I/O code are compiled at -O0 in the sanitizer build. Their templates,
# instrumented by both sanitizers, took minutes and gigabytes each at -O2, while the code
# only waits on sockets. Set on the files alone, so that every other file keeps its flags
# (and its entries in a shared compiler cache). They keep both sanitizers, as every file
# does (see the top CMakeLists.txt).
function(zephon_light_optimisation)
  if(ZEPHON_SANITIZE)
    set_source_files_properties(${ARGN} PROPERTIES COMPILE_OPTIONS "-O0")
  endif()
endfunction()

# zephon_without_test_pch(<source> ...): test files of the current folder compiled without
# the precompiled GoogleTest header (tests/support), each on its own, outside the batches of
# the unity build (tests/CMakeLists.txt). Through the header, GCC 12 in the Release build
# (the one that optimises test code) inlines these files' string concatenations another way
# and warns of a copy past a string's end (-Warray-bounds) that the code never makes; parsed
# from the text, the same files compile without a warning.
function(zephon_without_test_pch)
  set_source_files_properties(${ARGN} PROPERTIES SKIP_PRECOMPILE_HEADERS ON
                                                 SKIP_UNITY_BUILD_INCLUSION ON)
endfunction()
