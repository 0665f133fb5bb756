#pragma once
// CKestrimDoc: the limit editor's one model object, without windows. It is opened on a parameter
// database file (a path containing ".mdb" or ".sqlite") or on a project file (".ksmp") that names
// one, holds the connection and what is read from the database, keeps the editor's settings in
// the database's own seas, and protects every change by a working copy: the first change copies
// the database beside it, saving commits with a new version and a numbered backup, discarding
// puts the copy back once the connection is closed.
//
// The commit question is asked through a hook that the window layer fills (CommitDialog);
// without it the question is reported and answered with Cancel. Error boxes go through
// AfxMessageBox, lines through PrWin::Output.
//
// A server database (PostgreSQL) is named in a project file by an ODBC connection text
// ("Server=...;Port=...;Database=...;Uid=...;Pwd=..."); its working copy is a copy of the tables
// the editor writes, beside them (CServerBackup), and it has no "Active" copy and no save-as.
//
// Threads: the main thread only.

#include "archive/ArchivInhaltsManager.h"
#include "archive/MessungReferenz.h"
#include "databases/ResultDbArchiveFileService.h"
#include "databases/ResultDbConnectionInfo.h"
#include "databases/ResultDbMainTable.h"
#include "databases/ResultDbQueryInfo.h"
#include "databases/VyrDbConnection.h"
#include "databases/VyrDbIdNameTable.h"
#include "databases/VyrDbLimitTables.h"
#include "databases/VyrDbTestSetupService.h"
#include "databases/VyrParamDbServices.h"

#include "limit-editor/CalcParamNameService.h"
#include "limit-editor/IpCalcParamTables.h"
#include "limit-editor/IndividPolyWizard.h"
#include "limit-editor/IpPolygonContainer.h"
#include "limit-editor/LocationTable.h"
#include "limit-editor/PolygonGenerator.h"
#include "limit-editor/PolygonWizardValues.h"

#include "Sibrant/VisDataItemCollection.h"
#include "Sibrant/VisDataPolygon.h"

#include "Bellcove/ResourceSea.h"
#include "Bellcove/SeaBase.h"
#include "Dunmere/QIdx8Set.h"

#include "platform/core/CString.h"

#include <functional>
#include <map>
#include <memory>
#include <utility>
#include "limit-editor/KestrimEngineExport.h"

class CProjectSettingsValues;

class KESTRIMENGINE_EXPORT CKestrimDoc {
public:
    // At most this many characters of a commit comment (the column of the version table).
    static constexpr int kMaxCommentChars = 255;

    // What the commit dialog is asked, and what it answers.
    struct CommitRequest {
        bool cancelAllowed = false;
        unsigned long currentVersion = 0;
        CString versionText;    // the proposal for the next version
        CString comment;        // preset: "(<login name>): "
        CString discardText;    // the text under the second choice
        CString discardChoice;  // the second choice's own text (empty: the dialog's)
    };
    struct CommitAnswer {
        bool confirmed = false;  // OK, not Cancel
        int choice = 0;          // 0 keep, 1 discard
        CString comment;
    };
    using CommitDialog = std::function<CommitAnswer(const CommitRequest&)>;
    // Installs the dialog and returns the one before.
    static CommitDialog InstallCommitDialog(CommitDialog dialog);

