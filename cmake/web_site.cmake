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

# Debian's Emscripten links with JavaScript tools that need Debian's Node modules (acorn), which
# Node.js finds through NODE_PATH. The web preset sets it for the configure; it is kept here for
# every link, so any build of this folder finds them, whatever the shell that runs it has set.
if(ROZUNDA_NODE_PATH)
    set_property(TARGET rozunda PROPERTY CXX_LINKER_LAUNCHER
        ${CMAKE_COMMAND} -E env NODE_PATH=${ROZUNDA_NODE_PATH})
endif()

set(site ${PROJECT_BINARY_DIR}/site)
# The page's own files. Its style and scripts go inside the site's index.html, the scripts in this
# order: each uses what the ones before it define, page.js starts the page, and the game comes
# last.
set(page_template ${PROJECT_SOURCE_DIR}/web/index.html)
set(page_style ${PROJECT_SOURCE_DIR}/web/page.css)
set(page_scripts
    ${PROJECT_SOURCE_DIR}/web/screen_stream.js
    ${PROJECT_SOURCE_DIR}/web/line_input.js
    ${PROJECT_SOURCE_DIR}/web/page.js)

# The icons the web app manifest names, icon-SIZE.png, from the icon's renderings.
set(manifest ${PROJECT_SOURCE_DIR}/web/manifest.webmanifest)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${manifest})
file(READ ${manifest} manifest_text)
string(JSON icon_count LENGTH "${manifest_text}" icons)
math(EXPR last_icon "${icon_count} - 1")
set(copy_icons "")
set(icon_names "")
foreach(index RANGE ${last_icon})
    string(JSON icon_name GET "${manifest_text}" icons ${index} src)
    list(APPEND icon_names ${icon_name})
    string(JSON icon_sizes GET "${manifest_text}" icons ${index} sizes)
    string(REGEX REPLACE "x.*" "" icon_size "${icon_sizes}")
    list(APPEND copy_icons COMMAND ${CMAKE_COMMAND} -E copy
        ${PROJECT_SOURCE_DIR}/resources/icons/rozunda-${icon_size}.png ${site}/${icon_name})
endforeach()

add_custom_target(rozunda_site ALL
    COMMAND ${CMAKE_COMMAND} -E rm -rf ${site}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${site}
    COMMAND ${CMAKE_COMMAND} -E copy ${PROJECT_SOURCE_DIR}/web/manifest.webmanifest ${site}
    COMMAND ${CMAKE_COMMAND} -DTEMPLATE=${page_template} -DSTYLE=${page_style}
        "-DSCRIPTS=${page_scripts};$<TARGET_FILE_DIR:rozunda>/rozunda.js"
        -DOUTPUT=${site}/index.html -P ${PROJECT_SOURCE_DIR}/cmake/scripts/site_page.cmake
    COMMAND ${CMAKE_COMMAND} -E copy ${PROJECT_SOURCE_DIR}/resources/icons/rozunda-32.png
        ${site}/favicon.png
    ${copy_icons}
    COMMAND ${CMAKE_COMMAND} -DSITE=${site}
        -DTEMPLATE=${PROJECT_SOURCE_DIR}/web/service_worker.js
        -P ${PROJECT_SOURCE_DIR}/cmake/scripts/site_service_worker.cmake
    DEPENDS ${page_template} ${page_style} ${page_scripts}
        ${PROJECT_SOURCE_DIR}/web/manifest.webmanifest ${PROJECT_SOURCE_DIR}/web/service_worker.js
        ${PROJECT_SOURCE_DIR}/cmake/scripts/site_page.cmake
    COMMENT "Gathering the site in ${site}"
    VERBATIM)
add_dependencies(rozunda_site rozunda)

# The upload for HTML5 game portals: the site's files in one zip with index.html at its root, and
# nothing else, as packages/rozunda-VERSION-web.zip. Every file in it carries the release's date.
set(site_files index.html manifest.webmanifest service-worker.js favicon.png ${icon_names})
set(web_zip ${PROJECT_BINARY_DIR}/packages/rozunda-${PROJECT_VERSION}-web.zip)
add_custom_target(rozunda_web_zip
    COMMAND ${CMAKE_COMMAND} -E make_directory ${PROJECT_BINARY_DIR}/packages
    COMMAND ${CMAKE_COMMAND} -E rm -f ${web_zip}
    COMMAND ${CMAKE_COMMAND} -E tar cf ${web_zip} --format=zip
        "--mtime=${ROZUNDA_RELEASE_DATE} 00:00:00 UTC" -- ${site_files}
    WORKING_DIRECTORY ${site}
    COMMENT "Packing the site for game portals into ${web_zip}"
    VERBATIM)
add_dependencies(rozunda_web_zip rozunda_site)
