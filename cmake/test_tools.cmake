# Tests that need a tool beyond the compiler. Such a test is always registered: when its tool is
# missing the configure says which Debian packages to install for it (and at its end, all of them in
# one command), the closing summary lists it as skipped and its output (`ctest -V`) says why.
# Under CI (CI=true) a missing tool is an error instead: CI must run every test.

# Finds `program`, a tool that a test or a part of what ships needs (wixl for the installer, a
# sub-build's compiler), into the cache variable `variable`. When it is missing, appends
# `package`, the Debian package that brings it, to the list named by `missing`, for the caller to
# skip what needs it.
function(rozunda_find_tool variable program package missing)
    find_program(${variable} NAMES ${program})
    if(NOT ${variable})
        set(packages ${${missing}})
        list(APPEND packages ${package})
        list(REMOVE_DUPLICATES packages)
        set(${missing} ${packages} PARENT_SCOPE)
    endif()
endfunction()

# Registers a test that reports itself skipped because the Debian packages given after its name
# are missing; under CI stops the configure instead.
function(rozunda_skipped_test name)
    list(JOIN ARGN " " packages)
    if("$ENV{CI}")
        message(FATAL_ERROR "The test ${name} needs the Debian packages: ${packages}")
    endif()
    message(STATUS "${name} will be skipped: install the Debian packages ${packages} to run it")
    add_test(NAME ${name} COMMAND ${CMAKE_COMMAND} -E echo
        "skipped: install the Debian packages ${packages} to run this test")
    set_tests_properties(${name} PROPERTIES SKIP_REGULAR_EXPRESSION "^skipped: ")
    get_property(skipped GLOBAL PROPERTY ROZUNDA_SKIPPED_PACKAGES)
    if(NOT skipped)
        cmake_language(DEFER DIRECTORY ${PROJECT_SOURCE_DIR} CALL rozunda_say_skipped_packages)
    endif()
    list(APPEND skipped ${ARGN})
    list(REMOVE_DUPLICATES skipped)
    set_property(GLOBAL PROPERTY ROZUNDA_SKIPPED_PACKAGES ${skipped})
endfunction()

# At the end of the configure, the one command that installs what every skipped test needs.
function(rozunda_say_skipped_packages)
    get_property(skipped GLOBAL PROPERTY ROZUNDA_SKIPPED_PACKAGES)
    list(JOIN skipped " " packages)
    message(STATUS "Some tests will be reported skipped; to run them all: "
        "sudo apt-get install ${packages}")
endfunction()

# rozunda_add_tool_test(NAME name MISSING [package...] COMMAND command...)
# Registers the test as add_test does when nothing is missing, else as a skipped one.
function(rozunda_add_tool_test)
    cmake_parse_arguments(PARSE_ARGV 0 test "" "NAME" "MISSING;COMMAND")
    if(test_MISSING)
        rozunda_skipped_test(${test_NAME} ${test_MISSING})
    else()
        add_test(NAME ${test_NAME} COMMAND ${test_COMMAND})
    endif()
endfunction()
