#include "evaluation/ReportWindowModule.h"

#include "platform/core/LibraryStrings.h"

#include "evaluation/QEvStoreServer.h"
#include "evaluation/ReportTexts.h"
#include "evaluation/ResultShop.h"
#include "evaluation/VerdanStrings.h"
#include "evaluation/VerdanWindows.h"
#include "evaluation/internal/ViewTexts.h"

#include "module-framework/CommandNames.h"
#include "module-framework/ModuleMaker.h"
#include "module-framework/TestRunState.h"
#include "module-framework/WindowSlots.h"

#include "Bellcove/PrWin.h"
#include "Bellcove/SeaBase.h"
#include "Runcible/CentralMessageService.h"

#include <algorithm>
#include <atomic>
#include <cwchar>

IMPLEMENT_DYNCREATE(CReportWindowModule, CSpecialModeClient)

namespace {

using view_texts::OrEmpty;
using view_texts::Warn;
using view_texts::WindowsOrWarn;

CModuleRegister g_reportWindowModuleRegister(RUNTIME_CLASS(CReportWindowModule), L"CReportWindowModule");

std::atomic<verdan::ReportWindows*> g_reportWindows{nullptr};

constexpr int kSpecificationCapacity = 499;
constexpr unsigned kCancelledRun = 7;
constexpr unsigned kEndOfTestOnly = 26;
constexpr int kSeverityWithoutGroup = 4;

wchar_t const kDashes[] = L"----------------------------------------------------------";

bool IsFunctionStep(CQtParamInstance const& instance, int step) {
    auto const found = instance.ModeProperty().find(QIdx1(step));
    return found != instance.ModeProperty().end() && (found->second.ModeTypeFlags & QVModeProps::modeFunction) != 0;
}

// A stored font size below the smallest becomes twice itself plus 4; sizes far below stay too
// small (and are refused) without the doubling overflowing.
int FromStoredFontSize(int size) {
    if (size >= verdan::kReportFontMin)
        return size;
    return 2 * std::max(size, -verdan::kReportFontMax) + 4;
}

}  // namespace

namespace verdan {

void RegisterReportWindows(ReportWindows* windows) { g_reportWindows = windows; }

ReportWindows* GetReportWindows() { return g_reportWindows.load(); }

}  // namespace verdan

using verdan::ReportLine;

CReportWindowModule::CReportWindowModule() : m_store(16) {
    // The library's names until the settings are read.
    m_resultNames[0] = platform::LoadLibraryString(verdan_text::TestNotOk);
    m_resultNames[1] = platform::LoadLibraryString(verdan_text::TestOk);
    m_resultNames[2] = platform::LoadLibraryString(verdan_text::NoEvaluation);
    m_resultNames[3] = platform::LoadLibraryString(verdan_text::SystemError);
    m_resultNames[4] = L"Result code?";
    m_caption = platform::LoadLibraryString(verdan_text::ReportCaption);
}

CReportWindowModule::~CReportWindowModule() {
    if (verdan::ReportWindows* windows = verdan::GetReportWindows())
        windows->Forget(*this);
    if (m_callback != 0)
        CCentralMessageService::UnRegisterRegularCallback(m_callback);
    report_texts::Remove(m_resultHandle);
    report_texts::Remove(m_defectsHandle);
}

void CReportWindowModule::Create(CString const& name, CModule* parent) {
    CSpecialModeClient::Create(name, parent);
    if (CCommandDispatcher* dispatcher = CommandDispatcher()) {
        auto const end = AsCommandHandler(&CReportWindowModule::OnEndOfRun);
        dispatcher->AddClient(mcInsertCandidate, this, AsCommandHandler(&CReportWindowModule::OnInsertCandidate),
                              UserIfName(), nullptr);
        dispatcher->AddClient(mcEndOfTest, this, end, UserIfName(), nullptr);
        dispatcher->AddClient(mcRemoveCandidate, this, end, UserIfName(), nullptr);
        dispatcher->AddClient(mcAbortTestRun, this, end, UserIfName(), nullptr);
        dispatcher->AddClientFront(mcRefreshReport, this, AsCommandHandler(&CReportWindowModule::OnRefreshReport),
                                   UserIfName(), nullptr);
        dispatcher->AddClient(mcPreferencesChanging, this,
                              AsCommandHandler(&CReportWindowModule::OnPreferencesChanging), UserIfName(), nullptr);
        dispatcher->AddClient(mcDisplayLanguageChanged, this,
                              AsCommandHandler(&CReportWindowModule::OnDisplayLanguageChanged), UserIfName(), nullptr);
    }
    if (m_resultHandle == 0) {
        m_resultHandle = report_texts::Create();
        m_defectsHandle = report_texts::Create();
    }
    report_texts::Publish(m_resultHandle, m_defectsHandle);
}

