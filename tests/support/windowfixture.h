#pragma once
// The fixture of the main window's tests: the private model objects of
// Services (one set per test) with the window's own, the preview and the CSV
// export, and helpers that list real files and give them new names without
// going through the presets.

#include "export/exportcsvmanager.h"
#include "mainwindow/quicklook/jqquicklookmanager.h"
#include "servicesfixture.h"
#include "testsupport.h"

#include <QMainWindow>

#include <memory>

namespace testsupport {

struct WindowModels : Services {
    JQQuickLookManager quickLook;
    ExportCSVManager exportCsv { &engine.list };

    AppServices services()
    {
        AppServices s = Services::services();
        s.quickLook = &quickLook;
        s.exportCsv = &exportCsv;
        return s;
    }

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
