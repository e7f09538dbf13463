/*
 * Builds the column chooser window: a hint, a header, a list view over ColumnListModel drawn by
 * ColumnRowDelegate, a reset button, and a thumbnail height button that floats over the thumbnail
 * row. Edits flow from the delegate into the model and on to ItemListManager. The manager's
 * columnsChanged then refreshes the model, the reset button's enabled state and the height
 * button's place. The height button is a child of the chooser, not of the list, so
 * placeHeightButton maps the row's rectangle out of the viewport and masks any part that lies
 * outside it. Event filters on the list and its viewport re-run that placement after moves,
 * resizes and layout changes.
 */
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

#include <QAccessible>
#include <QAccessibleWidget>
#include <QApplication>
#include <QBoxLayout>
#include <QEvent>
#include <QFrame>
#include <QJsonArray>
#include <QJsonDocument>
#include <QKeyEvent>
#include <QLabel>
#include <QListView>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QScrollBar>
#include <QStyledItemDelegate>
#include <QTimer>

namespace {

// Draws a row as the chooser lays it out: a box 24 points wide that holds
// the checkbox (empty for the columns that cannot be hidden, so that every
// title starts at one x), the title, and the drag handle at the trailing edge.
// A click anywhere in the box toggles its checkbox.
class ColumnRowDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    // Row geometry in pixels: the handle is 16 square, the box starts 4 in from the row's left
    // edge and is 24 wide, and the title follows 6 after the box. placeHeightButton reuses
    // titleLeft and kHandle so that the button lines up with the drawn row.
    static constexpr int kHandle = 16;
    static constexpr int kLead = 4;
    static constexpr int kBox = 24;
    static constexpr int kSpacing = 6;

    static QRect boxRect(const QRect &row)
    {
        return QRect(row.left() + kLead, row.top(), kBox, row.height());
    }
    // Example: a row starting at x 0 puts the title at 4 + 24 + 6 = 34.
    static int titleLeft(const QRect &row) { return row.left() + kLead + kBox + kSpacing; }

    void paint(QPainter *painter, const QStyleOptionViewItem &option,
        const QModelIndex &index) const override
    {
        QStyleOptionViewItem opt = option;
        initStyleOption(&opt, index);
        const QWidget *widget = opt.widget;
        QStyle *style = widget ? widget->style() : QApplication::style();
        // The background, selection and focus frame from the style; the
        // parts of the row drawn here.
        const QString title = opt.text;
        opt.text.clear();
        // Clearing HasCheckIndicator keeps the style from drawing its own checkbox in a different
        // place from the box.
        opt.features &= ~QStyleOptionViewItem::HasCheckIndicator;
        style->drawControl(QStyle::CE_ItemViewItem, &opt, painter, widget);

        // An invalid check state is how the model marks a column that cannot be hidden. The box
        // then stays empty but still takes its width.
        if (index.data(Qt::CheckStateRole).isValid()) {
            QStyleOptionViewItem check = opt;
            check.rect = checkRect(option.rect, style, widget);
            // The copied state may carry any check flag from the option. All three are cleared so
            // that exactly one of On or Off is set.
            check.state &= ~(QStyle::State_On | QStyle::State_Off | QStyle::State_NoChange);
            check.state |= index.data(Qt::CheckStateRole).toInt() == Qt::Checked
                ? QStyle::State_On
                : QStyle::State_Off;
            style->drawPrimitive(QStyle::PE_IndicatorItemViewItemCheck, &check, painter, widget);
        }

        // The title ends 8 pixels before the handle. Example: for a row whose right edge is at
        // 249, the width is 249 - 16 - 8 - 34 = 191 pixels, and a longer title is elided.
        const QRect text(titleLeft(option.rect), option.rect.top(),
            option.rect.right() - kHandle - 8 - titleLeft(option.rect), option.rect.height());
        painter->save();
        painter->setFont(opt.font);
        // The pen follows the row's enabled and selected state, since the style drew the
        // background but not this text.
        painter->setPen(opt.palette.color(
            opt.state & QStyle::State_Enabled ? QPalette::Normal : QPalette::Disabled,
            opt.state & QStyle::State_Selected ? QPalette::HighlightedText : QPalette::Text));
        painter->drawText(text, Qt::AlignLeft | Qt::AlignVCenter,
            opt.fontMetrics.elidedText(title, Qt::ElideRight, text.width()));
        painter->restore();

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
        // Rows are at least 26 tall, whatever the font asks for.
        size.setHeight(qMax(size.height(), 26));
        return size;
    }
    bool editorEvent(QEvent *event, QAbstractItemModel *model, const QStyleOptionViewItem &option,
        const QModelIndex &index) override
    {
        const Qt::ItemFlags flags = model->flags(index);
        // Rows that are disabled or not checkable leave every event to the view, so a press there
        // starts a selection or a drag as usual.
        if (!(flags & Qt::ItemIsUserCheckable) || !(flags & Qt::ItemIsEnabled))
            return false;
        switch (event->type()) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseButtonDblClick: {
            const auto *mouse = static_cast<QMouseEvent *>(event);
            // Presses outside the box fall through to the view, so clicking a title selects the
            // row and dragging it moves the column.
            if (mouse->button() != Qt::LeftButton
                || !boxRect(option.rect).contains(mouse->position().toPoint()))
                return false;
            // The press and a double click stay in the box; the release toggles.
            if (event->type() != QEvent::MouseButtonRelease)
                return true;
            break;
        }
        case QEvent::KeyPress: {
            const int key = static_cast<QKeyEvent *>(event)->key();
            // Space or Select on the current row toggles it from the keyboard, as a release in the
            // box does.
            if (key != Qt::Key_Space && key != Qt::Key_Select)
                return false;
            break;
        }
        default:
            return false;
        }
        // The toggle reads the current state from the model rather than from the event, so each
        // accepted release or key flips it. setData's result tells the view whether the event was
        // handled.
        const bool checked = index.data(Qt::CheckStateRole).toInt() == Qt::Checked;
        return model->setData(index, checked ? Qt::Unchecked : Qt::Checked, Qt::CheckStateRole);
    }

