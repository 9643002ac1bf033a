# The page's build inside the native one: when Emscripten, Node.js, Chromium and Firefox are
# installed, the site is built beside the native build, through the web preset, and played in
# headless Chromium and Firefox, one test of this build for each.
# Without them the browser test reports skipped, except under CI, where a missing tool is an error.

if(NOT ROZUNDA_WEB_TESTS)
    return()
endif()

# rozunda_npm_packages(TARGET SOURCE_FOLDER BUILD_FOLDER NPM) adds the target TARGET, built with
# ALL, that installs SOURCE_FOLDER's npm packages, pinned in its package-lock.json, into
# BUILD_FOLDER/node_modules with npm ci whenever its package.json or package-lock.json changes.
# No package's install script runs: the build runs nothing it has not been given in the tree.
function(rozunda_npm_packages target source_folder build_folder npm)
    set(installed ${build_folder}/node_modules/.package-lock.json)
    # The folder is made now, at configure time: npm runs in it, and Unix Makefiles enter a
    # command's working directory before running any of its commands.
    file(MAKE_DIRECTORY ${build_folder})
    add_custom_command(OUTPUT ${installed}
        COMMAND ${CMAKE_COMMAND} -E copy ${source_folder}/package.json
            ${source_folder}/package-lock.json ${build_folder}
        COMMAND ${npm} ci --ignore-scripts --no-audit --no-fund --loglevel=error
        WORKING_DIRECTORY ${build_folder}
        DEPENDS ${source_folder}/package.json ${source_folder}/package-lock.json
        COMMENT "Installing the npm packages of ${source_folder} (npm ci)")
    add_custom_target(${target} ALL DEPENDS ${installed})
endfunction()

set(web_missing "")
rozunda_find_test_tool(ROZUNDA_EMXX em++ emscripten web_missing)
rozunda_find_test_tool(ROZUNDA_NODE node nodejs web_missing)
rozunda_find_test_tool(ROZUNDA_NPM_FOR_TESTS npm nodejs web_missing)
rozunda_find_test_tool(ROZUNDA_CHROMIUM "chromium;chromium-browser" chromium web_missing)
rozunda_find_test_tool(ROZUNDA_FIREFOX "firefox-esr;firefox" firefox-esr web_missing)
if(web_missing)
    rozunda_skipped_test(browser_chromium ${web_missing})
    rozunda_skipped_test(browser_firefox ${web_missing})
    return()
endif()

include(ExternalProject)
set(web_build_dir ${PROJECT_BINARY_DIR}/web)
ExternalProject_Add(web_build
    SOURCE_DIR ${PROJECT_SOURCE_DIR}
    BINARY_DIR ${web_build_dir}
    CONFIGURE_COMMAND ${CMAKE_COMMAND} -S ${PROJECT_SOURCE_DIR} --preset web -B ${web_build_dir}
        -G ${CMAKE_GENERATOR} -DROZUNDA_WARNINGS_AS_ERRORS=${ROZUNDA_WARNINGS_AS_ERRORS}
    BUILD_COMMAND ${CMAKE_COMMAND} --build ${web_build_dir} --target rozunda_site rozunda_web_zip
    INSTALL_COMMAND ""
    BUILD_ALWAYS ON
)
# What the test drives Chromium with, from npm, pinned in tests/browser/package-lock.json.
set(browser_test_packages ${PROJECT_BINARY_DIR}/browser_test)
rozunda_npm_packages(rozunda_browser_test_packages ${PROJECT_SOURCE_DIR}/tests/browser
    ${browser_test_packages} ${ROZUNDA_NPM_FOR_TESTS})

# One test an engine, each check in it a test of Node's test runner that can be run alone (see
# browser_test.mjs).
foreach(engine chromium firefox)
    add_test(NAME browser_${engine}
        COMMAND ${ROZUNDA_NODE} ${PROJECT_SOURCE_DIR}/tests/browser/browser_test.mjs
            --engine ${engine} --site ${web_build_dir}/site
            --zip ${web_build_dir}/packages/rozunda-${PROJECT_VERSION}-web.zip
            --cmake ${CMAKE_COMMAND} --node-modules ${browser_test_packages}/node_modules
            --expected-texts $<TARGET_FILE:rozunda_expected_texts> --chromium ${ROZUNDA_CHROMIUM}
            --firefox ${ROZUNDA_FIREFOX})
    set_tests_properties(browser_${engine} PROPERTIES TIMEOUT 600)
endforeach()
