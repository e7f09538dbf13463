/*
 * Builds the position picker in one of two layouts: compact, a titled row with an edge pop-up and
 * the index stepper, or sectioned, a form section with edge radio buttons and the same stepper.
 * The constructor creates either the pop-up or the radio group, and the methods check each before
 * using it. The chosen edge is kept in m_position; user choices emit positionEdited, and the
 * stepper's edits are passed on as insertIndexEdited. setPosition() shows an edge without
 * emitting.
 */
#include "editors/forms/brzpickerposition.h"

#include "editors/forms/brzformsection.h"
#include "editors/forms/brzintegerfield.h"
#include "editors/forms/brzstepper.h"
#include "kit/optionbuttons.h"
#include "rules/uitext.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// The index runs from 1 to 999 in both layouts.
constexpr qint64 lowestIndex = 1;
constexpr qint64 highestIndex = 999;

} // namespace

BRZPickerPosition::BRZPickerPosition(
    const QString &title, EditorLayout editorLayout, QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("pickerPosition"));
    const QString fromStart = UiText::tr("先頭から");
    const QString fromEnd = UiText::tr("末尾から");
    const QString positionTitle = UiText::tr("位置");
    m_index = new BRZStepper(positionTitle, lowestIndex, highestIndex, UiText::tr("文字目"), true);
    m_index->setObjectName(QStringLiteral("positionIndex"));
    connect(m_index, &BRZStepper::valueEdited, this, &BRZPickerPosition::insertIndexEdited);

    if (editorLayout == EditorLayout::compact) {
        auto *row = new QHBoxLayout(this);
        row->setContentsMargins(0, 0, 0, 0);
        auto *label = new QLabel(title, this);
        label->setObjectName(QStringLiteral("positionTitle"));
        // A long title (in English) wraps rather than widen the card.
        label->setWordWrap(true);
        m_popUp = new QComboBox(this);
        m_popUp->setObjectName(QStringLiteral("positionEdge"));
        m_popUp->setAccessibleName(title);
        // Each item carries its edge as int data, which maps rows to edges both ways.
        m_popUp->addItem(fromStart, int(HorizontalEdge::leading));
        m_popUp->addItem(fromEnd, int(HorizontalEdge::trailing));
        label->setBuddy(m_popUp);
        // Outside a form the field's title stands in it as a prompt.
        m_index->field()->setPlaceholderText(positionTitle);
        // Narrow, but never narrower than its field, arrows and unit.
        m_index->setMaximumWidth(std::max(120, m_index->minimumSizeHint().width()));
        m_index->setParent(this);
        row->addWidget(label);
        row->addWidget(m_popUp);
        row->addWidget(m_index);
        row->addStretch(1);
        // activated fires on user choice only, so setPosition() causes no signal; choosing the
        // current edge again still emits.
        connect(m_popUp, &QComboBox::activated, this, [this](int row) {
            const auto edge = HorizontalEdge(m_popUp->itemData(row).toInt());
            m_position = edge;
            emit positionEdited(edge);
        });
        // Returns before the setPosition() call that ends the sectioned layout.
        return;
    }

    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    m_section = new BRZFormSection(this);
    m_section->setObjectName(QStringLiteral("positionSection"));
    m_section->setHeader(title);
    auto *radios = new QWidget(m_section);
    radios->setObjectName(QStringLiteral("positionEdge"));
    radios->setAccessibleName(UiText::tr("起点の方向"));
    auto *radioColumn = new QVBoxLayout(radios);
    radioColumn->setContentsMargins(0, 0, 0, 0);
    m_radios = new QButtonGroup(this);
    auto *leading = new OptionRadioButton(fromStart, radios);
    leading->setObjectName(QStringLiteral("positionLeading"));
    auto *trailing = new OptionRadioButton(fromEnd, radios);
    trailing->setObjectName(QStringLiteral("positionTrailing"));
    // Button ids are the edge values, which idClicked and setPosition() rely on.
    m_radios->addButton(leading, int(HorizontalEdge::leading));
    m_radios->addButton(trailing, int(HorizontalEdge::trailing));
    radioColumn->addWidget(leading);
    radioColumn->addWidget(trailing);
    m_section->addRow(UiText::tr("起点の方向"), radios);
    m_section->addRow(positionTitle, m_index);
    column->addWidget(m_section);
    connect(m_radios, &QButtonGroup::idClicked, this, [this](int id) {
        const auto edge = HorizontalEdge(id);
        // Clicking the edge already chosen emits nothing.
        if (edge == m_position)
            return;
        m_position = edge;
        emit positionEdited(edge);
    });
    setPosition(m_position);
}

void BRZPickerPosition::setPosition(HorizontalEdge position)
{
    m_position = position;
    if (m_popUp) {
        // findData gives -1 for an edge with no item, which clears the pop-up's selection.
        const int row = m_popUp->findData(int(position));
        if (m_popUp->currentIndex() != row)
            m_popUp->setCurrentIndex(row);
    }
    if (m_radios) {
        // setChecked does not emit idClicked, so no positionEdited follows.
        if (QAbstractButton *button = m_radios->button(int(position)))
            button->setChecked(true);
    }
}

void BRZPickerPosition::setInsertIndex(qint64 index)
{
    m_index->setValue(index);
}

QRadioButton *BRZPickerPosition::radioButton(HorizontalEdge edge) const
{
    // Null when no radio group was built.
    return m_radios ? qobject_cast<QRadioButton *>(m_radios->button(int(edge))) : nullptr;
}
