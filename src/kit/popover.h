#pragma once
// The one popover of the interface: a frame shown as a Qt::Popup next to an
// anchor widget, with an arrow on the side that faces the anchor, pointing at
// the anchor's middle. It closes on a click outside it or on Esc and then
// emits closed(). It owns the content set on it and nothing else; it is not deleted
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
#include <optional>

class QPainterPath;

class JQPopover : public QFrame {
    Q_OBJECT

public:
    explicit JQPopover(QWidget *parent = nullptr);

    // Takes ownership; a previous content is deleted.
    void setContent(QWidget *content);
    QWidget *content() const { return m_content; }

    // Shows the popover on `edge` of `anchorRect` (in anchor coordinates; an
    // empty rect means the whole anchor). It stays inside the anchor's window
    // (on the screen, along an axis where the window is too small for it):
    // when that side has no room it goes to the opposite side, then below or
    // above (beside, for a popover asked for below or above), and it slides
    // along the anchor's edge as far as needed, its arrow still pointing at
    // the anchor.
    void showAt(QWidget *anchor, const QRect &anchorRect = {}, Qt::Edge edge = Qt::BottomEdge);

    // The edge of the anchor actually used by the last showAt().
    Qt::Edge shownEdge() const { return m_shownEdge; }
    // The tip of the arrow, in the popover's coordinates.
    QPoint arrowTip() const;

    // How far the arrow stands out of the popover's body.
    static constexpr int kArrowDepth = 8;

signals:
    void closed();

protected:
    void hideEvent(QHideEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    // Room for the arrow on the side that faces the anchor, or none.
    void setArrowSide(std::optional<Qt::Edge> shownEdge);
    QRect bodyRect() const;
    void updateShape();
    // The body with its rounded corners and the arrow, `inset` inside the
    // window's edges.
    QPainterPath outline(qreal inset) const;

    QPointer<QWidget> m_content;
    QPointer<QWidget> m_anchor;
    QRect m_anchorGlobalRect;
    Qt::Edge m_shownEdge = Qt::BottomEdge;
    std::optional<Qt::Edge> m_arrowSide;
    // Where the arrow's tip is along the popover's side, from its top or left.
    int m_arrowAt = 0;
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
