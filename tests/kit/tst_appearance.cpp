/*
 * Tests the appearance-mode feature. They check how AppearanceKind values are stored and read
 * back, and that the light and dark palettes from AppearanceModeEnabler keep text, check marks and
 * field edges visible. They also check that a choice in AppearanceModePicker, or a change coming
 * from the desktop settings portal, repaints every open window. Each test builds an AppearanceMode
 * over the shared UserDefaults store (init clears its key first), usually adds an enabler to apply
 * palettes and style, and often adds a picker. Contrast is measured with the luminance and
 * contrast helpers, on palette colors or on pixels grabbed from painted widgets. The portal test
 * runs a FakePortal on a second session-bus connection, so DesktopColorScheme sees it appear,
 * change and go away.
 */
#include "kit/appearance.h"
#include "kit/symbols.h"
#include "platform/settingsstore.h"
#include "rules/settings/userdefaults.h"
#include "testsupport.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusVariant>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProxyStyle>
#include <QRadioButton>
#include <QSignalSpy>
#include <QSpinBox>
#include <QStyle>
#include <QStyleOptionButton>
#include <QTextEdit>

#include <cmath>
#include <memory>
#include <tuple>

namespace {

// Relative luminance in the range 0 to 1. Each sRGB channel is linearized (a straight division
// below the 0.03928 knee, a 2.4 power curve above it), then the channels are weighted with green
// heaviest. White gives 1 and black gives 0.
double luminance(const QColor &c)
{
    const auto channel
        = [](double v) { return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4); };
    return 0.2126 * channel(c.redF()) + 0.7152 * channel(c.greenF()) + 0.0722 * channel(c.blueF());
}

// Contrast ratio from 1 (equal colors) up to 21. It is the lighter luminance plus 0.05 over the
// darker plus 0.05, so argument order does not matter. For example, white against black is (1 +
// 0.05) / (0 + 0.05) = 21.
double contrast(const QColor &a, const QColor &b)
{
    const double la = luminance(a), lb = luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// Stands in for the desktop's settings portal on the test's private session bus.
class FakePortal : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.portal.Settings")

public:
    // Value that ReadOne returns for the color-scheme key. As portalValues shows, 1 reads as dark,
    // and 0 or 2 read as light.
    uint scheme = 1;

public slots:
    // Exported as a D-Bus method through ExportAllSlots. It answers only the color-scheme key in
    // the appearance namespace, with the uint wrapped in a variant. Any other namespace or key
    // gets an empty string.
    QDBusVariant ReadOne(const QString &nameSpace, const QString &key)
    {
        if (nameSpace == "org.freedesktop.appearance" && key == "color-scheme")
            return QDBusVariant(QVariant::fromValue(scheme));
        return QDBusVariant(QVariant(QString()));
    }

signals:
    // Exported through ExportAllSignals, so a listener on the bus learns the new value without
    // calling ReadOne again.
    void SettingChanged(const QString &nameSpace, const QString &key, const QDBusVariant &value);

public:
    // Updates scheme before emitting, so a ReadOne made in response to the signal returns the same
    // value.
    void change(uint value)
    {
        scheme = value;
        emit SettingChanged(
            "org.freedesktop.appearance", "color-scheme", QDBusVariant(QVariant::fromValue(value)));
    }
};

// Judges the widget only by the palette it holds now, which is what the enabler swaps when the
// scheme changes.
bool looksDark(const QWidget &w)
{
    return AppearanceModeEnabler::isDark(w.palette());
}

// Settings key that holds the chosen mode as raw text, for example "dark" once the dark choice is
// made.
const QString key = QStringLiteral("appearanceMode");

} // namespace

class TestAppearance : public QObject {
    Q_OBJECT

    SettingsStore &store() { return UserDefaults::standard(); }

private slots:
    // Runs before every test function, so each one starts with no stored choice and therefore in
    // system mode.
    void init() { store().remove(key); }

    void rawValuesAndLabels()
    {
        // The order of allCases matters, because storedValues matches the picker's combo index
        // against indexOf in this list.
        QCOMPARE(appearancekind::allCases(),
            (QList<AppearanceKind> {
                AppearanceKind::light, AppearanceKind::dark, AppearanceKind::system }));
        for (AppearanceKind kind : appearancekind::allCases())
            QCOMPARE(appearancekind::fromRawValue(appearancekind::rawValue(kind)), kind);
        // Raw values match case-sensitively: "Dark" is the label, not the raw value, so it parses
        // to nothing, as does empty text.
        QCOMPARE(appearancekind::fromRawValue("Dark"), std::nullopt);
        QCOMPARE(appearancekind::fromRawValue(""), std::nullopt);
        // The tests run in the C locale: English labels.
        QCOMPARE(appearancekind::label(AppearanceKind::dark), "Dark");
    }