void CReportWindowModule::PostCreate() {
    CSpecialModeClient::PostCreate();
    auto& shops = CEvStoreServer<CResultShop>::Object();
    m_shop = shops.MaxIndex() > 0 ? shops.Store(-1) : nullptr;
    if (m_shop == nullptr)
        Warn(Name() + L": no result shop; the report shows no verdict and no defects.");
}

long CReportWindowModule::OnSpecialCreate() {
    CSpecialModeClient::OnSpecialCreate();
    if (m_options.byPriority != 1)
        m_options.byPriority = 0;
    ReadResultNames();
    m_platform = McGetPlatformName();
    if (m_platform.IsEmpty())
        m_platform = platform::LoadLibraryString(verdan_text::PlatformFallback);
    if (nodara::OpensAtStart(ViewOpenKey()))
        BerichtsfensterOeffnen();
    if (m_callback == 0)
        m_callback =
            CCentralMessageService::RegisterRegularCallback([this] { ZyklischAktualisieren(); }, m_interval, true);
    return 0;
}

long CReportWindowModule::OnSpecialFileSave() {
    OnPreferencesChanging(0, nullptr, nullptr, nullptr);
    return CSpecialModeClient::OnSpecialFileSave();
}

long CReportWindowModule::OnSpecialShutdown() {
    if (m_callback != 0) {
        CCentralMessageService::UnRegisterRegularCallback(m_callback);
        m_callback = 0;
    }
    return CSpecialModeClient::OnSpecialShutdown();
}

bool CReportWindowModule::SetOptions(verdan::ReportOptions const& options) {
    if (options.fontSize < verdan::kReportFontMin || options.fontSize > verdan::kReportFontMax) {
        Warn(Name() + L": the font size must lie between 6 and 24; the options stay as they were.");
        return false;
    }
    m_options = options;
    return true;
}

void CReportWindowModule::Lookup(lookup::mode mode) {
    verdan::ReportOptions options = m_options;
    int reserved = 0;
    if (CResourceSea* application = CSeaBase::ApplicationSea()) {
        CString const display = Name() + L"-Darstellung";
        application->LookupInt(mode, display, options.byPriority, 0);
        application->LookupInt(mode, display, options.allSteps, 1);
        application->LookupInt(mode, display, options.sensor, 2);
        application->LookupInt(mode, display, options.internalCodes, 3);
        application->LookupInt(mode, display, options.maximum, 4);
        application->LookupInt(mode, display, options.severity, 5);
        application->LookupInt(mode, display, reserved, 6);
        CString const printing = Name() + L"-Druckoptionen";
        application->LookupInt(mode, printing, options.blackAndWhite, 0);
        application->LookupInt(mode, printing, options.printAutomatically, 1);
    }
    if (CResourceSea* preferences = CSeaBase::PreferenceSea()) {
        CString const display = Name() + L"-Darstellung";
        preferences->LookupInt(mode, display, options.fontSize, 0);
        preferences->LookupString(mode, display, options.fontName, 1);
    }
    if (mode != lookup::write && mode != lookup::remove) {
        options.fontSize = FromStoredFontSize(options.fontSize);
        if (options.fontSize < verdan::kReportFontMin || options.fontSize > verdan::kReportFontMax) {
            Warn(Name() + L": the font size must lie between 6 and 24; it stays as it was.");
            options.fontSize = m_options.fontSize;
        }
        m_options = options;
    }
    if (mode != lookup::readonly)
        PublishSorting();
}

