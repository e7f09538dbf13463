#pragma once
// The folder-access panel over the item table: while the checks find folders
// that cannot be written, it says so, explains how to grant access and lists
// the folders, each with a button that opens the folder panel on it and one
// that shows it in the file manager.

#include <QFrame>
#include <QList>
#include <QUrl>

class JQSandBoxManager;
class QFileDialog;
class QVBoxLayout;
class RenameManager;

class PermissionRow : public QWidget {
    Q_OBJECT

public:
    PermissionRow(const QUrl &url, RenameManager *rename, JQSandBoxManager *sandbox,
        QWidget *parent = nullptr);

    QUrl url() const { return m_url; }
    bool isPresented() const { return m_isPresented; }
    // Opens the folder panel on the row's folder (the grant button's action).
    QFileDialog *presentImporter();

    // The path as shown: standardized, not percent-encoded, without one
    // trailing "/" (the root stays "/").
    static QString displayPath(const QUrl &url);
    // Folders for which the panel offers no grant.
    static bool isRestrictedFolder(const QUrl &url);

private:
    QUrl m_url;
    RenameManager *m_rename;
    JQSandBoxManager *m_sandbox;
    bool m_isPresented = false;
};

class PermissionCaution : public QFrame {
    Q_OBJECT

public:
    PermissionCaution(RenameManager *rename, JQSandBoxManager *sandbox, QWidget *parent = nullptr);

    QList<PermissionRow *> rows() const;

private:
    void rebuildRows();

    RenameManager *m_rename;
    JQSandBoxManager *m_sandbox;
    QWidget *m_listBox;
    QVBoxLayout *m_listLayout;
};
