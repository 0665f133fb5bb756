#include "command-centre/decoders/LegacyDialects.h"

#include "command-centre/decoders/VyrDecoder.h"

#include "module-framework/CommandDispatcher.h"
#include "module-framework/CommandNames.h"
#include "module-framework/TestRunState.h"

IMPLEMENT_DYNCREATE(CVyrDecoderPluginQuarn, CVyrDecoderPlugin)
IMPLEMENT_DYNCREATE(CVyrDecoderPluginPhysMode, CVyrDecoderPlugin)

// ---- Quarn ----

CVyrDecoderPluginQuarn::CVyrDecoderPluginQuarn() {
    SetDescription(L"AskSerial\n<C>Report\n'Serial' with missing cr/lf, followed by 'Mode'");
}

void CVyrDecoderPluginQuarn::Create(CString const& name, CModule* parent) { CVyrDecoderPlugin::Create(name, parent); }

CString const& CVyrDecoderPluginQuarn::InfoText() const {
    m_info =
        CVyrDecoderPlugin::InfoText() +
        L"\r\nThis plugin implements legacy Quarn commands.\r\n'AskSerial'\r\n'<C>Report:'\r\n'Serial' with missing "
        L"cr/lf";
    return m_info;
}

int CVyrDecoderPluginQuarn::DecodeCommand(CString const& command, CString const& arguments) {
    CVyrDecoder* decoder = Decoder();
    if (decoder == nullptr)
        return -1;
    if (command == L"AskSerial") {
        CString const serial = McGetSerial();
        ReplyText(serial.IsEmpty() ? CString(mcNeutralSerialIdent) : serial);
        return 1;
    }
    if (command == L"<C>Report")
        return decoder->OnReport(arguments);
    if (command == L"Serial") {
        // A serial whose line end was lost: "4711Mode:Test" is the serial 4711, then "Mode:Test".
        int const mode = arguments.Find(L"Mode:");
        if (mode < 0)
            return -1;
        if (CCommandDispatcher* dispatcher = CommandDispatcher())
            dispatcher->ProcessCommand(mcAblaufsteuerKommando, 8, nullptr,
                                       static_cast<wchar_t const*>(arguments.Left(mode)));
        CString step = arguments.Mid(mode + 5);
        step.Trim();
        return decoder->Dispatch(L"Mode", step);
    }
    struct Older {
        wchar_t const* name;
        wchar_t const* standard;
    };
    static Older const older[] = {{L"<A>Mode", L"Mode"},
                                  {L"<A>Measure", L"Measure"},
                                  {L"<A>InsertCandidate", L"Insert"},
                                  {L"<A>RemoveCandidate", L"Remove"}};
    for (Older const& name : older)
        if (command == name.name)
            return decoder->Dispatch(name.standard, arguments);
    return -1;
}

// ---- physical mode ----

CVyrDecoderPluginPhysMode::CVyrDecoderPluginPhysMode() { SetDescription(L"SetPhysMode\nPhysMode"); }

void CVyrDecoderPluginPhysMode::Create(CString const& name, CModule* parent) {
    CVyrDecoderPlugin::Create(name, parent);
}

CString const& CVyrDecoderPluginPhysMode::InfoText() const {
    m_info =
        CVyrDecoderPlugin::InfoText() +
        L"\r\nThis plugin implements commands\r\nto set the physical mode externally.\r\n'PhysMode'\r\n'SetPhysMode'";
    return m_info;
}

int CVyrDecoderPluginPhysMode::DecodeCommand(CString const& command, CString const& arguments) {
    CQtParamInstance& instance = ParamInstance();
    int physMode = -1;
    CString text;
    if (command == L"PhysMode" || command == L"SetPhysMode") {
        physMode = instance.PhysModeId(static_cast<wchar_t const*>(arguments));
        text = arguments;
    } else if (command == L"Mode") {
        int const mode = instance.ModeId(static_cast<wchar_t const*>(arguments));
        if (mode == -1) {
            physMode = instance.PhysModeId(static_cast<wchar_t const*>(arguments));
            if (physMode == -1)
                return -1;
        } else {
            physMode = instance.PhysModeId(mode);
        }
        wchar_t const* name = physMode >= 0 ? instance.PhysModeName(physMode) : nullptr;
        text = name != nullptr ? CString(name) : CString();
    } else {
        return -1;
    }
    text = text.Left(kTextLimit);
    if (physMode == -1) {
        ReplyNumber(0);
        return 0;
    }
    if (CCommandDispatcher* dispatcher = CommandDispatcher())
        dispatcher->ProcessCommand(mcSetPhysMode, static_cast<unsigned long>(physMode), nullptr,
                                   static_cast<wchar_t const*>(text));
    ReplyNumber(1);
    return 1;
}