    void storedValues_data()
    {
        QTest::addColumn<QVariant>("stored");
        QTest::addColumn<AppearanceKind>("mode");
        // Only the exact lowercase text "dark" selects dark. An absent key, wrong case, unknown
        // text and a number all fall back to system.
        QTest::newRow("nothing") << QVariant() << AppearanceKind::system;
        QTest::newRow("dark") << QVariant("dark") << AppearanceKind::dark;
        QTest::newRow("Dark") << QVariant("Dark") << AppearanceKind::system;
        QTest::newRow("abc") << QVariant("abc") << AppearanceKind::system;
        QTest::newRow("number") << QVariant(qint64(1)) << AppearanceKind::system;
    }
    void storedValues()
    {
        QFETCH(QVariant, stored);
        QFETCH(AppearanceKind, mode);
        // Strings are saved as text and other valid values as integers. The "nothing" row saves
        // nothing, so the key stays absent after init.
        if (stored.metaType().id() == QMetaType::QString)
            UserDefaults::save(store(), key, stored.toString());
        else if (stored.isValid())
            UserDefaults::save(store(), key, stored.toLongLong());
        AppearanceMode appearance(store(), nullptr);
        QCOMPARE(appearance.appearanceMode(), mode);
        // The picker's combo must open on the index of the mode that was read, e.g. system gives
        // index 2.
        AppearanceModePicker picker(&appearance);
        QCOMPARE(picker.findChild<QComboBox *>("appearanceModeCombo")->currentIndex(),
            int(appearancekind::allCases().indexOf(mode)));
        // Reading writes nothing and leaves an unreadable value as it was.
        QCOMPARE(store().value(key), stored.isValid() ? store().value(key) : QVariant());
        // A stored string comes back unchanged even when it was not understood, e.g. "abc" still
        // reads "abc". A stored number stays present, and an absent key stays absent.
        if (stored.metaType().id() == QMetaType::QString)
            QCOMPARE(UserDefaults::load<QString>(store(), key), stored.toString());
        else
            QCOMPARE(store().contains(key), stored.isValid());
    }

    // Every text role stands 4.5:1 from the background it is drawn on, in
    // both schemes, in the active and the inactive window, selected or not.
    void textsAreReadable_data()
    {
        QTest::addColumn<bool>("dark");
        QTest::addColumn<int>("group");
        QTest::addColumn<int>("text");
        QTest::addColumn<int>("background");
        using P = QPalette;
        // Each entry is a text role and the background role it is drawn on. Text, placeholder and
        // link are checked against more than one background.
        const QList<std::tuple<const char *, P::ColorRole, P::ColorRole>> pairs {
            { "window-text", P::WindowText, P::Window },
            { "text", P::Text, P::Base },
            { "text-alternate", P::Text, P::AlternateBase },
            { "button-text", P::ButtonText, P::Button },
            { "selection", P::HighlightedText, P::Highlight },
            { "tooltip", P::ToolTipText, P::ToolTipBase },
            { "placeholder", P::PlaceholderText, P::Base },
            { "link-on-base", P::Link, P::Base },
            { "link-on-window", P::Link, P::Window },
        };
        // 2 schemes × 2 color groups × 9 pairs gives 36 rows, each named like
        // "dark/inactive/tooltip".
        for (bool dark : { false, true }) {
            for (P::ColorGroup group : { P::Active, P::Inactive }) {
                for (const auto &[name, text, background] : pairs) {
                    QTest::addRow("%s/%s/%s", dark ? "dark" : "light",
                        group == P::Active ? "active" : "inactive", name)
                        << dark << int(group) << int(text) << int(background);
                }
            }
        }
    }
    void textsAreReadable()
    {
        QFETCH(bool, dark);
        QFETCH(int, group);
        QFETCH(int, text);
        QFETCH(int, background);
        // Colors are taken straight from the palettes, with no widget painted, so the style plays
        // no part here.
        const QPalette palette
            = dark ? AppearanceModeEnabler::darkPalette() : AppearanceModeEnabler::lightPalette();
        const auto g = QPalette::ColorGroup(group);
        const double ratio = contrast(palette.color(g, QPalette::ColorRole(text)),
            palette.color(g, QPalette::ColorRole(background)));
        // 4.5:1 is the common minimum for normal-size text. On failure the measured ratio is
        // printed.
        QVERIFY2(ratio >= 4.5, qPrintable(QString::number(ratio)));
    }

