# Run by cmake --install: writes the desktop entry with the installed
# program's path and installs it. VX380_DESKTOP_IN, VX380_DESKTOP_OUT,
# VX380_BINDIR and VX380_DATADIR are set before.
if(IS_ABSOLUTE "${VX380_BINDIR}")
  set(program "${VX380_BINDIR}/vx380")
else()
  set(program "${CMAKE_INSTALL_PREFIX}/${VX380_BINDIR}/vx380")
endif()
if(IS_ABSOLUTE "${VX380_DATADIR}")
  set(datadir "${VX380_DATADIR}")
else()
  set(datadir "${CMAKE_INSTALL_PREFIX}/${VX380_DATADIR}")
endif()

# Quoted as the desktop entry rules ask: inside the quotes '"', '`', '$' and
# '\' take a backslash and '%' is doubled; then every backslash is doubled
# once more for the string value.
set(quoted "${program}")
string(REPLACE "\\" "\\\\" quoted "${quoted}")
string(REPLACE "\"" "\\\"" quoted "${quoted}")
string(REPLACE "`" "\\`" quoted "${quoted}")
string(REPLACE "$" "\\$" quoted "${quoted}")
string(REPLACE "%" "%%" quoted "${quoted}")
string(REPLACE "\\" "\\\\" quoted "${quoted}")
set(VX380_EXEC "\"${quoted}\"")

configure_file("${VX380_DESKTOP_IN}" "${VX380_DESKTOP_OUT}" @ONLY)
file(INSTALL DESTINATION "${datadir}/applications" TYPE FILE FILES "${VX380_DESKTOP_OUT}")
