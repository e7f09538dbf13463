#pragma once
// A settings file that keeps the type of every value.
//
// QSettings' INI files hand back booleans and numbers as text, so a text
// written by somebody else could not be told from a stored boolean. The stores
// here use QSettings with a format of our own: a line "key=value" per setting,
// where the value says its type:
//
//     flag=@Bool(true)        count=@Int(3)          height=@Double(64)
//     blob=@Data(<base64>)    blobs=@DataList(<base64>,<base64>)
//     name="a JSON string literal"
//
// Values of other types that plain QSettings users put in the file are kept
// as "@Variant(<base64 of QDataStream>)".
//
// A line this format cannot read (an edit by hand, a value from another
// writer, damaged bytes) is kept and written back exactly as it was, and reads
// as no value; so a damaged file never loses its other settings.
//
// Every write is synced to disk at once. A store may be used from any thread.

#include <QByteArrayList>
#include <QMutex>
#include <QSettings>
#include <QString>
#include <QVariant>

#include <memory>

class SettingsStore {
public:
    // The store ~/.config/<organization>/<application>.conf.
    SettingsStore(const QString &organization, const QString &application);
    ~SettingsStore();
    SettingsStore(const SettingsStore &) = delete;
    SettingsStore &operator=(const SettingsStore &) = delete;

    // The application's own settings.
    static SettingsStore &standard();
    // The suite shared by the maker's applications, beside the standard file;
    // the standard store whenever the suite's file cannot be read or written.
    static SettingsStore &appGroup();

    // The value under `key` with its stored type: bool, qlonglong, double,
    // QString, QByteArray or QByteArrayList (or, from plain QSettings users,
    // another type). Invalid when there is none or the stored text cannot be
    // read.
    QVariant value(const QString &key) const;
    bool contains(const QString &key) const;

    // Stores a value of one of the types above (other integer types become
    // qlonglong, float becomes double) and syncs. False, with nothing
    // written, for a value of any other type.
    bool setValue(const QString &key, const QVariant &value);
    void remove(const QString &key);

    // True when the file could be read and can be written.
    bool isUsable() const;
    QString fileName() const;

    // The QSettings format behind the stores. Its first use also makes it the
    // process's default QSettings format, so a default-constructed QSettings
    // shares the files safely; call it (or standard()) at start-up before
    // anything opens a QSettings. Never open these files with
    // QSettings(organisation, application) or QSettings::IniFormat: Qt then
    // uses its INI format, which rewrites typed values as text.
    static QSettings::Format format();

private:
    mutable QMutex m_mutex;
    std::unique_ptr<QSettings> m_settings;
};
