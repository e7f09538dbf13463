#pragma once
// The run sheet's header (the status symbol with the application's icon as
// its badge) and the small spinner over its primary button.

#include <QWidget>

class QTimer;

class RunSheetHeader : public QWidget {
    Q_OBJECT
    Q_PROPERTY(QString statusSymbol READ statusSymbol)

public:
    enum class Look { confirm, running, finished, errored };

    explicit RunSheetHeader(QWidget *parent = nullptr);

    Look look() const { return m_look; }
    void setLook(Look look);
    // The symbol drawn (also while it is invisible).
    QString statusSymbol() const;
    bool isStatusVisible() const { return m_look == Look::finished || m_look == Look::errored; }

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    Look m_look = Look::confirm;
};

class RunSheetSpinner : public QWidget {
    Q_OBJECT

public:
    explicit RunSheetSpinner(QWidget *parent = nullptr);
    void setSpinning(bool on);
    bool isSpinning() const { return m_spinning; }

    QSize sizeHint() const override { return { 16, 16 }; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QTimer *m_timer;
    int m_angle = 0;
    bool m_spinning = false;
};
