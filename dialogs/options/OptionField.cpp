#include "dialogs/options/OptionField.h"

#include "platform/ui/NumberField.h"

namespace {

// More digits than this cannot be a value of any field (and would overflow).
constexpr int kMaxFieldDigits = 9;

} // namespace

bool OptionField::Parse(const QString& text, int32_t& value) const {
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty()) return false;
    if (trimmed.size() > kMaxFieldDigits + 1) return false;
    bool ok = false;
    const qlonglong number = trimmed.toLongLong(&ok);
    if (!ok || number < lower || number > upper) return false;
    value = int32_t(number);
    return true;
}

QString OptionField::RangeMessage() const {
    return ui::NumberField(lower, upper, QString::fromUtf8(label)).RefusalMessage();
}
