# Run by the install: the desktop entry names the program under the prefix installed to, which
# `cmake --install --prefix` may choose only now. Needs orrindel_desktop_template and
# orrindel_desktop_file.
set(exec "${CMAKE_INSTALL_PREFIX}/bin/orrindel")
if(NOT exec MATCHES "^[A-Za-z0-9/._+,=@:-]+$")
  # A quoted argument of the Exec key: '"', '`', '$' and '\' take a backslash; then every
  # backslash is doubled again, as in any string value of a desktop entry.
  string(REGEX REPLACE "([\"`$\\\\])" "\\\\\\1" exec "${exec}")
  string(REPLACE "\\" "\\\\" exec "\"${exec}\"")
endif()
set(ORRINDEL_EXEC "${exec}")
configure_file("${orrindel_desktop_template}" "${orrindel_desktop_file}" @ONLY)
file(INSTALL DESTINATION "${CMAKE_INSTALL_PREFIX}/share/applications" TYPE FILE FILES "${orrindel_desktop_file}")