private:
    // The style's checkbox, centred in the box.
    static QRect checkRect(const QRect &row, const QStyle *style, const QWidget *widget)
    {
        // Passing no option asks the style for its default indicator size for this widget.
        const QSize size(style->pixelMetric(QStyle::PM_IndicatorWidth, nullptr, widget),
            style->pixelMetric(QStyle::PM_IndicatorHeight, nullptr, widget));
        QRect r(QPoint(), size);
        // Centred in the 24-wide box, so every checkbox lines up whatever the style's indicator
        // size.
        r.moveCenter(boxRect(row).center());
        return r;
    }
};

// The chooser is a window of its own to screen readers, named by its title
// (a plain widget would read as an unnamed filler).
QAccessibleInterface *chooserAccessible(const QString &className, QObject *object)
{
    // The factory is asked about every object that Qt makes accessible. Returning null for every
    // class but this one leaves the others to the remaining factories.
    if (className != QLatin1String(ColumnReorderView::staticMetaObject.className())
        || !object->isWidgetType())
        return nullptr;
    // Qt's accessibility cache takes ownership of the returned interface.
    return new QAccessibleWidget(static_cast<QWidget *>(object), QAccessible::Window);
}

} // namespace

QString ColumnReorderView::columnsJSON(const QList<ColumnSetting> &columns)
{
    // Columns are compared as compact JSON text. Any column that does not serialise to an object
    // turns the whole result into "[]".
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
    // The static local runs installFactory only once per process, however many choosers are built;
    // the comma expression gives it a bool to hold.
    static const bool accessibleAsWindow = (QAccessible::installFactory(chooserAccessible), true);
    Q_UNUSED(accessibleAsWindow);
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
    // The hint label gets the same window-dragging helper that the status bar uses.
    new DraggableWindow(hint);
    stack->addWidget(hint);

    // The section header: "表示" above the checkboxes, "列名" above the titles.
    auto *header = new QWidget(this);
    auto *headerRow = new QHBoxLayout(header);
    headerRow->setContentsMargins(6, 0, 6, 0);
    auto *shown = new QLabel(UiText::tr("表示"), header);
    // About the width of the rows' checkbox box, so that the label stands over the checkboxes.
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
    // The delegate is parented to the view and is deleted with it.
    m_view->setItemDelegate(new ColumnRowDelegate(m_view));
    m_view->setAlternatingRowColors(true);
    m_view->setSelectionMode(QAbstractItemView::SingleSelection);
    m_view->setDragEnabled(true);
    m_view->setAcceptDrops(true);
    m_view->setDropIndicatorShown(true);
    // DragDrop with a default MoveAction matches the model, which supports only moves. The model's
    // dropMimeData returns false, so the view does not remove the source rows after the model has
    // moved them.
    m_view->setDragDropMode(QAbstractItemView::DragDrop);
    m_view->setDefaultDropAction(Qt::MoveAction);
    // Titles are never edited in place; checkbox toggles go through the delegate's editorEvent
    // instead.
    m_view->setEditTriggers(QAbstractItemView::NoEditTriggers);
    stack->addWidget(m_view, 1);

    // The height button stands in the thumbnail row, over the list rather
    // than inside it: a list shows screen readers its rows, not the widgets
    // placed in its viewport. Made after the list, it is drawn above it.
    m_heightButton = new ThumbnailHeightControlButton(m_list, this);
    // A move of the list inside the chooser and a resize of its viewport both change where the
    // thumbnail row lands in chooser coordinates, so both are watched.
    m_view->installEventFilter(this);
    m_view->viewport()->installEventFilter(this);

    m_reset = new QPushButton(UiText::tr("初期値に戻す"), this);
    m_reset->setObjectName(QStringLiteral("resetColumnsButton"));
    // Reset writes the default columns to the manager. The model and this view then update from
    // columnsChanged, as they do for any other change.
    connect(m_reset, &QPushButton::clicked, this, [this] { m_list->setColumns(defaultColumns()); });
    stack->addWidget(m_reset, 0, Qt::AlignHCenter);

    connect(m_list, &ItemListManager::columnsChanged, this, [this] {
        updateResetButton();
        placeHeightButton();
    });
    // A model reset reorders the rows and a scroll moves them; either can move the thumbnail row.
    connect(m_model, &QAbstractItemModel::modelReset, this, &ColumnReorderView::placeHeightButton);
    connect(m_view->verticalScrollBar(), &QScrollBar::valueChanged, this,
        &ColumnReorderView::placeHeightButton);
    // Run once here, since no signal has fired yet.
    updateResetButton();
    placeHeightButton();
}

