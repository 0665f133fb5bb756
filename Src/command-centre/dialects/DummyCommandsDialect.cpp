#include "command-centre/dialects/DummyCommandsDialect.h"

#include "command-centre/PluvetWindows.h"
#include "command-centre/decoders/VyrDecoder.h"

#include "evaluation/RemoteControl.h"

#include "module-framework/CommandNames.h"
#include "module-framework/TestRunState.h"

#include "Bellcove/ResourceEntry.h"
#include "Bellcove/ResourceList.h"
#include "Bellcove/SeaBase.h"

IMPLEMENT_DYNCREATE(CVyrDecoderPluginDummyCommands, CVyrDecoderPlugin)
IMPLEMENT_DYNCREATE(CVyrDecoderPluginVyrCtrl, CVyrDecoderPlugin)
IMPLEMENT_DYNCREATE(CVyrDecoderPluginModeTranslate, CVyrDecoderPlugin)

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
        CString const name = line->GetString(0);
        bool known = false;
        for (auto const& pair : pairs)
            known = known || pair.first == name;
        if (!known)
            pairs.emplace_back(name, line->NValues() > 1 ? line->GetString(1) : CString());
    }
    return pairs;
}

}  // namespace

// ---- dummy commands ----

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
    for (auto const& pair : map)
        if (pair.first == key)
            return &pair.second;
    return nullptr;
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

// ---- remote-control channels ----

namespace {

struct ChannelCommand {
    wchar_t const* name;
    bool (*action)(wchar_t const* text);
};

ChannelCommand const kChannelCommands[] = {
    {L"SetVyr", [](wchar_t const* text) { return CRemoteControl<0>::Object().Message(text); }},
    {L"SetCalib", [](wchar_t const* text) { return CRemoteControl<1>::Object().Message(text); }},
    {L"CtrlCalib", [](wchar_t const* text) { return CRemoteControl<2>::Object().Message(text); }},
    {L"ApplyCalib", [](wchar_t const* text) { return CRemoteControl<3>::Object().Message(text); }},
    {L"SerialFromVyr",
     [](wchar_t const*) {
         CResourceSea* messages = CSeaBase::MessagesSea();
         CString const serial =
             messages != nullptr ? messages->LookupGetString(mcVyrSystemSerial, 0, CString()) : CString();
         McSetSerial(serial);
         return true;
     }},
};

}  // namespace

CVyrDecoderPluginVyrCtrl::CVyrDecoderPluginVyrCtrl() {
    CString description;
    for (ChannelCommand const& command : kChannelCommands)
        description += CString(command.name) + L"\n";
    SetDescription(description);
}

int CVyrDecoderPluginVyrCtrl::DecodeCommand(CString const& command, CString const& arguments) {
    for (ChannelCommand const& entry : kChannelCommands) {
        if (command != entry.name)
            continue;
        int const result = entry.action(arguments) ? 1 : 0;
        ReplyNumber(result);
        return result;
    }
    return -1;
}

// ---- test-step name translation ----

namespace {

struct TranslatedCommand {
    wchar_t const* name;
    bool secondWord;
};

TranslatedCommand const kTranslatedCommands[] = {
    {L"Mode", false},     {L"Result", false},       {L"ClearResult", false}, {L"ReportCodesMode", false},
    {L"Severity", false}, {L"SeverityText", false}, {L"InstrResult", true}};

bool IsWordSeparator(wchar_t c) { return c == L' ' || c == L'\t'; }

}  // namespace

CVyrDecoderPluginModeTranslate::CVyrDecoderPluginModeTranslate() {
    CString description;
    for (TranslatedCommand const& command : kTranslatedCommands)
        description += CString(command.name) + L"\n";
    SetDescription(description);
}

int CVyrDecoderPluginModeTranslate::DecodeCommand(CString const&, CString const&) { return -1; }

int CVyrDecoderPluginModeTranslate::DecodeCommandInPlace(CString& command, CString& arguments) {
    if (arguments.IsEmpty())
        return -1;
    TranslatedCommand const* found = nullptr;
    for (TranslatedCommand const& entry : kTranslatedCommands)
        if (command == entry.name)
            found = &entry;
    if (found == nullptr)
        return -1;
    int const length = arguments.GetLength();
    int start = 0;
    if (found->secondWord) {
        while (start < length && !IsWordSeparator(arguments[start]))
            ++start;
        if (start == length)
            return -1;
        ++start;
    }
    int end = start;
    while (end < length && !IsWordSeparator(arguments[end]))
        ++end;
    if (end == start)
        return -1;
    CQtParamInstance& instance = ParamInstance();
    CString const word = arguments.Mid(start, end - start);
    auto const translation = instance.ModeTranslate().find(QIdxName(word));
    if (translation == instance.ModeTranslate().end())
        return -1;
    auto const step = instance.Mode().find(translation->second);
    if (step == instance.Mode().end())
        return -1;
    arguments = arguments.Left(start) + step->second.name + arguments.Mid(end);
    return -1;
}
