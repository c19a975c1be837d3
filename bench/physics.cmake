add_executable(bench_physics ${CMAKE_CURRENT_LIST_DIR}/physics.cpp)
# Bullet directly too: the bench clones our world into a bare Bullet world.
target_link_libraries(bench_physics PRIVATE engine_physics engine_core tf::bullet benchmark::benchmark)
# The test rig of a humanoid.
target_include_directories(bench_physics PRIVATE ${PROJECT_SOURCE_DIR}/tests)
