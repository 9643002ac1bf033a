# Refuses to make a release from sources that are not what was committed: in a git checkout,
# tracked files changed or deleted in the working tree, or in the index, or files that git does not
# track and does not ignore, since the release's binaries would then hold what its source tarball
# does not. Names every such file. A build tree (a folder holding a CMakeCache.txt, whatever its
# name) is never sources, and what it holds is passed over. Sources unpacked from a source tarball,
# with no .git, are what was committed by making.
# Run as cmake -DSOURCE_DIR=... -DGIT=... [-DBINARY_DIR=...] -P committed_sources.cmake.
if(NOT EXISTS ${SOURCE_DIR}/.git)
    return()
endif()
if(NOT GIT)
    message(FATAL_ERROR "git is needed to check that the release's sources are what was committed")
endif()

# The lines of `git status --porcelain` for PATHS (the whole checkout when none), into the variable
# named by `result`: "XY path", one an item of the list, each path as it is. Git writes a path
# with a space, a quote or a backslash between quotes, with the last two escaped; letters beyond
# ASCII are left as they are (core.quotePath off).
function(git_status result untracked)
    execute_process(COMMAND ${GIT} -c core.quotePath=false status --porcelain=v1
            --untracked-files=${untracked} -- ${ARGN}
        WORKING_DIRECTORY ${SOURCE_DIR} OUTPUT_VARIABLE changes RESULT_VARIABLE failed)
    if(failed)
        message(FATAL_ERROR "git status failed in ${SOURCE_DIR}")
    endif()
    string(REGEX REPLACE "\n$" "" changes "${changes}")
    string(REPLACE ";" "\\;" changes "${changes}")
    string(REPLACE "\n" ";" changes "${changes}")
    set(unquoted "")
    foreach(change IN LISTS changes)
        if(change MATCHES "^(...)\"(.*)\"$")
            set(path "${CMAKE_MATCH_2}")
            string(REPLACE "\\\"" "\"" path "${path}")
            string(REPLACE "\\\\" "\\" path "${path}")
            set(change "${CMAKE_MATCH_1}${path}")
        endif()
        list(APPEND unquoted "${change}")
    endforeach()
    set(${result} "${unquoted}" PARENT_SCOPE)
endfunction()

# Whether PATH (relative to the sources) is inside a build tree: whether it, or a folder on the way
# to it, holds a CMakeCache.txt, or is the build folder being configured (BINARY_DIR), which has
# none yet the first time.
function(in_build_tree result path)
    set(folder "${path}")
    string(REGEX REPLACE "/$" "" folder "${folder}")
    while(NOT folder STREQUAL "" AND NOT folder STREQUAL ".")
        set(configured FALSE)
        if(BINARY_DIR)
            cmake_path(SET here NORMALIZE "${SOURCE_DIR}/${folder}")
            cmake_path(SET binary NORMALIZE "${BINARY_DIR}")
            cmake_path(COMPARE "${here}" EQUAL "${binary}" configured)
        endif()
        if(EXISTS "${SOURCE_DIR}/${folder}/CMakeCache.txt" OR configured)
            set(${result} TRUE PARENT_SCOPE)
            return()
        endif()
        get_filename_component(folder "${folder}" DIRECTORY)
    endwhile()
    set(${result} FALSE PARENT_SCOPE)
endfunction()

# git gives an untracked folder as one line, "?? folder/": a build tree is passed over whole, and
# any other folder is looked into file by file, for the build trees it may hold.
git_status(changes normal)
set(differing "")
foreach(change IN LISTS changes)
    if(NOT change MATCHES "^\\?\\? (.*)$")
        list(APPEND differing "${change}")
        continue()
    endif()
    set(path ${CMAKE_MATCH_1})
    in_build_tree(built "${path}")
    if(built)
        continue()
    endif()
    if(NOT path MATCHES "/$")
        list(APPEND differing "${change}")
        continue()
    endif()
    git_status(inside all "${path}")
    foreach(file_change IN LISTS inside)
        string(SUBSTRING "${file_change}" 3 -1 file)
        in_build_tree(built "${file}")
        if(NOT built)
            list(APPEND differing "${file_change}")
        endif()
    endforeach()
endforeach()
if(differing)
    # Each indented, so that CMake shows the list as it is.
    list(TRANSFORM differing PREPEND "  ")
    list(JOIN differing "\n" differing)
    message(FATAL_ERROR "A release is made from what was committed, and these files differ from "
        "the commit (M changed, D deleted, ?? not tracked; commit them, restore them, or ignore "
        "them in .gitignore):\n${differing}\n")
endif()