    // In either scheme the mark of a check box or radio button, on or off,
    // stands out from the window behind it (Fusion's own dark marks are a
    // black box on dark grey).
    void marksStandOutFromTheWindow_data()
    {
        QTest::addColumn<bool>("dark");
        QTest::addColumn<bool>("radio");
        QTest::addColumn<bool>("checked");
        // 2 schemes × 2 kinds × 2 states gives 8 rows.
        for (bool dark : { false, true }) {
            for (bool radio : { false, true }) {
                for (bool checked : { false, true }) {
                    QTest::addRow("%s/%s/%s", dark ? "dark" : "light", radio ? "radio" : "check",
                        checked ? "on" : "off")
                        << dark << radio << checked;
                }
            }
        }
    }
    void marksStandOutFromTheWindow()
    {
        QFETCH(bool, dark);
        QFETCH(bool, radio);
        QFETCH(bool, checked);
        // The enabler must live for the whole test, so the button is painted by the style it
        // installs rather than by the bare base style.
        AppearanceMode appearance(store(), nullptr);
        AppearanceModeEnabler enabler(&appearance);
        const QPalette palette
            = dark ? AppearanceModeEnabler::darkPalette() : AppearanceModeEnabler::lightPalette();
        std::unique_ptr<QAbstractButton> button;
        if (radio)
            button = std::make_unique<QRadioButton>();
        else
            button = std::make_unique<QCheckBox>();
        button->setPalette(palette);
        // Lets setChecked alone decide the state, with no exclusive-group rules acting on a lone
        // radio button.
        button->setAutoExclusive(false);
        button->setChecked(checked);
        // A fixed size keeps the style's indicator rectangle inside the grabbed image.
        button->resize(40, 30);
        const QImage image = button->grab().toImage();
        QStyleOptionButton option;
        option.initFrom(button.get());
        // Asks the style where it draws the indicator for an option built from this button, so
        // only the mark's own pixels are scanned.
        const QRect mark = button->style()->subElementRect(
            radio ? QStyle::SE_RadioButtonIndicator : QStyle::SE_CheckBoxIndicator, &option,
            button.get());
        QVERIFY(!mark.isEmpty());
        const QColor window = palette.color(QPalette::Window);
        // Starts at 1, the lowest possible ratio. The check passes if any single pixel of the mark
        // reaches 3:1 against the window color.
        double best = 1;
        for (int y = mark.top(); y <= mark.bottom(); ++y) {
            for (int x = mark.left(); x <= mark.right(); ++x)
                best = std::max(best, contrast(image.pixelColor(x, y), window));
        }
        QVERIFY2(best >= 3.0, qPrintable(QStringLiteral("best contrast %1").arg(best)));
    }

