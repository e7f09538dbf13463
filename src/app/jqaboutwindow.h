#pragma once
// The application's own About window: the icon beside the name, version and
// build, the publisher's links and the copyright line.

#include <QString>
#include <QWidget>

class QLabel;
class QPushButton;

namespace JQAboutCommand {
// "About <app>" in the user's language, worked out once per process (a later
// change of language leaves it as it was).
QString aboutTitle();
// The same for a given application name, in the current language.
QString makeAboutTitle(const QString &appName);
} // namespace JQAboutCommand

// The window around the About content: closes by its close button, cannot be
// minimised, takes exactly the size of its content.
class JQAboutWindow : public QWidget {
    Q_OBJECT
public:
    explicit JQAboutWindow(QWidget *content, QWidget *parent = nullptr);
};

class AboutView : public QWidget {
    Q_OBJECT
public:
    struct Facts {
        QString appName;
        QString shortVersion;
        QString buildVersion;
        QString copyright;
    };
    // The bundle's own facts.
    static Facts bundleFacts();

    explicit AboutView(QWidget *parent = nullptr);
    explicit AboutView(const Facts &facts, QWidget *parent = nullptr);

private:
    QPushButton *addLink(const QString &id, const QString &title, const QUrl &url);
};