    // The create-polygon dialog: preset with instrument, name and usage; the answer's instrument
    // and name are taken when confirmed.
    struct PolygonRequest {
        int instrument = -1;
        CString name;
        int usage = 1;
        // What the dialog checks the name against and names the instruments by; the source's
        // name of a duplicate (empty: the dialog's "(none)").
        const CIpPolygonContainer* polygons = nullptr;
        const CVyrDbIdNameService* names = nullptr;
        CString copyOf;
    };
    using CreatePolygonDialog = std::function<bool(PolygonRequest&)>;
    // The paste question over the current polygon's name and the points to take: confirmed, and
    // the offset to add to their y values.
    using PastePolygonQuestion = std::function<bool(const CString&, const CVisDataPolygon&, float&)>;
    // The panes, views and dialogs the editing operations drive (navigation, clavis, limit table,
    // archive content, polygon properties), told by name and an argument. Without it there is no
    // main window.
    using PaneCall = std::function<void(const wchar_t*, int)>;
    static CreatePolygonDialog InstallCreatePolygonDialog(CreatePolygonDialog dialog);
    static PastePolygonQuestion InstallPastePolygonQuestion(PastePolygonQuestion question);
    void SetPaneCall(PaneCall call) { m_paneCall = std::move(call); }
    // The clavis pane marks the first set and answers the keys checked in it.
    using ClavisSelection = std::function<void(const CQIdx8Set&, CQIdx8Set&)>;
    void SetClavisSelectionCall(ClavisSelection call) { m_clavisSelection = std::move(call); }
    // The reference curves of one limit key (type, bench, clavis): the four curve collections
    // emptied (not the grid), then at most the maximum number of reference measurements loaded
    // from the indexed archives for that key alone. Returns the number of curves loaded.
    int LoadReferenceCurvesFor(const QIdx8& key);
    // Replaces the archives as the source of LoadReferenceCurvesFor (called after the
    // collections are emptied; it fills them and answers their number). Null: the archives.
    using ReferenceCurveLoader = std::function<int(const QIdx8&)>;
    void SetReferenceCurveLoader(ReferenceCurveLoader loader) { m_referenceCurveLoader = std::move(loader); }
    // The keys checked in the archive content pane, handed over by the main window on the pane
    // call "LoadReferenceCurves": they become the reference keys and, when valid, are completed
    // against all limit keys; the curves of at most the maximum number of reference measurements
    // are loaded for them into the curve collections and the grid. Returns the number loaded, -1
    // when the keys are not valid.
    int LoadReferenceCurvesOf(const CQIdx8Set& checked);
    const CQIdx8Set& ReferenceKeys() const { return m_referenceKeys; }
    // The main window's status texts: the parameter database's path, the result database's name.
    enum StatusPane : int {
        StatusParamDb = 0,
        StatusResultDb = 1
    };
    using StatusTextCall = std::function<void(int, const CString&)>;
    void SetStatusTextCall(StatusTextCall call) { m_statusText = std::move(call); }
    // The main window's progress window of a database load: opened with the caption (0), moved
    // on (10 to 97 percent), closed (-1).
    using ProgressCall = std::function<void(int, const CString&)>;
    void SetProgressCall(ProgressCall call) { m_progress = std::move(call); }
    // The main window's part of the settings lookup (its view flags), with the lookup's mode.
    void SetFrameSettingsCall(std::function<void(int)> call) { m_frameSettings = std::move(call); }

    // Polygon commands of the document.
    enum PolygonCommand : unsigned {
        CmdStorePolygon = 32788,
        CmdStoreAsNewPolygon = 32789,
        CmdRevertPolygon = 32790,
        CmdCopyPoints = 32808,
        CmdPastePoints = 32809,
        CmdPolygonWizard = 32810,
        CmdRefreshCurves = 32822,
        CmdRenamePolygon = 32833
    };
    // Kinds of navigation items.
    enum ItemKind : int {
        KindParameterPolygons = 3,
        KindGeneralPolygons = 4,
        KindIndividualPolygons = 5,
        KindIndividualKeys = 6
    };

    // The application's restore at exit: target, source.
    using RestoreRequest = std::function<void(const CString&, const CString&)>;
    // Update hints 0 to 8 to the views.
    using UpdateHandler = std::function<void(int)>;

    CKestrimDoc();
    ~CKestrimDoc();
    CKestrimDoc(const CKestrimDoc&) = delete;
    CKestrimDoc& operator=(const CKestrimDoc&) = delete;

    void SetRestoreRequest(RestoreRequest request) { m_restoreRequest = std::move(request); }
    // How long the next connection to a database file waits for another program's lock (0: the
    // driver's own wait).
    void SetLockWait(long milliseconds) { m_lockWaitMs = milliseconds; }
    void SetUpdateHandler(UpdateHandler handler) { m_updateHandler = std::move(handler); }
    // The document's connection names the last-used database in the registry when it closes.
    static void SetRegistryKey(const wchar_t* key) { g_registryKey = key; }
    static CString LastUsedProject();

    // ---- The framework's operations ----
    bool OnOpenDocument(const CString& path);
    // Save to the open database (or any path without ".mdb"), or save-as to another database.
    bool OnSaveDocument(const CString& path, bool closing);
    // Before the document is closed or replaced: false keeps it open. With pending changes it asks
    // "Save changes to <title>?": Cancel keeps the document, No discards the changes, Yes commits
    // them; "No, discard changes" in the commit dialog while closing goes on and restores at exit.
    bool SaveModified(bool closing);
    void OnCloseDocument();
    void DeleteContents();