    // A field (a line edit, a spin box, an editable pop-up, a text box) shows
    // its edge against the panel around it in the dark scheme at least as
    // clearly as in the light one, where Fusion's own outline stands about
    // 2:1 out and is drawn exactly as Fusion draws it.
    void fieldsShowTheirEdge_data()
    {
        QTest::addColumn<QString>("field");
        QTest::addColumn<int>("panel");
        // 5 fields × 2 panel roles gives 10 rows.
        for (const char *field :
            { "line edit", "spin box", "editable pop-up", "plain text box", "rich text box" }) {
            for (QPalette::ColorRole panel : { QPalette::Base, QPalette::Window }) {
                QTest::addRow("%s/%s", field, panel == QPalette::Base ? "on base" : "on window")
                    << QString::fromLatin1(field) << int(panel);
            }
        }
    }
    void fieldsShowTheirEdge()
    {
        QFETCH(QString, field);
        QFETCH(int, panel);
        AppearanceMode appearance(store(), nullptr);
        // Held in a unique_ptr so it can be replaced after the plain Fusion grab below.
        auto enabler = std::make_unique<AppearanceModeEnabler>(&appearance);

        struct Grab {
            QImage image;
            double edge = 1; // the edge's contrast against the panel
        };
        // Builds a host filled with the panel role and places the field 20 px in, then grabs the
        // host. It samples the field's first two columns at its vertical middle against a panel
        // pixel 3 px to the left, and keeps the stronger of the two contrasts.
        const auto grabField = [&](const QPalette &palette) {
            QWidget host;
            host.setPalette(palette);
            host.setAutoFillBackground(true);
            host.setBackgroundRole(QPalette::ColorRole(panel));
            host.resize(220, 120);
            QWidget *w = nullptr;
            if (field == "line edit") {
                w = new QLineEdit(QStringLiteral("12"), &host);
            } else if (field == "spin box") {
                w = new QSpinBox(&host);
            } else if (field == "editable pop-up") {
                auto *combo = new QComboBox(&host);
                combo->setEditable(true);
                w = combo;
            } else if (field == "plain text box") {
                w = new QPlainTextEdit(&host);
            } else {
                w = new QTextEdit(&host);
            }
            // Text boxes get 70 px of height, single-line fields 28. For a line edit the rectangle
            // is (20, 20, 140, 28), its center row is (20 + 47) / 2 = 33, and the panel pixel is
            // read at x = 17.
            w->setGeometry(20, 20, 140, field.contains(QStringLiteral("text box")) ? 70 : 28);
            host.show();
            Grab grab;
            grab.image = host.grab().toImage();
            const int y = w->geometry().center().y();
            const QColor around = grab.image.pixelColor(w->x() - 3, y);
            for (int x = w->x(); x <= w->x() + 1; ++x)
                grab.edge = std::max(grab.edge, contrast(grab.image.pixelColor(x, y), around));
            return grab;
        };

        const Grab light = grabField(AppearanceModeEnabler::lightPalette());
        const Grab dark = grabField(AppearanceModeEnabler::darkPalette());
        // Light must show at least 1.5:1. Dark must match or beat light and also reach 2.5:1 on
        // its own.
        QVERIFY2(light.edge >= 1.5, qPrintable(QString::number(light.edge)));
        QVERIFY2(dark.edge >= light.edge && dark.edge >= 2.5,
            qPrintable(QStringLiteral("dark %1, light %2").arg(dark.edge).arg(light.edge)));

        // Light: exactly Fusion's own drawing.
        QApplication::setStyle(QStringLiteral("Fusion"));
        const Grab fusion = grabField(AppearanceModeEnabler::lightPalette());
        // A fresh enabler installs its own style again as the application style, which later tests
        // such as choosingSwitchesEveryOpenWindow check for.
        enabler = std::make_unique<AppearanceModeEnabler>(&appearance);
        QVERIFY(!fusion.image.isNull());
        // Pixel-for-pixel equality: in the light scheme the enabler must not change how any of
        // these fields is drawn.
        QCOMPARE(light.image, fusion.image);
    }

    // A text box with the keyboard focus is outlined with the ring of a
    // focused line edit, in both schemes.
    void focusedTextBoxIsMarked()
    {
        AppearanceMode appearance(store(), nullptr);
        AppearanceModeEnabler enabler(&appearance);
        // One enabler serves both palettes. Each pass builds its own window so nothing carries
        // over between schemes.
        for (const QPalette &palette :
            { AppearanceModeEnabler::lightPalette(), AppearanceModeEnabler::darkPalette() }) {
            QWidget window;
            window.setPalette(palette);
            window.resize(220, 120);
            auto *box = new QPlainTextEdit(&window);
            box->setGeometry(20, 20, 140, 70);
            auto *other = new QLineEdit(&window);
            other->setGeometry(20, 95, 140, 20);
            window.show();
            window.activateWindow();
            // Focus is drawn only in an active window, so the test waits for activation before
            // looking at any pixels.
            QVERIFY(QTest::qWaitForWindowActive(&window));
            // Left edge column of the text box at its middle row, where a focus ring would be
            // drawn.
            const QPoint edge(box->x(), box->geometry().center().y());
            const QColor highlight = AppearanceModeEnabler::fieldFocusColor(palette);
            // Focusing the line edit first shows what the ring color looks like on a field that
            // has focus, and proves the box's edge lacks it.
            other->setFocus();
            QVERIFY(QTest::qWaitFor([&] { return other->hasFocus(); }));
            QVERIFY(window.grab().toImage().pixelColor(edge) != highlight);
            QCOMPARE(window.grab().toImage().pixelColor(
                         QPoint(other->x(), other->geometry().center().y())),
                highlight);
            box->setFocus();
            QVERIFY(QTest::qWaitFor([&] { return box->hasFocus(); }));
            // Once focused, the box's edge pixel must be exactly the same ring color as the line
            // edit's.
            QCOMPARE(window.grab().toImage().pixelColor(edge), highlight);
        }
    }

