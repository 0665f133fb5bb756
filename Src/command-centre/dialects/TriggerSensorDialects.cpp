#include "command-centre/dialects/TriggerSensorDialects.h"

#include "command-centre/decoders/VyrDecoder.h"
#include "command-centre/dialects/DialectAccess.h"

#include "evaluation/QEvStoreServer.h"
#include "evaluation/ResultShop.h"

#include "module-framework/CommandNames.h"

#include "Bellcove/PrWin.h"

#include <cmath>
#include <cwchar>
#include <utility>
#include <vector>

IMPLEMENT_DYNCREATE(CVyrDecoderPluginTriggerCtrl, CVyrDecoderPlugin)
IMPLEMENT_DYNCREATE(CVyrDecoderPluginSensorConfig, CVyrDecoderPlugin)

namespace {

wchar_t const* TriggerStr(CString const& text) { return static_cast<wchar_t const*>(text); }

// 0 for a word that is no number or one that is not finite.
float TriggerFloat(CString const& word) {
    float value = 0.0f;
    return std::swscanf(TriggerStr(word), L"%f", &value) == 1 && std::isfinite(value) ? value : 0.0f;
}

}  // namespace

// ---- trigger control ----

CVyrDecoderPluginTriggerCtrl::CVyrDecoderPluginTriggerCtrl() {
    SetDescription(L"SetTriggerParams\nExtCmd: ErrcodeList2");
    OfferDebugVerbose(true);
}

int CVyrDecoderPluginTriggerCtrl::DecodeCommand(CString const& command, CString const& arguments) {
    if (command == L"SetTriggerParams")
        return SetTriggerParams(arguments);
    if (command == L"ExtCmd")
        return ExtCmd(arguments);
    return -1;
}

int CVyrDecoderPluginTriggerCtrl::SetTriggerParams(CString const& arguments) {
    std::vector<CString> const words = pluvet::BlankWords(arguments);
    CQtParamInstance& instance = ParamInstance();
    CVyrDecoder* decoder = Decoder();
    bool const qmr73 = decoder != nullptr && decoder->QuarnMode();
    auto reply = [&](int result, bool syntax) {
        CString text;
        if (syntax)
            text = qmr73 ? L"<R>SetTriggerParams: ? syntax error" : L"? syntax error";
        else
            text.Format(qmr73 ? L"<R>SetTriggerParams: %d" : L"%d", result);
        ReplyText(text);
        return result;
    };
    if (words.size() < 4)
        return reply(0, true);
    // The tables of the type in hand change: only the triggers the configuration lists.
    CString const allowed = Name() + L"-AllowedTriggers";
    if (!pluvet::AllowedByList(allowed, words[0])) {
        pluvet::ReportRefusal(*this, L"SetTriggerParams", words[0], allowed);
        return reply(0, false);
    }
    int const trigger = instance.TriggerId(TriggerStr(words[0]));
    int const mode = instance.ModeId(TriggerStr(words[1]));
    if (trigger == -1 || mode == -1)
        return reply(0, false);
    float const start = TriggerFloat(words[2]);
    float const end = TriggerFloat(words[3]);
    if (start == end)
        return reply(0, false);
    float const step = words.size() > 4 ? TriggerFloat(words[4]) : 0.0f;
    int number = 1;
    if (words.size() > 5 && std::swscanf(TriggerStr(words[5]), L"%d", &number) != 1)
        number = 1;
    int const signal = words.size() > 6 ? instance.ApplicationSignalId(TriggerStr(words[6])) : -1;
    if (DebugVerbose())
        PrWin::Output(PrWin::CatDebugging, L"Trigger parameters for '%s', %d in %s", instance.TriggerName(trigger),
                      number, instance.ModeName(mode));
    auto record = instance.TriggerParam().find(QIdx3(mode, trigger, number));
    if (record == instance.TriggerParam().end()) {
        if (DebugVerbose())
            PrWin::Output(PrWin::CatDebugging, L" not found in TriggerParams Table!\n");
        return reply(0, false);
    }
    QVTriggerParams& interval = record->second;
    interval.Start = start;
    interval.Stop = end;
    if (interval.Direction == 2 || interval.Direction == 3)
        interval.Direction = end > start ? 2 : 3;
    if (step > 0.0f)
        interval.Step = step;
    if (signal != -1)
        interval.SignalId = signal;
    if (DebugVerbose())
        PrWin::Output(PrWin::CatDebugging, L" changed to [%5.2f -> %5.2f]\n", static_cast<double>(start),
                      static_cast<double>(end));
    return reply(1, false);
}

