/*
 * Builds the sheet that explains notifications and the Allow / Don't Allow question that follows
 * it. present opens the sheet only while the utility's status is notDetermined. The sheet itself
 * ends only through Continue, since Esc and the close box are swallowed, or through done() called
 * from outside. Its finished signal, queued, opens requestAuthorization only for an Accepted
 * result. The question's buttonClicked handler writes authorized or denied to the utility, after
 * which present returns null. Both dialogs are set to delete themselves on close.
 */
#include "app/notificationrequestsheet.h"

#include "app/bundleinfo.h"
#include "app/jqnotificationutility.h"
#include "app/standardtexts.h"
#include "kit/fontroles.h"
#include "kit/sheet.h"
#include "kit/symbols.h"
#include "kit/themecolors.h"
#include "rules/sharedhelpers.h"
#include "rules/uitext.h"

#include <QCloseEvent>
#include <QLabel>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>

NotificationRequestPreviewSheetView::NotificationRequestPreviewSheetView(
    const QString &appName, const QString &description, QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("notificationSheet"));
    Sheet::keepAbove(this);
    const QString title = titleText(appName);
    Sheet::setTitle(this, title);

    auto *stack = new QVBoxLayout(this);
    // The sheet takes the size of its content.
    stack->setSizeConstraint(QLayout::SetFixedSize);
    stack->setSpacing(32);
    // The bottom margin is 20 rather than 52 because a 32 spacer follows the button, which brings
    // the bottom to the same 52 as the other sides.
    stack->setContentsMargins(32 + 20, 32 + 20, 32 + 20, 20);

    auto *bell = new QLabel(this);
    bell->setObjectName(QStringLiteral("notificationSymbol"));
    bell->setPixmap(
        Symbols::pixmap(QStringLiteral("bell.badge"), QSize(80, 80), ThemeColors::accent()));
    bell->setAlignment(Qt::AlignCenter);
    stack->addWidget(bell);

    auto *titleLabel = new QLabel(title, this);
    titleLabel->setObjectName(QStringLiteral("notificationTitle"));
    titleLabel->setTextFormat(Qt::PlainText);
    titleLabel->setAlignment(Qt::AlignCenter);
    QFont font = roleFont(FontRole::LargeTitle);
    font.setBold(true);
    // One line: a long name shrinks the title down to half its size.
    const qreal fullSize = font.pointSizeF();
    const int room = 420;
    // The font shrinks in half-point steps and never goes below half its full size, so a very long
    // name can still overflow the 420 room. For example, a 26-point title that is too wide tries
    // 25.5, 25 and so on, and stops at 13 however wide it still is.
    while (QFontMetrics(font).horizontalAdvance(title) > room && font.pointSizeF() > fullSize / 2)
        font.setPointSizeF(qMax(fullSize / 2, font.pointSizeF() - 0.5));
    titleLabel->setFont(font);
    stack->addWidget(titleLabel);

    auto *text = new QLabel(description, this);
    text->setObjectName(QStringLiteral("notificationDescription"));
    text->setTextFormat(Qt::PlainText);
    text->setWordWrap(true);
    // At most 300 wide: as wide as the wrapped text needs within that, and
    // as tall as all its lines (a wrapping label's own size hint guesses a
    // narrower column and too few lines).
    const QRect wrapped
        = text->fontMetrics().boundingRect(QRect(0, 0, 300, 100000), Qt::TextWordWrap, description);
    // This is the widest wrapped line plus one pixel, capped at 300. A description whose widest
    // line measures 180 gets a label 181 wide.
    const int textWidth = std::min(300, wrapped.width() + 1);
    text->setFixedWidth(textWidth);
    // The height is taken for the width just fixed, so every wrapped line fits.
    text->setMinimumHeight(text->heightForWidth(textWidth));
    stack->addWidget(text, 0, Qt::AlignHCenter);

    stack->addStretch();

    auto *continueButton = new QPushButton(
        localizedText(QStringLiteral("続ける"), QStringLiteral("Continue")), this);
    continueButton->setObjectName(QStringLiteral("notificationContinueButton"));
    QFont bold = continueButton->font();
    bold.setBold(true);
    continueButton->setFont(bold);
    continueButton->setMinimumWidth(160);
    continueButton->setMaximumWidth(300);
    continueButton->setFixedHeight(36);
    continueButton->setDefault(true);
    // With the spacing at 32 this adds nothing. It keeps the gap above the button at exactly 32
    // whatever the layout spacing is.
    stack->addSpacing(32 - stack->spacing());
    stack->addWidget(continueButton, 0, Qt::AlignHCenter);
    stack->addSpacing(32);
    // Accepting here is the only way the sheet reaches Accepted by itself, and only an Accepted
    // result leads on to the question.
    connect(continueButton, &QPushButton::clicked, this, &QDialog::accept);
}

