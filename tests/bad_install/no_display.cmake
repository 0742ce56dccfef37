# Runs the desktop program with SDL_VIDEODRIVER=${DRIVER}, no DISPLAY and no WAYLAND_DISPLAY,
# and checks that it exits with a failure status (not a signal) after one line saying that
# there is no display.
execute_process(
  COMMAND ${CMAKE_COMMAND} -E env --unset=DISPLAY --unset=WAYLAND_DISPLAY SDL_VIDEODRIVER=${DRIVER}
          SDL_AUDIODRIVER=dummy ${RUNNER} --quit-after 2
  RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err TIMEOUT 30)
set(all "${out}${err}")
if(NOT status MATCHES "^[0-9]+$")
  message(FATAL_ERROR "the runner did not exit normally (${status}):\n${all}")
endif()
if(status EQUAL 0)
  message(FATAL_ERROR "the runner exited 0 without a display:\n${all}")
endif()
string(REGEX MATCHALL "no display" lines "${all}")
list(LENGTH lines count)
if(NOT count EQUAL 1)
  message(FATAL_ERROR "expected one line saying there is no display, got ${count}:\n${all}")
endif()
message(STATUS "exit ${status}: ${all}")
