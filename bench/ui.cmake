add_executable(bench_ui ${CMAKE_CURRENT_LIST_DIR}/ui.cpp)
target_link_libraries(bench_ui PRIVATE engine_ui engine_render engine_input engine_core
                                       benchmark::benchmark)