void CReportWindowModule::PublishSorting() const {
    if (CResourceSea* messages = CSeaBase::MessagesSea())
        messages->LookupSetBool(L"SortDefectsByPriority", m_options.byPriority == 1, 0);
}

void CReportWindowModule::ReadResultNames() {
    CResourceSea* application = CSeaBase::ApplicationSea();
    auto read = [application](unsigned index) {
        return application != nullptr ? application->LookupGetString(L"LongResultNames", index, CString()) : CString();
    };
    // The application sea names OK first, the result codes name not OK first.
    struct Source {
        unsigned index;
        int code;
        UINT fallback;
    };
    static constexpr Source sources[] = {{0, 1, verdan_text::TestOk},
                                         {1, 0, verdan_text::TestNotOk},
                                         {2, 2, verdan_text::NoEvaluation},
                                         {3, 3, verdan_text::SystemError}};
    for (Source const& source : sources) {
        CString name = read(source.index);
        if (name.IsEmpty())
            name = platform::LoadLibraryString(source.fallback);
        m_resultNames[static_cast<size_t>(source.code)] = name;
    }
    if (CResourceSea* messages = CSeaBase::MessagesSea())
        for (unsigned code = 0; code < 4; ++code)
            messages->LookupSetString(L"LongResultNames", m_resultNames[code], code);
}

CString const& CReportWindowModule::ResultName(int code) const {
    return m_resultNames[code >= 0 && code <= 3 ? static_cast<size_t>(code) : 4u];
}

bool CReportWindowModule::WindowOpen() const { return nodara::IsWindowOpen(verdan::GetReportWindows(), *this); }

bool CReportWindowModule::BerichtsfensterOeffnen() {
    return nodara::OpenOrRaiseWindow(WindowsOrWarn(verdan::GetReportWindows(), Name()), *this,
                                     [this] { AnsichtAktualisieren(); });
}

void CReportWindowModule::OnPopupDialog() { BerichtsfensterOeffnen(); }

void CReportWindowModule::OnUserIfCommand(int) {
    nodara::ToggleWindow(verdan::GetReportWindows(), *this, WindowOpen(), [this] { BerichtsfensterOeffnen(); });
}

void CReportWindowModule::OnUpdateUserIfCommand(int, CCmdUI* command) {
    nodara::CheckWindow(verdan::GetReportWindows(), command, WindowOpen());
}

int CReportWindowModule::BuildContextMenu(CMenu* menu) {
    CString const window = platform::LoadLibraryString(verdan_text::ReportWindow);
    return verdan::InsertWindowMenuEntries(menu, L"CReportWindowModule menu", window) != nullptr ? 2 : 0;
}

void CReportWindowModule::ProcessContextMenu(int command) {
    if (command == menuWindow)
        OnPopupDialog();
    else if (command == menuOptions)
        OptionenZeigen();
}

void CReportWindowModule::OptionenZeigen() {
    verdan::ReportWindows* windows = WindowsOrWarn(verdan::GetReportWindows(), Name());
    if (windows == nullptr)
        return;
    int const size = windows->ViewFontSize(*this);
    if (size >= verdan::kReportFontMin && size <= verdan::kReportFontMax)
        m_options.fontSize = size;
    windows->ShowOptions(*this);
}

void CReportWindowModule::BeiFrameAbleben() {
    verdan::ReportWindows* windows = verdan::GetReportWindows();
    nodara::StoreOpenAtExit(windows, ViewOpenKey());
    if (windows != nullptr) {
        int const size = windows->ViewFontSize(*this);
        if (size >= verdan::kReportFontMin && size <= verdan::kReportFontMax)
            m_options.fontSize = size;
    }
}

void CReportWindowModule::MenueKommando(int number) {
    if (number < 0 || number == 1)
        OptionenZeigen();
}

long CReportWindowModule::OnInsertCandidate(unsigned long, void const*, wchar_t const*, void const*) {
    m_platform = McGetPlatformName();
    if (m_platform.IsEmpty())
        m_platform = platform::LoadLibraryString(verdan_text::PlatformFallback);
    m_type = McGetType();
    m_baseType = McGetBaseType();
    m_serial = McGetSerial();
    m_insertTime = McGetInsertCandidateTime();
    KopfzeileErstellen(false);
    PublishTexts();
    ++m_pending;
    return 0;
}

