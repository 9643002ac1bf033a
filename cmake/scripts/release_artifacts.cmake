# Gathers a release's FILES into the folder ARTIFACTS, and writes there SHA256SUMS: each file's
# SHA-256 and name, in name order, as `sha256sum -c SHA256SUMS` reads them. They are gathered in a
# folder beside it that takes its place once all are there: a release that fails leaves no folder
# half-filled.
# Run as cmake "-DFILES=a;b;..." -DARTIFACTS=... -P release_artifacts.cmake.
set(final ${ARTIFACTS})
set(ARTIFACTS ${final}.new)
file(REMOVE_RECURSE ${ARTIFACTS})
file(MAKE_DIRECTORY ${ARTIFACTS})
set(names "")
foreach(file ${FILES})
    if(NOT EXISTS ${file})
        file(REMOVE_RECURSE ${ARTIFACTS})
        message(FATAL_ERROR "the release lacks ${file}")
    endif()
    file(COPY ${file} DESTINATION ${ARTIFACTS})
    get_filename_component(name ${file} NAME)
    list(APPEND names ${name})
endforeach()
list(SORT names)
set(sums "")
foreach(name ${names})
    file(SHA256 ${ARTIFACTS}/${name} digest)
    string(APPEND sums "${digest}  ${name}\n")
endforeach()
file(WRITE ${ARTIFACTS}/SHA256SUMS "${sums}")
file(REMOVE_RECURSE ${final})
file(RENAME ${ARTIFACTS} ${final})
message(STATUS "The release, in ${final}:\n${sums}")
