#include "mainwindow/itemtable/markpopover.h"

#include "engine/items/itemmodel.h"
#include "kit/fontroles.h"
#include "kit/symbols.h"
#include "kit/themecolors.h"
#include "mainwindow/itemtable/itemtabledelegate.h"
#include "mainwindow/itemtable/itemtablemodel.h"
#include "rules/sharedhelpers.h"
#include "rules/uitext.h"

#include <QBoxLayout>
#include <QLabel>
#include <QPushButton>

MarkPopoverContent::MarkPopoverContent(
    const ItemModel &item, ItemStatus status, bool unchecked, QWidget *parent)
    : QWidget(parent)
    , m_symbolName(unchecked ? ItemTableModel::uncheckedSymbol() : itemStatusIcon(status))
{
    setObjectName(QStringLiteral("markPopoverContent"));
    setMaximumWidth(600);
    auto *row = new QHBoxLayout(this);
    const QColor tint = unchecked ? ThemeColors::statusWarning()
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

    auto *headline = new QLabel(unchecked
            ? UiText::tr("このアイテムのリネームに関わる潜在的な問題は検査されていません")
            : itemStatusMessage(status));
    headline->setObjectName(QStringLiteral("markMessage"));
    QFont bold = headline->font();
    bold.setBold(true);
    headline->setFont(bold);
    headline->setWordWrap(true);
    column->addWidget(headline);

    auto *detail = new QHBoxLayout;
    column->addLayout(detail);
    auto *reveal = new QPushButton(
        localizedText(QStringLiteral("Finderで表示"), QStringLiteral("Show in Finder")));
    reveal->setObjectName(QStringLiteral("showInFinder"));
    reveal->setFocusPolicy(Qt::NoFocus);
    connect(reveal, &QPushButton::clicked, this, &MarkPopoverContent::revealRequested);
    if (unchecked) {
        auto *text = new QLabel;
        text->setObjectName(QStringLiteral("markExplanation"));
        text->setTextFormat(Qt::MarkdownText);
        text->setText(UiText::tr("潜在的な問題を検査しないままリネームを実行すると、リネーム処理が"
                                 "中断される可能性があります。"
                                 "検査には時間がかかりますが、ネームを実行する前には**"
                                 "潜在的な問題を常に検査**を「入」にして、"
                                 "問題を解消することをおすすめします。"));
        text->setFont(roleFont(FontRole::Callout));
        text->setWordWrap(true);
        detail->addWidget(text, 1, Qt::AlignBottom);
    } else {
        auto *label = new QLabel(UiText::tr("フルパス"));
        detail->addWidget(label, 0, Qt::AlignTop);
        auto *path = new QLabel(item.path);
        path->setObjectName(QStringLiteral("markPath"));
        path->setFont(roleFont(FontRole::Callout));
        path->setWordWrap(true);
        path->setTextInteractionFlags(Qt::TextSelectableByMouse);
        detail->addWidget(path, 1, Qt::AlignBottom);
    }
    detail->addWidget(reveal, 0, Qt::AlignBottom);
}
