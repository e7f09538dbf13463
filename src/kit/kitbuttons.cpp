/*
 * Paints desktop-style button bezels and builds small buttons on them. paintBezel is the single
 * painter: SWUIButton calls it with no pressed or hover state, while ButtonLikeNSButton passes
 * isDown() and a hover flag it keeps from its enter and leave events. PopoverHelpButton creates a
 * PopoverPresenter anchored on itself, routes its clicks to toggle() and forwards
 * presentedChanged. ShowInFinderButton re-tests its URLs at construction, on setUrls, on show and
 * on window activation. ButtonDismiss finishes its window's dialog, or closes a plain window,
 * between its two optional callbacks.
 */
#include "kit/kitbuttons.h"

#include "kit/filereveal.h"
#include "kit/fontroles.h"
#include "kit/popover.h"
#include "kit/symbols.h"
#include "rules/sharedhelpers.h"
#include "rules/uitext.h"

#include <QDialog>
#include <QEnterEvent>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QPainter>
#include <QPainterPath>
#include <QStyleOptionButton>

// Three looks: HelpButton and Circular paint a filled circle; Recessed, Inline and RoundRect paint
// a translucent pill; every other style falls through to the widget's own QStyle command-button
// panel.
void paintBezel(QPainter *painter, const QWidget *widget, const QRect &rect, BezelStyle style,
    bool down, bool hovered)
{
    const QPalette &pal = widget->palette();
    const bool enabled = widget->isEnabled();
    // save() and restore() keep the antialiasing, pen, brush and font set here out of the caller's
    // painter.
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    switch (style) {
    case BezelStyle::HelpButton:
    case BezelStyle::Circular: {
        // The diameter is the shorter side less one, and the half-pixel offset puts the 1-pixel
        // pen on pixel centres; a 20 x 22 rect gives side 19 and an 18 x 18 circle at (x + 1.0, y
        // + 2.0).
        const int side = qMin(rect.width(), rect.height()) - 1;
        const QRectF circle(rect.x() + (rect.width() - side) / 2.0 + 0.5,
            rect.y() + (rect.height() - side) / 2.0 + 0.5, side - 1, side - 1);
        QColor fill = pal.color(QPalette::Button);
        // Pressed darkens the fill by 15% and hover lightens it by 5%; pressed wins when both
        // hold.
        if (down)
            fill = fill.darker(115);
        else if (hovered)
            fill = fill.lighter(105);
        painter->setPen(QPen(pal.color(QPalette::Mid), 1));
        painter->setBrush(fill);
        painter->drawEllipse(circle);
        if (style == BezelStyle::HelpButton) {
            QFont font = widget->font();
            font.setBold(true);
            // The "?" scales with the circle at 62% of its height, never below 8 pixels; an
            // 18-pixel circle gives int(11.16) = 11.
            font.setPixelSize(qMax(8, int(circle.height() * 0.62)));
            painter->setFont(font);
            painter->setPen(
                pal.color(enabled ? QPalette::Active : QPalette::Disabled, QPalette::ButtonText));
            painter->drawText(circle, Qt::AlignCenter, QStringLiteral("?"));
        }
        break;
    }
    case BezelStyle::Recessed:
    case BezelStyle::Inline:
    case BezelStyle::RoundRect: {
        // Recessed has no resting look: nothing is drawn until it is hovered or pressed.
        if (style == BezelStyle::Recessed && !down && !hovered)
            break;
        QColor fill = pal.color(QPalette::Mid);
        // Alpha 0.45 while pressed, 0.25 otherwise, which for Inline and RoundRect includes the
        // resting state.
        fill.setAlphaF(down ? 0.45f : 0.25f);
        painter->setPen(Qt::NoPen);
        painter->setBrush(fill);
        // A radius of half the height makes both ends fully round.
        const qreal radius = rect.height() / 2.0;
        painter->drawRoundedRect(QRectF(rect).adjusted(0.5, 0.5, -0.5, -0.5), radius, radius);
        break;
    }
    default: {
        QStyleOptionButton option;
        option.initFrom(widget);
        option.rect = rect;
        if (down)
            option.state |= QStyle::State_Sunken;
        else
            option.state |= QStyle::State_Raised;
        if (hovered)
            option.state |= QStyle::State_MouseOver;
        widget->style()->drawPrimitive(QStyle::PE_PanelButtonCommand, &option, painter, widget);
        break;
    }
    }
    painter->restore();
}

SWUIButton::SWUIButton(BezelStyle bezelStyle, QWidget *parent)
    : QWidget(parent)
    , m_style(bezelStyle)
{
    // Paint only: mouse events pass through to whatever lies beneath, and it never takes focus.
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setFocusPolicy(Qt::NoFocus);
}

// Fixed hints, not measured from any content.
QSize SWUIButton::sizeHint() const
{
    if (m_style == BezelStyle::HelpButton || m_style == BezelStyle::Circular)
        return { 20, 20 };
    return { 60, 22 };
}

void SWUIButton::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    paintBezel(&painter, this, rect(), m_style);
}

ButtonLikeNSButton::ButtonLikeNSButton(
    std::function<void()> action, QWidget *label, BezelStyle bezelStyle, QWidget *parent)
    : QAbstractButton(parent)
    , m_style(bezelStyle)
    , m_label(label)
{
    setAttribute(Qt::WA_Hover);
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(6, 2, 6, 2);
    if (label) {
        // The label ignores the mouse so every click inside the bezel lands on the button itself.
        label->setAttribute(Qt::WA_TransparentForMouseEvents);
        layout->addWidget(label, 0, Qt::AlignCenter);
    }
    // With an empty action nothing is connected here; PopoverHelpButton passes none and connects
    // clicked on its own.
    if (action)
        connect(this, &QAbstractButton::clicked, this, [action] { action(); });
}

