#include "command-centre/dialects/DummyCommandsDialect.h"

#include "command-centre/PluvetWindows.h"
#include "command-centre/decoders/VyrDecoder.h"

#include "Bellcove/ResourceEntry.h"
#include "Bellcove/ResourceList.h"
#include "Bellcove/SeaBase.h"

IMPLEMENT_DYNCREATE(CVyrDecoderPluginDummyCommands, CVyrDecoderPlugin)

namespace {

wchar_t const kDummyCommands[] = L"VyrDecoderDummyCommands";
wchar_t const kDummyInsert[] = L"VyrDecoderDummyInsert";
wchar_t const kDummyModes[] = L"VyrDecoderDummyModeReplacement";

// The lines of a list setting as (value 0, value 1), the first line of a name counting.
CVyrDecoderPluginDummyCommands::TextMap ReadPairs(CResourceSea* sea, wchar_t const* key) {
    CVyrDecoderPluginDummyCommands::TextMap pairs;
    if (sea == nullptr || !sea->IsListEntry(key))
        return pairs;
    CResourceList list(sea, key);
    for (bool more = list.GotoHead(); more && list.IsValid(); more = list.GotoNext()) {
        CResourceEntry* line = list.GetCurrentLine();
        if (line == nullptr || line->NValues() < 1)
            continue;
        pairs.emplace(line->GetString(0), line->NValues() > 1 ? line->GetString(1) : CString());
    }
    return pairs;
}

}  // namespace

CVyrDecoderPluginDummyCommands::CVyrDecoderPluginDummyCommands() = default;

CVyrDecoderPluginDummyCommands::~CVyrDecoderPluginDummyCommands() {
    if (pluvet::PluvetWindows* windows = pluvet::GetPluvetWindows())
        windows->ForgetDialect(*this);
}

void CVyrDecoderPluginDummyCommands::Create(CString const& name, CModule* parent) {
    CVyrDecoderPlugin::Create(name, parent);
    CResourceSea* application = CSeaBase::ApplicationSea();
    m_replies = ReadPairs(application, kDummyCommands);
    m_steps = ReadPairs(application, kDummyModes);
    if (application == nullptr)
        return;
    CResourceEntry* entry = application->FindEntry(kDummyInsert);
    if (entry == nullptr)
        entry = application->CreateEntry(kDummyInsert, 0);
    if (entry != nullptr) {
        m_replaceType = entry->GetBoolFb(0, false);
        m_fixedType = entry->GetStringFb(1, L"");
    }
}

void CVyrDecoderPluginDummyCommands::OnPopupDialog() {
    if (pluvet::PluvetWindows* windows = pluvet::PluvetWindowsOrReport(L"Dummy commands window"))
        windows->ShowDialectWindow(*this);
}

void CVyrDecoderPluginDummyCommands::SetTypeReplacement(bool replace, CString const& type) {
    m_replaceType = replace;
    m_fixedType = type;
    if (CResourceSea* application = CSeaBase::ApplicationSea()) {
        application->LookupSetInt(kDummyInsert, replace ? 1 : 0, 0);
        application->LookupSetString(kDummyInsert, type, 1);
    }
}

CString const* CVyrDecoderPluginDummyCommands::Find(TextMap const& map, CString const& key) {
    auto const found = map.find(key);
    return found != map.end() ? &found->second : nullptr;
}

int CVyrDecoderPluginDummyCommands::DecodeCommand(CString const& command, CString const& arguments) {
    if (CString const* reply = Find(m_replies, command)) {
        ReplyText(*reply);
        return 1;
    }
    CVyrDecoder* decoder = Decoder();
    if (decoder == nullptr)
        return -1;
    if (!m_steps.empty() && command == L"Mode") {
        CString const* replacement = Find(m_steps, arguments);
        return replacement != nullptr ? decoder->TableCommand(L"Mode", *replacement) : -1;
    }
    if (m_replaceType && command == L"Insert" && !m_fixedType.IsEmpty()) {
        CString text = m_fixedType;
        int const bar = arguments.Find(L'|');
        if (bar >= 1)
            text += arguments.Mid(bar);
        return decoder->TableCommand(L"Insert", text);
    }
    return -1;
}
