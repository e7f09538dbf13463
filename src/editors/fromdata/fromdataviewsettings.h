#pragma once
// The view settings of the from-data editors (font size, monospace, the
// encoding used for loading), kept in the standard settings and shared by
// every open editor of the same kind: the text editors share one set, the CSV
// tables another. The settings file tells nobody about a change, so every
// write goes through one notifier per store, and each open editor listens to
// it.

// For the metatype of TextEncodingPreference, declared with the picker.
#include "kit/textencodingpicker.h"

#include <QObject>
#include <QString>
#include <QVariant>

class SettingsStore;

// Writes a setting and tells every listener of the same store. One notifier
// per store, living as long as the process.
class ViewSettingsNotifier : public QObject {
    Q_OBJECT

public:
    static ViewSettingsNotifier &of(SettingsStore &store);

    SettingsStore &store() const { return m_store; }
    // Writes `value` (on every call) and announces the key when the stored
    // value changed.
    void write(const QString &key, const QVariant &value);

signals:
    void changed(const QString &key);

private:
    explicit ViewSettingsNotifier(SettingsStore &store);
    SettingsStore &m_store;
};

class FromDataViewSettings : public QObject {
    Q_OBJECT

public:
    enum class Kind { textEditor, csvTable };

    struct Keys {
        QString useMonospace;
        QString fontSize;
        QString encoding;
    };
    static Keys keys(Kind kind);

    static constexpr double kDefaultFontSize = 13;
    static constexpr double kMinFontSize = 7;
    static constexpr double kMaxFontSize = 19;

    FromDataViewSettings(Kind kind, SettingsStore &store, QObject *parent = nullptr);

    Kind kind() const { return m_kind; }

    bool useMonospace() const;
    void setUseMonospace(bool on);
    // The stored size; the default for a value that is no usable size.
    double fontSize() const;
    void setFontSize(double size);
    TextEncodingPreference encoding() const;
    void setEncoding(TextEncodingPreference encoding);

signals:
    void useMonospaceChanged(bool on);
    void fontSizeChanged(double size);
    void encodingChanged(TextEncodingPreference encoding);

private:
    void onStoreChanged(const QString &key);

    Kind m_kind;
    Keys m_keys;
    ViewSettingsNotifier &m_notifier;
};
