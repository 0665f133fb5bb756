// The box system module: set-up, arming, error entries, the fit flag, the firmware log and the
// configuration file.

#include "acquisition-box/VyrSystemModule.h"

#include "acquisition-box/FenwickLibrary.h"
#include "acquisition-box/FenwickStrings.h"
#include "acquisition-box/VyrBox.h"
#include "acquisition-box/VyrContainer.h"

#include "evaluation/QEvStoreServer.h"
#include "evaluation/ResultShop.h"
#include "module-framework/CommandDispatcher.h"
#include "module-framework/CommandNames.h"

#include "Dunmere/QtParamInstance.h"

#include "Bellcove/PrWin.h"
#include "Bellcove/ResourceSea.h"
#include "Bellcove/SeaBase.h"

#include "platform/core/CodePage.h"
#include "platform/core/MessageBox.h"

#include <algorithm>
#include <cwchar>
#include <filesystem>
#include <fstream>
#include <mutex>

// Ties the process's box system to the host's modules: it finds where the configuration is kept,
// brings up the container's box, starts and stops conversion around a test and turns what went
// wrong into error entries. SetupVYR does the bringing up and leaves m_setupOk and m_fittingOk,
// which arming, the missing-box report, the OK flag and saving read. The command handlers drive a
// test: insert resets the per-test flags and arms, the end commands report stream errors, removal
// or abort disarms. The USB handlers change the same state in the middle of a test, so each order
// of steps there matters.
IMPLEMENT_DYNCREATE(CVyrSystemModule, CSpecialModeClient)

namespace {

// The reader lives in a function-local static, so it exists from the first call on, whatever the
// order of static initialisation, and one reader serves every module of the process. The reference
// lets the setter replace it.
std::function<int()>& ComplainReader() {
    static std::function<int()> reader;
    return reader;
}

std::filesystem::path FilePath(CString const& path) {
    return std::filesystem::path(platform::WideToUtf8(path.GetString()));
}

// The error_code overload does not throw; a path that cannot be examined counts as not existing.
bool Exists(CString const& path) {
    std::error_code error;
    return std::filesystem::exists(FilePath(path), error);
}

// Callers append .xml or .sea themselves, so the stored name must lose its own ending. Just the
// last one goes: "Box.sea" becomes "Box", and "a.b.xml" becomes "a.b".
CString WithoutExtension(CString const& name) {
    std::filesystem::path const path = FilePath(name);
    if (!path.has_extension())
        return name;
    std::filesystem::path stripped = path;
    stripped.replace_extension();
    return CString(platform::Utf8ToWide(stripped.string()).c_str());
}

// Kinds outside 0 to 4 fall back to the text of index 0, so a kind of 7 reads as an unknown system
// type and does not index past the table.
CString KindText(int kind) {
    static wchar_t const* const kTexts[] = {L"unknown system type", L"VYR 07", L"VYR 28", L"VYR nano", L"VYR 48"};
    return kind >= 0 && kind <= 4 ? kTexts[kind] : kTexts[0];
}

std::string Dashes() { return std::string(60, '-') + "\n"; }

void Say(wchar_t const* text, int style) { PrWin::Output(text, PrWin::CatInternal, static_cast<PrWin::Style>(style)); }

}  // namespace

void CVyrSystemModule::SetComplainLevelReader(std::function<int()> reader) { ComplainReader() = std::move(reader); }

CVyrSystemModule::CVyrSystemModule() : m_instance(std::make_unique<CQtParamInstance>()) { SetMinUserLevel(2); }

CVyrSystemModule::~CVyrSystemModule() {
    // The refusal handler set at creation captures this module and is held outside it, so it is
    // withdrawn before anything of the module goes.
    fenwick::SetXmlRefusal(nullptr);
    if (m_dialog && m_dialog->Shown())
        m_dialog->Close();
    m_dialog.reset();
    // The box system is a process-wide object that outlives the module; its boxes are cleared
    // here, after the dialog is gone.
    CVyrSystem::Instance().Clear();
}

void CVyrSystemModule::OnPopupDialog() {
    // The dialog is made on the first request and kept for later ones. Without a window factory
    // m_dialog stays null, which is why the other methods test it before use.
    if (!m_dialog)
        if (fenwick::FenwickWindows* windows = fenwick::FenwickWindowsOrReport(L"CVyrSystemModule"))
            m_dialog = windows->MakeSystemDialog(*this);
    if (m_dialog)
        m_dialog->PopUp();
}

// Without a reader the level is 2, at which a box that did not come up and a box that does not fit
// both count as missing.
int CVyrSystemModule::ComplainLevel() const { return ComplainReader() ? ComplainReader()() : 2; }

