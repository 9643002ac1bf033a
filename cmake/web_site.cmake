# The game for the browser, built with Emscripten: rozunda.js and rozunda.wasm, and the static
# site that plays them, one self-contained folder (site/) that any static web host can serve.
# The page's terminal comes from npm, pinned in web/package-lock.json and installed with npm ci.

# The console's calls to the page come from web/console_library.js; its read waits for the page
# through Asyncify. main is started by the page, which gets its status.
set(console_library ${PROJECT_SOURCE_DIR}/web/console_library.js)
target_link_options(rozunda PRIVATE --js-library=${console_library} -sASYNCIFY
    -sASYNCIFY_IMPORTS=readFromPage -sENVIRONMENT=web -sINVOKE_RUN=0
    -sEXPORTED_RUNTIME_METHODS=ccall -sFILESYSTEM=0)
set_property(TARGET rozunda APPEND PROPERTY LINK_DEPENDS ${console_library})

# Debian's Emscripten links with JavaScript tools that need Debian's Node modules (acorn), which
# Node.js finds through NODE_PATH. The web preset sets it for the configure; it is kept here for
# every link, so any build of this folder finds them, whatever the shell that runs it has set.
set(ROZUNDA_NODE_PATH "$ENV{NODE_PATH}" CACHE STRING "Where Node.js finds Emscripten's modules")
if(ROZUNDA_NODE_PATH)
    set_property(TARGET rozunda PROPERTY CXX_LINKER_LAUNCHER
        ${CMAKE_COMMAND} -E env NODE_PATH=${ROZUNDA_NODE_PATH})
endif()

find_program(ROZUNDA_NPM npm REQUIRED)
include(cmake/npm_packages.cmake)
set(npm_folder ${PROJECT_BINARY_DIR}/npm)
rozunda_npm_packages(rozunda_site_packages ${PROJECT_SOURCE_DIR}/web ${npm_folder} ${ROZUNDA_NPM})

set(site ${PROJECT_BINARY_DIR}/site)
set(xterm ${npm_folder}/node_modules/@xterm/xterm)
set(page_sources
    ${PROJECT_SOURCE_DIR}/web/index.html
    ${PROJECT_SOURCE_DIR}/web/page.js
    ${PROJECT_SOURCE_DIR}/web/page.css)
add_custom_target(rozunda_site ALL
    COMMAND ${CMAKE_COMMAND} -E rm -rf ${site}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${site}
    COMMAND ${CMAKE_COMMAND} -E copy ${page_sources} ${xterm}/lib/xterm.js ${xterm}/css/xterm.css
        $<TARGET_FILE_DIR:rozunda>/rozunda.js $<TARGET_FILE_DIR:rozunda>/rozunda.wasm ${site}
    COMMAND ${CMAKE_COMMAND} -E copy ${PROJECT_SOURCE_DIR}/resources/icons/rozunda-32.png
        ${site}/favicon.png
    DEPENDS ${page_sources}
    COMMENT "Gathering the site in ${site}"
    VERBATIM)
add_dependencies(rozunda_site rozunda rozunda_site_packages)
