#include "app/jqaboutwindow.h"

#include "app/bundleinfo.h"
#include "app/developerinfo.h"
#include "kit/fontroles.h"
#include "kit/themecolors.h"
#include "rules/sharedhelpers.h"

#include <QApplication>
#include <QDesktopServices>
#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QPushButton>
#include <QUrl>
#include <QVBoxLayout>

namespace JQAboutCommand {

QString makeAboutTitle(const QString &appName)
{
    return localizedText(appName + QStringLiteral("について"), QStringLiteral("About ") + appName);
}

QString aboutTitle()
{
    // This is computed on the first call and kept in a function-local static, so the title keeps
    // that moment's language and name for the rest of the process.
    static const QString title = makeAboutTitle(BundleInfo::appName());
    return title;
}

} // namespace JQAboutCommand

JQAboutWindow::JQAboutWindow(QWidget *content, QWidget *parent)
    : QWidget(parent,
        Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint)
{
    setObjectName(QStringLiteral("about"));
    setWindowTitle(JQAboutCommand::aboutTitle());
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    // SetFixedSize gives the window exactly its content's size hint and stops the user from
    // resizing it.
    layout->setSizeConstraint(QLayout::SetFixedSize);
    layout->addWidget(content);
    // This stops the content widget itself from taking keyboard focus when the window opens.
    content->setFocusPolicy(Qt::NoFocus);
}

AboutView::Facts AboutView::bundleFacts()
{
    return { BundleInfo::appName(), BundleInfo::shortVersion(), BundleInfo::buildVersion(),
        BundleInfo::copyright() };
}

// Delegates to the Facts constructor with bundleFacts, so both paths build the same layout.
AboutView::AboutView(QWidget *parent)
    : AboutView(bundleFacts(), parent)
{
}

static QLabel *makeLabel(const QString &text, FontRole role, const QString &name, QWidget *parent)
{
    auto *label = new QLabel(text, parent);
    label->setObjectName(name);
    label->setTextFormat(Qt::PlainText);
    label->setFont(roleFont(role));
    return label;
}

static void setSecondary(QLabel *label)
{
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, ThemeColors::secondaryText());
    label->setPalette(palette);
}

AboutView::AboutView(const Facts &facts, QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("aboutView"));
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(48, 32, 48, 32);
    row->setAlignment(Qt::AlignTop);

    auto *icon = new QLabel(this);
    icon->setObjectName(QStringLiteral("aboutIcon"));
    const QIcon appIcon = QApplication::windowIcon();
    // Without an application icon, the label stays empty but still takes its place in the row.
    if (!appIcon.isNull())
        icon->setPixmap(appIcon.pixmap(128, 128));
    row->addWidget(icon, 0, Qt::AlignTop);

    auto *column = new QVBoxLayout;
    column->setSpacing(0);
    row->addLayout(column);

    column->addWidget(
        makeLabel(facts.appName, FontRole::LargeTitle, QStringLiteral("aboutName"), this));
    auto *versions = new QHBoxLayout;
    versions->setSpacing(6);
    // For facts with version 1.2 and build 345, Japanese shows "バージョン 1.2" beside "（345）" with
    // full-width parentheses, and English shows "Version 1.2" beside "(345)".
    const QString version = localizedText(QStringLiteral("バージョン"), QStringLiteral("Version"))
        + u' ' + facts.shortVersion;
    versions->addWidget(makeLabel(version, FontRole::Callout, QStringLiteral("aboutVersion"), this),
        0, Qt::AlignBaseline);
    const QString build = localizedText(QStringLiteral("（"), QStringLiteral("("))
        + facts.buildVersion + localizedText(QStringLiteral("）"), QStringLiteral(")"));
    QLabel *buildLabel
        = makeLabel(build, FontRole::Subheadline, QStringLiteral("aboutBuild"), this);
    setSecondary(buildLabel);
    // AlignBaseline lines up the text of the two labels, even though their fonts differ in size.
    versions->addWidget(buildLabel, 0, Qt::AlignBaseline);
    versions->addStretch();
    column->addLayout(versions);

    // The literals hold UTF-8 encoded Japanese text, so they are decoded with fromUtf8 rather than
    // as Latin-1.
    const auto text = [](const char *ja, const char *en) {
        return localizedText(QString::fromUtf8(ja), QString::fromUtf8(en));
    };
    column->addSpacing(10);
    // The spacing of 10 separates groups of links, and the smaller gap of 4 keeps the two legal
    // pages together.
    column->addWidget(addLink(QStringLiteral("developerApps"),
        text("開発元のアプリ一覧", "View same developer's apps"),
        DeveloperInfo::developerAppsURL()));
    column->addSpacing(10);
    column->addWidget(addLink(
        QStringLiteral("eula"), text("利用規約", "Terms of Use(EULA)"), BundleInfo::eulaURL()));
    column->addSpacing(4);
    column->addWidget(addLink(QStringLiteral("sctl"),
        text("特定商取引法に基づく表記", "The Specified Commercial Transactions Act"),
        BundleInfo::sctlURL()));
    column->addSpacing(10);
    column->addWidget(addLink(QStringLiteral("brandSite"), text("ブランドサイト", "Brand Site"),
        DeveloperInfo::brandSiteURL()));
    column->addSpacing(10);
    QLabel *copyright
        = makeLabel(facts.copyright, FontRole::Footnote, QStringLiteral("aboutCopyright"), this);
    // An empty copyright still keeps its line.
    copyright->setMinimumHeight(copyright->fontMetrics().height());
    setSecondary(copyright);
    column->addWidget(copyright);
    column->addStretch();
}

QPushButton *AboutView::addLink(const QString &id, const QString &title, const QUrl &url)
{
    // QPushButton reads '&' as a shortcut marker, so each one is doubled; "A&B" is then shown as
    // written instead of underlining B.
    auto *link = new QPushButton(QString(title).replace(u'&', QStringLiteral("&&")), this);
    link->setObjectName(QStringLiteral("aboutLink_") + id);
    // The address is also kept as the button's "url" property, which can be read through the
    // "aboutLink_" object name.
    link->setProperty("url", url);
    link->setFlat(true);
    link->setCursor(Qt::PointingHandCursor);
    link->setFont(roleFont(FontRole::Subheadline));
    // The style sheet removes the button's frame and padding so it reads as left-aligned text, and
    // the palette below paints that text in the link colour.
    link->setStyleSheet(
        QStringLiteral("QPushButton { border: none; padding: 0; text-align: left; }"));
    QPalette palette = link->palette();
    palette.setColor(QPalette::ButtonText, palette.color(QPalette::Link));
    link->setPalette(palette);
    // The address is fixed when the window is built.
    connect(link, &QPushButton::clicked, this, [url] { QDesktopServices::openUrl(url); });
    return link;
}
