# Installation into any prefix (cmake --install build --prefix DIR): both
# programs, the desktop entry, the catalog file type for shared-mime-info,
# the program icon in the hicolor theme and the manual pages.
include(GNUInstallDirs)

set(VX380_RESOURCES ${CMAKE_SOURCE_DIR}/resources)

if(TARGET vx380cli)
  install(TARGETS vx380cli RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
  install(FILES ${VX380_RESOURCES}/man/vx380cli.1 DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
endif()

if(TARGET vx380)
  install(TARGETS vx380 RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
  install(FILES ${VX380_RESOURCES}/man/vx380.1 DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
  install(FILES ${VX380_RESOURCES}/desktop/vx380-telva.xml
          DESTINATION ${CMAKE_INSTALL_DATADIR}/mime/packages)

  # The desktop entry names the installed program by its full path, which is
  # known only when installing (--prefix may differ from the configured one).
  install(CODE "set(VX380_DESKTOP_IN \"${VX380_RESOURCES}/desktop/vx380.desktop.in\")
set(VX380_DESKTOP_OUT \"${CMAKE_BINARY_DIR}/install/vx380.desktop\")
set(VX380_BINDIR \"${CMAKE_INSTALL_BINDIR}\")
set(VX380_DATADIR \"${CMAKE_INSTALL_DATADIR}\")")
  install(SCRIPT ${CMAKE_CURRENT_LIST_DIR}/InstallDesktopEntry.cmake)

  # The icon: the drawing itself, and pictures of the usual sizes made from
  # it at build time.
  set(VX380_ICON_SIZES 16 22 24 32 48 64 128 256)
  find_program(VX380_RSVG_CONVERT rsvg-convert)
  if(NOT VX380_RSVG_CONVERT)
    message(FATAL_ERROR "rsvg-convert (Debian package librsvg2-bin) makes the program icons")
  endif()
  set(icon_svg ${VX380_RESOURCES}/icons/vx380.svg)
  set(icon_pngs "")
  foreach(size ${VX380_ICON_SIZES})
    set(png ${CMAKE_BINARY_DIR}/icons/${size}x${size}/vx380.png)
    add_custom_command(
      OUTPUT ${png}
      COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/icons/${size}x${size}
      COMMAND ${VX380_RSVG_CONVERT} -w ${size} -h ${size} -o ${png} ${icon_svg}
      DEPENDS ${icon_svg}
      COMMENT "Drawing the program icon at ${size}x${size}")
    list(APPEND icon_pngs ${png})
    install(FILES ${png} DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps)
  endforeach()
  add_custom_target(vx380_icons ALL DEPENDS ${icon_pngs})
  install(FILES ${icon_svg} DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)
endif()
