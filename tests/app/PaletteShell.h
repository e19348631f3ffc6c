#pragma once

// A started shell for tests that click palette tools into new scores: every
// question about keeping changes answered "Non", and the palette's tool state
// reset before and after, so that no tool chosen by one test reaches another.
#include "ShellFixture.h"
#include "tools/insert/PaletteToolState.h"

class PaletteShell : public ShellFixture {
protected:
    void SetUp() override {
        ShellFixture::SetUp();
        AnswerNoToKeepingChanges();
        ResetPaletteToolState();
    }
    void TearDown() override {
        ResetPaletteToolState();
        ShellFixture::TearDown();
    }
};
