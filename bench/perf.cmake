# The performance programs: frame, level build, scene changes and memory over a play-through,
# and the cost of a quick trip to the background.
# Included from bench/CMakeLists.txt. Run them all with scripts/measure-bench.
foreach(name bench_play_frame bench_level_build bench_playthrough bench_background_flip)
  add_executable(${name} ${CMAKE_CURRENT_LIST_DIR}/${name}.cpp)
  target_link_libraries(${name} PRIVATE tk_testing ninepiece_game benchmark::benchmark)
endforeach()
