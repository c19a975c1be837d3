# tilefall_module(<target> [DEPS <targets>...] [PRIVATE_DEPS <targets>...])
# A library made of every .cpp file in the calling folder. Headers are included
# as "engine/core/object.hpp" and so on, relative to src/.
function(tilefall_module target)
  cmake_parse_arguments(ARG "" "" "DEPS;PRIVATE_DEPS" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  if(sources)
    add_library(${target} STATIC ${sources})
    target_include_directories(${target} PUBLIC ${PROJECT_SOURCE_DIR}/src)
    target_link_libraries(${target} PUBLIC ${ARG_DEPS} PRIVATE ${ARG_PRIVATE_DEPS})
  else()
    add_library(${target} INTERFACE)
    target_include_directories(${target} INTERFACE ${PROJECT_SOURCE_DIR}/src)
    target_link_libraries(${target} INTERFACE ${ARG_DEPS})
  endif()
endfunction()

# tilefall_test(<target> DEPS <targets>...)
# One GoogleTest executable made of every .cpp file in the calling folder.
function(tilefall_test target)
  cmake_parse_arguments(ARG "" "" "DEPS" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  if(NOT sources)
    message(STATUS "${target}: no test sources yet")
    return()
  endif()
  add_executable(${target} ${sources})
  target_include_directories(${target} PRIVATE ${PROJECT_SOURCE_DIR}/tests)
  target_link_libraries(${target} PRIVATE ${ARG_DEPS} GTest::gtest GTest::gtest_main GTest::gmock)
  gtest_discover_tests(${target} DISCOVERY_MODE PRE_TEST
    PROPERTIES ENVIRONMENT "SDL_VIDEODRIVER=dummy")
endfunction()

# tilefall_window_test(<target> SCREEN <WxH> SHOT_VAR <variable> [TIMEOUT <s>]
#                      [SOURCES <files>...] DEPS <targets>...)
# A GoogleTest executable that draws into a real window, run under xvfb-run where it exists
# (one Xvfb test at a time). Its screenshots go to shots/ in the build folder, named by the
# environment variable SHOT_VAR. Sources default to window_test.cpp.
function(tilefall_window_test target)
  cmake_parse_arguments(ARG "" "SCREEN;SHOT_VAR;TIMEOUT" "SOURCES;DEPS" ${ARGN})
  if(NOT ARG_SOURCES)
    set(ARG_SOURCES window_test.cpp)
  endif()
  if(NOT ARG_TIMEOUT)
    set(ARG_TIMEOUT 180)
  endif()
  add_executable(${target} ${ARG_SOURCES})
  target_include_directories(${target} PRIVATE ${PROJECT_SOURCE_DIR}/tests)
  target_link_libraries(${target} PRIVATE ${ARG_DEPS} tf::sdl2 GTest::gtest GTest::gtest_main)
  find_program(XVFB_RUN xvfb-run)
  if(NOT XVFB_RUN)
    return()
  endif()
  set(shots ${CMAKE_CURRENT_BINARY_DIR}/shots)
  file(MAKE_DIRECTORY ${shots})
  string(REGEX REPLACE "_tests$" "" name ${target})
  add_test(NAME ${name}_xvfb
           COMMAND ${XVFB_RUN} -a -s "-screen 0 ${ARG_SCREEN}x24" $<TARGET_FILE:${target}>)
  # The GL driver keeps allocations until exit: leak checks stay with the headless tests.
  set_tests_properties(${name}_xvfb PROPERTIES TIMEOUT ${ARG_TIMEOUT} RESOURCE_LOCK xvfb
    ENVIRONMENT "${ARG_SHOT_VAR}=${shots};SDL_AUDIODRIVER=dummy;ASAN_OPTIONS=detect_leaks=0")
endfunction()
