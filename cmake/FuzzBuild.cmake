# The fuzz targets, in a build of their own below this one (build/fuzz): the
# whole library compiled by clang with libFuzzer and AddressSanitizer
# instrumentation. It is part of every build wherever clang-14 and its i386
# sanitizer runtimes are installed (scripts/setup installs them), so a change
# that breaks the fuzz build fails like any other. Every kept damaged file is
# replayed through the reader's fuzz target as a test.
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

if(BUILD_TESTING)
  file(GLOB ZUNA_DAMAGED_DOCUMENTS ${CMAKE_SOURCE_DIR}/tests/data/store/damaged/*.zun)
  set(replay ${ZUNA_FUZZ_BUILD_DIR}/fuzz/reader_fuzzer ${ZUNA_DAMAGED_DOCUMENTS})
  if(ZUNA_I386_EMULATOR)
    list(PREPEND replay ${ZUNA_I386_EMULATOR})
  endif()
  add_test(NAME fuzz.reader.replay COMMAND ${replay})
  # The documents that the editor's whole path has met: the examples, the kept
  # damaged documents and every finding of the document target.
  file(GLOB ZUNA_DAMAGED_SCORES ${CMAKE_SOURCE_DIR}/tests/data/store/damaged-documents/*.zun
                                ${CMAKE_SOURCE_DIR}/examples/*.zun)
  set(document_replay ${ZUNA_FUZZ_BUILD_DIR}/fuzz/document_fuzzer ${ZUNA_DAMAGED_SCORES})
  if(ZUNA_I386_EMULATOR)
    list(PREPEND document_replay ${ZUNA_I386_EMULATOR})
  endif()
  add_test(NAME fuzz.document.replay COMMAND ${document_replay})
  # The kept corpus of the whole MIDI import.
  file(GLOB ZUNA_MIDI_IMPORT_CORPUS ${CMAKE_SOURCE_DIR}/tests/data/midi/import-corpus/*)
  set(midi_import_replay ${ZUNA_FUZZ_BUILD_DIR}/fuzz/midi_import_fuzzer ${ZUNA_MIDI_IMPORT_CORPUS})
  if(ZUNA_I386_EMULATOR)
    list(PREPEND midi_import_replay ${ZUNA_I386_EMULATOR})
  endif()
  add_test(NAME fuzz.midi_import.replay COMMAND ${midi_import_replay})
  # Under qemu the leak check at exit hangs, and memory mapped at 0xc0000000 and
  # above trips AddressSanitizer's shadow check; both settings are harmless natively.
  set_tests_properties(fuzz.reader.replay fuzz.document.replay fuzz.midi_import.replay PROPERTIES
    ENVIRONMENT "ASAN_OPTIONS=detect_leaks=0;QEMU_RESERVED_VA=0xbf000000;QT_QPA_PLATFORM=offscreen")
endif()
