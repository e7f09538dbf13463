#include "editors/forms/integertext.h"

namespace integertext {

QString format(qint64 value, bool grouped, const QLocale &locale)
{
    // Grouped text follows the locale's own default (the C locale, for one,
    // does not group); ungrouped text never groups.
    QLocale l = locale;
    if (!grouped)
        l.setNumberOptions(l.numberOptions() | QLocale::OmitGroupSeparator);
    return l.toString(value);
}

std::optional<qint64> parse(const QString &text, const QLocale &locale)
{
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty())
        return std::nullopt;
    bool ok = false;
    const qint64 value = locale.toLongLong(trimmed, &ok);
    if (!ok)
        return std::nullopt;
    return value;
}

} // namespace integertext