bool CVyrSystemModule::PlaybackRunning() const {
    CResourceSea* messages = CSeaBase::MessagesSea();
    bool running = false;
    // The entry is looked for first; without a messages sea or without the entry, playback counts
    // as not running.
    if (messages != nullptr && messages->FindEntry(wpWavPlaybackRunning) != nullptr)
        messages->LookupBool(1, wpWavPlaybackRunning, running);
    return running;
}

CString CVyrSystemModule::DefaultConfigurationPath() const {
    return CSeaBase::DefaultLocalsPath() + L"VyrConfiguration";
}

// ---- settings ----

void CVyrSystemModule::Lookup(lookup::mode mode) {
    CResourceSea* sea = CSeaBase::ApplicationSea();
    if (sea == nullptr)
        return;
    CString const locals = CSeaBase::DefaultLocalsPath();
    // Mode 2 stores, every other mode loads; the insert handler passes 3 and so loads. Paths under
    // the locals directory are stored without that prefix and get it back on loading: with locals
    // "D/", "D/VyrConfiguration" is stored as "VyrConfiguration".
    if (static_cast<int>(mode) == 2) {
        CString configuration = m_configurationPath;
        if (configuration.Find(locals) == 0)
            configuration = configuration.Mid(locals.GetLength());
        CString log = m_firmwareLogPath;
        if (log.Find(locals) == 0)
            log = log.Mid(locals.GetLength());
        sea->LookupString(2, L"VyrSystemConfigurationSea", configuration);
        sea->LookupString(2, L"VyrSystemFirmwareLog", log);
        // The order of the four values is shared with the loading branch below: missing box,
        // report mode, overflow, data flow. Both must change together.
        int codes[4] = {m_missingCode, m_reportMode, m_overflowCode, m_dataFlowCode};
        for (unsigned i = 0; i < 4; ++i)
            sea->LookupInt(2, L"VyrMissingError", codes[i], i);
        return;
    }
    CString configuration;
    if (sea->FindEntry(L"VyrSystemConfigurationSea") != nullptr &&
        sea->LookupString(1, L"VyrSystemConfigurationSea", configuration) != 0 && !configuration.IsEmpty()) {
        m_configurationPath = locals + WithoutExtension(configuration);
    } else {
        m_configurationPath = DefaultConfigurationPath();
        // Falling back to the default path marks the configuration as needing a save, even if no
        // setting was touched.
        m_dirty = true;
    }
    CString log;
    if (sea->FindEntry(L"VyrSystemFirmwareLog") != nullptr)
        sea->LookupString(1, L"VyrSystemFirmwareLog", log);
    m_firmwareLogPath = locals + (log.IsEmpty() ? CString(L"Firmware.log") : log);
    // A value of -1 means that no code is set; the missing, overflow and data-flow reports then
    // enter no error.
    int codes[4] = {-1, -1, -1, -1};
    // An entry holding two values gets -1 at index 2 and then at index 3, which leaves the
    // overflow and data-flow codes off. An entry with fewer than two values is not extended.
    if (CResourceEntry* entry = sea->FindEntry(L"VyrMissingError")) {
        // A short entry grows to four values.
        for (unsigned n = entry->NValues(); n >= 2 && n < 4; ++n)
            entry->SetInt(-1, n);
        for (unsigned i = 0; i < 4; ++i)
            sea->LookupInt(1, L"VyrMissingError", codes[i], i);
    }
    m_missingCode = codes[0];
    m_reportMode = codes[1];
    m_overflowCode = codes[2];
    m_dataFlowCode = codes[3];
    if (sea->FindEntry(L"VyrConfigurationCheck") != nullptr)
        sea->LookupInt(1, L"VyrConfigurationCheck", m_configurationCheck);
}

// ---- life cycle ----

