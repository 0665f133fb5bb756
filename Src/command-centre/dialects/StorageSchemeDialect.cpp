#include "command-centre/dialects/StorageSchemeDialect.h"

#include "command-centre/PluvetWindows.h"
#include "command-centre/centre/PluvetStrings.h"

#include "module-framework/CommandNames.h"
#include "module-framework/TestRunState.h"

#include "Bellcove/ResourceEntry.h"
#include "Bellcove/ResourceList.h"
#include "Bellcove/SeaBase.h"

#include <cwchar>

IMPLEMENT_DYNCREATE(CVyrDecoderPluginSpeicherStrategie, CVyrDecoderPlugin)

namespace {

wchar_t const kStandard[] = L"SpeicherStrategiePlugin\u2022StandardSchema";
wchar_t const kAutomatic[] = L"SpeicherStrategiePlugin\u2022Automatik";
wchar_t const kLabelling[] = L"SpeicherStrategiePlugin\u2022Kennzeichnung";
wchar_t const kChoices[] = L"SpeicherStrategieAuswahl";
wchar_t const kCountdown[] = L"SpeicherstrategieAutomatikCountdown";

wchar_t const* SchemeStr(CString const& text) { return static_cast<wchar_t const*>(text); }

}  // namespace

CVyrDecoderPluginSpeicherStrategie::CVyrDecoderPluginSpeicherStrategie() { SetDescription(L"SetStorageScheme"); }

CVyrDecoderPluginSpeicherStrategie::~CVyrDecoderPluginSpeicherStrategie() {
    if (CCommandDispatcher* dispatcher = CommandDispatcher())
        dispatcher->RemoveClient(static_cast<CCommandDispatcherClient const*>(this));
    if (pluvet::PluvetWindows* windows = pluvet::GetPluvetWindows())
        windows->ForgetDialect(*this);
}

void CVyrDecoderPluginSpeicherStrategie::Create(CString const& name, CModule* parent) {
    CVyrDecoderPlugin::Create(name, parent);
    CResourceSea* application = CSeaBase::ApplicationSea();
    if (application != nullptr) {
        unsigned const running = McGetSpeicherstrategie();
        m_settings.standard = application->LookupGetInt(kStandard, 0, static_cast<int>(running));
        CResourceList list(application, kChoices);
        if (list.Status() > 0)
            for (bool more = list.GotoHead(); more && list.IsValid(); more = list.GotoNext())
                if (CResourceEntry* line = list.GetCurrentLine(); line != nullptr && line->NValues() > 0)
                    m_choices.emplace(line->GetIntFb(0, 0), line->GetStringFb(1, L""));
        if (m_choices.empty()) {
            CString const everything = PluvetLoadString(36);
            CString line;
            line.Format(L"%d \"%s\"", m_settings.standard, SchemeStr(everything));
            application->AddListLine(kChoices, line);
            m_choices.emplace(m_settings.standard, everything);
        }
        int automatic = 0;
        int labelling = 1;
        m_settings.normal = m_settings.sample = m_settings.standard;
        m_settings.label = PluvetLoadString(37);
        application->LookupInt(lookup::read, kStandard, m_settings.standard, 0);
        application->LookupInt(lookup::read, kAutomatic, automatic, 0);
        application->LookupInt(lookup::read, kAutomatic, m_settings.interval, 1);
        application->LookupInt(lookup::read, kAutomatic, m_settings.normal, 2);
        application->LookupInt(lookup::read, kAutomatic, m_settings.sample, 3);
        application->LookupInt(lookup::read, kLabelling, labelling, 0);
        application->LookupString(lookup::read, kLabelling, m_settings.label, 1);
        m_settings.automatic = automatic != 0;
        m_settings.labelling = labelling != 0;
    }
    if (m_settings.normal == 0)
        m_settings.normal = m_settings.standard;
    if (m_settings.sample == 0)
        m_settings.sample = m_settings.standard;
    if (m_settings.label.IsEmpty())
        m_settings.label = PluvetLoadString(37);
    if (CCommandDispatcher* dispatcher = CommandDispatcher()) {
        dispatcher->AddClient(mcInsertCandidate, this,
                              AsCommandHandler(&CVyrDecoderPluginSpeicherStrategie::OnInsertCandidate), UserIfName(),
                              nullptr);
        dispatcher->AddClient(mcAbortTestRun, this,
                              AsCommandHandler(&CVyrDecoderPluginSpeicherStrategie::OnAbortTestRun), UserIfName(),
                              nullptr);
    }
}

