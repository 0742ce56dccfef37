# Run by cpack on the staged tree before the Debian package is made: Debian keeps the
# programs of its games section in /usr/games (the launcher finds the rest from there just
# as from bin/), strips programs and libraries of their symbols and of the .comment and .note
# sections, and reads lintian's overrides, each with its reason, from the package.
set(root ${CPACK_TEMPORARY_INSTALL_DIRECTORY}/usr)
file(MAKE_DIRECTORY ${root}/games)
file(RENAME ${root}/bin/ninepiece ${root}/games/ninepiece)
file(REMOVE_RECURSE ${root}/bin)
foreach(binary games/ninepiece ${CPACK_NINEPIECE_LIBDIR}/libninepiece.so)
  execute_process(
    COMMAND ${CPACK_NINEPIECE_STRIP} --strip-unneeded --remove-section=.comment
            --remove-section=.note ${root}/${binary}
    COMMAND_ERROR_IS_FATAL ANY)
endforeach()
file(MAKE_DIRECTORY ${root}/share/lintian/overrides)
file(COPY_FILE ${CPACK_NINEPIECE_LINTIAN_OVERRIDES} ${root}/share/lintian/overrides/ninepiece)
