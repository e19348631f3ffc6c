#pragma once

#include "platform/ui/Dialog.h"
#include "tools/drag/graphics/SymbolLibrary.h"

#include <QImage>

class GraphicObj;

// "Bibliothèque de symboles": the names kept in the symbol library, newest
// first, with a picture and the attributes of the chosen one. Opened for a
// selected line, rectangle or ellipse, it keeps a copy of it under the typed
// name ("Ajouter"); a group cannot be kept, and the dialog says so. Opened
// without an object, "Insérer" ends it with the chosen record for the caller
// to place in the score. The library lives as long as the program runs.
class DSymTable : public ui::Dialog {
    Q_OBJECT
public:
    static constexpr int kTemplate = 665;
    static constexpr int kNames = 1001;
    static constexpr int kNamesLabel = 1007;
    static constexpr int kNameLabel = 1008;
    static constexpr int kInsert = 1009;
    static constexpr int kKindText = 1010;
    static constexpr int kThicknessText = 1011;
    static constexpr int kLineTypeText = 1012;
    static constexpr int kNameField = 1013;
    static constexpr int kAdd = 1014;
    static constexpr int kEndsText = 1043;
    static constexpr int kAddBox = 1044;
    static constexpr int kObjectText = 1045;
    static constexpr int kPreview = 1052;
    // The longest name read from the name field.
    static constexpr int kMaxNameLength = 255;
    // The end code of "Insérer".
    static constexpr int kInsertCode = kInsert;
    static constexpr int kPreviewWidth = 180;
    static constexpr int kPreviewHeight = 100;

    // `object`: the object to keep (add mode), null to browse and insert.
    explicit DSymTable(const GraphicObj* object, QWidget* parent = nullptr);

    bool OnInitDialog() override;
    void OnAdd();
    void OnInsert();

    // The record chosen by "Insérer" (newest first), -1 when none was.
    int ChosenEntry() const { return _chosen; }
    bool IsAddMode() const { return _object != nullptr; }

    // The picture of a record: its outline, line type, thickness and ends,
    // fitted into the size.
    static QImage PreviewOf(const SymbolLibrary::Entry& entry, QSize size);

private:
    void FillNameList();
    void ShowEntry(int index);
    void EnableLibraryControls(bool on);

    const GraphicObj* _object;
    bool _keepable = false;
    int _chosen = -1;
};