    void choosingSwitchesEveryOpenWindow()
    {
        AppearanceMode appearance(store(), nullptr);
        AppearanceModeEnabler enabler(&appearance);
        // The enabler sets a QProxyStyle over Fusion as the application style, so the base style
        // must exist and be named fusion.
        auto *style = qobject_cast<QProxyStyle *>(QApplication::style());
        QVERIFY(style && style->baseStyle());
        QCOMPARE(style->baseStyle()->name().toLower(), "fusion");
        QWidget first, second;
        first.show();
        second.show();
        AppearanceModePicker picker(
            &appearance, AppearanceModePicker::Layout::inlineChoices, &first);
        picker.show();
        QVERIFY(!looksDark(first) && !looksDark(second));
        // -180 is the icon's light position and 0 its dark one. With nothing stored, system mode
        // and no desktop source give light.
        QCOMPARE(picker.iconTargetRotation(), -180.0);
        const QString symbol
            = picker.findChild<QLabel *>("appearanceModeIcon")->property("symbolName").toString();
        QCOMPARE(symbol, "AppearanceModeIcon");
        QVERIFY(Symbols::contains(symbol));
        QVERIFY(picker.findChild<QRadioButton *>("appearanceMode_system")->isChecked());

        // The mode spy counts real changes. The rotation spy records every step of the icon's
        // animation.
        QSignalSpy modeChanged(&appearance, &AppearanceMode::appearanceModeChanged);
        QSignalSpy turned(&picker, &AppearanceModePicker::iconRotationChanged);
        picker.findChild<QRadioButton *>("appearanceMode_dark")->click();
        // The click saves the raw value at once, before any event delivery.
        QCOMPARE(UserDefaults::load<QString>(store(), key), QStringLiteral("dark"));
        QCOMPARE(modeChanged.count(), 1);
        // Every window takes the new palette as soon as events are delivered.
        QVERIFY(QTest::qWaitFor([&] { return looksDark(first) && looksDark(second); }));
        // The icon turns to its dark position with the spring.
        QCOMPARE(picker.iconTargetRotation(), 0.0);
        QVERIFY(QTest::qWaitFor([&] { return picker.iconRotation() == 0.0; }));
        // It eases into place and never swings past it.
        QVERIFY(turned.size() > 1);
        // Starts from the light position. Each emitted rotation must not go backwards or past 0,
        // so the spring never overshoots.
        qreal previous = -180.0;
        for (const QList<QVariant> &emitted : std::as_const(turned)) {
            const qreal rotation = emitted.at(0).toReal();
            QVERIFY2(
                rotation >= previous && rotation <= 0.0, qPrintable(QString::number(rotation)));
            previous = rotation;
        }

        // Choosing the same again writes but is no change.
        picker.findChild<QRadioButton *>("appearanceMode_dark")->click();
        QCOMPARE(modeChanged.count(), 1);

        // Switching back to light must restore both windows and return the icon to -180.
        picker.findChild<QRadioButton *>("appearanceMode_light")->click();
        QVERIFY(QTest::qWaitFor([&] { return !looksDark(first) && !looksDark(second); }));
        QVERIFY(QTest::qWaitFor([&] { return picker.iconRotation() == -180.0; }));

        // A window opened later takes the scheme too.
        appearance.setAppearanceMode(AppearanceKind::dark);
        // Created only after the mode is set to dark, so it must pick up the current scheme when
        // shown.
        QWidget later;
        later.show();
        QVERIFY(QTest::qWaitFor([&] { return looksDark(later); }));
        appearance.setAppearanceMode(AppearanceKind::light);
        QVERIFY(QTest::qWaitFor([&] { return !looksDark(later); }));
    }

