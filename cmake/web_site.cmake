# The game for the browser, built with Emscripten: rozunda.js and rozunda.wasm, and the static
# site that plays them, one self-contained folder (site/) that any static web host can serve.
# The page's terminal comes from npm, pinned in web/package-lock.json and installed with npm ci.

# Reads wait for the page through Asyncify; main is started by the page, which gets its status.
target_link_options(rozunda PRIVATE -sASYNCIFY -sENVIRONMENT=web -sINVOKE_RUN=0
    -sEXPORTED_RUNTIME_METHODS=ccall -sFILESYSTEM=0)

# Debian's Emscripten links with JavaScript tools that need Debian's Node modules (acorn), which
# Node.js finds through NODE_PATH. The web preset sets it for the configure; it is kept here for
# every link, so any build of this folder finds them, whatever the shell that runs it has set.
set(ROZUNDA_NODE_PATH "$ENV{NODE_PATH}" CACHE STRING "Where Node.js finds Emscripten's modules")
if(ROZUNDA_NODE_PATH)
    set_property(TARGET rozunda PROPERTY CXX_LINKER_LAUNCHER
        ${CMAKE_COMMAND} -E env NODE_PATH=${ROZUNDA_NODE_PATH})
endif()

find_program(ROZUNDA_NPM npm REQUIRED)
set(npm_folder ${PROJECT_BINARY_DIR}/npm)
set(npm_installed ${npm_folder}/node_modules/.package-lock.json)
# The folder is made now, at configure time: npm runs in it, and Unix Makefiles enter a command's
# working directory before running any of its commands.
file(MAKE_DIRECTORY ${npm_folder})
add_custom_command(OUTPUT ${npm_installed}
    COMMAND ${CMAKE_COMMAND} -E copy ${PROJECT_SOURCE_DIR}/web/package.json
        ${PROJECT_SOURCE_DIR}/web/package-lock.json ${npm_folder}
    COMMAND ${ROZUNDA_NPM} ci --no-audit --no-fund --loglevel=error
    WORKING_DIRECTORY ${npm_folder}
    DEPENDS ${PROJECT_SOURCE_DIR}/web/package.json ${PROJECT_SOURCE_DIR}/web/package-lock.json
    COMMENT "Installing the page's npm packages (npm ci)")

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
    DEPENDS rozunda ${npm_installed} ${page_sources}
    COMMENT "Gathering the site in ${site}"
    VERBATIM)
