# Release archives built by CPack from the install rules: a .tar.gz for Linux and a .zip holding
# rozunda.exe for Windows, both named with the project's version.
set(CPACK_PACKAGE_NAME rozunda)
set(CPACK_PACKAGE_VENDOR "the rozunda developers")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "A Japanese console game: a short story, then a turn-based battle")
set(CPACK_RESOURCE_FILE_LICENSE ${PROJECT_SOURCE_DIR}/LICENSE)
set(CPACK_RESOURCE_FILE_README ${PROJECT_SOURCE_DIR}/README.md)
# The archive's name, kept in ROZUNDA_PACKAGE_FILE_NAME for the archive tests too: including CPack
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
include(CPack)
