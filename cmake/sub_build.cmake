# One build of the sources beside this one, through one of the presets (the Windows cross-build,
# the page's), for the test build and for the release: written once, here.

# rozunda_sub_build(NAME target PRESET preset FOLDER folder [TARGETS target...]
#                   [OPTIONS -DNAME=VALUE...] [THEN command...])
# Adds the target NAME that configures the sources in FOLDER with the preset PRESET under this
# build's generator and OPTIONS, and builds TARGETS there (every target when none is given), then
# runs THEN, if given, every time this build is built. In a release, the sub-build waits for the
# check that the sources are what was committed.
function(rozunda_sub_build)
    cmake_parse_arguments(PARSE_ARGV 0 sub "" "NAME;PRESET;FOLDER" "TARGETS;OPTIONS;THEN")
    include(ExternalProject)
    # Under Make the sub-build is a sub-make, which takes its jobs from this build's share: with
    # `cmake --build` and CMAKE_BUILD_PARALLEL_LEVEL set, each would run that many jobs of its own
    # beside this build's ("-jN forced in submake").
    if(CMAKE_GENERATOR MATCHES "Make")
        set(build_command $(MAKE) ${sub_TARGETS})
    else()
        set(build_command ${CMAKE_COMMAND} --build ${sub_FOLDER})
        if(sub_TARGETS)
            list(APPEND build_command --target ${sub_TARGETS})
        endif()
    endif()
    if(sub_THEN)
        list(APPEND build_command COMMAND ${sub_THEN})
    endif()
    set(depends "")
    if(TARGET rozunda_committed_sources)
        set(depends DEPENDS rozunda_committed_sources)
    endif()
    ExternalProject_Add(${sub_NAME}
        SOURCE_DIR ${PROJECT_SOURCE_DIR}
        BINARY_DIR ${sub_FOLDER}
        CONFIGURE_COMMAND ${CMAKE_COMMAND} -S ${PROJECT_SOURCE_DIR} --preset ${sub_PRESET}
            -B ${sub_FOLDER} -G ${CMAKE_GENERATOR} ${sub_OPTIONS}
        BUILD_COMMAND ${build_command}
        INSTALL_COMMAND ""
        BUILD_ALWAYS ON
        ${depends})
endfunction()
