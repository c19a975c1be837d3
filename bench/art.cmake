add_executable(bench_art ${CMAKE_CURRENT_LIST_DIR}/art.cpp)
target_link_libraries(bench_art PRIVATE art benchmark::benchmark)
