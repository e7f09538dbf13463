#pragma once
// The preview window of the Quick Look command: a small top-level window
// beside the main window showing the manager's current file: an image scaled
// to fit, the beginning of a text file, otherwise the file's icon and facts
// (name, kind, size, modification date, folder). The arrow keys and the two
// buttons page through the targets; Space, Esc and the close box close it.
// It opens and closes with the manager's current file and never takes the
// focus from the main window when it opens, so Space and Esc typed in the
// main window close it too (a text entry, button or list box with the focus
// keeps its Space).

#include <QDateTime>
#include <QFutureWatcher>
#include <QImage>
#include <QPointer>
#include <QUrl>
#include <QWidget>

class JQQuickLookManager;
class QLabel;
class QPlainTextEdit;
class QStackedWidget;
class QToolButton;

class QuickLookPreviewWindow : public QWidget {
    Q_OBJECT

public:
    // What the window shows for a file.
    enum class Kind { none, image, text, facts };
    Q_ENUM(Kind)

    struct Content {
        Kind kind = Kind::none;
        QUrl url;
        QImage image;
        QString text;
        QString mimeName;
        QString mimeComment;
        QString iconName;
        qint64 size = -1;
        QDateTime modified;
        bool isFolder = false;
        bool exists = false;
    };

    // The most of a text file that is read.
    static constexpr qint64 textLimit = 64 * 1024;
    // The longest side an image is decoded at.
    static constexpr int imageEdge = 1600;

    // `owner` is the main window (the preview goes away with it); the window
    // itself is top-level.
    QuickLookPreviewWindow(JQQuickLookManager *manager, QWidget *owner);
    ~QuickLookPreviewWindow() override;

    // What is shown now (after the load of the current file has finished).
    Kind kind() const { return m_content.kind; }
    QUrl shownUrl() const { return m_content.url; }
    QString shownText() const;
    bool isLoading() const { return m_loading; }

    // Reads a file the way the window shows it; any thread.
    static Content load(const QUrl &url);

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    bool closesOnKeyIn(const QWidget *receiver, const QKeyEvent *event) const;
    void targetChanged(const QUrl &url);
    void loaded();
    void present(const Content &content);
    void updateTitle();

    JQQuickLookManager *m_manager;
    QPointer<QWidget> m_owner;
    QLabel *m_title;
    QToolButton *m_previous;
    QToolButton *m_next;
    QStackedWidget *m_pages;
    QLabel *m_imageView;
    QPlainTextEdit *m_textView;
    QLabel *m_factsIcon;
    QLabel *m_factsText;
    QFutureWatcher<Content> m_watcher;
    quint64 m_generation = 0;
    bool m_loading = false;
    // The key whose shortcut stage closed the preview: its press is eaten
    // too, so it neither reaches a command nor the focused widget.
    int m_closingKey = 0;
    Content m_content;
    QImage m_image;
};
