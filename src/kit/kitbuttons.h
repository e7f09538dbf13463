#pragma once
// Buttons with borrowed looks and small jobs:
//
// - BezelStyle / SWUIButton: the look of a desktop push button of a given
//   bezel (rounded, square, circular, the round help button, ...), painted
//   only; SWUIButton takes no input.
// - ButtonLikeNSButton: a real button drawn with such a bezel, with any
//   widget as its label on top (the label never takes the clicks).
// - PopoverHelpButton: the round help button, always 20 x 20, never takes
//   keyboard focus; a click toggles a JQPopover with content made by a
//   factory each time it opens.
// - ShowInFinderButton: a small borderless button that shows its files
//   selected in the file manager (FileReveal). It is enabled only while one of
//   its files exists, tested when it is shown, when its window becomes active
//   and when its URLs change (never while painting).
// - ButtonDismiss: a button that closes the dialog it sits in, with actions
//   before and after.
//
//     auto *help = new PopoverHelpButton([] { return new QLabel(UiText::tr("...")); });
//     auto *reveal = new ShowInFinderButton({ QUrl::fromLocalFile(path) }, QString());

#include <QAbstractButton>
#include <QPointer>
#include <QPushButton>
#include <QToolButton>
#include <QUrl>

#include <functional>

class JQPopover;
class PopoverPresenter;

// Raw values follow the desktop convention the layouts were drawn for.
enum class BezelStyle {
    Rounded = 1,
    RegularSquare = 2,
    Disclosure = 5,
    ShadowlessSquare = 6,
    Circular = 7,
    TexturedSquare = 8,
    HelpButton = 9,
    SmallSquare = 10,
    TexturedRounded = 11,
    RoundRect = 12,
    Recessed = 13,
    RoundedDisclosure = 14,
    Inline = 15,
};

// Paints the bezel of `style` into `rect`; `down` and `hovered` select the
// pressed and hover looks.
void paintBezel(QPainter *painter, const QWidget *widget, const QRect &rect, BezelStyle style,
    bool down = false, bool hovered = false);

class SWUIButton : public QWidget {
    Q_OBJECT

public:
    explicit SWUIButton(BezelStyle bezelStyle, QWidget *parent = nullptr);
    BezelStyle bezelStyle() const { return m_style; }
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    BezelStyle m_style;
};

class ButtonLikeNSButton : public QAbstractButton {
    Q_OBJECT

public:
    // `label` may be null (an empty label); the button takes ownership.
    ButtonLikeNSButton(std::function<void()> action, QWidget *label, BezelStyle bezelStyle,
        QWidget *parent = nullptr);

    BezelStyle bezelStyle() const { return m_style; }
    QWidget *label() const { return m_label; }
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;
    void enterEvent(QEnterEvent *event) override;
    void leaveEvent(QEvent *event) override;

private:
    BezelStyle m_style;
    QPointer<QWidget> m_label;
    bool m_hovered = false;
};

class PopoverHelpButton : public ButtonLikeNSButton {
    Q_OBJECT

public:
    static constexpr int Size = 20;

    // `anchorRect` in the button's coordinates; empty: the whole button.
    explicit PopoverHelpButton(std::function<QWidget *()> content,
        Qt::Edge arrowEdge = Qt::BottomEdge, const QRect &anchorRect = {},
        QWidget *parent = nullptr);

    bool isPresented() const;
    JQPopover *popover() const;

signals:
    void presentedChanged(bool presented);

private:
    PopoverPresenter *m_presenter;
};

class ShowInFinderButton : public QToolButton {
    Q_OBJECT

public:
    ShowInFinderButton(const QList<QUrl> &urls, const QString &title, QWidget *parent = nullptr);

    QList<QUrl> urls() const { return m_urls; }
    void setUrls(const QList<QUrl> &urls);
    QString title() const { return m_title; }

    // Re-tests whether one of the files exists and enables the button.
    void refreshEnabled();
    // In list order, stopping at the first file that exists.
    static bool anyExists(const QList<QUrl> &urls);

protected:
    void showEvent(QShowEvent *event) override;
    bool event(QEvent *event) override;

private:
    QList<QUrl> m_urls;
    QString m_title;
};

class ButtonDismiss : public QPushButton {
    Q_OBJECT

public:
    enum class Role { None, Cancel, Destructive };

    // `title` is shown as given (already translated).
    ButtonDismiss(const QString &title, Role role = Role::None,
        std::function<void()> willDismiss = {}, std::function<void()> onDismiss = {},
        QWidget *parent = nullptr);

    Role role() const { return m_role; }

private:
    void dismiss();

    Role m_role;
    std::function<void()> m_willDismiss;
    std::function<void()> m_onDismiss;
};
