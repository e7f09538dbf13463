#pragma once
// Integer text of the number fields: the user's locale's integer notation,
// with or without its digit grouping. Parsing takes what that notation
// accepts (surrounding spaces ignored); anything else is no number.

#include <QLocale>
#include <QString>

#include <optional>

namespace integertext {

QString format(qint64 value, bool grouped, const QLocale &locale = QLocale());
std::optional<qint64> parse(const QString &text, const QLocale &locale = QLocale());

} // namespace integertext
