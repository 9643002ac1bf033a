# Refuses to make a release from sources that are not what was committed: in a git checkout,
# tracked files changed or deleted in the working tree, or in the index, or files that git does not
# track and does not ignore, since the release's binaries would then hold what its source tarball
# does not. Names every such file. Sources unpacked from a source tarball, with no .git, are what
# was committed by making.
# Run as cmake -DSOURCE_DIR=... -DGIT=... -P committed_sources.cmake.
if(NOT EXISTS ${SOURCE_DIR}/.git)
    return()
endif()
if(NOT GIT)
    message(FATAL_ERROR "git is needed to check that the release's sources are what was committed")
endif()
execute_process(COMMAND ${GIT} status --porcelain=v1 --untracked-files=all
    WORKING_DIRECTORY ${SOURCE_DIR} OUTPUT_VARIABLE changes RESULT_VARIABLE failed)
if(failed)
    message(FATAL_ERROR "git status failed in ${SOURCE_DIR}")
endif()
if(NOT changes STREQUAL "")
    message(FATAL_ERROR "A release is made from what was committed, and these files differ from "
        "the commit (M changed, D deleted, ?? not tracked; commit them, restore them, or ignore "
        "them in .gitignore):\n${changes}")
endif()
