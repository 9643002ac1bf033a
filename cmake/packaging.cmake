# Release packages built by CPack from the install rules: for Linux a .deb (CPack's DEB generator,
# with Debian's conventions) and a .tar.gz, for Windows a .zip holding rozunda.exe, all named with
# the project's version. Installed and packaged binaries are stripped; the build folder keeps its
# debug info. SOURCE_DATE_EPOCH fixes every time they record (see reproducible.cmake).
set(CPACK_PACKAGE_NAME rozunda)
set(CPACK_PACKAGE_VENDOR "The rozunda developers")
set(CPACK_PACKAGE_CONTACT "${ROZUNDA_MAINTAINER}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Japanese console game: a short story, then a turn-based battle")
# The extended description, its lines as the .deb shows them (under 80 columns each).
set(CPACK_PACKAGE_DESCRIPTION "A small Japanese console game that plays in a terminal.
Ten story screens tell of the coming-of-age ceremony of the heroine
Rozunda (ロズンダ); then, deep in the forest, she faces the monster Bomu (ボム)
in a turn-based battle. Each turn the player types the number of a command
(attack, defend, magic or flee); damage and spell costs are random, and the
battle ends in a win or a game over. All the game's texts are Japanese.")
set(CPACK_RESOURCE_FILE_LICENSE ${PROJECT_SOURCE_DIR}/LICENSE)
set(CPACK_RESOURCE_FILE_README ${PROJECT_SOURCE_DIR}/README.md)
set(CPACK_STRIP_FILES ON)
set(CPACK_PRE_BUILD_SCRIPTS ${PROJECT_SOURCE_DIR}/cmake/package_staging.cmake)
set(CPACK_ROZUNDA_OBJCOPY ${CMAKE_OBJCOPY})
if(NOT WIN32)
    set(CPACK_ROZUNDA_EXECUTABLE ${ROZUNDA_INSTALL_BINDIR}/rozunda)
endif()
set(CPACK_ROZUNDA_LINTIAN_OVERRIDES ${PROJECT_SOURCE_DIR}/resources/debian/lintian-overrides)

# The archives' names, kept in ROZUNDA_PACKAGE_FILE_NAME for the archive tests too: including CPack
# leaves CPACK_PACKAGE_FILE_NAME set to the source package's name.
if(WIN32)
    set(CPACK_GENERATOR ZIP)
    set(ROZUNDA_PACKAGE_FILE_NAME rozunda-${PROJECT_VERSION}-windows-x86_64)
else()
    set(CPACK_GENERATOR TGZ)
    string(TOLOWER ${CMAKE_SYSTEM_NAME}-${CMAKE_SYSTEM_PROCESSOR} platform)
    set(ROZUNDA_PACKAGE_FILE_NAME rozunda-${PROJECT_VERSION}-${platform})
endif()
set(CPACK_PACKAGE_FILE_NAME ${ROZUNDA_PACKAGE_FILE_NAME})
set(CPACK_INCLUDE_TOPLEVEL_DIRECTORY ON)
set(CPACK_PACKAGE_DIRECTORY ${PROJECT_BINARY_DIR}/packages)

# The .deb, for /usr (rozunda_VERSION_ARCH.deb): section games, what it depends on found by
# dpkg-shlibdeps, control files with Debian's permissions.
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "${PROJECT_HOMEPAGE_URL}")
set(CPACK_DEBIAN_PACKAGING_INSTALL_PREFIX /usr)
include(CPack)
