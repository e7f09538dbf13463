#include "kit/appearance.h"

#include "kit/symbols.h"
#include "rules/settings/settingvalue.h"
#include "rules/sharedhelpers.h"

#include <QApplication>
#include <QButtonGroup>
#include <QComboBox>
#include <QEasingCurve>
#include <QEvent>
#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QPainter>
#include <QPlainTextEdit>
#include <QProxyStyle>
#include <QRadioButton>
#include <QStyle>
#include <QStyleFactory>
#include <QStyleOption>
#include <QTextEdit>
#include <QVariantAnimation>

#include <array>

namespace appearancekind {

namespace {
struct KindRow {
    AppearanceKind kind;
    const char *ja;
    const char *en;
    const char *zh;
};
constexpr std::array<KindRow, 3> kKinds { {
    { AppearanceKind::light, "ライト", "Light", "亮色" },
    { AppearanceKind::dark, "ダーク", "Dark", "暗色" },
    { AppearanceKind::system, "システム", "System", "系统" },
} };

const KindRow &row(AppearanceKind kind)
{
    for (const KindRow &r : kKinds) {
        if (r.kind == kind)
            return r;
    }
    return kKinds.back();
}
} // namespace

QList<AppearanceKind> allCases()
{
    return enumtext::allCases<AppearanceKind>();
}

QString rawValue(AppearanceKind kind)
{
    return enumtext::rawValue(kind);
}

std::optional<AppearanceKind> fromRawValue(const QString &text)
{
    return enumtext::fromRawValue<AppearanceKind>(text);
}

QString label(AppearanceKind kind)
{
    const KindRow &r = row(kind);
    return localizedText(QString::fromUtf8(r.ja), QString::fromUtf8(r.en), QString::fromUtf8(r.zh));
}

} // namespace appearancekind

// ---------------------------------------------------------------------------

AppearanceMode *AppearanceMode::shared()
{
    static AppearanceMode *instance = [] {
        auto *desktop = new DesktopColorScheme(QDBusConnection::sessionBus());
        auto *mode = new AppearanceMode(UserDefaults::standard(), desktop);
        desktop->setParent(mode);
        return mode;
    }();
    return instance;
}

namespace {

// "system" is the default: nothing is written for it until a choice is made.
const SettingValue<AppearanceKind> modeSetting { AppearanceMode::settingKey,
    AppearanceKind::system };

} // namespace

AppearanceMode::AppearanceMode(SettingsStore &store, DesktopColorScheme *desktop, QObject *parent)
    : QObject(parent)
    , m_store(store)
    , m_desktop(desktop)
{
    m_mode = modeSetting.value(m_store);
    if (m_desktop)
        connect(m_desktop, &DesktopColorScheme::colorSchemeChanged, this,
            &AppearanceMode::updateScheme);
    m_scheme = colorScheme();
}

void AppearanceMode::setAppearanceMode(AppearanceKind mode)
{
    const bool changed = mode != m_mode;
    m_mode = mode;
    modeSetting.setValue(m_store, mode);
    if (changed)
        emit appearanceModeChanged(mode);
    updateScheme();
}

ColorScheme AppearanceMode::colorScheme() const
{
    switch (m_mode) {
    case AppearanceKind::light:
        return ColorScheme::light;
    case AppearanceKind::dark:
        return ColorScheme::dark;
    case AppearanceKind::system:
        break;
    }
    return m_desktop ? m_desktop->colorScheme() : ColorScheme::light;
}

void AppearanceMode::updateScheme()
{
    const ColorScheme scheme = colorScheme();
    if (scheme == m_scheme)
        return;
    m_scheme = scheme;
    emit colorSchemeChanged(scheme);
}

// ---------------------------------------------------------------------------

namespace {

// Fusion, with the marks of check boxes and radio buttons readable in both
// schemes and the fields' edges visible in the dark one. Fusion outlines the
// marks with a darker shade of the window colour and fills them with the base
// colour, which on a dark window gives a solid black box and on a light one a
// faint frame; here they get an outline that stands out from the window (and,
// when dark, a fill above the window's). Fields get their outline from the
// window colour too; see applyFieldEdgeColors().
class AppearanceStyle : public QProxyStyle {
public:
    AppearanceStyle()
        : QProxyStyle(QStyleFactory::create(QStringLiteral("Fusion")))
    {
    }

