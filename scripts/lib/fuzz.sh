# Shared by the fuzz scripts in fuzz/: builds the fuzz targets (build/fuzz, with
# clang-14) and prepares to run one of them.
#   zuna_fuzz_prepare ROOT TARGET
# sets `fuzz_dir` (the fuzz build), `bin` (its programs) and `emulator` (what
# to start them through, or nothing), and exports what AddressSanitizer needs;
# it stops with a message when the fuzz build is missing.
. "$(dirname "${BASH_SOURCE[0]}")/i386.sh"

zuna_fuzz_prepare() {
  local root=$1 target=$2
  local build="${ZUNA_BUILD_DIR:-$root/build}"
  "$root/scripts/setup"
  "$root/scripts/build" --target fuzz_build
  fuzz_dir="$build/fuzz"
  bin="$fuzz_dir/fuzz"
  if [ ! -x "$bin/$target" ]; then
    echo "$target: no fuzz build: clang-14 and its i386 libFuzzer runtime are needed (scripts/setup)" >&2
    exit 1
  fi
  # Explicit emulator where 32-bit programs cannot run by themselves; under qemu
  # the leak check at exit hangs and ASan's shadow needs the high memory left free.
  emulator=$(zuna_i386_prefix)
  export ASAN_OPTIONS="${ASAN_OPTIONS:-detect_leaks=0}" QEMU_RESERVED_VA=0xbf000000
}