long CVyrSystemModule::OnSpecialPostCreate() {
    long const result = CSpecialModeClient::OnSpecialPostCreate();
    // The cast gives null when there is no container module; set-up then fails without an error,
    // and the other methods test the pointer.
    m_container = dynamic_cast<CVyrContainer*>(FindModule(L"", RUNTIME_CLASS(CVyrContainer), -1));
    if (m_container != nullptr)
        m_container->SetChangeCallback([this] { OnContainerChanged(); });
    CString const base = m_configurationPath.IsEmpty() ? DefaultConfigurationPath() : m_configurationPath;
    // The source is chosen in this order: an existing .xml file is read as the document and no sea
    // is used; with an empty path the application sea serves; otherwise the .sea file of the
    // configured path does. SetupVYR tells the cases apart by m_sea being null or not.
    bool const xml = Exists(base + L".xml");
    if (xml) {
        m_sea = nullptr;
        CString const file = base + L".xml";
        // Installed before the document is read, so that refusals during reading are reported too.
        // The file name is captured by value because the handler is called after this method has
        // returned.
        fenwick::SetXmlRefusal([this, file](CString const& element, long line, CString const& value,
                                            CString const& kept) {
            CString said;
            said.Format(L"%ld %s %s", line, element.GetString(), value.GetString());
            // Line, element and value together identify a refusal, so reading the same document
            // again does not repeat the message, while another bad value on the same line is still
            // reported.
            if (std::find(m_refusedValues.begin(), m_refusedValues.end(), said) != m_refusedValues.end())
                return;
            m_refusedValues.push_back(said);
            CString text;
            text.Format(L"CVyrSystemModule: the box configuration '%s', line %ld: the value '%s' of %s is no number "
                        L"and is refused; the setting stays '%s'\n",
                        file.GetString(), line, value.GetString(), element.GetString(), kept.GetString());
            Say(text.GetString(), PrWin::StyleWarning);
        });
        // A document that cannot be read is reported and creation goes on; m_sea stays null, so
        // the document remains the source.
        if (!m_document.read((base + L".xml").GetString()))
            Say((L"CVyrSystemModule: the box configuration '" + base + L".xml' is refused: " +
                 m_document.ReadFailure() + L"\n")
                    .GetString(),
                PrWin::StyleWarning);
    } else if (m_configurationPath.IsEmpty()) {
        m_sea = CSeaBase::ApplicationSea();
    } else {
        // The sea wants file name and directory apart, the directory with a closing slash:
        // "cfg/Box" is passed as "Box.sea" and "cfg/".
        std::filesystem::path const file = FilePath(m_configurationPath + L".sea");
        CSeaBase seas;
        m_sea = seas.CreateNewSea(L"AudioSystem", platform::Utf8ToWide(file.filename().string()).c_str(),
                                  platform::Utf8ToWide(file.parent_path().string() + "/").c_str(), true);
    }
    // Settings that came from a sea count as unsaved, so the next save can write them as .xml,
    // which the next start then prefers.
    if (!xml)
        m_dirty = true;
    if (CCommandDispatcher* dispatcher = CommandDispatcher()) {
        dispatcher->AddClient(mcInsertCandidate, this, AsCommandHandler(&CVyrSystemModule::OnInsertCandidate),
                              UserIfName(), nullptr);
        dispatcher->AddClient(mcMilestone, this, AsCommandHandler(&CVyrSystemModule::OnMilestone), UserIfName(),
                              nullptr);
        dispatcher->AddClient(mcEndNormalMode, this, AsCommandHandler(&CVyrSystemModule::OnEndNormalMode), UserIfName(),
                              nullptr);
        dispatcher->AddClient(mcEndOfTest, this, AsCommandHandler(&CVyrSystemModule::OnEndOfTest), UserIfName(),
                              nullptr);
        dispatcher->AddClient(mcRemoveCandidate, this, AsCommandHandler(&CVyrSystemModule::OnRemoveCandidate),
                              UserIfName(), nullptr);
        // An abort shares the handler of a removal: it disarms and forgets the candidate.
        dispatcher->AddClient(mcAbortTestRun, this, AsCommandHandler(&CVyrSystemModule::OnRemoveCandidate),
                              UserIfName(), nullptr);
    }
    if (SetupVYR()) {
        if (CCommandDispatcher* dispatcher = CommandDispatcher())
            dispatcher->AddClient(mcActivateVyrInput, this, AsCommandHandler(&CVyrSystemModule::OnActivateVyrInput),
                                  UserIfName(), nullptr);
        return result;
    }
    // With m_setupOk true the box itself came up and the set-up failed later, for want of a master
    // or because modules of the configuration are missing; otherwise no box came up. Level 1
    // raises the first message to a warning, level 2 adds a message box in both cases.
    int const level = ComplainLevel();
    if (m_setupOk)
        Say(L"CVyrSystemModule::OnSpecialPostCreate(): VYR USB device modules missing.\n",
            level == 1 ? PrWin::StyleWarning : PrWin::StyleLine);
    else
        Say(L"CVyrSystemModule::OnSpecialPostCreate(): VYR USB device not found.\n", PrWin::StyleLine);
    if (level == 2)
        AfxMessageBox(FenwickLoadString(fenwick_text::VyrNotFound).GetString(), MB_OK | MB_ICONINFORMATION);
    return result;
}

long CVyrSystemModule::OnSpecialIdle() {
    LookupParams(1);
    return 0;
}

