#include "platform/EmulatedProcessor.h"

#include <climits>
#include <cpuid.h>
#include <cstdlib>
#include <cstring>
#include <unistd.h>

namespace {

// The processor brand string (CPUID leaves 0x80000002..4) names qemu's own
// models ("QEMU TCG CPU", "QEMU Virtual CPU").
constexpr unsigned kExtendedLeaves = 0x80000000u;
constexpr unsigned kBrandFirstLeaf = 0x80000002u;
constexpr unsigned kBrandLeaves = 3;
constexpr unsigned kFeaturesLeaf = 1;
constexpr unsigned kAvxBit = 1u << 28; // ECX of leaf 1
constexpr unsigned kExtendedFeaturesLeaf = 7;
constexpr unsigned kAvx2Bit = 1u << 5; // EBX of leaf 7, subleaf 0
constexpr const char* kEmulatorBrand = "QEMU";
// The link to this program's file, whatever it was started as; the emulator
// answers it with the emulated program's file, not its own.
constexpr const char* kOwnProgramLink = "/proc/self/exe";

bool BrandIsEmulator() {
    if (static_cast<unsigned>(__get_cpuid_max(kExtendedLeaves, nullptr)) < kBrandFirstLeaf + kBrandLeaves - 1)
        return false;
    unsigned words[kBrandLeaves * 4] = {};
    for (unsigned i = 0; i < kBrandLeaves; ++i)
        __get_cpuid(kBrandFirstLeaf + i, &words[i * 4], &words[i * 4 + 1], &words[i * 4 + 2],
                    &words[i * 4 + 3]);
    char brand[sizeof words + 1] = {};
    std::memcpy(brand, words, sizeof words);
    return std::strstr(brand, kEmulatorBrand) != nullptr;
}

bool OffersAvx() {
    unsigned eax = 0, ebx = 0, ecx = 0, edx = 0;
    const unsigned highest = __get_cpuid_max(0, nullptr);
    if (highest < kFeaturesLeaf) return false;
    __cpuid(kFeaturesLeaf, eax, ebx, ecx, edx);
    if ((ecx & kAvxBit) != 0) return true;
    if (highest < kExtendedFeaturesLeaf) return false;
    __cpuid_count(kExtendedFeaturesLeaf, 0, eax, ebx, ecx, edx);
    return (ebx & kAvx2Bit) != 0;
}

} // namespace

bool EmulatedProcessor::OffersFaultyInstructions() {
    return BrandIsEmulator() && OffersAvx();
}

void EmulatedProcessor::RestartWithoutFaultyInstructions(char** argv) {
    // A model already asked for and still offering AVX is the user's choice:
    // starting again would only loop.
    if (!OffersFaultyInstructions() || std::getenv(kModelVariable) != nullptr) return;
    char program[PATH_MAX] = {};
    if (readlink(kOwnProgramLink, program, sizeof program - 1) <= 0) return;
    setenv(kModelVariable, kModel, 1);
    execv(program, argv);
    // Not started again (the kernel cannot start the program without the
    // emulator named): go on as started.
    unsetenv(kModelVariable);
}
