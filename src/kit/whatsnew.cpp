/*
 * Decides, from the callback given to onFirstAppeared, whether to show a sheet of new functions,
 * by comparing the stored last-shown version with the target version through
 * versioncompare::compare. The presenter owns that decision, the presented flag and the stored
 * setting; NewFunctionSheetView only lays out one row per NewFunctionModel and closes through its
 * Continue button. Answering the sheet stores the running application's version, so the sheet
 * stays hidden as long as that version is not below the target.
 */
#include "kit/whatsnew.h"

#include "kit/fontroles.h"
#include "kit/onfirstappeared.h"
#include "kit/sheet.h"
#include "kit/themecolors.h"
#include "kit/themegradient.h"
#include "rules/settings/settingvalue.h"
#include "rules/sharedhelpers.h"
#include "rules/uitext.h"

#include <QCloseEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QUuid>
#include <QVBoxLayout>

namespace versioncompare {

namespace {
bool isDigit(QChar c)
{
    return c >= u'0' && c <= u'9';
}
} // namespace

// Natural-order comparison returning -1, 0 or 1: digit runs compare by numeric value, other
// characters by UTF-16 code unit. Example: "1.10" against "1.9": the runs "1" tie, the dots tie,
// then "10" has two digits against one, so the result is 1.
int compare(const QString &a, const QString &b)
{
    qsizetype i = 0, j = 0;
    const qsizetype n = a.size(), m = b.size();
    while (i < n && j < m) {
        if (isDigit(a[i]) && isDigit(b[j])) {
            // Compare the runs by value without converting them, so runs of
            // any length work: skip leading zeros, then longer is larger,
            // then digit by digit.
            qsizetype ai = i, bj = j;
            while (ai < n && a[ai] == u'0')
                ++ai;
            while (bj < m && b[bj] == u'0')
                ++bj;
            qsizetype ae = ai, be = bj;
            while (ae < n && isDigit(a[ae]))
                ++ae;
            while (be < m && isDigit(b[be]))
                ++be;
            // Example: "007" and "7" both reduce to "7" once the zeros are skipped, so they tie
            // and comparing continues after each run.
            if (ae - ai != be - bj)
                return ae - ai < be - bj ? -1 : 1;
            for (qsizetype k = 0; k < ae - ai; ++k) {
                if (a[ai + k] != b[bj + k])
                    return a[ai + k] < b[bj + k] ? -1 : 1;
            }
            i = ae;
            j = be;
            continue;
        }
        if (a[i] != b[j])
            return a[i] < b[j] ? -1 : 1;
        ++i;
        ++j;
    }
    // When one string is a prefix of the other, the longer one is greater: "1.0" against "1.0.1"
    // gives -1.
    if (i < n)
        return 1;
    if (j < m)
        return -1;
    return 0;
}

} // namespace versioncompare

namespace {
// The version whose new functions were last shown; none reads as "0.0.0".
const SettingValue<QString> displayedVersionSetting { NewFunctionsSheetPresenter::settingKey,
    QStringLiteral("0.0.0") };
} // namespace

// Each model gets a fresh upper-case UUID without braces, later used in its row's object name; the
// title and description are kept as given and translated through UiText::tr when the sheet is
// built.
NewFunctionsSheetPresenter::NewFunctionModel NewFunctionsSheetPresenter::NewFunctionModel::make(
    const QString &title, const QString &description,
    std::function<QWidget *(QWidget *parent)> imageView)
{
    return { QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper(), title, description,
        std::move(imageView) };
}

NewFunctionsSheetPresenter::NewFunctionsSheetPresenter(QWidget *host, const QString &targetVersion,
    QList<NewFunctionModel> functionModels, SettingsStore &store, RunningAppInfo app)
    : QObject(host)
    , m_host(host)
    , m_targetVersion(targetVersion)
    , m_functionModels(std::move(functionModels))
    , m_store(store)
    , m_app(std::move(app))
{
    onFirstAppeared(host, [this] { checkDisplayedVersion(); });
}

// The 40 by 40 size matches the fixed icon slot each sheet row gives its image view; the symbol
// name is also kept as a property on the label.
QWidget *NewFunctionsSheetPresenter::iconView(const QString &symbolName, QWidget *parent)
{
    auto *label = new QLabel(parent);
    label->setObjectName(QStringLiteral("newFunctionIcon"));
    label->setProperty("symbolName", symbolName);
    label->setFixedSize(40, 40);
    label->setAlignment(Qt::AlignCenter);
    label->setPixmap(themeGradientSymbol(symbolName, QSize(40, 40)));
    return label;
}

void NewFunctionsSheetPresenter::checkDisplayedVersion()
{
    const QString stored = displayedVersionSetting.value(m_store);
    // The sheet is due while the stored version is below the target; the default "0.0.0" makes it
    // due on a first run for any target above that.
    const bool present = versioncompare::compare(stored, m_targetVersion) < 0;
    setPresented(present);
    // The presented flag is updated even when no sheet is opened; an existing sheet or a missing
    // host prevents opening a second one.
    if (!present || m_sheet || !m_host)
        return;
    m_sheet = new NewFunctionSheetView(m_functionModels, m_app.displayName, m_host);
    m_sheet->setAttribute(Qt::WA_DeleteOnClose);
    connect(m_sheet, &QDialog::finished, this, [this](int result) {
        // Only its button answers it; a sheet withdrawn unanswered (the
        // application quits) comes again at the next start.
        if (result == QDialog::Accepted)
            markDisplayed();
        // Whatever the result, the presenter reports the sheet as gone.
        setPresented(false);
        emit dismissed();
    });
    // Not before the window is on screen: a sheet mapped before its window
    // is no transient of it to the window manager, which then lets the window
    // cover it.
    Sheet::openOnScreen(m_sheet);
}

