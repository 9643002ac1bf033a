# Compiler warnings for every target of the game, as errors when ROZUNDA_WARNINGS_AS_ERRORS is on.
option(ROZUNDA_WARNINGS_AS_ERRORS "Treat compiler warnings as errors" OFF)

function(rozunda_warnings target)
    target_compile_options(${target} PRIVATE -Wall -Wextra -Wpedantic)
    if(ROZUNDA_WARNINGS_AS_ERRORS)
        target_compile_options(${target} PRIVATE -Werror)
    endif()
endfunction()
