/*
 * Builds the shared layout of a from-data editor and keeps its emptiness and loading flags in step
 * with the hint, the buttons and the drop frame. The constructor sets up the padded column and a
 * grid data area. addDataViews stacks the views, the hint and the drop frame on one cell and adds
 * the bottom bar. beginLoad and endLoad bracket a load, and setEmpty follows each refresh.
 * updateStates uses the hint, drop frame and bar, so addDataViews must run before it; beginLoad
 * hides the message, so addMessage must run first too.
 */
#include "editors/fromdata/fromdataframe.h"

#include "kit/buttonfileimporter.h"
#include "kit/themecolors.h"
#include "platform/settingsstore.h"

#include <QAbstractButton>
#include <QGridLayout>
#include <QLabel>
#include <QVBoxLayout>

#include <algorithm>

FromDataFrame::FromDataFrame(RuleBindingPtr binding, bool inFlowRow,
    FromDataViewSettings::Kind kind, SettingsStore *store, QWidget *parent)
    : QWidget(parent)
    , m_binding(std::move(binding))
    , m_inFlowRow(inFlowRow)
    , m_settings(new FromDataViewSettings(kind, store ? *store : SettingsStore::standard(), this))
    , m_column(new QVBoxLayout(this))
    , m_area(new QWidget(this))
{
    const int padding = inFlowRow ? 0 : 24;
    m_column->setContentsMargins(padding, padding, padding, padding);
    // Stacking every view in cell (0, 0) of this grid is what lets views, hint and drop frame
    // overlap.
    auto *grid = new QGridLayout(m_area);
    grid->setContentsMargins(0, 0, 0, 0);
}

QAbstractButton *FromDataFrame::loadButton() const
{
    return m_bar.load ? m_bar.load->button() : nullptr;
}

void FromDataFrame::setLeastHeight(int height)
{
    if (m_leastHeight == height)
        return;
    m_leastHeight = height;
    updateGeometry();
}

QSize FromDataFrame::minimumSizeHint() const
{
    QSize least = QWidget::minimumSizeHint();
    // The layout's own minimum wins when it is taller than m_leastHeight.
    least.setHeight(std::max(least.height(), m_leastHeight));
    return least;
}

void FromDataFrame::addHeader(const QString &title, const QString &fitTitle)
{
    m_column->addLayout(makeDataHeader(title, fitTitle, m_inFlowRow, this, &m_fitToggle));
}

QVBoxLayout *FromDataFrame::addDataViews(
    const QList<QWidget *> &views, QWidget *hint, QWidget *dropTarget, DataBarSetup setup)
{
    auto *grid = static_cast<QGridLayout *>(m_area->layout());
    for (QWidget *view : views)
        grid->addWidget(view, 0, 0);
    m_hint = hint;
    grid->addWidget(m_hint, 0, 0, Qt::AlignCenter);
    m_dropTarget = dropTarget;
    m_dropFrame = new FromDataDropFrame(dropTarget, m_area);
    // The lambda reads the flags at drop time, so drops are taken only while the data is empty and
    // no load runs.
    m_dropFrame->setAcceptsDrops([this] { return m_isEmpty && !m_loading; });
    grid->addWidget(m_dropFrame, 0, 0);
    m_dropFrame->raise();
    // Copied out so the drop handler holds its own callback; setup is changed below before it is
    // handed to the bar.
    const auto loadFile = setup.loadFile;
    connect(m_dropFrame, &FromDataDropFrame::dropped, this,
        [loadFile](const QList<QUrl> &urls) { loadFirstURL(urls, loadFile); });

    // Clearing also clears the report of a failed load.
    const auto clear = setup.clear;
    // Wraps the subclass's clear so the failure footnote is hidden first; m_message is checked
    // because addMessage may not have run.
    setup.clear = [this, clear] {
        if (m_message)
            m_message->hide();
        clear();
    };
    m_bar = makeDataBar(m_settings, setup, this);

    auto *box = new QVBoxLayout;
    box->setSpacing(0);
    box->addWidget(m_area, 1);
    box->addWidget(m_bar.bar);
    m_column->addLayout(box, 1);
    return box;
}

void FromDataFrame::addMessage()
{
    m_message = new QLabel(this);
    makeFootnote(m_message, QStringLiteral("loadMessage"), ThemeColors::statusError().darker(160));
    m_message->setWordWrap(true);
    m_message->hide();
    m_column->addWidget(m_message);
}

void FromDataFrame::showMessage(const QString &message)
{
    m_message->setText(message);
    m_message->show();
}

void FromDataFrame::setEmpty(bool empty)
{
    m_isEmpty = empty;
    updateStates();
}

bool FromDataFrame::beginLoad()
{
    if (m_loading)
        return false;
    m_loading = true;
    m_message->hide();
    updateStates();
    return true;
}

void FromDataFrame::endLoad(bool stored)
{
    m_loading = false;
    updateStates();
    emit loadFinished(stored);
}

void FromDataFrame::updateStates()
{
    m_hint->setVisible(m_isEmpty);
    // Load needs empty data and no running load, and clear needs data.
    m_bar.load->button()->setEnabled(m_isEmpty && !m_loading);
    m_bar.clear->setEnabled(!m_isEmpty);
    m_dropFrame->update();
}

void FromDataFrame::start()
{
    connect(m_settings, &FromDataViewSettings::useMonospaceChanged, this, [this] { applyFont(); });
    connect(m_settings, &FromDataViewSettings::fontSizeChanged, this, [this] { applyFont(); });
    applyFont();

    // Without a bound rule there is nothing to refresh, so the controls take the empty, idle state
    // directly.
    if (const std::optional<RuleConfig> rule = m_binding->get())
        refresh(*rule);
    else
        updateStates();
}
