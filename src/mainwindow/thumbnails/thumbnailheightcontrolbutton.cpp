/*
 * Builds the thumbnail height popover on demand: the presenter calls makeContent() through the
 * factory, and each content it builds holds a label and a slider bound both ways to the item
 * list's thumbnailHeight. Moving the slider writes the height. A height change from anywhere sets
 * the slider again, with its signals blocked so nothing loops back, and refreshes the text.
 */
#include "mainwindow/thumbnails/thumbnailheightcontrolbutton.h"

#include "engine/globaldatamodel.h"
#include "engine/itemlistmanager.h"
#include "kit/fontroles.h"
#include "kit/symbols.h"
#include "kit/themecolors.h"
#include "rules/uitext.h"

#include <QBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QSignalBlocker>
#include <QSlider>

#include <cmath>

namespace {

constexpr double kSmall = GlobalDataModel::thumbnailSizes.small;
constexpr double kLarge = GlobalDataModel::thumbnailSizes.large;

QLabel *photoLabel(int side, QWidget *parent)
{
    auto *label = new QLabel(parent);
    label->setPixmap(
        Symbols::pixmap(QStringLiteral("photo"), QSize(side, side), ThemeColors::secondaryText()));
    return label;
}

} // namespace

QString ThumbnailHeightControlButton::heightText(double height)
{
    // A NaN or infinite height takes the middle size. The clamp below keeps the qint64 conversion
    // defined for huge values, so 1e20 shows as 1000000000000000px.
    if (!std::isfinite(height))
        height = GlobalDataModel::thumbnailSizes.middle;
    // std::round takes halves away from zero.
    const qint64 whole = qint64(std::round(std::clamp(height, -1e15, 1e15)));
    return UiText::format(UiText::tr("サムネイルの高さ: %lldpx"), whole);
}

ThumbnailHeightControlButton::ThumbnailHeightControlButton(ItemListManager *list, QWidget *parent)
    : PopoverButton(Symbols::icon(QStringLiteral("ellipsis.circle"), ThemeColors::secondaryText()),
        UiText::tr("サムネイルの高さを調整"), nullptr, Qt::BottomEdge, parent)
    , m_list(list)
{
    setObjectName(QStringLiteral("thumbnailHeightButton"));
    setAccessibleName(UiText::tr("サムネイルの高さを調整"));
    setToolButtonStyle(Qt::ToolButtonIconOnly);
    setAutoRaise(true);
    setFocusPolicy(Qt::NoFocus);
    // The content is made when the presenter calls this factory, so it reads the height current at
    // that moment rather than at construction.
    presenter()->setContentFactory([this] { return makeContent(); });
}

QWidget *ThumbnailHeightControlButton::makeContent()
{
    auto *content = new QWidget;
    content->setObjectName(QStringLiteral("thumbnailHeightPopover"));
    content->setFixedWidth(200);
    auto *stack = new QVBoxLayout(content);
    stack->setContentsMargins(16, 8, 16, 8);

    auto *text = new QLabel(heightText(m_list->thumbnailHeight()), content);
    text->setObjectName(QStringLiteral("thumbnailHeightText"));
    QFont font = roleFont(FontRole::Subheadline);
    font.setStyleHint(QFont::Monospace);
    text->setFont(font);
    stack->addWidget(text);

    auto *row = new QHBoxLayout;
    row->addWidget(photoLabel(16, content));
    auto *slider = new QSlider(Qt::Horizontal, content);
    slider->setObjectName(QStringLiteral("thumbnailHeightSlider"));
    slider->setAccessibleName(UiText::tr("サムネイルの高さ"));
    // The range is in slider units, the size times kSliderScale; the int cast truncates, so a size
    // of 64.25 would give 642.
    slider->setRange(int(kSmall * kSliderScale), int(kLarge * kSliderScale));
    slider->setSingleStep(kSliderScale);
    slider->setPageStep(8 * kSliderScale);
    // Used once for the first fill and again on every height change. A finite height outside the
    // range is clamped for the slider only; the text shows it unclamped.
    const auto showHeight = [this, slider, text] {
        const double height = m_list->thumbnailHeight();
        // Without the blocker, setValue would emit valueChanged and write the rounded slider value
        // back, turning a stored 64.57 into 64.6.
        const QSignalBlocker blocker(slider);
        slider->setValue(std::isfinite(height)
                ? int(std::lround(std::clamp(height, kSmall, kLarge) * kSliderScale))
                : int(GlobalDataModel::thumbnailSizes.middle * kSliderScale));
        text->setText(heightText(height));
    };
    showHeight();
    row->addWidget(slider, 1);
    row->addWidget(photoLabel(24, content));
    stack->addLayout(row);

    // Slider units back to pixels: 645 writes 64.5.
    connect(slider, &QSlider::valueChanged, content,
        [this](int value) { m_list->setThumbnailHeight(double(value) / kSliderScale); });
    // The content is the context, so the connection ends when this popover content is destroyed.
    connect(m_list, &ItemListManager::thumbnailHeightChanged, content, showHeight);
    return content;
}
