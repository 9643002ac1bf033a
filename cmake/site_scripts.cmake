# Joins the page's scripts, in the order given, into the site's one page.js, so a slow connection
# fetches one file where there are several. Run as
# cmake -DOUTPUT=... "-DSCRIPTS=a.js;b.js;..." -P site_scripts.cmake.
set(joined "")
foreach(script ${SCRIPTS})
    file(READ ${script} text)
    get_filename_component(name ${script} NAME)
    string(APPEND joined "// ---- ${name} ----\n${text}\n")
endforeach()
file(WRITE ${OUTPUT} "${joined}")
