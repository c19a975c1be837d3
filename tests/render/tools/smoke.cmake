# Runs the game in a real window under Xvfb on the RenderTest scene, saves the frame at
# 1 s (frame 60) and checks it is a real picture. In sanitizer builds leak checking is
# off for this run: Mesa's software driver keeps allocations from its JIT code that
# cannot be told apart from ours; the unit tests check our allocations.
file(REMOVE ${OUT})
execute_process(
  COMMAND ${CMAKE_COMMAND} -E env --unset=SDL_VIDEODRIVER SDL_AUDIODRIVER=dummy
          ASAN_OPTIONS=detect_leaks=0:abort_on_error=1
          ${XVFB_RUN} -a -s "-screen 0 1280x1024x24" ${TILEFALL} --scene RenderTest
          --screenshot 1:${OUT} --seconds 1.05 --seed 7 --data-dir ${DATA_DIR}
  RESULT_VARIABLE run_result)
if(NOT run_result EQUAL 0)
  message(FATAL_ERROR "tilefall exited with ${run_result}")
endif()
execute_process(COMMAND ${CHECK} ${OUT} 540 960 RESULT_VARIABLE check_result)
if(NOT check_result EQUAL 0)
  message(FATAL_ERROR "the screenshot ${OUT} is not a real picture")
endif()
