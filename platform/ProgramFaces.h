#pragma once

#include <QString>
#include <QStringList>

// The program's own font table: the faces the program brings (its text faces,
// its music faces, its fret faces) and the rule that maps any face name a
// document or the program names to one of them. Every font the drawing layer
// makes takes its face through Resolve, so that no face the host has
// installed, or lacks, changes what a text measures or looks like: a
// document lays out, saves and prints the same on every machine.
class ProgramFaces {
public:
    // The program's text faces: metric-compatible with the faces documents
    // name most, "Times New Roman", "Arial" and "Courier New" in that order.
    static constexpr const char* kSerif = "Zuna Serif";
    static constexpr const char* kSans = "Zuna Sans";
    static constexpr const char* kMono = "Zuna Mono";

    // Records a face the program has loaded (each loader of the program's
    // fonts adds its families).
    static void Add(const QString& family);
    // Whether the program brings a face of exactly this name (case and all).
    static bool Contains(const QString& family);
    // Every face the program has loaded, in case-insensitive name order.
    static QStringList Families();

    // The face names a document is offered for its texts, in name order: the
    // faces that documents name most, each drawn with the program's text face
    // whose advances are its own ("Arial", "Courier New", "Times New Roman").
    static QStringList DocumentFaces();

    // The face that draws a face name: the name itself when the program brings
    // it; otherwise the program's text face whose letters the named face's
    // match: monospaced faces ("Courier New", "... Mono", "Consolas") draw
    // with kMono, sans-serif faces ("Arial", "Helvetica", "... Sans",
    // "Verdana") with kSans, and every other name, unknown ones included,
    // with kSerif. Case is ignored in this matching.
    static QString Resolve(const QString& face);
};