int CVyrDecoderPluginTriggerCtrl::ExtCmd(CString const& arguments) {
    if (arguments.Left(12) != L"ErrcodeList2")
        return 0;
    CString sub = arguments.Mid(13);
    sub.Trim();
    CResultShop* shop = CEvStoreServer<CResultShop>::Object().Store(-1);
    if (sub == L"Report" || sub == L"ReportL") {
        int codes[10] = {};
        if (shop != nullptr)
            shop->CopyBrisgocontrolErrcodes(codes, 10);
        CString text;
        for (int i = 0; i < 10; ++i) {
            CString code;
            code.Format(i == 0 ? L"%04d" : L",%04d", codes[i]);
            text += code;
        }
        ReplyText(text);
        return 1;
    }
    if (sub == L"Reset") {
        if (shop != nullptr)
            shop->ResetBrisgocontrolErrcodes();
        ReplyText(L"<R>Result: 1");
        return 1;
    }
    return -1;
}

// ---- sensor configuration ----

CVyrDecoderPluginSensorConfig::CVyrDecoderPluginSensorConfig() {
    SetDescription(L"SetSensorConfiguration\nSetSensorConfig\nSensorConfiguration");
    OfferDebugVerbose(true);
}

CVyrDecoderPluginSensorConfig::~CVyrDecoderPluginSensorConfig() {
    if (CCommandDispatcher* dispatcher = CommandDispatcher())
        dispatcher->RemoveClient(static_cast<CCommandDispatcherClient const*>(this));
}

void CVyrDecoderPluginSensorConfig::Create(CString const& name, CModule* parent) {
    CVyrDecoderPlugin::Create(name, parent);
    if (CCommandDispatcher* dispatcher = CommandDispatcher()) {
        dispatcher->AddClient(mcModifyCandidate, this,
                              AsCommandHandler(&CVyrDecoderPluginSensorConfig::OnModifyCandidate), UserIfName(),
                              nullptr);
        dispatcher->AddClient(mcRemoveCandidate, this,
                              AsCommandHandler(&CVyrDecoderPluginSensorConfig::OnRemoveCandidate), UserIfName(),
                              nullptr);
        dispatcher->AddClient(L"SetSensorConfig", this,
                              AsCommandHandler(&CVyrDecoderPluginSensorConfig::OnSetSensorConfig), UserIfName(),
                              nullptr);
    }
}

int CVyrDecoderPluginSensorConfig::DecodeCommand(CString const& command, CString const& arguments) {
    if (command != L"SetSensorConfiguration" && command != L"SetSensorConfig" && command != L"SensorConfiguration")
        return -1;
    // The next type's signal routing changes: only the configurations the configuration lists.
    CString const allowed = Name() + L"-AllowedConfigurations";
    if (!pluvet::AllowedByList(allowed, arguments)) {
        pluvet::ReportRefusal(*this, L"SetSensorConfiguration", arguments, allowed);
        ReplyNumber(0);
        return 1;
    }
    m_selected = arguments;
    CQtParamInstance& instance = ParamInstance();
    bool const known = !instance.Initialized() || instance.SensorConfigName().Idx(TriggerStr(arguments)) != -1;
    ReplyNumber(known ? 1 : 0);
    return 1;
}

long CVyrDecoderPluginSensorConfig::OnSetSensorConfig(unsigned long, void const*, wchar_t const* text, void const*) {
    return DecodeCommand(L"SetSensorConfig", text != nullptr ? CString(text) : CString());
}

