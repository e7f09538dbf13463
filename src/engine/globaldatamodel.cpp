/*
 * Holds the shared interface flags: every setter goes through assign, which stores the flag, emits
 * that flag's own signal only on a real change, and re-derives isAnySheetPresented, emitting its
 * signal only when the derived value flips. The rename-phase flag has no signal of its own and
 * only feeds that derived value; followRenamePhase keeps it in step with a RenameManager.
 */
#include "engine/globaldatamodel.h"

#include "engine/renamemanager.h"

#include <QCoreApplication>
#include <QThread>

GlobalDataModel *GlobalDataModel::shared()
{
    // A function-local static is built once even under concurrent first calls. Without an
    // application object the model stays on the creating thread.
    static GlobalDataModel *instance = [] {
        auto *model = new GlobalDataModel;
        if (QCoreApplication *app = QCoreApplication::instance();
            app && model->thread() != app->thread())
            model->moveToThread(app->thread());
        return model;
    }();
    return instance;
}

GlobalDataModel::GlobalDataModel(QObject *parent)
    : QObject(parent)
{
}

bool GlobalDataModel::isAnySheetPresented() const
{
    if (m_isPresentedFileImporter || m_isPresentedExportCsvSettings || m_isPresentedExportCsv
        || m_isPresentedConfirmRunRename)
        return true;
    return !m_isRenamePhaseConfirm;
}

template <typename Signal> void GlobalDataModel::assign(bool &field, bool value, Signal signal)
{
    if (field == value)
        return;
    // Read before the write so a flip is detected. For example, with nothing up, opening the
    // importer turns false into true and emits true, which is !wasAny.
    const bool wasAny = isAnySheetPresented();
    field = value;
    // A null member pointer means the flag has no signal of its own, as for the rename phase.
    if (signal)
        emit(this->*signal)(value);
    if (isAnySheetPresented() != wasAny)
        emit isAnySheetPresentedChanged(!wasAny);
}

void GlobalDataModel::setRenamePhaseIsConfirm(bool isConfirm)
{
    assign(
        m_isRenamePhaseConfirm, isConfirm, static_cast<void (GlobalDataModel::*)(bool)>(nullptr));
}

void GlobalDataModel::followRenamePhase(const RenameManager *manager)
{
    if (!manager)
        return;
    const auto take = [this, manager] {
        setRenamePhaseIsConfirm(manager->renamePhase() == RenameManager::RenamePhase::confirm);
    };
    connect(manager, &RenameManager::renamePhaseChanged, this, take);
    // Applies the current phase at once, since the connection only reports later changes.
    take();
}

void GlobalDataModel::setRequestsSearchFieldFocus(bool value)
{
    assign(m_requestsSearchFieldFocus, value, &GlobalDataModel::requestsSearchFieldFocusChanged);
}

void GlobalDataModel::setIsPresentedFileImporter(bool value)
{
    assign(m_isPresentedFileImporter, value, &GlobalDataModel::isPresentedFileImporterChanged);
}

void GlobalDataModel::setIsPresentedExportCsvSettings(bool value)
{
    assign(m_isPresentedExportCsvSettings, value,
        &GlobalDataModel::isPresentedExportCsvSettingsChanged);
}

void GlobalDataModel::setIsPresentedExportCsv(bool value)
{
    assign(m_isPresentedExportCsv, value, &GlobalDataModel::isPresentedExportCsvChanged);
}

void GlobalDataModel::setIsPresentedConfirmRunRename(bool value)
{
    assign(
        m_isPresentedConfirmRunRename, value, &GlobalDataModel::isPresentedConfirmRunRenameChanged);
}
