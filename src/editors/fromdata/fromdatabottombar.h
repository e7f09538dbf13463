#pragma once
// The pieces the text editor and the CSV table of the from-data editor share:
// the bottom bar under the data area with its small borderless buttons, the
// monospace and font-size buttons bound to the view settings, the frame and
// drop target laid over the data area, and the first step of every load.

#include "kit/popover.h"

#include <QFrame>
#include <QList>
#include <QPointer>
#include <QSlider>
#include <QToolButton>
#include <QUrl>

#include <functional>

class FromDataViewSettings;
class QHBoxLayout;
class QLabel;

// A 20-point strip framed like the data area above it, so both read as one
// box (the area's lower edge is the bar's top). Items are laid out from the
// leading edge, 2 points apart.
class BottomControlBar : public QFrame {
    Q_OBJECT

public:
    explicit BottomControlBar(QWidget *parent = nullptr);
    void addItem(QWidget *item);
    void addDivider();
    void addSpacer();

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QHBoxLayout *m_row;
};

// The look of a bar button: borderless, icon only, 18 by 18 points.
void applyBottombarButtonStyle(QAbstractButton *button);

class ButtonFileImporter;
class FontSizeButton;
class MonospaceButton;
class TextEncodingPicker;

// The bar both data editors show under their data: load, clear, monospace,
// font size and the reading encoding.
struct DataBar {
    BottomControlBar *bar = nullptr;
    ButtonFileImporter *load = nullptr;
    QToolButton *clear = nullptr;
    MonospaceButton *monospace = nullptr;
    FontSizeButton *fontSize = nullptr;
    TextEncodingPicker *picker = nullptr;
};
struct DataBarSetup {
    QStringList mimeTypes; // what the load button's panel offers
    QString loadToolTip; // translated
    QString clearTitle; // translated
    std::function<void(const QString &path)> loadFile;
    std::function<void()> clear;
};
DataBar makeDataBar(FromDataViewSettings *settings, const DataBarSetup &setup, QWidget *parent);

class QCheckBox;
class QHBoxLayout;

// The title row above the data: the bold title and, inside a flow card, the
// toggle that fits the data's height (returned; null otherwise).
QHBoxLayout *makeDataHeader(const QString &title, const QString &fitTitle, bool inFlowRow,
    QWidget *owner, QCheckBox **fitToggle);

// Toggles the monospace setting; its icon is tinted with the accent colour
// while the setting is on.
class MonospaceButton : public QToolButton {
    Q_OBJECT

public:
    explicit MonospaceButton(FromDataViewSettings *settings, QWidget *parent = nullptr);

private:
    void showSetting(bool on);
    FromDataViewSettings *m_settings;
};

// Opens a popover with a slider for the font-size setting (7 to 19 points in
// whole points).
class FontSizeButton : public PopoverButton {
    Q_OBJECT

public:
    explicit FontSizeButton(FromDataViewSettings *settings, QWidget *parent = nullptr);
    // The slider of the open popover, or null.
    QSlider *slider() const { return m_slider; }

private:
    QWidget *makeContent();
    FromDataViewSettings *m_settings;
    QPointer<QSlider> m_slider;
};

// Laid over a data area: the frame around it, and the drop target for
// files, highlighted while a drag it would accept hovers over it. The frame
// is a field's edge, outlined in the highlight colour while a view of the
// area (the frame's parent) has the keyboard focus, as the style outlines
// the other fields. It takes no mouse events itself; the drag events are
// caught on `dropWidget` (the area's viewport), so a drop never reaches the
// area's own handling (a text editor would insert the file's path).
class FromDataDropFrame : public QWidget {
    Q_OBJECT

public:
    FromDataDropFrame(QWidget *dropWidget, QWidget *parent);

    // Whether a drop is taken now (asked on every drag).
    void setAcceptsDrops(std::function<bool()> accepts) { m_accepts = std::move(accepts); }
    bool isTargeted() const { return m_targeted; }
    // Whether the focus is inside the area, so the frame is outlined.
    bool isFocusInside() const { return m_focusInside; }

signals:
    // Local files dropped while drops are accepted.
    void dropped(const QList<QUrl> &urls);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    void setTargeted(bool targeted);
    void followFocus(QWidget *now);
    std::function<bool()> m_accepts;
    bool m_targeted = false;
    bool m_focusInside = false;
};

// Hands the first local file of `urls` to `loader`; any further file is
// ignored, an empty list does nothing.
void loadFirstURL(const QList<QUrl> &urls, const std::function<void(const QString &path)> &loader);

// Renders the inline markup of the editors' hint texts: **bold** and
// `code`, line breaks kept.
QString hintMarkupToHtml(const QString &text);

// The font of the data area: the application font or the system's
// monospaced font, `size` points (device-independent pixels) high.
QFont fromDataFont(double size, bool monospace);

// A footnote under a data area: the footnote font in `color`.
void makeFootnote(QLabel *label, const QString &objectName, const QColor &color);

// The empty-state hint laid over a data area: centred lines at 80 % opacity,
// taking no clicks.
QLabel *makeHintLabel(const QString &markup, const QFont &font, QWidget *parent);
