#pragma once
// A menu style for menus of toggles with symbols: a checked item shows a
// check mark in a column of its own before its symbol, instead of the faint
// frame some styles draw around the symbol of a checked item.
//
//     menu->setStyle(new ToggleMenuStyle(menu));   // owned by the menu

#include <QProxyStyle>

class ToggleMenuStyle : public QProxyStyle {
    Q_OBJECT

public:
    explicit ToggleMenuStyle(QObject *owner);

    static constexpr int kCheckColumn = 18;

    QSize sizeFromContents(ContentsType type, const QStyleOption *option, const QSize &size,
        const QWidget *widget) const override;
    void drawControl(ControlElement element, const QStyleOption *option, QPainter *painter,
        const QWidget *widget) const override;
};