    void drawPrimitive(PrimitiveElement element, const QStyleOption *option, QPainter *painter,
        const QWidget *widget) const override
    {
        if (element == PE_IndicatorCheckBox || element == PE_IndicatorRadioButton) {
            // Fusion draws a check box only from a button's options (an item
            // view's check box comes as one too).
            if (const auto *button = qstyleoption_cast<const QStyleOptionButton *>(option)) {
                QStyleOptionButton copy(*button);
                AppearanceModeEnabler::applyIndicatorColors(copy.palette);
                QProxyStyle::drawPrimitive(element, &copy, painter, widget);
                return;
            }
            QStyleOption copy(*option);
            AppearanceModeEnabler::applyIndicatorColors(copy.palette);
            QProxyStyle::drawPrimitive(element, &copy, painter, widget);
            return;
        }
        if (element == PE_FrameLineEdit || (element == PE_Frame && isTextBox(widget))) {
            if (const auto *frame = qstyleoption_cast<const QStyleOptionFrame *>(option)) {
                QStyleOptionFrame copy(*frame);
                AppearanceModeEnabler::applyFieldEdgeColors(copy.palette);
                QProxyStyle::drawPrimitive(element, &copy, painter, widget);
                // Fusion marks a focused line edit, not a focused text box:
                // the keyboard user would not see where the keys go.
                if (element == PE_Frame && (option->state & State_HasFocus))
                    AppearanceModeEnabler::drawFieldOutline(
                        painter, option->rect, option->palette, true);
                return;
            }
        }
        QProxyStyle::drawPrimitive(element, option, painter, widget);
    }

    void drawComplexControl(ComplexControl control, const QStyleOptionComplex *option,
        QPainter *painter, const QWidget *widget) const override
    {
        if (control == CC_SpinBox) {
            if (const auto *spinBox = qstyleoption_cast<const QStyleOptionSpinBox *>(option)) {
                QStyleOptionSpinBox copy(*spinBox);
                AppearanceModeEnabler::applyFieldEdgeColors(copy.palette);
                QProxyStyle::drawComplexControl(control, &copy, painter, widget);
                return;
            }
        }
        QProxyStyle::drawComplexControl(control, option, painter, widget);
    }

private:
    // A box of text the user reads or types in, framed like a field.
    static bool isTextBox(const QWidget *widget)
    {
        return qobject_cast<const QTextEdit *>(widget)
            || qobject_cast<const QPlainTextEdit *>(widget);
    }
};

} // namespace

void AppearanceModeEnabler::applyIndicatorColors(QPalette &palette)
{
    // Fusion draws the outline as the window colour darkened by 1.4 (1.5 for
    // a radio button): these window colours give an outline that stands out
    // 3:1 from the window behind the mark, light grey on dark, mid grey on
    // light. The fill is the base colour; on a dark window it is lifted above
    // the window's so the box does not read as a hole.
    const bool dark = isDark(palette);
    for (QPalette::ColorGroup group :
        { QPalette::Active, QPalette::Inactive, QPalette::Disabled }) {
        const bool disabled = group == QPalette::Disabled;
        if (dark) {
            palette.setColor(group, QPalette::Window,
                disabled ? QColor(0x8A, 0x8A, 0x8E) : QColor(0xD5, 0xD5, 0xDA));
            palette.setColor(group, QPalette::Base,
                disabled ? QColor(0x33, 0x33, 0x36) : QColor(0x48, 0x48, 0x4C));
        } else {
            palette.setColor(group, QPalette::Window,
                disabled ? QColor(0xE0, 0xE0, 0xE0) : QColor(0xA3, 0xA3, 0xA6));
        }
    }
}

void AppearanceModeEnabler::applyFieldEdgeColors(QPalette &palette)
{
    // Fusion outlines a field with the window colour darkened by 1.4. On the
    // dark window that comes out at the panels' own colour (the window and
    // the base the editors' sections are drawn in), so the field has no edge.
    // These window colours give an outline standing about 3:1 out from both,
    // more than the light scheme's own (about 2.4:1 on white), which is left
    // as Fusion draws it.
    if (!isDark(palette))
        return;
    // Disabled fields are outlined alike, as Fusion outlines them in the
    // light scheme.
    for (QPalette::ColorGroup group : { QPalette::Active, QPalette::Inactive, QPalette::Disabled })
        palette.setColor(group, QPalette::Window, QColor(0x9A, 0x9A, 0xA0));
}

