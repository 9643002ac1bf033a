# Installing a folder's npm packages, pinned in its package-lock.json, into a folder of the build
# with npm ci: the page's terminal (web/) and what its browser test drives (tests/browser/). No
# package's install script runs: the build runs nothing it has not been given in the tree.

# rozunda_npm_packages(TARGET SOURCE_FOLDER BUILD_FOLDER NPM) adds the target TARGET, built with
# ALL, that installs SOURCE_FOLDER's packages into BUILD_FOLDER/node_modules whenever its
# package.json or package-lock.json changes.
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
