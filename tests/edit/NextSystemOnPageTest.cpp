/*
 * Checks that the step to the next system gives the following one on the same page, and null after
 * the page's last system although another page follows.
 */
#include "edit/NextSystemOnPage.h"

#include "model/structure/coordinates/SystemCrd.h"
#include "support/ScoreBuilder.h"
#include "support/ScoreFixture.h"

#include <gtest/gtest.h>

using NextSystemOnPageTest = ScoreFixture;

TEST_F(NextSystemOnPageTest, TheNextSystemStaysOnThePage) {
    ScoreBuilder score;
    score.Pages({3, 2});
    Document* document = score.GetDocument();
    Page* first = score.PageAt(0);
    const struct {
        int index;
        System* next;
    } cases[] = {{0, score.SystemAt(0, 1)}, {1, score.SystemAt(0, 2)}, {2, nullptr}};
    for (const auto& c : cases)
        EXPECT_EQ(NextSystemOnPage(SystemCrd(document, first, score.SystemAt(0, c.index))), c.next)
            << c.index;
    // A coordinate without a system gives null too, not the page's first system.
    EXPECT_EQ(NextSystemOnPage(SystemCrd(document, first, nullptr)), nullptr);
}