    // ---- Loading, working copy and commit ----
    bool LoadParamDb(unsigned captionId);
    // False (and nothing changed) when the backup cannot be made.
    bool EnsureWorkingCopy();
    bool CommitChanges(bool closing);
    bool SaveParamDbAs(const CString& path);
    // "GeneralVersion = %d, TypeVersion für %s = %d".
    CString VersionsText();
    void ShowVersions();

    // ---- Project file and settings ----
    // The database a project file names (empty without the entry); false when the file cannot
    // be read as a sea.
    static bool ReadProjectFile(const CString& file, CString& database);
    // Appends the two comment lines and sets the entry; the file's other entries stay.
    static bool WriteProjectFile(const CString& file, const CString& database);
    bool SaveAsProject(const CString& file);
    void MarkModified(bool modified);
    void LookupSettings(int mode);
    bool StoreSettings();
    bool LoadExtraNameIdAssociations();
    bool SaveExtraNameIdAssociations();
    std::pair<float, float> GetSnapGrid(int instrument) const;
    void SetSnapGrid(int instrument, float x, float y) { m_snapGrids[instrument] = {x, y}; }
    const std::map<int, std::pair<float, float>>& SnapGrids() const { return m_snapGrids; }
    // After the project settings ended with OK: nothing without a change; otherwise the values
    // are taken and the project is modified. A new database path is taken and read only after
    // the pending changes were committed (or there were none); a new result connection is tested
    // and shown. False when the new path was not taken or could not be read.
    bool ApplyProjectSettings(const CProjectSettingsValues& values);

    // ---- Editing operations ----
    // False for an id that is not one of the polygon commands; a disabled one does nothing.
    bool OnPolygonCommand(unsigned id);
    bool PolygonCommandEnabled(unsigned id) const;
    void AskSavePolygonChanges();
    void SelectPolygon(int kind, int id);
    // A measured quantity's item (kind 6) selects its key alone (see CreateIndividualPolygons for
    // the key's parts); a polygon becomes the reference polygon.
    void ShowReferencePolygon(int kind, int id, const int* key = nullptr);
    // Usage 1 for general, 0 for parameter polygons; the dialog's instrument preset.
    bool NewPolygon(int usage, int instrument);
    bool DuplicatePolygon(int kind, int id);
    bool ApplyReferencePolygon(int kind, int id);
    bool RemovePolygon(int kind, int id);
    bool ChangePolygonName(int id, const CString& name);
    void ReplacePolygonPoints(const CVisDataPolygon& polygon);
    void ShowPolygonProperties(int id, bool open);
    // The measured quantities of a navigation item's key (mode, instrument, channel, location,
    // instrument parameter, sensor, type, bench; -1 any part) get individual polygons as their
    // fixed limits, or their learned limits back.
    bool CreateIndividualPolygons(int kind, int id, const int* key);
    bool RevertToLearnedLimits(int kind, int id, const int* key);
    // The clipboard's text of the current polygon's points, and points from such a text.
    CString CopyPointsText() const;
    bool PastePointsText(const CString& text);
    const CVisDataPolygon& CurrentPolygon() const { return m_currentPolygon; }
    const CVisDataPolygon& ReferencePolygon() const { return m_referencePolygon; }
    bool PolygonActive() const { return m_polygonActive; }
    bool PolygonModified() const { return m_polygonModified; }
    const CQIdx8Set& SelectedKeys() const { return m_selectedKeys; }
    // The limit table pane shows the clavis selection again.
    void RefreshLimitTable() { Pane(L"RefreshLimitTable"); }
    // The archive content pane takes the document and fills itself again.
    void AttachArchivePane() { Pane(L"AttachArchivePane"); }
    // Command 32830: the reference id/name service's manager of the archive names' ids, then the
    // extra associations stored in the database. False when they could not be stored.
    bool EditArchiveClavisNames();

