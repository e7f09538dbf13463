/*
 * Builds the shared chrome around a from-data area: the bottom strip and its buttons, the frame
 * laid over the area for focus and file drops, and helpers for fonts, hints and headers.
 * makeDataBar assembles the strip and binds its monospace, font-size and encoding controls both
 * ways to one FromDataViewSettings, so each control follows the settings rather than holding its
 * own state. The frame filters drag events on the area's viewport and listens to application focus
 * changes to choose how it paints.
 */
#include "editors/fromdata/fromdatabottombar.h"

#include "editors/fromdata/fromdataviewsettings.h"
#include "kit/appearance.h"
#include "kit/buttonfileimporter.h"
#include "kit/divider.h"
#include "kit/elidingpicker.h"
#include "kit/fontroles.h"
#include "kit/optionbuttons.h"
#include "kit/symbols.h"
#include "kit/textencodingpicker.h"
#include "kit/themecolors.h"
#include "rules/sharedhelpers.h"
#include "rules/uitext.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFontDatabase>
#include <QHBoxLayout>
#include <QLabel>
#include <QLayout>
#include <QMimeData>
#include <QPainter>
#include <QPushButton>
#include <QSlider>
#include <QStyle>
#include <QStyleOptionComboBox>
#include <QVBoxLayout>

namespace {

// Window text at 15 % alpha gives a faint stroke that follows light and dark palettes.
QColor strokeColor(const QWidget *widget)
{
    QColor c = widget->palette().color(QPalette::WindowText);
    c.setAlphaF(0.15f);
    return c;
}

// A null or URL-less payload gives an empty list, which the drag handling treats as nothing to
// take.
QList<QUrl> localFileUrls(const QMimeData *data)
{
    QList<QUrl> urls;
    if (!data || !data->hasUrls())
        return urls;
    for (const QUrl &url : data->urls()) {
        if (url.isLocalFile())
            urls.append(url);
    }
    return urls;
}

} // namespace

BottomControlBar::BottomControlBar(QWidget *parent)
    : QFrame(parent)
    , m_row(new QHBoxLayout(this))
{
    setObjectName(QStringLiteral("bottomControlBar"));
    // With zero vertical margins and vertical centring, an 18-point button leaves one point above
    // and below.
    setFixedHeight(20);
    m_row->setContentsMargins(4, 0, 4, 0);
    m_row->setSpacing(2);
}

void BottomControlBar::addItem(QWidget *item)
{
    m_row->addWidget(item, 0, Qt::AlignVCenter);
}

void BottomControlBar::addDivider()
{
    Divider *line = makeDivider(this, Qt::Vertical);
    line->setContentsMargins(0, 2, 0, 2);
    line->setColor(strokeColor(this));
    m_row->addWidget(line);
}

void BottomControlBar::addSpacer()
{
    // The stretch pushes every item added after it to the trailing edge, as makeDataBar does for
    // the encoding picker.
    m_row->addStretch(1);
}

void BottomControlBar::paintEvent(QPaintEvent *event)
{
    QFrame::paintEvent(event);
    // The sides and the bottom; the top is the area's edge, drawn above.
    QPainter painter(this);
    // Shrinking by one pixel keeps the right and bottom strokes inside the widget; the polyline
    // runs down, across and up, leaving the top open.
    const QRect r = rect().adjusted(0, 0, -1, -1);
    painter.setPen(QPen(AppearanceModeEnabler::fieldEdgeColor(palette()), 1));
    painter.drawPolyline(QPolygon({ r.topLeft(), r.bottomLeft(), r.bottomRight(), r.topRight() }));
}

void applyBottombarButtonStyle(QAbstractButton *button)
{
    QFont font = roleFont(FontRole::Footnote);
    font.setWeight(QFont::DemiBold);
    button->setFont(font);
    button->setFixedSize(18, 18);
    button->setIconSize(QSize(14, 14));
    // Only tool buttons get auto-raise and icon-only display; a push button passed here must be
    // made flat by its caller, as makeDataBar does.
    if (auto *tool = qobject_cast<QToolButton *>(button)) {
        tool->setAutoRaise(true);
        tool->setToolButtonStyle(Qt::ToolButtonIconOnly);
    }
}

