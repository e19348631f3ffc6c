#pragma once

#include <QString>

#include <functional>
#include <optional>

namespace ui {

// A numeric field of a dialog: the bounds its number keeps, the words that
// name it in a refusal (none: the refusal names only the bounds) and how its
// text reads as a number. A text reads whole: an empty text, or one with
// anything beside blanks around a signed integer, is unreadable; a field with
// a grammar of its own (a sum "3+2") brings its own reader.
class NumberField {
public:
    // The number a text holds, none when the text is unreadable.
    using Reader = std::function<std::optional<long long>(const QString& text)>;

    NumberField() = default;
    NumberField(int lower, int upper, QString label = QString());

    int Lower() const { return _lower; }
    int Upper() const { return _upper; }
    const QString& Label() const { return _label; }
    void SetBounds(int lower, int upper);
    void SetLabel(const QString& label) { _label = label; }
    void SetReader(Reader reader) { _reader = std::move(reader); }

    // Blanks, a sign and digits, nothing else; a number too long for any
    // field reads as the end of the range of long long it passes.
    static std::optional<long long> ReadWhole(const QString& text);
    std::optional<long long> Read(const QString& text) const;
    // True when the text reads as a number within the bounds.
    bool Accepts(const QString& text) const;
    // The refusal of a text the field does not accept: the field's name, when
    // it has one, and its bounds.
    QString RefusalMessage() const;
    // The name of a field as a refusal gives it: its label without the
    // blanks, colons and dashes that end it.
    static QString NameOf(const QString& label);

private:
    int _lower = 0;
    int _upper = 0;
    QString _label;
    Reader _reader;
};

} // namespace ui
