# One release of the version, made by `cmake --workflow --preset release`: every artifact in
# artifacts/ of the build folder, each platform built once and no test run, with SHA256SUMS:
# - the .deb, the .rpm and the Linux .tar.gz, packed by CPack from this build;
# - the Windows .zip and .msi, from a Windows cross-build beside it (the windows preset);
# - the portals' zip, from the page's build beside it (the web preset);
# - the source tarball rozunda-VERSION.tar.gz (cmake/scripts/source_tarball.sh).
# Every entry of every archive carries the one date of reproducible.cmake. Every artifact comes
# from the sources as committed: in a git checkout whose files differ from the commit, or that holds
# files git neither tracks nor ignores, the release stops before it builds anything, and again
# before it packs anything, naming the files (cmake/scripts/committed_sources.cmake). The artifacts
# are gathered in a folder beside artifacts/ and take its place only once all are there.
find_program(ROZUNDA_GIT git)
set(committed_sources_check ${CMAKE_COMMAND} -DSOURCE_DIR=${PROJECT_SOURCE_DIR}
    -DGIT=${ROZUNDA_GIT} -DBINARY_DIR=${PROJECT_BINARY_DIR}
    -P ${PROJECT_SOURCE_DIR}/cmake/scripts/committed_sources.cmake)
execute_process(COMMAND ${committed_sources_check} RESULT_VARIABLE uncommitted)
if(uncommitted)
    message(FATAL_ERROR "The release's sources are not what was committed (see above)")
endif()
add_custom_target(rozunda_committed_sources COMMAND ${committed_sources_check}
    COMMENT "Checking that the release's sources are what was committed" VERBATIM)
add_dependencies(rozunda_game rozunda_committed_sources)
set(release_artifacts ${PROJECT_BINARY_DIR}/artifacts)
set(release_windows ${PROJECT_BINARY_DIR}/windows)
set(release_web ${PROJECT_BINARY_DIR}/web)

rozunda_sub_build(NAME release_windows_build PRESET windows FOLDER ${release_windows}
    TARGETS rozunda rozunda_msi OPTIONS -DCMAKE_BUILD_TYPE=${CMAKE_BUILD_TYPE}
    THEN ${CMAKE_CPACK_COMMAND} --config ${release_windows}/CPackConfig.cmake -G ZIP)
rozunda_sub_build(NAME release_web_build PRESET web FOLDER ${release_web}
    TARGETS rozunda_site rozunda_web_zip)

# CPack, from a build folder whose path may hold spaces or Japanese letters.
set(cpack bash ${PROJECT_SOURCE_DIR}/cmake/scripts/cpack_plain_path.sh ${CMAKE_CPACK_COMMAND}
    ${PROJECT_BINARY_DIR}/CPackConfig.cmake ${PROJECT_BINARY_DIR}/packages)
set(source_tarball ${PROJECT_BINARY_DIR}/packages/rozunda-${PROJECT_VERSION}.tar.gz)
set(release_files
    ${PROJECT_BINARY_DIR}/packages/rozunda_${PROJECT_VERSION}_amd64.deb
    ${PROJECT_BINARY_DIR}/packages/rozunda-${PROJECT_VERSION}-1.x86_64.rpm
    ${PROJECT_BINARY_DIR}/packages/${ROZUNDA_PACKAGE_FILE_NAME}.tar.gz
    ${release_windows}/packages/rozunda-${PROJECT_VERSION}-windows-x86_64.zip
    ${release_windows}/packages/rozunda-${PROJECT_VERSION}-windows-x86_64.msi
    ${release_web}/packages/rozunda-${PROJECT_VERSION}-web.zip
    ${source_tarball})
add_custom_target(rozunda_release
    COMMAND ${committed_sources_check}
    COMMAND ${cpack} -G DEB
    COMMAND ${cpack} -G RPM
    COMMAND ${cpack} -G TGZ
    COMMAND bash ${PROJECT_SOURCE_DIR}/cmake/scripts/source_tarball.sh ${PROJECT_SOURCE_DIR}
        ${PROJECT_VERSION} ${ROZUNDA_SOURCE_DATE} ${source_tarball}
    COMMAND ${CMAKE_COMMAND} "-DFILES=${release_files}" -DARTIFACTS=${release_artifacts}
        -P ${PROJECT_SOURCE_DIR}/cmake/scripts/release_artifacts.cmake
    WORKING_DIRECTORY ${PROJECT_BINARY_DIR}
    COMMENT "Making the release in ${release_artifacts}"
    VERBATIM)
add_dependencies(rozunda_release rozunda release_windows_build release_web_build)
