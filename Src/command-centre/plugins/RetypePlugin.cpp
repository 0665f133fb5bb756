/*
 * Re-types the test object of the current run. The new type name is looked up from its id, the
 * archive is optionally written while the run still carries the old type, and only then are the
 * type, the errors and the additional information changed. This order matters: the archive step
 * relies on the old type still being current, and the same information entry is set once for the
 * archive and once more for the re-typed run.
 */
#include "command-centre/plugins/RetypePlugin.h"

#include "command-centre/centre/CommandCenter.h"
#include "command-centre/centre/PluvetStrings.h"

#include "module-framework/CommandDispatcher.h"
#include "module-framework/TestRunState.h"

#include "evaluation/QEvStoreServer.h"
#include "evaluation/ResultShop.h"

#include "Bellcove/PrWin.h"
#include "Bellcove/ResourceSea.h"
#include "Bellcove/SeaBase.h"

IMPLEMENT_DYNCREATE(CCommandCenterPluginRetype, CCommandCenterPlugin)

namespace {

constexpr unsigned int kPaneType = 32772;
constexpr int kRetypedKind = 6;
constexpr int kRelabelledFlag = 16;
constexpr int kRetypedFlag = 128;

// A missing application sea gives an empty text, the same as the default for a key without one, so
// callers cannot tell the two apart.
CString ApplicationText(wchar_t const* key) {
    CResourceSea* application = CSeaBase::ApplicationSea();
    return application != nullptr ? application->LookupGetString(key, 0, CString()) : CString();
}

bool ApplicationBool(wchar_t const* key) {
    CResourceSea* application = CSeaBase::ApplicationSea();
    return application != nullptr && application->LookupGetBool(key, 0, false);
}

// An empty setting falls back to string 13, which serves both as information name and as result
// label.
CString TextOrRetyped(wchar_t const* key) {
    CString text = ApplicationText(key);
    return text.IsEmpty() ? PluvetLoadString(13) : text;
}

}  // namespace

bool CCommandCenterPluginRetype::OnCommand(int code, void const* data, wchar_t const*, long* result) {
    CCommandCenter* centre = CommandCenter();
    if (code != 27 || centre == nullptr || !centre->Inserted())
        return false;
    auto const* request = static_cast<Request const*>(data);
    wchar_t const* newName = request != nullptr ? m_instance.TypeAliasName(request->type) : nullptr;
    if (newName == nullptr || *newName == 0) {
        // Nothing is changed for a type the database does not know: the dialect reports a failure.
        PrWin::Output(PrWin::CatCommunication, PrWin::StyleWarning,
                      L"CommandCenterPluginRetype: unknown type id %d, nothing re-typed.\n",
                      request != nullptr ? request->type : -1);
        *result = 0;
        return true;
    }
    // Both names are copied before McSetType, because the old one is still needed for the closing
    // note and the report of the change.
    CString const newType = newName;
    CString const oldType = McGetType();
    CString const infoName = TextOrRetyped(L"RetypePlugin-AdditionalInfoName");
    if (centre->VerboseSetting(0) != 0)
        PrWin::Output(PrWin::CatDebugging, L"CommandCenterPluginRetype: umcodieren von %s auf %s\n",
                      oldType.GetString(), newType.GetString());
    CString note;
    if (ApplicationBool(L"RetypePlugin-AltesArchivSchreiben")) {
        PluvetFormatString(note, 15, newType.GetString());
        centre->SetAdditionalInfo(infoName, note);
        // Kind 6 applies only while the archive command runs. The previous kind is put back below,
        // also when no storage module took the command.
        int const kind = McGetArtDerMessung();
        McSetArtDerMessung(kRetypedKind);
        CCommandDispatcher* dispatcher = CommandDispatcher();
        if (dispatcher == nullptr || dispatcher->NrClients(L"Storage-WriteArchiveNow") == 0)
            PrWin::Output(PrWin::CatInternal, PrWin::StyleWarning,
                          L"CommandCenterPluginRetype: no storage module takes \"Storage-WriteArchiveNow\"; the "
                          L"archive of type %s was not written.\n",
                          oldType.GetString());
        else
            dispatcher->ProcessCommand(L"Storage-WriteArchiveNow", 0, nullptr, nullptr);
        McSetArtDerMessung(kind);
    }
    // Must stay behind the archive step, which would otherwise run under the new type.
    McSetType(newType.GetString());
    if (ApplicationBool(L"RetypePlugin-FehlerLoeschen")) {
        if (CResultShop* shop = CEvStoreServer<CResultShop>::Object().Store(-1))
            shop->DismissErrors();
    } else {
        CString const longName = TextOrRetyped(L"LongResultNameRetyped");
        for (auto& [key, group] : m_instance.SeverityProperty()) {
            // With a limit of 3, groups up to 3 are re-labelled and group 4 keeps its result. The
            // request cannot be null here, since a null one yields no type name and has already
            // left above.
            if (key.part[0] > request->severityLimit)
                continue;
            group.Result = 1;
            group.DisplayState = 6;
            // One character is kept free for the terminating null.
            TableType::strcopy(group.ResultText, longName.Left(kNameSize - 1).GetString(), kNameSize);
        }
        McAddTestPropertyFlags(kRelabelledFlag);
    }
    // The entry that named the new type for the archive is now set to name the old one, under the
    // same information name.
    PluvetFormatString(note, 14, oldType.GetString());
    centre->SetAdditionalInfo(infoName, note);
    McAddTestPropertyFlags(kRetypedFlag);
    centre->RefreshReport(-1, 27);
    StatusBarInfo::PostStatusBarInfo(kPaneType, newType.GetString(), 0);
    *result = 1;
    return true;
}
