#pragma once
// What a list really shows on a selected row, for the tests of readable
// selections:
//
// - `contrast` computes the contrast ratio of two colours (WCAG 2);
// - `OptionRecorder` stands in for a view's delegate, keeps the option the
//   view hands it for each cell and paints through the real delegate;
// - `inkOf` paints one cell with its delegate into a recording device and
//   tells the colours of its texts (the pen of each text) and of its
//   one-colour symbols (the marks), whatever fonts the machine has;
// - `FocusStates` puts a view in a window beside a text field and moves the
//   focus: into the view, into the field, or to another window.
//
// The background a text stands on is read from the pixels the view paints.

#include <QAbstractItemDelegate>
#include <QAbstractItemView>
#include <QApplication>
#include <QHash>
#include <QImage>
#include <QLineEdit>
#include <QPaintEngine>
#include <QPainter>
#include <QPersistentModelIndex>
#include <QPixmap>
#include <QPointer>
#include <QTest>
#include <QVBoxLayout>
#include <QWidget>

#include <cmath>
#include <memory>

namespace testsupport {

inline double relativeLuminance(const QColor &colour)
{
    const auto channel
        = [](double v) { return v <= 0.04045 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4); };
    const QColor c = colour.toRgb();
    return 0.2126 * channel(c.redF()) + 0.7152 * channel(c.greenF()) + 0.0722 * channel(c.blueF());
}

inline double contrast(const QColor &a, const QColor &b)
{
    const double la = relativeLuminance(a);
    const double lb = relativeLuminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// The colours a cell was painted with.
struct Ink {
    QList<QColor> texts;
    QList<QColor> marks;
};

// A paint device that draws nothing and notes the pen of every text and the
// colour of every pixmap that has one colour only (a tinted symbol; a file
// icon or a thumbnail has many and is not noted), and every text with its
// font and where it starts.
class InkRecorder : public QPaintDevice {
public:
    struct Text {
        QColor colour;
        QFont font;
        QString words;
        qreal x = 0; // the left end, in device coordinates
    };

    InkRecorder(const QSize &size)
        : m_size(size)
    {
    }
    ~InkRecorder() override = default;

    QPaintEngine *paintEngine() const override { return &m_engine; }
    Ink ink() const { return m_engine.ink; }
    // Every text painted, by its words (the last one painted with them).
    const QHash<QString, Text> &texts() const { return m_engine.texts; }
    // Every text painted, in the order painted.
    const QList<Text> &inOrder() const { return m_engine.order; }

protected:
    int metric(PaintDeviceMetric metric) const override
    {
        switch (metric) {
        case PdmWidth:
            return m_size.width();
        case PdmHeight:
            return m_size.height();
        case PdmWidthMM:
            return qRound(m_size.width() * 25.4 / 96);
        case PdmHeightMM:
            return qRound(m_size.height() * 25.4 / 96);
        case PdmNumColors:
            return INT_MAX;
        case PdmDepth:
            return 32;
        case PdmDpiX:
        case PdmDpiY:
        case PdmPhysicalDpiX:
        case PdmPhysicalDpiY:
            return 96;
        case PdmDevicePixelRatio:
            return 1;
        case PdmDevicePixelRatioScaled:
            return int(devicePixelRatioFScale());
        }
        return 0;
    }

private:
    class Engine : public QPaintEngine {
    public:
        Engine()
            : QPaintEngine(AllFeatures)
        {
        }
        bool begin(QPaintDevice *) override { return true; }
        bool end() override { return true; }
        void updateState(const QPaintEngineState &) override { }
        Type type() const override { return User; }
        void drawTextItem(const QPointF &at, const QTextItem &item) override
        {
            const Text text { painter()->pen().color(), item.font(), item.text(),
                painter()->transform().map(at).x() };
            texts.insert(item.text(), text);
            order.append(text);
            if (!item.text().trimmed().isEmpty())
                ink.texts.append(text.colour);
        }
        void drawPixmap(const QRectF &, const QPixmap &pixmap, const QRectF &) override
        {
            noteImage(pixmap.toImage());
        }
        void drawImage(
            const QRectF &, const QImage &image, const QRectF &, Qt::ImageConversionFlags) override
        {
            noteImage(image);
        }
        void drawTiledPixmap(const QRectF &, const QPixmap &pixmap, const QPointF &) override
        {
            noteImage(pixmap.toImage());
        }
        void drawPolygon(const QPointF *, int, PolygonDrawMode) override { }
        void drawRects(const QRectF *, int) override { }
        void drawLines(const QLineF *, int) override { }
        void drawEllipse(const QRectF &) override { }
        void drawPath(const QPainterPath &) override { }

        void noteImage(const QImage &source)
        {
            const QImage image = source.convertToFormat(QImage::Format_ARGB32);
            QColor colour;
            int strongest = 0;
            for (int y = 0; y < image.height(); ++y) {
                for (int x = 0; x < image.width(); ++x) {
                    const QRgb p = image.pixel(x, y);
                    if (qAlpha(p) < 128)
                        continue;
                    const QColor here = QColor::fromRgb(qRed(p), qGreen(p), qBlue(p));
                    if (colour.isValid()
                        && (std::abs(here.red() - colour.red()) > 8
                            || std::abs(here.green() - colour.green()) > 8
                            || std::abs(here.blue() - colour.blue()) > 8))
                        return; // a picture, not a symbol
                    if (qAlpha(p) > strongest) {
                        strongest = qAlpha(p);
                        colour = here;
                    }
                }
            }
            if (colour.isValid())
                ink.marks.append(colour);
        }

        Ink ink;
        QHash<QString, Text> texts;
        QList<Text> order;
    };

    QSize m_size;
    mutable Engine m_engine;
};

// Notes the option of every cell a view paints, and paints it through the
// view's own delegate.
class OptionRecorder : public QAbstractItemDelegate {
public:
    explicit OptionRecorder(QAbstractItemDelegate *inner, QObject *parent = nullptr)
        : QAbstractItemDelegate(parent)
        , m_inner(inner)
    {
    }

    void paint(QPainter *painter, const QStyleOptionViewItem &option,
        const QModelIndex &index) const override
    {
        m_options.insert(QPersistentModelIndex(index), option);
        m_inner->paint(painter, option, index);
    }
    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        return m_inner->sizeHint(option, index);
    }

    void clear() { m_options.clear(); }
    bool has(const QModelIndex &index) const { return m_options.contains(index); }
    QStyleOptionViewItem option(const QModelIndex &index) const
    {
        return m_options.value(QPersistentModelIndex(index));
    }
    // The colours the real delegate paints `index` with, in the option the
    // view last painted it with.
    Ink inkOf(const QModelIndex &index) const
    {
        const QStyleOptionViewItem opt = option(index);
        InkRecorder device(opt.rect.bottomRight().x() > 0
                ? QSize(opt.rect.right() + 1, opt.rect.bottom() + 1)
                : QSize(1, 1));
        {
            QPainter painter(&device);
            m_inner->paint(&painter, opt, index);
        }
        return device.ink();
    }

private:
    QAbstractItemDelegate *m_inner;
    mutable QHash<QPersistentModelIndex, QStyleOptionViewItem> m_options;
};

