/*
 * Builds a row of a 28-pixel image label and a wrapping description above a divider. refresh
 * compares the new text, image name and tint with what is shown and touches only what differs.
 * paintImage renders the symbol at the label's size in the kind's colour, and does so again on
 * each palette change.
 */
#include "editors/ruleheaderview.h"

#include "editors/forms/brzformsection.h"
#include "kit/divider.h"
#include "kit/symbols.h"
#include "rules/uitext.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

RuleHeaderView::RuleHeaderView(QWidget *parent)
    : QWidget(parent)
    , m_image(new QLabel(this))
    , m_description(new QLabel(this))
{
    setObjectName(QStringLiteral("ruleHeader"));
    m_image->setObjectName(QStringLiteral("ruleHeaderImage"));
    m_image->setFixedSize(28, 28);
    m_image->setAlignment(Qt::AlignCenter);
    m_description->setObjectName(QStringLiteral("ruleHeaderDescription"));
    m_description->setWordWrap(true);
    // Plain text, so a description is shown as typed and never read as markup.
    m_description->setTextFormat(Qt::PlainText);

    auto *row = new QHBoxLayout;
    row->setSpacing(8);
    row->addWidget(m_image, 0, Qt::AlignVCenter);
    row->addWidget(m_description, 1, Qt::AlignVCenter);
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(16, 12, 16, 0);
    column->addLayout(row);
    column->addWidget(makeDivider(this));
}

QString RuleHeaderView::descriptionFor(const RuleConfig &rule)
{
    // A built-in template's description is a translation key; a description
    // of the user's own has no entry and shows as written.
    if (!rule.usersDecription.isEmpty())
        return UiText::tr(rule.usersDecription.toUtf8().constData());
    // An empty own description falls back to the kind's description text.
    return rulekind::descriptionText(rule.kind);
}

void RuleHeaderView::refresh(const RuleConfig &rule)
{
    const QString text = descriptionFor(rule);
    if (m_description->text() != text)
        m_description->setText(text);
    const RuleConfig::Image image = rule.image();
    const QColor tint = rulekind::color(rule.kind);
    // When the name and tint are unchanged, the pixmap is not rendered again.
    if (image.name == m_imageName && tint == m_tint)
        return;
    m_imageName = image.name;
    m_tint = tint;
    m_image->setProperty("symbolName", m_imageName);
    m_image->setAccessibleName(m_imageName);
    paintImage();
}

QString RuleHeaderView::descriptionText() const
{
    return m_description->text();
}

void RuleHeaderView::changeEvent(QEvent *event)
{
    // A palette change repaints the symbol with the stored name and tint.
    if (event->type() == QEvent::PaletteChange)
        paintImage();
    QWidget::changeEvent(event);
}

void RuleHeaderView::paintImage()
{
    // An empty image name renders nothing and leaves any earlier pixmap in place.
    if (!m_imageName.isEmpty())
        m_image->setPixmap(Symbols::pixmap(m_imageName, QSize(28, 28), m_tint));
}
