// The numbered commands of the hosts and what the list and groups pages ask of the module.

#include "archive-presentation/measurement-list/GtrArPrGruppen.h"
#include "archive-presentation/measurement-list/GtrArPrListe.h"
#include "archive-presentation/presentation/GtrArchivPresent.h"
#include "archive-presentation/presentation/PraesentationFenster.h"
#include "archive-presentation/reports/GtrArPrRapport.h"

#include "archive/MessungReferenz.h"

#include "Bellcove/PrWin.h"

namespace {

void NochNicht(CString const& module, unsigned long code) {
    PrWin::Output(PrWin::CatInternal, PrWin::StyleLine, L"%s: command %lu: not available yet\n", module.GetString(),
                  code);
}

}  // namespace

void CGtrArchivPresent::KurzinfoZeigen(CMessungReferenz* measurement) { m_kurzinfo = measurement; }

void CGtrArchivPresent::ZeigeGruppenSeite(CMessungGruppe*) {
    if (pellion::PraesentationFenster* fenster = pellion::GetPraesentationFenster();
        fenster != nullptr && m_dialogOffen)
        fenster->SeiteWaehlen(*this, L'G');
}

long CGtrArchivPresent::OnExternesKommando(unsigned long code, void const* data, wchar_t const* text, void const*) {
    CString const argument(text != nullptr ? text : L"");
    pellion::PraesentationFenster* fenster = pellion::GetPraesentationFenster();
    auto listeZeigen = [&] {
        if (fenster != nullptr && m_dialogOffen)
            fenster->SeiteWaehlen(*this, L'L');
    };
    switch (code) {
    case 5: UnsichtbarMachen(true); return 0;
    case 6: UnsichtbarMachen(false); return 0;
    case 7: m_sediment = !argument.IsEmpty() && argument[0] == L'1'; return 0;
    case 9: DatenbankSeiteZeigen(!argument.IsEmpty() && argument[0] == L'1'); return 0;
    case 11: ArchivLaden(text, true); return 0;
    case 12: ArchivLaden(text, false); return 0;
    case 13: AlleArchiveEntfernen(); return 0;
    case 21:
    case 22:
    case 23: {
        if (text == nullptr)
            return 0;
        listeZeigen();
        for (unsigned i = 0; i < m_messungen->Anzahl(); ++i) {
            CMessungReferenz* m = m_messungen->Messung(i);
            bool passt = false;
            if (code == 21) {
                passt = m->Seriennummer() == argument;
            } else if (code == 23) {
                passt = m->TypName() == argument;
            } else {
                CString file;
                passt = ArchivNamenNennen(m, file) && file == argument;
            }
            if (passt)
                m->Markieren(true);
        }
        if (m_listenSeite && m_listenSeite->Aktiv())
            m_listenSeite->MarkenAuffrischen();
        return 0;
    }
    case 24:
        listeZeigen();
        if (m_listenSeite)
            m_listenSeite->MessungHervorheben(static_cast<CMessungReferenz*>(const_cast<void*>(data)));
        return 0;
    case 31:
    case 41:
    case 42:
    case 43:
    case 44:
    case 45:
    case 49:
    case 59: NochNicht(UserIfName(), code); return 0;
    case 51: {
        return StarteRapport(text, data != nullptr, data != nullptr, 0) ? 1 : 0;
    }
    case 52: RapportSeite()->DruckenIgnorieren = text != nullptr && text[0] != L'n' ? 0 : 1; return 0;
    case 53: RapportSeite()->RapportSeeLaden(argument); return 0;
    default: return 0;
    }
}
