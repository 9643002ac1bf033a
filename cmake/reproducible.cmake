# Reproducible builds: two builds of the same sources, in two folders, from a clone or from the
# source tarball, give the same bytes for the game, the .exe and every package. SOURCE_DATE_EPOCH
# (the reproducible-builds convention) fixes every time a package or an archive records; when it
# is unset, it is the release's own date, ROZUNDA_RELEASE_DATE at midnight UTC, which the sources
# carry wherever they come from. The build folder and the sources' folder are mapped to fixed
# names in all that the compiler writes, and the Windows linker writes no time stamp.

# Sets `variable` to the seconds from 1970-01-01 to midnight UTC of `date` (YYYY-MM-DD): the days
# from the civil date (Howard Hinnant's algorithm), in whole numbers.
function(rozunda_date_epoch date variable)
    if(NOT date MATCHES "^([0-9][0-9][0-9][0-9])-([0-9][0-9])-([0-9][0-9])$")
        message(FATAL_ERROR "not a date YYYY-MM-DD: ${date}")
    endif()
    math(EXPR year "${CMAKE_MATCH_1}")
    math(EXPR month "1${CMAKE_MATCH_2} - 100")
    math(EXPR day "1${CMAKE_MATCH_3} - 100")
    if(month LESS_EQUAL 2)
        math(EXPR year "${year} - 1")
    endif()
    math(EXPR era "${year} / 400")
    math(EXPR year_of_era "${year} - ${era} * 400")
    math(EXPR shifted_month "(${month} + 9) % 12")
    math(EXPR day_of_year "(153 * ${shifted_month} + 2) / 5 + ${day} - 1")
    math(EXPR day_of_era
        "${year_of_era} * 365 + ${year_of_era} / 4 - ${year_of_era} / 100 + ${day_of_year}")
    math(EXPR seconds "(${era} * 146097 + ${day_of_era} - 719468) * 86400")
    set(${variable} ${seconds} PARENT_SCOPE)
endfunction()

if(DEFINED ENV{SOURCE_DATE_EPOCH})
    set(ROZUNDA_SOURCE_DATE_EPOCH "$ENV{SOURCE_DATE_EPOCH}")
else()
    rozunda_date_epoch(${ROZUNDA_RELEASE_DATE} ROZUNDA_SOURCE_DATE_EPOCH)
endif()
# The same time as the archive tools read it (cmake -E tar --mtime): string(TIMESTAMP) gives
# SOURCE_DATE_EPOCH's time where it is set.
set(saved_epoch "$ENV{SOURCE_DATE_EPOCH}")
set(ENV{SOURCE_DATE_EPOCH} ${ROZUNDA_SOURCE_DATE_EPOCH})
string(TIMESTAMP ROZUNDA_SOURCE_DATE "%Y-%m-%d %H:%M:%S UTC" UTC)
if(saved_epoch STREQUAL "")
    unset(ENV{SOURCE_DATE_EPOCH})
else()
    set(ENV{SOURCE_DATE_EPOCH} "${saved_epoch}")
endif()

# The build folder's map last: it may lie inside the sources, and of the maps that match a path
# the compiler takes the last one given.
add_compile_options(-ffile-prefix-map=${PROJECT_SOURCE_DIR}=.
    -ffile-prefix-map=${PROJECT_BINARY_DIR}=build)
if(WIN32)
    add_link_options(-Wl,--no-insert-timestamp)
endif()

# CPack reads SOURCE_DATE_EPOCH from its environment; the packaging's own configuration sets it
# there for every package it makes.
set(CPACK_PROJECT_CONFIG_FILE ${PROJECT_BINARY_DIR}/CPackProjectConfig.cmake)
file(WRITE ${CPACK_PROJECT_CONFIG_FILE}
    "if(NOT DEFINED ENV{SOURCE_DATE_EPOCH})\n"
    "    set(ENV{SOURCE_DATE_EPOCH} ${ROZUNDA_SOURCE_DATE_EPOCH})\n"
    "endif()\n")
