add_executable(bench_prefs ${CMAKE_CURRENT_LIST_DIR}/prefs.cpp)
target_link_libraries(bench_prefs PRIVATE engine_prefs engine_core benchmark::benchmark)
