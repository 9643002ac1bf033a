# The Windows installer, packages/rozunda-VERSION-windows-x86_64.msi, built by Debian's wixl from
# resources/windows/rozunda.wxs out of the stripped install (cmake/scripts/build_msi.sh). Its
# ProductCode and package code are made from the version, so each version has its own and every
# build of one version the same; the UpgradeCode (CMakeLists.txt) stays for ever. Built with the
# rest of the build when wixl and Debian's python3-gi with gir1.2-libmsi-1.0 are installed.
set(msi_missing "")
rozunda_find_msi_tools(msi_missing)
if(msi_missing)
    list(JOIN msi_missing " " msi_missing)
    message(STATUS "No Windows installer: install the Debian packages ${msi_missing}")
    return()
endif()

string(UUID ROZUNDA_PRODUCT_CODE NAMESPACE ${ROZUNDA_UPGRADE_CODE}
    NAME "product ${PROJECT_VERSION}" TYPE SHA1 UPPER)
string(UUID package_code NAMESPACE ${ROZUNDA_UPGRADE_CODE}
    NAME "package ${PROJECT_VERSION}" TYPE SHA1 UPPER)
set(ROZUNDA_MSI ${PROJECT_BINARY_DIR}/packages/${ROZUNDA_PACKAGE_FILE_NAME}.msi)
set(msi_staged ${PROJECT_BINARY_DIR}/msi-staged)
add_custom_target(rozunda_msi ALL
    COMMAND ${CMAKE_COMMAND} -E rm -rf ${msi_staged}
    # strip writes into the .exe the time SOURCE_DATE_EPOCH gives it, else the time it runs.
    COMMAND ${CMAKE_COMMAND} -E env SOURCE_DATE_EPOCH=${ROZUNDA_SOURCE_DATE_EPOCH}
        ${CMAKE_COMMAND} --install ${PROJECT_BINARY_DIR} --prefix ${msi_staged} --strip
    COMMAND bash ${PROJECT_SOURCE_DIR}/cmake/scripts/build_msi.sh ${ROZUNDA_WIXL}
        ${PROJECT_SOURCE_DIR}/resources/windows/rozunda.wxs ${msi_staged}
        ${PROJECT_SOURCE_DIR}/resources/rozunda.ico ${PROJECT_HOMEPAGE_URL} ${PROJECT_VERSION}
        ${ROZUNDA_UPGRADE_CODE} ${ROZUNDA_PRODUCT_CODE} ${package_code}
        ${ROZUNDA_SOURCE_DATE_EPOCH} ${ROZUNDA_MSI}
    DEPENDS ${PROJECT_SOURCE_DIR}/resources/windows/rozunda.wxs
        ${PROJECT_SOURCE_DIR}/cmake/scripts/build_msi.sh
        ${PROJECT_SOURCE_DIR}/cmake/scripts/msi_summary.py
    COMMENT "Building the Windows installer ${ROZUNDA_MSI}"
    VERBATIM)
add_dependencies(rozunda_msi rozunda)
