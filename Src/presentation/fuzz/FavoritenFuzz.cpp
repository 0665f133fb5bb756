// Any bytes as the favourites' registry values (one stored form a line): only entries with a
// label before their first "|" are taken, and each survives being stored and read again.
#include "presentation/engine/ProjektFavoriten.h"
#include "presentation/engine/ProjektFavoritenSammlung.h"

#include "platform/core/CodePage.h"
#include "platform/core/fuzz/FuzzSupport.h"

#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > 64 * 1024)
        return 0;
    std::wstring const text = platform::Utf8ToWide(std::string_view(reinterpret_cast<char const*>(data), size));
    CProjektFavoritenSammlung read;
    size_t start = 0;
    while (start <= text.size()) {
        size_t end = text.find(L'\n', start);
        if (end == std::wstring::npos)
            end = text.size();
        read.EintragEinlesen(CString(text.substr(start, end - start).c_str()));
        start = end + 1;
    }
    CProjektFavoritenSammlung again;
    for (auto const& [label, path] : read.Eintraege()) {
        FUZZ_CHECK(!label.IsEmpty());
        FUZZ_CHECK(label.Find(L'|') < 0);
        FUZZ_CHECK(read.PfadZuBezeichnung(label) == path);
        FUZZ_CHECK(read.PfadZuBezeichnung(read.BezeichnungZuPfad(path)) == path);
        again.EintragEinlesen(label + L"|" + path);
        // The entry dialog's check leaves a label that can be stored.
        CProjektFavoriten::Eintrag entry;
        entry.bezeichnung = label + L"|x";
        entry.pfad = path;
        if (CProjektFavoriten::EintragPruefen(entry) == 0)
            FUZZ_CHECK(entry.bezeichnung.Find(L'|') < 0);
    }
    FUZZ_CHECK(again.Eintraege() == read.Eintraege());
    return 0;
}
