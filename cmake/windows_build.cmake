# The Windows build inside the test build: when mingw-w64 and GoogleTest's sources are installed,
# the .exe, its installer and its tests are cross-built beside the native build, through the
# windows preset, in windows/. tests/windows/ registers their tests, which run them under Wine.
# Sets ROZUNDA_WINDOWS_BUILD to its folder, or ROZUNDA_WINDOWS_BUILD_MISSING to the Debian
# packages it lacks.
set(ROZUNDA_WINDOWS_BUILD "")
set(ROZUNDA_WINDOWS_BUILD_MISSING "")
if(NOT ROZUNDA_WINDOWS_TESTS)
    return()
endif()
rozunda_find_tool(ROZUNDA_MINGW_CXX x86_64-w64-mingw32-g++-posix g++-mingw-w64-x86-64
    ROZUNDA_WINDOWS_BUILD_MISSING)
if(NOT EXISTS /usr/src/googletest/googletest/CMakeLists.txt)
    list(APPEND ROZUNDA_WINDOWS_BUILD_MISSING googletest)
endif()
if(ROZUNDA_WINDOWS_BUILD_MISSING)
    return()
endif()

# The cross-build's tests run in the Wine prefix its toolchain places in its own folder.
set(ROZUNDA_WINDOWS_BUILD ${PROJECT_BINARY_DIR}/windows)
rozunda_sub_build(NAME windows_build PRESET windows FOLDER ${ROZUNDA_WINDOWS_BUILD}
    OPTIONS -DBUILD_TESTING=ON -DCMAKE_BUILD_TYPE=${CMAKE_BUILD_TYPE}
        -DROZUNDA_WARNINGS_AS_ERRORS=${ROZUNDA_WARNINGS_AS_ERRORS}
        -DROZUNDA_WINE_PREFIX=${ROZUNDA_WINDOWS_BUILD}/wine-prefix)
