/*
 * Stands in for the presentation when report code is tested without windows. FakePraesentation
 * registers with a dispatcher, records what arrives in gesendet and answers from antworten, while
 * its public fields supply what the interpreter asks for through RapportPraesentation. Ausgabe
 * takes over the output window for its lifetime and gives the text back as lines. A test sets the
 * fields first, runs the report code and then compares gesendet and the captured lines.
 */
#pragma once
// A presentation for report runs: a receiver of the remote-control command that answers every
// command of the report vocabulary from the table (1 unless told otherwise), 0 for any other
// text, and records what it was sent. The output window is captured line by line.

#include "archive-presentation/reports/Rapport.h"
#include "archive-presentation/reports/RapportVokabular.h"

#include "Bellcove/PrWin.h"
#include "module-framework/CommandDispatcher.h"

#include <map>
#include <string>
#include <vector>

namespace rapporttest {

struct Gesendet {
    std::wstring text;
    SFernbedienungTexte texte;
    SQuinterTexte quinter;
};

class FakePraesentation : public CCommandDispatcherClient, public rapport::RapportPraesentation {
public:
    explicit FakePraesentation(CCommandDispatcher& dispatcher) : m_dispatcher(dispatcher) {
        dispatcher.AddClient(rapport::FernbedienenBefehl, this, AsCommandHandler(&FakePraesentation::Befehl), L"fake",
                             nullptr);
    }
    // Signs off through the stored reference, so the dispatcher must outlive this object; declare
    // it first.
    ~FakePraesentation() override { m_dispatcher.RemoveClient(this); }

    long Befehl(unsigned long, void const* daten, wchar_t const* text, void const*) {
        Gesendet g;
        g.text = text;
        CFernbedienung::TexteUebernehmen(daten, g.texte, g.quinter);
        // Recorded before beiBefehl is called, so the callback finds the command in gesendet
        // already. It may also change antworten, because the answer is looked up only afterwards.
        gesendet.push_back(g);
        if (beiBefehl)
            beiBefehl(g);
        // The vocabulary comes first: an entry in antworten for a text outside the table has no
        // effect.
        if (rapport::VokabelSuchen(text) == nullptr)
            return 0;
        // The key is the spelling as sent. An answer set for "Daten:DatenVorhanden" does not hold
        // for "Data:HasData", which still gets 1.
        auto const it = antworten.find(text);
        return it != antworten.end() ? it->second : 1;
    }
    std::vector<std::wstring> Texte() const {
        std::vector<std::wstring> t;
        for (Gesendet const& g : gesendet)
            t.push_back(g.text);
        return t;
    }

    bool FokusBewertung(int& code) const override {
        // Without a focus code stays as the caller left it.
        if (!fokus)
            return false;
        code = bewertung;
        return true;
    }
    CResourceSea* ApplicationSea() const override { return applicationSea; }
    CResourceSea* MessagesSea() const override { return messagesSea; }
    CString ProjektOrdner() const override { return projektOrdner; }
    bool SeesAlsUtf16() const override { return utf16; }
    bool MitSedimentfilter() const override { return false; }

    std::map<std::wstring, long> antworten;
    std::vector<Gesendet> gesendet;
    std::function<void(Gesendet const&)> beiBefehl;
    bool fokus = false;
    int bewertung = 0;
    CResourceSea* applicationSea = nullptr;
    CResourceSea* messagesSea = nullptr;
    CString projektOrdner;
    bool utf16 = false;

private:
    CCommandDispatcher& m_dispatcher;
};

// The output window's category-1 texts while it lives, joined and split into lines.
class Ausgabe {
public:
    Ausgabe() {
        // The handler holds this, so the object must stay where it was built while the handler is
        // installed.
        m_vorher = PrWin::InstallOutputHandler([this](PrWin::Category c, PrWin::Style, wchar_t const* t) {
            if (c == PrWin::CatInternal)
                m_text += t;
        });
    }
    ~Ausgabe() {
        // Puts back the handler that was found at the start, or none if there was none. Nested
        // objects therefore have to end in reverse order.
        if (m_vorher)
            PrWin::InstallOutputHandler(m_vorher);
        else
            PrWin::UninstallOutputHandler();
    }
    std::vector<std::wstring> Zeilen() const {
        std::vector<std::wstring> zeilen;
        std::wstring zeile;
        for (wchar_t c : m_text) {
            if (c == L'\n') {
                zeilen.push_back(zeile);
                zeile.clear();
            } else {
                zeile += c;
            }
        }
        // An unfinished last line counts as a line, but a closing line break adds no empty one:
        // "a\n" and "a" both give one line.
        if (!zeile.empty())
            zeilen.push_back(zeile);
        return zeilen;
    }
    std::wstring const& Text() const { return m_text; }
    void Leeren() { m_text.clear(); }

private:
    std::wstring m_text;
    PrWin::OutputHandler m_vorher;
};

}  // namespace rapporttest
