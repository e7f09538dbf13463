#pragma once
// The text editor of a from-data rule of kind text: one new base name per
// line. The text is typed, pasted or loaded from one file (dropped on the
// editor or chosen in the open panel) while the editor is empty. A bottom bar
// holds the load and clear buttons, the font controls and the encoding used
// for loading. Files are read on a worker thread, so a large file never
// freezes the window; the result is stored only when the read succeeded and
// the text is still empty.

#include "editors/fromdata/fromdataframe.h"
#include "editors/fromdata/fromdataloading.h"
#include "editors/rulebinding.h"

#include <QAbstractListModel>
#include <QFutureWatcher>
#include <QPlainTextEdit>
#include <QWidget>

class QLabel;
class QListView;
class SettingsStore;

// The editing area: file URLs dropped or pasted never become text.
class FromDataPlainTextEdit : public QPlainTextEdit {
    Q_OBJECT

public:
    using QPlainTextEdit::QPlainTextEdit;
    // The text as stored: what the user sees, line breaks as LF, every other
    // character (no-break spaces included) as it is.
    QString storedText() const;

protected:
    bool canInsertFromMimeData(const QMimeData *source) const override;
    void insertFromMimeData(const QMimeData *source) override;
};

// The lines of a large text, for a list view; the text is kept whole and
// each line is cut out when it is shown.
class FromDataLinesModel : public QAbstractListModel {
    Q_OBJECT

public:
    explicit FromDataLinesModel(QObject *parent = nullptr);
    void setText(const QString &text);
    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;

private:
    QString m_text;
    QList<qsizetype> m_starts;
};

class FromDataTextEditor : public FromDataFrame {
    Q_OBJECT

public:
    // `store` holds the shared view settings (the standard settings when null).
    FromDataTextEditor(RuleBindingPtr binding, bool inFlowRow, SettingsStore *store = nullptr,
        QWidget *parent = nullptr);

    // Shows the rule's text and the enable states that follow from it;
    // writes nothing.
    void refresh(const RuleConfig &rule) override;

    // Loads a file into the rule's text (on a worker thread; loadFinished
    // tells the outcome). Does nothing while a load is under way.
    void loadTextFile(const QString &path);

    FromDataPlainTextEdit *textEdit() const { return m_edit; }
    // Shows a large text (read-only) in place of the editing area.
    QListView *largeTextView() const { return m_linesView; }
    FromDataLinesModel *largeTextModel() const { return m_lines; }

    // Whether a text is shown by the line list rather than the editing area.
    static bool isLargeText(const QString &text);
    static constexpr qsizetype kLargeTextChars = 1024 * 1024;
    static constexpr qsizetype kLargeTextLines = 20000;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    // The encoding picker too: it is closed while there is text.
    void updateStates() override;

private:
    QWidget *makeHint();
    void onEdited();
    void onLoaded();
    void showText(const QString &text);
    void applyFont() override;
    void updateHeight();

    FromDataPlainTextEdit *m_edit;
    QLabel *m_largeNote;
    FromDataLinesModel *m_lines;
    QListView *m_linesView;
    // The text the editor shows, as last stored or shown: a refresh that
    // brings the same text leaves the editor (cursor, undo steps) alone.
    QString m_shownText;
    QFutureWatcher<fromdata::TextLoad> m_watcher;
};
