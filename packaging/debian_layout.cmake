# Run by cpack on the staged tree before the Debian package is made: Debian keeps the
# programs of its games section in /usr/games (the launcher finds the rest from there just
# as from bin/), and lintian is told why the library keeps liblog's private folder in its
# run path, as Debian's own users of that library do.
set(root ${CPACK_TEMPORARY_INSTALL_DIRECTORY}/usr)
file(MAKE_DIRECTORY ${root}/games)
file(RENAME ${root}/bin/ninepiece ${root}/games/ninepiece)
file(REMOVE_RECURSE ${root}/bin)
file(MAKE_DIRECTORY ${root}/share/lintian/overrides)
file(WRITE ${root}/share/lintian/overrides/ninepiece
     "# liblog is installed in ${CPACK_NINEPIECE_ANDROID_LOG_DIR}, outside the loader's search path.\n"
     "ninepiece: custom-library-search-path RUNPATH ${CPACK_NINEPIECE_ANDROID_LOG_DIR} [usr/lib/ninepiece/libninepiece.so]\n")
