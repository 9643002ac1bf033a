# Run by CPack (CPACK_POST_BUILD_SCRIPTS) once it has made the packages: packs the .tar.gz and the
# .zip again with owner and group 0 (root) for every entry, whoever built them, as CPack's archives
# record the builder's own; their entries keep their order, modes and times (which
# SOURCE_DATE_EPOCH fixed), and the gzip header records no time. And packs the .deb's three
# members again in deterministic mode, as CPack gives them the builder's umask, with the
# Installed-Size of its control file counted from the files, not from the file system. So the
# packages are the same to the byte from one build to the next, whoever builds them and wherever.

# The size of the files in the archive DATA, in KiB, as Debian's dpkg-gencontrol counts it: each
# file's size (a link's, its target's length) in whole KiB rounded up, and 1 for each folder.
# CPack counts what the file system gives each staged folder (4 KiB on ext4, less on tmpfs), so
# the same files would give another control file on another file system.
function(installed_size data result)
    set(tree ${data}.tree)
    file(REMOVE_RECURSE ${tree})
    file(ARCHIVE_EXTRACT INPUT ${data} DESTINATION ${tree})
    file(GLOB_RECURSE entries LIST_DIRECTORIES true ${tree}/*)
    set(kib 0)
    foreach(entry ${entries})
        if(IS_SYMLINK ${entry})
            file(READ_SYMLINK ${entry} target)
            string(LENGTH "${target}" bytes)
        elseif(IS_DIRECTORY ${entry})
            math(EXPR kib "${kib} + 1")
            continue()
        else()
            file(SIZE ${entry} bytes)
        endif()
        math(EXPR kib "${kib} + (${bytes} + 1023) / 1024")
    endforeach()
    file(REMOVE_RECURSE ${tree})
    set(${result} ${kib} PARENT_SCOPE)
endfunction()

# Writes the Installed-Size SIZE into the control file of the .deb's member CONTROL, whose entries
# keep their modes, owners and times, in the order of their names.
function(set_installed_size control size)
    set(work ${control}.entries)
    file(REMOVE_RECURSE ${work})
    file(MAKE_DIRECTORY ${work})
    execute_process(COMMAND ${CPACK_ROZUNDA_BSDTAR} -x -p -f ${control} -C ${work}
        RESULT_VARIABLE failed)
    if(NOT failed)
        # The entries as CPack recorded them, but for their sizes, which come from the files.
        execute_process(COMMAND ${CPACK_ROZUNDA_BSDTAR} -c -f ${work}.mtree --format mtree
                --options "mtree:!size,mtree:!flags,mtree:!nlink,mtree:!device" @${control}
            RESULT_VARIABLE failed)
    endif()
    if(NOT failed)
        file(READ ${work}/control fields)
        string(REGEX REPLACE "\nInstalled-Size: [0-9]+\n" "\nInstalled-Size: ${size}\n"
            fields "${fields}")
        file(WRITE ${work}/control "${fields}")
        execute_process(COMMAND ${CPACK_ROZUNDA_BSDTAR} -c -f ${control}.new --format gnutar -z
                --options gzip:!timestamp @${work}.mtree
            WORKING_DIRECTORY ${work} RESULT_VARIABLE failed)
    endif()
    if(failed)
        message(FATAL_ERROR "bsdtar could not write the Installed-Size into ${control}")
    endif()
    file(RENAME ${control}.new ${control})
    file(REMOVE_RECURSE ${work} ${work}.mtree)
endfunction()

foreach(package ${CPACK_PACKAGE_FILES})
    if(package MATCHES "\\.deb$")
        set(work ${package}.members)
        file(REMOVE_RECURSE ${work})
        file(MAKE_DIRECTORY ${work})
        set(members debian-binary control.tar.gz data.tar.gz)
        execute_process(COMMAND ${CPACK_ROZUNDA_AR} x ${package} WORKING_DIRECTORY ${work}
            RESULT_VARIABLE failed)
        if(NOT failed)
            if(NOT CPACK_ROZUNDA_BSDTAR)
                message(FATAL_ERROR "bsdtar (Debian libarchive-tools) is needed to count the "
                    ".deb's installed size")
            endif()
            installed_size(${work}/data.tar.gz size)
            set_installed_size(${work}/control.tar.gz ${size})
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
        set(left_out uid gid uname gname flags nlink device)
        list(TRANSFORM left_out PREPEND "mtree:!")
        list(JOIN left_out "," mtree_options)
        execute_process(COMMAND ${CPACK_ROZUNDA_BSDTAR} -c -f ${work}.mtree --format mtree
                --options ${mtree_options} @${package}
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