long CReportWindowModule::OnEndOfRun(unsigned long number, void const*, wchar_t const* text, void const*) {
    if (number == kEndOfTestOnly)
        return 0;
    // A cancel at the program's end reports the run; any other cancel only says so.
    bool const shutdown = text != nullptr && std::wcscmp(text, mcShutdown) == 0;
    if (number == kCancelledRun && !shutdown) {
        KopfzeileErstellen(false);
        PublishTexts();
        PrWin::Output(PrWin::CatTestResults, PrWin::StyleLine, L"\n%s%s\n\n", static_cast<wchar_t const*>(m_header),
                      static_cast<wchar_t const*>(platform::LoadLibraryString(verdan_text::TestCycleCancelled)));
        return 0;
    }
    BerichtAufbauen();
    PrWin::Output(PrWin::CatTestResults, PrWin::StyleLine, L"\n%s%s", static_cast<wchar_t const*>(m_header),
                  static_cast<wchar_t const*>(m_body));
    PrintFailedRun();
    return 0;
}

void CReportWindowModule::PrintFailedRun() {
    if (m_options.printAutomatically == 0 ||
        (m_result != QuarnDefs::result_bad && m_result != QuarnDefs::result_system_error))
        return;
    // The report prints from its window: a closed window must not drop the print unnoticed.
    if (!WindowOpen()) {
        Warn(Name() + L": the report of the failed run was not printed: the report window is closed.");
        return;
    }
    if (!verdan::GetReportWindows()->Print(*this, m_options.blackAndWhite == 1))
        Warn(Name() + L": the report of the failed run could not be printed.");
}

long CReportWindowModule::OnRefreshReport(unsigned long, void const*, wchar_t const*, void const*) {
    BerichtAufbauen();
    ++m_pending;
    return 0;
}

long CReportWindowModule::OnPreferencesChanging(unsigned long number, void const*, wchar_t const*, void const*) {
    CResourceSea* preferences = CSeaBase::PreferenceSea();
    CString const display = Name() + L"-Darstellung";
    if (number == 0 && preferences != nullptr) {
        preferences->LookupInt(lookup::write, display, m_options.fontSize, 0);
        preferences->LookupString(lookup::write, display, m_options.fontName, 1);
    } else if (number == 1 && preferences != nullptr) {
        verdan::ReportOptions options = m_options;
        preferences->LookupInt(lookup::readonly, display, options.fontSize, 0);
        preferences->LookupString(lookup::readonly, display, options.fontName, 1);
        options.fontSize = FromStoredFontSize(options.fontSize);
        SetOptions(options);
    }
    // The font first: a window the switch opens takes it.
    nodara::SwitchWindowPreferences(number, verdan::GetReportWindows(), *this, WindowOpen(), ViewOpenKey(),
                                    [this] { BerichtsfensterOeffnen(); });
    return 0;
}

long CReportWindowModule::OnDisplayLanguageChanged(unsigned long, void const*, wchar_t const*, void const*) {
    m_caption = platform::LoadLibraryString(verdan_text::ReportCaption);
    if (WindowOpen()) {
        BerichtAufbauen();
        verdan::GetReportWindows()->ReloadTexts(*this);
        AnsichtAktualisieren();
    }
    return 0;
}

void CReportWindowModule::OptionenUebernehmen() {
    if (WindowOpen()) {
        verdan::GetReportWindows()->ApplyFont(*this);
        BerichtAufbauen();
        AnsichtAktualisieren();
    }
    PublishSorting();
}

void CReportWindowModule::AnsichtAktualisieren() {
    if (!WindowOpen())
        return;
    m_pending = 0;
    verdan::GetReportWindows()->Show(*this);
}

void CReportWindowModule::ZyklischAktualisieren() {
    if (m_pending == 0)
        return;
    m_pending = 0;
    if (WindowOpen())
        verdan::GetReportWindows()->Show(*this);
}