MonospaceButton::MonospaceButton(FromDataViewSettings *settings, QWidget *parent)
    : QToolButton(parent)
    , m_settings(settings)
{
    setObjectName(QStringLiteral("monospaceButton"));
    const QString title = UiText::tr("等倍フォントを使用");
    setText(title);
    setToolTip(title);
    setAccessibleName(title);
    setCheckable(true);
    applyBottombarButtonStyle(this);
    // Shown once before connecting, so the button starts in the settings' state.
    showSetting(settings->useMonospace());
    // A click flips the setting itself; the button's checked state and icon are then set from
    // useMonospaceChanged.
    connect(this, &QToolButton::clicked, this,
        [this] { m_settings->setUseMonospace(!m_settings->useMonospace()); });
    connect(
        settings, &FromDataViewSettings::useMonospaceChanged, this, &MonospaceButton::showSetting);
}

void MonospaceButton::showSetting(bool on)
{
    const QSignalBlocker blocker(this);
    setChecked(on);
    setIcon(Symbols::icon(QStringLiteral("textformat.characters.arrow.left.and.right"),
        on ? ThemeColors::accent() : ThemeColors::secondaryText()));
}

FontSizeButton::FontSizeButton(FromDataViewSettings *settings, QWidget *parent)
    : PopoverButton(
        Symbols::icon(QStringLiteral("textformat.size")), QString(), {}, Qt::BottomEdge, parent)
    , m_settings(settings)
{
    setObjectName(QStringLiteral("fontSizeButton"));
    const QString title = UiText::tr("フォントサイズ");
    setText(title);
    setToolTip(title);
    setAccessibleName(title);
    applyBottombarButtonStyle(this);
    // The presenter calls this factory for the popover content; each call builds a new slider and
    // stores it in m_slider.
    presenter()->setContentFactory([this] { return makeContent(); });
}

QWidget *FontSizeButton::makeContent()
{
    auto *content = new QWidget;
    content->setObjectName(QStringLiteral("fontSizePopover"));
    content->setFixedWidth(200);
    content->setFocusPolicy(Qt::NoFocus);
    auto *column = new QVBoxLayout(content);
    column->setContentsMargins(16, 8, 16, 8);
    auto *title = new QLabel(UiText::tr("フォントサイズ"), content);
    title->setFont(roleFont(FontRole::Subheadline));
    title->setAlignment(Qt::AlignCenter);
    column->addWidget(title);

    auto *row = new QHBoxLayout;
    auto *smaller = new QLabel(content);
    smaller->setPixmap(Symbols::pixmap(QStringLiteral("textformat.size.smaller"), QSize(12, 12),
        palette().color(QPalette::WindowText)));
    auto *larger = new QLabel(content);
    larger->setPixmap(Symbols::pixmap(QStringLiteral("textformat.size.larger"), QSize(16, 16),
        palette().color(QPalette::WindowText)));
    auto *slider = new QSlider(Qt::Horizontal, content);
    slider->setObjectName(QStringLiteral("fontSizeSlider"));
    slider->setFocusPolicy(Qt::NoFocus);
    // Steps of 1 over the settings' limits keep the slider in whole points.
    slider->setRange(
        int(FromDataViewSettings::kMinFontSize), int(FromDataViewSettings::kMaxFontSize));
    slider->setSingleStep(1);
    slider->setPageStep(1);
    slider->setAccessibleName(UiText::tr("フォントサイズ"));
    // Rounds to the nearest point, e.g. 12.6 shows as 13, and writes it with valueChanged blocked.
    const auto show = [slider](double size) {
        const QSignalBlocker blocker(slider);
        slider->setValue(qRound(size));
        slider->setAccessibleDescription(
            UiText::format(UiText::tr("%lldポイント"), qlonglong(qRound(size))));
    };
    show(m_settings->fontSize());
    // A user move writes to the settings; the resulting fontSizeChanged reaches show, whose
    // blocker stops it re-entering this handler.
    connect(slider, &QSlider::valueChanged, this, [this, slider](int value) {
        slider->setAccessibleDescription(
            UiText::format(UiText::tr("%lldポイント"), qlonglong(value)));
        m_settings->setFontSize(value);
    });
    // The slider is the context object, so this connection ends when the popover content is
    // destroyed, and the QPointer m_slider then reads null.
    connect(m_settings, &FromDataViewSettings::fontSizeChanged, slider, show);
    row->addWidget(smaller);
    row->addWidget(slider, 1);
    row->addWidget(larger);
    column->addLayout(row);
    m_slider = slider;
    return content;
}

