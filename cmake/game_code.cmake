# Compiler settings for the game's own code: the warnings, as errors when
# ROZUNDA_WARNINGS_AS_ERRORS is on, and for the code the game plays on no exceptions and no RTTI.

# The warnings, for every target the project builds: the game, its tests and its tools.
function(rozunda_warnings target)
    target_compile_options(${target} PRIVATE -Wall -Wextra -Wpedantic)
    if(ROZUNDA_WARNINGS_AS_ERRORS)
        target_compile_options(${target} PRIVATE -Werror)
    endif()
endfunction()

# The warnings, and neither exceptions nor RTTI: for what runs while the game plays.
function(rozunda_game_code target)
    rozunda_warnings(${target})
    target_compile_options(${target} PRIVATE -fno-exceptions -fno-rtti)
endfunction()