long CVyrSystemModule::OnSpecialFileSave() {
    // An explicit save tolerates a write protection status of 1, shutdown does not: at status 1
    // the configuration is saved here but not at shutdown.
    if (CSeaBase::GlobalWriteProtectionStatus() <= 1)
        SaveConfiguration();
    return CSpecialModeClient::OnSpecialFileSave();
}

long CVyrSystemModule::OnSpecialShutdown() {
    // Conversion is stopped before the configuration is saved, since saving may put a question to
    // the user.
    Disarm();
    if (CSeaBase::GlobalWriteProtectionStatus() <= 0)
        SaveConfiguration();
    return CSpecialModeClient::OnSpecialShutdown();
}

// ---- the module interface ----

namespace {

std::vector<CVyrContainerClient*> ClientsOf(CModule& module) {
    std::vector<CVyrContainerClient*> clients;
    // Reserving spares early reallocations and sets no limit.
    clients.reserve(100);
    if (auto* self = dynamic_cast<CVyrContainerClient*>(&module))
        clients.push_back(self);
    // The lambda calls itself for the children, which needs a named std::function captured by
    // reference. Parents come before their children in the result.
    std::function<void(CModule&)> walk = [&](CModule& parent) {
        CModuleList& children = parent.SubModules();
        for (POSITION position = children.GetHeadPosition(); position != nullptr;) {
            CModule* child = children.GetNextModule(position);
            if (auto* client = dynamic_cast<CVyrContainerClient*>(child))
                clients.push_back(client);
            walk(*child);
        }
    };
    walk(module);
    return clients;
}

}  // namespace

void CVyrSystemModule::OnScalingChanged() {
    for (CVyrContainerClient* client : ClientsOf(*this))
        client->OnScalingChanged();
}

void CVyrSystemModule::OnLayoutChanged() {
    for (CVyrContainerClient* client : ClientsOf(*this))
        client->RequestSetup();
}

void CVyrSystemModule::RefreshPages() {
    if (m_container != nullptr)
        m_container->RefreshSheet();
}

void CVyrSystemModule::RefreshClients() {
    OnLayoutChanged();
    if (m_container != nullptr)
        m_container->RefreshSheet();
}

// ---- set-up ----

bool CVyrSystemModule::SetupVYR() {
    m_setupOk = false;
    CVyrSystem& system = CVyrSystem::Instance();
    // The document's module node is handed over when no sea serves; with a sea the node is empty.
    // The source is set before the container connects, because configuring a box asks the box
    // system for its settings.
    system.SetConfigSource(m_sea == nullptr ? m_document.ModulesElement() : xmlnode(), m_sea);
    // A container whose box does not come up counts as no container.
    bool used = false;
    if (m_container != nullptr) {
        // Disconnecting first makes a repeated set-up start from the same state as the first one.
        m_container->Disconnect();
        m_setupOk = m_container->Connect();
        used = m_setupOk;
    }
    m_systemConfigured = system.Configure(this);
    // The other boxes follow the master's clock, so without one no settings are applied and the
    // set-up counts as failed although the box is there.
    if (used && !system.HasMaster()) {
        Say(L"CVyrSystemModule::SetupVYR(): No Master-Box defined\n", PrWin::StyleWarning);
        return false;
    }
    if (used) {
        system.ApplyChanges();
        // The firmware log truncates the file and the setup log appends to it, so swapping the two
        // calls would lose the setup part.
        SaveFirmwareLog();
        SaveSetupLog();
    }
    // The fit is examined just for a box that came up. The status pane gets 2 for a usable system
    // and 1 otherwise; arming later posts 3.
    bool const result = used && CheckFittingVyr();
    StatusBarInfo::PostStatusBarInfo(kStatusPane, L"", result ? 2 : 1);
    UpdateSystemOkFlag();
    return result;
}

