# The fuzz targets, in a build of their own below this one (build/fuzz): the
# whole library compiled by clang with libFuzzer and AddressSanitizer
# instrumentation. It is part of every build wherever clang-14 and its i386
# sanitizer runtimes are installed (scripts/setup installs them), so a change
# that breaks the fuzz build fails like any other; CI, which only replays the
# kept inputs (tests/CMakeLists.txt), leaves it out (ZUNA_FUZZ_TARGETS).
include(ExternalProject)

find_program(ZUNA_FUZZ_CXX clang++-14)
find_program(ZUNA_FUZZ_CC clang-14)
file(GLOB ZUNA_FUZZ_RUNTIME /usr/lib/llvm-14/lib/clang/*/lib/linux/libclang_rt.fuzzer-i386.a)

if(NOT ZUNA_FUZZ_CXX OR NOT ZUNA_FUZZ_CC OR NOT ZUNA_FUZZ_RUNTIME)
  message(STATUS "Fuzz targets not built: clang-14 with its i386 libFuzzer runtime is not installed")
  return()
endif()

set(ZUNA_FUZZ_BUILD_DIR ${CMAKE_BINARY_DIR}/fuzz)
set(ZUNA_FUZZ_FLAGS "-m32 -fsanitize=fuzzer-no-link,address -fno-omit-frame-pointer")
ExternalProject_Add(fuzz_build
  SOURCE_DIR ${CMAKE_SOURCE_DIR}
  BINARY_DIR ${ZUNA_FUZZ_BUILD_DIR}
  CMAKE_GENERATOR Ninja
  CMAKE_ARGS -DZUNA_FUZZ=ON -DZUNA_C_COMPILER=${ZUNA_FUZZ_CC} -DZUNA_CXX_COMPILER=${ZUNA_FUZZ_CXX}
             -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_C_FLAGS=${ZUNA_FUZZ_FLAGS}
             -DCMAKE_CXX_FLAGS=${ZUNA_FUZZ_FLAGS} -DZUNA_PYTHON=${ZUNA_PYTHON} -DBUILD_TESTING=OFF
             -DZUNA_PRECOMPILED_HEADERS=${ZUNA_PRECOMPILED_HEADERS} -DZUNA_UNITY_BUILD=ON
             -DZUNA_FUZZ_OPTIMIZE=${ZUNA_FUZZ_OPTIMIZE}
  INSTALL_COMMAND ""
  BUILD_ALWAYS ON
  USES_TERMINAL_BUILD ON)

