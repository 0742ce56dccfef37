# The manual page names everything the game takes: every option that --help lists and every
# device shape that --device accepts (as the refusal of a wrong one lists them), and the keys.
#   cmake -DPROGRAM=<the launcher> -DPAGE=<ninepiece.6> -P manual_page.cmake
execute_process(COMMAND ${PROGRAM} --help OUTPUT_VARIABLE help ERROR_QUIET RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "${PROGRAM} --help exited with ${status}")
endif()
execute_process(COMMAND ${CMAKE_COMMAND} -E env SDL_VIDEODRIVER=dummy ${PROGRAM} --device nonsense
                OUTPUT_VARIABLE out ERROR_VARIABLE refusal)
string(REGEX MATCH "not a device \\(([^)]*)\\)" shapes "${out}${refusal}")
if(NOT shapes)
  message(FATAL_ERROR "the refusal of a wrong device names no shapes:\n${out}${refusal}")
endif()
string(REGEX REPLACE ",? or |, " ";" shapes "${CMAKE_MATCH_1}")

file(READ ${PAGE} page)
# In the page's source a hyphen of an option is written \-.
string(REPLACE "\\-" "-" page "${page}")
string(REGEX MATCHALL "(^|\n)  --[a-z-]+" options "${help}")
list(TRANSFORM options STRIP)
if(NOT options)
  message(FATAL_ERROR "--help lists no options:\n${help}")
endif()
set(missing)
foreach(name IN LISTS options shapes ITEMS Escape Backspace F11 mouse)
  string(REGEX MATCH "(^|[^a-z0-9:-])${name}([^a-z0-9:-]|$)" found "${page}")
  if(NOT found)
    list(APPEND missing ${name})
  endif()
endforeach()
if(missing)
  message(FATAL_ERROR "the manual page leaves out: ${missing}")
endif()
message(STATUS "the manual page names ${options}, ${shapes} and the keys")