FromDataDropFrame::FromDataDropFrame(QWidget *dropWidget, QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("dropFrame"));
    // Clicks pass through to the area beneath; drags are caught on dropWidget by the event filter
    // instead.
    setAttribute(Qt::WA_TransparentForMouseEvents);
    dropWidget->setAcceptDrops(true);
    dropWidget->installEventFilter(this);
    // The frame never holds the focus itself, so it follows the application's focus changes to
    // know when to outline.
    connect(qApp, &QApplication::focusChanged, this,
        [this](QWidget *, QWidget *now) { followFocus(now); });
}

void FromDataDropFrame::followFocus(QWidget *now)
{
    // A null focus widget or a frame without a parent counts as outside; a repaint is asked for
    // only when the state flips.
    const bool inside = now && parentWidget() && parentWidget()->isAncestorOf(now);
    if (m_focusInside == inside)
        return;
    m_focusInside = inside;
    update();
}

bool FromDataDropFrame::eventFilter(QObject *watched, QEvent *event)
{
    switch (event->type()) {
    case QEvent::DragEnter:
    case QEvent::DragMove: {
        auto *drag = static_cast<QDragMoveEvent *>(event);
        if (!drag->mimeData()->hasUrls())
            return false; // plain text is the area's own business
        // A drag is taken only if it carries a local file and an accepts callback is set and
        // returns true; with no callback every file drag is refused.
        const bool take = !localFileUrls(drag->mimeData()).isEmpty() && m_accepts && m_accepts();
        setTargeted(take);
        if (take) {
            drag->setDropAction(Qt::CopyAction);
            drag->accept();
        } else {
            drag->ignore();
        }
        // Consuming URL drags even when ignoring them keeps the area's own handling from accepting
        // them.
        return true;
    }
    case QEvent::DragLeave:
        // The leave event is passed on after clearing the highlight, so the area still sees it.
        setTargeted(false);
        return false;
    case QEvent::Drop: {
        auto *drop = static_cast<QDropEvent *>(event);
        if (!drop->mimeData()->hasUrls())
            return false;
        setTargeted(false);
        const QList<QUrl> urls = localFileUrls(drop->mimeData());
        // URLs never become text: a drop we do not take is swallowed.
        if (urls.isEmpty() || !m_accepts || !m_accepts()) {
            drop->ignore();
            return true;
        }
        drop->setDropAction(Qt::CopyAction);
        drop->accept();
        // Only local-file URLs are emitted; remote URLs in the same drop are left out.
        emit dropped(urls);
        return true;
    }
    default:
        return QWidget::eventFilter(watched, event);
    }
}

void FromDataDropFrame::setTargeted(bool targeted)
{
    if (m_targeted == targeted)
        return;
    m_targeted = targeted;
    update();
}

void FromDataDropFrame::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    if (m_targeted) {
        QColor fill = ThemeColors::accent();
        fill.setAlphaF(0.1f);
        painter.fillRect(rect(), fill);
        painter.setPen(QPen(ThemeColors::accent(), 3));
        // Insetting by half the 3-pixel pen width keeps the whole stroke inside the widget.
        painter.drawRect(QRectF(rect()).adjusted(1.5, 1.5, -1.5, -1.5));
        return;
    }
    // Without a drag hovering, the normal field outline is drawn, in its focused form while the
    // focus is inside.
    AppearanceModeEnabler::drawFieldOutline(&painter, rect(), palette(), m_focusInside);
}

