/*
 * Builds the placeholder once from its three texts and keeps the symbol's name, so the symbol
 * pixmap and the dimmed description colour can be made again from the theme whenever the palette
 * changes.
 */
#include "editors/contentunavailableview.h"

#include "kit/fontroles.h"
#include "kit/symbols.h"
#include "kit/themecolors.h"

#include <QEvent>
#include <QLabel>
#include <QVBoxLayout>

ContentUnavailableView::ContentUnavailableView(
    const QString &title, const QString &symbolName, const QString &description, QWidget *parent)
    : QWidget(parent)
    , m_symbolName(symbolName)
    , m_symbol(new QLabel(this))
    , m_title(new QLabel(title, this))
    , m_description(new QLabel(description, this))
{
    setObjectName(QStringLiteral("contentUnavailable"));
    m_symbol->setObjectName(QStringLiteral("unavailableSymbol"));
    m_symbol->setProperty("symbolName", symbolName);
    m_symbol->setAlignment(Qt::AlignCenter);
    m_title->setObjectName(QStringLiteral("unavailableTitle"));
    m_title->setAlignment(Qt::AlignCenter);
    // The role font is set first and then bolded, so the bold keeps the role's size.
    m_title->setFont(roleFont(FontRole::Title2));
    QFont bold = m_title->font();
    bold.setBold(true);
    m_title->setFont(bold);
    m_description->setObjectName(QStringLiteral("unavailableDescription"));
    m_description->setAlignment(Qt::AlignCenter);
    m_description->setWordWrap(true);
    m_description->setVisible(!description.isEmpty());

    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(24, 24, 24, 24);
    // Equal stretches above and below keep the labels centred vertically however tall the pane is.
    column->addStretch(1);
    column->addWidget(m_symbol);
    column->addWidget(m_title);
    column->addWidget(m_description);
    column->addStretch(1);
    setAccessibleName(title);
    setAccessibleDescription(description);
    paintSymbol();
}

QString ContentUnavailableView::title() const
{
    return m_title->text();
}

QString ContentUnavailableView::description() const
{
    return m_description->text();
}

void ContentUnavailableView::changeEvent(QEvent *event)
{
    // The colours come from ThemeColors at the time of the call, so a switch of appearance redraws
    // the symbol and description in the new secondary text colour.
    if (event->type() == QEvent::PaletteChange)
        paintSymbol();
    QWidget::changeEvent(event);
}

void ContentUnavailableView::paintSymbol()
{
    // The description gets a copy of its palette with only WindowText replaced; the symbol is
    // drawn at a fixed 44 by 44 in the same colour.
    QPalette dimmed = m_description->palette();
    dimmed.setColor(QPalette::WindowText, ThemeColors::secondaryText());
    m_description->setPalette(dimmed);
    m_symbol->setPixmap(Symbols::pixmap(m_symbolName, QSize(44, 44), ThemeColors::secondaryText()));
}