QColor AppearanceModeEnabler::fieldEdgeColor(const QPalette &palette)
{
    // Fusion's outline of a line edit: the window colour darkened by 1.4,
    // here from the field colours.
    QPalette field = palette;
    applyFieldEdgeColors(field);
    return field.color(QPalette::Window).darker(140);
}

QColor AppearanceModeEnabler::fieldFocusColor(const QPalette &palette)
{
    // The ring Fusion draws around a focused line edit: the highlight
    // darkened by 1.25 and held to a mid lightness, which stands out from
    // the light and the dark panels alike. Every field shows the same one.
    QColor ring = palette.color(QPalette::Highlight).darker(125);
    if (ring.value() > 160)
        ring.setHsl(ring.hue(), ring.saturation(), 160);
    return QColor::fromRgb(ring.rgb());
}

void AppearanceModeEnabler::drawFieldOutline(
    QPainter *painter, const QRect &rect, const QPalette &palette, bool focused)
{
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing, false);
    painter->setPen(QPen(focused ? fieldFocusColor(palette) : fieldEdgeColor(palette), 1));
    painter->setBrush(Qt::NoBrush);
    painter->drawRect(rect.adjusted(0, 0, -1, -1));
    painter->restore();
}

AppearanceModeEnabler::AppearanceModeEnabler(AppearanceMode *mode, QObject *parent)
    : QObject(parent)
{
    // Fusion draws every control from the palette, so both schemes look whole
    // on any desktop.
    if (qobject_cast<QApplication *>(QCoreApplication::instance())
        && !dynamic_cast<AppearanceStyle *>(QApplication::style()))
        QApplication::setStyle(new AppearanceStyle);
    connect(mode, &AppearanceMode::colorSchemeChanged, this, &AppearanceModeEnabler::apply);
    apply(mode->colorScheme());
}

void AppearanceModeEnabler::apply(ColorScheme scheme)
{
    if (qobject_cast<QApplication *>(QCoreApplication::instance()))
        QApplication::setPalette(palette(scheme));
}

QPalette AppearanceModeEnabler::palette(ColorScheme scheme)
{
    return scheme == ColorScheme::dark ? darkPalette() : lightPalette();
}

namespace {

struct PaletteColors {
    QColor window, windowText, base, alternateBase, text, button, buttonText, brightText, light,
        midlight, mid, dark, shadow, highlight, highlightedText, link, linkVisited, toolTipBase,
        toolTipText, placeholder, disabledText;
};

QPalette makePalette(const PaletteColors &c)
{
    QPalette p;
    p.setColor(QPalette::Window, c.window);
    p.setColor(QPalette::WindowText, c.windowText);
    p.setColor(QPalette::Base, c.base);
    p.setColor(QPalette::AlternateBase, c.alternateBase);
    p.setColor(QPalette::Text, c.text);
    p.setColor(QPalette::Button, c.button);
    p.setColor(QPalette::ButtonText, c.buttonText);
    p.setColor(QPalette::BrightText, c.brightText);
    p.setColor(QPalette::Light, c.light);
    p.setColor(QPalette::Midlight, c.midlight);
    p.setColor(QPalette::Mid, c.mid);
    p.setColor(QPalette::Dark, c.dark);
    p.setColor(QPalette::Shadow, c.shadow);
    p.setColor(QPalette::Highlight, c.highlight);
    p.setColor(QPalette::HighlightedText, c.highlightedText);
    p.setColor(QPalette::Link, c.link);
    p.setColor(QPalette::LinkVisited, c.linkVisited);
    p.setColor(QPalette::ToolTipBase, c.toolTipBase);
    p.setColor(QPalette::ToolTipText, c.toolTipText);
    p.setColor(QPalette::PlaceholderText, c.placeholder);
    for (QPalette::ColorRole role : { QPalette::WindowText, QPalette::Text, QPalette::ButtonText })
        p.setColor(QPalette::Disabled, role, c.disabledText);
    // An unemphasised selection (its list lacks the focus, its window is not
    // the active one, or the list is disabled, as during a run under its
    // sheet) is grey: fainter than the accent, yet standing 3:1 out from the
    // rows around it (base and alternate base) so the user still sees which
    // row is chosen, with a text that reads on it. The lists' texts and marks
    // on it take that text colour too (kit/selectioncolors.h).
    const bool dark = c.window.lightness() < 128;
    for (QPalette::ColorGroup group : { QPalette::Inactive, QPalette::Disabled }) {
        p.setColor(
            group, QPalette::Highlight, dark ? QColor(0x72, 0x72, 0x76) : QColor(0x8A, 0x8A, 0x8C));
        p.setColor(group, QPalette::HighlightedText, dark ? QColor(Qt::white) : c.text);
    }
    return p;
}

} // namespace

