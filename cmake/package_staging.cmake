# Run by CPack (CPACK_PRE_BUILD_SCRIPTS) once it has installed a package's files into its staging
# folder and before it packs them: takes the compiler's .comment section out of the stripped game,
# as Debian's own builds do, and for the .deb adds the lintian overrides, each with its reason.
set(staged ${CPACK_TEMPORARY_INSTALL_DIRECTORY}${CPACK_PACKAGING_INSTALL_PREFIX})
set(game ${staged}/${CPACK_ROZUNDA_EXECUTABLE})
if(CPACK_STRIP_FILES AND CPACK_ROZUNDA_OBJCOPY AND CPACK_ROZUNDA_EXECUTABLE AND EXISTS ${game})
    execute_process(COMMAND ${CPACK_ROZUNDA_OBJCOPY} --remove-section=.comment ${game}
        RESULT_VARIABLE failed)
    if(failed)
        message(FATAL_ERROR "objcopy could not take .comment out of ${game}")
    endif()
endif()
if(CPACK_GENERATOR STREQUAL "DEB")
    set(overrides ${staged}/share/lintian/overrides)
    file(MAKE_DIRECTORY ${overrides})
    file(COPY_FILE ${CPACK_ROZUNDA_LINTIAN_OVERRIDES} ${overrides}/rozunda)
    file(CHMOD ${overrides}/rozunda PERMISSIONS OWNER_READ OWNER_WRITE GROUP_READ WORLD_READ)
endif()