void NewFunctionsSheetPresenter::markDisplayed()
{
    // Records the running version rather than the target, so any later target at or below that
    // version stays hidden.
    displayedVersionSetting.setValue(m_store, m_app.version);
}

void NewFunctionsSheetPresenter::setPresented(bool presented)
{
    // Repeated values are dropped, so isPresentedChanged fires only on a real change.
    if (presented == m_isPresented)
        return;
    m_isPresented = presented;
    emit isPresentedChanged(presented);
}

// ---------------------------------------------------------------------------

NewFunctionSheetView::NewFunctionSheetView(
    const QList<NewFunctionsSheetPresenter::NewFunctionModel> &functionModels,
    const QString &appName, QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("newFunctionsSheet"));
    // Kept above its parent through Sheet::keepAbove and fixed at 600 by 640; the layout below
    // divides that height among the title, the list and the button row.
    Sheet::keepAbove(this);
    setFixedSize(600, 640);
    Sheet::setTitle(this, titleText(appName));

    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);

    auto *title = new QLabel(titleText(appName), this);
    title->setObjectName(QStringLiteral("newFunctionsTitle"));
    QFont titleFont = roleFont(FontRole::LargeTitle);
    titleFont.setBold(true);
    title->setFont(titleFont);
    title->setWordWrap(true);
    title->setAlignment(Qt::AlignCenter);
    // The title keeps its padding and every line it wraps into; the list
    // below takes what is left of the fixed height.
    title->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Minimum);
    auto *titleBox = new QVBoxLayout;
    titleBox->setContentsMargins(44, 44, 44, 44);
    titleBox->addWidget(title);
    column->addLayout(titleBox);

    auto *scroll = new QScrollArea(this);
    scroll->setObjectName(QStringLiteral("newFunctionsList"));
    // The Ignored vertical policy lets the scroll area shrink to whatever height is left, instead
    // of asking for its contents' full height.
    scroll->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Ignored);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    auto *list = new QWidget(scroll);
    auto *rows = new QVBoxLayout(list);
    rows->setSpacing(36);
    rows->setContentsMargins(32, 0, 32, 0);
    QFont rowTitleFont = roleFont(FontRole::Title2);
    rowTitleFont.setBold(true);
    for (const NewFunctionsSheetPresenter::NewFunctionModel &model : functionModels) {
        auto *row = new QWidget(list);
        row->setObjectName(QStringLiteral("newFunction_") + model.id);
        auto *line = new QHBoxLayout(row);
        line->setContentsMargins(0, 0, 0, 0);
        line->setSpacing(16);
        // A model without an image view still gets an empty 40 by 40 placeholder, so every text
        // column starts at the same offset.
        QWidget *icon = model.imageView ? model.imageView(row) : new QWidget(row);
        icon->setFixedSize(40, 40);
        line->addWidget(icon, 0, Qt::AlignVCenter);
        auto *texts = new QVBoxLayout;
        // Titles and descriptions are looked up as translation keys from their UTF-8 bytes.
        auto *rowTitle = new QLabel(UiText::tr(model.title.toUtf8().constData()), row);
        rowTitle->setObjectName(QStringLiteral("newFunctionTitle"));
        rowTitle->setFont(rowTitleFont);
        rowTitle->setWordWrap(true);
        auto *description = new QLabel(UiText::tr(model.description.toUtf8().constData()), row);
        description->setObjectName(QStringLiteral("newFunctionDescription"));
        description->setFont(roleFont(FontRole::Title3));
        description->setWordWrap(true);
        QPalette secondary = description->palette();
        // The description takes the secondary text colour of the appearance current when the sheet
        // is built.
        secondary.setColor(QPalette::WindowText, ThemeColors::secondaryText());
        description->setPalette(secondary);
        texts->addWidget(rowTitle);
        texts->addWidget(description);
        line->addLayout(texts, 1);
        rows->addWidget(row);
    }
    rows->addStretch(1);
    scroll->setWidget(list);
    column->addWidget(scroll, 1);

    auto *button = new QPushButton(
        localizedText(QStringLiteral("続ける"), QStringLiteral("Continue")), this);
    button->setObjectName(QStringLiteral("newFunctionsContinue"));
    QFont bold = button->font();
    bold.setBold(true);
    button->setFont(bold);
    button->setDefault(true);
    button->setMinimumWidth(160);
    button->setMaximumWidth(300);
    button->setFixedHeight(36);
    // The button is the only caller of accept(), and so the only path that marks the version as
    // shown.
    connect(button, &QPushButton::clicked, this, &QDialog::accept);
    auto *buttonRow = new QHBoxLayout;
    buttonRow->setContentsMargins(0, 32, 0, 32);
    buttonRow->addStretch(1);
    buttonRow->addWidget(button);
    buttonRow->addStretch(1);
    column->addLayout(buttonRow);
}

QString NewFunctionSheetView::titleText(const QString &name)
{
    return localizedText(
        name + QStringLiteral("の新機能"), QStringLiteral("New features in ") + name);
}

// Escape and every other rejection do nothing, so the sheet cannot be dismissed without an answer.
void NewFunctionSheetView::reject() { }

void NewFunctionSheetView::closeEvent(QCloseEvent *event)
{
    // The close box does nothing either; accept() closes without this event.
    event->ignore();
}
