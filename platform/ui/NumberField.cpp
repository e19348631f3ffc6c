/*
 * Decides whether a typed text is a whole number within two inclusive bounds, and words the
 * refusal in French. Accepts relies on Read, which uses the field's own _reader when one is set
 * and ReadWhole otherwise; a text that yields no number is refused like one out of range.
 */
#include "platform/ui/NumberField.h"

#include <QRegularExpression>

#include <algorithm>
#include <climits>

namespace ui {

namespace {
// More digits than this cannot be the number of any field (and would overflow).
constexpr int kNumberFieldMaxDigits = 18;
} // namespace

NumberField::NumberField(int lower, int upper, QString label)
    : _lower(lower), _upper(std::max(lower, upper)), _label(std::move(label)) {}

void NumberField::SetBounds(int lower, int upper) {
    _lower = lower;
    _upper = std::max(lower, upper);
}

std::optional<long long> NumberField::ReadWhole(const QString& text) {
    const QString trimmed = text.trimmed();
    int at = 0;
    bool negative = false;
    if (at < trimmed.size() && (trimmed[at] == u'-' || trimmed[at] == u'+')) negative = trimmed[at++] == u'-';
    // Empty text and a lone sign hold no number.
    if (at == trimmed.size()) return std::nullopt;
    long long value = 0;
    for (int digits = 0; at < trimmed.size(); ++at, ++digits) {
        if (trimmed[at] < u'0' || trimmed[at] > u'9') return std::nullopt;
        // Eighteen digits fit in a long long. From the nineteenth on the value sticks at
        // LLONG_MAX, beyond any int bound and still negatable, while the loop goes on to reject a
        // later character that is not a digit.
        if (digits < kNumberFieldMaxDigits)
            value = value * 10 + (trimmed[at].unicode() - u'0');
        else
            value = LLONG_MAX;
    }
    return negative ? -value : value;
}

std::optional<long long> NumberField::Read(const QString& text) const {
    return _reader ? _reader(text) : ReadWhole(text);
}

bool NumberField::Accepts(const QString& text) const {
    const std::optional<long long> number = Read(text);
    return number && *number >= _lower && *number <= _upper;
}

QString NumberField::NameOf(const QString& label) {
    // Strips trailing spaces, colons and hyphens: "Tempo : " becomes "Tempo".
    return QString(label).remove(QRegularExpression(QStringLiteral("[\\s:-]+$")));
}

QString NumberField::RefusalMessage() const {
    const QString name = NameOf(_label);
    if (name.isEmpty())
        return QString::fromUtf8("Entrez un nombre entier entre %1 et %2.").arg(_lower).arg(_upper);
    return QString::fromUtf8("« %1 » : entrez un nombre entier entre %2 et %3.")
        .arg(name)
        .arg(_lower)
        .arg(_upper);
}

} // namespace ui
