#pragma once

// The processor the program runs on when the kernel cannot execute 32-bit x86
// programs and qemu-i386 emulates one. qemu emulates some AVX instructions
// wrongly (the masked moves with which Qt's raster engine draws images), and
// the program then ends as soon as such an image is drawn, a print preview's
// page among them. The program therefore asks the emulator for a processor
// without AVX, whose instructions every library then leaves alone.
class EmulatedProcessor {
public:
    // The emulator's variable that names the processor it emulates, and the
    // processor asked of it: the emulator's fullest model less AVX and AVX2
    // (without AVX2 alone, some libraries still take AVX paths that end in an
    // illegal instruction).
    static constexpr const char* kModelVariable = "QEMU_CPU";
    static constexpr const char* kModel = "max,-avx,-avx2";

    // True when the processor is qemu's and offers AVX or AVX2.
    static bool OffersFaultyInstructions();

    // Called first in main, before any library draws: where the processor is
    // qemu's and offers AVX, starts this program again with the same arguments
    // on the model without it. Returns only where no new start is needed or
    // where it cannot be made: a model the user chose, or an emulator named on
    // the command line rather than reached through the kernel's handler (the
    // project's scripts and desktop entry then name the model themselves).
    static void RestartWithoutFaultyInstructions(char** argv);
};