QSize ButtonLikeNSButton::sizeHint() const
{
    if (m_style == BezelStyle::HelpButton || m_style == BezelStyle::Circular)
        return { 20, 20 };
    QSize hint = layout() ? layout()->sizeHint() : QSize();
    // The label's layout hint with a floor of 24 x 22; a hint of 12 x 30 becomes 24 x 30.
    return hint.expandedTo({ 24, 22 });
}

void ButtonLikeNSButton::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    paintBezel(&painter, this, rect(), m_style, isDown(), m_hovered);
}

void ButtonLikeNSButton::enterEvent(QEnterEvent *event)
{
    // m_hovered feeds paintBezel's hover look; update() repaints with it.
    m_hovered = true;
    update();
    QAbstractButton::enterEvent(event);
}

void ButtonLikeNSButton::leaveEvent(QEvent *event)
{
    m_hovered = false;
    update();
    QAbstractButton::leaveEvent(event);
}

PopoverHelpButton::PopoverHelpButton(std::function<QWidget *()> content, Qt::Edge arrowEdge,
    const QRect &anchorRect, QWidget *parent)
    : ButtonLikeNSButton({}, nullptr, BezelStyle::HelpButton, parent)
    , m_presenter(new PopoverPresenter(this, std::move(content), arrowEdge, anchorRect))
{
    setObjectName(QStringLiteral("popoverHelpButton"));
    setFixedSize(Size, Size);
    setFocusPolicy(Qt::NoFocus);
    setAccessibleName(UiText::tr("ヘルプ"));
    // Each click toggles: open if closed, close if open.
    connect(this, &QAbstractButton::clicked, m_presenter, &PopoverPresenter::toggle);
    connect(m_presenter, &PopoverPresenter::presentedChanged, this,
        &PopoverHelpButton::presentedChanged);
}

bool PopoverHelpButton::isPresented() const
{
    return m_presenter->isPresented();
}

JQPopover *PopoverHelpButton::popover() const
{
    return m_presenter->popover();
}

ShowInFinderButton::ShowInFinderButton(
    const QList<QUrl> &urls, const QString &title, QWidget *parent)
    : QToolButton(parent)
    , m_urls(urls)
    , m_title(title)
{
    setObjectName(QStringLiteral("showInFinderButton"));
    setAutoRaise(true);
    setFocusPolicy(Qt::NoFocus);
    setFont(roleFont(FontRole::Subheadline));
    setIconSize({ 14, 14 });
    setIcon(Symbols::icon(QStringLiteral("arrow.forward.circle.fill")));
    setText(title);
    // With an empty title the button shows only its icon, and the accessible name falls back to
    // the tooltip text.
    setToolButtonStyle(title.isEmpty() ? Qt::ToolButtonIconOnly : Qt::ToolButtonTextBesideIcon);
    const QString help
        = localizedText(QStringLiteral("Finderで表示"), QStringLiteral("Show in Finder"));
    setToolTip(help);
    setAccessibleName(title.isEmpty() ? help : title);
    // The lambda reads m_urls at click time, so URLs set later by setUrls are the ones revealed.
    connect(this, &QToolButton::clicked, this, [this] { FileReveal::reveal(m_urls); });
    refreshEnabled();
}

void ShowInFinderButton::setUrls(const QList<QUrl> &urls)
{
    m_urls = urls;
    refreshEnabled();
}

// Only local-file URLs count; remote URLs and an empty list yield false, which disables the
// button.
bool ShowInFinderButton::anyExists(const QList<QUrl> &urls)
{
    for (const QUrl &url : urls) {
        if (url.isLocalFile() && QFileInfo::exists(url.toLocalFile()))
            return true;
    }
    return false;
}

void ShowInFinderButton::refreshEnabled()
{
    setEnabled(anyExists(m_urls));
}

void ShowInFinderButton::showEvent(QShowEvent *event)
{
    // Re-tested on every show, since files may appear or vanish while the button is hidden.
    refreshEnabled();
    QToolButton::showEvent(event);
}

bool ShowInFinderButton::event(QEvent *event)
{
    // Qt hands a window's activation down to its children as WindowActivate.
    if (event->type() == QEvent::WindowActivate)
        refreshEnabled();
    return QToolButton::event(event);
}

ButtonDismiss::ButtonDismiss(const QString &title, Role role, std::function<void()> willDismiss,
    std::function<void()> onDismiss, QWidget *parent)
    : QPushButton(title, parent)
    , m_role(role)
    , m_willDismiss(std::move(willDismiss))
    , m_onDismiss(std::move(onDismiss))
{
    // Not auto-default, so gaining focus inside a dialog does not make it the button that Return
    // presses.
    setAutoDefault(false);
    connect(this, &QPushButton::clicked, this, &ButtonDismiss::dismiss);
}

void ButtonDismiss::dismiss()
{
    // Closing may delete the dialog and this button with it.
    const auto after = m_onDismiss;
    if (m_willDismiss)
        m_willDismiss();
    // Cancel rejects the dialog; None and Destructive both accept it. Outside a dialog the
    // top-level window is closed, unless the button is itself the top level, in which case nothing
    // closes.
    QWidget *top = window();
    if (auto *dialog = qobject_cast<QDialog *>(top))
        dialog->done(m_role == Role::Cancel ? QDialog::Rejected : QDialog::Accepted);
    else if (top && top != this)
        top->close();
    // Runs from the local copy taken before closing.
    if (after)
        after();
}
