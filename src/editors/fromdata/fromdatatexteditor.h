#pragma once
// The text editor of a from-data rule of kind text: one new base name per
// line. The text is typed, pasted or loaded from one file (dropped on the
// editor or chosen in the open panel) while the editor is empty. A bottom bar
// holds the load and clear buttons, the font controls and the encoding used
// for loading. Files are read on a worker thread, so a large file never
// freezes the window; the result is stored only when the read succeeded and
// the text is still empty.

#include "editors/fromdata/fromdataloading.h"
#include "editors/rulebinding.h"

#include <QAbstractListModel>
#include <QFutureWatcher>
#include <QPlainTextEdit>
#include <QWidget>

class BottomControlBar;
class QAbstractButton;
class ButtonFileImporter;
class FontSizeButton;
class FromDataDropFrame;
class FromDataViewSettings;
class MonospaceButton;
class QCheckBox;
class QLabel;
class QListView;
class QToolButton;
class SettingsStore;
class TextEncodingPicker;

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

class FromDataTextEditor : public QWidget {
    Q_OBJECT

public:
    // `store` holds the shared view settings (the standard settings when null).
    FromDataTextEditor(RuleBindingPtr binding, bool inFlowRow, SettingsStore *store = nullptr,
        QWidget *parent = nullptr);

    // Shows the rule's text and the enable states that follow from it;
    // writes nothing.
    void refresh(const RuleConfig &rule);

    // Loads a file into the rule's text (on a worker thread; loadFinished
    // tells the outcome). Does nothing while a load is under way.
    void loadTextFile(const QString &path);
    bool isLoading() const { return m_loading; }

    bool inFlowRow() const { return m_inFlowRow; }
    FromDataViewSettings *settings() const { return m_settings; }
    FromDataPlainTextEdit *textEdit() const { return m_edit; }
    QWidget *dropTarget() const;
    FromDataDropFrame *dropFrame() const { return m_dropFrame; }
    QAbstractButton *loadButton() const;
    QToolButton *clearButton() const { return m_clear; }
    TextEncodingPicker *encodingPicker() const { return m_picker; }
    QCheckBox *fitHeightToggle() const { return m_fitToggle; }
    QWidget *hint() const { return m_hint; }
    QLabel *messageLabel() const { return m_message; }
    // Shows a large text (read-only) in place of the editing area.
    QListView *largeTextView() const { return m_linesView; }
    FromDataLinesModel *largeTextModel() const { return m_lines; }

    // Whether a text is shown by the line list rather than the editing area.
    static bool isLargeText(const QString &text);
    static constexpr qsizetype kLargeTextChars = 1024 * 1024;
    static constexpr qsizetype kLargeTextLines = 20000;

signals:
    // A load ended: `stored` when the rule's text was replaced.
    void loadFinished(bool stored);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void buildHint();
    void onEdited();
    void onLoaded();
    void showText(const QString &text);
    void updateStates();
    void applyFont();
    void updateHeight();
    void showMessage(const QString &message);

    RuleBindingPtr m_binding;
    bool m_inFlowRow;
    FromDataViewSettings *m_settings;
    FromDataPlainTextEdit *m_edit;
    QWidget *m_area;
    QWidget *m_hint = nullptr;
    FromDataDropFrame *m_dropFrame;
    BottomControlBar *m_bar;
    ButtonFileImporter *m_load;
    QToolButton *m_clear;
    MonospaceButton *m_monospace;
    FontSizeButton *m_fontSize;
    TextEncodingPicker *m_picker;
    QCheckBox *m_fitToggle = nullptr;
    QLabel *m_message;
    QLabel *m_largeNote;
    FromDataLinesModel *m_lines;
    QListView *m_linesView;
    // The text the editor shows, as last stored or shown: a refresh that
    // brings the same text leaves the editor (cursor, undo steps) alone.
    QString m_shownText;
    bool m_isEmpty = true;
    bool m_loading = false;
    QFutureWatcher<fromdata::TextLoad> m_watcher;
};
