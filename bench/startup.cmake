add_executable(bench_startup ${CMAKE_CURRENT_LIST_DIR}/startup.cpp)
target_link_libraries(bench_startup PRIVATE benchmark::benchmark)
add_dependencies(bench_startup tilefall)
target_compile_definitions(bench_startup PRIVATE TILEFALL_GAME="$<TARGET_FILE:tilefall>")
