# Packs the site's files for game portals into ZIP: the files named in FILE_LIST, from the folder
# SITE, at the zip's root in that order, each owned by root, mode 0644, and dated EPOCH (seconds
# since 1970), with no access or change time of this build's files: bsdtar packs them from an
# mtree listing that says all of that and no more, so the zip is the same to the byte whoever
# builds it. It is written beside ZIP and takes its name only once whole.
# Run as cmake -DBSDTAR=... -DSITE=... -DFILE_LIST=... -DEPOCH=... -DZIP=... -P site_zip.cmake.
foreach(variable BSDTAR SITE FILE_LIST EPOCH ZIP)
    if(NOT ${variable})
        message(FATAL_ERROR "-D${variable}= is needed (bsdtar: Debian libarchive-tools)")
    endif()
endforeach()
file(STRINGS ${FILE_LIST} files)
set(listing "#mtree\n/set type=file uid=0 gid=0 uname=root gname=root mode=0644\n")
foreach(file ${files})
    if(NOT file MATCHES "^[A-Za-z0-9._-]+$")
        message(FATAL_ERROR "not a plain file name of the site: ${file}")
    endif()
    string(APPEND listing "${file} time=${EPOCH}.0\n")
endforeach()
get_filename_component(folder ${ZIP} DIRECTORY)
file(MAKE_DIRECTORY ${folder})
file(WRITE ${ZIP}.mtree "${listing}")
file(REMOVE ${ZIP}.new)
# A zip entry's own date is local time: in UTC, it is the same wherever the zip is made.
execute_process(COMMAND ${CMAKE_COMMAND} -E env TZ=UTC
        ${BSDTAR} -c -f ${ZIP}.new --format zip @${ZIP}.mtree
    WORKING_DIRECTORY ${SITE} RESULT_VARIABLE failed)
file(REMOVE ${ZIP}.mtree)
if(failed)
    file(REMOVE ${ZIP}.new)
    message(FATAL_ERROR "bsdtar could not pack ${ZIP}")
endif()
file(RENAME ${ZIP}.new ${ZIP})