bool CVyrSystemModule::CheckFittingVyr() {
    bool result = m_setupOk;
    // The document is compared with the hardware when it is the source, the check is switched on
    // and the user has changed nothing since the last save. In all other cases the fit is simply
    // m_setupOk.
    if (m_setupOk && m_sea == nullptr && m_configurationCheck != 0 && !ConfigurationChanged()) {
        xmlnode missing;
        m_document.UntouchedActiveModules(missing);
        bool any = false;
        // The postfix step returns the current node and moves on; an empty node ends the walk. The
        // list of sources below is walked the same way.
        for (xmlnode element = missing++; !!element; element = missing++) {
            if (!any)
                Say(L"CVyrSystemModule::CheckFittingVyr(): missing modules:\n", PrWin::StyleLine);
            any = true;
            CString line;
            line.Format(L"  %s module %s with sources\n", static_cast<wchar_t const*>(element.Name()),
                        fenwick::AttributeText(element, L"Address").GetString());
            Say(line.GetString(), PrWin::StyleLine);
            // The search is made through a const reference to pick the const overload of Find; its
            // hits are then stepped through on the element itself.
            xmlnode const& constElement = element;
            constElement.Find(L".//Signal-Source");
            for (xmlnode source = element++; !!source; source = element++) {
                CString text;
                text.Format(L"    %s (%s)\n", fenwick::AttributeText(source, L"text").GetString(),
                            static_cast<wchar_t const*>(_bstr_t(static_cast<_variant_t>(source))));
                Say(text.GetString(), PrWin::StyleLine);
            }
        }
        if (any)
            result = false;
    }
    m_fittingOk = result;
    return result;
}

// ---- arming ----

bool CVyrSystemModule::Arm() {
    // The earlier state is kept because conversion is started on the change from disarmed to
    // armed; a second Arm in a row reports readiness and starts nothing.
    bool const wasDisarmed = m_disarmed;
    m_disarmed = false;
    // A set-up that failed before is tried again here, so a box that has become available since is
    // still picked up.
    if (!m_setupOk)
        SetupVYR();
    bool ready = m_setupOk;
    CVyrSystem& system = CVyrSystem::Instance();
    if (!system.HasMaster()) {
        Say(L"CVyrSystemModule::Arm(): No Master-Box defined\n", PrWin::StyleStandard);
        ready = false;
    }
    if (system.Boxes().empty())
        ready = false;
    // Reported whether or not the system is ready, and after the retried set-up, so that its
    // result decides.
    ReportMissingVyr();
    if (ready && wasDisarmed) {
        system.StartConversion();
        if (m_dialog)
            m_dialog->SetRun(true);
        StatusBarInfo::PostStatusBarInfo(kStatusPane, L"", 3);
    }
    return ready;
}

void CVyrSystemModule::Disarm() {
    CVyrSystem& system = CVyrSystem::Instance();
    // Errors are collected while conversion still runs, before the stop below.
    system.CheckForErrors();
    m_disarmed = true;
    system.StopConversion();
    // Without active inputs the pane falls back to 1, the state of a system that is not usable,
    // instead of 2.
    if (system.CountActiveInputs() == 0) {
        StatusBarInfo::PostStatusBarInfo(kStatusPane, L"", 1);
        return;
    }
    if (m_dialog)
        m_dialog->SetRun(false);
    StatusBarInfo::PostStatusBarInfo(kStatusPane, L"", 2);
}

// ---- commands ----

long CVyrSystemModule::OnInsertCandidate(unsigned long, void const*, wchar_t const*, void const*) {
    // These flags hold for one candidate: each kind of error is entered once per test, and a
    // stream cut in the last test must not count against this one.
    m_missingReported = false;
    m_overflowReported = false;
    m_dataFlowReported = false;
    m_streamCut = false;
    Lookup(static_cast<lookup::mode>(3));
    if (m_container != nullptr)
        m_container->Lookup(static_cast<lookup::mode>(3));
    RefreshClients();
    // Set before arming, because the missing-box report does nothing without an inserted
    // candidate.
    m_candidateInserted = true;
    if (PlaybackRunning())
        return 0;
    // A box system that never came up is not armed, but its object still gets the missing code.
    if (CVyrSystem::Instance().Configured())
        Arm();
    else
        ReportMissingVyr();
    return 0;
}

long CVyrSystemModule::OnMilestone(unsigned long, void const*, wchar_t const*, void const*) {
    CVyrSystem::Instance().CheckForErrors();
    return 0;
}

QClavis CVyrSystemModule::ErrorKey(bool missingKey) const {
    // Missing-box and data-flow entries share the longer key and differ by their code; overflow
    // entries use the key with the mode alone.
    return missingKey ? QClavis(m_reportMode, 9500, 0, 0, 9500, 0) : QClavis(m_reportMode, 0, 0, 0, 0, 0);
}

void CVyrSystemModule::EnterError(int code, bool missingKey) {
    CResultShop* shop = CEvStoreServer<CResultShop>::Object().Store(-1);
    // Without a result shop the error is dropped silently.
    if (shop == nullptr)
        return;
    shop->AddErrorEntry(ErrorKey(missingKey), code, 0.0f, 0.0f, 0.0f, 0.0f);
}

