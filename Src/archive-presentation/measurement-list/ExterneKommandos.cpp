// The numbered commands of the hosts and what the list and groups pages ask of the module.

#include "archive-presentation/layouts/GtrArPrLayouts.h"
#include "archive-presentation/measurement-list/GtrArPrGruppen.h"
#include "archive-presentation/measurement-list/GtrArPrListe.h"
#include "archive-presentation/presentation/GtrArchivPresent.h"
#include "archive-presentation/presentation/PraesentationFenster.h"
#include "archive-presentation/reports/GtrArPrRapport.h"

#include "archive/MessungReferenz.h"

#include <cstdint>

// Notes the measurement; nothing is drawn here.
void CGtrArchivPresent::KurzinfoZeigen(CMessungReferenz* measurement) { m_kurzinfo = measurement; }

// The group itself is not used: the call brings the groups page forward, and does nothing while
// the dialog is closed or no window is registered.
void CGtrArchivPresent::ZeigeGruppenSeite(CMessungGruppe*) {
    if (pellion::PraesentationFenster* fenster = pellion::GetPraesentationFenster();
        fenster != nullptr && m_dialogOffen)
        fenster->SeiteWaehlen(*this, L'G');
}

// What `data` means depends on the code: a measurement for 24, a combo box for 49 and 59, a number
// for 31, a yes or no for 51. The casts are unchecked, so the host must pass the matching kind.
// Code 31 returns the mode and 51 the success; the others return 0.
long CGtrArchivPresent::OnExternesKommando(unsigned long code, void const* data, wchar_t const* text,
                                           void const* data2) {
    CString const argument(text != nullptr ? text : L"");
    pellion::PraesentationFenster* fenster = pellion::GetPraesentationFenster();
    auto listeZeigen = [&] {
        if (fenster != nullptr && m_dialogOffen)
            fenster->SeiteWaehlen(*this, L'L');
    };
    switch (code) {
    case 5: UnsichtbarMachen(true); return 0;
    case 6: UnsichtbarMachen(false); return 0;
    // On when the text starts with 1; null, empty or other text switches it off.
    case 7: m_sediment = !argument.IsEmpty() && argument[0] == L'1'; return 0;
    case 9: DatenbankSeiteZeigen(!argument.IsEmpty() && argument[0] == L'1'); return 0;
    case 11: ArchivLaden(text, true); return 0;
    case 12: ArchivLaden(text, false); return 0;
    case 13: AlleArchiveEntfernen(); return 0;
    case 21:
    case 22:
    case 23: {
        // Null is told from empty here: null leaves the page and marks alone, while an empty text
        // is compared like any other.
        if (text == nullptr)
            return 0;
        listeZeigen();
        // All matches are marked, not just the first, and measurements that do not match keep the
        // marks they had.
        for (unsigned i = 0; i < m_messungen->Anzahl(); ++i) {
            CMessungReferenz* m = m_messungen->Messung(i);
            bool passt = false;
            if (code == 21) {
                passt = m->Seriennummer() == argument;
            } else if (code == 23) {
                passt = m->TypName() == argument;
            } else {
                CString file;
                // The name counts only when ArchivNamenNennen succeeded in supplying it.
                passt = ArchivNamenNennen(m, file) && file == argument;
            }
            if (passt)
                m->Markieren(true);
        }
        // One refresh after the loop covers all new marks, and an inactive list page is left
        // alone.
        if (m_listenSeite && m_listenSeite->Aktiv())
            m_listenSeite->MarkenAuffrischen();
        return 0;
    }
    case 24:
        listeZeigen();
        if (m_listenSeite)
            m_listenSeite->MessungHervorheben(static_cast<CMessungReferenz*>(const_cast<void*>(data)));
        return 0;
    case 31: {
        if (argument != L"Get" && argument != L"Set")
            return 0;
        // The new mode travels as the pointer's value: above 0 shown, 2 the second style.
        if (argument == L"Set") {
            // The pointer is read as a number and not followed: -1 gives 0, 2 stays 2, and 7 gives
            // 1. "Set" then falls through to the return and answers with the mode read back.
            intptr_t const wert = reinterpret_cast<intptr_t>(data);
            GrenzenZeigenModusSetzen(wert <= 0 ? 0 : wert == 2 ? 2 : 1);
        }
        return GrenzenZeigenModus();
    }
    case 41:
        if (text != nullptr && m_layoutSeite)
            m_layoutSeite->LayoutDrucken(text);
        return 0;
    case 42:
    case 43:
        // 42 shows the layout and 43 hides it.
        if (text != nullptr && m_layoutSeite)
            m_layoutSeite->LayoutZeigen(text, code == 42);
        return 0;
    case 44:
        if (m_layoutSeite)
            m_layoutSeite->AlleOffenenDrucken(text, true);
        return 0;
    case 45: AlleLayoutsSchliessen(); return 0;
    case 49:
        if (m_layoutSeite)
            m_layoutSeite->ComboFuellen(static_cast<CComboBox*>(const_cast<void*>(data)));
        return 0;
    case 59:
        // The last argument is again a number carried as a pointer, cut to unsigned.
        RapportSeite()->RapportAuswahlFuellen(static_cast<CComboBox*>(const_cast<void*>(data)), argument,
                                              static_cast<unsigned>(reinterpret_cast<uintptr_t>(data2)));
        return 0;
    case 51: {
        // `data` is tested for null alone, and that one answer fills both switches.
        return StarteRapport(text, data != nullptr, data != nullptr, 0) ? 1 : 0;
    }
    // Null or a text starting with a small n turns printing off; an empty text turns it on, since
    // its first character is the terminator.
    case 52: RapportSollDrucken(text != nullptr && text[0] != L'n'); return 0;
    case 53: RapportSeite()->RapportSeeLaden(argument); return 0;
    default: return 0;
    }
}
