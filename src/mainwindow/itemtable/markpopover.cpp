#include "mainwindow/itemtable/markpopover.h"

#include "engine/items/itemmodel.h"
#include "kit/fontroles.h"
#include "kit/markdowntext.h"
#include "kit/symbols.h"
#include "kit/themecolors.h"
#include "mainwindow/itemtable/itemtabledelegate.h"
#include "mainwindow/itemtable/itemtablemodel.h"
#include "rules/sharedhelpers.h"
#include "rules/uitext.h"

#include <QBoxLayout>
#include <QLabel>
#include <QPushButton>

namespace {

// The widest a wrapped text of the popover is laid out: the popover stays
// within 600 points with the symbol, the margins and the button beside it.
constexpr int kTextWidth = 420;

// A label of the popover's texts: plain text (names and paths are never
// markup), wrapped, as wide as its text up to the text width, so that it
// neither squeezes into a narrow column nor runs past the popover.
QLabel *wrappedLabel(const QString &text, const QFont &font, const QString &name)
{
    auto *label = new QLabel;
    label->setObjectName(name);
    label->setTextFormat(Qt::PlainText);
    label->setText(text);
    label->setFont(font);
    label->setWordWrap(true);
    const int advance = QFontMetrics(font).horizontalAdvance(text) + 2;
    label->setMinimumWidth(qMin(advance, kTextWidth));
    label->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Minimum);
    return label;
}

} // namespace

MarkPopoverContent::MarkPopoverContent(
    const ItemModel &item, ItemStatus status, bool unchecked, QWidget *parent)
    : QWidget(parent)
    , m_symbolName(unchecked ? ItemTableModel::uncheckedSymbol() : itemStatusIcon(status))
{
    setObjectName(QStringLiteral("markPopoverContent"));
    setMaximumWidth(600);
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    const QColor tint = unchecked ? ItemTableDelegate::uncheckedColor(palette())
                                  : ItemTableDelegate::statusColor(status, palette());
    auto *icon = new QLabel;
    icon->setObjectName(QStringLiteral("markSymbol"));
    icon->setFixedSize(32, 32);
    if (!m_symbolName.isEmpty())
        icon->setPixmap(Symbols::pixmap(m_symbolName, QSize(32, 32), tint));
    row->addWidget(icon, 0, Qt::AlignVCenter);

    auto *column = new QVBoxLayout;
    column->setSpacing(4);
    row->addLayout(column, 1);

    QFont bold = font();
    bold.setBold(true);
    const QString message = unchecked
        ? UiText::tr("このアイテムのリネームに関わる潜在的な問題は検査されていません")
        : itemStatusMessage(status);
    auto *headline = wrappedLabel(message, bold, QStringLiteral("markMessage"));
    column->addWidget(headline);

    auto *detail = new QHBoxLayout;
    column->addLayout(detail);
    auto *reveal = new QPushButton(Symbols::icon(QStringLiteral("arrow.forward.circle.fill")),
        localizedText(QStringLiteral("Finderで表示"), QStringLiteral("Show in Finder")));
    reveal->setObjectName(QStringLiteral("showInFinder"));
    reveal->setFlat(true);
    reveal->setIconSize(QSize(14, 14));
    reveal->setFont(roleFont(FontRole::Subheadline));
    // Reachable from the keyboard and so by a screen reader.
    reveal->setFocusPolicy(Qt::TabFocus);
    connect(reveal, &QPushButton::clicked, this, &MarkPopoverContent::revealRequested);
    QString spoken = message;
    if (unchecked) {
        auto *text = new QLabel;
        text->setObjectName(QStringLiteral("markExplanation"));
        const QString explanation
            = UiText::tr("潜在的な問題を検査しないままリネームを実行すると、リネーム処理が"
                         "中断される可能性があります。"
                         "検査には時間がかかりますが、ネームを実行する前には**"
                         "潜在的な問題を常に検査**を「入」にして、"
                         "問題を解消することをおすすめします。");
        setMarkdownText(text, explanation);
        text->setFont(roleFont(FontRole::Callout));
        text->setWordWrap(true);
        text->setMinimumWidth(kTextWidth - 60);
        detail->addWidget(text, 1, Qt::AlignBottom);
        spoken += u'\n' + text->accessibleName();
    } else {
        auto *label = new QLabel(UiText::tr("フルパス"));
        label->setTextFormat(Qt::PlainText);
        detail->addWidget(label, 0, Qt::AlignTop);
        auto *path
            = wrappedLabel(item.path, roleFont(FontRole::Callout), QStringLiteral("markPath"));
        path->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
        path->setFocusPolicy(Qt::StrongFocus);
        path->setAccessibleName(UiText::tr("フルパス"));
        path->setAccessibleDescription(item.path);
        detail->addWidget(path, 1, Qt::AlignTop);
        spoken += u'\n' + UiText::tr("フルパス") + u' ' + item.path;
    }
    detail->addWidget(reveal, 0, Qt::AlignBottom);
    // A screen reader announces the whole explanation with the popover.
    setAccessibleName(message);
    setAccessibleDescription(spoken);
    setFocusProxy(reveal);
}