QString NotificationRequestPreviewSheetView::titleText(const QString &appName)
{
    return localizedText(
        appName + QStringLiteral("の通知"), appName + QStringLiteral(" notification"));
}

// done(Rejected) does not go through reject(), so a sheet ended from outside still closes.
void NotificationRequestPreviewSheetView::reject() { }

void NotificationRequestPreviewSheetView::closeEvent(QCloseEvent *event)
{
    // The close box does nothing either, unless the sheet has already ended.
    if (isVisible() && result() != QDialog::Accepted)
        event->ignore();
    else
        QDialog::closeEvent(event);
}

namespace NotificationRequestPreviewSheet {

QString description(const QString &appName)
{
    // The application name is passed once for each of the two %@ marks in the text.
    return UiText::format(
        UiText::tr("%@からの通知を許可するよう求められます。通知を許可すると、%@"
                   "に関するニュースやアップデートの通知を受け取ることができます。"),
        appName, appName);
}

QMessageBox *requestAuthorization(QWidget *window, JQNotificationUtility *utility)
{
    const QString appName = BundleInfo::appName();
    auto *box = new QMessageBox(window);
    box->setObjectName(QStringLiteral("notificationQuestion"));
    box->setAttribute(Qt::WA_DeleteOnClose);
    // It stands for the system's prompt of the same sheet.
    Sheet::setTitle(box, NotificationRequestPreviewSheetView::titleText(appName));
    box->setIcon(QMessageBox::Question);
    box->setText(UiText::format(StandardTexts::notificationQuestion(), appName));
    QPushButton *allow
        = box->addButton(StandardTexts::notificationAllow(), QMessageBox::AcceptRole);
    allow->setObjectName(QStringLiteral("notificationAllowButton"));
    QPushButton *dontAllow
        = box->addButton(StandardTexts::notificationDontAllow(), QMessageBox::RejectRole);
    dontAllow->setObjectName(QStringLiteral("notificationDontAllowButton"));
    // Return clicks Allow. Esc clicks Don't Allow, which stores denied.
    box->setDefaultButton(allow);
    box->setEscapeButton(dontAllow);
    // If the utility is gone by the time a button is clicked, the answer is dropped and nothing is
    // stored.
    QPointer<JQNotificationUtility> keep(utility);
    QObject::connect(box, &QMessageBox::buttonClicked, box, [keep, allow](QAbstractButton *b) {
        if (keep)
            keep->setAuthorizationStatus(b == allow
                    ? JQNotificationUtility::AuthorizationStatus::authorized
                    : JQNotificationUtility::AuthorizationStatus::denied);
    });
    Sheet::open(box);
    return box;
}

QDialog *present(QWidget *window, JQNotificationUtility *utility)
{
    // Any stored answer, whether authorized or denied, shows nothing. The null return lets
    // LaunchSheets move straight on to its next step.
    if (utility->authorizationStatus() != JQNotificationUtility::AuthorizationStatus::notDetermined)
        return nullptr;
    const QString appName = BundleInfo::appName();
    auto *sheet = new NotificationRequestPreviewSheetView(appName, description(appName), window);
    sheet->setAttribute(Qt::WA_DeleteOnClose);
    // The slot below is queued, so the window or the utility may be gone by the time it runs.
    // These guards turn that case into no question at all.
    QPointer<QWidget> owner(window);
    QPointer<JQNotificationUtility> keep(utility);
    // Only Continue leads to the question; a sheet withdrawn unanswered
    // (the application quits) shows again at the next start.
    QObject::connect(
        sheet, &QDialog::finished, window,
        [owner, keep](int result) {
            // The sheet has already finished closing when this runs, so the question never
            // overlaps it.
            if (result == QDialog::Accepted && owner && keep)
                requestAuthorization(owner, keep);
        },
        Qt::QueuedConnection);
    Sheet::open(sheet);
    return sheet;
}

} // namespace NotificationRequestPreviewSheet
