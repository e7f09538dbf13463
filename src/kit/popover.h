#pragma once
// The one popover of the interface: a frame shown as a Qt::Popup next to an
// anchor widget. It closes on a click outside it or on Esc and then emits
// closed(). It owns the content set on it and nothing else; it is not deleted
// when it closes, so a caller may show it again (or set Qt::WA_DeleteOnClose).
//
//     auto *popover = new JQPopover(button);
//     popover->setContent(new ExplanationView);
//     popover->showAt(button);                       // below the button, centred
//     popover->showAt(table->viewport(), cellRect, Qt::RightEdge);
//
// A click on the anchor itself while the popover is open only closes it, so a
// button that toggles its popover does not reopen it at once.
//
// PopoverButton is a tool button that toggles a popover whose content a
// factory makes each time it opens (the popover is deleted when it closes):
//
//     auto *button = new PopoverButton(Symbols::icon("ellipsis.circle"), QString(),
//         [this] { return makeThumbnailSizeBox(); });

#include <QFrame>
#include <QPointer>
#include <QToolButton>

#include <functional>

class JQPopover : public QFrame {
    Q_OBJECT

public:
    explicit JQPopover(QWidget *parent = nullptr);

    // Takes ownership; a previous content is deleted.
    void setContent(QWidget *content);
    QWidget *content() const { return m_content; }

    // Shows the popover on `edge` of `anchorRect` (in anchor coordinates; an
    // empty rect means the whole anchor). When the screen has no room on that
    // side it goes to the opposite side; it is always kept on the screen.
    void showAt(QWidget *anchor, const QRect &anchorRect = {}, Qt::Edge edge = Qt::BottomEdge);

    // The edge actually used by the last showAt().
    Qt::Edge shownEdge() const { return m_shownEdge; }

signals:
    void closed();

protected:
    void hideEvent(QHideEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;

private:
    QPointer<QWidget> m_content;
    QPointer<QWidget> m_anchor;
    QRect m_anchorGlobalRect;
    Qt::Edge m_shownEdge = Qt::BottomEdge;
};

// Opens and closes a popover for one anchor widget; shared by the buttons
// that toggle a popover.
class PopoverPresenter : public QObject {
    Q_OBJECT

public:
    PopoverPresenter(QWidget *anchor, std::function<QWidget *()> content,
        Qt::Edge edge = Qt::BottomEdge, const QRect &anchorRect = {});

    bool isPresented() const { return !m_popover.isNull() && m_popover->isVisible(); }
    JQPopover *popover() const { return m_popover; }
    void setContentFactory(std::function<QWidget *()> content) { m_content = std::move(content); }

    void toggle();
    void present();
    void dismiss();

signals:
    void presentedChanged(bool presented);

private:
    QWidget *m_anchor;
    std::function<QWidget *()> m_content;
    Qt::Edge m_edge;
    QRect m_anchorRect;
    QPointer<JQPopover> m_popover;
};

class PopoverButton : public QToolButton {
    Q_OBJECT

public:
    PopoverButton(const QIcon &icon, const QString &text, std::function<QWidget *()> content,
        Qt::Edge arrowEdge = Qt::BottomEdge, QWidget *parent = nullptr);

    bool isPresented() const { return m_presenter->isPresented(); }
    PopoverPresenter *presenter() const { return m_presenter; }

signals:
    void presentedChanged(bool presented);

private:
    PopoverPresenter *m_presenter;
};
