# Where `cmake --install` puts the game. On Linux and macOS: the executable, its manual page in
# section 6, a desktop entry that starts it in a terminal, its icons in the hicolor theme, and the
# README and license. On Windows: rozunda.exe with the README and license beside it.
include(GNUInstallDirs)

if(WIN32)
    install(TARGETS rozunda RUNTIME DESTINATION .)
    install(FILES README.md LICENSE DESTINATION .)
    return()
endif()

install(TARGETS rozunda RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})

configure_file(resources/rozunda.6.in ${PROJECT_BINARY_DIR}/rozunda.6 @ONLY)
install(FILES ${PROJECT_BINARY_DIR}/rozunda.6 DESTINATION ${CMAKE_INSTALL_MANDIR}/man6)

install(FILES resources/rozunda.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
foreach(size ${ROZUNDA_ICON_SIZES})
    install(FILES resources/icons/rozunda-${size}.png
        DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps
        RENAME rozunda.png)
endforeach()
install(FILES resources/rozunda.svg DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)

install(FILES README.md LICENSE DESTINATION ${CMAKE_INSTALL_DOCDIR})
