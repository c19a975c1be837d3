add_executable(bench_loading_frames ${CMAKE_CURRENT_LIST_DIR}/loading_frames.cpp)
target_link_libraries(bench_loading_frames PRIVATE app_runtime tf::sdl2 benchmark::benchmark)