void CReportWindowModule::KopfzeileErstellen(bool withVerdict) {
    m_type = McGetType();
    m_baseType = McGetBaseType();
    CString typeText = m_type;
    if (!m_baseType.IsEmpty() && m_baseType != m_type)
        typeText.Format(L"%s [%s]", static_cast<wchar_t const*>(m_type), static_cast<wchar_t const*>(m_baseType));
    m_insertTime = McGetInsertCandidateTime();
    m_serial = McGetSerial();
    CString const serial = m_serial.IsEmpty() ? CString(L"-x-") : m_serial;
    m_result = QuarnDefs::result_not_evaluated;
    m_colour = QuarnDefs::color_grey;
    if (!withVerdict) {
        m_header.Format(L"%s %s %s %s\n%s\n", static_cast<wchar_t const*>(m_insertTime),
                        static_cast<wchar_t const*>(m_platform), static_cast<wchar_t const*>(typeText),
                        static_cast<wchar_t const*>(serial), kDashes);
        m_verdict.Empty();
        return;
    }
    m_verdict.Empty();
    if (m_shop != nullptr) {
        QuarnDefs::result_t result = QuarnDefs::result_not_evaluated;
        QuarnDefs::result_color_t colour = QuarnDefs::color_grey;
        m_shop->GetResultForMode(-1, &result, &colour, &m_verdict);
        m_result = result;
        m_colour = colour;
    }
    if (m_verdict.IsEmpty() || m_verdict == L"-")
        m_verdict = ResultName(m_result);
    if (m_shop != nullptr && m_options.severity != 0) {
        int const severity = m_shop->GetSeverityForMode(-1);
        if (severity > 0)
            m_verdict.AppendFormat(L" {%d}", severity);
    }
    m_header.Format(L"%s %s %s %s >> %s\n%s\n", static_cast<wchar_t const*>(m_insertTime),
                    static_cast<wchar_t const*>(m_platform), static_cast<wchar_t const*>(typeText),
                    static_cast<wchar_t const*>(serial), static_cast<wchar_t const*>(m_verdict), kDashes);
}

ReportLine* CReportWindowModule::NextLine() {
    if (m_linesUsed == m_store.size())
        m_store.resize(m_store.size() * 2);
    std::unique_ptr<ReportLine>& slot = m_store[m_linesUsed++];
    if (!slot) {
        slot = std::make_unique<ReportLine>();
        ++m_linesMade;
    } else {
        // A line handed out again starts as a new one: no figures of its last use remain.
        ReportLine& line = *slot;
        line.code.Empty();
        line.text.Empty();
        line.value = line.limit = line.mean = line.position = 0.0f;
        line.specification.Empty();
        line.stepLine = false;
        line.colour = -1;
    }
    m_table.push_back(slot.get());
    return slot.get();
}

std::vector<int> CReportWindowModule::StepOrder() const {
    std::vector<int> steps;
    for (auto const& entry : m_instance.Mode())
        steps.push_back(entry.first.part[0]);
    if (m_shop == nullptr || !m_shop->FunctionModesFirst())
        return steps;
    std::vector<int> ordered;
    std::vector<int> others;
    for (int step : steps) {
        if (IsFunctionStep(m_instance, step))
            ordered.insert(ordered.begin(), step);
        else
            others.push_back(step);
    }
    ordered.insert(ordered.end(), others.begin(), others.end());
    return ordered;
}

void CReportWindowModule::BerichtAufbauen() {
    KopfzeileErstellen(true);
    m_table.clear();
    m_linesUsed = 0;
    m_body.Empty();
    if (m_shop != nullptr && m_shop->HasErrors(-1)) {
        m_body = m_caption;
        m_body += L"\n";
    }
    if (m_options.byPriority == 1) {
        PruefzustandEintragen(-1);
    } else if (m_shop != nullptr) {
        for (int step : StepOrder()) {
            if (m_shop->GetModeState(step) < QEval::measure_done && !m_shop->HasErrors(step))
                continue;
            PruefzustandEintragen(step);
        }
    }
    m_body += L"\n";
    PublishTexts();
}

void CReportWindowModule::PublishTexts() {
    report_texts::Set(m_resultHandle, m_header);
    report_texts::Set(m_defectsHandle, m_body);
}

