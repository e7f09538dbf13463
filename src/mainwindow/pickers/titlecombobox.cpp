#include "mainwindow/pickers/titlecombobox.h"

#include "kit/elidingpicker.h"

#include <QAbstractItemModel>
#include <QFontMetricsF>
#include <QStyleOptionComboBox>

#include <cmath>

namespace {

// The label is drawn one pixel inside the edit field on each side, and an
// icon takes its width and a gap of 4 (as the styles draw it).
constexpr int kTextInset = 2;
constexpr int kIconGap = 4;

} // namespace

TitleComboBox::TitleComboBox(QWidget *parent)
    : QComboBox(parent)
{
    setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    setMinimumContentsLength(8);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    // The width follows the chosen title and any change of its text.
    connect(this, &QComboBox::currentIndexChanged, this, [this] { updateGeometry(); });
    connect(model(), &QAbstractItemModel::dataChanged, this, [this] { updateGeometry(); });
    connect(model(), &QAbstractItemModel::modelReset, this, [this] { updateGeometry(); });
    // Cut to its width, the title ends in "…" and shows whole as the tooltip.
    ElidingPicker::install(this);
}

int TitleComboBox::chromeWidth() const
{
    QStyleOptionComboBox opt;
    initStyleOption(&opt);
    // The frame and arrow do not depend on the width: measure them on a wide box.
    opt.rect = QRect(0, 0, 1000, QComboBox::sizeHint().height());
    const QRect field
        = style()->subControlRect(QStyle::CC_ComboBox, &opt, QStyle::SC_ComboBoxEditField, this);
    int chrome = opt.rect.width() - field.width() + kTextInset;
    if (!itemIcon(currentIndex()).isNull())
        chrome += iconSize().width() + kIconGap;
    return chrome;
}

QSize TitleComboBox::sizeHint() const
{
    const QSize base = QComboBox::sizeHint();
    // Whole pixels up: a title a fraction wider than its room would be cut.
    const int width
        = int(std::ceil(QFontMetricsF(font()).horizontalAdvance(currentText()))) + chromeWidth();
    return QSize(width, base.height()).expandedTo(minimumSizeHint());
}

int TitleComboBox::textWidth() const
{
    return ElidingPicker::textRoom(this);
}

QString TitleComboBox::shownText() const
{
    return ElidingPicker::shownText(this);
}
