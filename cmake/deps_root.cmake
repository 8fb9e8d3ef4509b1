# ZEPHON_DEPS_ROOT, where scripts/install-deps keeps its builds: OPENQUILLFIRE_DEPS when set,
# as for the scripts, otherwise /opt/openquillfire-deps. Kept in the cache, so that every later
# configure of the build stays with that folder. Read by the Windows toolchain file, before
# the project starts, and by the top-level CMakeLists.txt.
if(DEFINED ENV{OPENQUILLFIRE_DEPS})
  set(_zephon_deps_default "$ENV{OPENQUILLFIRE_DEPS}")
else()
  set(_zephon_deps_default "/opt/openquillfire-deps")
endif()
set(ZEPHON_DEPS_ROOT "${_zephon_deps_default}" CACHE PATH
    "Where scripts/install-deps keeps its builds")
