#pragma once
// The open panel of the main window: picks files and folders together,
// several at once, in one dialog. Qt's own dialog chooses either files or
// folders, so this one is ours: a folder view over QFileSystemModel with a
// location field that takes typed paths.
//
// Typing: a path (absolute, "~/…" or relative to the folder shown) or several
// in double quotation marks, then Enter or "開く", chooses them; a folder path
// ending in "/" shows that folder instead. With the field empty, "開く"
// chooses the selected entries in the order shown.

#include <QDialog>
#include <QStringList>

class QFileSystemModel;
class QLabel;
class QLineEdit;
class QPushButton;
class QTreeView;

class OpenPanel : public QDialog {
    Q_OBJECT

public:
    explicit OpenPanel(QWidget *parent = nullptr, const QString &startFolder = QString());

    // The chosen paths, in order, once the panel was accepted.
    QStringList selectedPaths() const { return m_selected; }
    QString currentFolder() const { return m_folder; }
    void setCurrentFolder(const QString &folder);

    // Splits the field's text into paths resolved against `base`.
    static QStringList parseTypedPaths(const QString &text, const QString &base);

    void accept() override;

private:
    void chooseFromField();
    void chooseFromSelection();
    void activate(const QModelIndex &index);
    void updateOpenEnabled();

    QFileSystemModel *m_model;
    QTreeView *m_view;
    QLineEdit *m_field;
    QLabel *m_folderLabel;
    QLabel *m_message;
    QPushButton *m_open;
    QString m_folder;
    QStringList m_selected;
};