void CReportWindowModule::PruefzustandEintragen(int step) {
    if (m_shop == nullptr)
        return;
    bool const hasErrors = m_shop->HasErrors(step);
    if ((hasErrors || m_options.allSteps != 0) && step != -1) {
        QuarnDefs::result_color_t colour = QuarnDefs::color_grey;
        m_shop->GetResultForMode(step, nullptr, &colour, nullptr);
        ReportLine* line = NextLine();
        line->text = OrEmpty(m_instance.ModeName(step));
        line->stepLine = true;
        line->colour = colour;
    }
    if (!hasErrors)
        return;
    std::vector<CResultShop::error_entry_t> entries;
    m_shop->GetErrors(entries, CResultShop::sort_by_priority, step);
    for (auto const& entry : entries) {
        if (entry.error.Code != 0)
            continue;
        CString const mode = OrEmpty(m_instance.ModeName(entry.clavis.part[0]));
        PrWin::Output(PrWin::CatParameterDataBase, PrWin::StyleLine, L"Defect code 0 emerged! (%s %s %s)\n",
                      static_cast<wchar_t const*>(mode), OrEmpty(m_instance.InstrumentName(entry.clavis.part[1])),
                      OrEmpty(m_instance.LocationName(entry.clavis.part[3])));
    }
    size_t count = entries.size();
    if (m_options.maximum > 0)
        count = std::min(count, static_cast<size_t>(m_options.maximum));
    for (size_t i = 0; i < count; ++i)
        FehlerEintragen(entries[i].clavis, entries[i].error, step == -1);
}

void CReportWindowModule::FehlerEintragen(QClavis const& key, QEvStoreError const& error, bool allSteps) {
    auto const& codes = m_instance.ErrorCode();
    auto const record = codes.find(QIdx1(error.Code));
    CString description;
    int shown = error.Code;
    if (record == codes.end()) {
        description.Format(L"%d: %s", error.Code,
                           static_cast<wchar_t const*>(platform::LoadLibraryString(verdan_text::DefectCodeUndefined)));
    } else {
        description = record->second.ErrorText;
        if (m_options.internalCodes == 0)
            shown = record->second.ExternCode;
    }
    CString const stepName = OrEmpty(m_instance.ModeName(key.part[0]));
    ReportLine* line = NextLine();
    if (allSteps)
        line->text.Format(L"%s %s", static_cast<wchar_t const*>(stepName), static_cast<wchar_t const*>(description));
    else
        line->text = description;

    CString instrument;
    CString location;
    m_instance.FormatInstrParamText(instrument, key);
    m_instance.FormatLocaChanText(location, key);
    CString const sensor = OrEmpty(m_instance.ApplicationSignalName(key.part[5]));
    CString& specification = line->specification;
    specification = instrument;
    auto append = [&specification](CString const& part) {
        if (!specification.IsEmpty())
            specification += L" ";
        specification += part;
    };
    append(location);
    if (m_options.sensor != 0)
        append(sensor);
    if (specification.GetLength() > kSpecificationCapacity)
        specification = specification.Left(kSpecificationCapacity);

    int severity = -1;
    if (m_options.severity != 0) {
        severity = kSeverityWithoutGroup;
        if (record != codes.end()) {
            auto const& groups = m_instance.SeverityProperty();
            auto const group = groups.find(QIdx1(record->second.Severity));
            if (group != groups.end())
                severity = group->second.DisplayState;
        }
    }
    line->code.Format(L"%d", shown);
    line->value = error.Value;
    line->limit = error.Limit;
    line->mean = error.Reference;
    line->position = error.Position;
    line->colour = severity;
    m_body.AppendFormat(L"%4d %5s %-40s %6.2f/%6.2f @%5.2f [%5.2f] %s %s %s\n", shown,
                        static_cast<wchar_t const*>(stepName), static_cast<wchar_t const*>(description), error.Value,
                        error.Limit, error.Position, error.Reference, static_cast<wchar_t const*>(instrument),
                        static_cast<wchar_t const*>(location), static_cast<wchar_t const*>(sensor));
}