    // ---- State ----
    bool IsModified() const { return m_modified; }
    const CString& Title() const { return m_title; }
    void SetTitle(const CString& title) { m_title = title; }
    const CString& ParamDbPath() const { return m_paramDbPath; }
    const CString& BackupPath() const { return m_backupPath; }
    bool WorkingCopyOpen() const { return m_workingCopy; }
    unsigned long DbVersion() const { return m_dbVersion; }
    CVyrParamDbConnection* Connection() { return m_connection.get(); }
    CVyrParamDbServices& DbServices() { return m_dbServices; }
    const CVyrDbIdNameService& IdNameService() const { return m_idNames; }
    const CVyrDbLimCValueTable& LimCValueTable() const { return m_limCValues; }
    CVyrDbLimCValueTable& LimCValueTable() { return m_limCValues; }
    const CQIdx8Set& AllLimitKeys() const { return m_allLimitKeys; }
    CIpPolygonContainer& Polygons() { return m_polygons; }
    CCalcParamNameService& CalcParamNames() { return m_calcParamNames; }
    const CCalcParamNameService& CalcParamNames() const { return m_calcParamNames; }
    // Refills the vocabulary's names and value texts in the current user-interface language (after
    // loading and after a language change); values keep their display texts until resolved again.
    void ReloadCalcParamTexts();
    CIpCalcParamTables& CalcParamTables() { return m_calcParamTables; }
    const CLocationTable& LocationTable() const { return m_locationTable; }
    CIpCalcParamContainer& CalcParamContainer() { return m_calcParamContainer; }
    // The views show the entry's values: it goes into the container, and hint 8 is sent.
    void ShowCalcParamProperties(CIpParamEntry* entry) {
        m_calcParamContainer.Entry = entry;
        UpdateAllViews(8);
    }
    // A calculation parameter chosen in the navigation pane (its key: mode, instrument, channel,
    // location, instrument parameter, ...): shown as above, and the measured quantities that use
    // its instrument parameter, or the one its sub-parameter 8 names, become the selected keys.
    void SelectCalcParameter(CIpParamEntry* entry, const int* key);
    const CVyrDbTestSetupService& TestSetup() const { return m_testSetup; }
    // Re-reads one name table of the id/name service.
    void RefreshIdNames(unsigned index) { m_idNames.RefreshData(index, m_connection.get()); }
    // The navigation pane is built again whole.
    void RebuildNavigation() { NotifyNavigation(); }
    const CIpPolygonReferences& PolygonReferences() const { return m_polygonReferences; }
    int MaxReferenceMeasurements() const { return m_maxReferenceMeasurements; }
    bool ShowReferenceLimits() const { return m_showReferenceLimits; }
    // The reference measurements and the archive contents over them; its reference id/name
    // service holds the manual name assignments that the database keeps.
    CMessungReferenzSammlung& References() { return m_references; }
    CArchivInhaltsManager& ArchiveContents() { return m_archiveContents; }
    const CResultDbConnectionInfo& ResultDbConnectionInfo() const { return m_resultDbInfo; }
    CResultDbConnectionInfo& ResultDbConnectionInfo() { return m_resultDbInfo; }
    // The result-database query the project keeps, the archive files of the queried
    // measurements, and the result database's names of their ids.
    const CResultDbQueryInfo& ResultDbQuery() const { return m_resultDbQuery; }
    // Saving takes the measurements pane's query (pane call "TakeQueryInfo") through this.
    void SetResultDbQuery(const CResultDbQueryInfo& query) { m_resultDbQuery = query; }
    CResultDbArchiveFileService& ArchiveFiles() { return m_archiveFiles; }
    CResultDbIdNameService& ResultDbNames() { return m_resultDbNames; }
    // The reference curves drawn beside the polygons: two polygon and two vector collections
    // (the first of each feeds the polygon wizard) and one grid.
    CVisDataPolygonCollection& ReferencePolygonCurves(unsigned i) { return m_referencePolygonCurves[i]; }
    CVisDataVectorCollection& ReferenceVectorCurves(unsigned i) { return m_referenceVectorCurves[i]; }
    CVisDataGrid& ReferenceGrid() { return m_referenceGrid; }
    // The polygon wizard's preview (not owned; none: removed); hint 6 when it changes.
    void SetPreviewCurve(const CVisDataPolygon* preview);
    const CVisDataPolygon* PreviewCurve() const { return m_previewCurve; }
    // The wizard's polygon: the preview goes, its points become the current polygon's (modified).
    void ApplyWizardPolygon(const CVisDataPolygon& result);
    // The wizard is closed (pane call "CloseWizardPreview") and its preview removed; command
    // 32810 shows it (pane call "ShowPolygonWizard").
    void CloseWizardPreview();
    // The generator's settings edited in the polygon wizard run modally (pane call
    // "EditGeneratorSettings"), as the individual polygons wizard's "Settings..." does.
    void EditGeneratorSettings() { Pane(L"EditGeneratorSettings"); }
    // The polygon generator and the wizard's values, kept with the other settings.
    CPolygonGenerator& PolygonGenerator() { return m_generator; }
    CPolygonWizardValues& WizardValues() { return m_wizardValues; }
    CIndividPolyWizard& IndividualWizard() { return m_individualWizard; }

private:
    bool OpenConnection();
    bool ReportLockedFile();
    bool ConfirmCommit();
    bool ReadTables();
    bool OnServer() const;
    bool CommitOnServer(const CString& comment);
    void UpdateAllViews(int hint);
    void Progress(int percent, const CString& caption = CString());
    void Pane(const wchar_t* call, int argument = 0);
    bool SyncLimitTable(bool attach);
    void NotifyNavigation() { Pane(L"NotifyNavigation"); }
    // The curves and the grid emptied, then those of the archive content pane's checked keys
    // loaded; with report, finding none is told in the output window and a box.
    void LoadReferenceCurves(bool report);
    // The curves of the filter's reference ids loaded into the collections and the grid.
    int LoadFilteredReferenceCurves(const CQIdx8Set& filter);
    bool WriteCurrentPolygon();
    // The selected keys become a navigation item's key alone.
    void SelectKeyAlone(const int* key);
    // The closing steps; atExit leaves a restore to the application's exit.
    void CloseDocument(bool atExit);
    // Discarded changes: the backup goes back over the database, now or at exit.
    void RestoreBackup(bool atExit);

