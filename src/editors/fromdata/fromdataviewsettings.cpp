/*
 * Keeps the from-data view settings in a SettingsStore and tells every open editor using that
 * store when one of them changes. Each FromDataViewSettings reads its kind's three keys from the
 * store on every call and writes them through the store's single ViewSettingsNotifier. The
 * notifier emits changed(key) after a write that altered the stored value. Each
 * FromDataViewSettings of that store then turns the keys of its own kind into a typed signal.
 */
#include "editors/fromdata/fromdataviewsettings.h"

#include "platform/settingsstore.h"
#include "rules/settings/userdefaults.h"

#include <QCoreApplication>
#include <QHash>

#include <cmath>

ViewSettingsNotifier::ViewSettingsNotifier(SettingsStore &store)
    : m_store(store)
{
}

ViewSettingsNotifier &ViewSettingsNotifier::of(SettingsStore &store)
{
    // GUI thread only, like the views that use it.
    static QHash<SettingsStore *, ViewSettingsNotifier *> notifiers;
    // The map is keyed by the store's address, and through the reference to its slot the first
    // call for a store creates that store's notifier; notifiers are never deleted.
    ViewSettingsNotifier *&notifier = notifiers[&store];
    if (!notifier)
        notifier = new ViewSettingsNotifier(store);
    return *notifier;
}

void ViewSettingsNotifier::write(const QString &key, const QVariant &value)
{
    // Comparing the stored value before and after the write, rather than comparing with `value`,
    // announces only real changes; writing the same size twice emits once.
    const QVariant before = m_store.value(key);
    m_store.setValue(key, value);
    if (before != m_store.value(key))
        emit changed(key);
}

FromDataViewSettings::Keys FromDataViewSettings::keys(Kind kind)
{
    switch (kind) {
    case Kind::textEditor:
        return { QStringLiteral("fromDataTextEditorUseMonospace"),
            QStringLiteral("fromDataTextEditorFontSize"),
            QStringLiteral("fromDataSelectedTextEncoding") };
    case Kind::csvTable:
        // csvTable breaks to the return below, so every Kind gets keys and the function always
        // returns.
        break;
    }
    return { QStringLiteral("fromDataCsvTableUseMonospace"),
        QStringLiteral("fromDataCsvTableFontSize"),
        QStringLiteral("fromDataSelectedCsvTextEncoding") };
}

FromDataViewSettings::FromDataViewSettings(Kind kind, SettingsStore &store, QObject *parent)
    : QObject(parent)
    , m_kind(kind)
    , m_keys(keys(kind))
    , m_notifier(ViewSettingsNotifier::of(store))
{
    connect(
        &m_notifier, &ViewSettingsNotifier::changed, this, &FromDataViewSettings::onStoreChanged);
}

bool FromDataViewSettings::useMonospace() const
{
    // A missing setting reads as false.
    return UserDefaults::load<bool>(m_notifier.store(), m_keys.useMonospace).value_or(false);
}

void FromDataViewSettings::setUseMonospace(bool on)
{
    m_notifier.write(m_keys.useMonospace, on);
}

double FromDataViewSettings::fontSize() const
{
    const std::optional<double> stored
        = UserDefaults::load<double>(m_notifier.store(), m_keys.fontSize);
    // A hand-edited value that no font can have falls back to the default.
    if (!stored || !std::isfinite(*stored) || *stored <= 0 || *stored > 512)
        return kDefaultFontSize;
    // Any size in (0, 512] comes back as stored, even outside kMinFontSize to kMaxFontSize; for
    // example, 600 gives 13 and 25 gives 25.
    return *stored;
}

void FromDataViewSettings::setFontSize(double size)
{
    m_notifier.write(m_keys.fontSize, size);
}

TextEncodingPreference FromDataViewSettings::encoding() const
{
    // A missing key reads as the raw value 0.
    return TextEncodingPreference::fromRawValue(
        UserDefaults::load<qint64>(m_notifier.store(), m_keys.encoding).value_or(0));
}

void FromDataViewSettings::setEncoding(TextEncodingPreference encoding)
{
    // Stored as qlonglong, which encoding() reads back as qint64.
    m_notifier.write(m_keys.encoding, qlonglong(encoding.rawValue()));
}

void FromDataViewSettings::onStoreChanged(const QString &key)
{
    // Keys of the other kind are ignored, so text editors and CSV tables never pick up each
    // other's settings.
    if (key == m_keys.useMonospace)
        emit useMonospaceChanged(useMonospace());
    else if (key == m_keys.fontSize)
        emit fontSizeChanged(fontSize());
    else if (key == m_keys.encoding)
        emit encodingChanged(encoding());
}
