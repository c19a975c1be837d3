# The browser build (emcmake): the libraries come from the prefix that scripts/deps --web
# builds from Debian's source packages; header-only ones through links to the host's
# headers (never /usr/include itself: its libc would shadow the browser's). Each becomes
# the same tf::<name> target the desktop build makes.
set(TILEFALL_WEB_PREFIX ${CMAKE_BINARY_DIR}/deps/prefix CACHE PATH
  "Where scripts/deps --web installed the browser's libraries")
set(prefix ${TILEFALL_WEB_PREFIX})
if(NOT EXISTS ${prefix}/lib/libSDL2.a)
  message(FATAL_ERROR "no browser libraries in ${prefix}: run scripts/deps --web")
endif()

# What the browser toolchain's libc++ 13 lacks of C++20: <coroutine>, floating-point charconv.
include_directories(BEFORE SYSTEM ${PROJECT_SOURCE_DIR}/web/compat)
# clang 14 takes the coroutine names from std::experimental, and says so at every coroutine.
add_compile_options(-Wno-deprecated-experimental-coroutine)
# The game catches exceptions (bad input, the command line): the browser's own kind.
add_compile_options(-fwasm-exceptions)
add_link_options(-fwasm-exceptions)

# name: target; rest: archives in the prefix's lib folder
function(tilefall_web_library name)
  add_library(tf_web_${name} INTERFACE)
  foreach(lib IN LISTS ARGN)
    target_link_libraries(tf_web_${name} INTERFACE ${prefix}/lib/lib${lib}.a)
  endforeach()
  target_include_directories(tf_web_${name} SYSTEM INTERFACE ${prefix}/include)
endfunction()

tilefall_web_library(sdl2 SDL2)
target_include_directories(tf_web_sdl2 SYSTEM INTERFACE ${prefix}/include/SDL2)
tilefall_web_library(sdl2_mixer SDL2_mixer)
target_link_libraries(tf_web_sdl2_mixer INTERFACE tf_web_sdl2)
tilefall_web_library(bullet BulletDynamics BulletCollision LinearMath)
target_include_directories(tf_web_bullet SYSTEM INTERFACE ${prefix}/include/bullet)
tilefall_web_library(sqlite3 sqlite3)
# GL is the browser's WebGL2 through the GLES3 headers: nothing to link.
add_library(tf_web_gl INTERFACE)
target_link_options(tf_web_gl INTERFACE -sMAX_WEBGL_VERSION=2 -sMIN_WEBGL_VERSION=2)

# The host's header-only libraries, seen through links in the prefix.
add_library(tf_web_headers INTERFACE)
target_include_directories(tf_web_headers SYSTEM INTERFACE ${prefix}/host-include
  ${prefix}/host-include/stb)
target_compile_definitions(tf_web_headers INTERFACE SPDLOG_FMT_EXTERNAL FMT_HEADER_ONLY)

add_library(tf::sdl2 ALIAS tf_web_sdl2)
add_library(tf::sdl2_mixer ALIAS tf_web_sdl2_mixer)
add_library(tf::epoxy ALIAS tf_web_gl)
add_library(tf::bullet ALIAS tf_web_bullet)
add_library(tf::sqlite3 ALIAS tf_web_sqlite3)
add_library(tf::stb ALIAS tf_web_headers)
add_library(nlohmann_json::nlohmann_json ALIAS tf_web_headers)
add_library(spdlog::spdlog ALIAS tf_web_headers)
add_library(CLI11::CLI11 ALIAS tf_web_headers)
# The browser's fetch takes the place of the HTTP client.
add_library(tf::httplib ALIAS tf_web_headers)
set(TILEFALL_HTTP_REQUEST browser_request)
# No threads without cross-origin isolation: the main loop does the workers' jobs.
add_library(Threads::Threads INTERFACE IMPORTED)

# Dear ImGui from its source package, with the backends for SDL2 and GLES 3.
set(imgui_src ${prefix}/src/imgui)
add_library(tf_web_imgui STATIC
  ${imgui_src}/imgui.cpp ${imgui_src}/imgui_draw.cpp ${imgui_src}/imgui_tables.cpp
  ${imgui_src}/imgui_widgets.cpp ${imgui_src}/imgui_demo.cpp
  ${imgui_src}/misc/cpp/imgui_stdlib.cpp)
target_include_directories(tf_web_imgui SYSTEM PUBLIC ${imgui_src} ${imgui_src}/misc/cpp
  ${imgui_src}/backends)
target_compile_options(tf_web_imgui PRIVATE -w)
add_library(PkgConfig::tf_imgui ALIAS tf_web_imgui)
set(TILEFALL_IMGUI_BACKENDS_DIR ${imgui_src}/backends)
set(TILEFALL_IMGUI_BACKENDS_INCLUDE ${imgui_src}/backends)
set(TILEFALL_IMGUI_GL_DEFINE IMGUI_IMPL_OPENGL_ES3)

option(TILEFALL_WEB_PROFILING "Keep the function names in the .wasm, for a profiler" OFF)

# tilefall_web_page(<target>): the page and the data beside the target's .js. The data
# folder's files are preloaded; the link flags go through a response file, since make
# would turn the $ of the JS helpers' names into $$.
function(tilefall_web_page target)
  set(rsp ${CMAKE_CURRENT_BINARY_DIR}/${target}-link.rsp)
  set(font /usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf)
  set(flags
    -sALLOW_MEMORY_GROWTH=1 -sINITIAL_MEMORY=64MB -sMAXIMUM_MEMORY=512MB
    -sEXIT_RUNTIME=0 -sEXPORTED_RUNTIME_METHODS=[\"FS\"]
    -sDEFAULT_LIBRARY_FUNCS_TO_INCLUDE=[\"$autoResumeAudioContext\",\"$dynCall\"]
    -lidbfs.js
    --preload-file ${font}@${font}
    --preload-file ${PROJECT_SOURCE_DIR}/assets@/share/tilefall/assets)
  if(TILEFALL_WEB_PROFILING)
    list(APPEND flags --profiling-funcs)
  endif()
  list(JOIN flags "\n" text)
  file(GENERATE OUTPUT ${rsp} CONTENT "${text}\n")
  target_link_options(${target} PRIVATE "@${rsp}")
  set(pre ${PROJECT_SOURCE_DIR}/web/pre.js)
  set_property(TARGET ${target} APPEND PROPERTY LINK_DEPENDS ${rsp} ${pre})
  target_link_options(${target} PRIVATE "SHELL:--pre-js ${pre}")
  set_target_properties(${target} PROPERTIES SUFFIX .js
    RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR})
  set(TILEFALL_WEB_SCRIPT ${target}.js)
  configure_file(${PROJECT_SOURCE_DIR}/web/index.html.in ${CMAKE_BINARY_DIR}/index.html @ONLY)
endfunction()
