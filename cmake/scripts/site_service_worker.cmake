# Writes SITE/service-worker.js from TEMPLATE: the list of the site's files, and a version made
# from their names and contents, so that each build whose files differ keeps them under a cache
# of its own. Run as cmake -DSITE=... -DTEMPLATE=... -P site_service_worker.cmake.
file(GLOB names RELATIVE ${SITE} ${SITE}/*)
file(SHA256 ${SITE}/index.html page_digest)
# The worker is not its own file to keep, and the page is kept as the scope's own address, "./".
list(REMOVE_ITEM names service-worker.js index.html)
list(SORT names)
set(contents "index.html ${page_digest}\n")
set(listed "")
foreach(name ${names})
    file(SHA256 ${SITE}/${name} digest)
    string(APPEND contents "${name} ${digest}\n")
    list(APPEND listed "\"${name}\"")
endforeach()
string(SHA256 version "${contents}")
string(SUBSTRING ${version} 0 16 ROZUNDA_SITE_VERSION)
list(JOIN listed ", " ROZUNDA_SITE_FILES)
configure_file(${TEMPLATE} ${SITE}/service-worker.js @ONLY)