long CVyrSystemModule::OnEndNormalMode(unsigned long, void const*, wchar_t const*, void const*) {
    if (!m_candidateInserted || PlaybackRunning())
        return 0;
    // Stream errors are reported here and again at the end of the test; the reported flags keep
    // the second call from entering the same error twice.
    ReportStreamErrors();
    // The begin of the report step clears what the insert entered for it: a box still missing
    // is entered again.
    if (m_missingReported && m_missingCode != -1 && m_configurationCheck != 0 && BoxesMissing() &&
        !Entered(m_missingCode, true))
        EnterError(m_missingCode, true);
    return 0;
}

long CVyrSystemModule::OnEndOfTest(unsigned long, void const*, wchar_t const*, void const*) {
    if (!PlaybackRunning())
        ReportStreamErrors();
    return 0;
}

void CVyrSystemModule::ReportStreamErrors() {
    if (!m_overflowReported && CVyrSystem::Instance().AnyFifoOverflow()) {
        Say(L"CVyrSystemModule::OnEndOfTest(): VYR ADC-FIFO overflow!\n", PrWin::StyleLine);
        if (m_overflowCode != -1)
            EnterError(m_overflowCode, false);
        // Set even when no overflow code is configured, so the message still appears once per
        // test.
        m_overflowReported = true;
    }
    if (!m_dataFlowReported) {
        ReportDataFlowError();
        // Set once an error was found, not once it was looked for: if nothing is latched at the
        // end of normal mode but a latch appears before the end of the test, the second call still
        // enters it.
        m_dataFlowReported = CVyrSystem::Instance().AnyErrorLatched() || m_streamCut;
    }
}

long CVyrSystemModule::OnRemoveCandidate(unsigned long, void const*, wchar_t const*, void const*) {
    if (!PlaybackRunning())
        Disarm();
    // The candidate is forgotten during playback too, when nothing is disarmed.
    m_candidateInserted = false;
    return 0;
}

long CVyrSystemModule::OnActivateVyrInput(unsigned long number, void const*, wchar_t const*, void const*) {
    // A number other than 0 makes the clients set themselves up again and does not arm; 0 disarms.
    if (number != 0)
        OnLayoutChanged();
    else
        Disarm();
    return 0;
}

// ---- reports ----

void CVyrSystemModule::ReportMissingVyr() {
    if (m_missingReported || !m_candidateInserted || PlaybackRunning() || m_missingCode == -1 ||
        m_configurationCheck == 0)
        return;
    if (BoxesMissing())
        EnterError(m_missingCode, true);
    // Set even when no box was missing, so the question is settled once per candidate and further
    // calls during the test return early.
    m_missingReported = true;
}

bool CVyrSystemModule::BoxesMissing() const {
    int const level = ComplainLevel();
    // At level 2 either failure counts, at level 1 a bad fit alone, at level 0 none. With the
    // set-up fine and the fit bad, boxes are missing at levels 1 and 2.
    return (!m_setupOk && level > 1) || (!m_fittingOk && level > 0);
}

bool CVyrSystemModule::Entered(int code, bool missingKey) const {
    CResultShop* shop = CEvStoreServer<CResultShop>::Object().Store(-1);
    if (shop == nullptr)
        return false;
    QClavis const key = ErrorKey(missingKey);
    auto const [first, last] = shop->FindErrorsForMode(m_reportMode);
    // The code is compared as well as the key, because a data-flow entry carries the same key and
    // would otherwise pass for a missing box.
    return std::any_of(first, last, [&](auto const& entry) { return entry.first == key && entry.second.Code == code; });
}

void CVyrSystemModule::ReportDataFlowError() {
    // The error latch of any box decides, master or not: a test without data must not pass. A box
    // that went while armed took its latch along, and the stream of the test with it.
    if (PlaybackRunning() || m_dataFlowCode == -1 || !(CVyrSystem::Instance().AnyErrorLatched() || m_streamCut))
        return;
    EnterError(m_dataFlowCode, true);
}

void CVyrSystemModule::UpdateSystemOkFlag() {
    // With the configuration check switched off the flag is true, whatever the state of the boxes.
    bool ok = true;
    if (m_configurationCheck != 0) {
        int const level = ComplainLevel();
        ok = !((!m_setupOk && level > 1) || (!m_fittingOk && level != 0));
    }
    if (CResourceSea* messages = CSeaBase::MessagesSea())
        messages->LookupSetBool(mcVyrSystemOK, ok);
}

void CVyrSystemModule::OnContainerChanged() {
    // The fit is renewed first because the flag is computed from it.
    CheckFittingVyr();
    UpdateSystemOkFlag();
}

