// The fieldbus text port over hostile command stretches and replies: the first bytes choose the
// stretches (any start, length and mode, refused or not), then each cycle the card shows the
// next stretch of the input, and some cycles bring a reply. Nothing may crash, the port may ask
// the card only for the stretches it was given, and it never writes beyond them.
#include "io-backends/common/FieldbusPortModule.h"

#include "Bellcove/ResourceEntry.h"
#include "Bellcove/ResourceSea.h"
#include "Bellcove/SeaBase.h"

#include "platform/core/fuzz/FuzzSupport.h"

#include <algorithm>
#include <string>

namespace {

void Setup() {
    static CSeaBase* const seas = [] {
        auto* made = new CSeaBase;
        made->InitMemoryOnly();
        return made;
    }();
    static_cast<void>(seas);
}

// A card that shows the fuzz data as its input area and checks every exchange.
class FuzzCard : public CFieldbusCardDriver {
public:
    int OpenBoard(int board) override { return board == 0 ? 0 : -1; }
    int CloseBoard(int) override { return 0; }
    int Exchange(unsigned, unsigned char const* output, int outputLength, int outputStart, unsigned char* input,
                 int inputLength, int inputStart) override {
        FUZZ_CHECK(inputLength == expectedInput && outputLength == expectedOutput);
        FUZZ_CHECK(inputStart >= 0 && outputStart >= 0);
        for (int i = 0; i < inputLength; ++i)
            input[i] = position < size ? data[position++] : 0;
        written.assign(reinterpret_cast<char const*>(output), static_cast<std::size_t>(outputLength));
        return 0;
    }
    uint8_t const* data = nullptr;
    std::size_t size = 0;
    std::size_t position = 0;
    int expectedInput = 0;
    int expectedOutput = 0;
    std::string written;
};

class CFuzzPort : public CFieldbusPortModule {
public:
    FuzzCard card;

protected:
    CFieldbusCardDriver& CardDriver() override { return card; }
    wchar_t const* ClassLabel() const override { return L"CFuzzPort"; }
};

void SetLine(wchar_t const* key, CString const& values) {
    CResourceEntry* entry = nullptr;
    CSeaBase::ApplicationSea()->LookupEntry(entry, lookup::read, key);
    entry->SetSeaLine(values.GetString());
}

int Signed16(uint8_t const* bytes) { return static_cast<int16_t>(bytes[0] | (bytes[1] << 8)); }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 9 || size > 64 * 1024)
        return 0;
    Setup();
    CString input;
    input.Format(L"%d %d %d", Signed16(data), Signed16(data + 2), data[8] & 1);
    CString output;
    output.Format(L"%d %d %d", Signed16(data + 4), Signed16(data + 6), (data[8] >> 1) & 1);
    SetLine(L"Port-InputPars", input);
    SetLine(L"Port-OutputPars", output);
    CFuzzPort port;
    port.card.data = data + 9;
    port.card.size = size - 9;
    port.Create(L"Port", nullptr);
    port.PostCreate();
    port.card.expectedInput = port.m_inputLength;
    port.card.expectedOutput = port.m_outputLength;
    for (int cycle = 0; cycle < 64 && port.card.position < port.card.size; ++cycle) {
        if (port.card.data[port.card.position] == 0xA5) {
            std::size_t const n = std::min<std::size_t>(port.card.size - port.card.position, 300);
            std::wstring reply(n, L'r');
            for (std::size_t i = 0; i < n; ++i)
                reply[i] = static_cast<wchar_t>(port.card.data[port.card.position + i] | 0x20);
            port.OnInputKabel(0, reply.c_str(), nullptr, nullptr);
        }
        port.RegularCall();
    }
    return 0;
}
