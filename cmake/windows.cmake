# What a Windows build adds: scripts/install-deps-windows cross-builds the dependencies into
# ZEPHON_MINGW_PREFIX and cmake/mingw-w64-x86_64.cmake points the build at them.
if(NOT WIN32)
  return()
endif()

add_compile_definitions(WIN32_LEAN_AND_MEAN NOMINMAX _WIN32_WINNT=0x0A00)
# Windows Sockets for the network core and for Asio, under every program that links them.
link_libraries(ws2_32 mswsock)
# The compiler's runtimes and the thread library go into every program, so that a package
# needs no DLL but SDL's.
add_link_options(-static)
set(OPENSSL_USE_STATIC_LIBS TRUE)

# Boost (Asio, Beast) and nlohmann-json are header-only; their headers come from a folder
# that holds just them, so the cross compiler sees nothing else of the build machine.
if(NOT ZEPHON_MINGW_PREFIX)
  set(ZEPHON_MINGW_PREFIX "${ZEPHON_DEPS_ROOT}/mingw64")
endif()
include_directories(SYSTEM "${ZEPHON_MINGW_PREFIX}/headers")
set(Boost_INCLUDE_DIR "${ZEPHON_MINGW_PREFIX}/headers" CACHE PATH "" FORCE)
set(_zephon_json_config "${PROJECT_BINARY_DIR}/windows-packages/nlohmann_json")
file(WRITE "${_zephon_json_config}/nlohmann_jsonConfig.cmake"
  "if(NOT TARGET nlohmann_json::nlohmann_json)\n"
  "  add_library(nlohmann_json::nlohmann_json INTERFACE IMPORTED)\n"
  "endif()\n")
set(nlohmann_json_DIR "${_zephon_json_config}" CACHE PATH "" FORCE)

# Programs and test areas that stand on POSIX tools: the lossy UDP proxy (poll and POSIX
# sockets), the headless peers and the end-to-end tests that drive them through it, the
# stored-picture tool and the fuzzers (libFuzzer). The rest, the whole-program tests
# included, builds and runs under Wine.
set(ZEPHON_POSIX_ONLY_FOLDERS udpproxy netpeer storedpicture net_e2e fuzz)

# The test programs CI runs under Wine (CTest label "windows-ci", built with the programs by
# the target windows-ci; scripts/test-windows --ci): the code that is Windows' own (the
# platform layer, sockets, settings files, the console, the lobby link) and what must come
# out the same on every platform (the golden hash chains, the build fingerprint, the drawing
# goldens). scripts/test-windows without --ci runs every program.
set(ZEPHON_WINDOWS_CI_TESTS
    test_log test_whole_files test_console_events test_sdl_smoke
    test_net_sockets test_data_settings test_data_settings_writers test_app_settings
    test_sim_sync test_net_link test_net_lobby_link
    test_presentation test_presentation_pages test_board_round test_app_boot
    test_app_automation_golden test_app_file_screens test_app_shell_pages test_app_level_select
    test_app_campaign test_app_screens test_app_editor_screens test_netplay_pages
    test_netplay_setup test_app_executable test_app_automation_exe)
# Single cases CI runs of programs it does not run whole ("program:Suite.Case"), whole
# programs on loopback each: of the command-line matches, a clean match that must agree to
# the bit, a host killed mid-match (Windows ends a process its own way), a port already
# bound (Windows shares ports by other rules) and a peer name that does not resolve; one LAN
# session and one online match. The other command-line matches exercise the same code
# through longer rounds (they took a third of CI's time under Wine); the full
# scripts/test-windows runs them. These cases run as tests of their own (labels windows-ci
# and windows-ci-case), which the run of every program leaves out.
set(ZEPHON_WINDOWS_CI_CASES
    "test_netplay_match:CliMatch.CleanMatchAgreesEverywhere"
    "test_netplay_match:CliMatchLeaving.GuestDropsAKilledHost"
    "test_netplay_match:CliMatchStart.PortInUseFailsToBind"
    "test_netplay_match:CliMatchStart.EmptyPeerDoesNotResolve"
    "test_netplay_lan:LanSession.HostedGameThroughTheMenusIsPlayedToTheEnd"
    "test_netplay_online_match:OnlineMatch.HostedAndJoinedByCodePlayedToTheEndOverTheDirectPath")
