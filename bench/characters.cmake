add_executable(bench_characters ${CMAKE_CURRENT_LIST_DIR}/characters.cpp)
target_link_libraries(bench_characters PRIVATE scenes bots game engine_anim engine_physics
  engine_render engine_input engine_audio engine_ui engine_tween engine_prefs engine_core
  benchmark::benchmark)
