/*
 * Runs the archive presentation module against freshly written archives and records the message
 * boxes it raises. The constructor puts the box hook and German texts in place, SetUp has a Python
 * script write the archives and reads their catalogue, and Machen then builds the module on the
 * test's own dispatcher and sea. Seriennummern reads the module's collection, so Machen must have
 * run before it.
 */
#include "PraesentationTestSupport.h"

#include "PellionTestSupport.h"

#include "archive/MessungReferenz.h"

#include "platform/core/UiLanguage.h"
#include "platform/testing/Processes.h"

#include <algorithm>
#include <fstream>
#include <sstream>

namespace pelliontest {

// Keeps empty fields: "a,,b" gives three parts and "" gives none.
std::vector<std::string> Aufteilen(std::string const& text, char trenner) {
    std::vector<std::string> teile;
    if (text.empty())
        return teile;
    std::string teil;
    std::istringstream in(text);
    while (std::getline(in, teil, trenner))
        teile.push_back(teil);
    // getline yields no last empty part after a closing separator, so "a," would lose its second
    // field without this.
    if (!text.empty() && text.back() == trenner)
        teile.emplace_back();
    return teile;
}

std::map<std::string, std::vector<std::vector<std::string>>> ArchivKatalog(std::string const& ordner) {
    std::map<std::string, std::vector<std::vector<std::string>>> katalog;
    std::ifstream in(ordner + "/catalogue.txt");
    std::string zeile;
    while (std::getline(in, zeile)) {
        std::vector<std::string> felder = Aufteilen(zeile, '\t');
        // Blank lines hold no kind and are skipped.
        if (felder.empty())
            continue;
        std::string const art = felder.front();
        felder.erase(felder.begin());
        katalog[art].push_back(felder);
    }
    return katalog;
}

PraesentationTest::PraesentationTest() {
    // Queued answers are used up in order, one per box; with the queue empty the box gets its
    // default answer.
    m_vorher = platform::SetMessageBoxHook([this](CString const& text, CString const&, UINT typ) {
        m_boxen.push_back({text.GetString(), typ});
        if (!m_antworten.empty()) {
            int const antwort = m_antworten.front();
            m_antworten.pop_front();
            return antwort;
        }
        return platform::DefaultMessageBoxAnswer(typ);
    });
    SetThreadUILanguage(MAKELANGID(LANG_GERMAN, SUBLANG_DEFAULT));
}

PraesentationTest::~PraesentationTest() {
    // The module goes first, so that boxes raised while it is torn down still reach the hook,
    // which uses this object's members.
    m_modul.reset();
    platform::SetMessageBoxHook(m_vorher);
    SetThreadUILanguage(0x0400);
}

void PraesentationTest::SetUp() {
    std::string ausgabe;
    std::string const befehl = "/usr/bin/python3 " + platform::testing::ShellQuoted(TestDaten("make_archives.py")) +
                               " " + platform::testing::ShellQuoted(m_ordner.Path().string());
    ASSERT_EQ(platform::testing::RunCommand(befehl, ausgabe), 0) << ausgabe;
    m_katalog = ArchivKatalog(m_ordner.Path().string());
    // The index operator adds an empty entry for a missing kind, so a missing catalogue fails here
    // too.
    ASSERT_FALSE(m_katalog["archive"].empty());
}

void PraesentationTest::Machen() {
    m_modul = std::make_unique<CGtrArchivPresent>();
    m_modul->ConnectCommandDispatcher(&m_dispatcher);
    m_modul->AttachApplicationSea(&m_sea, m_ordner.WidePath());
    m_modul->Create(L"ArchivPresent", nullptr);
}

CString PraesentationTest::Archiv(char const* name) const {
    return CString((m_ordner.Path() / name).wstring().c_str());
}

std::vector<std::string> PraesentationTest::Seriennummern() const {
    std::vector<std::string> nummern;
    CMessungReferenzSammlung const& messungen = *m_modul->Messungen();
    for (unsigned i = 0; i < messungen.Anzahl(); ++i)
        nummern.push_back(platform::ToUtf8(messungen.Messung(i)->Seriennummer()));
    std::sort(nummern.begin(), nummern.end());
    return nummern;
}

std::vector<std::string> PraesentationTest::Erwartet(std::string const& liste) const {
    std::vector<std::string> nummern = Aufteilen(liste, ',');
    // Sorted like Seriennummern, so the two lists compare directly whatever order the test names
    // them in.
    std::sort(nummern.begin(), nummern.end());
    return nummern;
}

size_t PraesentationTest::Meldungen(wchar_t const* text) { return m_berichte.Containing(text).size(); }

}  // namespace pelliontest
