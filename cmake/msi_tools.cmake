# What builds the Windows installer: Debian's wixl, and libmsi's Python bindings, through which
# cmake/scripts/msi_summary.py fixes what wixl writes anew each build (Debian's /usr/bin/python3
# with python3-gi and gir1.2-libmsi-1.0).

# rozunda_find_msi_tools(MISSING) finds wixl into ROZUNDA_WIXL and appends to the list named
# MISSING the Debian packages that are missing of these.
function(rozunda_find_msi_tools missing)
    set(packages ${${missing}})
    rozunda_find_tool(ROZUNDA_WIXL wixl wixl packages)
    execute_process(COMMAND /usr/bin/python3 -c "import gi; gi.require_version('Libmsi', '1.0')"
        RESULT_VARIABLE no_libmsi OUTPUT_QUIET ERROR_QUIET)
    if(no_libmsi)
        list(APPEND packages python3-gi gir1.2-libmsi-1.0)
    endif()
    set(${missing} ${packages} PARENT_SCOPE)
endfunction()
