# The Windows build inside the native one: when mingw-w64 and Wine are installed, the .exe and its
# tests are cross-built beside the native build, and its tests run as one test of this build.
# Without them the Windows tests are skipped, except under CI, where a missing tool is an error.
option(ROZUNDA_WINDOWS_TESTS "Cross-build the Windows executable and run its tests under Wine" ON)
if(NOT ROZUNDA_WINDOWS_TESTS)
    return()
endif()

find_program(ROZUNDA_MINGW_CXX x86_64-w64-mingw32-g++-posix)
find_program(ROZUNDA_WINE_FOR_TESTS NAMES wine wine64)
find_program(ROZUNDA_WRESTOOL wrestool)
find_program(ROZUNDA_ICOTOOL icotool)
set(missing "")
if(NOT ROZUNDA_MINGW_CXX)
    list(APPEND missing "g++-mingw-w64-x86-64")
endif()
if(NOT ROZUNDA_WINE_FOR_TESTS)
    list(APPEND missing "wine64 wine")
endif()
if(NOT ROZUNDA_WRESTOOL OR NOT ROZUNDA_ICOTOOL)
    list(APPEND missing "icoutils")
endif()
if(missing)
    list(JOIN missing " " packages)
    if(DEFINED ENV{CI})
        message(FATAL_ERROR "The Windows tests need these Debian packages: ${packages}")
    endif()
    message(STATUS "Windows tests skipped: install the Debian packages ${packages} to run them")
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
    USES_TERMINAL_BUILD ON
)
add_test(NAME windows_tests
    COMMAND ${CMAKE_CTEST_COMMAND} --test-dir ${windows_build_dir} --output-on-failure)
set_tests_properties(windows_tests PROPERTIES TIMEOUT 900)
