#pragma once
// The control for a stored text encoding choice: eight encodings in sections
// by their language group and, for reading files, an "automatic" row first.
//
//     auto *picker = new TextEncodingPicker(TextEncodingPicker::TextEncodingPurpose::exporting,
//         title, automaticLabel, parent);
//     picker->bindToSetting(UserDefaults::standard(), "exportCsvTextEncoding",
//         TextEncodingPreference::specific(StringEncoding::shiftJIS));
//
// A picker for writing never shows or keeps "automatic": shown with it, it
// chooses UTF-8 (and writes that to its setting). A stored encoding the
// picker does not offer selects no row and is left as it is.

#include "rules/textio/stringencoding.h"
#include "rules/textio/textencoding.h"

#include <QList>
#include <QString>
#include <QWidget>

#include <functional>

class QComboBox;
class QLabel;
class QStandardItemModel;
class SettingsStore;

class TextEncodingPicker : public QWidget {
    Q_OBJECT

public:
    enum class TextEncodingPurpose { importing, exporting };

    struct EncodingGroup {
        QString title;
        QList<StringEncoding> encodings;
        friend bool operator==(const EncodingGroup &, const EncodingGroup &) = default;
    };

    // Item data roles of the list model behind the picker.
    enum Role {
        // qint64 raw value of a row's choice; absent on section headers.
        RawValueRole = Qt::UserRole + 1,
        // The group title on a section header.
        SectionTitleRole,
    };

    // The offered encodings, in the order they are listed.
    static const QList<StringEncoding> &availableEncodings();
    // The offered encodings in sections, built once per process from the
    // encodings' localised names in the language then in force.
    static const QList<EncodingGroup> &encodingGroups();
    // Groups `encodings` by the text of their names before the first "(" or
    // "（" (trimmed; the whole name when there is none); groups and their
    // encodings keep the order of first appearance.
    static QList<EncodingGroup> groupEncodings(const QList<StringEncoding> &encodings,
        const std::function<QString(StringEncoding)> &localizedName);
    // The encoding's name in the user's language, such as "Japanese (EUC)";
    // the empty text for an encoding that is not offered.
    static QString localizedName(StringEncoding encoding);

    TextEncodingPicker(TextEncodingPurpose purpose, const QString &title,
        const QString &automaticLabel, QWidget *parent = nullptr);

    TextEncodingPurpose purpose() const { return m_purpose; }
    TextEncodingPreference selection() const { return m_selection; }
    // Shows `selection` without announcing it.
    void setSelection(TextEncodingPreference selection);

    // Keeps the selection in `key` of `store`: read now and whenever the
    // picker is shown (`defaultValue` when nothing readable is stored),
    // written on every choice.
    void bindToSetting(
        SettingsStore &store, const QString &key, TextEncodingPreference defaultValue);

    QComboBox *comboBox() const { return m_combo; }

signals:
    // A choice of the user, or the switch from automatic to UTF-8 of a
    // picker for writing.
    void selectionChanged(TextEncodingPreference selection);

protected:
    void showEvent(QShowEvent *event) override;

private:
    void buildRows(const QString &automaticLabel);
    void showSelection();
    void choose(TextEncodingPreference selection);
    void readSetting();

    TextEncodingPurpose m_purpose;
    TextEncodingPreference m_selection;
    QLabel *m_title = nullptr;
    QComboBox *m_combo = nullptr;
    QStandardItemModel *m_model = nullptr;
    SettingsStore *m_store = nullptr;
    QString m_key;
    TextEncodingPreference m_default;
};

Q_DECLARE_METATYPE(TextEncodingPreference)
