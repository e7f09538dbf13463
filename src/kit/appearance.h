#pragma once
// The user's choice of light, dark or the desktop's appearance for every
// window of the application.
//
//     // at start-up, once (src/app):
//     new AppearanceModeEnabler(AppearanceMode::shared(), qApp);
//     // in the Settings window:
//     new AppearanceModePicker(appearanceMode, AppearanceModePicker::Layout::inlineChoices,
//     parent);
//
// The choice is stored as "light", "dark" or "system" under "appearanceMode";
// nothing (or any other text) reads as "system", which is never written until
// the user chooses. The enabler gives the whole application the Fusion style
// and our light or dark palette, so every open window changes at once.

#include "kit/desktopcolorscheme.h"
#include "rules/enumtext.h"

#include <QList>
#include <QObject>
#include <QPalette>
#include <QString>
#include <QWidget>

#include <optional>

class QButtonGroup;
class QPainter;
class QComboBox;
class QVariantAnimation;
class SettingsStore;

enum class AppearanceKind { light, dark, system };

template <> struct EnumTextTable<AppearanceKind> {
    static constexpr std::array<const char16_t *, 3> names { u"light", u"dark", u"system" };
};

namespace appearancekind {
// light, dark, system: the order the picker lists them.
QList<AppearanceKind> allCases();
QString rawValue(AppearanceKind kind);
// Exactly "light", "dark" or "system"; no value for any other text.
std::optional<AppearanceKind> fromRawValue(const QString &text);
// "ライト" / "Light" / "亮色" and so on, by the user's language.
QString label(AppearanceKind kind);
} // namespace appearancekind

// The stored choice and the colour scheme it gives.
class AppearanceMode : public QObject {
    Q_OBJECT

public:
    static constexpr const char *settingKey = "appearanceMode";

    // The application's instance: the standard settings and the desktop's
    // scheme from the session bus.
    static AppearanceMode *shared();
    // `desktop` may be null (the desktop then counts as light).
    AppearanceMode(SettingsStore &store, DesktopColorScheme *desktop, QObject *parent = nullptr);

    AppearanceKind appearanceMode() const { return m_mode; }
    // Writes the choice on every call; tells observers only of a change.
    void setAppearanceMode(AppearanceKind mode);

    // The scheme in force: the chosen one, or the desktop's for "system".
    ColorScheme colorScheme() const;

signals:
    void appearanceModeChanged(AppearanceKind mode);
    void colorSchemeChanged(ColorScheme scheme);

private:
    void updateScheme();

    SettingsStore &m_store;
    DesktopColorScheme *m_desktop = nullptr;
    AppearanceKind m_mode = AppearanceKind::system;
    ColorScheme m_scheme = ColorScheme::light;
};

// Applies the scheme in force to the whole application: the Fusion style and
// our light or dark palette, now and on every change.
class AppearanceModeEnabler : public QObject {
    Q_OBJECT

public:
    explicit AppearanceModeEnabler(AppearanceMode *mode, QObject *parent = nullptr);

    static QPalette lightPalette();
    static QPalette darkPalette();
    static QPalette palette(ColorScheme scheme);
    // Whether a palette looks dark (its window colour is).
    static bool isDark(const QPalette &palette);
    // The colours the application's style draws the marks of check boxes and
    // radio buttons with, put into `palette` (by the scheme it is in).
    static void applyIndicatorColors(QPalette &palette);
    // The colours the application's style outlines fields (line edits, spin
    // boxes, text boxes) with, put into `palette`: in the dark scheme an edge
    // that stands out from the panels around the field; the light scheme
    // keeps its own.
    static void applyFieldEdgeColors(QPalette &palette);
    // The edge the application's style draws around a line edit in
    // `palette`, and the highlight it outlines a field with while the field
    // has the keyboard focus. For a widget that frames a field itself (a
    // frameless text box or table under a frame of its own):
    //
    //     AppearanceModeEnabler::drawFieldOutline(&painter, rect(), palette(), focused);
    static QColor fieldEdgeColor(const QPalette &palette);
    static QColor fieldFocusColor(const QPalette &palette);
    // A one-point outline just inside `rect`: the edge, or the focus colour.
    static void drawFieldOutline(
        QPainter *painter, const QRect &rect, const QPalette &palette, bool focused);

private:
    void apply(ColorScheme scheme);
};

// The control for the choice: a label with a turning icon (half a turn
// between light and dark) and one choice per appearance kind.
class AppearanceModePicker : public QWidget {
    Q_OBJECT
    Q_PROPERTY(qreal iconRotation READ iconRotation NOTIFY iconRotationChanged)

public:
    enum class Layout { menu, inlineChoices };

    explicit AppearanceModePicker(
        AppearanceMode *mode, Layout layout = Layout::menu, QWidget *parent = nullptr);

    // Degrees: 0 while the picker is dark, -180 while it is light.
    qreal iconRotation() const { return m_rotation; }
    qreal iconTargetRotation() const;

signals:
    void iconRotationChanged(qreal degrees);

protected:
    void changeEvent(QEvent *event) override;

private:
    void showMode(AppearanceKind mode);
    void turnIcon(bool animated);
    void paintIcon();

    AppearanceMode *m_mode;
    QComboBox *m_combo = nullptr;
    QButtonGroup *m_buttons = nullptr;
    class QLabel *m_icon = nullptr;
    QVariantAnimation *m_turn = nullptr;
    qreal m_rotation = 0;
};
