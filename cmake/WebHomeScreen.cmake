# What a phone needs to put the page on its home screen, beside the page: the web app
# manifest and the game's icon in the sizes it names, painted by the game's own art (the
# icon painter built for node, writing to the build folder).
find_program(TILEFALL_NODE NAMES node nodejs REQUIRED)

function(tilefall_web_home_screen target)
  add_executable(tilefall-web-icon ${PROJECT_SOURCE_DIR}/tools/icon_main.cpp)
  target_link_libraries(tilefall-web-icon PRIVATE art engine_render)
  target_link_options(tilefall-web-icon PRIVATE -sNODERAWFS=1 -sENVIRONMENT=node
    -sALLOW_MEMORY_GROWTH=1 -sEXIT_RUNTIME=1)
  set(icons ${CMAKE_BINARY_DIR}/icons)
  set(sizes 192 512)
  list(TRANSFORM sizes APPEND .png OUTPUT_VARIABLE files)
  list(TRANSFORM files PREPEND ${icons}/)
  # Node 20's own fetch does not suit this emscripten's output.
  add_custom_command(OUTPUT ${files}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${icons}
    COMMAND ${TILEFALL_NODE} --no-experimental-fetch $<TARGET_FILE:tilefall-web-icon> ${icons}
      ${sizes}
    DEPENDS tilefall-web-icon VERBATIM)
  set(manifest ${CMAKE_BINARY_DIR}/manifest.webmanifest)
  configure_file(${PROJECT_SOURCE_DIR}/web/manifest.webmanifest ${manifest} COPYONLY)
  add_custom_target(${target}-home-screen DEPENDS ${files})
  add_dependencies(${target} ${target}-home-screen)
endfunction()