QPalette AppearanceModeEnabler::lightPalette()
{
    return makePalette(
        { QColor(0xEC, 0xEC, 0xEC), QColor(0x1D, 0x1D, 0x1F), QColor(0xFF, 0xFF, 0xFF),
            QColor(0xF4, 0xF5, 0xF5), QColor(0x1D, 0x1D, 0x1F), QColor(0xF6, 0xF6, 0xF6),
            QColor(0x1D, 0x1D, 0x1F), QColor(0xFF, 0xFF, 0xFF), QColor(0xFF, 0xFF, 0xFF),
            QColor(0xF0, 0xF0, 0xF0), QColor(0xB8, 0xB8, 0xB8), QColor(0x9A, 0x9A, 0x9A),
            QColor(0x6E, 0x6E, 0x6E), QColor(0x0A, 0x6C, 0xDC), QColor(0xFF, 0xFF, 0xFF),
            QColor(0x00, 0x66, 0xD6), QColor(0x7A, 0x3E, 0xC8), QColor(0xFF, 0xFF, 0xE8),
            QColor(0x1D, 0x1D, 0x1F), QColor(0x6E, 0x6E, 0x73), QColor(0xA0, 0xA0, 0xA5) });
}

QPalette AppearanceModeEnabler::darkPalette()
{
    return makePalette(
        { QColor(0x2A, 0x2A, 0x2C), QColor(0xE8, 0xE8, 0xED), QColor(0x1E, 0x1E, 0x20),
            QColor(0x26, 0x26, 0x29), QColor(0xE8, 0xE8, 0xED), QColor(0x3A, 0x3A, 0x3D),
            QColor(0xE8, 0xE8, 0xED), QColor(0xFF, 0xFF, 0xFF), QColor(0x4A, 0x4A, 0x4E),
            QColor(0x40, 0x40, 0x44), QColor(0x30, 0x30, 0x33), QColor(0x1A, 0x1A, 0x1C),
            QColor(0x0A, 0x0A, 0x0B), QColor(0x0A, 0x6C, 0xDC), QColor(0xFF, 0xFF, 0xFF),
            QColor(0x4D, 0xA3, 0xFF), QColor(0xB1, 0x8C, 0xF0), QColor(0x3A, 0x3A, 0x3D),
            QColor(0xE8, 0xE8, 0xED), QColor(0x8E, 0x8E, 0x93), QColor(0x6E, 0x6E, 0x73) });
}

bool AppearanceModeEnabler::isDark(const QPalette &palette)
{
    return palette.color(QPalette::Window).lightness() < 128;
}

// ---------------------------------------------------------------------------

namespace {
const char *const iconSymbol = "AppearanceModeIcon";
} // namespace

