// Codas over numbered measures, right-aligned above the system (a second one
// over a measure above the first), on the
// measure's own page also when the window shows another; repeat endings made,
// relabelled, removed and refused over runs of measures, within a system,
// across systems and on another page; Undo.
#include "tools/insert/CodaInsertion.h"
#include "tools/insert/EndInsertion.h"

#include "edit/structure/MeasureScore.h"
#include "model/marks/Endings.h"
#include "model/marks/MarkEndings.h"
#include "model/notes/Coda.h"
#include "model/structure/relations/EndingsMarkEndingsRel.h"
#include "model/structure/relations/MeasureMeasureSymbolRel.h"

#include <functional>
#include <string>

namespace {

class CodaAndEndingInsertionTest : public MeasureScore {
protected:
    Coda* AddCoda(int16_t type, int16_t number) {
        Coda* coda = nullptr;
        InStep([&] {
            coda = CodaInsertion::InsertCoda(&port, sheet.get(), Doc(), sheet->GetPage(), type, number);
        });
        return coda;
    }
    bool Ending(int16_t from, int16_t to, const char* text) {
        bool changed = false;
        InStep([&] {
            changed = EndInsertion::InsertEnding(&port, Doc(), sheet->GetPage(), from, to, text, sheet.get());
        });
        return changed;
    }
    // The label of the ending over the measure and its first and last measure numbers; "" without one.
    std::string EndingOver(int number) const {
        Endings* bracket = nullptr;
        MarkEndings* anchor = nullptr;
        if (!EndInsertion::FindMeasureEnding(Built(number - 1), bracket, anchor) || !bracket) return "";
        return std::string(bracket->GetTextView()) + " " +
               std::to_string(bracket->StartMeasure()->GetNumber()) + ".." +
               std::to_string(bracket->EndMeasure()->GetNumber());
    }
};

TEST_F(CodaAndEndingInsertionTest, ACodaStandsAtTheRightOfItsMeasureOnItsOwnPage) {
    const struct {
        int16_t type, number;
        const char* text;
        bool filed;
    } cases[] = {
        {1, 2, "D.C.", true},  {6, 3, "D.S. al fine", true}, {10, 5, "Fine", true},
        {11, 5, "Fine", true}, {12, 8, "Fine", false},       {9, 17, "Segno", false},
    };
    Coda* before = nullptr;
    for (const auto& c : cases) {
        Coda* coda = AddCoda(c.type, c.number);
        EXPECT_EQ(coda->GetText(), c.text);
        EXPECT_EQ(MeasureMeasureSymbolRel::GetMeasure(coda), Built(c.number - 1));
        // A second coda over a measure stands over the first, clear of it.
        const bool second = before && MeasureMeasureSymbolRel::GetMeasure(before) == Built(c.number - 1);
        if (second)
            EXPECT_LT(coda->GetOffset().v, before->GetOffset().v) << c.text;
        else
            EXPECT_EQ(coda->GetOffset().v, CodaInsertion::kCodaY) << c.text;
        before = coda;
        EXPECT_EQ(sheet->Contains(coda), c.filed) << c.number;
        // Right-aligned: the text ends near the measure's right bar line, past its middle.
        EXPECT_GT(coda->GetOffset().h, 400) << c.text;
    }
    ExpectConsistent();
}

TEST_F(CodaAndEndingInsertionTest, OnAMeasureWithoutUsableWidthTheCodaStandsAtItsStart) {
    Built(1)->SetRight(Built(1)->GetLeft());
    Coda* coda = AddCoda(8, 2);
    EXPECT_EQ(coda->GetOffset().h, 0);
    EXPECT_EQ(coda->GetText(), "Coda");
}

TEST_F(CodaAndEndingInsertionTest, ATypeOutsideTheTableStopsTheProgram) {
    EXPECT_DEATH(AddCoda(13, 2), "0");
}

TEST_F(CodaAndEndingInsertionTest, EndingsAreMadeRelabelledRemovedOrRefused) {
    const struct {
        int16_t from, to;
        const char* text;
        bool changed;
        std::vector<std::string> over; // measures from..to+1
    } steps[] = {
        {2, 3, "1.2.", true, {"1.2. 2..3", "1.2. 2..3", ""}},
        {2, 4, "3.", false, {"1.2. 2..3", "1.2. 2..3", ""}}, // covers more than the bracket
        {3, 3, "3.", false, {"1.2. 2..3", ""}},              // part of it
        {2, 3, "2.", true, {"2. 2..3", "2. 2..3", ""}},
        {2, 3, "", true, {"", "", ""}},
        {2, 3, "", false, {"", "", ""}},
        {3, 5, "1.", true, {"1. 3..5", "1. 3..5", "1. 3..5", ""}},                      // over two systems
        {11, 14, "2.", true, {"2. 11..14", "2. 11..14", "2. 11..14", "2. 11..14", ""}}, // another page
    };
    for (const auto& s : steps) {
        EXPECT_EQ(Ending(s.from, s.to, s.text), s.changed) << s.from << ".." << s.to << " " << s.text;
        for (size_t i = 0; i < s.over.size(); ++i)
            EXPECT_EQ(EndingOver(s.from + int(i)), s.over[i])
                << s.from << ".." << s.to << " at " << s.from + i;
    }
    // Only the bracket on the window's page is filed.
    Endings* bracket = nullptr;
    MarkEndings* anchor = nullptr;
    ASSERT_TRUE(EndInsertion::FindMeasureEnding(Built(2), bracket, anchor));
    EXPECT_TRUE(sheet->Contains(bracket->FirstMark()));
    ASSERT_TRUE(EndInsertion::FindMeasureEnding(Built(10), bracket, anchor));
    EXPECT_FALSE(sheet->Contains(bracket->FirstMark()));
    ExpectConsistent();
}

TEST_F(CodaAndEndingInsertionTest, TheLabelListsTheTickedPassesInOrder) {
    const struct {
        std::vector<int> passes;
        const char* label;
    } cases[] = {
        {{}, ""}, {{1, 2}, "1.2."}, {{8, 3}, "3.8."}, {{1, 2, 3, 4, 5, 6, 7, 8}, "1.2.3.4.5.6.7.8."}};
    for (const auto& c : cases) {
        bool passes[8] = {};
        for (int pass : c.passes)
            passes[pass - 1] = true;
        char label[32];
        EndInsertion::EndingLabel(passes, label);
        EXPECT_STREQ(label, c.label);
    }
}

TEST_F(CodaAndEndingInsertionTest, UndoTakesEachCommandBackByteForByte) {
    Ending(2, 3, "1.");
    const std::vector<std::function<void()>> commands = {
        [&] { AddCoda(3, 4); },
        [&] { Ending(5, 7, "1.2."); },
        [&] { Ending(2, 3, "2."); },
        [&] { Ending(2, 3, ""); },
    };
    for (const auto& command : commands) {
        const std::vector<uint8_t> before = SaveBytes();
        command();
        EXPECT_NE(SaveBytes(), before);
        Manager().Undo();
        EXPECT_EQ(SaveBytes(), before);
    }
}

} // namespace
