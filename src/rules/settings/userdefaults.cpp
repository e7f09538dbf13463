/*
 * Out-of-line steps of UserDefaults::save: printing the encoding-failure line, and storing JSON
 * bytes only when encoding succeeded.
 */
#include "rules/settings/userdefaults.h"

#include <cstdio>

namespace UserDefaults::detail {

void reportEncodingFailure(const QString &key)
{
    const QByteArray line
        = (QStringLiteral("UserDefaults.save でエンコードに失敗。key: \"") + key + u'"').toUtf8();
    std::fwrite(line.constData(), 1, size_t(line.size()), stdout);
    std::fputc('\n', stdout);
    // Flushed at once, so the line appears even if the process ends soon after.
    std::fflush(stdout);
}

void storeJson(SettingsStore &store, const QString &key, const std::optional<QByteArray> &json)
{
    if (!json) {
        reportEncodingFailure(key);
        return;
    }
    // Kept as a QByteArray, the type load() checks before decoding JSON.
    store.setValue(key, QVariant(*json));
}

} // namespace UserDefaults::detail
