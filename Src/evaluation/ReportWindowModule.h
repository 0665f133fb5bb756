#pragma once
// The report window module: the plain-text report of each test object (a header line with the
// object's data and verdict, one line per defect) for the output window and for other modules
// (by report-text handle), and the table of test steps and defects that the report window shows
// and prints. The lines are kept here; the window library shows them through the hook below.
// Main thread only; readers of the published texts may be on any thread.

#include "module-framework/LifeCycleClient.h"

#include "Dunmere/QtParamInstance.h"

#include "platform/core/CString.h"

#include <array>
#include <list>
#include <memory>
#include <vector>

#include "evaluation/VerdanExport.h"

class CCmdUI;
class CMenu;
class CReportWindowModule;
class CResultShop;
class QEvStoreError;

namespace verdan {

// One line of the report table.
struct ReportLine {
    CString code;
    CString text;
    float value = 0.0f;
    float limit = 0.0f;
    float mean = 0.0f;
    float position = 0.0f;
    CString specification;
    bool stepLine = false;
    // A test-step line: its result colour; a defect line: its severity, or -1.
    int colour = -1;
};

// The options the options dialog edits.
struct ReportOptions {
    int allSteps = 0;
    int sensor = 0;
    int severity = 0;
    int internalCodes = 0;
    int byPriority = 0;
    int maximum = 50;
    int printAutomatically = 0;
    int blackAndWhite = 0;
    int fontSize = 10;
    CString fontName{L"Microsoft Sans Serif"};
};

constexpr int kReportFontMin = 6;
constexpr int kReportFontMax = 24;

// The window library's part: the standalone frame with the report view, and the options
// dialog. Main thread only.
class VERDAN_EXPORT ReportWindows {
public:
    virtual ~ReportWindows() = default;
    // Makes the frame titled with the module's display name, its view bound to the module's
    // table and font; false when it could not be made.
    virtual bool Open(CReportWindowModule& module) = 0;
    virtual bool IsOpen(CReportWindowModule const& module) const = 0;
    virtual void BringToFront(CReportWindowModule& module) = 0;
    virtual void Close(CReportWindowModule& module) = 0;
    // The view takes header, result line and table anew and redraws.
    virtual void Show(CReportWindowModule& module) = 0;
    // The view takes the font size and name of the options.
    virtual void ApplyFont(CReportWindowModule& module) = 0;
    virtual void ReloadTexts(CReportWindowModule& module) = 0;
    // The view's font size; -1 without a view.
    virtual int ViewFontSize(CReportWindowModule const& module) const = 0;
    // Prints the report at once; false when printing failed.
    virtual bool Print(CReportWindowModule& module, bool blackAndWhite) = 0;
    // The options dialog, shown modeless or brought to the front with its controls reset.
    virtual void ShowOptions(CReportWindowModule& module) = 0;
    virtual void SavePosition(CReportWindowModule& module) = 0;
    virtual void LoadPosition(CReportWindowModule& module) = 0;
    virtual void SetCheck(CCmdUI* command, bool checked) = 0;
    virtual bool NowExit() const = 0;
    // The module ends: its window and dialog go without calling it again.
    virtual void Forget(CReportWindowModule const& module) = 0;
};

VERDAN_EXPORT void RegisterReportWindows(ReportWindows* windows);
VERDAN_EXPORT ReportWindows* GetReportWindows();

}  // namespace verdan

class VERDAN_EXPORT CReportWindowModule : public CSpecialModeClient {
    DECLARE_DYNCREATE(CReportWindowModule)
public:
    enum {
        menuWindow = 1,
        menuOptions = 2
    };
    using Table = std::list<verdan::ReportLine*>;

    CReportWindowModule();
    ~CReportWindowModule() override;

    void Create(CString const& name, CModule* parent) override;
    void PostCreate() override;
    void OnPopupDialog() override;
    void OnUserIfCommand(int id) override;
    void OnUpdateUserIfCommand(int id, CCmdUI* command) override;
    int BuildContextMenu(CMenu* menu) override;
    void ProcessContextMenu(int command) override;
    long OnSpecialCreate() override;
    long OnSpecialFileSave() override;
    long OnSpecialShutdown() override;
    void Lookup(lookup::mode mode) override;

    // The frame's callbacks, passed on by the window library.
    void BeiFrameAbleben();
    void MenueKommando(int number);

    long OnInsertCandidate(unsigned long number, void const* data, wchar_t const* text, void const* userData);
    long OnEndOfRun(unsigned long number, void const* data, wchar_t const* text, void const* userData);
    long OnRefreshReport(unsigned long number, void const* data, wchar_t const* text, void const* userData);
    long OnPreferencesChanging(unsigned long number, void const* data, wchar_t const* text, void const* userData);
    long OnDisplayLanguageChanged(unsigned long number, void const* data, wchar_t const* text, void const* userData);

    bool BerichtsfensterOeffnen();
    bool WindowOpen() const;
    void KopfzeileErstellen(bool withVerdict);
    void BerichtAufbauen();
    void AnsichtAktualisieren();
    void ZyklischAktualisieren();
    // The dialog's apply: the view takes the font, the report is built anew.
    void OptionenUebernehmen();
    // Shows the options dialog with the view's font size taken first.
    void OptionenZeigen();

    verdan::ReportOptions const& Options() const { return m_options; }
    // Takes the options when they are valid; else one message and nothing changes.
    bool SetOptions(verdan::ReportOptions const& options);

    CString const& HeaderText() const { return m_header; }
    CString const& BodyText() const { return m_body; }
    unsigned ResultHandle() const { return m_resultHandle; }
    unsigned DefectsHandle() const { return m_defectsHandle; }
    Table& ReportTable() { return m_table; }
    Table const& ReportTable() const { return m_table; }
    // Lines made so far (the store's size, used or not).
    size_t LinesMade() const { return m_linesMade; }
    CString const& Platform() const { return m_platform; }
    CString const& Type() const { return m_type; }
    CString const& BaseType() const { return m_baseType; }
    CString const& Serial() const { return m_serial; }
    CString const& InsertTime() const { return m_insertTime; }
    CString const& VerdictText() const { return m_verdict; }
    int ResultCode() const { return m_result; }
    int ResultColour() const { return m_colour; }
    CString const& ResultName(int code) const;
    int PendingUpdates() const { return m_pending; }
    // A stand-in for the default result shop, for tools that run without a tree.
    void SetResultShop(CResultShop* shop) { m_shop = shop; }
    CString ViewOpenKey() const { return Name() + L"-ViewOffen"; }

private:
    verdan::ReportLine* NextLine();
    void PruefzustandEintragen(int step);
    void FehlerEintragen(QClavis const& key, QEvStoreError const& error, bool allSteps);
    void ReadResultNames();
    void PublishSorting() const;
    void PublishTexts();
    void PrintFailedRun();
    std::vector<int> StepOrder() const;

    CQtParamInstance m_instance;
    CResultShop* m_shop = nullptr;
    verdan::ReportOptions m_options;
    unsigned m_callback = 0;
    int m_interval = 100;
    int m_pending = 0;
    std::vector<std::unique_ptr<verdan::ReportLine>> m_store;
    size_t m_linesUsed = 0;
    size_t m_linesMade = 0;
    Table m_table;
    CString m_platform, m_type, m_baseType, m_serial, m_insertTime;
    std::array<CString, 5> m_resultNames;
    CString m_verdict;
    int m_result = 2;
    int m_colour = 0;
    CString m_caption;
    CString m_header;
    CString m_body;
    unsigned m_resultHandle = 0;
    unsigned m_defectsHandle = 0;
};
