# Run by CPack (CPACK_POST_BUILD_SCRIPTS) once it has made the packages: packs the .tar.gz and the
# .zip again with owner and group 0 (root) for every entry, whoever built them, as CPack's archives
# record the builder's own; their entries keep their order, modes and times (which
# SOURCE_DATE_EPOCH fixed), and the gzip header records no time. And packs the .deb's three
# members again in deterministic mode, as CPack gives them the builder's umask. So the packages
# are the same to the byte from one build to the next, whoever builds them.
foreach(package ${CPACK_PACKAGE_FILES})
    if(package MATCHES "\\.deb$")
        set(work ${package}.members)
        file(REMOVE_RECURSE ${work})
        file(MAKE_DIRECTORY ${work})
        set(members debian-binary control.tar.gz data.tar.gz)
        execute_process(COMMAND ${CPACK_ROZUNDA_AR} x ${package} WORKING_DIRECTORY ${work}
            RESULT_VARIABLE failed)
        if(NOT failed)
            file(REMOVE ${package})
            execute_process(COMMAND ${CPACK_ROZUNDA_AR} rcD ${package} ${members}
                WORKING_DIRECTORY ${work} RESULT_VARIABLE failed)
        endif()
        if(failed)
            message(FATAL_ERROR "ar could not pack ${package} again")
        endif()
        file(REMOVE_RECURSE ${work})
        continue()
    elseif(package MATCHES "\\.tar\\.gz$")
        # ustar: the paths are short, and unlike pax it records no access or change times.
        set(format --format ustar -z --options gzip:!timestamp)
    elseif(package MATCHES "\\.zip$")
        set(format --format zip)
    else()
        continue()
    endif()
    if(NOT CPACK_ROZUNDA_BSDTAR)
        message(WARNING "bsdtar (Debian libarchive-tools) is missing: ${package} records the "
            "builder as its owner")
        continue()
    endif()
    # What CPack recorded of each entry (type, mode, time, size), as an mtree listing, with owner
    # and group root for all; packed from it and the entries' contents, each entry carries that
    # and no more, none of the access or change times of this build's files.
    set(work ${package}.owners)
    file(REMOVE_RECURSE ${work})
    file(MAKE_DIRECTORY ${work})
    execute_process(COMMAND ${CPACK_ROZUNDA_BSDTAR} -x -p -f ${package} -C ${work}
        RESULT_VARIABLE failed)
    if(NOT failed)
        execute_process(COMMAND ${CPACK_ROZUNDA_BSDTAR} -c -f ${work}.mtree --format mtree
                --options "mtree:!uid,mtree:!gid,mtree:!uname,mtree:!gname,mtree:!flags,mtree:!nlink,mtree:!device"
                @${package}
            RESULT_VARIABLE failed)
    endif()
    if(NOT failed)
        file(READ ${work}.mtree listing)
        string(REGEX REPLACE "^#mtree\n" "#mtree\n/set uid=0 gid=0 uname=root gname=root\n"
            listing "${listing}")
        # The paths as CPack wrote them, with no "./" before them.
        string(REPLACE "\n./" "\n" listing "${listing}")
        file(WRITE ${work}.mtree "${listing}")
        # A zip entry's own date is local time: in UTC, it is the same wherever it is packed.
        execute_process(COMMAND ${CMAKE_COMMAND} -E env TZ=UTC
                ${CPACK_ROZUNDA_BSDTAR} -c -f ${package}.new ${format} @${work}.mtree
            WORKING_DIRECTORY ${work} RESULT_VARIABLE failed)
    endif()
    if(failed)
        message(FATAL_ERROR "bsdtar could not pack ${package} again with root as its owner")
    endif()
    file(RENAME ${package}.new ${package})
    file(REMOVE_RECURSE ${work} ${work}.mtree)
endforeach()
