# The page's build inside the test build: when Emscripten and Node.js are installed, the site and
# its portals' zip are built beside the native build, through the web preset, in web/.
# tests/browser/ registers the tests that play it. Sets ROZUNDA_WEB_BUILD to its folder, or
# ROZUNDA_WEB_BUILD_MISSING to the Debian packages it lacks.
set(ROZUNDA_WEB_BUILD "")
set(ROZUNDA_WEB_BUILD_MISSING "")
if(NOT ROZUNDA_WEB_TESTS)
    return()
endif()
rozunda_find_tool(ROZUNDA_EMXX em++ emscripten ROZUNDA_WEB_BUILD_MISSING)
rozunda_find_tool(ROZUNDA_NODE node nodejs ROZUNDA_WEB_BUILD_MISSING)
if(ROZUNDA_WEB_BUILD_MISSING)
    return()
endif()

set(ROZUNDA_WEB_BUILD ${PROJECT_BINARY_DIR}/web)
rozunda_sub_build(NAME web_build PRESET web FOLDER ${ROZUNDA_WEB_BUILD}
    TARGETS rozunda_site rozunda_web_zip
    OPTIONS -DROZUNDA_WARNINGS_AS_ERRORS=${ROZUNDA_WARNINGS_AS_ERRORS})