long CVyrDecoderPluginSensorConfig::OnRemoveCandidate(unsigned long, void const*, wchar_t const*, void const*) {
    m_selected.Empty();
    return 0;
}

long CVyrDecoderPluginSensorConfig::OnModifyCandidate(unsigned long, void const*, wchar_t const*, void const*) {
    if (m_selected.IsEmpty())
        return 0;
    CQtParamInstance& instance = ParamInstance();
    int const id = instance.SensorConfigName().Idx(TriggerStr(m_selected));
    if (id == -1) {
        PrWin::Output(PrWin::CatCommunication, PrWin::StyleWarning,
                      L"Selected sensor configuration '%s' does not exist! Using tye default.", TriggerStr(m_selected));
        return 0;
    }
    std::vector<std::pair<int, int>> pairs;
    for (auto const& entry : instance.SensorConfiguration())
        if (entry.first.part[0] == id && entry.first.part[1] == 0)
            pairs.emplace_back(entry.second.MappedSignal, entry.first.part[2]);
    if (pairs.empty()) {
        PrWin::Output(PrWin::CatCommunication, PrWin::StyleWarning,
                      L"Selected sensor configuration '%s' has no entries! Using tye default.", TriggerStr(m_selected));
        return 0;
    }
    auto& dispatch = instance.SignalDispatch();
    dispatch.clear();
    for (auto const& [source, target] : pairs) {
        QVSignalDispatch record;
        record.DispatchTarget = target;
        if (!dispatch.insert({QIdx1(source), record}).second)
            PrWin::Output(PrWin::CatCommunication, PrWin::StyleWarning,
                          L"Selected sensor configuration '%s' multiple targets for signal '%s'.",
                          TriggerStr(m_selected), instance.ApplicationSignalName(source));
    }
    if (DebugVerbose()) {
        PrWin::Output(PrWin::CatDebugging, L"Selected sensor configuration %s:\n", TriggerStr(m_selected));
        for (auto const& entry : dispatch)
            PrWin::Output(PrWin::CatDebugging, L" \t%s [%d] --> %s [%d]\n",
                          instance.ApplicationSignalName(entry.first.part[0]), entry.first.part[0],
                          instance.ApplicationSignalName(entry.second.DispatchTarget), entry.second.DispatchTarget);
    }
    if (CCommandDispatcher* dispatcher = CommandDispatcher())
        dispatcher->ProcessCommand(mcAblaufsteuerKommando, 20, L"SensorConfiguration", TriggerStr(m_selected));
    return 0;
}

void CVyrDecoderPluginSensorConfig::OnPopupDialog() {
    CQtParamInstance& instance = ParamInstance();
    PrWin::Output(PrWin::CatInternal, L"SensorConfiguration table dump:\n");
    PrWin::Output(PrWin::CatInternal, L"Selected sensor configuratio: %s\n",
                  m_selected.IsEmpty() ? L"(Default)" : TriggerStr(m_selected));
    PrWin::Output(PrWin::CatInternal, L"Sensor Configuration Names:\n");
    for (auto const& entry : instance.SensorConfigName())
        PrWin::Output(PrWin::CatInternal, L"%d \t%s\n", entry.first.part[0], entry.second.name);
    PrWin::Output(PrWin::CatInternal, L"Sensor Configurations:\n");
    for (auto const& entry : instance.SensorConfiguration()) {
        int const source = entry.second.MappedSignal;
        int const target = entry.first.part[2];
        PrWin::Output(PrWin::CatInternal, L"Config Id %d: Tool %d, mapping %s [%d] --> %s [%d]\n", entry.first.part[0],
                      entry.first.part[1], instance.ApplicationSignalName(source), source,
                      instance.ApplicationSignalName(target), target);
    }
    PrWin::Output(PrWin::CatInternal, L"--- Sensor Configurations\n");
    CVyrDecoderPlugin::OnPopupDialog();
}
