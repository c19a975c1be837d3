add_executable(bench_analytics ${CMAKE_CURRENT_LIST_DIR}/analytics.cpp)
target_link_libraries(bench_analytics PRIVATE game engine_records benchmark::benchmark)