void CVyrDecoderPluginSpeicherStrategie::OnPopupDialog() {
    if (pluvet::PluvetWindows* windows = pluvet::PluvetWindowsOrReport(L"Storage scheme window"))
        windows->ShowDialectWindow(*this);
}

CString CVyrDecoderPluginSpeicherStrategie::SchemeName(int scheme) const {
    auto const found = m_choices.find(scheme);
    if (found != m_choices.end())
        return found->second;
    CString name;
    name.Format(L"(%d)", scheme);
    return name;
}

void CVyrDecoderPluginSpeicherStrategie::ApplyScheme(int scheme) {
    if (scheme == 0)
        return;
    m_current = scheme;
    McSetSpeicherstrategie(static_cast<unsigned>(scheme));
    CString const name = SchemeName(scheme);
    if (pluvet::PluvetWindows* windows = pluvet::GetPluvetWindows())
        windows->RefreshDialectWindow(*this);
    CResourceSea* messages = CSeaBase::MessagesSea();
    if (!m_settings.labelling || m_settings.label.IsEmpty() || messages == nullptr)
        return;
    CResourceList list(messages, L"AdditionalArchiveInfos");
    CResourceEntry* line = list.Status() > 0 ? list.GetLineByKey(SchemeStr(m_settings.label)) : nullptr;
    if (line == nullptr) {
        CString text;
        text.Format(L"\"%s\" \"\"", SchemeStr(m_settings.label));
        messages->AddListLine(L"AdditionalArchiveInfos", text);
        CResourceList added(messages, L"AdditionalArchiveInfos");
        line = added.GetLineByKey(SchemeStr(m_settings.label));
    }
    if (line != nullptr)
        line->SetText(name, 1);
}

int CVyrDecoderPluginSpeicherStrategie::DecodeCommand(CString const& command, CString const& arguments) {
    if (command != L"SetStorageScheme")
        return -1;
    int scheme = 0;
    int result = 0;
    if (std::swscanf(SchemeStr(arguments), L"%d", &scheme) >= 1 && scheme != 0) {
        ApplyScheme(scheme);
        result = 1;
    } else {
        for (auto const& choice : m_choices)
            if (result == 0 && choice.second == arguments) {
                ApplyScheme(choice.first);
                result = 1;
            }
    }
    ReplyNumber(result);
    return result;
}

void CVyrDecoderPluginSpeicherStrategie::PublishCountdown() {
    if (CResourceSea* status = CSeaBase::StatusSea())
        status->LookupSetInt(kCountdown, m_countdown, 0);
}

long CVyrDecoderPluginSpeicherStrategie::OnInsertCandidate(unsigned long, void const*, wchar_t const*, void const*) {
    if (m_settings.automatic && m_settings.interval != 0) {
        m_countdown = m_countdown == 0 ? m_settings.interval - 1 : m_countdown - 1;
        ApplyScheme(m_countdown == 0 ? m_settings.sample : m_settings.normal);
        PublishCountdown();
    } else {
        ApplyScheme(m_settings.standard);
    }
    return 0;
}

long CVyrDecoderPluginSpeicherStrategie::OnAbortTestRun(unsigned long, void const*, wchar_t const*, void const*) {
    if (m_settings.automatic) {
        ++m_countdown;
        if (pluvet::PluvetWindows* windows = pluvet::GetPluvetWindows())
            windows->RefreshDialectWindow(*this);
        PublishCountdown();
    }
    return 0;
}

void CVyrDecoderPluginSpeicherStrategie::Apply(Settings const& settings, int countdown) {
    int const standard = settings.standard;
    int const before = m_settings.standard;
    m_settings = settings;
    m_settings.standard = standard != 0 ? standard : before;
    if (m_settings.interval == 0)
        m_settings.interval = 100;
    m_countdown = countdown;
    if (standard != 0)
        ApplyScheme(standard);
    WriteSettings();
}

void CVyrDecoderPluginSpeicherStrategie::WriteSettings() {
    CResourceSea* application = CSeaBase::ApplicationSea();
    if (application == nullptr)
        return;
    application->LookupSetInt(kStandard, m_settings.standard, 0);
    application->LookupSetInt(kAutomatic, m_settings.automatic ? 1 : 0, 0);
    application->LookupSetInt(kAutomatic, m_settings.interval, 1);
    application->LookupSetInt(kAutomatic, m_settings.normal, 2);
    application->LookupSetInt(kAutomatic, m_settings.sample, 3);
    application->LookupSetInt(kLabelling, m_settings.labelling ? 1 : 0, 0);
    application->LookupSetString(kLabelling, m_settings.label, 1);
}
