#pragma once
// Text sizes by role. Every window takes its fonts from here instead of
// setting point sizes of its own, so all texts scale with the application
// font (the body size) and keep their proportions:
//
//     title->setFont(roleFont(FontRole::Title2));
//
// The ratios follow a 13-point body: large title 26, title 22, title 2 17,
// title 3 15, headline 13 bold, callout 12, subheadline 11, footnote,
// caption and caption 2 10.

#include <QFont>

enum class FontRole {
    LargeTitle,
    Title,
    Title2,
    Title3,
    Headline,
    Body,
    Callout,
    Subheadline,
    Footnote,
    Caption,
    Caption2
};

// The application font scaled for `role`; Headline is bold.
QFont roleFont(FontRole role);
// The size factor of `role` against the application font.
qreal fontRoleRatio(FontRole role);
