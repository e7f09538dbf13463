/*
 * Scales the application font by a ratio for each role, relative to a 13-point body size, keeping
 * whichever unit the font is set in.
 */
#include "kit/fontroles.h"

#include <QApplication>

qreal fontRoleRatio(FontRole role)
{
    switch (role) {
    case FontRole::LargeTitle:
        return 26.0 / 13.0;
    case FontRole::Title:
        return 22.0 / 13.0;
    case FontRole::Title2:
        return 17.0 / 13.0;
    case FontRole::Title3:
        return 15.0 / 13.0;
    case FontRole::Headline:
    case FontRole::Body:
        return 1.0;
    case FontRole::Callout:
        return 12.0 / 13.0;
    case FontRole::Subheadline:
        return 11.0 / 13.0;
    case FontRole::Footnote:
    case FontRole::Caption:
    case FontRole::Caption2:
        return 10.0 / 13.0;
    }
    // Reached only for a value outside the enum's named roles.
    return 1.0;
}

QFont roleFont(FontRole role)
{
    QFont font = QApplication::font();
    const qreal ratio = fontRoleRatio(role);
    if (font.pointSizeF() > 0)
        font.setPointSizeF(font.pointSizeF() * ratio);
    else if (font.pixelSize() > 0)
        font.setPixelSize(qMax(1, qRound(font.pixelSize() * ratio)));
    // Headline has the body size and differs only by its bold weight.
    if (role == FontRole::Headline)
        font.setBold(true);
    return font;
}
