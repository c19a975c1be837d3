# Third-party libraries, all from Debian packages. Each becomes an imported target
# named tf::<name> so modules link them by one name.
if(EMSCRIPTEN)
  include(${CMAKE_CURRENT_LIST_DIR}/Web.cmake)
  return()
endif()
find_package(PkgConfig REQUIRED)
find_package(Threads REQUIRED)

pkg_check_modules(tf_sdl2 REQUIRED IMPORTED_TARGET sdl2)
pkg_check_modules(tf_sdl2_mixer REQUIRED IMPORTED_TARGET SDL2_mixer)
pkg_check_modules(tf_epoxy REQUIRED IMPORTED_TARGET epoxy)
pkg_check_modules(tf_bullet REQUIRED IMPORTED_TARGET bullet)
pkg_check_modules(tf_sqlite3 REQUIRED IMPORTED_TARGET sqlite3)
find_package(nlohmann_json REQUIRED)
find_package(spdlog REQUIRED)
find_package(CLI11 REQUIRED)
if(TILEFALL_TESTS)
  find_package(GTest REQUIRED)
endif()
find_package(benchmark QUIET)

add_library(tf::sdl2 ALIAS PkgConfig::tf_sdl2)
add_library(tf::sdl2_mixer ALIAS PkgConfig::tf_sdl2_mixer)
add_library(tf::epoxy ALIAS PkgConfig::tf_epoxy)
add_library(tf::bullet ALIAS PkgConfig::tf_bullet)
add_library(tf::sqlite3 ALIAS PkgConfig::tf_sqlite3)

add_library(tf_stb INTERFACE)
target_include_directories(tf_stb SYSTEM INTERFACE /usr/include/stb)
add_library(tf::stb ALIAS tf_stb)

# Debian ships cpp-httplib compiled, with TLS: its flags must match the library's.
pkg_check_modules(tf_httplib REQUIRED IMPORTED_TARGET cpp-httplib)
add_library(tf_httplib_all INTERFACE)
target_link_libraries(tf_httplib_all INTERFACE PkgConfig::tf_httplib Threads::Threads)
add_library(tf::httplib ALIAS tf_httplib_all)
