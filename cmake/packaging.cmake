# Release packages built by CPack from the install rules: for Linux a .deb (CPack's DEB generator,
# with Debian's conventions), an .rpm (with Fedora's) and a .tar.gz, for Windows a .zip holding
# rozunda.exe, all named with the project's version. Installed and packaged binaries are stripped;
# the build folder keeps its debug info. SOURCE_DATE_EPOCH fixes every time they record (see
# reproducible.cmake).
set(CPACK_PACKAGE_NAME rozunda)
set(CPACK_PACKAGE_VENDOR "The rozunda developers")
set(CPACK_PACKAGE_CONTACT "${ROZUNDA_MAINTAINER}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY
    "Japanese console game: a short story, then a turn-based battle")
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
set(CPACK_PRE_BUILD_SCRIPTS ${PROJECT_SOURCE_DIR}/cmake/scripts/package_staging.cmake)
set(CPACK_POST_BUILD_SCRIPTS ${PROJECT_SOURCE_DIR}/cmake/scripts/package_owners.cmake)
# bsdtar (Debian libarchive-tools) packs the archives again with root as their owner.
find_program(ROZUNDA_BSDTAR bsdtar)
set(CPACK_ROZUNDA_BSDTAR ${ROZUNDA_BSDTAR})
set(CPACK_ROZUNDA_AR ${CMAKE_AR})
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

# rozunda_rpm_changelog(DEBIAN_CHANGELOG OUTPUT) writes to OUTPUT the .rpm's %changelog, made from
# the .deb's changelog: one entry for each release, newest first,
# "* Mon Dec 21 2026 Name <address> - VERSION-1", then its lines.
function(rozunda_rpm_changelog debian_changelog output)
    set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${debian_changelog})
    file(STRINGS ${debian_changelog} lines ENCODING UTF-8)
    set(entries "")
    set(version "")
    set(items "")
    foreach(line IN LISTS lines)
        if(line MATCHES "^rozunda \\(([^)]+)\\)")
            set(version ${CMAKE_MATCH_1})
            set(items "")
        elseif(line MATCHES "^  \\* (.*)$")
            string(APPEND items "- ${CMAKE_MATCH_1}\n")
        elseif(line MATCHES "^    (.*)$")
            string(APPEND items "  ${CMAKE_MATCH_1}\n")
        elseif(line MATCHES "^ -- (.+)  ([A-Z][a-z][a-z]), ([0-9]+) ([A-Z][a-z][a-z]) ([0-9]+)")
            set(who ${CMAKE_MATCH_1})
            set(day ${CMAKE_MATCH_2})
            set(date ${CMAKE_MATCH_3})
            set(month ${CMAKE_MATCH_4})
            set(year ${CMAKE_MATCH_5})
            if(entries)
                string(APPEND entries "\n")
            endif()
            string(APPEND entries
                "* ${day} ${month} ${date} ${year} ${who} - ${version}-1\n${items}")
        endif()
    endforeach()
    file(WRITE ${output} "${entries}")
endfunction()

# The .rpm, for /usr as Fedora lays it out (rozunda-VERSION-1.ARCH.rpm; the game in /usr/bin, see
# scripts/package_staging.cmake): what it requires found by rpmbuild, its changelog taken from the
# .deb's, and what it records of its build fixed, so that it is the same whoever builds it.
set(CPACK_RPM_FILE_NAME RPM-DEFAULT)
set(CPACK_RPM_PACKAGE_RELEASE 1)
set(CPACK_RPM_PACKAGE_LICENSE MIT)
set(CPACK_RPM_PACKAGE_GROUP "Amusements/Games")
set(CPACK_RPM_PACKAGE_URL "${PROJECT_HOMEPAGE_URL}")
set(CPACK_RPM_PACKAGE_DESCRIPTION "${CPACK_PACKAGE_DESCRIPTION}")
set(CPACK_RPM_PACKAGE_AUTOREQ ON)
set(CPACK_RPM_PACKAGE_AUTOPROV OFF)
set(CPACK_RPM_PACKAGING_INSTALL_PREFIX /usr)
# Installed where it was built for, as Fedora's packages are: CPack makes an .rpm relocatable
# unless its packages are said not to be (only the .rpm reads this).
set(CPACK_PACKAGE_RELOCATABLE OFF)
# The folders of the file system the package puts its files in belong to the system, not to it.
set(CPACK_RPM_EXCLUDE_FROM_AUTO_FILELIST_ADDITION
    /usr/games /usr/share/man /usr/share/applications /usr/share/icons /usr/share/icons/hicolor
    /usr/share/metainfo /usr/share/man/man6)
foreach(size ${ROZUNDA_ICON_SIZES} scalable)
    set(folder /usr/share/icons/hicolor/${size}x${size})
    if(size STREQUAL "scalable")
        set(folder /usr/share/icons/hicolor/scalable)
    endif()
    list(APPEND CPACK_RPM_EXCLUDE_FROM_AUTO_FILELIST_ADDITION ${folder} ${folder}/apps)
endforeach()
set(CPACK_RPM_CHANGELOG_FILE ${PROJECT_BINARY_DIR}/rpm-changelog)
rozunda_rpm_changelog(${PROJECT_SOURCE_DIR}/resources/debian/changelog ${CPACK_RPM_CHANGELOG_FILE})
set(CPACK_RPM_SPEC_MORE_DEFINE "%define packager ${ROZUNDA_MAINTAINER}
%define _buildhost reproducible
%define use_source_date_epoch_as_buildtime 1
%define clamp_mtime_to_source_date_epoch 1
%define _build_id_links none")
include(CPack)
