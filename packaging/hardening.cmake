# Debian's hardening flags, as dpkg-buildflags gives them to a package built with all of its
# hardening (DEB_BUILD_MAINT_OPTIONS=hardening=+all): _FORTIFY_SOURCE, the stack protector,
# format checks, and linking with -z relro and -z now. Everything is built with them, since the
# game's library is made of the same static libraries the tests use. The build type keeps its
# own optimisation and debug flags; builds without optimisation (fortified functions need it)
# and sanitizer builds go without.
option(NINEPIECE_HARDENING "Build with Debian's hardening flags (dpkg-buildflags)" ON)
find_program(DPKG_BUILDFLAGS dpkg-buildflags)
if(NINEPIECE_HARDENING AND DPKG_BUILDFLAGS AND NOT NINEPIECE_SANITIZE)
  set(hardening_compile)
  foreach(kind CPPFLAGS CXXFLAGS)
    execute_process(
      COMMAND ${CMAKE_COMMAND} -E env DEB_BUILD_MAINT_OPTIONS=hardening=+all
              ${DPKG_BUILDFLAGS} --get ${kind}
      OUTPUT_VARIABLE flags OUTPUT_STRIP_TRAILING_WHITESPACE COMMAND_ERROR_IS_FATAL ANY)
    separate_arguments(flags UNIX_COMMAND "${flags}")
    # Optimisation and debug information are the build type's; file-prefix maps are for
    # builds of a source package.
    list(FILTER flags EXCLUDE REGEX "^-(O.*|g.*|ffile-prefix-map=.*)$")
    list(APPEND hardening_compile ${flags})
  endforeach()
  list(REMOVE_DUPLICATES hardening_compile)
  execute_process(
    COMMAND ${CMAKE_COMMAND} -E env DEB_BUILD_MAINT_OPTIONS=hardening=+all
            ${DPKG_BUILDFLAGS} --get LDFLAGS
    OUTPUT_VARIABLE hardening_link OUTPUT_STRIP_TRAILING_WHITESPACE COMMAND_ERROR_IS_FATAL ANY)
  separate_arguments(hardening_link UNIX_COMMAND "${hardening_link}")
  message(STATUS "hardening: ${hardening_compile} ${hardening_link}")
  set(optimised $<NOT:$<CONFIG:Debug>>)
  add_compile_options("$<${optimised}:${hardening_compile}>")
  add_link_options("$<${optimised}:${hardening_link}>")
endif()
