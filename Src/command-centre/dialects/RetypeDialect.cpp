#include "command-centre/dialects/RetypeDialect.h"

#include "command-centre/PluvetWindows.h"
#include "command-centre/centre/PluvetStrings.h"
#include "command-centre/dialects/DialectFlow.h"
#include "command-centre/plugins/RetypePlugin.h"

#include "module-framework/CommandDispatcher.h"
#include "module-framework/CommandNames.h"
#include "module-framework/TestRunState.h"

#include "Bellcove/PrWin.h"
#include "Bellcove/ResourceSea.h"
#include "Bellcove/SeaBase.h"

#include <set>

IMPLEMENT_DYNCREATE(CVyrDecoderPluginRetype, CVyrDecoderPlugin)

namespace {

constexpr int kNoLimit = 100;

}  // namespace

CVyrDecoderPluginRetype::CVyrDecoderPluginRetype() {
    SetDescription(L"Retype");
    OfferDebugVerbose(true);
}

CVyrDecoderPluginRetype::~CVyrDecoderPluginRetype() {
    if (pluvet::PluvetWindows* windows = pluvet::GetPluvetWindows())
        windows->ForgetDialect(*this);
}

void CVyrDecoderPluginRetype::OnPopupDialog() {
    if (pluvet::PluvetWindows* windows = pluvet::PluvetWindowsOrReport(L"Umcodieren"))
        windows->ShowDialectWindow(*this);
}

CVyrDecoderPluginRetype::Settings CVyrDecoderPluginRetype::ReadSettings() {
    Settings settings;
    if (CResourceSea* application = CSeaBase::ApplicationSea()) {
        application->LookupString(lookup::readonly, L"LongResultNameRetyped", settings.longResultName, 0);
        application->LookupString(lookup::readonly, L"RetypePlugin-AdditionalInfoName", settings.infoName, 0);
        application->LookupBool(lookup::readonly, L"RetypePlugin-AltesArchivSchreiben", settings.writeOldArchive, 0);
        application->LookupBool(lookup::readonly, L"RetypePlugin-FehlerLoeschen", settings.dismissErrors, 0);
        application->LookupBool(lookup::readonly, L"RetypePlugin-SernrAendern", settings.changeSerial, 0);
        application->LookupInt(lookup::readonly, L"RetypePlugin-SernrAendern", settings.serialPosition, 1);
    }
    for (CString* text : {&settings.longResultName, &settings.infoName})
        if (text->IsEmpty())
            *text = PluvetLoadString(13);
    return settings;
}

void CVyrDecoderPluginRetype::WriteSettings(Settings const& settings) {
    CResourceSea* application = CSeaBase::ApplicationSea();
    if (application == nullptr)
        return;
    Settings copy = settings;
    application->LookupString(lookup::write, L"LongResultNameRetyped", copy.longResultName, 0);
    application->LookupString(lookup::write, L"RetypePlugin-AdditionalInfoName", copy.infoName, 0);
    application->LookupBool(lookup::write, L"RetypePlugin-AltesArchivSchreiben", copy.writeOldArchive, 0);
    application->LookupBool(lookup::write, L"RetypePlugin-FehlerLoeschen", copy.dismissErrors, 0);
    application->LookupBool(lookup::write, L"RetypePlugin-SernrAendern", copy.changeSerial, 0);
    application->LookupInt(lookup::write, L"RetypePlugin-SernrAendern", copy.serialPosition, 1);
}

CString CVyrDecoderPluginRetype::PatchSerial(CString const& serial, int position, CString const& type) {
    CString patched = serial.Left(position < 0 ? 0 : position) + type;
    if (patched.GetLength() < serial.GetLength())
        patched += serial.Mid(patched.GetLength());
    return patched;
}

long CVyrDecoderPluginRetype::FlowControl(unsigned long code, void const* data, wchar_t const* text) {
    return pluvet::DialectFlow(*this, code, data, text);
}

