# The Windows build inside the native one: when mingw-w64 and Wine are installed, the .exe and its
# tests are cross-built beside the native build, through the windows preset, and its tests run as
# one test of this build; the .exe is also played in Wine's console, and its installer installed.
# Without them the Windows tests report skipped, except under CI, where a missing tool is an error.
if(NOT ROZUNDA_WINDOWS_TESTS)
    return()
endif()

set(windows_missing "")
rozunda_find_test_tool(ROZUNDA_MINGW_CXX x86_64-w64-mingw32-g++-posix g++-mingw-w64-x86-64
    windows_missing)
rozunda_find_test_tool(ROZUNDA_WINE_FOR_TESTS "wine;wine64" "wine;wine64" windows_missing)
rozunda_find_test_tool(ROZUNDA_WINESERVER wineserver wine windows_missing)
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

# Each test that runs Wine has a prefix of its own in this build folder, so a Wine server stopped
# after one test never belongs to another. The cross-build's tests use the one its toolchain
# places in its own folder.
set(windows_build_dir ${PROJECT_BINARY_DIR}/windows)
set(windows_tests_prefix ${windows_build_dir}/wine-prefix)
set(windows_console_prefix ${PROJECT_BINARY_DIR}/wine-prefix-console)

include(ExternalProject)
ExternalProject_Add(windows_build
    SOURCE_DIR ${PROJECT_SOURCE_DIR}
    BINARY_DIR ${windows_build_dir}
    CONFIGURE_COMMAND ${CMAKE_COMMAND} -S ${PROJECT_SOURCE_DIR} --preset windows
        -B ${windows_build_dir} -G ${CMAKE_GENERATOR} -DBUILD_TESTING=ON
        -DCMAKE_BUILD_TYPE=${CMAKE_BUILD_TYPE}
        -DROZUNDA_WARNINGS_AS_ERRORS=${ROZUNDA_WARNINGS_AS_ERRORS}
        -DROZUNDA_WINE_PREFIX=${windows_tests_prefix}
    INSTALL_COMMAND ""
    BUILD_ALWAYS ON
)
set(wine_guarded bash ${PROJECT_SOURCE_DIR}/tests/wine_guarded.sh ${ROZUNDA_WINE_FOR_TESTS}
    ${ROZUNDA_WINESERVER})
add_test(NAME windows_tests
    COMMAND ${wine_guarded} ${windows_tests_prefix}
        ${CMAKE_CTEST_COMMAND} --test-dir ${windows_build_dir} --output-on-failure)
set_tests_properties(windows_tests PROPERTIES TIMEOUT 900)

# The .exe with input it cannot read, and with input at its end.
add_test(NAME windows_read_failure
    COMMAND ${wine_guarded} ${PROJECT_BINARY_DIR}/wine-prefix-read-failure
        bash ${PROJECT_SOURCE_DIR}/tests/windows_read_failure_test.sh
        ${windows_build_dir}/rozunda.exe ${ROZUNDA_WINE_FOR_TESTS})
set_tests_properties(windows_read_failure PROPERTIES TIMEOUT 300)

# The .exe in Wine's console inside tmux, played as a player meets it.
set(windows_console_missing "")
rozunda_find_test_tool(ROZUNDA_TMUX tmux tmux windows_console_missing)
rozunda_add_tool_test(NAME windows_console MISSING ${windows_console_missing}
    COMMAND ${wine_guarded} ${windows_console_prefix}
        bash ${PROJECT_SOURCE_DIR}/tests/terminal/wine_console_test.sh
        ${windows_build_dir}/rozunda.exe $<TARGET_FILE:rozunda_expected_texts>
        ${ROZUNDA_WINE_FOR_TESTS})
set_tests_properties(windows_console PROPERTIES TIMEOUT 600)

# The Windows installer the cross-build makes, installed, played, upgraded and uninstalled under
# Wine's msiexec in a prefix of its own.
set(windows_installer_missing "")
rozunda_find_msi_tools(windows_installer_missing)
rozunda_add_tool_test(NAME windows_installer MISSING ${windows_installer_missing}
    COMMAND ${wine_guarded} ${PROJECT_BINARY_DIR}/wine-prefix-installer
        bash ${PROJECT_SOURCE_DIR}/tests/install/msi_package_test.sh
        ${windows_build_dir}/packages/rozunda-${PROJECT_VERSION}-windows-x86_64.msi
        ${PROJECT_SOURCE_DIR}/cmake/scripts/build_msi.sh ${ROZUNDA_WIXL}
        ${PROJECT_SOURCE_DIR}/resources/windows/rozunda.wxs ${windows_build_dir}/msi-staged
        ${PROJECT_SOURCE_DIR}/resources/rozunda.ico $<TARGET_FILE:rozunda_expected_texts>
        ${ROZUNDA_WINE_FOR_TESTS})
set_tests_properties(windows_installer PROPERTIES TIMEOUT 600)
