#pragma once
// The export sheet: the user picks and orders the columns, the header line and
// the text encoding, and saves. Saving generates the bytes (the model's work),
// then opens the save dialog and writes the chosen file; encoding problems, a
// failed generation, a failed write and the finished export are told in
// alerts. The sheet is tied to GlobalDataModel's "export settings" flag: the
// flag going down closes it, and every way of closing lowers the flag.
// While a generation runs nothing closes it.

#include "engine/appservices.h"
#include "engine/items/columnsetting.h"
#include "rules/textio/textencoding.h"

#include <QDialog>
#include <QFileDialog>
#include <QMessageBox>
#include <QPointer>

class ExportColumnListModel;
class ExportColumnListView;
class QCheckBox;
class QLabel;
class QPushButton;
class TextEncodingPicker;

class ExportCSVSheet : public QDialog {
    Q_OBJECT

public:
    // The save dialog's file name before the user changes it; the ".csv"
    // extension is added to it.
    static QString defaultFileName();

    ExportCSVSheet(const AppServices &services, QWidget *parent = nullptr);

    // Makes a sheet that deletes itself when it closes, and opens it.
    static ExportCSVSheet *present(const AppServices &services, QWidget *parent);

    TextEncodingPreference textEncoding() const;
    void setTextEncoding(TextEncodingPreference encoding);

    // What the rows and the save button do.
    void setColumnExported(ColumnSetting::ColumnType type, bool on);
    void moveTargetColumns(int from, int toOffset);
    void chooseDestination();
    void exportWithUTF8();

    // The alert on screen, if any, and the save dialog while it is open.
    QMessageBox *currentAlert() const { return m_alert; }
    QFileDialog *saveDialog() const { return m_saveDialog; }

    void done(int result) override;

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void generate(TextEncodingPreference encoding);
    void updateBusyState();
    void placeOverlay();
    void showGenerationErrorIfAny();
    void showEncodingIssueIfAny();
    void openSaveDialog();
    void handleExportCompletion(const QString &path, const std::optional<QString> &failure);
    void closeAfterCompletion();
    QMessageBox *makeAlert(const QString &objectName, const QString &title, const QString &text);

    AppServices m_services;
    ExportColumnListModel *m_columns = nullptr;
    ExportColumnListView *m_columnList = nullptr;
    QWidget *m_content = nullptr;
    QCheckBox *m_includeHeader = nullptr;
    TextEncodingPicker *m_encodingPicker = nullptr;
    QPushButton *m_cancel = nullptr;
    QPushButton *m_save = nullptr;
    QWidget *m_overlay = nullptr;
    QPointer<QMessageBox> m_alert;
    QPointer<QFileDialog> m_saveDialog;
};
