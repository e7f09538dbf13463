#include "mainwindow/columnchooser/columnreorderview.h"

#include "engine/itemlistmanager.h"
#include "kit/draggablewindow.h"
#include "kit/fontroles.h"
#include "kit/symbols.h"
#include "kit/themecolors.h"
#include "mainwindow/columnchooser/columnlistmodel.h"
#include "mainwindow/itemtable/itemcolumns.h"
#include "mainwindow/thumbnails/thumbnailheightcontrolbutton.h"
#include "rules/uitext.h"

#include <QBoxLayout>
#include <QEvent>
#include <QFrame>
#include <QJsonArray>
#include <QJsonDocument>
#include <QLabel>
#include <QListView>
#include <QPainter>
#include <QPushButton>
#include <QScrollBar>
#include <QStyledItemDelegate>
#include <QTimer>

namespace {

// Draws the row as usual and the drag handle at its trailing edge.
class ColumnRowDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    static constexpr int kHandle = 16;

    void paint(QPainter *painter, const QStyleOptionViewItem &option,
        const QModelIndex &index) const override
    {
        QStyleOptionViewItem opt = option;
        opt.rect.setRight(opt.rect.right() - kHandle - 8);
        QStyledItemDelegate::paint(painter, opt, index);
        QColor tint = ThemeColors::secondaryText();
        tint.setAlphaF(0.6f);
        const QRect handle(option.rect.right() - kHandle - 4,
            option.rect.center().y() - kHandle / 2 + 1, kHandle, kHandle);
        painter->drawPixmap(
            handle, Symbols::pixmap(QStringLiteral("line.3.horizontal"), handle.size(), tint));
    }
    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        QSize size = QStyledItemDelegate::sizeHint(option, index);
        size.setHeight(qMax(size.height(), 26));
        return size;
    }
};

} // namespace

QString ColumnReorderView::columnsJSON(const QList<ColumnSetting> &columns)
{
    QJsonArray array;
    for (const ColumnSetting &column : columns) {
        const QJsonValue value = column.toJson();
        if (!value.isObject())
            return QStringLiteral("[]");
        array.append(value);
    }
    return QString::fromUtf8(QJsonDocument(array).toJson(QJsonDocument::Compact));
}

QList<ColumnSetting> ColumnReorderView::defaultColumns()
{
    return ItemColumns::defaultColumns();
}

ColumnReorderView::ColumnReorderView(ItemListManager *list, QWidget *parent)
    : QWidget(parent)
    , m_list(list)
{
    setObjectName(QStringLiteral("column-reorder"));
    setWindowTitle(UiText::tr("列のカスタマイズ"));
    // A utility window: a title and a close box, no minimise or zoom.
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint
        | Qt::WindowCloseButtonHint);
    setFixedSize(250, 380);

    auto *stack = new QVBoxLayout(this);
    auto *hint = new QLabel(UiText::tr("チェックボックスで表示/非表示の切り替えを、列名をドラッグ"
                                       "して表示列の順序を変更できます。"),
        this);
    hint->setObjectName(QStringLiteral("columnChooserHint"));
    hint->setWordWrap(true);
    hint->setFont(roleFont(FontRole::Footnote));
    new DraggableWindow(hint);
    stack->addWidget(hint);

    // The section header: "表示" above the checkboxes, "列名" above the titles.
    auto *header = new QWidget(this);
    auto *headerRow = new QHBoxLayout(header);
    headerRow->setContentsMargins(6, 0, 6, 0);
    auto *shown = new QLabel(UiText::tr("表示"), header);
    shown->setFixedWidth(22);
    shown->setFont(roleFont(FontRole::Footnote));
    auto *divider = new QFrame(header);
    divider->setFrameShape(QFrame::VLine);
    auto *names = new QLabel(UiText::tr("列名"), header);
    names->setFont(roleFont(FontRole::Footnote));
    headerRow->addWidget(shown);
    headerRow->addWidget(divider);
    headerRow->addWidget(names, 1);
    stack->addWidget(header);

    m_model = new ColumnListModel(m_list, this);
    m_view = new QListView(this);
    m_view->setObjectName(QStringLiteral("columnList"));
    m_view->setAccessibleName(UiText::tr("列のカスタマイズ"));
    m_view->setModel(m_model);
    m_view->setItemDelegate(new ColumnRowDelegate(m_view));
    m_view->setAlternatingRowColors(true);
    m_view->setSelectionMode(QAbstractItemView::SingleSelection);
    m_view->setDragEnabled(true);
    m_view->setAcceptDrops(true);
    m_view->setDropIndicatorShown(true);
    m_view->setDragDropMode(QAbstractItemView::DragDrop);
    m_view->setDefaultDropAction(Qt::MoveAction);
    m_view->setEditTriggers(QAbstractItemView::NoEditTriggers);
    stack->addWidget(m_view, 1);

    m_heightButton = new ThumbnailHeightControlButton(m_list, m_view->viewport());
    m_view->viewport()->installEventFilter(this);

    m_reset = new QPushButton(UiText::tr("初期値に戻す"), this);
    m_reset->setObjectName(QStringLiteral("resetColumnsButton"));
    connect(m_reset, &QPushButton::clicked, this, [this] { m_list->setColumns(defaultColumns()); });
    stack->addWidget(m_reset, 0, Qt::AlignHCenter);

    connect(m_list, &ItemListManager::columnsChanged, this, [this] {
        updateResetButton();
        placeHeightButton();
    });
    connect(m_model, &QAbstractItemModel::modelReset, this, &ColumnReorderView::placeHeightButton);
    connect(m_view->verticalScrollBar(), &QScrollBar::valueChanged, this,
        &ColumnReorderView::placeHeightButton);
    updateResetButton();
    placeHeightButton();
}

void ColumnReorderView::updateResetButton()
{
    m_reset->setEnabled(columnsJSON(m_list->columns()) != columnsJSON(defaultColumns()));
}

void ColumnReorderView::placeHeightButton()
{
    // The thumbnail row carries the height button after its title.
    const int row = m_model->rowOf(ColumnSetting::ColumnType::thumbnail);
    if (row < 0) {
        m_heightButton->hide();
        return;
    }
    const QModelIndex index = m_model->index(row);
    const QRect rect = m_view->visualRect(index);
    const int titleWidth = m_view->fontMetrics().horizontalAdvance(index.data().toString());
    const QSize size(20, 20);
    m_heightButton->setFixedSize(size);
    const int x = qMin(rect.left() + 30 + titleWidth + 8,
        rect.right() - ColumnRowDelegate::kHandle - 8 - size.width());
    m_heightButton->move(x, rect.center().y() - size.height() / 2 + 1);
    m_heightButton->setVisible(rect.isValid());
}

bool ColumnReorderView::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_view->viewport()
        && (event->type() == QEvent::Resize || event->type() == QEvent::LayoutRequest
            || event->type() == QEvent::Show))
        QTimer::singleShot(0, this, &ColumnReorderView::placeHeightButton);
    return QWidget::eventFilter(watched, event);
}
