#pragma once
// What the problem mark of a row opens: the item's state with its symbol,
// the full path and a button that reveals the item in the file manager; or,
// while checks are off, why the item was not checked.

#include "engine/items/itemstatus.h"

#include <QLabel>
#include <QWidget>

#include <memory>

class QTextDocument;
struct ItemModel;

// A text of the popover that wraps up to a number of lines and, when it
// needs more, ends its last line in "…". text() and the accessible name stay
// the whole text, which is the tooltip while it is shortened. Plain text or
// Markdown (for the bold words of an explanation).
class LineLimitedLabel : public QLabel {
    Q_OBJECT
    Q_PROPERTY(bool elided READ isElided)
    Q_PROPERTY(QString shownText READ shownText)
    Q_PROPERTY(int shownLines READ shownLines)

public:
    LineLimitedLabel(const QString &text, Qt::TextFormat format, int maximumLines,
        int preferredWidth, QWidget *parent = nullptr);

    // At the current width.
    bool isElided() const;
    QString shownText() const;
    int shownLines() const;

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    struct Shown {
        int width = -1;
        std::shared_ptr<QTextDocument> document;
        bool elided = false;
    };
    const Shown &shownAt(int width) const;
    std::unique_ptr<QTextDocument> makeDocument(int width) const;
    void updateToolTip();

    int m_maximumLines;
    int m_preferredWidth;
    mutable Shown m_shown;
};

class MarkPopoverContent : public QWidget {
    Q_OBJECT
    Q_PROPERTY(QString symbolName READ symbolName CONSTANT)

public:
    MarkPopoverContent(
        const ItemModel &item, ItemStatus status, bool unchecked, QWidget *parent = nullptr);

    QString symbolName() const { return m_symbolName; }

signals:
    void revealRequested();

private:
    QString m_symbolName;
};
