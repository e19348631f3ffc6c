/*
 * Checks how a command finds its handler along an ordered route of targets, and how update rules
 * decide whether it may run. Handlers note their target in ran, so a test sees both who served a
 * command and that nobody else did. Evaluate reports the state without running a handler; Execute
 * runs one only if the command is enabled.
 */
#include "platform/ui/CommandRouter.h"
#include "platform/ui/CommandTarget.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace ui;

namespace {
// Five targets standing for view, document, child frame, main frame and application.
struct RouteFixture : ::testing::Test {
    CommandTarget targets[5];
    std::vector<std::string> ran;
    CommandRouter router{[this] {
        return std::vector<CommandTarget*>{&targets[0], &targets[1], &targets[2], &targets[3], &targets[4]};
    }};

    void Serve(int target, int command) {
        targets[target].OnCommand(command,
                                  [this, target] { ran.push_back("target" + std::to_string(target)); });
    }
};
} // namespace

TEST_F(RouteFixture, TheFirstTargetOnTheRouteServesTheCommand) {
    struct Case {
        std::vector<int> servers;
        std::string expected;
    };
    const std::vector<Case> cases = {
        {{0, 1, 2, 3, 4}, "target0"}, {{1, 2, 3, 4}, "target1"}, {{2, 4}, "target2"},
        {{3, 4}, "target3"},          {{4}, "target4"},
    };
    int command = 100;
    for (const Case& c : cases) {
        // Handlers of earlier cases stay registered, so each case needs a number of its own; with
        // one number for all, target0 would serve every case.
        ++command;
        ran.clear();
        for (int server : c.servers)
            Serve(server, command);
        EXPECT_TRUE(router.Execute(command));
        EXPECT_EQ(ran, std::vector<std::string>{c.expected}) << "command " << command;
    }
}

TEST_F(RouteFixture, ADisabledCommandIsNeverEntered) {
    Serve(3, 200);
    bool enabled = false;
    // The rule sits on another target than the handler and still blocks it. It holds the flag by
    // reference, so changing the flag later changes the answer without a new rule.
    targets[1].OnUpdate(200, [&enabled](CommandUpdate& update) { update.Enable(enabled); });
    EXPECT_FALSE(router.Evaluate(200).enabled);
    EXPECT_FALSE(router.Execute(200));
    EXPECT_TRUE(ran.empty());
    enabled = true;
    EXPECT_TRUE(router.Execute(200));
    EXPECT_EQ(ran, std::vector<std::string>{"target3"});
}

TEST_F(RouteFixture, WithoutARuleACommandIsEnabledExactlyWhenHandled) {
    Serve(4, 300);
    EXPECT_TRUE(router.Evaluate(300).enabled);
    EXPECT_FALSE(router.Evaluate(301).enabled);
    EXPECT_FALSE(router.Execute(301));
}

TEST_F(RouteFixture, TheFirstRuleDecidesUnlessItContinuesTheRoute) {
    Serve(4, 400);
    // Target 2 passes the question on, target 3 answers with disabled and checked, and so target
    // 4's Enable(true) has no effect although it also holds the handler.
    targets[2].OnUpdate(400, [](CommandUpdate& update) { update.ContinueRouting(); });
    targets[3].OnUpdate(400, [](CommandUpdate& update) {
        update.Enable(false);
        update.SetCheck(true);
    });
    targets[4].OnUpdate(400, [](CommandUpdate& update) { update.Enable(true); });
    const CommandState state = router.Evaluate(400);
    EXPECT_FALSE(state.enabled);
    EXPECT_EQ(state.checked, true);
}

TEST_F(RouteFixture, RangesAndTheFirstEntryOfATarget) {
    std::vector<int> seen;
    // 505 falls within the range and also has an entry of its own, but the range was entered
    // first, so seen gets 505 and not -1. 509 shows that the upper end is included.
    targets[3].OnCommandRange(500, 509, [&seen](int command) { seen.push_back(command); });
    targets[3].OnCommand(505,
                         [&seen] { seen.push_back(-1); }); // a later entry of the same map does not serve
    router.Execute(505);
    router.Execute(509);
    EXPECT_EQ(seen, (std::vector<int>{505, 509}));
}
