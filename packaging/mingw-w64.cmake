# Cross-compiles for 64-bit Windows with Debian's mingw-w64, in its POSIX
# threads flavour that Qt needs for std::thread. Libraries, headers and CMake
# packages come only from the mingw tree and the folders in CMAKE_PREFIX_PATH
# (the cross-built Qt); programs run during the build are the host's.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(TAVOLA_MINGW_TRIPLE x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${TAVOLA_MINGW_TRIPLE}-gcc-posix)
set(CMAKE_CXX_COMPILER ${TAVOLA_MINGW_TRIPLE}-g++-posix)
set(CMAKE_RC_COMPILER ${TAVOLA_MINGW_TRIPLE}-windres)

list(APPEND CMAKE_FIND_ROOT_PATH /usr/${TAVOLA_MINGW_TRIPLE} ${CMAKE_PREFIX_PATH})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
