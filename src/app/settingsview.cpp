/*
 * Builds the fixed-width settings window from a General page and a controls page. The controls
 * page writes each click to SettingsManager and redraws itself from the manager's change signals,
 * so its controls show the stored values. The chosen tab is stored under selectedTabKey as the
 * enum's raw text and reopened at the next construction. After each tab change the window takes
 * the height of the visible page only.
 */
#include "app/settingsview.h"

#include "app/brisaloapp.h"
#include "app/launchatlogin.h"
#include "engine/settingsmanager.h"
#include "kit/appearance.h"
#include "kit/symbols.h"
#include "mainwindow/commands/toolbarcustomizationdialog.h"
#include "platform/settingsstore.h"
#include "rules/uitext.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QRadioButton>
#include <QTabWidget>
#include <QVBoxLayout>

GeneralSettingsView::GeneralSettingsView(QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("generalSettings"));
    auto *form = new QFormLayout(this);
    m_launchAtLogin = new ToggleLaunchAtLogin(this);
    form->addRow(m_launchAtLogin);
    form->addRow(new AppearanceModePicker(
        AppearanceMode::shared(), AppearanceModePicker::Layout::inlineChoices, this));
}

void GeneralSettingsView::showEvent(QShowEvent *event)
{
    // The launch-at-login state is read again every time the page is shown, not only when it is
    // built.
    m_launchAtLogin->reloadStatus();
    QWidget::showEvent(event);
}

AppearanceSettingsView::AppearanceSettingsView(SettingsManager *settingsManager, QWidget *parent)
    : QWidget(parent)
    , m_settingsManager(settingsManager)
{
    setObjectName(QStringLiteral("appearanceSettings"));
    auto *outer = new QVBoxLayout(this);
    auto *section = new QGroupBox(UiText::tr("ツールバー"), this);
    section->setObjectName(QStringLiteral("toolbarSection"));
    outer->addWidget(section);
    outer->addStretch();
    auto *form = new QFormLayout(section);

    m_labels = new QCheckBox(UiText::tr("主要な操作ボタンにラベルを表示"), section);
    m_labels->setObjectName(QStringLiteral("labeledButtonsToggle"));
    form->addRow(m_labels);

    // Not exclusive: a stored style that no option names (titles only, or a
    // number out of range) shows neither option chosen.
    m_styles = new QButtonGroup(this);
    m_styles->setExclusive(false);
    auto *styleRow = new QVBoxLayout;
    const QList<std::pair<QString, int>> options {
        { UiText::tr("アイコンとテキスト"), 0 },
        { UiText::tr("アイコンのみ"), 1 },
    };
    for (const auto &[title, value] : options) {
        auto *radio = new QRadioButton(title, section);
        radio->setObjectName(QStringLiteral("toolbarLabelStyle%1").arg(value));
        // The button ids are the raw style values, so idClicked hands the raw number straight to
        // the manager.
        m_styles->addButton(radio, value);
        styleRow->addWidget(radio);
    }
    form->addRow(UiText::tr("表示"), styleRow);

    // The toolbar customisation button takes this row.
    auto *paletteRow = new QWidget(section);
    paletteRow->setObjectName(QStringLiteral("toolbarCustomizationRow"));
    new QHBoxLayout(paletteRow);
    paletteRow->layout()->setContentsMargins(0, 0, 0, 0);
    paletteRow->layout()->addWidget(new OpenToolbarCustomizationPaletteButton(
        QString::fromLatin1(BrisaloApp::mainWindowId), paletteRow));
    form->addRow(QString(), paletteRow);

    connect(m_labels, &QCheckBox::clicked, this,
        [this](bool on) { m_settingsManager->setUseLabeledButtonInToolbar(on); });
    connect(m_styles, &QButtonGroup::idClicked, this, [this](int id) {
        m_settingsManager->setToolbarLabelStyleRawValue(id);
        // In a non-exclusive group a click can uncheck the chosen radio. If the raw value does not
        // change, the manager emits nothing, so refreshing here checks it again. Clicking the
        // already chosen option 0 leaves raw 0 stored and shows it checked once more.
        refresh();
    });
    connect(m_settingsManager, &SettingsManager::useLabeledButtonInToolbarChanged, this,
        &AppearanceSettingsView::refresh);
    connect(m_settingsManager, &SettingsManager::toolbarLabelStyleRawValueChanged, this,
        &AppearanceSettingsView::refresh);
    refresh();
}

