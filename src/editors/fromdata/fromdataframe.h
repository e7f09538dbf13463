#pragma once
// The frame both data editors of a from-data rule share, the text editor and
// the CSV table: no padding inside a flow card and 24 points otherwise, the
// title row (with the fit-height toggle inside a flow card), the data area
// where the empty-state hint and the drop frame lie over the data views, the
// bottom bar under it, and the footnote that tells why a load failed. It
// keeps the two states the controls follow: whether the data is empty and
// whether a load is under way.
//
// A subclass builds its own views into dataArea(), then calls, in the order
// its column shows them: addHeader(), addDataViews() and addMessage(), and
// last start().

#include "editors/fromdata/fromdatabottombar.h"
#include "editors/fromdata/fromdataviewsettings.h"
#include "editors/rulebinding.h"

#include <QWidget>

class QAbstractButton;
class QCheckBox;
class QLabel;
class QVBoxLayout;
class SettingsStore;

class FromDataFrame : public QWidget {
    Q_OBJECT

public:
    bool inFlowRow() const { return m_inFlowRow; }
    bool isLoading() const { return m_loading; }
    FromDataViewSettings *settings() const { return m_settings; }
    // Where files are dropped: the data view's viewport.
    QWidget *dropTarget() const { return m_dropTarget; }
    FromDataDropFrame *dropFrame() const { return m_dropFrame; }
    QAbstractButton *loadButton() const;
    QToolButton *clearButton() const { return m_bar.clear; }
    TextEncodingPicker *encodingPicker() const { return m_bar.picker; }
    // The least height of the whole editor: `height`, or more when its rows
    // need more (the rows never overlap).
    void setLeastHeight(int height);
    QSize minimumSizeHint() const override;
    // Inside a flow card only; null otherwise.
    QCheckBox *fitHeightToggle() const { return m_fitToggle; }
    QWidget *hint() const { return m_hint; }
    QLabel *messageLabel() const { return m_message; }
    // Shows `rule`'s data; never writes back.
    virtual void refresh(const RuleConfig &rule) = 0;

signals:
    // A load ended: `stored` when the rule's data was replaced.
    void loadFinished(bool stored);

protected:
    // `store` holds the shared view settings (the standard settings when null).
    FromDataFrame(RuleBindingPtr binding, bool inFlowRow, FromDataViewSettings::Kind kind,
        SettingsStore *store, QWidget *parent);

    const RuleBindingPtr &binding() const { return m_binding; }
    QVBoxLayout *column() const { return m_column; }
    // The parent of the data views and the hint.
    QWidget *dataArea() const { return m_area; }

    // The title row; `fitTitle` names the fit toggle of a flow card.
    void addHeader(const QString &title, const QString &fitTitle);
    // Lays `views` on one place of the data area with `hint` centred over
    // them and the drop frame over all, taking file drops on `dropTarget`
    // while the data is empty and no load runs; the bar of `setup` below.
    // Gives the box of area and bar, for a note under the bar.
    QVBoxLayout *addDataViews(
        const QList<QWidget *> &views, QWidget *hint, QWidget *dropTarget, DataBarSetup setup);
    // The failure footnote, hidden until a load fails.
    void addMessage();
    void showMessage(const QString &message);

    bool isEmpty() const { return m_isEmpty; }
    void setEmpty(bool empty);
    // False while a load is under way; else marks one as started.
    bool beginLoad();
    void endLoad(bool stored);

    // The hint, the load and clear buttons and the drop frame follow the
    // emptiness and the load; a subclass may add its own.
    virtual void updateStates();
    // The data views' font, from the shared view settings.
    virtual void applyFont() = 0;
    // The last step of a subclass's constructor: the font follows the shared
    // view settings and the views show the bound rule.
    void start();

private:
    RuleBindingPtr m_binding;
    bool m_inFlowRow;
    FromDataViewSettings *m_settings;
    QVBoxLayout *m_column;
    QWidget *m_area;
    QWidget *m_hint = nullptr;
    QWidget *m_dropTarget = nullptr;
    FromDataDropFrame *m_dropFrame = nullptr;
    QCheckBox *m_fitToggle = nullptr;
    DataBar m_bar;
    QLabel *m_message = nullptr;
    bool m_isEmpty = true;
    bool m_loading = false;
    int m_leastHeight = 0;
};
