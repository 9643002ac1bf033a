# The Windows build inside the native one: when mingw-w64 and Wine are installed, the .exe and its
# tests are cross-built beside the native build, and its tests run as one test of this build; the
# .exe is also played in Wine's console.
# Without them the Windows tests report skipped, except under CI, where a missing tool is an error.
option(ROZUNDA_WINDOWS_TESTS "Cross-build the Windows executable and run its tests under Wine" ON)
if(NOT ROZUNDA_WINDOWS_TESTS)
    return()
endif()

set(windows_missing "")
rozunda_find_test_tool(ROZUNDA_MINGW_CXX x86_64-w64-mingw32-g++-posix g++-mingw-w64-x86-64
    windows_missing)
rozunda_find_test_tool(ROZUNDA_WINE_FOR_TESTS "wine;wine64" "wine;wine64" windows_missing)
rozunda_find_test_tool(ROZUNDA_WRESTOOL wrestool icoutils windows_missing)
rozunda_find_test_tool(ROZUNDA_ICOTOOL icotool icoutils windows_missing)
if(NOT EXISTS /usr/src/googletest/googletest/CMakeLists.txt)
    list(APPEND windows_missing googletest)
endif()
if(windows_missing)
    rozunda_skipped_test(windows_tests ${windows_missing})
    rozunda_skipped_test(windows_console ${windows_missing})
    return()
endif()

include(ExternalProject)
set(windows_build_dir ${PROJECT_BINARY_DIR}/windows)
ExternalProject_Add(windows_build
    SOURCE_DIR ${PROJECT_SOURCE_DIR}
    BINARY_DIR ${windows_build_dir}
    CMAKE_ARGS
        -DCMAKE_TOOLCHAIN_FILE=${PROJECT_SOURCE_DIR}/cmake/mingw-w64.cmake
        -DCMAKE_BUILD_TYPE=${CMAKE_BUILD_TYPE}
        -DROZUNDA_WARNINGS_AS_ERRORS=${ROZUNDA_WARNINGS_AS_ERRORS}
    INSTALL_COMMAND ""
    BUILD_ALWAYS ON
)
add_test(NAME windows_tests
    COMMAND ${CMAKE_CTEST_COMMAND} --test-dir ${windows_build_dir} --output-on-failure)
set_tests_properties(windows_tests PROPERTIES TIMEOUT 900)

# The .exe in Wine's console inside tmux, played as a player meets it.
set(windows_console_missing "")
rozunda_find_test_tool(ROZUNDA_TMUX tmux tmux windows_console_missing)
rozunda_add_tool_test(NAME windows_console MISSING ${windows_console_missing}
    COMMAND bash ${PROJECT_SOURCE_DIR}/tests/terminal/wine_console_test.sh
        ${windows_build_dir}/rozunda.exe $<TARGET_FILE:rozunda_expected_texts>
        ${ROZUNDA_WINE_FOR_TESTS})
set_tests_properties(windows_console PROPERTIES TIMEOUT 600)
