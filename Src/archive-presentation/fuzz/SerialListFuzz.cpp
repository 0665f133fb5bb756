// Any text as a list of serial numbers or defect codes: the entries are the maximal runs between
// delimiters (none empty, none holding a delimiter, together the text without its delimiters);
// the statements made of them hold placeholders only (their texts are those of any list with as
// many distinct entries) and bind exactly the distinct entries; the bound of the list is kept.
#include "archive-presentation/data-queries/DirektAbfrage.h"

#include "platform/core/CodePage.h"

#include <cstdint>
#include <cstdlib>
#include <set>
#include <string>
#include <vector>

namespace {

// Aborts instead of using assert, so the checks also work in builds with NDEBUG.
void Pruefen(bool bedingung) {
    if (!bedingung)
        std::abort();
}

// The lists differ in the blank only: it separates defect codes but belongs to a serial number. "A
// 1,B" is two serial numbers, "A 1" and "B", but three entries as codes.
std::wstring Trenner(direkt_abfrage::Liste art) {
    return art == direkt_abfrage::Liste::Fehlercodes ? std::wstring(L",; \t\r\n") : std::wstring(L",;\t\r\n");
}

// Works out the expected entries character by character, compares them with what Eintraege gives,
// and then checks the statements built from those entries.
void Liste(const std::wstring& text, direkt_abfrage::Liste art) {
    const std::wstring trenner = Trenner(art);
    const std::vector<std::wstring> eintraege = direkt_abfrage::Eintraege(text, art);
    std::wstring ohneTrenner, zusammen;
    size_t anfaenge = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        const bool istTrenner = trenner.find(text[i]) != std::wstring::npos;
        if (!istTrenner) {
            ohneTrenner += text[i];
            // An entry starts at a character that is no delimiter and has the start of the text or
            // a delimiter before it: ",,a;b" has two starts.
            if (i == 0 || trenner.find(text[i - 1]) != std::wstring::npos)
                ++anfaenge;
        }
    }
    for (const std::wstring& eintrag : eintraege) {
        Pruefen(!eintrag.empty());
        Pruefen(eintrag.find_first_of(trenner) == std::wstring::npos);
        zusammen += (zusammen.empty() ? L"" : L",") + eintrag;
    }
    // Catches a run split in two, such as "ab" read as "a" and "b", which the comparison of the
    // joined texts below cannot notice.
    Pruefen(eintraege.size() == anfaenge);
    std::wstring ohneKomma;
    for (const std::wstring& eintrag : eintraege)
        ohneKomma += eintrag;
    // Catches characters that were lost, changed or put in another order.
    Pruefen(ohneKomma == ohneTrenner);
    // The condition's length: head, each entry in its quoted term, separators, closing parenthesis.
    const bool codes = art == direkt_abfrage::Liste::Fehlercodes;
    // Repeated entries count each time. Serial numbers "A" and "B2" give 20 + 3 + 5 = 28, codes
    // "7" and "12" give 165 + 33 + 38 = 236. The list fits only while the sum is below kGroesse,
    // not at it.
    size_t bedingung = (codes ? 164 : 19) + 1;
    for (size_t i = 0; i < eintraege.size(); ++i)
        bedingung += eintraege[i].size() + (codes ? 32 : 2) + (i > 0 ? (codes ? 4 : 1) : 0);
    Pruefen(direkt_abfrage::PasstInSchranke(eintraege, art) == (bedingung < CBegrenzterText::kGroesse));

    direkt_abfrage::CTabellenNamen namen;
    namen.ziel = L"DSQD20261221190000_1a2b3c4d_4711";
    namen.zielSpalte = L"Ident";
    namen.aktuell = L"Aktuell20261221190000_1a2b3c4d_4711";
    namen.aktuellSpalte = L"Ident";
    // The set drops repetitions: "A,A,B" has to bind two values, not three.
    const std::set<std::wstring> verschieden(eintraege.begin(), eintraege.end());
    if (art == direkt_abfrage::Liste::Seriennummern) {
        std::vector<std::wstring> platzhalter;
        for (size_t i = 0; i < verschieden.size(); ++i)
            platzhalter.push_back(L"x" + std::to_wstring(i));
        const auto anweisungen = direkt_abfrage::SeriennummernAnweisungen(namen, eintraege);
        // The second list shares only the number of distinct entries with the first. Equal
        // statement texts therefore show that no entry got into a text and that repetitions do not
        // change it.
        const auto vergleich = direkt_abfrage::SeriennummernAnweisungen(namen, platzhalter);
        Pruefen(anweisungen.size() == vergleich.size());
        std::set<std::wstring> gebunden;
        for (size_t i = 0; i < anweisungen.size(); ++i) {
            Pruefen(anweisungen[i].text == vergleich[i].text);
            for (const auto& wert : anweisungen[i].werte)
                gebunden.insert(wert.ToText());
        }
        // Equality of the sets works both ways: no entry is left unbound, and nothing else, such
        // as a table name, is bound.
        Pruefen(gebunden == verschieden);
    } else {
        std::vector<long> codes;
        std::wstring falsch;
        // An entry that is no valid code stops the conversion. The one reported must come from the
        // list, and there are no statements to check then.
        if (!direkt_abfrage::Fehlercodes(eintraege, codes, falsch)) {
            Pruefen(verschieden.count(falsch) == 1);
            return;
        }
        Pruefen(codes.size() == eintraege.size());
        for (size_t i = 0; i < codes.size(); ++i) {
            // Reading index 0 is allowed because empty entries were ruled out above. The plus is
            // cut off since to_wstring writes none: "+12" is compared as "12", while "007" matches
            // only through wcstol.
            const std::wstring ohnePlus = eintraege[i][0] == L'+' ? eintraege[i].substr(1) : eintraege[i];
            // The number reads back as the entry, leading zeros and a minus zero aside.
            Pruefen(std::to_wstring(codes[i]) == ohnePlus || std::wcstol(ohnePlus.c_str(), nullptr, 10) == codes[i]);
        }
        const std::set<long> verschiedeneCodes(codes.begin(), codes.end());
        std::vector<long> andere;
        // Counted by distinct codes, not distinct entries: "7,007" are two texts but one code, so
        // the comparison list is just 0.
        for (size_t i = 0; i < verschiedeneCodes.size(); ++i)
            andere.push_back(static_cast<long>(i));
        const auto anweisungen = direkt_abfrage::FehlercodeAnweisungen(namen, codes);
        const auto vergleich = direkt_abfrage::FehlercodeAnweisungen(namen, andere);
        Pruefen(anweisungen.size() == vergleich.size());
        std::set<long> gebunden;
        for (size_t i = 0; i < anweisungen.size(); ++i) {
            Pruefen(anweisungen[i].text == vergleich[i].text);
            for (const auto& wert : anweisungen[i].werte) {
                int64_t zahl = 0;
                Pruefen(wert.IsInteger() && wert.ToInt64(zahl));
                gebunden.insert(static_cast<long>(zahl));
            }
        }
        Pruefen(gebunden == verschiedeneCodes);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // The limit is in bytes and applies before the conversion.
    if (size > 40000)
        return 0;
    const std::wstring text = platform::Utf8ToWide(std::string(reinterpret_cast<const char*>(data), size));
    // The same text goes through both kinds, so each input also tests the different handling of
    // the blank.
    Liste(text, direkt_abfrage::Liste::Seriennummern);
    Liste(text, direkt_abfrage::Liste::Fehlercodes);
    return 0;
}
