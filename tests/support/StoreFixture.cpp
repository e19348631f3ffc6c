/*
 * Rebuilds the object store around each test and registers the test classes in it. The
 * registrations live at namespace scope and outlast the tests, while SetUp and TearDown replace
 * the manager that refers to them.
 */
#include "support/StoreFixture.h"

#include "store/PointerHooks.h"

#include <deque>
#include <string>

// Shared by all the registrations; SetUp does not reset its counters.
TestCreator StoreFixture::creator;

namespace {
const int32_t kLinkFields[] = {4, 8};
const PointerFieldList kLinkFieldList(kLinkFields, 2);
ClassRegistration gDocument("Document", nullptr, &StoreFixture::creator, StoreFixture::kDocumentSize);
ClassRegistration gLink("Link", &kLinkFieldList, &StoreFixture::creator, StoreFixture::kLinkSize);
// Deques, because adding at the end moves no element: the name pointers and registration addresses
// handed out earlier stay valid.
std::deque<std::string> gNames;
std::deque<ClassRegistration> gSized;
} // namespace

void StoreFixture::SetUp() {
    MemoryManager::Shutdown();
    MemoryManager::Instance()->CreateClassTable(150);
    MemoryManager::Instance()->RegisterClass(&gDocument);
    MemoryManager::Instance()->RegisterClass(&gLink);
    PointerHooks::Install();
    MemoryManager::Instance()->NewPool(0);
}

void StoreFixture::TearDown() {
    MemoryManager::Shutdown();
}

int16_t StoreFixture::RegisterSized(const char* name, int32_t size) {
    gNames.emplace_back(name);
    gSized.emplace_back(gNames.back().c_str(), nullptr, &creator, size);
    MemoryManager::Instance()->RegisterClass(&gSized.back());
    return _infoArray->IndexOf(name);
}

std::string AssertionText(const char* expression, const char* file, int line) {
    std::string pattern;
    for (const char* c = expression; *c; ++c) {
        // Escapes regex characters so they match literally: "a[i]" becomes "a\[i\]".
        if (std::string("\\^$.|?*+()[]{}").find(*c) != std::string::npos) pattern += '\\';
        pattern += *c;
    }
    return pattern + ", file " + file + ", line " + std::to_string(line);
}
