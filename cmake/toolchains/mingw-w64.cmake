# Cross-compiling the Windows executable with mingw-w64; its programs run under Wine when it is
# installed, so the tests run on these machines too.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

# The POSIX thread model: GoogleTest needs std::mutex, which the win32 model lacks.
set(CMAKE_C_COMPILER x86_64-w64-mingw32-gcc-posix)
set(CMAKE_CXX_COMPILER x86_64-w64-mingw32-g++-posix)
set(CMAKE_RC_COMPILER x86_64-w64-mingw32-windres)

set(CMAKE_FIND_ROOT_PATH /usr/x86_64-w64-mingw32)
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# Wine runs in a prefix of this build folder's own, made on first use, never in the user's ~/.wine;
# it is set up without the .NET and browser add-ons, which the game's programs do not use.
find_program(ROZUNDA_WINE NAMES wine wine64)
if(ROZUNDA_WINE)
    set(CMAKE_CROSSCOMPILING_EMULATOR env WINEDEBUG=-all WINEPREFIX=${ROZUNDA_WINE_PREFIX}
        WINEDLLOVERRIDES=mscoree,mshtml= ${ROZUNDA_WINE})
endif()
