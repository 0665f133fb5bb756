// The barcode decoder on any code from the scanner, in every operating mode, with expression
// lists that branch: no code reaches the centre longer than the code limit, and the scan state
// stays one of its five values.
#include "../tests/DecoderRig.h"

#include "command-centre/drivers/BarcodeScannerDecoder.h"

#include "Bellcove/SeaBase.h"

#include "platform/core/fuzz/FuzzSupport.h"

#include <string>

namespace {

// The base is static and set up first because the list lines below go into its application sea.
// The stub centre is registered for flow-control commands before the decoder is added, so each
// code the decoder issues lands in centre.calls.
struct BarcodeFuzzRig {
    BarcodeFuzzRig() {
        static CSeaBase base;
        base.InitMemoryOnly();
        CResourceSea* application = CSeaBase::ApplicationSea();
        // In each pair of patterns the parentheses enclose a different part of one code: for
        // SN42TAB the first captures 42 and the second AB.
        application->AddListLine(L"Possible-Serials", L"\"SN([0-9]{1,8})T[A-Z]*\"");
        application->AddListLine(L"Possible-Types", L"\"SN[0-9]{1,8}T([A-Z]*)\"");
        application->AddListLine(L"Possible-SecondSerials", L"\"CS([0-9]+)-.*\"");
        application->AddListLine(L"Possible-SecondTypes", L"\"CS[0-9]+-(.*)\"");
        application->AddListLine(L"Possible-Serials-Structure", L"\"(ST)+.*\"");
        root.ConnectCommandDispatcher(&dispatcher);
        root.Create(L"Root", nullptr);
        dispatcher.AddClient(mcAblaufsteuerKommando, &centre, AsCommandHandler(&pluvettest::StubCentre::OnCommand),
                             L"stub", nullptr);
        decoder = pluvettest::AddModule<CBarcodeScannerDecoder>(root, L"Scanner", L"Scanner");
        decoder->Slot(0).barcode = L"ERR";
        decoder->Slot(0).code = 5;
    }
    CCommandDispatcher dispatcher;
    CModule root;
    pluvettest::StubCentre centre;
    CBarcodeScannerDecoder* decoder = nullptr;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1 || size > 16 * 1024)
        return 0;
    // The rig lives across inputs, so the scan state one code leaves is where the next begins;
    // only the recorded calls are cleared.
    static BarcodeFuzzRig rig;
    // One byte sets three choices. For 0x83 (131) the mode is 131 % 6 = 5, the start option 21 % 3
    // = 0, and the set top bit makes code 6 answer 2.
    rig.decoder->SetOperatingMode(data[0] % 6);
    rig.decoder->SetStartOption((data[0] / 6) % 3);
    rig.centre.results[6] = data[0] & 0x80 ? 2 : 1;
    std::wstring code;
    for (size_t i = 1; i < size; ++i)
        code += static_cast<wchar_t>(data[i]);
    rig.centre.calls.clear();
    rig.decoder->OnCode(0, nullptr, code.c_str(), nullptr);
    for (pluvettest::FlowCall const& call : rig.centre.calls)
        FUZZ_CHECK(call.text.size() <= static_cast<size_t>(CBarcodeScannerDecoder::kCodeLimit) * 2 + 16);
    int const state = rig.decoder->ScanState();
    FUZZ_CHECK(state == 0 || state == 1 || state == 2 || state == 3 || state == 12);
    return 0;
}
