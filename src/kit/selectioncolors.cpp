#include "kit/selectioncolors.h"

#include "kit/themecolors.h"

#include <QAbstractItemView>
#include <QEvent>
#include <QGuiApplication>
#include <QPointer>
#include <QScopedValueRollback>
#include <QStyle>

namespace SelectionColors {

QPalette::ColorGroup group(const QStyleOptionViewItem &option)
{
    // The style's own choice for an item's background.
    const bool enabled
        = option.widget ? option.widget->isEnabled() : bool(option.state & QStyle::State_Enabled);
    if (!enabled)
        return QPalette::Disabled;
    return option.state & QStyle::State_Active ? QPalette::Active : QPalette::Inactive;
}

QPalette palette(const QStyleOptionViewItem &option)
{
    QPalette out = option.palette;
    out.setCurrentColorGroup(group(option));
    return out;
}

void prepareBackground(QStyleOptionViewItem &option)
{
    option.text.clear();
    option.icon = QIcon();
    if (option.state & QStyle::State_Selected)
        option.state &= ~QStyle::State_HasFocus;
}

namespace {

bool standsOut(const QPalette &palette, QPalette::ColorGroup g, const QColor &highlight)
{
    for (QPalette::ColorRole row : { QPalette::Base, QPalette::AlternateBase }) {
        if (ThemeColors::contrastRatio(highlight, palette.color(g, row))
            < ThemeColors::kMinimumSelectionContrast)
            return false;
    }
    return true;
}

// `highlight`, moved away from the rows' colour just far enough to stand out
// from the rows around it.
QColor visibleHighlight(const QPalette &palette, QPalette::ColorGroup g, const QColor &highlight)
{
    const QColor base = palette.color(g, QPalette::Base);
    const QColor target
        = ThemeColors::contrastRatio(Qt::black, base) > ThemeColors::contrastRatio(Qt::white, base)
        ? QColor(Qt::black)
        : QColor(Qt::white);
    for (int step = 1; step <= 20; ++step) {
        QColor towards = target;
        towards.setAlphaF(float(step) / 20);
        const QColor mixed = ThemeColors::blended(towards, highlight);
        if (standsOut(palette, g, mixed))
            return mixed;
    }
    return target;
}

} // namespace

QPalette readablePalette(const QPalette &palette)
{
    QPalette out = palette;
    for (QPalette::ColorGroup g : { QPalette::Active, QPalette::Inactive, QPalette::Disabled }) {
        QColor highlight = palette.color(g, QPalette::Highlight);
        QColor text = palette.color(g, QPalette::HighlightedText);
        // An unemphasised selection may be faint, but not lost among the rows.
        if (g != QPalette::Active && !standsOut(palette, g, highlight)) {
            highlight = visibleHighlight(palette, g, highlight);
            // Black or white: one of them reads on any colour.
            text = ThemeColors::contrastRatio(Qt::black, highlight)
                    > ThemeColors::contrastRatio(Qt::white, highlight)
                ? QColor(Qt::black)
                : QColor(Qt::white);
        }
        if (ThemeColors::contrastRatio(text, highlight) < ThemeColors::kMinimumTextContrast) {
            highlight = ThemeColors::selectionBackground();
            text = QColor(Qt::white);
        }
        out.setColor(g, QPalette::Highlight, highlight);
        out.setColor(g, QPalette::HighlightedText, text);
    }
    return out;
}

namespace {

// Puts the readable selection on a view and puts it back whenever the
// application's palette changes.
class ReadableSelection : public QObject {
public:
    static constexpr const char *kName = "readableSelection";

    explicit ReadableSelection(QAbstractItemView *view)
        : QObject(view)
        , m_view(view)
    {
        setObjectName(QLatin1String(kName));
        view->installEventFilter(this);
        view->viewport()->installEventFilter(this);
        apply();
    }

    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (m_applying || !m_view)
            return false;
        switch (event->type()) {
        case QEvent::PaletteChange:
        case QEvent::ApplicationPaletteChange:
            if (watched == m_view)
                apply();
            break;
        case QEvent::Paint:
            // A window with a palette of its own does not always pass a
            // switch of appearance on, so a paint checks the application's.
            if (watched == m_view->viewport()
                && QGuiApplication::palette().cacheKey() != m_paletteKey)
                apply();
            break;
        default:
            break;
        }
        return false;
    }

private:
    void apply()
    {
        const QScopedValueRollback guard(m_applying, true);
        const QPalette app = QGuiApplication::palette();
        m_paletteKey = app.cacheKey();
        const QPalette readable = readablePalette(app);
        // Only the replaced colours are the view's own; the rest follows the
        // application.
        QPalette own;
        own.setResolveMask(0);
        for (QPalette::ColorGroup g :
            { QPalette::Active, QPalette::Inactive, QPalette::Disabled }) {
            for (QPalette::ColorRole role : { QPalette::Highlight, QPalette::HighlightedText }) {
                if (readable.color(g, role) != app.color(g, role))
                    own.setColor(g, role, readable.color(g, role));
            }
        }
        m_view->setPalette(own);
    }

    QPointer<QAbstractItemView> m_view;
    qint64 m_paletteKey = 0;
    bool m_applying = false;
};

} // namespace

void keepReadable(QAbstractItemView *view)
{
    if (view
        && !view->findChild<QObject *>(
            QLatin1String(ReadableSelection::kName), Qt::FindDirectChildrenOnly))
        new ReadableSelection(view);
}

} // namespace SelectionColors