void loadFirstURL(const QList<QUrl> &urls, const std::function<void(const QString &path)> &loader)
{
    if (urls.isEmpty())
        return;
    // Only the first URL is checked: if it is not local nothing loads, even when a later URL is
    // local.
    const QUrl &first = urls.first();
    if (!first.isLocalFile())
        return;
    loader(first.toLocalFile());
}

QString hintMarkupToHtml(const QString &text)
{
    QString html;
    bool bold = false;
    bool code = false;
    // A pair of asterisks toggles bold and skips its second star, a backquote toggles code,
    // newlines become breaks and the rest is escaped, so a lone asterisk in 'x*y' stays literal.
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c == u'*' && i + 1 < text.size() && text.at(i + 1) == u'*') {
            html += bold ? QStringLiteral("</b>") : QStringLiteral("<b>");
            bold = !bold;
            ++i;
        } else if (c == u'`') {
            html += code ? QStringLiteral("</code>") : QStringLiteral("<code>");
            code = !code;
        } else if (c == u'\n') {
            html += QStringLiteral("<br>");
        } else {
            html += QString(c).toHtmlEscaped();
        }
    }
    // Spans still open at the end are closed, code first, then bold.
    if (code)
        html += QStringLiteral("</code>");
    if (bold)
        html += QStringLiteral("</b>");
    return html;
}

QFont fromDataFont(double size, bool monospace)
{
    QFont font
        = monospace ? QFontDatabase::systemFont(QFontDatabase::FixedFont) : QApplication::font();
    // Size is rounded to whole pixels with a floor of 1, so 0.4 gives 1 and 12.5 gives 13.
    font.setPixelSize(qMax(1, qRound(size)));
    return font;
}

void makeFootnote(QLabel *label, const QString &objectName, const QColor &color)
{
    label->setObjectName(objectName);
    label->setFont(roleFont(FontRole::Footnote));
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, color);
    label->setPalette(palette);
}

QLabel *makeHintLabel(const QString &markup, const QFont &font, QWidget *parent)
{
    auto *label = new QLabel(hintMarkupToHtml(markup), parent);
    label->setTextFormat(Qt::RichText);
    label->setAlignment(Qt::AlignCenter);
    label->setFont(font);
    label->setAttribute(Qt::WA_TransparentForMouseEvents);
    QPalette palette = label->palette();
    QColor text = palette.color(QPalette::WindowText);
    text.setAlphaF(0.8f);
    palette.setColor(QPalette::WindowText, text);
    label->setPalette(palette);
    return label;
}

