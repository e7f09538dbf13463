#pragma once
// Customising the main window's toolbar: every item the toolbar can hold,
// ticked when it shows, in toolbar order (drag to reorder); a button that
// brings back the default set; the label style. Changes apply at once.

#include <QDialog>

class DetailToolbar;
class SettingsManager;
class QComboBox;
class QListWidget;

class ToolbarCustomizationDialog : public QDialog {
    Q_OBJECT

public:
    ToolbarCustomizationDialog(
        DetailToolbar *toolbar, SettingsManager *settings, QWidget *parent = nullptr);

    QListWidget *itemList() const { return m_list; }
    // The ticked ids in list order.
    QStringList chosenIds() const;

private:
    void fill(const QStringList &shown);
    void apply();

    DetailToolbar *m_toolbar;
    SettingsManager *m_settings;
    QListWidget *m_list;
    QComboBox *m_style;
    bool m_filling = false;
};

// The button that opens the customisation of a window's toolbar. It is
// disabled while that customisation is open, following the toolbar rather
// than its own clicks; the window is looked up each time the button is
// shown.
#include <QPointer>
#include <QToolButton>

class OpenToolbarCustomizationPaletteButton : public QToolButton {
    Q_OBJECT

public:
    explicit OpenToolbarCustomizationPaletteButton(
        const QString &windowId, QWidget *parent = nullptr);

    QString windowId() const { return m_windowId; }
    bool isRunning() const { return m_running; }

protected:
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;

private:
    void setRunning(bool running);

    QString m_windowId;
    QPointer<DetailToolbar> m_observed;
    QMetaObject::Connection m_connection;
    bool m_running = false;
};