void AppearanceSettingsView::refresh()
{
    m_labels->setChecked(m_settingsManager->useLabeledButtonInToolbar());
    const qint64 style = m_settingsManager->toolbarLabelStyleRawValue();
    for (QAbstractButton *button : m_styles->buttons())
        button->setChecked(m_styles->id(button) == style);
}

SettingsView::SettingsTabKind SettingsView::storedTab()
{
    const QVariant stored = SettingsStore::standard().value(QString::fromLatin1(selectedTabKey));
    // A stored value that is not a string, or whose text names no kind, opens on General.
    if (stored.metaType() != QMetaType::fromType<QString>())
        return SettingsTabKind::general;
    return enumtext::fromRawValue<SettingsTabKind>(stored.toString())
        .value_or(SettingsTabKind::general);
}

SettingsView::SettingsView(const AppServices &services, QWidget *parent)
    : QWidget(parent, Qt::Window)
{
    setObjectName(QStringLiteral("settings"));
    setFixedWidth(600);
    auto *layout = new QVBoxLayout(this);
    m_tabs = new QTabWidget(this);
    m_tabs->setObjectName(QStringLiteral("settingsTabs"));
    layout->addWidget(m_tabs);

    m_tabs->addTab(new GeneralSettingsView(m_tabs), Symbols::icon(QStringLiteral("gearshape")),
        UiText::tr("全般"));
    m_tabs->addTab(new AppearanceSettingsView(services.settings, m_tabs),
        Symbols::icon(QStringLiteral("switch.2")), UiText::tr("コントロール"));

    // Tab indexes and SettingsTabKind values are converted by plain casts, here and below. The
    // tabs therefore have to be added in the enum's order.
    m_tabs->setCurrentIndex(int(storedTab()));
    setWindowTitle(m_tabs->tabText(m_tabs->currentIndex()));
    fitToTab(m_tabs->currentIndex());
    connect(m_tabs, &QTabWidget::currentChanged, this, [this](int index) {
        SettingsStore::standard().setValue(
            QString::fromLatin1(selectedTabKey), enumtext::rawValue(SettingsTabKind(index)));
        setWindowTitle(m_tabs->tabText(index));
        fitToTab(index);
    });
}

void SettingsView::fitToTab(int index)
{
    // The window's height follows the tab on show: the hidden tabs count for
    // nothing (the tab widget's own size hint takes its tallest page), so a
    // short tab leaves no empty space under its rows.
    for (int i = 0; i < m_tabs->count(); ++i) {
        // Ignored pages add nothing to the tab widget's size hint, so only the current page sets
        // the height.
        const auto policy = i == index ? QSizePolicy::Preferred : QSizePolicy::Ignored;
        m_tabs->widget(i)->setSizePolicy(policy, policy);
    }
    // Fixing the tab widget's height and then calling adjustSize lets the window shrink as well as
    // grow when a shorter tab is chosen.
    m_tabs->setFixedHeight(m_tabs->minimumSizeHint().height());
    adjustSize();
}

SettingsView::SettingsTabKind SettingsView::selectedTab() const
{
    return SettingsTabKind(m_tabs->currentIndex());
}

void SettingsView::setSelectedTab(SettingsTabKind kind)
{
    // A kind outside the tab range gives an index that QTabWidget does not accept.
    m_tabs->setCurrentIndex(int(kind));
}
