#pragma once

#include "midi/TimelineHooks.h"
#include "store/MemoryManager.h"
#include "support/ScoreFixture.h"
#include "support/TestApplication.h"

// A score fixture for tests that import Standard MIDI Files: the application
// object that the import's fonts and dialogs need, and the timeline hooks as
// the program installs them at start-up. Recording of edits, which an import
// may leave suspended when a test stops it midway, is resumed afterwards.
class ImportFixture : public ScoreFixture {
protected:
    void SetUp() override {
        ScoreFixture::SetUp();
        TestApplication();
        TimelineHooks::Install();
    }
    void TearDown() override {
        MemoryManager::ResumeRecording();
        ScoreFixture::TearDown();
    }
};
