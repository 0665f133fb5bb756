#pragma once
// A presentation module for the tests: made on its own dispatcher with a fresh application sea,
// German texts, recorded message boxes (answered from a queue, else by the default button), the
// archives of testdata/make_archives.py in a fresh folder and their catalogue.

#include "archive-presentation/presentation/GtrArPrArchive.h"
#include "archive-presentation/presentation/GtrArchivPresent.h"
#include "archive-presentation/presentation/PraesentationFenster.h"

#include "module-framework/CommandDispatcher.h"

#include "SeaTestSupport.h"

#include "Bellcove/ResourceSea.h"

#include "platform/core/CString.h"
#include "platform/core/MessageBox.h"
#include "platform/testing/Environment.h"
#include "platform/testing/TempFolder.h"

#include <gtest/gtest.h>

#include <deque>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace pelliontest {

struct KatalogZeile {
    std::vector<std::string> felder;
};

// The catalogue of make_archives.py: lines by kind, each with its fields after the kind.
std::map<std::string, std::vector<std::vector<std::string>>> ArchivKatalog(std::string const& ordner);
std::vector<std::string> Aufteilen(std::string const& text, char trenner);

// A sheet that records the pages chosen (and the archive dialogs asked for) and answers with the
// last page chosen as the active one.
struct SeitenBlatt : pellion::PraesentationFenster {
    void DialogZeigen(CGtrArchivPresent&) override {}
    void DialogSchliessen(CGtrArchivPresent&) override {}
    void SeiteWaehlen(CGtrArchivPresent&, wchar_t page) override {
        aufrufe += page;
        aktiv = page;
    }
    wchar_t AktiveSeite(CGtrArchivPresent&) override { return aktiv; }
    void Vergessen(CGtrArchivPresent&) override {}
    void Verbergen(CGtrArchivPresent&, bool) override {}
    int KontextMenueBauen(CMenu*, std::vector<std::pair<CString, bool>> const&) override { return 0; }
    void DatenbankSeite(CGtrArchivPresent&, bool) override {}
    void KommandoHaken(CCmdUI*, bool) override {}
    void ArchivDialog(CGtrArchivPresent&, bool folder) override { aufrufe += folder ? L"<Ordner>" : L"<Datei>"; }
    std::wstring aufrufe;
    wchar_t aktiv = L'L';
};

class PraesentationTest : public ::testing::Test {
protected:
    PraesentationTest();
    ~PraesentationTest() override;

    // Writes the archives (once per test) and makes the module.
    void SetUp() override;
    void Machen();
    CString Archiv(char const* name) const;
    // Serial numbers of the collection, sorted.
    std::vector<std::string> Seriennummern() const;
    std::vector<std::string> Erwartet(std::string const& liste) const;
    // Reports containing the text.
    size_t Meldungen(wchar_t const* text);

    platform::testing::ScopedEnv m_all{"LC_ALL", nullptr};
    platform::testing::ScopedEnv m_messages{"LC_MESSAGES", "de_DE.UTF-8"};
    platform::testing::ScopedEnv m_lang{"LANG", "de_DE.UTF-8"};
    seatest::ScopedSeas m_seas;
    seatest::TempFolder m_ordner;
    seatest::ReportRecorder m_berichte;
    CCommandDispatcher m_dispatcher;
    CResourceSea m_sea;
    std::unique_ptr<CGtrArchivPresent> m_modul;
    std::map<std::string, std::vector<std::vector<std::string>>> m_katalog;
    struct Box {
        std::wstring text;
        unsigned typ;
    };
    std::vector<Box> m_boxen;
    std::deque<int> m_antworten;

private:
    platform::MessageBoxHook m_vorher;
};

}  // namespace pelliontest
