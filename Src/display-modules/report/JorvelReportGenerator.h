#pragma once
// The report generator: at the end of every test run it reports the run's archive without an
// operator. When the storage module announces an archive it copies it beside itself as
// "<name>.mz$" (so the archive may leave the outbox at once) and runs a report project of the
// archive presentation on the copy: remove all archives, load the copy, start the report macro,
// hide the presentation, and print or close the report pages as set. The copies it made go at
// the next insert and at shutdown. The project is a presentation in a tree of its own
// (ReportPresentation.h); the settings dialog comes through the hook below and works on the
// module's settings record.
// Main thread only.

#include "display-modules/report/ReportPresentation.h"

#include "module-framework/LifeCycleClient.h"

#include "platform/core/CString.h"

#include <memory>
#include <vector>

#include "display-modules/PanoretEngineExport.h"

class CCmdUI;
class CMenu;
class CResourceSea;
class CJorvelReportGenerator;

namespace panoret {

// The macro name that stands for no macro: an em dash.
inline constexpr wchar_t kNoReportMacro[] = L"\u2014";

// The values of the settings dialog, which the module reads directly.
struct PANORETENGINE_EXPORT ReportGeneratorSettings {
    bool open = false;
    int active = 0;
    // Kept absolute.
    CString projectPath;
    CString macroName{kNoReportMacro};
    int autoPrint = 0;
    int reportDuringRemove = 0;
    int noReportDuringWavePlayback = 1;
    int leavePagesOpen = 1;
    CString archiveText;
    // The archive "Start now" works on.
    CString chosenArchive;
};

// The settings dialog's window, filled by PanoretUi when it loads. Without it the module keeps
// its settings and opens no window.
class PANORETENGINE_EXPORT ReportGeneratorWindows {
public:
    virtual ~ReportGeneratorWindows();
    // Brings an open dialog to the front, otherwise marks it open and displays it.
    virtual void ShowDialog(CJorvelReportGenerator& module) = 0;
    // Marks it closed and destroys the window.
    virtual void CloseDialog(CJorvelReportGenerator& module) = 0;
    // An open dialog's controls into the settings, and back.
    virtual void TakeValues(CJorvelReportGenerator& module) = 0;
    virtual void ShowValues(CJorvelReportGenerator& module) = 0;
    virtual void SetCheck(CCmdUI* command, bool checked) = 0;
    // Inserts `first` at the top with the id of the menu's first item plus 1 and appends `second`
    // with that id plus 2.
    virtual void AddMenuItems(CMenu* menu, CString const& first, CString const& second) = 0;
    // The module ends: its window goes without calling it again.
    virtual void Forget(CJorvelReportGenerator const& module) = 0;
};

PANORETENGINE_EXPORT void RegisterReportGeneratorWindows(ReportGeneratorWindows* windows);
PANORETENGINE_EXPORT ReportGeneratorWindows* GetReportGeneratorWindows();

}  // namespace panoret

class PANORETENGINE_EXPORT CJorvelReportGenerator : public CSpecialModeClient {
    DECLARE_DYNCREATE(CJorvelReportGenerator)
public:
    // The step of the archive post-processing this module answers.
    static constexpr unsigned kPostProcessingStep = 1;
    static constexpr wchar_t const* kCopyExtension = L".mz$";
    // Settings keys are cut to this length.
    static constexpr int kMaxKeyLength = 99;
    // The remote commands of the presentation.
    enum Command : unsigned long {
        cmdHide = 5,
        cmdLoadArchive = 11,
        cmdRemoveAll = 13,
        cmdPrintOpenPages = 44,
        cmdCloseOpenPages = 45,
        cmdStartReport = 51,
        cmdFillMacroList = 59
    };
    enum {
        menuSettings = 1,
        menuDisplay = 2
    };

    CJorvelReportGenerator();
    ~CJorvelReportGenerator() override;
    CJorvelReportGenerator(CJorvelReportGenerator const&) = delete;
    CJorvelReportGenerator& operator=(CJorvelReportGenerator const&) = delete;

    void Create(CString const& name, CModule* parent) override;
    void PostCreate() override;
    void OnPopupDialog() override;
    void OnUserIfCommand(int command) override;
    void OnUpdateUserIfCommand(int command, CCmdUI* ui) override;
    int BuildContextMenu(CMenu* menu) override;
    void ProcessContextMenu(int offset) override;
    long OnSpecialCreate() override;
    long OnSpecialFileSave() override;
    long OnSpecialShutdown() override;
    void Lookup(lookup::mode mode) override;

    long OnInsertCandidate(unsigned long number, void const* data, wchar_t const* text, void const* userData);
    long OnArchivePostProcessing(unsigned long number, void const* data, wchar_t const* text, void const* userData);
    long OnPostRemoveCandidate(unsigned long number, void const* data, wchar_t const* text, void const* userData);

    // False (the loaded project stays) when the file cannot be read as a sea.
    bool LoadReportProject(CString const& path);
    void UnloadReportProject();
    void ShowReportSetup();
    void StartReportNow();

    // ---- What the dialog asks of the module ----
    void ShowDialog();
    void CloseDialog();
    // OnApply after the dialog's values were taken over: `selectedMacro` is the macro list's
    // selected text (null without a selection), `rememberedPath` the project path before.
    void ApplyDialog(CString const& rememberedPath, CString const* selectedMacro);
    // "Start now" with the macro list's selected text (null without a selection).
    void StartNowFromDialog(CString const* selectedMacro);
    // The presentation fills the macro list (a CComboBox) and selects the macro name; false
    // without a project (the caller then shows the placeholder alone).
    bool FillMacroList(void* comboBox);
    void SetArchiveDisplayName(CString const& name);

    bool ProjectLoaded() const { return m_presentation != nullptr; }
    panoret::ReportGeneratorSettings& Settings() { return m_settings; }
    panoret::ReportGeneratorSettings const& Settings() const { return m_settings; }
    CString const& ProjectPath() const { return m_projectPath; }
    CResourceSea* ProjectSea() const { return m_projectSea.get(); }
    CString const& CopyPath() const { return m_copyPath; }
    CString const& ArchiveFolder() const { return m_archiveFolder; }
    // The copies made and not yet deleted.
    std::vector<CString> const& Copies() const { return m_copies; }
    CString Key(wchar_t const* suffix) const;
    // The report's title for a file: its base name with every full stop an underscore.
    static CString ReportTitle(CString const& file);

private:
    void ReportRun(CString const& file);
    void DeleteCopies();
    long Present(unsigned long code, void const* data = nullptr, wchar_t const* text = nullptr);

    panoret::ReportGeneratorSettings m_settings;
    std::unique_ptr<CResourceSea> m_projectSea;
    std::unique_ptr<panoret::ReportPresentation> m_presentation;
    CString m_projectPath;
    CString m_copyPath;
    CString m_archiveFolder;
    std::vector<CString> m_copies;
    // The report of the current copy was made at the post-processing step.
    bool m_reportedDuringRemove = false;
    // UnloadReportProject is pumping the queue: no command reaches the half-closed project.
    bool m_unloading = false;
};