// A window holding a text field above `view`, and a second window that can
// take the activation from it.
class FocusStates {
public:
    enum State { viewFocused, fieldFocused, windowInactive };

    // `content` (the view itself or a widget holding it) goes into the
    // window, which owns it from then on.
    FocusStates(QWidget *content, QAbstractItemView *view, const QSize &size = QSize(1000, 400))
        : m_host(std::make_unique<QWidget>())
        , m_other(std::make_unique<QWidget>())
    {
        auto *column = new QVBoxLayout(m_host.get());
        m_field = new QLineEdit(m_host.get());
        column->addWidget(m_field);
        column->addWidget(content);
        m_view = view;
        m_host->resize(size);
        m_other->resize(200, 100);
    }

    QWidget *host() const { return m_host.get(); }
    QLineEdit *field() const { return m_field; }

    bool enter(State state)
    {
        m_host->show();
        if (!QTest::qWaitForWindowExposed(m_host.get()))
            return false;
        if (state == windowInactive) {
            m_other->show();
            m_other->activateWindow();
            return QTest::qWaitFor([&] { return m_other->isActiveWindow(); })
                && !m_host->isActiveWindow() && !m_view->hasFocus();
        }
        m_other->hide();
        m_host->activateWindow();
        if (!QTest::qWaitForWindowActive(m_host.get()))
            return false;
        QWidget *target = state == viewFocused ? static_cast<QWidget *>(m_view) : m_field;
        target->setFocus(Qt::OtherFocusReason);
        return QTest::qWaitFor([&] { return target->hasFocus(); })
            && m_view->hasFocus() == (state == viewFocused);
    }

private:
    std::unique_ptr<QWidget> m_host;
    std::unique_ptr<QWidget> m_other;
    QLineEdit *m_field = nullptr;
    QPointer<QAbstractItemView> m_view;
};

inline const char *stateName(FocusStates::State state)
{
    switch (state) {
    case FocusStates::viewFocused:
        return "focused";
    case FocusStates::fieldFocused:
        return "field";
    case FocusStates::windowInactive:
        return "inactive";
    }
    return "";
}

} // namespace testsupport
