#include "dialogs/options/OptionField.h"

#include <QRegularExpression>

namespace {

// More digits than this cannot be a value of any field (and would overflow).
constexpr int kMaxFieldDigits = 9;

} // namespace

bool OptionField::Parse(const QString& text, int32_t& value) const {
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty()) {
        // An empty field counts as 0.
        if (lower > 0 || upper < 0) return false;
        value = 0;
        return true;
    }
    if (trimmed.size() > kMaxFieldDigits + 1) return false;
    bool ok = false;
    const qlonglong number = trimmed.toLongLong(&ok);
    if (!ok || number < lower || number > upper) return false;
    value = int32_t(number);
    return true;
}

QString OptionField::RangeMessage() const {
    return QString::fromUtf8("« %1 » : entrez un nombre entier entre %2 et %3.")
        .arg(QString::fromUtf8(label).remove(QRegularExpression(QStringLiteral("[\\s:-]+$"))))
        .arg(lower)
        .arg(upper);
}
