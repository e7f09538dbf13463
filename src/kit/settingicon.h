#pragma once
// A settings-style label: a small rounded tile in a colour with a white
// symbol on it, followed by a translated title. The symbol is a symbol name
// (Symbols); with an empty name a custom icon is drawn instead, and with
// neither the tile is shown alone. tilePixmap() paints the same tile for
// item delegates.
//
//     auto *label = new SettingIcon("追加", ThemeColors::accent(), "plus");

#include <QIcon>
#include <QPixmap>
#include <QWidget>

class QLabel;

class SettingIcon : public QWidget {
    Q_OBJECT
    Q_PROPERTY(QString symbolName READ symbolName CONSTANT)

public:
    static constexpr int TileSize = 14;
    static constexpr int SymbolSize = 10;

    // `titleKey` is translated; `customIcon` is used only when `systemImage`
    // is empty.
    SettingIcon(const QString &titleKey, const QColor &iconColor, const QString &systemImage,
        qreal iconOffsetX = 0, qreal iconOffsetY = 0, const QIcon &customIcon = {},
        QWidget *parent = nullptr);

    QString symbolName() const { return m_systemImage; }
    QColor iconColor() const { return m_color; }
    QLabel *titleLabel() const { return m_title; }
    QLabel *tileLabel() const { return m_tile; }

    // The tile at `dpr`; the transparent margin below carries its half-point
    // downward offset.
    static QPixmap tilePixmap(const QColor &iconColor, const QString &systemImage,
        qreal iconOffsetX = 0, qreal iconOffsetY = 0, const QIcon &customIcon = {},
        qreal dpr = 1.0);

private:
    QString m_systemImage;
    QColor m_color;
    QLabel *m_tile;
    QLabel *m_title;
};
