# Checks that the project's own C and C++ sources are as clang-format lays them out: every .c,
# .cpp and .h under the source folder but those in a build tree (a folder that holds a
# CMakeCache.txt, wherever it is and whatever its name: build/, Debian's obj-*, an IDE's
# cmake-build-debug or out/build/x64-Debug), in CMake's own CMakeFiles, in node_modules and in
# dot folders. The files are looked for as the test runs, so a build tree made after the
# configure is left out too.
#
# Usage: cmake -DCLANG_FORMAT=PATH -DSOURCE_ROOT=DIR -P source_format.cmake
foreach(variable CLANG_FORMAT SOURCE_ROOT)
    if(NOT DEFINED ${variable})
        message(FATAL_ERROR "-D${variable}= is needed")
    endif()
endforeach()

cmake_minimum_required(VERSION 3.25)

# Appends to `sources` the C and C++ files under `folder`, walking down into every folder but a
# build tree, CMakeFiles, node_modules or a dot folder, which it never enters.
function(collect_sources folder)
    file(GLOB children LIST_DIRECTORIES true ${folder}/*)
    set(found ${sources})
    foreach(child ${children})
        get_filename_component(name ${child} NAME)
        if(IS_SYMLINK ${child})
            continue()
        elseif(IS_DIRECTORY ${child})
            if(NOT name MATCHES "^(\\..*|node_modules|CMakeFiles)$" AND
                NOT EXISTS ${child}/CMakeCache.txt)
                set(sources ${found})
                collect_sources(${child})
                set(found ${sources})
            endif()
        elseif(name MATCHES "\\.(c|cpp|h)$")
            list(APPEND found ${child})
        endif()
    endforeach()
    set(sources ${found} PARENT_SCOPE)
endfunction()

set(sources "")
collect_sources(${SOURCE_ROOT})
if(NOT sources)
    message(FATAL_ERROR "no C or C++ source found under ${SOURCE_ROOT}")
endif()

list(LENGTH sources count)
message(STATUS "checking ${count} sources")
execute_process(COMMAND ${CLANG_FORMAT} --dry-run --Werror ${sources} RESULT_VARIABLE status)
if(NOT status EQUAL 0)
    message(FATAL_ERROR "clang-format lays out the files above otherwise: clang-format -i puts "
        "them right")
endif()