void CVyrDecoderPluginRetype::ShowReply(CString const& reply) {
    m_lastReply = reply;
    if (pluvet::PluvetWindows* windows = pluvet::GetPluvetWindows())
        windows->DialectReplyChanged(*this);
}

void CVyrDecoderPluginRetype::Refused(wchar_t const* reply) {
    ShowReply(reply);
    ReplyNumber(0);
}

int CVyrDecoderPluginRetype::DecodeCommand(CString const& command, CString const& arguments) {
    if (command != L"Retype")
        return -1;
    pluvet::PluvetWindows* windows = pluvet::GetPluvetWindows();
    if (windows != nullptr)
        windows->RefreshDialectWindow(*this);
    if (FlowControl(6, nullptr, nullptr) != 2) {
        PrWin::Output(PrWin::CatCommunication, L"Cannot retype: not inside test run (already 'Remove:' done?).\n");
        PrWin::Output(PrWin::CatDebugging, L"Umcodieren nicht m\u00f6glich, da kein Typ eingelegt.\n");
        return 0;
    }
    CQtParamInstance& instance = ParamInstance();
    auto const& table = instance.RetypeDefinition();
    if (table.empty()) {
        PrWin::Output(PrWin::CatCommunication, L"Cannot retype: no retype definitions in parameter data base.\n");
        Refused(L"---");
        return 0;
    }
    int const severity = static_cast<int>(FlowControl(24, nullptr, nullptr));
    std::set<int> allowed;
    int position = 0;
    for (CString word = arguments.Tokenize(L" \t", position); !word.IsEmpty();
         word = arguments.Tokenize(L" \t", position)) {
        int const id = instance.TypeAliasId(word.GetString());
        if (id == -1)
            PrWin::Output(PrWin::CatCommunication, L"Unknown type name '%s' in Retype command!\n", word.GetString());
        else
            allowed.insert(id);
    }
    bool const verbose = DebugVerbose();
    if (verbose && !allowed.empty()) {
        PrWin::Output(PrWin::CatDebugging, L"Erlaubte Umcodierungs-Typen: \n");
        for (int id : allowed)
            PrWin::Output(PrWin::CatDebugging, L"%d ", id);
        PrWin::Output(PrWin::CatDebugging, L"\n");
    }
    int bestType = -1;
    int bestLimit = kNoLimit;
    for (auto const& [key, entry] : table) {
        if (!allowed.empty() && allowed.count(key.part[0]) == 0)
            continue;
        if (entry.Ref >= severity && entry.Ref < bestLimit) {
            bestType = key.part[0];
            bestLimit = entry.Ref;
        }
    }
    if (bestType == -1) {
        if (verbose)
            PrWin::Output(PrWin::CatDebugging, L"Keine Umcodierung m\u00f6glich: aktuelle Severity %d zu hoch.\n",
                          severity);
        Refused(L"---");
        return 0;
    }
    wchar_t const* name = instance.TypeAliasName(bestType);
    CString const newType = name != nullptr ? name : L"";
    if (verbose)
        PrWin::Output(PrWin::CatDebugging, L"Umcodierung m\u00f6glich auf Typ %s [%d].\n", newType.GetString(),
                      bestType);
    CCommandCenterPluginRetype::Request const request{bestType, bestLimit};
    if (FlowControl(27, &request, nullptr) == 0) {
        PrWin::Output(PrWin::CatDebugging, PrWin::StyleStandard,
                      L"Umcodierung gescheitert! Fehlt das CommandCenterPluginRetype?\n");
        Refused(L"xxx");
        return 0;
    }
    if (ChangeSerial())
        FlowControl(8, nullptr, PatchSerial(McGetSerial(), SerialPosition(), newType).GetString());
    if (verbose)
        PrWin::Output(PrWin::CatDebugging, L"...und durchgef\u00fchrt.\n");
    ShowReply(newType);
    ReplyText(newType);
    return 1;
}
