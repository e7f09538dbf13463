#pragma once
// Check boxes and radio buttons whose texts wrap onto further lines when
// the pane is narrow, instead of widening it (Qt's own draw one line, as
// wide as the text). The whole button, text included, stays the click
// target; the text stays the button's text, so it names the button for
// screen readers as before.

#include <QCheckBox>
#include <QRadioButton>
#include <QStyleOptionButton>

#include <type_traits>

// The measuring and painting both kinds share (radio: the button is a radio
// button).
namespace optionbuttons {
void allowWrapping(QAbstractButton *button);
QSize minimumHint(const QAbstractButton *button, QSize oneLine, bool radio);
int heightFor(
    const QAbstractButton *button, int width, int naturalHeight, int singleLineHeight, bool radio);
void paintButton(QAbstractButton *button, const QStyleOptionButton &option, bool radio);
} // namespace optionbuttons

template <typename Button> class WrappingOptionButton : public Button {
public:
    explicit WrappingOptionButton(const QString &text, QWidget *parent)
        : Button(text, parent)
    {
        optionbuttons::allowWrapping(this);
    }

    // How tall the button is while its text fits on one line (0: as the
    // style makes it); a text on more lines takes the room it needs.
    void setSingleLineHeight(int height)
    {
        m_singleLineHeight = height;
        this->updateGeometry();
    }

    QSize sizeHint() const override
    {
        const QSize natural = Button::sizeHint();
        return { natural.width(), m_singleLineHeight > 0 ? m_singleLineHeight : natural.height() };
    }
    QSize minimumSizeHint() const override
    {
        return optionbuttons::minimumHint(this, sizeHint(), kRadio);
    }
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override
    {
        return optionbuttons::heightFor(
            this, width, Button::sizeHint().height(), m_singleLineHeight, kRadio);
    }

protected:
    bool hitButton(const QPoint &pos) const override { return this->rect().contains(pos); }
    void paintEvent(QPaintEvent *) override
    {
        QStyleOptionButton option;
        this->initStyleOption(&option);
        optionbuttons::paintButton(this, option, kRadio);
    }

private:
    static constexpr bool kRadio = std::is_base_of_v<QRadioButton, Button>;
    int m_singleLineHeight = 0;
};

class OptionCheckBox : public WrappingOptionButton<QCheckBox> {
    Q_OBJECT

public:
    explicit OptionCheckBox(QWidget *parent = nullptr)
        : WrappingOptionButton(QString(), parent)
    {
    }
    explicit OptionCheckBox(const QString &text, QWidget *parent = nullptr)
        : WrappingOptionButton(text, parent)
    {
    }
};

class OptionRadioButton : public WrappingOptionButton<QRadioButton> {
    Q_OBJECT

public:
    explicit OptionRadioButton(QWidget *parent = nullptr)
        : WrappingOptionButton(QString(), parent)
    {
    }
    explicit OptionRadioButton(const QString &text, QWidget *parent = nullptr)
        : WrappingOptionButton(text, parent)
    {
    }
};