DataBar makeDataBar(FromDataViewSettings *settings, const DataBarSetup &setup, QWidget *parent)
{
    DataBar d;
    d.bar = new BottomControlBar(parent);
    auto *plus = new QLabel;
    plus->setPixmap(Symbols::pixmap(
        QStringLiteral("plus"), QSize(12, 12), parent->palette().color(QPalette::WindowText)));
    // Copying loadFile out of setup keeps the lambda from depending on the caller's setup struct.
    const auto loadFile = setup.loadFile;
    d.load = new ButtonFileImporter(
        std::nullopt, plus, setup.mimeTypes, false,
        [loadFile](const QList<QUrl> &urls) { loadFirstURL(urls, loadFile); }, {}, d.bar);
    d.load->setObjectName(QStringLiteral("loadButton"));
    // Margins and minimum size are cleared so the button can shrink to the 18-point bar size.
    if (auto *button = qobject_cast<QPushButton *>(d.load->button())) {
        button->setFlat(true);
        if (button->layout())
            button->layout()->setContentsMargins(0, 0, 0, 0);
        button->setMinimumSize(0, 0);
        applyBottombarButtonStyle(button);
        button->setToolTip(setup.loadToolTip);
        button->setAccessibleName(UiText::tr("読み込み"));
    }
    d.clear = new QToolButton(d.bar);
    d.clear->setObjectName(QStringLiteral("clearButton"));
    d.clear->setIcon(Symbols::icon(QStringLiteral("xmark")));
    d.clear->setText(setup.clearTitle);
    d.clear->setToolTip(setup.clearTitle);
    d.clear->setAccessibleName(setup.clearTitle);
    applyBottombarButtonStyle(d.clear);
    // d.bar is the context, so the clear callback is disconnected when the bar goes.
    QObject::connect(d.clear, &QToolButton::clicked, d.bar, setup.clear);
    d.monospace = new MonospaceButton(settings, d.bar);
    d.fontSize = new FontSizeButton(settings, d.bar);
    const QString automatic
        = localizedText(QStringLiteral("自動判定"), QStringLiteral("Automatic"));
    d.picker = new TextEncodingPicker(TextEncodingPicker::TextEncodingPurpose::importing,
        localizedText(
            QStringLiteral("テキストエンコーディング:"), QStringLiteral("Text Encoding:")),
        automatic, d.bar);
    d.picker->setObjectName(QStringLiteral("encodingPicker"));
    d.picker->setFont(roleFont(FontRole::Subheadline));
    // A small pop-up: as high as the bar's buttons, inside the 20-point bar.
    // Where the bar is narrow it is as wide as its automatic choice; a longer
    // encoding name then ends in "…" with the whole name as its tooltip.
    QComboBox *combo = d.picker->comboBox();
    combo->setMaximumHeight(18);
    QStyleOptionComboBox option;
    option.initFrom(combo);
    // The minimum width is what the style needs for a combo box showing the automatic label, so
    // narrowing stops at that text plus frame and arrow.
    const QSize automaticText(
        combo->fontMetrics().horizontalAdvance(automatic), combo->fontMetrics().height());
    combo->setMinimumWidth(
        combo->style()
            ->sizeFromContents(QStyle::CT_ComboBox, &option, automaticText, combo)
            .width());
    ElidingPicker::install(combo);
    d.picker->setSelection(settings->encoding());
    QObject::connect(d.picker, &TextEncodingPicker::selectionChanged, settings,
        &FromDataViewSettings::setEncoding);
    QObject::connect(settings, &FromDataViewSettings::encodingChanged, d.picker,
        &TextEncodingPicker::setSelection);
    // Each of load, clear, monospace and font size is followed by a divider, then the stretch puts
    // the picker at the trailing edge.
    d.bar->addItem(d.load);
    d.bar->addDivider();
    d.bar->addItem(d.clear);
    d.bar->addDivider();
    d.bar->addItem(d.monospace);
    d.bar->addDivider();
    d.bar->addItem(d.fontSize);
    d.bar->addDivider();
    d.bar->addSpacer();
    d.bar->addItem(d.picker);
    return d;
}

QHBoxLayout *makeDataHeader(const QString &title, const QString &fitTitle, bool inFlowRow,
    QWidget *owner, QCheckBox **fitToggle)
{
    auto *header = new QHBoxLayout;
    auto *label = new QLabel(title, owner);
    QFont bold = label->font();
    bold.setBold(true);
    label->setFont(bold);
    header->addWidget(label, 0, Qt::AlignBaseline);
    *fitToggle = nullptr;
    // Baseline alignment lines up the footnote-sized toggle text with the bold title; the stretch
    // pushes the toggle to the trailing edge.
    if (inFlowRow) {
        header->addStretch(1);
        auto *toggle = new OptionCheckBox(fitTitle, owner);
        toggle->setObjectName(QStringLiteral("fitHeightToggle"));
        toggle->setFont(roleFont(FontRole::Footnote));
        header->addWidget(toggle, 0, Qt::AlignBaseline);
        *fitToggle = toggle;
    }
    return header;
}
