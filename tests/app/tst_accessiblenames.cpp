// Texts written in Markdown reach screen readers as words: in every
// language, no accessible name or description of the views that show such
// texts holds emphasis marks or a link's address.

#include "app/translations.h"
#include "editors/kinds/regexexpressionsruleeditview.h"
#include "editors/rulebinding.h"
#include "engine/items/itemmodel.h"
#include "mainwindow/itemtable/markpopover.h"
#include "mainwindow/permission/permissioncaution.h"
#include "rules/ruleconfig.h"
#include "servicesfixture.h"
#include "testsupport.h"

#include <QAccessible>
#include <QApplication>

#include <memory>

namespace {

// Every accessible name and description under `root` that still reads as
// Markdown.
QStringList markdownLeft(QWidget *root)
{
    QList<QWidget *> widgets = root->findChildren<QWidget *>();
    widgets.prepend(root);
    QStringList found;
    for (QWidget *widget : std::as_const(widgets)) {
        QAccessibleInterface *accessible = QAccessible::queryAccessibleInterface(widget);
        if (!accessible)
            continue;
        for (const QAccessible::Text role : { QAccessible::Name, QAccessible::Description }) {
            const QString text = accessible->text(role);
            if (text.contains(QStringLiteral("**")) || text.contains(QStringLiteral("](")))
                found.append(widget->objectName() + QStringLiteral(": ") + text);
        }
    }
    return found;
}

} // namespace

class TestAccessibleNames : public QObject {
    Q_OBJECT

private slots:
    void cleanupTestCase()
    {
        Translations::install(*QCoreApplication::instance(), { QStringLiteral("ja") });
    }

    void noMarkdownRead_data()
    {
        QTest::addColumn<QString>("language");
        QTest::addColumn<QString>("view");
        for (const char *language : { "ja", "en", "zh_CN" }) {
            for (const char *view : { "permission", "unchecked mark", "capture help" })
                QTest::addRow("%s/%s", view, language) << language << view;
        }
    }
    void noMarkdownRead()
    {
        QFETCH(QString, language);
        QFETCH(QString, view);
        Translations::install(*QCoreApplication::instance(), { language });
        testsupport::Services services;
        std::unique_ptr<QWidget> widget;
        if (view == u"permission") {
            widget = std::make_unique<PermissionCaution>(
                &services.engine.rename, JQSandBoxManager::shared());
        } else if (view == u"unchecked mark") {
            ItemModel item;
            item.previousName = QStringLiteral("a.txt");
            item.path = QStringLiteral("/tmp/a.txt");
            widget = std::make_unique<MarkPopoverContent>(item, ItemStatus::noChange, true);
        } else {
            RuleConfig rule = *RuleConfig::builtInTemplate(1);
            widget = std::make_unique<RegexExpressionsRuleLegacyEditView>(
                std::make_shared<ValueRuleBinding>(rule), &services.engine.list);
        }
        widget->show();
        const QStringList left = markdownLeft(widget.get());
        QVERIFY2(left.isEmpty(), qPrintable(left.join(u'\n')));
    }
};

BRISALO_WIDGET_TEST_MAIN(TestAccessibleNames)
#include "tst_accessiblenames.moc"
