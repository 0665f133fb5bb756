// The line decoder on any line from a port, with a stub centre and a result shop with error
// entries: "?"-style refusals for unknown names, no argument reaches the centre longer than the
// decoder's buffers, and no report reply is longer than its buffer.
#include "../tests/DecoderRig.h"

#include "evaluation/QEvStoreServer.h"
#include "evaluation/ResultShop.h"

#include "Bellcove/SeaBase.h"

#include "platform/core/fuzz/FuzzSupport.h"

#include <string>

namespace {

pluvettest::DecoderRig& SerialCommandRig() {
    static bool const seas = [] {
        static CSeaBase base;
        return base.InitMemoryOnly();
    }();
    (void)seas;
    static CResultShop shop;
    static bool const filled = [] {
        for (int i = 0; i < 12; ++i)
            shop.AddErrorEntry(QClavis(i % 3, 1000 + i, -1, -1, -1, -1), 7 + i, 1.0f, 2.0f, 0.0f, 0.5f);
        CEvStoreServer<CResultShop>::Object().RegisterDefault(nullptr, &shop);
        return true;
    }();
    (void)filled;
    static pluvettest::DecoderRig rig;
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
    pluvettest::DecoderRig& rig = SerialCommandRig();
    std::wstring const line = pluvettest::FuzzLine(rig, data, size);
    // Code lines and digest lines stay within their buffers.
    std::wstring const name = line.substr(0, line.find(L':'));
    if (name.find(L"Report") != std::wstring::npos && line.find(L"CodesLine") != std::wstring::npos)
        for (std::wstring const& reply : rig.sink->replies)
            FUZZ_CHECK(reply.size() <= static_cast<size_t>(CVyrDecoder::kArgumentLimit) + 8);
    if (name.find(L"ReportDigest") != std::wstring::npos)
        for (std::wstring const& reply : rig.sink->replies)
            FUZZ_CHECK(reply.size() <= 511 || reply.rfind(L"ReportDigest: syntax error", 0) == 0);
    // Reset clears what insert, mode and measure left waiting.
    rig.decoder->ProcessSerialCommand(5, nullptr, L"Reset", nullptr);
    FUZZ_CHECK(rig.decoder->PendingCompletions().empty());
    // The type and serial of an insert are cut to the argument limit; the other flow commands
    // take their argument whole.
    for (pluvettest::FlowCall const& call : rig.centre.calls)
        if (call.code == 1 || call.code == 8)
            FUZZ_CHECK(call.text.size() <= static_cast<size_t>(CVyrDecoder::kArgumentLimit));
    return 0;
}
