// The values a loaded document's preference records may hold come from one
// table beside each record (BoundedField): every end of every run of legal
// values of every bounded field, written into a document, opens in the
// started program, is drawn and saves the same bytes; a value just outside
// the runs is refused as a damaged document.
#include "ShellFixture.h"

#include "model/notes/ClafKinds.h"
#include "model/structure/iterators/TypedCursor.h"
#include "model/structure/preferences/BoundedField.h"
#include "model/structure/preferences/ClassPreferences.h"
#include "model/structure/relations/DocumentPreferencesRel.h"
#include "support/ScoreBuilder.h"
#include "support/ScoreFile.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

namespace {

// One value written into one field of one record kind (every element of an array).
struct FieldValue {
    std::string kind;
    BoundedField field;
    int32_t value;
    int element; // the element written, -1 for all of them

    std::string Name() const {
        return kind + " " + field.name + (element >= 0 ? "[" + std::to_string(element) + "]" : "") + " = " +
               std::to_string(value);
    }
};

// The bounded fields of every record kind of a new document, with the kind's name.
std::vector<std::pair<std::string, BoundedField>> EveryBoundedField() {
    std::vector<std::pair<std::string, BoundedField>> fields;
    QTemporaryDir folder;
    WriteBuilderScore(folder.filePath("fields.zun"), 1, 1, 1, [&](ScoreBuilder& score) {
        for (ClassPreferences* record : Children<DocumentPreferencesRel>(score.GetDocument()))
            for (const BoundedField& field : record->BoundedFields())
                fields.emplace_back(record->GetClassName(), field);
    });
    return fields;
}

// True when the value fits the field's width and sign.
bool Representable(const BoundedField& field, int64_t value) {
    if (field.width >= int(sizeof(int32_t)))
        return value >= std::numeric_limits<int32_t>::min() && value <= std::numeric_limits<int32_t>::max();
    const int bits = 8 * field.width;
    return field.isSigned ? value >= -(int64_t(1) << (bits - 1)) && value < (int64_t(1) << (bits - 1))
                          : value >= 0 && value < (int64_t(1) << bits);
}

void WriteFieldValue(void* record, const FieldValue& c) {
    for (int index = 0; index < c.field.count; ++index) {
        if (c.element >= 0 && index != c.element) continue;
        // The low bytes of the value, as the record's own setter stores them.
        std::memcpy(static_cast<uint8_t*>(record) + c.field.offset + index * c.field.width, &c.value,
                    c.field.width);
    }
}

// The value of the field in the document's record of its kind (its first element).
int32_t ValueOf(Document* document, const FieldValue& c) {
    for (ClassPreferences* record : Children<DocumentPreferencesRel>(document))
        if (c.kind == record->GetClassName()) return c.field.Read(record, std::max(c.element, 0));
    return INT32_MIN;
}

QByteArray SavedFileBytes(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// A started shell that writes scores of one page with clefs, a 3/4 time
// signature and a chord, one record field set to a value.
class RecordBoundsTest : public ShellFixture {
protected:
    void SetUp() override {
        ShellFixture::SetUp();
        ASSERT_TRUE(folder.isValid());
    }

    bool WriteWith(const QString& path, const FieldValue& c) {
        return WriteBuilderScoreOnPort(path, 1, 1, 2, [&](ScoreBuilder& score, GraphicPort* port) {
            Measure* first = score.MeasuresOf(0).front();
            for (int staff = 0; staff < ScoreBuilder::kStaffCount; ++staff) {
                score.Clef(port, first, staff, ClafKinds::kTreble);
                score.Time(port, first, staff, 3, 4);
            }
            score.Chord(port, first, ChordSpec{});
            for (ClassPreferences* record : Children<DocumentPreferencesRel>(score.GetDocument()))
                if (c.kind == record->GetClassName()) WriteFieldValue(record, c);
        });
    }

    QTemporaryDir folder;
};

// The document as the program saves it after opening and drawing it, once
// (the drawing acquires the glyphs the page needs) and once more: the second
// save gives the bytes of the first, and the record kept its value.
TEST_F(RecordBoundsTest, EveryEndOfTheLegalValuesOpensIsDrawnAndSavesTheSameBytes) {
    std::vector<FieldValue> cases;
    for (const auto& [kind, field] : EveryBoundedField())
        for (const ValueRun& run : field.values.Runs())
            for (int32_t value : {run.first, run.last})
                cases.push_back({kind, field, value, -1});
    ASSERT_GE(cases.size(), 60u);
    const QString written = folder.filePath("written.zun");
    const QStringList saved = {folder.filePath("saved.zun"), folder.filePath("saved-again.zun")};
    for (const FieldValue& c : cases) {
        ASSERT_TRUE(WriteWith(written, c)) << c.Name();
        messages.clear();
        QString opened = written;
        for (const QString& path : saved) {
            CZunaWinView* view = OpenShownScore(opened);
            ASSERT_NE(view, nullptr) << c.Name() << (messages.empty() ? "" : ": " + messages.front());
            EXPECT_EQ(ValueOf(view->WindowZuna::GetDocument(), c), c.value) << c.Name();
            auto* document = static_cast<CZunaWinDoc*>(view->ui::ScrollView::GetDocument());
            EXPECT_TRUE(document->DoSave(path, true)) << c.Name();
            document->CloseDocument();
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            opened = path;
        }
        EXPECT_TRUE(messages.empty()) << c.Name() << ": " << messages.front();
        const QByteArray first = SavedFileBytes(saved[0]), second = SavedFileBytes(saved[1]);
        ASSERT_FALSE(first.isEmpty()) << c.Name();
        EXPECT_TRUE(first == second) << c.Name();
    }
}

TEST_F(RecordBoundsTest, AValueOutsideTheLegalOnesIsRefusedAsDamaged) {
    std::vector<FieldValue> cases;
    for (const auto& [kind, field] : EveryBoundedField()) {
        // Just below and above the whole, and the gaps between runs.
        std::vector<int64_t> outside = {int64_t(field.values.Lowest()) - 1,
                                        int64_t(field.values.Highest()) + 1};
        const auto runs = field.values.Runs();
        for (size_t i = 0; i + 1 < runs.size(); ++i)
            if (runs[i].last + 1 < runs[i + 1].first) outside.push_back(int64_t(runs[i].last) + 1);
        for (int64_t value : outside) {
            if (!Representable(field, value)) continue;
            // Each element of an array on its own: the check reads every one.
            for (int element = 0; element < field.count; ++element)
                cases.push_back({kind, field, int32_t(value), field.count > 1 ? element : -1});
        }
    }
    ASSERT_GE(cases.size(), 40u);
    const QString written = folder.filePath("outside.zun");
    for (const FieldValue& c : cases) {
        ASSERT_TRUE(WriteWith(written, c)) << c.Name();
        messages.clear();
        EXPECT_EQ(app->OpenDocument(written), nullptr) << c.Name();
        ASSERT_EQ(messages.size(), 1u) << c.Name();
        EXPECT_EQ(messages[0],
                  "Fichier non valide\nLe document est endommagé (valeurs hors limites ou réglages "
                  "manquants).\n" +
                      written.toStdString())
            << c.Name();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

} // namespace
