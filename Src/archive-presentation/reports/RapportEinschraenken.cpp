// Narrowing a run's parameter values to the modes and channels of the loaded measurements.
#include "archive-presentation/reports/GtrArPrRapport.h"

#include <algorithm>

namespace {

// Results for one asked parameter. They are gathered apart from its choices, which must not change
// while the combinations are being walked by index. The pointer refers into the caller's list,
// which must not grow meanwhile.
struct EinschraenkenStand {
    CRapportVariable* variable = nullptr;
    std::vector<SRapportWert> passend;
    std::vector<SRapportWert> unpassend;
};

void Vermerken(std::vector<SRapportWert>& liste, SRapportWert const& wert) {
    if (std::find(liste.begin(), liste.end(), wert) == liste.end())
        liste.push_back(wert);
}

}  // namespace

namespace rapport {

// Tests which values lead to a mode or channel that exists. A value goes only if it occurred in
// failing combinations and in no matching one; values that were never tested stay. False means
// that a text has more than grenze combinations, and it is returned before any parameter has been
// changed.
bool ParameterWerteEinschraenken(CRapportVariablenListe& gefragt, CRapportVariablenListe const& fest,
                                 CRapport const& rapport, std::vector<CString> const& modes,
                                 std::vector<CString> const& kanaele, long long grenze) {
    std::vector<EinschraenkenStand> stand;
    for (CRapportVariable& v : gefragt.variablen)
        if (v.art != 1)
            stand.push_back({&v, {}, {}});
    if (stand.empty())
        return true;
    // One parameter without choices stops the testing of all texts.
    bool const einerOhneWerte = std::any_of(stand.begin(), stand.end(),
                                            [](EinschraenkenStand const& s) { return s.variable->auswahl.empty(); });

    for (CRapportBefehl const* befehl : rapport.Befehle) {
        for (int teil = 0; teil < 2; ++teil) {
            CString text = teil == 0 ? befehl->Quinter.mode : befehl->Quinter.channel;
            if (text.Find(L'[') < 0)
                continue;
            // Fixed parameters are filled in first, so that only placeholders of asked parameters
            // remain to be combined.
            for (CRapportVariable const& v : fest.variablen)
                text.Replace(v.WertPlatzhalter(), v.Wert());
            std::vector<size_t> genannt;
            for (size_t i = 0; i < stand.size(); ++i)
                if (text.Find(stand[i].variable->WertPlatzhalter()) >= 0)
                    genannt.push_back(i);
            if (einerOhneWerte || genannt.empty())
                continue;
            // Parameters the text does not name change nothing in it: their combinations repeat
            // the same texts, so only the named ones are walked.
            long long kombinationen = 1;
            for (size_t i : genannt) {
                kombinationen *= static_cast<long long>(stand[i].variable->auswahl.size());
                // Checked after each factor, so the product stops growing as soon as it passes the
                // limit.
                if (kombinationen > grenze)
                    return false;
            }
            std::vector<CString> const& liste = teil == 0 ? modes : kanaele;
            std::vector<size_t> zaehler(genannt.size(), 0);
            for (;;) {
                CString kombination = text;
                for (size_t k = 0; k < genannt.size(); ++k) {
                    CRapportVariable const& v = *stand[genannt[k]].variable;
                    kombination.Replace(v.WertPlatzhalter(), v.auswahl[zaehler[k]].wert);
                }
                bool const trifft = std::find(liste.begin(), liste.end(), kombination) != liste.end();
                for (size_t k = 0; k < genannt.size(); ++k) {
                    EinschraenkenStand& s = stand[genannt[k]];
                    Vermerken(trifft ? s.passend : s.unpassend, s.variable->auswahl[zaehler[k]]);
                }
                // Counts like an odometer with the first parameter fastest: with 2 and 3 values it
                // runs (0,0), (1,0), (0,1) and so on through six combinations. When the last
                // counter wraps, k reaches the end and the walk stops.
                size_t k = 0;
                while (k < genannt.size() && ++zaehler[k] == stand[genannt[k]].variable->auswahl.size())
                    zaehler[k++] = 0;
                if (k == genannt.size())
                    break;
            }
        }
    }

    // Every value that ever failed is removed first, then those that also matched are put back.
    // They return at the end of the list, so the order can change: if A failed once and matched
    // once and C only matched, A, C becomes C, A.
    for (EinschraenkenStand& s : stand) {
        CRapportVariable& v = *s.variable;
        std::erase_if(v.auswahl, [&](SRapportWert const& w) {
            return std::find(s.unpassend.begin(), s.unpassend.end(), w) != s.unpassend.end();
        });
        if (std::find(v.auswahl.begin(), v.auswahl.end(), v.aktuell) == v.auswahl.end())
            v.aktuell = v.auswahl.empty() ? SRapportWert{} : v.auswahl.front();
        for (SRapportWert const& w : s.passend)
            if (std::find(v.auswahl.begin(), v.auswahl.end(), w) == v.auswahl.end()) {
                v.auswahl.push_back(w);
                // The list had been emptied, so the first value put back becomes the current one.
                if (v.auswahl.size() == 1)
                    v.aktuell = w;
            }
    }
    return true;
}

}  // namespace rapport
