#pragma once
// A pop-up whose chosen text does not fit draws it shortened with "…" at
// the end, instead of cutting it off mid-glyph, and offers the whole text
// as its tooltip. Screen readers get the whole text from the pop-up's value
// as before: only the drawing is shortened.

#include <QObject>
#include <QString>

class QComboBox;

class ElidingPicker : public QObject {
    Q_OBJECT

public:
    // Makes `picker` shorten its text; the helper lives as long as the
    // picker. An editable pop-up draws its own text and is left alone.
    static void install(QComboBox *picker);

    // The text `picker` draws at its present size.
    static QString shownText(const QComboBox *picker);
    // The width the style gives that text at its present size (after the
    // icon).
    static int textRoom(const QComboBox *picker);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    explicit ElidingPicker(QComboBox *picker);
    void updateToolTip();
    void paint();

    QComboBox *m_picker;
    // A tooltip the picker had of its own comes back when its text fits.
    QString m_ownToolTip;
};
