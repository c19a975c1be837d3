add_executable(bench_render ${CMAKE_CURRENT_LIST_DIR}/render.cpp)
target_link_libraries(bench_render PRIVATE scenes engine_render engine_core engine_runtime engine_window tf::sdl2 tf::epoxy
                                           benchmark::benchmark)
