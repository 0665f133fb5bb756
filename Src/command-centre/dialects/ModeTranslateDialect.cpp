#include "command-centre/dialects/ModeTranslateDialect.h"

IMPLEMENT_DYNCREATE(CVyrDecoderPluginModeTranslate, CVyrDecoderPlugin)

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
