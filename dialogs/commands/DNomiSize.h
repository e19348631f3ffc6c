#pragma once

#include "platform/ui/Dialog.h"

#include <cstdint>
#include <string>

class AllStaff;
class Document;
class Staff;

// What "Attributs de portée" shows and gives back: the name (in the
// documents' encoding), the staff size, the distance to the staff below and
// the two choices of extending them to every staff.
struct NomiSizeValues {
    std::string name;
    int32_t size = 0;
    int32_t distance = 0;
    int16_t sameSize = 0;
    int16_t sameDistance = 0;
};

// "Attributs de portée": the name of one staff group, the size of its staves
// (the distance between two staff lines) and its distance to the staff below,
// the size or the distance optionally given to every staff. It opens from the
// staff lists of the new-document wizard and of the staff settings dialog
// (a double click on a line). The fields take any digits as they are typed;
// OK checks the size (10 to 1000) and the distance (at most 10000) and keeps
// the dialog open with a message when either is out of bounds.
class DNomiSize : public ui::Dialog {
    Q_OBJECT
public:
    static constexpr int kTemplate = 150;
    static constexpr int kNameField = 1013;
    static constexpr int kSizeField = 1014;
    static constexpr int kDistanceField = 1015;
    static constexpr int kSizeSpin = 1025;
    static constexpr int kDistanceSpin = 1026;
    static constexpr int kSameSize = 1028;
    static constexpr int kSameDistance = 1029;
    // The spins' range, and the bounds OK checks.
    static constexpr int kSpinMinimum = 1;
    static constexpr int kSpinMaximum = 10000;
    static constexpr int kMinSize = 10;
    static constexpr int kMaxSize = 1000;
    static constexpr int kMaxDistance = 10000;
    // The longest name the field gives.
    static constexpr int kNameLength = 99;

    // The group's name and distance, the line spacing of its first staff
    // (the default staff size without one), and the document's two choices.
    DNomiSize(Document* document, AllStaff* group, Staff* firstStaff, bool preview,
              QWidget* parent = nullptr);
    // The same on values of the caller's (a staff that is only asked for yet).
    DNomiSize(const NomiSizeValues& values, bool preview, QWidget* parent = nullptr);

    bool OnInitDialog() override;
    void OnOK() override;

    // The name field's text, at most 99 characters, in the document's encoding.
    const char* GetInstrumentName();
    // Every value as the dialog holds it.
    NomiSizeValues GetValues();
    // What the dialog opens on for a staff group of the document: the values
    // the first constructor shows.
    static NomiSizeValues ValuesOf(Document* document, AllStaff* group, Staff* firstStaff);

protected:
    bool _preview;
    QByteArray _groupName;
    int32_t _size = 0;
    int32_t _distance = 0;
    int16_t _sameSize = 0;
    int16_t _sameDistance = 0;

private:
    char _name[kNameLength + 1] = {};
};
