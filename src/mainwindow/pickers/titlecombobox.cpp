#include "mainwindow/pickers/titlecombobox.h"

#include <QAbstractItemModel>
#include <QStyleOptionComboBox>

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
}

QSize TitleComboBox::sizeHint() const
{
    QStyleOptionComboBox opt;
    initStyleOption(&opt);
    int width = fontMetrics().horizontalAdvance(currentText());
    if (!itemIcon(currentIndex()).isNull())
        width += iconSize().width() + 4;
    const QSize base = QComboBox::sizeHint();
    const QSize contents(width, base.height());
    QSize hint = style()->sizeFromContents(QStyle::CT_ComboBox, &opt, contents, this);
    hint.setHeight(base.height());
    return hint.expandedTo(minimumSizeHint());
}