AppearanceModePicker::AppearanceModePicker(AppearanceMode *mode, Layout layout, QWidget *parent)
    : QWidget(parent)
    , m_mode(mode)
{
    setObjectName(QStringLiteral("appearanceModePicker"));
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);

    m_icon = new QLabel(this);
    m_icon->setObjectName(QStringLiteral("appearanceModeIcon"));
    m_icon->setFixedSize(20, 20);
    m_icon->setProperty("symbolName", QString::fromLatin1(iconSymbol));
    const QString title = localizedText(
        QStringLiteral("外観モード"), QStringLiteral("Appearance"), QStringLiteral("外观模式"));
    auto *titleLabel = new QLabel(title, this);
    titleLabel->setObjectName(QStringLiteral("appearanceModeTitle"));
    row->addWidget(m_icon);
    row->addWidget(titleLabel);

    if (layout == Layout::menu) {
        m_combo = new QComboBox(this);
        m_combo->setObjectName(QStringLiteral("appearanceModeCombo"));
        m_combo->setAccessibleName(title);
        for (AppearanceKind kind : appearancekind::allCases())
            m_combo->addItem(appearancekind::label(kind), appearancekind::rawValue(kind));
        titleLabel->setBuddy(m_combo);
        row->addWidget(m_combo, 1);
        connect(m_combo, &QComboBox::activated, this, [this](int index) {
            m_mode->setAppearanceMode(
                appearancekind::allCases().value(index, AppearanceKind::system));
        });
    } else {
        m_buttons = new QButtonGroup(this);
        const QList<AppearanceKind> kinds = appearancekind::allCases();
        for (int i = 0; i < kinds.size(); ++i) {
            auto *button = new QRadioButton(appearancekind::label(kinds[i]), this);
            button->setObjectName(
                QStringLiteral("appearanceMode_") + appearancekind::rawValue(kinds[i]));
            m_buttons->addButton(button, i);
            row->addWidget(button);
        }
        row->addStretch(1);
        connect(m_buttons, &QButtonGroup::idClicked, this, [this](int id) {
            m_mode->setAppearanceMode(appearancekind::allCases().value(id, AppearanceKind::system));
        });
    }

    m_turn = new QVariantAnimation(this);
    m_turn->setDuration(500);
    // Eases out and settles on its end without passing it.
    m_turn->setEasingCurve(QEasingCurve::OutCubic);
    connect(m_turn, &QVariantAnimation::valueChanged, this, [this](const QVariant &value) {
        m_rotation = value.toReal();
        paintIcon();
        emit iconRotationChanged(m_rotation);
    });

    connect(m_mode, &AppearanceMode::appearanceModeChanged, this, &AppearanceModePicker::showMode);
    showMode(m_mode->appearanceMode());
    turnIcon(false);
}

void AppearanceModePicker::showMode(AppearanceKind mode)
{
    const int index = int(appearancekind::allCases().indexOf(mode));
    if (m_combo)
        m_combo->setCurrentIndex(index);
    if (m_buttons) {
        if (QAbstractButton *button = m_buttons->button(index))
            button->setChecked(true);
    }
}

qreal AppearanceModePicker::iconTargetRotation() const
{
    return AppearanceModeEnabler::isDark(palette()) ? 0.0 : -180.0;
}

void AppearanceModePicker::turnIcon(bool animated)
{
    const qreal target = iconTargetRotation();
    if (!animated) {
        m_turn->stop();
        m_rotation = target;
        paintIcon();
        emit iconRotationChanged(m_rotation);
        return;
    }
    if (m_turn->state() == QAbstractAnimation::Running && m_turn->endValue().toReal() == target)
        return;
    if (m_turn->state() != QAbstractAnimation::Running && m_rotation == target) {
        paintIcon();
        return;
    }
    m_turn->stop();
    m_turn->setStartValue(m_rotation);
    m_turn->setEndValue(target);
    m_turn->start();
}

void AppearanceModePicker::paintIcon()
{
    const qreal dpr = devicePixelRatioF();
    const QSize size = m_icon->size();
    // Drawn in the text colour, then turned about its centre.
    const QPixmap shape = Symbols::pixmap(
        QString::fromLatin1(iconSymbol), size, palette().color(QPalette::WindowText));
    QPixmap turned(size * dpr);
    turned.setDevicePixelRatio(dpr);
    turned.fill(Qt::transparent);
    QPainter p(&turned);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    p.translate(size.width() / 2.0, size.height() / 2.0);
    p.rotate(m_rotation);
    p.translate(-size.width() / 2.0, -size.height() / 2.0);
    p.drawPixmap(QRect(QPoint(0, 0), size), shape);
    p.end();
    m_icon->setPixmap(turned);
}

void AppearanceModePicker::changeEvent(QEvent *event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::PaletteChange)
        turnIcon(isVisible());
}
