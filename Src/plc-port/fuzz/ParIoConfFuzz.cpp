// The process image's configuration on any "ParIoConf.sea": lengths stay bounded, and every area
// that the identifiers name and that lies in the image reads back what was written to it, by
// WriteArea and by an "AREA" line of the input wire (zeros behind a short text).
#include "plc-port/BufferManager.h"

#include "module-framework/CommandDispatcher.h"

#include "Bellcove/ResourceList.h"
#include "Bellcove/ResourceSea.h"
#include "Bellcove/SeaBase.h"

#include "platform/core/fuzz/FuzzSupport.h"

#include <string>
#include <vector>

namespace {

// The store in memory, made once for the whole run.
void Seas() {
    static CSeaBase* const seas = [] {
        auto* made = new CSeaBase;
        made->InitMemoryOnly();
        return made;
    }();
    static_cast<void>(seas);
}

void CheckArea(CBufferManager& image, CString const& name, int length) {
    CPoint const point = image.RetrieveByteBit(name);
    int const address = static_cast<int>(point.x);
    long long const first = address < 0 ? -static_cast<long long>(address) : address;
    int const image_length = address > 0 ? image.InputLength() : image.OutputLength();
    if (point.y != -length || address == 0 || first + length - 1 > image_length)
        return;
    std::vector<char> written(static_cast<std::size_t>(length));
    for (int i = 0; i < length; ++i)
        written[static_cast<std::size_t>(i)] = static_cast<char>(i * 37 + 11);
    image.WriteArea(address, length, written.data());
    std::vector<char> read(static_cast<std::size_t>(length), 0);
    image.ReadArea(address, length, read.data());
    FUZZ_CHECK(read == written);
    CString const line = L"AREA " + name + L" AB";
    image.OnInputKabel(0, line.GetString(), nullptr, nullptr);
    image.ReadArea(address, length, read.data());
    FUZZ_CHECK(read[0] == 'A');
    FUZZ_CHECK(length < 2 || read[1] == 'B');
    for (int i = 2; i < length; ++i)
        FUZZ_CHECK(read[static_cast<std::size_t>(i)] == 0);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > 16 * 1024)
        return 0;
    Seas();
    std::filesystem::path const file = fuzz::WriteFile("ParIoConf.sea", data, size);
    CSeaBase::ApplicationSea()->LookupSetString(L"Image-ParIoFile", CString(file.c_str()));
    CCommandDispatcher dispatcher;
    {
        CModule root;
        root.ConnectCommandDispatcher(&dispatcher);
        root.Create(L"Root", nullptr);
        auto* image = new CBufferManager;
        image->Create(L"Image", &root);
        root.AddModule(image);
        try {
            image->PostCreate();
        } catch (CResourceSeaException const&) {
            return 0;
        }
        FUZZ_CHECK(image->InputLength() >= 0 && image->InputLength() <= 8192);
        FUZZ_CHECK(image->OutputLength() >= 0 && image->OutputLength() <= 8192);
        CResourceList identifiers(image->ConfigurationSea(), L"Image_Identifier");
        for (bool more = identifiers.GotoHead(); more; more = identifiers.GotoNext()) {
            CResourceEntry* line = identifiers.GetCurrentLine();
            // A length is written negative; the reader lets any int through, the most negative too.
            int const written = line->GetInt(1);
            if (written <= -2 && written >= -4096)
                CheckArea(*image, line->GetString(2), -written);
            // The input wire's lines on any name, whatever its address and length.
            for (wchar_t const* kind : {L"AREA ", L"BYTE ", L"BIT ", L"BCD "}) {
                CString const wire = kind + line->GetString(2) + L" 12";
                image->OnInputKabel(0, wire.GetString(), nullptr, nullptr);
            }
        }
    }
    return 0;
}
