/*
 * Turns symbol names into tinted icons and pixmaps drawn from bundled SVG resources. A name maps
 * to its own SVG when contains() finds that file, and otherwise to a fallback SVG; rendererFor
 * parses each file once into a cached QSvgRenderer. render draws the SVG centred with its aspect
 * ratio kept in a transparent image, then recolours every drawn pixel with the tint.
 * SymbolIconEngine defers this rendering to paint time, picks the tint for each icon mode from a
 * fixed colour or the current palette, and keeps a small pixmap cache keyed by name, pixel size
 * and tint.
 */
#include "kit/symbols.h"

#include <QFile>
#include <QGuiApplication>
#include <QHash>
#include <QIconEngine>
#include <QImage>
#include <QPainter>
#include <QPalette>
#include <QSvgRenderer>

#include <memory>

namespace {

QString resourcePath(const QString &symbolName)
{
    return QStringLiteral(":/symbols/") + symbolName + QStringLiteral(".svg");
}

// Parsed renderers, one per file; painting happens on the GUI thread only.
QSvgRenderer *rendererFor(const QString &symbolName)
{
    // Never cleared. Keys are only paths of existing symbol files or the fallback path, so every
    // unknown name shares one fallback entry.
    static QHash<QString, std::shared_ptr<QSvgRenderer>> cache;
    const QString path = Symbols::contains(symbolName) ? resourcePath(symbolName)
                                                       : QStringLiteral(":/symbol-fallback.svg");
    auto it = cache.find(path);
    if (it == cache.end())
        it = cache.insert(path, std::make_shared<QSvgRenderer>(path));
    return it->get();
}

QImage render(const QString &symbolName, const QSize &pixelSize, const QColor &tint)
{
    QImage image(pixelSize, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    // An empty pixel size returns the transparent image without touching the renderer.
    if (pixelSize.isEmpty())
        return image;
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    QSvgRenderer *renderer = rendererFor(symbolName);
    // Keep the square artwork square inside a non-square target.
    QSizeF art
        = renderer->defaultSize().isEmpty() ? QSizeF(24, 24) : QSizeF(renderer->defaultSize());
    art.scale(QSizeF(pixelSize), Qt::KeepAspectRatio);
    const QRectF target((pixelSize.width() - art.width()) / 2,
        (pixelSize.height() - art.height()) / 2, art.width(), art.height());
    renderer->render(&painter, target);
    // SourceIn keeps each pixel's coverage from the SVG and takes its colour from the tint, so
    // multicolour artwork comes out in one colour, and a translucent tint lowers that coverage
    // further.
    painter.setCompositionMode(QPainter::CompositionMode_SourceIn);
    painter.fillRect(image.rect(), tint);
    return image;
}

// Renders on demand, so the palette-following variant picks up the colours
// current at paint time.
class SymbolIconEngine : public QIconEngine {
public:
    SymbolIconEngine(const QString &name, const QColor &tint)
        : m_name(name)
        , m_tint(tint)
    {
    }

    void paint(QPainter *painter, const QRect &rect, QIcon::Mode mode, QIcon::State state) override
    {
        // Renders at the target device's pixel ratio so the result is sharp on high-density
        // screens; with no device the ratio is 1.
        const qreal dpr = painter->device() ? painter->device()->devicePixelRatioF() : 1.0;
        QPixmap pm = scaledPixmap(rect.size(), mode, state, dpr);
        painter->drawPixmap(rect, pm);
    }

    QPixmap pixmap(const QSize &size, QIcon::Mode mode, QIcon::State state) override
    {
        return scaledPixmap(size, mode, state, 1.0);
    }

    QPixmap scaledPixmap(const QSize &size, QIcon::Mode mode, QIcon::State, qreal scale) override
    {
        const QColor tint = colorFor(mode);
        // The product rounds to whole pixels: 16×16 at ratio 1.5 gives 24×24.
        const QSize pixels = size * scale;
        // The tint is part of the key, so a palette or mode that yields another colour misses the
        // cache and renders again instead of showing old colours.
        const QString key = QStringLiteral("%1/%2x%3/%4")
                                .arg(m_name)
                                .arg(pixels.width())
                                .arg(pixels.height())
                                .arg(tint.rgba(), 8, 16);
        auto it = m_cache.constFind(key);
        if (it != m_cache.constEnd())
            return *it;
        QPixmap pm = QPixmap::fromImage(render(m_name, pixels, tint));
        pm.setDevicePixelRatio(scale);
        // Passing 16 entries clears the whole cache instead of evicting one, which keeps it at no
        // more than 17 pixmaps.
        if (m_cache.size() > 16)
            m_cache.clear();
        m_cache.insert(key, pm);
        return pm;
    }

    // Reports the requested size unchanged, since the artwork is scaled to fit any size asked for.
    QSize actualSize(const QSize &size, QIcon::Mode, QIcon::State) override { return size; }
    QString iconName() override { return m_name; }
    QString key() const override { return QStringLiteral("BrisaloSymbol"); }
    // The copy starts with an empty pixmap cache.
    QIconEngine *clone() const override { return new SymbolIconEngine(m_name, m_tint); }
    bool isNull() override { return false; }

private:
    // A fixed tint is used in every mode but Disabled, where its alpha is scaled by 0.4 (opaque
    // 255 becomes about 102). Without a tint the colour is read from the application palette on
    // each call: disabled window text, active highlighted text for Selected, and active window
    // text otherwise.
    QColor colorFor(QIcon::Mode mode) const
    {
        if (m_tint.isValid()) {
            if (mode != QIcon::Disabled)
                return m_tint;
            QColor faded = m_tint;
            faded.setAlphaF(m_tint.alphaF() * 0.4f);
            return faded;
        }
        const QPalette palette = QGuiApplication::palette();
        if (mode == QIcon::Disabled)
            return palette.color(QPalette::Disabled, QPalette::WindowText);
        if (mode == QIcon::Selected)
            return palette.color(QPalette::Active, QPalette::HighlightedText);
        return palette.color(QPalette::Active, QPalette::WindowText);
    }

    QString m_name;
    QColor m_tint; // invalid: follow the palette
    QHash<QString, QPixmap> m_cache;
};

} // namespace

namespace Symbols {

QIcon icon(const QString &symbolName)
{
    return QIcon(new SymbolIconEngine(symbolName, QColor()));
}

QIcon icon(const QString &symbolName, const QColor &tint)
{
    // An invalid colour would mean "follow the palette"; say so explicitly.
    return QIcon(new SymbolIconEngine(symbolName, tint.isValid() ? tint : QColor(Qt::black)));
}

QPixmap pixmap(const QString &symbolName, const QSize &size, const QColor &tint)
{
    // An 80×80 request at ratio 2 renders 160×160 pixels but still lays out as 80×80. Without an
    // application the ratio is 1.
    const qreal dpr = qApp ? qApp->devicePixelRatio() : 1.0;
    QPixmap pm = QPixmap::fromImage(render(symbolName, size * dpr, tint));
    pm.setDevicePixelRatio(dpr);
    return pm;
}

bool contains(const QString &symbolName)
{
    // An empty name, or one with a slash, is refused before the lookup, so a name cannot point at
    // a file in another resource folder.
    if (symbolName.isEmpty() || symbolName.contains(QLatin1Char('/')))
        return false;
    return QFile::exists(resourcePath(symbolName));
}

} // namespace Symbols
