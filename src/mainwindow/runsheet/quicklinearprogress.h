#pragma once
// The thin progress bar of the run sheet: a 5-pixel capsule track filling the
// width, with the done part drawn over it in the accent colour. Changes of
// the value slide over 0.2 s.

#include <QWidget>

class QVariantAnimation;

class QuickLinearProgressBar : public QWidget {
    Q_OBJECT

public:
    static constexpr int barHeight = 5;

    explicit QuickLinearProgressBar(QWidget *parent = nullptr);

    double value() const { return m_value; }
    double total() const { return m_total; }
    // 0 when the total is not positive.
    double fractionCompleted() const;
    void setProgress(double value, double total);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    double m_value = 0;
    double m_total = 1;
    double m_shown = 0; // the fraction drawn, following the animation
    QVariantAnimation *m_animation;
};
