# The game for the browser, built with Emscripten: rozunda.js, the .wasm inside it, and the static
# site that plays it, one self-contained folder (site/) that any static web host can serve and
# that plays opened from disk too. Every file of it is the project's own: building it fetches
# nothing.

# The console's calls to the page come from web/console_library.js; its read waits for the page
# through Asyncify. main is started by the page, which gets its status. The .wasm is carried in
# rozunda.js and compiled as it loads, with no fetch (refused from disk, and by the page's
# policy), and no JavaScript is made at run time: the policy allows the page's own scripts only.
# The game allocates nothing while it plays, so the smallest allocator serves the runtime's own
# few allocations and keeps the page's first fetch small.
set(console_library ${PROJECT_SOURCE_DIR}/web/console_library.js)
target_link_options(rozunda PRIVATE --js-library=${console_library} -sASYNCIFY
    -sASYNCIFY_IMPORTS=readFromPage -sENVIRONMENT=web -sINVOKE_RUN=0
    -sEXPORTED_RUNTIME_METHODS=ccall -sFILESYSTEM=0 -sSINGLE_FILE=1 -sWASM_ASYNC_COMPILATION=0
    -sDYNAMIC_EXECUTION=0 -sMALLOC=emmalloc -sTEXTDECODER=2 -sSUPPORT_LONGJMP=0)
set_property(TARGET rozunda APPEND PROPERTY LINK_DEPENDS ${console_library})
# The game's code for the page optimized for size above all, across its files as one: the page's
# first visit fetches it.
foreach(target rozunda_game rozunda_system_console rozunda)
    target_compile_options(${target} PRIVATE -Oz -flto)
endforeach()
target_link_options(rozunda PRIVATE -Oz -flto)

# The game's first screen, as it writes it up to its first wait, for the site's index.html: the
# game played with no input in Node.js.
add_executable(rozunda_first_screen web/tools/first_screen.cpp)
target_link_libraries(rozunda_first_screen PRIVATE rozunda_game)
# The .wasm is carried inside, as in the game: this Emscripten would otherwise fetch it, which
# Node.js's fetch cannot do from a file.
target_link_options(rozunda_first_screen PRIVATE -sENVIRONMENT=node -sSINGLE_FILE=1
    -sWASM_ASYNC_COMPILATION=0)
rozunda_warnings(rozunda_first_screen)

# Debian's Emscripten links with JavaScript tools that need Debian's Node modules (acorn), which
# Node.js finds through NODE_PATH. The web preset sets it for the configure; it is kept here for
# every link, so any build of this folder finds them, whatever the shell that runs it has set.
if(ROZUNDA_NODE_PATH)
    set_property(TARGET rozunda rozunda_first_screen PROPERTY CXX_LINKER_LAUNCHER
        ${CMAKE_COMMAND} -E env NODE_PATH=${ROZUNDA_NODE_PATH})
endif()

# The site, assembled by web/tools/assemble_site.mjs from the page's files, the game and its first
# screen, and the icons; it also lists the site's files, for the portals' zip.
find_program(ROZUNDA_NODE NAMES node nodejs REQUIRED)
# esbuild (Debian's esbuild) joins the page's scripts, ES modules, into the site's page.js.
find_program(ROZUNDA_ESBUILD esbuild)
if(NOT ROZUNDA_ESBUILD)
    message(FATAL_ERROR "The page's build needs esbuild: install the Debian package esbuild")
endif()
set(site ${PROJECT_BINARY_DIR}/site)
set(site_file_list ${PROJECT_BINARY_DIR}/site-files.txt)
file(GLOB page_files CONFIGURE_DEPENDS
    ${PROJECT_SOURCE_DIR}/web/*.js ${PROJECT_SOURCE_DIR}/web/*.css
    ${PROJECT_SOURCE_DIR}/web/*.html ${PROJECT_SOURCE_DIR}/web/*.webmanifest)
add_custom_target(rozunda_site ALL
    COMMAND ${ROZUNDA_NODE} ${PROJECT_SOURCE_DIR}/web/tools/assemble_site.mjs
        --web ${PROJECT_SOURCE_DIR}/web --icons ${PROJECT_SOURCE_DIR}/resources/icons
        --game $<TARGET_FILE_DIR:rozunda>/rozunda.js
        --first-screen $<TARGET_FILE:rozunda_first_screen> --esbuild ${ROZUNDA_ESBUILD}
        --site ${site}
        --file-list ${site_file_list}
    DEPENDS ${page_files} ${PROJECT_SOURCE_DIR}/web/tools/assemble_site.mjs
    COMMENT "Assembling the site in ${site}"
    VERBATIM)
add_dependencies(rozunda_site rozunda rozunda_first_screen)

# The upload for HTML5 game portals: the site's files in one zip with index.html at its root, and
# nothing else, as packages/rozunda-VERSION-web.zip. Every file in it carries the release's one
# date (see reproducible.cmake) and nothing of this build (cmake/scripts/site_zip.cmake), so it is
# the same to the byte whoever builds it; packing it needs bsdtar (Debian libarchive-tools).
find_program(ROZUNDA_BSDTAR bsdtar)
set(web_zip ${PROJECT_BINARY_DIR}/packages/rozunda-${PROJECT_VERSION}-web.zip)
add_custom_target(rozunda_web_zip
    COMMAND ${CMAKE_COMMAND} -DBSDTAR=${ROZUNDA_BSDTAR} -DSITE=${site}
        -DFILE_LIST=${site_file_list} -DEPOCH=${ROZUNDA_SOURCE_DATE_EPOCH} -DZIP=${web_zip}
        -P ${PROJECT_SOURCE_DIR}/cmake/scripts/site_zip.cmake
    COMMENT "Packing the site for game portals into ${web_zip}"
    VERBATIM)
add_dependencies(rozunda_web_zip rozunda_site)
