# Run by CPack (CPACK_PRE_BUILD_SCRIPTS) once it has installed a package's files into its staging
# folder and before it packs them. Moves the .rpm's game to /usr/bin, adds the .deb's lintian
# overrides, each with its reason, and sets every mode as packages have them whatever the
# builder's umask: 0755 for folders and the game, 0644 for the rest. (The install rules have
# already taken the compiler's .comment section out of the stripped game.)
set(staged ${CPACK_TEMPORARY_INSTALL_DIRECTORY}${CPACK_PACKAGING_INSTALL_PREFIX})
# Normalized: the .tar.gz stages under the prefix "/", and its path must match the listed entries.
cmake_path(SET game NORMALIZE "${staged}/${CPACK_ROZUNDA_EXECUTABLE}")
# Fedora has no /usr/games: the .rpm's game is in /usr/bin.
if(CPACK_GENERATOR STREQUAL "RPM" AND EXISTS ${game} AND
    NOT CPACK_ROZUNDA_EXECUTABLE MATCHES "^bin/")
    cmake_path(SET moved NORMALIZE "${staged}/bin/rozunda")
    file(MAKE_DIRECTORY ${staged}/bin)
    file(RENAME ${game} ${moved})
    get_filename_component(games_folder ${game} DIRECTORY)
    file(REMOVE_RECURSE ${games_folder})
    set(game ${moved})
endif()
if(CPACK_GENERATOR STREQUAL "DEB")
    set(overrides ${staged}/share/lintian/overrides)
    file(MAKE_DIRECTORY ${overrides})
    file(COPY_FILE ${CPACK_ROZUNDA_LINTIAN_OVERRIDES} ${overrides}/rozunda)
endif()

set(folder_mode OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ
    WORLD_EXECUTE)
set(file_mode OWNER_READ OWNER_WRITE GROUP_READ WORLD_READ)
file(GLOB_RECURSE entries LIST_DIRECTORIES true ${CPACK_TEMPORARY_INSTALL_DIRECTORY}/*)
foreach(entry ${CPACK_TEMPORARY_INSTALL_DIRECTORY} ${entries})
    if(IS_DIRECTORY ${entry} OR entry STREQUAL game OR entry MATCHES "/rozunda\\.exe$")
        file(CHMOD ${entry} PERMISSIONS ${folder_mode})
    else()
        file(CHMOD ${entry} PERMISSIONS ${file_mode})
    endif()
endforeach()

# Every entry takes the sources' time, as every archive records it: the .rpm keeps older times
# as they are, and a file's time would be when the sources were checked out.
if(DEFINED ENV{SOURCE_DATE_EPOCH})
    execute_process(COMMAND touch -h -d @$ENV{SOURCE_DATE_EPOCH} ${entries}
        RESULT_VARIABLE failed)
    if(failed)
        message(FATAL_ERROR "touch could not give the staged files the sources' time")
    endif()
endif()