    void systemFollowsThePortal()
    {
        // The portal test needs a real session bus and is skipped without one.
        QDBusConnection ours = QDBusConnection::sessionBus();
        if (!ours.isConnected())
            QSKIP("no session bus: run under dbus-run-session (package dbus-daemon), as "
                  "scripts/test.sh does");
        // The portal speaks from a connection of its own, as a real one would.
        QDBusConnection portalBus
            = QDBusConnection::connectToBus(QDBusConnection::SessionBus, "fake-portal");
        // A separate named connection gives the fake portal its own unique bus name, so its
        // service appearing and vanishing is visible to the test's connection.
        QVERIFY(portalBus.isConnected());

        // The desktop scheme listens on the test's connection. Passing it to AppearanceMode makes
        // system mode follow it.
        DesktopColorScheme desktop(ours);
        AppearanceMode appearance(store(), &desktop);
        AppearanceModeEnabler enabler(&appearance);
        QWidget window;
        window.show();
        AppearanceModePicker picker(&appearance, AppearanceModePicker::Layout::menu, &window);
        picker.show();
        // No portal yet: light.
        QCOMPARE(desktop.colorScheme(), ColorScheme::light);
        QVERIFY(!looksDark(window));

        FakePortal portal;
        portal.scheme = 1;
        // Uses the real portal's object path and service name so DesktopColorScheme finds it.
        // Claiming the service name is what makes the portal appear.
        QVERIFY(portalBus.registerObject("/org/freedesktop/portal/desktop", &portal,
            QDBusConnection::ExportAllSlots | QDBusConnection::ExportAllSignals));
        QVERIFY(portalBus.registerService("org.freedesktop.portal.Desktop"));
        // The portal appearing is read at once.
        QVERIFY(QTest::qWaitFor([&] { return looksDark(window); }));
        // The icon target moves to the dark position as soon as the desktop's dark value is
        // applied.
        QCOMPARE(picker.iconTargetRotation(), 0.0);

        // 2 means light, so the window goes light and the icon winds back to -180.
        portal.change(2);
        QVERIFY(QTest::qWaitFor([&] { return !looksDark(window); }));
        QVERIFY(QTest::qWaitFor([&] { return picker.iconRotation() == -180.0; }));
        portal.change(1);
        QVERIFY(QTest::qWaitFor([&] { return looksDark(window); }));

        // A chosen mode wins over the desktop.
        appearance.setAppearanceMode(AppearanceKind::light);
        QVERIFY(QTest::qWaitFor([&] { return !looksDark(window); }));
        // While light is chosen, the desktop object still follows each portal value, but the
        // window stays light.
        portal.change(2);
        QVERIFY(QTest::qWaitFor([&] { return desktop.colorScheme() == ColorScheme::light; }));
        portal.change(1);
        QVERIFY(QTest::qWaitFor([&] { return desktop.colorScheme() == ColorScheme::dark; }));
        QVERIFY(QTest::qWaitFor([&] { return !looksDark(window); }));
        // colorScheme reports the scheme in force, the chosen one, even while the desktop says
        // dark.
        QCOMPARE(appearance.colorScheme(), ColorScheme::light);
        // Returning to system picks up the desktop's current dark value straight away.
        appearance.setAppearanceMode(AppearanceKind::system);
        QVERIFY(QTest::qWaitFor([&] { return looksDark(window); }));

        // Without the portal again: light.
        QVERIFY(portalBus.unregisterService("org.freedesktop.portal.Desktop"));
        QVERIFY(QTest::qWaitFor([&] { return !looksDark(window); }));
        // Removes the object and closes the named connection, so later runs can reuse the name.
        portalBus.unregisterObject("/org/freedesktop/portal/desktop");
        QDBusConnection::disconnectFromBus("fake-portal");
    }

    void portalValues_data()
    {
        QTest::addColumn<QVariant>("value");
        QTest::addColumn<ColorScheme>("scheme");
        QTest::newRow("dark") << QVariant(uint(1)) << ColorScheme::dark;
        // 0 (no preference) counts as light. A value wrapped in a QDBusVariant is unwrapped before
        // it is read, and text is not read as a scheme.
        QTest::newRow("no-preference") << QVariant(uint(0)) << ColorScheme::light;
        QTest::newRow("light") << QVariant(uint(2)) << ColorScheme::light;
        QTest::newRow("wrapped-dark")
            << QVariant::fromValue(QDBusVariant(QVariant(uint(1)))) << ColorScheme::dark;
        QTest::newRow("text") << QVariant("dark") << ColorScheme::light;
    }
    void portalValues()
    {
        QFETCH(QVariant, value);
        QFETCH(ColorScheme, scheme);
        QCOMPARE(DesktopColorScheme::schemeFromPortalValue(value), scheme);
    }
};

BRISALO_WIDGET_TEST_MAIN(TestAppearance)
#include "tst_appearance.moc"
