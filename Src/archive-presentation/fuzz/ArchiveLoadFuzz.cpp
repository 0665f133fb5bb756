// Any bytes as an archive loaded into the presentation: whatever is read lies inside the file,
// belongs to the archive, and a second load of the same file reads nothing new.
#include "archive-presentation/presentation/GtrArPrArchive.h"
#include "archive-presentation/presentation/GtrArchivPresent.h"

#include "archive/MessungReferenz.h"

#include "Bellcove/PrWin.h"
#include "Bellcove/ResourceSea.h"

#include "platform/core/MessageBox.h"
#include "platform/core/fuzz/FuzzSupport.h"
#include "platform/secrets/SealedSecret.h"

#include <filesystem>

namespace {

struct Stille {
    Stille() {
        PrWin::InstallOutputHandler([](PrWin::Category, PrWin::Style, wchar_t const*) {});
        platform::SetMessageBoxHook(
            [](CString const&, CString const&, UINT type) { return platform::DefaultMessageBoxAnswer(type); });
        // The module's database page seals its first connection's login.
        platform::secrets::SetKeyFile((fuzz::ScratchFolder() / "secret.key").wstring());
    }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static Stille const stille;
    if (size > 256 * 1024)
        return 0;
    std::filesystem::path const file = fuzz::WriteFile("input.mzq", data, size);
    CString const path(file.c_str());
    CResourceSea sea;
    CGtrArchivPresent modul;
    modul.AttachApplicationSea(&sea, CString(file.parent_path().c_str()));
    modul.Create(L"ArchivPresent", nullptr);
    CGtrArPrArchive& seite = *modul.ArchivSeite();

    bool const geladen = seite.ArchivEinlesen(path, true, nullptr);
    CMessungReferenzSammlung const& messungen = *modul.Messungen();
    unsigned const anzahl = messungen.Anzahl();
    FUZZ_CHECK(geladen == (anzahl > 0));
    FUZZ_CHECK(seite.AnzahlArchive() == (geladen ? 1 : 0));
    for (unsigned i = 0; i < anzahl; ++i) {
        FUZZ_CHECK(messungen.Messung(i)->ArchivId() == 0);
        FUZZ_CHECK(messungen.Messung(i)->StartImFile() < size);
    }
    FUZZ_CHECK(!seite.ArchivEinlesen(path, true, nullptr));
    FUZZ_CHECK(messungen.Anzahl() == anzahl);
    FUZZ_CHECK(modul.ArchivLaden(path, false));
    FUZZ_CHECK(messungen.Anzahl() == 0);
    return 0;
}