bool CVyrSystemModule::ConfigurationChanged() {
    // TakeChanged stands on the left so that it is called each time; on the right it would be
    // skipped while m_containerChanged is already true. The result is kept until a save or a
    // disconnection clears it.
    if (m_container != nullptr)
        m_containerChanged = m_container->TakeChanged() || m_containerChanged;
    return m_containerChanged;
}

// The container is asked first, so its change is taken over even when another reason suffices.
bool CVyrSystemModule::ConfigurationNeedsSaving() { return ConfigurationChanged() || m_dirty || !m_fittingOk; }

// ---- USB ----

void CVyrSystemModule::OnUsbDeviceDisconnected() {
    // Unplugged, or reconnected by the escalation of a stall: the test under way has lost its
    // stream, and is not armed again until the next insert.
    bool const cut = m_candidateInserted && !m_disarmed && !PlaybackRunning() && !m_streamCut;
    // The cut is determined before Disarm, which sets m_disarmed and would hide it. It is
    // remembered until the next insert because the error latch leaves with the box.
    m_streamCut = m_streamCut || cut;
    Disarm();
    if (m_container != nullptr && m_container->Box() != nullptr) {
        m_container->Disconnect();
        // Marks the set-up as failed, so the next Arm runs it again and the missing-box report
        // below sees the loss.
        m_setupOk = false;
    }
    Say(L"CVyrSystemModule: VYR USB device disconnected.\n", PrWin::StyleLine);
    if (cut && !m_dataFlowReported && m_dataFlowCode != -1)
        Say(L"CVyrSystemModule: the box went while it served the test under way; that test gets the data-flow code\n",
            PrWin::StyleWarning);
    // The marks belong to the box that has gone; the next set-up compares the document with what
    // it finds then.
    m_document.ClearTouched();
    m_containerChanged = false;
    UpdateSystemOkFlag();
    ReportMissingVyr();
}

void CVyrSystemModule::OnUsbDeviceConnected() {
    Say(L"CVyrSystemModule: VYR USB device connected.\n", PrWin::StyleLine);
    SetupVYR();
    if (m_container != nullptr) {
        m_container->ConnectBox();
        // The set-up state is taken anew from whether the container now holds a box, and the fit
        // and the flag follow in that order, each reading the one before. Nothing here arms.
        m_setupOk = m_container->Box() != nullptr;
    }
    CheckFittingVyr();
    UpdateSystemOkFlag();
}

// ---- files ----

bool CVyrSystemModule::SaveFirmwareLog() {
    // Having no box is no failure: nothing is written and an earlier log stays as it is.
    if (m_container == nullptr || m_container->Box() == nullptr)
        return true;
    std::ofstream file(FilePath(m_firmwareLogPath), std::ios::out | std::ios::trunc);
    if (!file) {
        PrWin::Output(PrWin::CatInternal, PrWin::StyleLine,
                      L"CVyrSystemModule::SaveFirmwareLog(): Can't open logfile '%s' for writing\n",
                      m_firmwareLogPath.GetString());
        return false;
    }
    CVyrBox const& box = *m_container->Box();
    file << Dashes() << "VYR-Box '" << platform::WideToUtf8(box.Name().GetString()) << "' ("
         << platform::WideToUtf8(KindText(box.Info().kind).GetString()) << ") firmware versions:\n"
         << Dashes();
    for (auto const& row : m_container->FirmwareTable().Rows()) {
        // The tab goes before every cell but the first, so a row has no trailing tab.
        for (size_t i = 0; i < row.cells.size(); ++i)
            file << (i > 0 ? "\t" : "") << platform::WideToUtf8(row.cells[i]);
        file << "\n";
    }
    return static_cast<bool>(file);
}

bool CVyrSystemModule::SaveSetupLog() {
    if (m_container == nullptr || m_container->Box() == nullptr)
        return true;
    std::ofstream file(FilePath(m_firmwareLogPath), std::ios::out | std::ios::app);
    if (!file)
        return false;
    CVyrBox const& box = *m_container->Box();
    file << Dashes() << "VYR-Box '" << platform::WideToUtf8(box.Name().GetString()) << "' setup:\n"
         << Dashes() << platform::WideToUtf8(box.SetupDescription().GetString());
    return static_cast<bool>(file);
}

