// Any bytes as a measurement's archive, read by the four report-text boxes (the first byte
// chooses the measurement's kind and origin, the next four the reference's position) and each
// exported as an HTML page: the page is whole, and its only markup is the page's own.
#include "archive-presentation/data-boxes/DatenBoxBerichte.h"

#include "archive/DatenReferenz.h"
#include "archive/GtrExtraktor.h"
#include "archive/MessungReferenz.h"

#include "Bellcove/PrWin.h"
#include "file-services/UnicodeFile.h"

#include "platform/core/MessageBox.h"
#include "platform/core/fuzz/FuzzSupport.h"

#include <cstring>
#include <fstream>
#include <iterator>
#include <set>
#include <string>

namespace {

// Gives the boxes a fixed environment: colours are 0, there is no extractor and there are no
// display options, so a page depends on the input alone.
class Praesentation : public CDatenBoxUmgebung {
public:
    CGtrExtraktor* Extraktor() const override { return nullptr; }
    int Sortierung() const override { return 0; }
    CDarstellOptionen* DarstellOptionen() const override { return nullptr; }
    int Faerbungsmodus() const override { return 0; }
    int GruppenFarbe(int) const override { return 0; }
    int GruppenZweitfarbe(int) const override { return 0; }
    int TabellenFarbe(int) const override { return 0; }
    int LayoutFarbe(Layoutfarbe) const override { return 0; }
    // The reference is ignored: whichever measurement asks, the path is the one file holding the
    // input, so its bytes are read even when the origin or the position in the reference makes no
    // sense.
    bool ArchivNamenNennen(CMessungReferenz const*, CString& pfad) const override {
        pfad = archiv;
        return true;
    }
    CString archiv;
};

// The page's text from the UTF-16 file; every "<" opens one of the page's own tags and every
// "&" one of the escapes.
bool SeiteGeprueft(std::filesystem::path const& pfad) {
    std::ifstream datei(pfad, std::ios::binary);
    std::string const bytes((std::istreambuf_iterator<char>(datei)), std::istreambuf_iterator<char>());
    // The page must start with the little-endian byte order mark and hold whole 16-bit units. A
    // file of the mark alone passes here and fails at the final test for the closing tag.
    if (bytes.size() < 2 || bytes[0] != '\xff' || bytes[1] != '\xfe' || bytes.size() % 2 != 0)
        return false;
    std::u16string text;
    // The low byte comes first, so 3C 00 becomes "<". The casts through unsigned char keep bytes
    // from 0x80 up from being sign-extended into the high half.
    for (size_t i = 2; i + 1 < bytes.size(); i += 2)
        text += static_cast<char16_t>(static_cast<unsigned char>(bytes[i]) |
                                      (static_cast<unsigned char>(bytes[i + 1]) << 8));
    static std::set<std::u16string> const tags = {u"html", u"/html", u"head", u"/head", u"meta",   u"title", u"/title",
                                                  u"body", u"/body", u"h1",   u"/h1",   u"h2",     u"/h2",   u"h3",
                                                  u"/h3",  u"p",     u"/p",   u"table", u"/table", u"tr",    u"/tr",
                                                  u"td",   u"/td",   u"hr",   u"pre",   u"/pre"};
    static std::set<std::u16string> const escapes = {u"amp", u"lt", u"gt", u"quot", u"#39", u"apos"};
    for (size_t i = 0; i < text.size(); ++i) {
        // A lone ">" opens nothing and may stand in the text as it is.
        if (text[i] == u'>')
            continue;
        if (text[i] == u'<') {
            // The name ends at the first ">" or blank, so "<table border=1>" is looked up as
            // "table", while "<1>" from an unescaped serial number is refused.
            size_t const ende = text.find_first_of(u"> ", i);
            if (ende == std::u16string::npos || tags.count(text.substr(i + 1, ende - i - 1)) == 0)
                return false;
            // Goes on behind the closing bracket, so attributes are not read as text.
            i = text.find(u'>', i);
            if (i == std::u16string::npos)
                return false;
        } else if (text[i] == u'&') {
            // "&lt;" is looked up as "lt". An ampersand with no semicolon behind it, or with other
            // text before the next one, fails the page.
            size_t const ende = text.find(u';', i);
            if (ende == std::u16string::npos || escapes.count(text.substr(i + 1, ende - i - 1)) == 0)
                return false;
        }
    }
    // A page cut short fails here. The size is compared first because the subtraction would wrap
    // around on a shorter text.
    std::u16string const schluss = u"</html>\n";
    return text.size() >= schluss.size() && text.compare(text.size() - schluss.size(), schluss.size(), schluss) == 0;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // Five bytes go to the choices, so an input of exactly five bytes stands for an empty archive.
    if (size < 5 || size > 256 * 1024)
        return 0;
    // The static initialiser runs on the first input only, and the hooks then hold for the whole
    // process. Message boxes are answered with OK at once, since a waiting one would halt the run.
    static bool const stumm = [] {
        PrWin::InstallOutputHandler([](PrWin::Category, PrWin::Style, wchar_t const*) {});
        platform::SetMessageBoxHook([](CString const&, CString const&, UINT) { return IDOK; });
        return true;
    }();
    (void)stumm;
    uint32_t position = 0;
    // Copied bytewise because data + 1 need not be aligned for a 32-bit read.
    std::memcpy(&position, data + 1, 4);

    Praesentation praesentation;
    praesentation.archiv = CString(fuzz::WriteFile("input.mzq", data + 5, size - 5).c_str());
    CDatenBoxWurzel wurzel;
    // The root is its own root and carries the environment; each box made below points to it.
    wurzel.wurzel = &wurzel;
    wurzel.umgebung = &praesentation;
    CMessungReferenzSammlung sammlung;
    CMessungReferenz* messung = sammlung.NeueMessung();
    // The texts hold "<", ">", "&" and a quote on purpose: copied into the page unescaped, "S<1>&"
    // would be found as a foreign tag by SeiteGeprueft.
    messung->EigenschaftenSetzen(1700000000, L"S<1>&", L"T\"y\"", L"B", L"P", L"L");
    messung->SetzeQmr73Messung((data[0] & 1) != 0);
    messung->HerkunftSetzen((data[0] & 2) != 0 ? 3 : -1, 0, position);
    messung->FokusSetzen(true);
    CGtrExtraktor extraktor;
    if (!extraktor.Initialisieren(true))
        return 0;
    extraktor.ExceptionsWerfen((data[0] & 4) != 0);
    for (int untertyp : {12, 31, 13, 14}) {
        CDatenBoxBerichte box;
        box.Initialisieren(&sammlung, CDatenBox::TypBerichte, untertyp);
        box.wurzel = &wurzel;
        box.name = L"Bericht <&>";
        box.NeueReferenz(messung, position);
        // The shift leaves five bits and the mask keeps bits 0, 1 and 3 of them: a first byte of
        // 0xFF gives 31 & 0x2B = 11. The lower three bits of the byte are already spent on kind,
        // origin and exceptions.
        box.Extrahieren(&extraktor, (data[0] >> 3) & 0x2B);
        // The extractor is shared by the four boxes, so each must leave it closed, also after a
        // damaged archive or an exception.
        if (extraktor.IstOffen())
            std::abort();
        std::filesystem::path const seite = fuzz::ScratchFolder() / "seite.htm";
        CUnicodeFile datei(CUnicodeFile::CodingUtf16);
        if (!datei.CreateForWrite(CString(seite.c_str()), false))
            std::abort();
        if (!box.Exportieren(&datei, 1, 4))
            std::abort();
        // Closed before the check, which opens the file again by its path and needs all of the
        // text in it.
        datei.Close();
        if (!SeiteGeprueft(seite))
            std::abort();
    }
    return 0;
}
