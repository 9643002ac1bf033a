# Where `cmake --install` puts the game, the same tree that the .deb and the .tar.gz hold. On Linux
# and macOS: the executable in games/ (Debian's place for games; ROZUNDA_INSTALL_BINDIR to change
# it), its manual page in section 6, compressed, a desktop entry that starts it in a terminal, its
# icons in the hicolor theme, its AppStream metainfo for software centres, and the README with what
# it links to (the news, the notes), the Debian-style copyright file and changelog. On Windows:
# rozunda.exe with a player's README.txt and LICENSE.txt beside it, as Notepad reads them (UTF-8
# with a byte order mark, CR LF line ends).
include(GNUInstallDirs)

# Installing, and CPack, install what the build has built and never build anything themselves:
# under Unix Makefiles the install would otherwise build everything first, the builds beside the
# test build included, under the feet of the tests that use them.
set(CMAKE_SKIP_INSTALL_ALL_DEPENDENCY ON)

# The icon's sizes, read from resources/icons/sizes.txt into ROZUNDA_ICON_SIZES for these rules,
# the packages and the tests.
set(icon_sizes_file ${PROJECT_SOURCE_DIR}/resources/icons/sizes.txt)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${icon_sizes_file})
file(STRINGS ${icon_sizes_file} ROZUNDA_ICON_SIZES REGEX "^[0-9]+$")

set(CMAKE_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
    OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)

# Writes `text` to `file` as a Windows player's text file: a byte order mark, CR LF line ends.
function(rozunda_write_windows_text file text)
    string(ASCII 239 187 191 byte_order_mark)
    string(REPLACE "\r\n" "\n" text "${text}")
    string(REPLACE "\n" "\r\n" text "${text}")
    file(WRITE ${file} "${byte_order_mark}${text}")
endfunction()

# The license, for the Windows player's LICENSE.txt or the Debian copyright file.
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/LICENSE)
file(READ ${PROJECT_SOURCE_DIR}/LICENSE license)

if(WIN32)
    install(TARGETS rozunda RUNTIME DESTINATION .)
    set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS
        ${PROJECT_SOURCE_DIR}/resources/windows/README.txt)
    file(READ ${PROJECT_SOURCE_DIR}/resources/windows/README.txt readme)
    string(CONFIGURE "${readme}" readme @ONLY)
    rozunda_write_windows_text(${PROJECT_BINARY_DIR}/README.txt "${readme}")
    rozunda_write_windows_text(${PROJECT_BINARY_DIR}/LICENSE.txt "${license}")
    install(FILES ${PROJECT_BINARY_DIR}/README.txt ${PROJECT_BINARY_DIR}/LICENSE.txt DESTINATION .)
    return()
endif()

install(TARGETS rozunda RUNTIME DESTINATION ${ROZUNDA_INSTALL_BINDIR})
# Stripping, by `cmake --install --strip` and in every package CPack makes, also takes the
# compiler's .comment section out, as Debian's own builds do, so the installed game is the packaged
# one to the byte.
install(CODE "
if(CMAKE_INSTALL_DO_STRIP)
    execute_process(COMMAND \"${CMAKE_OBJCOPY}\" --remove-section=.comment
        \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${ROZUNDA_INSTALL_BINDIR}/rozunda\")
endif()")

# Compresses a file made at configure time into FILE.gz, with no name or time in it (gzip -9n), as
# Debian ships manual pages and changelogs. Done at configure time too, so that installing and
# packaging need nothing built but the game.
find_program(ROZUNDA_GZIP gzip REQUIRED)
function(rozunda_compressed file)
    execute_process(COMMAND ${ROZUNDA_GZIP} -9nc ${file} OUTPUT_FILE ${file}.gz
        RESULT_VARIABLE failed)
    if(failed)
        message(FATAL_ERROR "gzip could not compress ${file}")
    endif()
endfunction()

configure_file(resources/rozunda.6.in ${PROJECT_BINARY_DIR}/rozunda.6 @ONLY)
rozunda_compressed(${PROJECT_BINARY_DIR}/rozunda.6)
install(FILES ${PROJECT_BINARY_DIR}/rozunda.6.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man6)

install(FILES resources/rozunda.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
foreach(size ${ROZUNDA_ICON_SIZES})
    install(FILES resources/icons/rozunda-${size}.png
        DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps
        RENAME rozunda.png)
endforeach()
install(FILES resources/rozunda.svg
    DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)

set(ROZUNDA_METAINFO ${PROJECT_BINARY_DIR}/${ROZUNDA_APPSTREAM_ID}.metainfo.xml)
configure_file(resources/${ROZUNDA_APPSTREAM_ID}.metainfo.xml ${ROZUNDA_METAINFO} @ONLY)
install(FILES ${ROZUNDA_METAINFO} DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)

# The copyright file in Debian's machine-readable form, its license text and notice taken from
# LICENSE; and the changelog, compressed as the manual page is.
string(REGEX MATCH "Copyright \\(c\\) ([^\n]*)" notice "${license}")
set(ROZUNDA_COPYRIGHT "${CMAKE_MATCH_1}")
string(REGEX REPLACE "^.*\n(Permission)" "\\1" license_text "${license}")
string(REGEX REPLACE "\n+$" "" license_text "${license_text}")
string(REGEX REPLACE "\n\n" "\n.\n" license_text "${license_text}")
string(REPLACE "\n" "\n " ROZUNDA_LICENSE_TEXT " ${license_text}")
configure_file(resources/debian/copyright.in ${PROJECT_BINARY_DIR}/copyright @ONLY)
configure_file(resources/debian/changelog ${PROJECT_BINARY_DIR}/changelog COPYONLY)
rozunda_compressed(${PROJECT_BINARY_DIR}/changelog)
# The README as a player reads it where it is installed, with what it links to beside it: the news,
# how to contribute and to report a vulnerability, and the notes in docs/ with their figures. Its
# link to the license goes to the copyright file, which holds it, and its pictures of the page stay
# out: they would be most of the package.
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/README.md)
file(READ ${PROJECT_SOURCE_DIR}/README.md readme)
string(REPLACE "](LICENSE)" "](copyright)" readme "${readme}")
string(REGEX REPLACE ":\n\n<img [^\n]*\n\n" ".\n\n" readme "${readme}")
file(WRITE ${PROJECT_BINARY_DIR}/README.md "${readme}")
install(FILES ${PROJECT_BINARY_DIR}/README.md NEWS.md CONTRIBUTING.md SECURITY.md
    ${PROJECT_BINARY_DIR}/copyright ${PROJECT_BINARY_DIR}/changelog.gz
    DESTINATION ${CMAKE_INSTALL_DOCDIR})
file(GLOB docs CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/docs/*.md)
install(FILES ${docs} DESTINATION ${CMAKE_INSTALL_DOCDIR}/docs)
file(GLOB figures CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/docs/figures/*.md)
install(FILES ${figures} DESTINATION ${CMAKE_INSTALL_DOCDIR}/docs/figures)