void CVyrSystemModule::SaveConfiguration() {
    CVyrSystem& system = CVyrSystem::Instance();
    xmlnode modules = m_document.ModulesElement();
    // The boxes write themselves into the document before the orphans, the modules no box has
    // touched, are asked for. This happens even if the method then returns without saving.
    system.WriteXml(modules);
    xmlnode orphans;
    m_document.UntouchedModules(orphans);
    bool const anyOrphan = !!orphans++;
    // Testing for an orphan has moved the iterator past the first one; without the reset the
    // deletion below would miss it.
    orphans.ResetListIterator();
    // Nothing is saved without a working box, below user level 1 or without a reason to save, and
    // no question is asked then.
    if (!m_setupOk || CurrentUserLevel() < 1 || !ConfigurationNeedsSaving())
        return;
    // The user is asked unless the system was configured completely and there are no orphans;
    // anything but Yes ends the save.
    if (!(m_systemConfigured && !anyOrphan) &&
        AfxMessageBox(FenwickLoadString(fenwick_text::StoreConfigurationChanges).GetString(),
                      MB_YESNO | MB_ICONEXCLAMATION) != IDYES)
        return;
    // Declining here keeps the orphans in the document, and the save goes on.
    if (anyOrphan && AfxMessageBox(FenwickLoadString(fenwick_text::DismissOrphans).GetString(),
                                   MB_YESNO | MB_ICONEXCLAMATION) == IDYES)
        CVyrSea::DeleteNodes(orphans);
    // The fit check relies on the touched marks, so it runs before they are cleared.
    CheckFittingVyr();
    UpdateSystemOkFlag();
    m_document.ClearTouched();
    if (m_configurationPath.IsEmpty())
        m_configurationPath = DefaultConfigurationPath();
    // After a failed write the change flags stay as they were, so a later save tries again.
    if (!m_document.write((m_configurationPath + L".xml").GetString()))
        return;
    m_containerChanged = false;
    m_dirty = false;
    // Once the .xml is written the old sea is set aside, "Box.sea" becoming "Box-obsolete.sea". An
    // existing obsolete file is not replaced, and a failed rename is ignored because the .xml
    // takes precedence anyway.
    if (m_sea != nullptr && Exists(m_configurationPath + L".sea") && !Exists(m_configurationPath + L"-obsolete.sea")) {
        std::error_code error;
        std::filesystem::rename(FilePath(m_configurationPath + L".sea"),
                                FilePath(m_configurationPath + L"-obsolete.sea"), error);
    }
}

bool CVyrSystemModule::ReEnumerate() {
    Disarm();
    CVyrSystem& system = CVyrSystem::Instance();
    // The pointers refer to modules owned by their boxes; they are not used after the set-up at
    // the end, which disconnects the container.
    std::vector<CVyrSrcModule*> found;
    for (auto const& [index, box] : system.Boxes())
        for (auto const& child : box->Children())
            if (auto* module = dynamic_cast<CVyrSrcModule*>(child.get()))
                found.push_back(module);
    if (found.empty())
        return false;
    xmlnode modules = m_document.ModulesElement();
    system.WriteXml(modules);
    xmlnode active;
    m_document.ActiveModules(active);
    // The elements are gathered first, so the user is asked only when there is something to
    // assign.
    std::vector<xmlnode> elements;
    for (xmlnode element = active++; !!element; element = active++)
        elements.push_back(element);
    if (elements.empty())
        return false;
    if (AfxMessageBox(FenwickLoadString(fenwick_text::ReEnumerateModules).GetString(), MB_YESNO | MB_ICONEXCLAMATION) !=
        IDYES)
        return false;
    bool changed = false;
    for (xmlnode& element : elements) {
        // A missing or non-numeric kind is read as 0.
        int const kind =
            static_cast<int>(std::wcstol(fenwick::AttributeText(element, L"Kind").GetString(), nullptr, 10));
        // Modules are paired by kind in the order they were found, not by address. With elements
        // of one kind at "1" and "2" and modules now at "2" and "4", the first element goes to the
        // module at "2" and the second to the one at "4".
        auto const match = std::find_if(found.begin(), found.end(), [kind](CVyrSrcModule const* module) {
            return module->TypeCodeValue() == kind;
        });
        if (match == found.end())
            continue;
        // An equal address means the module already has these settings. Otherwise the qualified
        // call reads the element with the CVyrItem version, passing by any override.
        if (fenwick::AttributeText(element, L"Address") != (*match)->Name()) {
            (*match)->CVyrItem::ReadXml(element);
            changed = true;
        }
        // Removed even when nothing had to be read, so no module receives two elements; what
        // remains in the list has no element at all.
        found.erase(match);
    }
    // Modules left without an element go back to their defaults, so they do not keep settings
    // meant for another place.
    for (CVyrSrcModule* module : found) {
        module->RevertToDefaults();
        changed = true;
    }
    if (changed) {
        m_dirty = true;
        // The new assignment is written into the document before the set-up connects the box
        // again, and the clients are refreshed last, when the boxes are in their new state.
        system.WriteXml(modules);
        SetupVYR();
        RefreshClients();
    }
    return changed;
}
