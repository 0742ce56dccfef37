# Runs RUNNER with the arguments in ARGS (separated by "|"), SDL_VIDEODRIVER=${DRIVER}
# (default dummy), no DISPLAY and no WAYLAND_DISPLAY, and checks that it exits normally with
# status CODE, that exactly one line holds LINE, and, for a non-zero CODE, that no window opened.
if(NOT DEFINED DRIVER)
  set(DRIVER dummy)
endif()
string(REPLACE "|" ";" args "${ARGS}")
execute_process(
  COMMAND ${CMAKE_COMMAND} -E env --unset=DISPLAY --unset=WAYLAND_DISPLAY SDL_VIDEODRIVER=${DRIVER}
          SDL_AUDIODRIVER=dummy ${RUNNER} ${args}
  RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err TIMEOUT 30)
set(all "${out}${err}")
if(NOT status MATCHES "^[0-9]+$")
  message(FATAL_ERROR "the program did not exit normally (${status}):\n${all}")
endif()
if(NOT status EQUAL CODE)
  message(FATAL_ERROR "expected exit status ${CODE}, got ${status}:\n${all}")
endif()
string(REPLACE "\n" ";" lines "${all}")
set(count 0)
foreach(line IN LISTS lines)
  string(FIND "${line}" "${LINE}" at)
  if(NOT at EQUAL -1)
    math(EXPR count "${count} + 1")
  endif()
endforeach()
if(NOT count EQUAL 1)
  message(FATAL_ERROR "expected one line holding \"${LINE}\", got ${count}:\n${all}")
endif()
if(NOT CODE EQUAL 0 AND all MATCHES "frame in a [0-9x]+ window")
  message(FATAL_ERROR "a window opened:\n${all}")
endif()
message(STATUS "exit ${status}: ${all}")
