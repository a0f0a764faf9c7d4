# Run by "cmake --install": writes the man page for the prefix in force at
# install time (CMAKE_INSTALL_PREFIX here is the --prefix given then), so that
# the paths it names are the installed ones. DESTDIR is the staging root and
# stays out of the text. Set before: SORLET_MAN_IN, PROJECT_VERSION, and the
# directories SORLET_MANDIR, SORLET_DOCDIR and SORLET_XBOARD_DIR, relative to
# the prefix or absolute.
foreach(dir SORLET_MANDIR SORLET_DOCDIR SORLET_XBOARD_DIR)
  if(NOT IS_ABSOLUTE "${${dir}}")
    set(${dir} "${CMAKE_INSTALL_PREFIX}/${${dir}}")
  endif()
endforeach()
set(page "$ENV{DESTDIR}${SORLET_MANDIR}/man6/sorlet.6")
message(STATUS "Installing: ${page}")
configure_file("${SORLET_MAN_IN}" "${page}" @ONLY)
list(APPEND CMAKE_INSTALL_MANIFEST_FILES "${page}")
