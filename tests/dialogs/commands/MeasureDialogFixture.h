#pragma once

// What the tests of the measure command dialogs share: a score of two
// systems of three measures (numbered 1 to 6) with its measure preference
// record, and the selected run of measures that the dialogs open at.
#include "edit/SelectedMeasureRange.h"
#include "model/structure/preferences/MeasurePreferences.h"
#include "model/structure/relations/DocumentPreferencesRel.h"
#include "platform/ui/Dialog.h"
#include "support/ScoreBuilder.h"
#include "support/ScoreFixture.h"

#include <QAbstractButton>

#include <memory>
#include <vector>

class MeasureDialogFixture : public ScoreFixture {
protected:
    void SetUp() override {
        ScoreFixture::SetUp();
        score = std::make_unique<ScoreBuilder>();
        score->Pages({2}).Preferences().Measures(3);
        document = score->GetDocument();
        Record()->Apply();
        SetSelectedMeasuresSource({});
    }
    void TearDown() override {
        SetSelectedMeasuresSource({});
        score.reset();
        ScoreFixture::TearDown();
    }

    MeasurePreferences* Record() { return DocumentPreferencesRel::Get<MeasurePreferences>(document); }

    // The measures of the current page that the score window gives as selected:
    // by their place in the score (0 .. 5).
    void Select(const std::vector<int>& places) {
        std::vector<Measure*> all = score->MeasuresOf(0);
        all.insert(all.end(), score->MeasuresOf(1).begin(), score->MeasuresOf(1).end());
        std::vector<Measure*> chosen;
        for (int place : places)
            chosen.push_back(all.at(size_t(place)));
        Document* selectedIn = document;
        SetSelectedMeasuresSource([selectedIn, chosen] { return SelectedMeasures{selectedIn, chosen}; });
    }

    static void Click(ui::Dialog& dialog, int id) {
        static_cast<QAbstractButton*>(dialog.Item(id).Widget())->click();
    }

    std::unique_ptr<ScoreBuilder> score;
    Document* document = nullptr;
};
