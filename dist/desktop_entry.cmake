# Run by `cmake --install`: writes the desktop entry with the game's full installed path, which is
# known only now (--prefix may differ from the configured prefix). DESTDIR stays out of the path.
# Set before: BRISAL_BINDIR (absolute or under the prefix), BRISAL_DESKTOP_IN, BRISAL_DESKTOP_OUT.
if(IS_ABSOLUTE "${BRISAL_BINDIR}")
  set(bin "${BRISAL_BINDIR}/brisal")
else()
  set(bin "${CMAKE_INSTALL_PREFIX}/${BRISAL_BINDIR}/brisal")
endif()
cmake_path(NORMAL_PATH bin)
# The desktop entry's rules: % is doubled; a path with a reserved character goes in double quotes,
# inside which ", `, $ and \ take a backslash; then, as in every string value, each backslash is
# written twice.
string(REPLACE "%" "%%" exec "${bin}")
if(exec MATCHES "[] \t\n\"'\\><~|&;$*?#()`[]")
  string(REGEX REPLACE "([\"`$\\])" "\\\\\\1" exec "${exec}")
  string(REPLACE "\\" "\\\\" exec "${exec}")
  set(exec "\"${exec}\"")
endif()
set(BRISAL_DESKTOP_EXEC "${exec}")
configure_file("${BRISAL_DESKTOP_IN}" "${BRISAL_DESKTOP_OUT}" @ONLY)
