# The page's build inside the native one: when Emscripten, Node.js, Chromium and Firefox are
# installed, the site is built beside the native build, through the web preset, and played in
# headless Chromium and Firefox as one test of this build.
# Without them the browser test reports skipped, except under CI, where a missing tool is an error.
option(ROZUNDA_WEB_TESTS "Build the page with Emscripten and play it in Chromium" ON)
if(NOT ROZUNDA_WEB_TESTS)
    return()
endif()
include(cmake/presets.cmake)

set(web_missing "")
rozunda_find_test_tool(ROZUNDA_EMXX em++ emscripten web_missing)
rozunda_find_test_tool(ROZUNDA_NODE node nodejs web_missing)
rozunda_find_test_tool(ROZUNDA_NPM_FOR_TESTS npm nodejs web_missing)
rozunda_find_test_tool(ROZUNDA_CHROMIUM "chromium;chromium-browser" chromium web_missing)
rozunda_find_test_tool(ROZUNDA_FIREFOX "firefox-esr;firefox" firefox-esr web_missing)
rozunda_configure_preset_value(emscripten_toolchain web toolchainFile)
if(NOT EXISTS "${emscripten_toolchain}")
    list(APPEND web_missing emscripten)
    list(REMOVE_DUPLICATES web_missing)
endif()
if(web_missing)
    rozunda_skipped_test(browser_test ${web_missing})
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
include(cmake/npm_packages.cmake)
set(browser_test_packages ${PROJECT_BINARY_DIR}/browser_test)
rozunda_npm_packages(rozunda_browser_test_packages ${PROJECT_SOURCE_DIR}/tests/browser
    ${browser_test_packages} ${ROZUNDA_NPM_FOR_TESTS})

add_test(NAME browser_test
    COMMAND ${ROZUNDA_NODE} ${PROJECT_SOURCE_DIR}/tests/browser/browser_test.mjs
        --site ${web_build_dir}/site
        --zip ${web_build_dir}/packages/rozunda-${PROJECT_VERSION}-web.zip --cmake ${CMAKE_COMMAND}
        --node-modules ${browser_test_packages}/node_modules
        --expected-texts $<TARGET_FILE:rozunda_expected_texts> --chromium ${ROZUNDA_CHROMIUM}
        --firefox ${ROZUNDA_FIREFOX})
set_tests_properties(browser_test PROPERTIES TIMEOUT 600)
