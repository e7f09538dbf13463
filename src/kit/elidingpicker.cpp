/*
 * Attaches a helper to a combo box that takes over its painting when it is not editable, drawing
 * the current text elided to the room the style gives it. The same room calculation drives the
 * tooltip: when the drawn text differs from the full text, the full text becomes the tooltip,
 * otherwise the tooltip the picker had at install comes back. The tooltip is rechecked on text,
 * size, font, style and show changes.
 */
#include "kit/elidingpicker.h"

#include <QComboBox>
#include <QEvent>
#include <QStyleOptionComboBox>
#include <QStylePainter>

namespace {

// QComboBox fills its style option through a protected member; a pointer
// to it taken through a derived class may be called on any pop-up.
struct OptionAccess : QComboBox {
    using QComboBox::initStyleOption;
};

QStyleOptionComboBox styleOption(const QComboBox *picker)
{
    QStyleOptionComboBox option;
    (picker->*(&OptionAccess::initStyleOption))(&option);
    return option;
}

// The room the style gives the text: the edit field less the icon and the
// pixel the label keeps free on each side.
int roomFor(const QComboBox *picker, const QStyleOptionComboBox &option)
{
    QRect field = picker->style()->subControlRect(
        QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, picker);
    int room = field.width() - 2;
    // For a 120-pixel field with a 16-pixel icon, the room is 120 − 2 − 20 = 98 pixels.
    if (!option.currentIcon.isNull())
        room -= option.iconSize.width() + 4;
    return qMax(0, room);
}

} // namespace

void ElidingPicker::install(QComboBox *picker)
{
    // A second install on the same picker is ignored, so it never gets two filters that both
    // paint.
    if (picker->findChild<ElidingPicker *>(QString(), Qt::FindDirectChildrenOnly))
        return;
    new ElidingPicker(picker);
}

QString ElidingPicker::shownText(const QComboBox *picker)
{
    const QStyleOptionComboBox option = styleOption(picker);
    // An editable picker draws its own line edit, so its text is never shortened here.
    if (picker->isEditable())
        return option.currentText;
    return picker->fontMetrics().elidedText(
        option.currentText, Qt::ElideRight, roomFor(picker, option), Qt::TextSingleLine);
}

int ElidingPicker::textRoom(const QComboBox *picker)
{
    return roomFor(picker, styleOption(picker));
}

ElidingPicker::ElidingPicker(QComboBox *picker)
    : QObject(picker)
    , m_picker(picker)
    , m_ownToolTip(picker->toolTip())
{
    setObjectName(QStringLiteral("elidingPicker"));
    picker->installEventFilter(this);
    connect(picker, &QComboBox::currentTextChanged, this, &ElidingPicker::updateToolTip);
    updateToolTip();
}

void ElidingPicker::updateToolTip()
{
    const QString full = m_picker->currentText();
    // An editable picker always keeps its own tooltip.
    const bool shortened = !m_picker->isEditable() && shownText(m_picker) != full;
    const QString wanted = shortened ? full : m_ownToolTip;
    // Comparing first avoids setting an equal tooltip again on each resize.
    if (m_picker->toolTip() != wanted)
        m_picker->setToolTip(wanted);
}

bool ElidingPicker::eventFilter(QObject *watched, QEvent *event)
{
    if (watched != m_picker)
        return QObject::eventFilter(watched, event);
    switch (event->type()) {
    case QEvent::Resize:
    case QEvent::FontChange:
    case QEvent::StyleChange:
    case QEvent::Show:
        updateToolTip();
        break;
    case QEvent::Paint:
        // Editable pickers fall through to the normal QComboBox painting.
        if (m_picker->isEditable())
            break;
        paint();
        // Returning true stops QComboBox's own paint, which would otherwise draw the unshortened
        // label over this one.
        return true;
    default:
        break;
    }
    return QObject::eventFilter(watched, event);
}

void ElidingPicker::paint()
{
    // As QComboBox paints itself, with the label shortened to its room.
    QStylePainter painter(m_picker);
    painter.setPen(m_picker->palette().color(QPalette::Text));
    QStyleOptionComboBox option = styleOption(m_picker);
    painter.drawComplexControl(QStyle::CC_ComboBox, option);
    // With no current item the placeholder is drawn in the palette's placeholder colour, and it is
    // shortened like any other text.
    if (m_picker->currentIndex() < 0 && !m_picker->placeholderText().isEmpty()) {
        option.palette.setBrush(QPalette::ButtonText, option.palette.placeholderText());
        option.currentText = m_picker->placeholderText();
    }
    option.currentText = m_picker->fontMetrics().elidedText(
        option.currentText, Qt::ElideRight, roomFor(m_picker, option), Qt::TextSingleLine);
    painter.drawControl(QStyle::CE_ComboBoxLabel, option);
}
