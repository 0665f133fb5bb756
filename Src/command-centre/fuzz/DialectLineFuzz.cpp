// The line decoder with every bench dialect below it, on any line from a port: no dialect reply
// of the keyword protocol exceeds its 499 characters, set-data records give the centre only
// digit lists, and nothing a peer sends reaches a sea entry that no setting lists. The outside
// partner's request line of the result string goes the same way.
#include "../tests/DecoderRig.h"

#include "command-centre/dialects/DummyCommandsDialect.h"
#include "command-centre/dialects/ExtErrorDialect.h"
#include "command-centre/dialects/GetValuesDialect.h"
#include "command-centre/dialects/ModeTranslateDialect.h"
#include "command-centre/dialects/QltDialect.h"
#include "command-centre/dialects/StorageSchemeDialect.h"
#include "command-centre/dialects/TervanDialect.h"
#include "command-centre/dialects/TriggerSensorDialects.h"
#include "command-centre/dialects/VyrCtrlDialect.h"
#include "command-centre/drivers/ExtResultString.h"

#include "evaluation/QEvStoreServer.h"
#include "evaluation/QEvValueStore.h"

#include "Bellcove/SeaBase.h"

#include "platform/core/fuzz/FuzzSupport.h"

#include <string>

namespace {

// Builds the shared rig on the first call and returns the same one afterwards. The statics
// initialise in the order written: settings and value store exist before the dialects are created,
// and the answers are set last because they need the finished rig.
pluvettest::DecoderRig& DialectRig() {
    static bool const seas = [] {
        static CSeaBase base;
        if (!base.InitMemoryOnly())
            return false;
        CResourceSea* application = CSeaBase::ApplicationSea();
        // Each list setting names one permitted entry, so a line can hit a listed name as well as
        // miss it. PlatformName is the one resource key listed here, and its value Bench is what
        // the LookupResource check expects back.
        application->LookupSetString(L"Values-LookupResourceKeys", L"PlatformName", 0);
        application->LookupSetString(L"Values-SetValueNames", L"Noise", 0);
        application->LookupSetString(L"Trig-AllowedTriggers", L"Run1", 0);
        application->LookupSetString(L"Sensor-AllowedConfigurations", L"Rig1", 0);
        application->LookupSetString(L"PlatformName", L"Bench", 0);
        application->LookupSetString(L"Result_Cmd", L"RESULT?", 0);
        application->LookupSetInt(L"QltAnzFehler", 4, 0);
        application->LookupSetInt(L"QltFehlerstellen", 3, 0);
        application->AddListLine(L"QltSD-Data-Format", L"3 5 2 0 Plc Temp N");
        application->AddListLine(L"QltSD-Data-Format", L"9 4 1 1 Plc Force N");
        application->AddListLine(L"VyrDecoderDummyCommands", L"Milestone 1");
        application->AddListLine(L"VyrDecoderDummyModeReplacement", L"Bench1 ModeA");
        return true;
    }();
    (void)seas;
    static CQEvValueStore values;
    // The store is registered by address, so it is static and outlives each input.
    static bool const registered = CEvStoreServer<CQEvValueStore>::Object().RegisterDefault(nullptr, &values);
    (void)registered;
    static pluvettest::DecoderRig rig([](pluvettest::DecoderRig& r) {
        r.Add<CVyrDecoderPluginModeTranslate>(*r.decoder, L"Translate", L"Translate");
        r.Add<CVyrDecoderPluginTervan>(*r.decoder, L"Tervan", L"Tervan");
        r.Add<CVyrDecoderPluginGetValues>(*r.decoder, L"Values", L"Values");
        r.Add<CVyrDecoderPluginQLT>(*r.decoder, L"Qlt", L"Qlt");
        r.Add<CVyrDecoderPluginSpeicherStrategie>(*r.decoder, L"Scheme", L"Scheme");
        r.Add<CVyrDecoderPluginTriggerCtrl>(*r.decoder, L"Trig", L"Trig");
        r.Add<CVyrDecoderPluginSensorConfig>(*r.decoder, L"Sensor", L"Sensor");
        r.Add<CVyrDecoderPluginDummyCommands>(*r.decoder, L"Dummy", L"Dummy");
        r.Add<CVyrDecoderPluginVyrCtrl>(*r.decoder, L"VyrCtrl", L"VyrCtrl");
        r.Add<CVyrDecoderPluginExtError>(*r.decoder, L"ExtErr", L"ExtErr");
        // The result string hangs below the root, not below the decoder like the dialects; the
        // fuzz function feeds it directly.
        r.Add<CExtResultString>(r.root, L"Result", L"Result");
    });
    static bool const configured = [] {
        pluvettest::AnswerEveryCode(rig.centre);
        return true;
    }();
    (void)configured;
    return rig;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > 64 * 1024)
        return 0;
    pluvettest::DecoderRig& rig = DialectRig();
    std::wstring const line = pluvettest::FuzzLine(rig, data, size);
    // The name is the text before the first colon, or the whole line when there is none, less one
    // leading #. So "#SD:1,2" gives SD.
    std::wstring name = line.substr(0, line.find(L':'));
    if (!name.empty() && name[0] == L'#')
        name.erase(0, 1);
    // Capitals and the digit 4 alone make a keyword name: SD counts, while LookupResource fails on
    // its small letters and escapes the length limit.
    bool const keyword = !name.empty() && name.find_first_not_of(L"ABCDEFGHIJKLMNOPQRSTUVWXYZ4") == std::wstring::npos;
    // The report request answers with the decoder's own texts.
    if (keyword && name != L"BERICHT")
        for (std::wstring const& reply : rig.sink->replies)
            FUZZ_CHECK(reply.size() <= static_cast<size_t>(CVyrDecoderPluginTervan::kReplyLimit));
    // Calls with another code pass untested. With code 25 the text may hold digits, commas, signs,
    // blanks and tabs, and an empty text passes too.
    if (name == L"SD")
        for (pluvettest::FlowCall const& call : rig.centre.calls)
            FUZZ_CHECK(call.code != 25 || call.text.find_first_not_of(L"0123456789,+- \t") == std::wstring::npos);
    // The allowed replies are 0, a single blank, and the listed value with or without quotes. A
    // different text would mean that an unlisted entry was read.
    if (name == L"LookupResource")
        for (std::wstring const& reply : rig.sink->replies)
            FUZZ_CHECK(reply == L"0" || reply == L"\"Bench\"" || reply == L"Bench" || reply == L" ");
    // Only the request text itself makes a reply wait.
    if (auto* result = static_cast<CExtResultString*>(rig.root.FindModuleByName(L"Result"))) {
        // The module survives from input to input, so a reply may already be pending. Hence the
        // state is compared with the one before the call, not with false.
        bool const before = result->ReplyPending();
        result->OnInput(0, nullptr, line.c_str(), nullptr);
        FUZZ_CHECK(result->ReplyPending() == before || line.find(L"RESULT?") != std::wstring::npos);
    }
    // The rig is reused, so the reset keeps a command left waiting by this line from affecting the
    // next input. The 5 is the length of the text.
    rig.decoder->ProcessSerialCommand(5, nullptr, L"Reset", nullptr);
    return 0;
}
