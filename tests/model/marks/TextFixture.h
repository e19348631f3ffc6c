#pragma once

#include "model/marks/Stringa.h"
#include "model/marks/ZunaFont.h"
#include "support/StoreFixture.h"

// A fresh store with the text classes registered and undo recording on.
class TextFixture : public StoreFixture {
public:
    void SetUp() override {
        StoreFixture::SetUp();
        MemoryManager::Instance()->RegisterClass(&Stringa::Record);
        MemoryManager::Instance()->RegisterClass(&ZunaFont::Record);
        MemoryManager::ResumeRecording();
    }
    // The bytes of the pool block that holds a text, as the pool sizes it.
    uint32_t BlockSize(const char* text) { return Pool().SizeOf(text); }
};
