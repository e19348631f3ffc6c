# Shared by scripts/setup, scripts/build, scripts/test and scripts/run: can this
# machine execute the 32-bit x86 programs the project builds?
#
# Some x86-64 kernels cannot execute 32-bit programs at all ("Exec format
# error"). There the programs run under Debian's qemu-i386, either transparently
# through a binfmt_misc handler (scripts/setup registers one when it may) or,
# where no handler can be registered, by naming the emulator explicitly.

zuna_i386_loader=/lib/ld-linux.so.2
zuna_i386_emulator=/usr/bin/qemu-i386

# qemu-i386 emulates some AVX instructions wrongly (the masked moves with which
# Qt's raster engine draws images), which ends the program when it draws a
# print preview. Every program started from the project's scripts runs on the
# emulator's fullest processor less AVX and AVX2 (less AVX2 alone, some
# libraries still take AVX paths that end in an illegal instruction); a program
# that runs natively ignores the variable. The editor asks the same of the
# emulator itself when it finds AVX on qemu's processor (EmulatedProcessor).
zuna_i386_processor="max,-avx,-avx2"
export QEMU_CPU="${QEMU_CPU:-$zuna_i386_processor}"

# True when an i386 program runs here, natively or through a binfmt_misc handler.
# The i386 dynamic loader is itself such a program and prints its version.
zuna_i386_runs() {
  [ -z "${ZUNA_FORCE_I386_EMULATOR:-}" ] || return 1
  "$zuna_i386_loader" --version >/dev/null 2>&1
}

# Prints the emulator to start i386 programs with, or nothing where they run by
# themselves. ZUNA_FORCE_I386_EMULATOR=1 takes the explicit path on any machine,
# so that it can be tried where native execution works.
zuna_i386_prefix() {
  if zuna_i386_runs; then return 0; fi
  if [ -x "$zuna_i386_emulator" ]; then echo "$zuna_i386_emulator"; fi
}

# True when the i386 programs run under qemu: named explicitly, or through a
# binfmt_misc handler, which the kernel prefers to its own loader.
zuna_i386_emulated() {
  [ -n "$(zuna_i386_prefix)" ] && return 0
  grep -qx enabled /proc/sys/fs/binfmt_misc/qemu-i386 2>/dev/null
}

# Registers qemu-i386 as the binfmt_misc handler of i386 programs, mounting
# binfmt_misc first where it is not mounted; the arguments are the command
# prefix that gives the rights (sudo, or nothing as root). An existing handler
# of that name is left alone. Prints what it did in a few words.
zuna_register_i386_handler() {
  local binfmt=/proc/sys/fs/binfmt_misc handler=qemu-i386
  # The ELF header of an i386 executable or shared object, and the bits of it
  # that must match (the pattern Debian's qemu-user-binfmt registers too).
  local magic='\x7fELF\x01\x01\x01\x00\x00\x00\x00\x00\x00\x00\x00\x00\x02\x00\x03\x00'
  local mask='\xff\xff\xff\xff\xff\xfe\xfe\x00\xff\xff\xff\xff\xff\xff\xff\xff\xfe\xff\xff\xff'
  if [ ! -e "$binfmt/register" ]; then
    "$@" mount -t binfmt_misc binfmt_misc "$binfmt" 2>/dev/null || true
  fi
  if [ -e "$binfmt/$handler" ]; then
    echo "an existing binfmt_misc handler '$handler' was left as it is"
    return 0
  fi
  # F (fix binary): the kernel opens the emulator now, so that it is found from
  # any mount namespace or chroot the programs later run in.
  local rule=":$handler:M::$magic:$mask:$zuna_i386_emulator:F"
  if [ -e "$binfmt/register" ] && printf '%s' "$rule" | "$@" tee "$binfmt/register" >/dev/null 2>&1; then
    echo "registered a binfmt_misc handler for $zuna_i386_emulator"
  else
    echo "could not register a binfmt_misc handler"
  fi
}
