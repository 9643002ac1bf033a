# Reproducible builds: two builds of the same commit, in two folders, give the same bytes for the
# game, the .exe and every package. SOURCE_DATE_EPOCH (the reproducible-builds convention) fixes
# every time a package records; when it is unset and the sources are a git checkout, it is the
# last commit's time. The build folder and the sources' folder are mapped to fixed names in all
# that the compiler writes, and the Windows linker writes no time stamp.
if(DEFINED ENV{SOURCE_DATE_EPOCH})
    set(ROZUNDA_SOURCE_DATE_EPOCH "$ENV{SOURCE_DATE_EPOCH}")
else()
    find_package(Git QUIET)
    if(Git_FOUND AND EXISTS ${PROJECT_SOURCE_DIR}/.git)
        execute_process(COMMAND ${GIT_EXECUTABLE} log -1 --format=%ct
            WORKING_DIRECTORY ${PROJECT_SOURCE_DIR}
            OUTPUT_VARIABLE ROZUNDA_SOURCE_DATE_EPOCH OUTPUT_STRIP_TRAILING_WHITESPACE
            ERROR_QUIET)
    endif()
endif()

# The build folder's map last: it may lie inside the sources, and of the maps that match a path
# the compiler takes the last one given.
add_compile_options(-ffile-prefix-map=${PROJECT_SOURCE_DIR}=.
    -ffile-prefix-map=${PROJECT_BINARY_DIR}=build)
if(WIN32)
    add_link_options(-Wl,--no-insert-timestamp)
endif()

# CPack reads SOURCE_DATE_EPOCH from its environment; the packaging's own configuration sets it
# there for every package it makes.
set(CPACK_PROJECT_CONFIG_FILE ${PROJECT_BINARY_DIR}/CPackProjectConfig.cmake)
if(ROZUNDA_SOURCE_DATE_EPOCH)
    file(WRITE ${CPACK_PROJECT_CONFIG_FILE}
        "if(NOT DEFINED ENV{SOURCE_DATE_EPOCH})\n"
        "    set(ENV{SOURCE_DATE_EPOCH} ${ROZUNDA_SOURCE_DATE_EPOCH})\n"
        "endif()\n")
else()
    file(WRITE ${CPACK_PROJECT_CONFIG_FILE} "")
endif()