void ColumnReorderView::updateResetButton()
{
    // Enabled only while the current columns differ from the defaults in order, visibility or any
    // other serialised field.
    m_reset->setEnabled(columnsJSON(m_list->columns()) != columnsJSON(defaultColumns()));
}

void ColumnReorderView::placeHeightButton()
{
    // The thumbnail row carries the height button after its title.
    const int row = m_model->rowOf(ColumnSetting::ColumnType::thumbnail);
    // Without a thumbnail column the button has no row to sit in.
    if (row < 0) {
        m_heightButton->hide();
        return;
    }
    const QModelIndex index = m_model->index(row);
    const QRect rect = m_view->visualRect(index);
    const int titleWidth = m_view->fontMetrics().horizontalAdvance(index.data().toString());
    const QSize size(20, 20);
    m_heightButton->setFixedSize(size);
    // The button sits 8 after the title but never closer than 8 to the handle. Example: a title at
    // 34 and 60 wide gives 102; on a row ending at 229 the cap is 229 - 16 - 8 - 20 = 185, so 102
    // stands.
    const int x = qMin(ColumnRowDelegate::titleLeft(rect) + titleWidth + 8,
        rect.right() - ColumnRowDelegate::kHandle - 8 - size.width());
    const QRect place(QPoint(x, rect.center().y() - size.height() / 2 + 1), size);
    // Only the part over the list's viewport shows, as if drawn in the row.
    const QRect shown = place.intersected(m_view->viewport()->rect());
    // The place is computed in viewport coordinates and mapped into the chooser, which is the
    // button's parent.
    m_heightButton->move(m_view->viewport()->mapTo(this, place.topLeft()));
    // Fully inside, the mask is cleared. Partly inside, a mask in the button's own coordinates
    // keeps only the visible part. Wholly outside, the mask is left as it is and the button is
    // hidden below.
    if (shown == place)
        m_heightButton->clearMask();
    else if (!shown.isEmpty())
        m_heightButton->setMask(QRegion(shown.translated(-place.topLeft())));
    // visualRect is invalid for a row the view has not laid out, and the button stays hidden then.
    m_heightButton->setVisible(rect.isValid() && !shown.isEmpty());
}

bool ColumnReorderView::eventFilter(QObject *watched, QEvent *event)
{
    // A zero timer defers the placement until the view and the layouts have finished handling this
    // event.
    if (watched == m_view && event->type() == QEvent::Move)
        QTimer::singleShot(0, this, &ColumnReorderView::placeHeightButton);
    if (watched == m_view->viewport()) {
        switch (event->type()) {
        case QEvent::Resize:
        case QEvent::LayoutRequest:
        case QEvent::Show:
            QTimer::singleShot(0, this, &ColumnReorderView::placeHeightButton);
            break;
        // A row dragged over the height button is over the list still.
        case QEvent::DragEnter:
            // While a drag is over the viewport, the button lets mouse events through, so the drag
            // reaches the list under it.
            m_heightButton->setAttribute(Qt::WA_TransparentForMouseEvents, true);
            break;
        case QEvent::DragLeave:
        case QEvent::Drop:
            // Restored when the drag leaves or drops, so the button takes clicks again.
            m_heightButton->setAttribute(Qt::WA_TransparentForMouseEvents, false);
            break;
        default:
            break;
        }
    }
    return QWidget::eventFilter(watched, event);
}
