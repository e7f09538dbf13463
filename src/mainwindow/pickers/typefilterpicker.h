#pragma once
// The header's content-type picker: every type, or one type out of a fixed
// catalogue grouped under twelve headings. The choice is the item list's
// typeFilterUTType (a MIME type name, or the identifier of a type the MIME
// database lacks) and the list filters by the type's file-name extensions.
// Headings are shown but cannot be chosen.

#include <QList>
#include <QString>
#include <QWidget>

class ItemListManager;
class QComboBox;
class QStandardItemModel;

class TypeFilterPicker : public QWidget {
    Q_OBJECT

public:
    struct TypeEntry {
        // The MIME type name when the system knows the type, else its identifier.
        QString utType;
        // The heading's identifier; empty for a heading.
        QString parentType;
        bool isHeading() const { return parentType.isEmpty(); }
    };

    // Data roles of the picker's rows.
    enum Role { TypeRole = Qt::UserRole + 1, IsHeadingRole, ExtensionsRole };

    explicit TypeFilterPicker(ItemListManager *list, QWidget *parent = nullptr);

    // Twelve headings first, then the sixty choices grouped by heading; built once.
    static const QList<TypeEntry> &typeCatalog();
    // The row title of a type: its name and its dotted extensions in brackets.
    static QString typeLabel(const QString &utType);
    // The shown name of a type: its description, else its identifier.
    static QString typeName(const QString &utType);
    // The shown name of a heading: its own English name, kept as it is.
    static QString headingName(const QString &utType);
    // ".jpg / .jpeg", or "none".
    static QString extensionsText(const QString &utType);

    QComboBox *comboBox() const { return m_combo; }

private:
    void showCurrentType();

    ItemListManager *m_list;
    QComboBox *m_combo;
    QStandardItemModel *m_model;
};
