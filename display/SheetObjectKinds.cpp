/*
 * Keeps the lists of class tests and voice rules that other code joins, and asks them about a
 * drawn object. Each list is built on first use, so joining works at any point of start-up; an
 * empty list answers false.
 */
#include "display/SheetObjectKinds.h"

#include <algorithm>

namespace {
std::vector<SheetObjectKinds::VoiceRule>& VoiceRules() {
    static std::vector<SheetObjectKinds::VoiceRule> rules;
    return rules;
}
} // namespace

std::vector<SheetObjectKinds::ClassTest>& SheetObjectKinds::Accidentals() {
    static std::vector<ClassTest> tests;
    return tests;
}

std::vector<SheetObjectKinds::ClassTest>& SheetObjectKinds::Handles() {
    static std::vector<ClassTest> tests;
    return tests;
}

void SheetObjectKinds::Add(std::vector<ClassTest>& tests, ClassTest test) {
    if (std::find(tests.begin(), tests.end(), test) == tests.end()) tests.push_back(test);
}

bool SheetObjectKinds::AnyOf(const std::vector<ClassTest>& tests, DrawPatch* object) {
    return std::any_of(tests.begin(), tests.end(), [object](ClassTest test) { return test(object); });
}

void SheetObjectKinds::AddVoiceRule(VoiceRule rule) {
    auto& rules = VoiceRules();
    if (std::find(rules.begin(), rules.end(), rule) == rules.end()) rules.push_back(rule);
}

bool SheetObjectKinds::JoinedVoice(DrawPatch* object, int16_t& voice) {
    // The first rule to answer true decides. If none does, voice keeps the caller's value unless a
    // rule wrote to it.
    for (VoiceRule rule : VoiceRules())
        if (rule(object, voice)) return true;
    return false;
}