    std::unique_ptr<CSeaBase> m_seaBase;
    CString m_title;
    bool m_modified = false;
    CString m_paramDbPath;
    CString m_backupPath;
    long m_lockWaitMs = 0;
    std::unique_ptr<CVyrParamDbConnection> m_connection;
    CVyrDbIdNameService m_idNames;
    CCalcParamNameService m_calcParamNames{&m_idNames};
    CVyrParamDbServices m_dbServices;
    unsigned long m_dbVersion = 0;
    bool m_workingCopy = false;
    bool m_discardChosen = false;
    CVyrDbLimCValueTable m_limCValues;
    CVyrDbTestSetupService m_testSetup;
    CQIdx8Set m_allLimitKeys;
    CIpCalcParamTables m_calcParamTables{*this};
    CLocationTable m_locationTable{this};
    CIpCalcParamContainer m_calcParamContainer;
    CIpPolygonContainer m_polygons{[this] { return static_cast<CVyrDbConnection*>(m_connection.get()); }};
    CIpPolygonReferences m_polygonReferences;
    bool m_polygonActive = false;
    bool m_polygonModified = false;
    bool m_polygonQuestionAsked = false;
    CVisDataPolygon m_currentPolygon;
    CVisDataPolygon m_referencePolygon;
    CQIdx8Set m_selectedKeys;
    PaneCall m_paneCall;
    StatusTextCall m_statusText;
    ProgressCall m_progress;
    std::function<void(int)> m_frameSettings;
    CResultDbConnectionInfo m_resultDbInfo;
    CResultDbQueryInfo m_resultDbQuery;
    CResultDbArchiveFileService m_archiveFiles;
    CResultDbIdNameService m_resultDbNames;
    CMessungReferenzSammlung m_references;
    CArchivInhaltsManager m_archiveContents{m_references, true};
    int m_maxReferenceMeasurements = 5;
    bool m_showReferenceLimits = true;
    std::map<int, std::pair<float, float>> m_snapGrids;
    CVisDataPolygonCollection m_referencePolygonCurves[2];
    CVisDataVectorCollection m_referenceVectorCurves[2];
    CVisDataGrid m_referenceGrid;
    const CVisDataPolygon* m_previewCurve = nullptr;
    CPolygonGenerator m_generator{this};
    CPolygonWizardValues m_wizardValues;
    CIndividPolyWizard m_individualWizard{*this};
    ClavisSelection m_clavisSelection;
    ReferenceCurveLoader m_referenceCurveLoader;
    CQIdx8Set m_referenceKeys;
    // What the last hand-over of checked keys loaded (-1: none, or keys not valid).
    int m_referenceCurvesLoaded = -1;
    RestoreRequest m_restoreRequest;
    UpdateHandler m_updateHandler;

    static CString g_registryKey;
};
