// The PLC's arguments to the ratio, shift-test and retype dialects and the texts the centre's
// plug-ins read: the first byte chooses the reader, the rest is the text. Dialect lines reach a
// stub centre that accepts every code; an external-error list is entered whole or not at all; a
// built serial never exceeds its buffer.
#include "../tests/DecoderRig.h"

#include "command-centre/dialects/RetypeDialect.h"
#include "command-centre/dialects/ShiftTestDialects.h"
#include "command-centre/plugins/ExtErrorPlugin.h"
#include "command-centre/plugins/SerialPlugins.h"

#include "Bellcove/SeaBase.h"

#include "platform/core/fuzz/FuzzSupport.h"

#include <string>

namespace {

pluvettest::DecoderRig& DialectRig() {
    static bool const seas = [] {
        static CSeaBase base;
        return base.InitMemoryOnly();
    }();
    (void)seas;
    static pluvettest::DecoderRig rig([](pluvettest::DecoderRig& r) {
        r.Add<CVyrDecoderPluginUbersee>(*r.decoder, L"Ratio", L"Ratio");
        r.Add<CVyrDecoderPluginSgwEgw>(*r.decoder, L"Shift", L"Shift");
        r.Add<CVyrDecoderPluginRetype>(*r.decoder, L"Retype", L"Retype");
    });
    static bool const configured = [] {
        rig.centre.results = {{6, 2}, {13, 1}, {14, 1}, {24, 2}, {27, 1}, {8, 1}};
        CSeaBase::ApplicationSea()->LookupSetBool(L"RetypePlugin-SernrAendern", true, 0);
        CSeaBase::ApplicationSea()->LookupSetInt(L"RetypePlugin-SernrAendern", 3, 1);
        return true;
    }();
    (void)configured;
    return rig;
}

// Items of a list that are not empty after trimming.
size_t Items(std::wstring const& text) {
    size_t count = 0;
    size_t start = 0;
    while (start <= text.size()) {
        size_t end = text.find(L',', start);
        if (end == std::wstring::npos)
            end = text.size();
        CString item(text.substr(start, end - start).c_str());
        item.Trim();
        count += item.IsEmpty() ? 0 : 1;
        start = end + 1;
    }
    return count;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1 || size > 16 * 1024)
        return 0;
    pluvettest::DecoderRig& rig = DialectRig();
    std::wstring text;
    for (size_t i = 1; i < size; ++i)
        text += static_cast<wchar_t>(data[i]);
    // What the readers of a C string get: the text up to its first NUL.
    std::wstring const line(text.c_str());
    switch (data[0] % 3) {
    case 0: {
        rig.centre.calls.clear();
        rig.sink->replies.clear();
        rig.decoder->ProcessSerialCommand(static_cast<unsigned long>(text.size()), nullptr, text.c_str(), nullptr);
        FUZZ_CHECK(rig.sink->replies.size() <= 1);
        break;
    }
    case 1: {
        static CQtParamInstance instance;
        CCommandCenterPluginExtErrorJZ::Errors errors;
        bool const read = CCommandCenterPluginExtErrorJZ::ReadList(line.c_str(), instance.ExternalError(), errors);
        FUZZ_CHECK(read ? errors.size() == Items(line) : errors.empty());
        break;
    }
    default: {
        static CCommandCenterPluginAutoSerial serial;
        serial.Options().withPrefix = 1;
        serial.Options().prefix = CString(line.substr(0, line.size() / 2).c_str());
        serial.Options().format = static_cast<int>(data[0] % 4);
        serial.Options().counterDigits = static_cast<int>(data[0] % 9);
        FUZZ_CHECK(serial.BuildSerial(line.c_str(), -1).GetLength() <= CCommandCenterPluginAutoSerial::kSerialLimit);
        FUZZ_CHECK(
            CVyrDecoderPluginRetype::PatchSerial(line.c_str(), static_cast<int>(data[0]) - 100, L"XY").GetLength() >=
            static_cast<int>(line.size()));
        break;
    }
    }
    return 0;
}
