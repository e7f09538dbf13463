#pragma once
// Check boxes and radio buttons whose texts wrap onto further lines when
// the pane is narrow, instead of widening it (Qt's own draw one line, as
// wide as the text). The whole button, text included, stays the click
// target; the text stays the button's text, so it names the button for
// screen readers as before.

#include <QCheckBox>
#include <QRadioButton>

class OptionCheckBox : public QCheckBox {
    Q_OBJECT

public:
    explicit OptionCheckBox(QWidget *parent = nullptr);
    explicit OptionCheckBox(const QString &text, QWidget *parent = nullptr);

    // How tall the button is while its text fits on one line (0: as the
    // style makes it); a text on more lines takes the room it needs.
    void setSingleLineHeight(int height);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;

protected:
    bool hitButton(const QPoint &pos) const override;
    void paintEvent(QPaintEvent *event) override;

private:
    int m_singleLineHeight = 0;
};

class OptionRadioButton : public QRadioButton {
    Q_OBJECT

public:
    explicit OptionRadioButton(QWidget *parent = nullptr);
    explicit OptionRadioButton(const QString &text, QWidget *parent = nullptr);

    // How tall the button is while its text fits on one line (0: as the
    // style makes it); a text on more lines takes the room it needs.
    void setSingleLineHeight(int height);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;

protected:
    bool hitButton(const QPoint &pos) const override;
    void paintEvent(QPaintEvent *event) override;

private:
    int m_singleLineHeight = 0;
};
