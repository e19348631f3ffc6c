#pragma once

#include "dialogs/options/SavedValueFields.h"
#include "platform/ui/Dialog.h"

#include <array>
#include <cstdint>
#include <memory>

class Document;

// "Configuration des liaisons": the vertical offset, horizontal offset and
// curvature of ties in the document's "TiePref" record, each a field with
// "Rétablir" and "Enregistrer" (SavedValueFields): "Enregistrer" writes
// the record at once and OK every value the fields show, inside the edit
// step the command holds open.
class DOpzioniLegature : public ui::Dialog {
    Q_OBJECT
public:
    static constexpr int kTemplate = 284;
    enum Value { kVerticalOffset, kHorizontalOffset, kCurvature, kValues };
    // The pictures beside the three rows.
    static constexpr int kVerticalPicture = 1043;
    static constexpr int kHorizontalPicture = 1044;
    static constexpr int kCurvaturePicture = 1045;
    static const SavedValue& Row(Value value);

    explicit DOpzioniLegature(Document* document, QWidget* parent = nullptr);
    ~DOpzioniLegature() override;

    bool OnInitDialog() override;
    void OnOK() override;

protected:
    std::array<int32_t, kValues> _values{};

private:
    std::unique_ptr<SavedValueFields> _fields;
};
