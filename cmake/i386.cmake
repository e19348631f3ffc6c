# Toolchain for the 32-bit x86 build on a 64-bit Debian host with i386 multiarch
# libraries. The document file is an image of 32-bit objects, so the program must
# run with 4-byte pointers.
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR i686)
set(CMAKE_LIBRARY_ARCHITECTURE i386-linux-gnu)

# GCC unless the caller names other compilers (the fuzzing build uses clang).
set(ZUNA_C_COMPILER gcc CACHE STRING "C compiler of the i386 build")
set(ZUNA_CXX_COMPILER g++ CACHE STRING "C++ compiler of the i386 build")
set(CMAKE_C_COMPILER ${ZUNA_C_COMPILER})
set(CMAKE_CXX_COMPILER ${ZUNA_CXX_COMPILER})
set(CMAKE_C_FLAGS_INIT "-m32")
set(CMAKE_CXX_FLAGS_INIT "-m32")
set(CMAKE_EXE_LINKER_FLAGS_INIT "-m32")
set(CMAKE_SHARED_LINKER_FLAGS_INIT "-m32")

list(APPEND CMAKE_PREFIX_PATH /usr/lib/i386-linux-gnu/cmake /usr/lib/i386-linux-gnu)
set(ENV{PKG_CONFIG_LIBDIR} "/usr/lib/i386-linux-gnu/pkgconfig:/usr/share/pkgconfig")
set(FIND_LIBRARY_USE_LIB64_PATHS OFF)
set_property(GLOBAL PROPERTY FIND_LIBRARY_USE_LIB64_PATHS OFF)
