#pragma once
// The small button that opens a popover with the thumbnail height: a text
// with the height in whole pixels and a slider from the small to the large
// thumbnail size. Every movement writes the item list's thumbnailHeight,
// which the table rows follow live; no thumbnail is made again for it.

#include "kit/popover.h"

class ItemListManager;
class QLabel;
class QSlider;

class ThumbnailHeightControlButton : public PopoverButton {
    Q_OBJECT

public:
    explicit ThumbnailHeightControlButton(ItemListManager *list, QWidget *parent = nullptr);

    // "サムネイルの高さ: 65px" for 64.5: halves round away from zero; a
    // height that is not a finite number (edited settings) shows the middle size.
    static QString heightText(double height);
    // The slider works in tenths of a pixel, so it moves without steps.
    static constexpr int kSliderScale = 10;

private:
    QWidget *makeContent();

    ItemListManager *m_list;
};
