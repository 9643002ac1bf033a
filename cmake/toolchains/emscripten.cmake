# Building the page with Emscripten wherever it is installed, for the web preset: the Emscripten
# whose emcc comes first on PATH, else the one under EMSDK (emsdk's upstream/emscripten), else
# Debian's in /usr/share/emscripten. Its own toolchain file does the rest. emcc is often a link
# (Debian's to a wrapper beside the toolchain file) or emsdk's script in its own folder: the
# folder that holds cmake/Modules/Platform/Emscripten.cmake is looked for beside what it
# resolves to, and beside emcc itself.
set(platform_file cmake/Modules/Platform/Emscripten.cmake)
find_program(ROZUNDA_EMCC emcc
    PATHS ENV EMSDK PATH_SUFFIXES upstream/emscripten
    NO_CMAKE_FIND_ROOT_PATH)
set(emscripten_roots "")
if(ROZUNDA_EMCC)
    file(REAL_PATH ${ROZUNDA_EMCC} resolved)
    get_filename_component(resolved_folder ${resolved} DIRECTORY)
    get_filename_component(emcc_folder ${ROZUNDA_EMCC} DIRECTORY)
    list(APPEND emscripten_roots ${resolved_folder} ${emcc_folder})
endif()
if(DEFINED ENV{EMSDK})
    list(APPEND emscripten_roots $ENV{EMSDK}/upstream/emscripten)
endif()
list(APPEND emscripten_roots /usr/share/emscripten)
foreach(root ${emscripten_roots})
    if(EXISTS ${root}/${platform_file})
        include(${root}/${platform_file})
        return()
    endif()
endforeach()
message(FATAL_ERROR "No Emscripten found: put emcc on PATH, set EMSDK to an emsdk folder, or "
    "install the Debian package emscripten (looked in: ${emscripten_roots})")
