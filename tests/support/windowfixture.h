#pragma once
// A private set of the main window's model objects (one per test) with a
// window to hang the commands on, and helpers that list real files and give
// them new names without going through the presets.

#include "engine/appservices.h"
#include "engine/settingsmanager.h"
#include "engine/globaldatamodel.h"
#include "enginesettle.h"
#include "mainwindow/quicklook/jqquicklookmanager.h"
#include "platform/settingsstore.h"
#include "testsupport.h"

#include <QMainWindow>

#include <memory>

namespace testsupport {

struct WindowModels {
    Engine engine;
    GlobalDataModel global;
    SettingsStore store { QStringLiteral("hollisworks-test"), QStringLiteral("window") };
    SettingsManager settings { store };
    JQQuickLookManager quickLook;

    WindowModels()
    {
        // The application ties the interface state to the run's phase.
        QObject::connect(&engine.rename, &RenameManager::renamePhaseChanged, &global, [this] {
            global.setRenamePhaseIsConfirm(
                engine.rename.renamePhase() == RenameManager::RenamePhase::confirm);
        });
    }

    AppServices services()
    {
        AppServices s;
        s.itemList = &engine.list;
        s.rename = &engine.rename;
        s.sidebar = &engine.sidebar;
        s.globalData = &global;
        s.settings = &settings;
        s.quickLook = &quickLook;
        return s;
    }

    void settle() { settleEngine(engine.rename); }

    // Lists the files (paths relative to `dir`) after those already listed.
    bool list(const TempDir &dir, const QStringList &paths)
    {
        QList<ItemModel> items;
        qint64 number = 0;
        for (const ItemModel &item : engine.list.itemsMaster())
            number = std::max(number, item.addedNum);
        for (const QString &p : paths)
            items.append(ItemModel::make(dir.filePath(p), ++number));
        engine.list.appendItems(items);
        settle();
        return engine.list.items().size() >= paths.size();
    }

    // Gives the shown items new names ("old=>new"; others keep theirs) and
    // brings the checks up to date.
    bool rename(const QStringList &renames)
    {
        QHash<QString, QString> newNames;
        for (const QString &r : renames)
            newNames.insert(
                r.section(QStringLiteral("=>"), 0, 0), r.section(QStringLiteral("=>"), 1));
        QList<QUuid> ids;
        QStringList names;
        for (const ItemModel &item : engine.list.items()) {
            ids.append(item.id);
            names.append(newNames.value(item.previousName, item.previousName));
        }
        if (!engine.list.setNewNames(ids, names))
            return false;
        engine.rename.validate(RenameManager::ValidationTrigger::itemsChanged);
        settle();
        return true;
    }

    void selectAll()
    {
        QSet<QUuid> ids;
        for (const ItemModel &item : engine.list.items())
            ids.insert(item.id);
        engine.list.setSelection(ids);
    }
};

} // namespace testsupport
