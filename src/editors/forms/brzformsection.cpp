/*
 * Builds form sections as a header, hidden until given text, above a framed box holding a
 * QFormLayout, and stacks them in a scroll area. The grouped state only switches the box's frame,
 * background and margins; rows and their visibility go straight to the form layout. BRZForm keeps
 * a list of the sections in the order added.
 */
#include "editors/forms/brzformsection.h"

#include "kit/wheelguard.h"

#include <QFormLayout>
#include <QLabel>
#include <QVBoxLayout>

BRZFormSection::BRZFormSection(QWidget *parent)
    : QFrame(parent)
    , m_header(new QLabel(this))
    , m_box(new QFrame(this))
    , m_rows(new QFormLayout(m_box))
{
    setObjectName(QStringLiteral("formSection"));
    m_header->setObjectName(QStringLiteral("formSectionHeader"));
    m_header->setVisible(false);
    QFont headerFont = m_header->font();
    headerFont.setBold(true);
    m_header->setFont(headerFont);
    m_box->setObjectName(QStringLiteral("formSectionBox"));
    m_rows->setLabelAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    m_rows->setFieldGrowthPolicy(QFormLayout::ExpandingFieldsGrow);
    m_rows->setRowWrapPolicy(QFormLayout::DontWrapRows);

    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(4);
    column->addWidget(m_header);
    column->addWidget(m_box);
    // Applies the grouped look at once; the member's default value alone draws nothing.
    setGrouped(true);
}

void BRZFormSection::setHeader(const QString &header)
{
    m_header->setText(header);
    m_header->setVisible(!header.isEmpty());
}

QString BRZFormSection::header() const
{
    return m_header->text();
}

void BRZFormSection::setGrouped(bool grouped)
{
    m_grouped = grouped;
    if (grouped) {
        m_box->setFrameShape(QFrame::StyledPanel);
        m_box->setAutoFillBackground(true);
        m_box->setBackgroundRole(QPalette::Base);
        // Only grouped boxes get inner margins and the Base background; plain rows sit flush with
        // the card around them.
        m_rows->setContentsMargins(10, 8, 10, 8);
    } else {
        m_box->setFrameShape(QFrame::NoFrame);
        m_box->setAutoFillBackground(false);
        m_rows->setContentsMargins(0, 0, 0, 0);
    }
}

void BRZFormSection::addRow(const QString &label, QWidget *field)
{
    // A long row title (in English) takes a second line rather than push
    // its control past the pane.
    auto *title = new QLabel(label, m_box);
    title->setWordWrap(true);
    // The buddy points the label's mnemonic and accessibility at the field.
    title->setBuddy(field);
    m_rows->addRow(title, field);
}

void BRZFormSection::addRow(QWidget *field)
{
    m_rows->addRow(field);
}

void BRZFormSection::setRowVisible(QWidget *field, bool visible)
{
    m_rows->setRowVisible(field, visible);
}

// isHidden() reports only an explicit hide, so a row reads as shown even while the whole section
// is off screen.
bool BRZFormSection::isRowVisible(QWidget *field) const
{
    // The layout hides the row's widgets; the field tells for the whole row.
    return !field->isHidden();
}

BRZForm::BRZForm(QWidget *parent)
    : QScrollArea(parent)
{
    setObjectName(QStringLiteral("brzForm"));
    // The content follows the viewport's width, so only height scrolls.
    setWidgetResizable(true);
    setFrameShape(QFrame::NoFrame);
    auto *content = new QWidget(this);
    content->setObjectName(QStringLiteral("brzFormContent"));
    m_column = new QVBoxLayout(content);
    m_column->setContentsMargins(12, 12, 12, 12);
    m_column->setSpacing(14);
    // The stretch stays the last item so sections gather at the top; addSection() inserts before
    // it.
    m_column->addStretch(1);
    setWidget(content);
    WheelGuard::install(this);
}

void BRZForm::addSection(QWidget *section)
{
    // Before the closing stretch.
    m_column->insertWidget(m_column->count() - 1, section);
    m_sections.append(section);
}
