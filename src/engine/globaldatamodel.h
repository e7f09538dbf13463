#pragma once
// Interface state shared by the windows, menus and toolbar commands that
// belongs to no document: which presentations of the main window are up, a
// one-shot request to focus the item list's search field, and the fixed
// thumbnail heights. Nothing here is saved.

#include <QObject>

class RenameManager;

class GlobalDataModel : public QObject {
    Q_OBJECT
    Q_PROPERTY(bool requestsSearchFieldFocus READ requestsSearchFieldFocus WRITE
            setRequestsSearchFieldFocus NOTIFY requestsSearchFieldFocusChanged)
    Q_PROPERTY(bool isPresentedFileImporter READ isPresentedFileImporter WRITE
            setIsPresentedFileImporter NOTIFY isPresentedFileImporterChanged)
    Q_PROPERTY(bool isPresentedExportCsvSettings READ isPresentedExportCsvSettings WRITE
            setIsPresentedExportCsvSettings NOTIFY isPresentedExportCsvSettingsChanged)
    Q_PROPERTY(bool isPresentedExportCsv READ isPresentedExportCsv WRITE setIsPresentedExportCsv
            NOTIFY isPresentedExportCsvChanged)
    Q_PROPERTY(bool isPresentedConfirmRunRename READ isPresentedConfirmRunRename WRITE
            setIsPresentedConfirmRunRename NOTIFY isPresentedConfirmRunRenameChanged)
    Q_PROPERTY(bool isAnySheetPresented READ isAnySheetPresented NOTIFY isAnySheetPresentedChanged)

public:
    // Thumbnail heights in points: `small` and `large` bound the height the
    // user can choose, `middle` is the list's default, `large` the edge at
    // which thumbnails are requested.
    struct ThumbnailSizes {
        double small;
        double middle;
        double large;
    };
    static constexpr ThumbnailSizes thumbnailSizes { 16, 64, 128 };

    // The single instance, made on first use (from any thread; it lives on
    // the application's thread) and kept until the process ends.
    static GlobalDataModel *shared();

    explicit GlobalDataModel(QObject *parent = nullptr);

    bool requestsSearchFieldFocus() const { return m_requestsSearchFieldFocus; }
    bool isPresentedFileImporter() const { return m_isPresentedFileImporter; }
    bool isPresentedExportCsvSettings() const { return m_isPresentedExportCsvSettings; }
    bool isPresentedExportCsv() const { return m_isPresentedExportCsv; }
    bool isPresentedConfirmRunRename() const { return m_isPresentedConfirmRunRename; }

    // True while any of the four presentations is up, or while a rename run
    // is under way (the rename phase is not `confirm`). The search-focus
    // request does not count.
    bool isAnySheetPresented() const;

    // Whether the rename phase is `confirm` (true at start).
    bool isRenamePhaseConfirm() const { return m_isRenamePhaseConfirm; }
    void setRenamePhaseIsConfirm(bool isConfirm);
    // Takes the phase from `manager` now and at every change of it, so
    // readers of isAnySheetPresented hear of a run starting and ending.
    void followRenamePhase(const RenameManager *manager);

public slots:
    void setRequestsSearchFieldFocus(bool value);
    void setIsPresentedFileImporter(bool value);
    void setIsPresentedExportCsvSettings(bool value);
    void setIsPresentedExportCsv(bool value);
    void setIsPresentedConfirmRunRename(bool value);

signals:
    void requestsSearchFieldFocusChanged(bool value);
    void isPresentedFileImporterChanged(bool value);
    void isPresentedExportCsvSettingsChanged(bool value);
    void isPresentedExportCsvChanged(bool value);
    void isPresentedConfirmRunRenameChanged(bool value);
    void isAnySheetPresentedChanged(bool value);

private:
    // Assigns a flag and notifies only on a real change, then re-derives
    // isAnySheetPresented.
    template <typename Signal> void assign(bool &field, bool value, Signal signal);

    bool m_requestsSearchFieldFocus = false;
    bool m_isPresentedFileImporter = false;
    bool m_isPresentedExportCsvSettings = false;
    bool m_isPresentedExportCsv = false;
    bool m_isPresentedConfirmRunRename = false;
    bool m_isRenamePhaseConfirm = true;
};
