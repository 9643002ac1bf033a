# The hardening distributions build their programs with, for the game itself in optimized builds:
# the stack protector, fortified C library calls, control-flow protection (IBT and SHSTK), a
# position-independent executable, and a relocation table made read-only once loaded. The
# sanitizer and fuzzer builds turn it off (ROZUNDA_HARDENING), as does a Debug build, where
# _FORTIFY_SOURCE has nothing to check without optimization. On Windows the .exe gains the stack
# protector, mingw-w64's libssp linked in statically, and keeps the DLL characteristics its linker
# gives it (DYNAMIC_BASE, NX_COMPAT, HIGH_ENTROPY_VA). The page's build is not native code and
# takes none of it.

set(hardened_build "$<AND:$<BOOL:${ROZUNDA_HARDENING}>,$<NOT:$<CONFIG:Debug>>>")
# Fortified at level 2, whatever level the compiler would define by itself.
set(hardened_compile_options
    -fstack-protector-strong -fcf-protection -U_FORTIFY_SOURCE -D_FORTIFY_SOURCE=2)
set(hardened_link_options -pie -Wl,-z,relro,-z,now)

# Compiles `target` hardened; with LINK, links it hardened too (for executables).
function(rozunda_hardened target)
    cmake_parse_arguments(PARSE_ARGV 1 hardened "LINK" "" "")
    if(EMSCRIPTEN)
        return()
    endif()
    if(WIN32)
        # The protector's functions live in libssp: whatever links the game's code links it too.
        target_compile_options(${target} PRIVATE "$<${hardened_build}:-fstack-protector-strong>")
        if(hardened_LINK)
            target_link_options(${target} PRIVATE "$<${hardened_build}:-fstack-protector-strong>")
        else()
            target_link_options(${target} INTERFACE
                "$<${hardened_build}:-fstack-protector-strong>")
        endif()
        return()
    endif()
    target_compile_options(${target} PRIVATE "$<${hardened_build}:${hardened_compile_options}>")
    set_target_properties(${target} PROPERTIES POSITION_INDEPENDENT_CODE ON)
    if(hardened_LINK)
        target_link_options(${target} PRIVATE "$<${hardened_build}:${hardened_link_options}>")
    endif()
endfunction()
