#include "archive-presentation/data-boxes/DatenBoxInfo.h"

#include "archive-presentation/PellionStrings.h"
#include "archive-presentation/PellionWindows.h"
#include "archive-presentation/data-boxes/DarstellOptionen.h"
#include "archive-presentation/data-boxes/DatenBoxZKT.h"

#include "archive/DatenReferenz.h"
#include "archive/GtrInfoStore.h"
#include "archive/MessungReferenz.h"

#include "graphic-modules/GDateTextBox.h"
#include "graphic-modules/GKeysTextBox.h"
#include "graphic-modules/GMultiValueDisplay.h"
#include "graphic-modules/GSigCurvePlot.h"
#include "graphic-modules/GTextBox.h"
#include "graphic-modules/GTextBoxNumeric.h"

#include "platform/core/CLocale.h"

#include <cmath>
#include <cwchar>
#include <limits>
#include <vector>

IMPLEMENT_DYNAMIC(CDatenBoxInfo, CDatenBox)

namespace {

// The measurement's own text for an info subtype; null for subtypes the data page fills.
CString const* InfoBoxMessungsText(CMessungReferenz const& m, int untertyp) {
    switch (untertyp) {
    case 1: return &m.ZeitText();
    case 2: return &m.Seriennummer();
    case 3: return &m.TypName();
    case 4: return &m.BewertungText();
    case 5: return &m.PrfstdName();
    case 15: return &m.HerkunftText();
    case 30: return &m.MessArtText();
    case 44: return &m.BasTypName();
    case 46: return &m.TestPropsText();
    case 47: return &m.LinienName();
    default: return nullptr;
    }
}

// Info subtypes whose name is the parameter part of their keys.
bool InfoBoxNameIstParameter(int untertyp) {
    return (untertyp >= 32 && untertyp <= 36) || (untertyp >= 37 && untertyp <= 42) ||
           (untertyp >= 48 && untertyp <= 49);
}

constexpr unsigned InfoBoxTextAuswertung = 32828;

// A text read as "%f" reads it in the "C" notation: leading blanks skipped, the number as far as
// it goes. Only finite numbers that fit a float count.
bool InfoBoxZahlLesen(CString const& text, float& wert) {
    wchar_t const* anfang = text.GetString();
    wchar_t* ende = nullptr;
    double const gelesen = wcstod_l(anfang, &ende, platform::CLocale());
    if (ende == anfang || !std::isfinite(gelesen) || std::fabs(gelesen) > std::numeric_limits<float>::max())
        return false;
    wert = static_cast<float>(gelesen);
    return true;
}

}  // namespace

CDatenBoxInfo::CDatenBoxInfo() {
    typ = TypInfo;
    datenquellenArten = QuelleTextBox | QuelleKeysTextBox;
}

CDatenBoxInfo::~CDatenBoxInfo() = default;

void CDatenBoxInfo::Initialisieren(CMessungReferenzSammlung* sammlung, int typ, int untertyp) {
    CDatenBox::Initialisieren(sammlung, typ, untertyp);
    if (untertyp >= 2 && untertyp <= 6)
        datenquellenArten |= QuelleMehrfachwert;
    else if (untertyp == 33 || untertyp == 34)
        datenquellenArten |= QuelleKurven;
    else if (untertyp == 35)
        datenquellenArten |= QuelleKurven | QuelleArray;
}

void CDatenBoxInfo::SchluesselText(wchar_t* puffer) {
    CDatenBox::SchluesselText(puffer);
    if (untertyp != UntertypZusatzInfo)
        return;
    CString teil = L"_" + name;
    int const frei = SchluesselLaenge - 1 - static_cast<int>(std::wcslen(puffer));
    if (teil.GetLength() > frei)
        teil = teil.Left(frei);
    std::wcscat(puffer, teil.GetString());
}

CDatenReferenz* CDatenBoxInfo::NeueReferenz(CMessungReferenz* messung, uint64_t startImFile) {
    CDatenReferenz* referenz = CDatenBox::NeueReferenz(messung, startImFile);
    MessungsTextUebernehmen(referenz);
    return referenz;
}

void CDatenBoxInfo::MessungsTextUebernehmen(CDatenReferenz* referenz) const {
    if (referenz == nullptr || referenz->Messung() == nullptr)
        return;
    if (CString const* text = InfoBoxMessungsText(*referenz->Messung(), untertyp))
        referenz->TextWertSetzen(*text);
}

bool CDatenBoxInfo::HatDatenGeladen(bool rekursiv) {
    if (!rekursiv)
        return false;
    for (POSITION pos = unterboxen.GetHeadPosition(); pos != nullptr;)
        if (static_cast<CDatenBox*>(unterboxen.GetNext(pos))->HatDatenGeladen(true))
            return true;
    return false;
}

void CDatenBoxInfo::TextWertSetzen(CString const& text, CDatenReferenz* referenz) {
    if (referenz != nullptr)
        referenz->TextWertSetzen(text);
}

bool CDatenBoxInfo::ZusatzInfoUebernehmen(CGtrInfoStore const* speicher, CDatenReferenz* referenz) {
    CString wert;
    bool const bekannt = speicher != nullptr && speicher->ZusatzInfoZu(name.GetString(), wert);
    if (!bekannt)
        wert.Empty();
    if (referenz != nullptr)
        referenz->TextWertSetzen(wert);
    return bekannt;
}

bool CDatenBoxInfo::ZahlenWert(float& wert) const {
    if (zahlGueltig)
        wert = zahlenWert;
    return zahlGueltig;
}

bool CDatenBoxInfo::IstSystemInfo() const {
    return (!name.IsEmpty() && name[0] == L'{') || name == L"GeneralDbVersion" || name == L"CandidateDbVersion";
}

int CDatenBoxInfo::Extrahieren(CGtrExtraktor*, int flags) {
    CDatenBoxUmgebung const* dienste = wurzel != nullptr ? wurzel->umgebung : nullptr;
    if (dienste != nullptr && datenReferenzBox != nullptr)
        datenReferenzBox->Sortieren(dienste->Sortierung(), (flags & 8) != 0 ? 0 : 1);
    geladen = true;
    unsigned const n = datenReferenzBox != nullptr ? datenReferenzBox->Anzahl() : 0;
    CdRefInfoList::Leeren(n);
    summenText.Empty();
    zahlGueltig = false;
    zahlenWert = 0;
    if (n == 0)
        return 0;
    // Every reference enters the list and the common text, not only the first five: the counts,
    // the statistics and the keys are of all measurements shown.
    int genommen = 0;
    for (unsigned i = 0; i < n; ++i) {
        CDatenReferenz* referenz = datenReferenzBox->DReferenz(i);
        if (referenz->IstVerborgen())
            continue;
        if (MarkenfilterLaesstAus(referenz->IstMarkiert(), flags))
            continue;
        Hinzufuegen(referenz, referenz->TextWert());
        if (genommen == 0)
            summenText = referenz->TextWert();
        else if (referenz->TextWert() != summenText)
            summenText.Empty();
        ++genommen;
    }
    if (summenText.IsEmpty())
        summenText = L"***";
    ausgewertet = true;
    zahlGueltig = InfoBoxZahlLesen(summenText, zahlenWert);
    if (untertyp == 35) {
        if (auto* basis = dynamic_cast<CDatenBoxInfo*>(BoxMitTyp(TypInfo, 36))) {
            basis->Extrahieren(nullptr, flags);
            zahlGueltig = basis->zahlGueltig;
            zahlenWert = basis->zahlenWert;
        }
    }
    return genommen;
}

CString CDatenBoxInfo::InfoText() {
    unsigned const n = AnzahlSichtbare(false);
    CString const pfad = PfadName();
    if (n == 0)
        return PellionFormatString(pellion_text::KeineDaten, pfad);
    CString text;
    if (n == 1) {
        text = PellionFormatString(pellion_text::EinDatenEintrag, pfad);
    } else {
        CString zahl;
        zahl.Format(L"%d", static_cast<int>(n));
        text = PellionFormatString2(pellion_text::DatenEintraege, pfad, zahl);
    }
    unsigned const alle = datenReferenzBox->Anzahl();
    for (unsigned i = 0; i < alle && i < 5; ++i) {
        CDatenReferenz const* referenz = datenReferenzBox->DReferenz(i);
        if (!referenz->IstVerborgen())
            text += L"\n" + referenz->TextWert();
    }
    if (alle > 4)
        text += L"\n...";
    return text;
}

CString CDatenBoxInfo::WertText() {
    if (!ausgewertet)
        Extrahieren(nullptr, 0);
    return summenText;
}

int CDatenBoxInfo::KontextMenueErgaenzen(CMenu* menu) {
    int const basis = CDatenBox::KontextMenueErgaenzen(menu);
    if (menu == nullptr || untertyp < 2 || untertyp > 6 || !HatDaten(false))
        return basis;
    pellion::PellionWindows* fenster = pellion::PellionWindowsOrReport(L"CDatenBoxInfo::KontextMenueErgaenzen");
    if (fenster == nullptr)
        return basis;
    CString const text = PellionLoadString(InfoBoxTextAuswertung);
    if (basis > 0) {
        fenster->InsertMenuEntry(menu, -1, MenueBasis + 1, text);
    } else {
        int const letzter = fenster->MenuCount(menu) - 1;
        fenster->InsertMenuEntry(menu, letzter < 0 ? 0 : letzter, MenueBasis + 1, text);
    }
    return basis + 1;
}

bool CDatenBoxInfo::KontextMenueKommando(int code) {
    if (code == 1) {
        StatistikZeigen();
        return true;
    }
    return CDatenBox::KontextMenueKommando(code);
}

void CDatenBoxInfo::StatistikZeigen() {
    m_Name = name;
    if (!geladen)
        Extrahieren(nullptr, 0);
    Zaehlen();
    CdRefInfoList::StatistikZeigen();
}

CString CDatenBoxInfo::InfoAnzeigeText(int modus) {
    CDatenBoxUmgebung const* dienste = wurzel != nullptr ? wurzel->umgebung : nullptr;
    CDarstellOptionen const* optionen = dienste != nullptr ? dienste->DarstellOptionen() : nullptr;
    CString text;
    if (optionen != nullptr && optionen->allgDatenSeite.bezeichnungVoranstellen != 0) {
        text = name + L": ";
        if (optionen->allgDatenSeite.uebereinander != 0)
            text += L"\r\n";
    }
    m_Name = name;
    text += TextAusgabe(modus != 2, modus == 3);
    return text;
}

int CDatenBoxInfo::TextBoxBeliefern(CGTextBox* modul, int flags) {
    if (modul == nullptr)
        return 0;
    modul->SetTextColorIndex(static_cast<int>(farbe));
    if ((flags & 0x40) != 0 && ausgewertet) {
        modul->SetTextStr(summenText);
        return 1;
    }
    if (untertyp == 1) {
        if (auto* datum = dynamic_cast<CGDateTextBox*>(modul)) {
            CMessungReferenzSammlung const* sammlung =
                datenReferenzBox != nullptr ? datenReferenzBox->DieMRefSammlung() : nullptr;
            if (CMessungReferenz const* fokus = sammlung != nullptr ? sammlung->FokusMessung() : nullptr)
                datum->DatumSetzen(fokus->Zeitstempel());
            return 1;
        }
    }
    if (zahlGueltig && modul->SupportsDataSource(0x800) != 0) {
        if (auto* zahl = dynamic_cast<CGTextBoxNumeric*>(modul)) {
            zahl->SetTextValue(zahlenWert);
            return 1;
        }
    }
    CDatenBoxUmgebung const* dienste = wurzel != nullptr ? wurzel->umgebung : nullptr;
    CDarstellOptionen const* optionen = dienste != nullptr ? dienste->DarstellOptionen() : nullptr;
    int const modus = optionen != nullptr ? optionen->allgDatenSeite.zusammenfassung : 0;
    modul->SetTextStr(modus == 1 ? summenText : InfoAnzeigeText(modus == 2 || modus == 3 ? modus : 0));
    return 1;
}

int CDatenBoxInfo::KeysTextBoxBeliefern(CGKeysTextBox* modul, int) {
    if (modul == nullptr)
        return 0;
    modul->ClearKeys(nullptr);
    CDatenBoxUmgebung const* dienste = wurzel != nullptr ? wurzel->umgebung : nullptr;
    CDarstellOptionen const* optionen = dienste != nullptr ? dienste->DarstellOptionen() : nullptr;
    if (optionen != nullptr && optionen->allgDatenSeite.zusammenfassung == 2) {
        int const farbIndex = KurvenFarbe(nullptr, static_cast<int>(farbe), 0);
        for (POSITION pos = m_Texte.GetHeadPosition(); pos != nullptr;)
            modul->AddColorIndexKey(m_Texte.GetNext(pos), farbIndex, nullptr, false);
    } else {
        KeysZeilenAnfuegen(modul, Referenzen(), false);
    }
    modul->AddKeysCompleted();
    return 1;
}

int CDatenBoxInfo::SigCurvePlotBeliefern(CGSigCurvePlot* plot, int flags, CString schluessel) {
    if (plot == nullptr)
        return 0;
    if (untertyp == 33 || untertyp == 34) {
        if (zahlGueltig && zahlenWert > 0)
            plot->SetXAttachValues(zahlenWert, 0, nullptr);
        return 1;
    }
    if (untertyp != 35)
        return 0;
    // A negative order would draw no harmonics in the plot and never end in an array view.
    if (summenText.IsEmpty() || summenText == L"***" || !zahlGueltig || !(zahlenWert > 0))
        return 1;
    int id = QuellenId(schluessel);
    if (id > 0) {
        plot->RemoveMarkers(id);
    } else {
        if ((flags & 0x20) != 0)
            return 1;
        id = plot->RegisterSource();
        QuellenIdSetzen(schluessel, id);
    }
    double ordnung = zahlenWert;
    double bereich = 100;
    if (auto const* zkt =
            eltern != nullptr && eltern->typ == TypZKT ? dynamic_cast<CDatenBoxZKT const*>(eltern) : nullptr) {
        bereich = zkt->xMaximum;
        CDatenBoxUmgebung const* dienste = wurzel != nullptr ? wurzel->umgebung : nullptr;
        CDarstellOptionen const* optionen = dienste != nullptr ? dienste->DarstellOptionen() : nullptr;
        if (optionen != nullptr && optionen->kurvenSeite.ordnungenSkalieren != 0) {
            ordnung *= zkt->xSkalierung;
            bereich *= zkt->xSkalierung;
        }
    }
    if (std::isfinite(ordnung) && ordnung > 0 && !(bereich <= ordnung * MaxHarmonische))
        bereich = ordnung * MaxHarmonische;
    plot->EnterOrderMarker(id, ordnung, bereich, summenText, static_cast<int>(farbe));
    return 1;
}

int CDatenBoxInfo::ArrayVisualizerBeliefern(CGArrayVisualizer* anzeige, int, CString) {
    if (anzeige == nullptr || untertyp != 35)
        return 0;
    if (summenText.IsEmpty() || summenText == L"***" || !zahlGueltig || !(zahlenWert > 0))
        return 1;
    CDatenBoxUmgebung const* dienste = wurzel != nullptr ? wurzel->umgebung : nullptr;
    unsigned long const farbwert = dienste != nullptr ? dienste->FarbeZuIndex(static_cast<int>(farbe)) : 0;
    double grenze = 100;
    if (auto const* zkt =
            eltern != nullptr && eltern->typ == TypZKT ? dynamic_cast<CDatenBoxZKT const*>(eltern) : nullptr)
        grenze = zkt->xMaximum;
    if (grenze == 0)
        grenze = 3.0 * zahlenWert;
    std::vector<float> positionen;
    for (int h = 1; h <= MaxHarmonische && grenze >= h * static_cast<double>(zahlenWert); ++h)
        positionen.push_back(static_cast<float>(h * static_cast<double>(zahlenWert)));
    if (pellion::PellionWindows* fenster = pellion::PellionWindowsOrReport(L"CDatenBoxInfo::ArrayVisualizerBeliefern"))
        fenster->ArrayMarkerSetzen(anzeige, positionen, farbwert);
    return 1;
}

void CDatenBoxInfo::MehrwertAnzeigeBeliefern(CGMultiValueDisplay* anzeige, int, CString) {
    if (anzeige == nullptr)
        return;
    m_Name = name;
    Zaehlen();
    NachTextSortieren();
    anzeige->ResetContent(0);
    for (unsigned i = 0; i < AnzahlEintraege(); ++i) {
        SInfoStatistikEintrag const& eintrag = Eintrag(i);
        int const id = anzeige->RegisterSource(eintrag.text);
        if (id <= 0)
            break;
        anzeige->SetValue(id, static_cast<float>(eintrag.anzahl));
        anzeige->SetColour(id, static_cast<int>(farbe));
        anzeige->Set2ndValue(id, static_cast<float>(eintrag.nichtOk), 3);
        anzeige->SetColour2(id, static_cast<int>(grenzFarbe));
    }
}

int CDatenBoxInfo::WeiteresModulBeliefern(CGraphMod* modul, int flags, CString schluessel) {
    auto* anzeige = dynamic_cast<CGMultiValueDisplay*>(modul);
    if (anzeige == nullptr)
        return CDatenBox::WeiteresModulBeliefern(modul, flags, schluessel);
    MehrwertAnzeigeBeliefern(anzeige, flags, schluessel);
    return 1;
}

long CDatenBoxInfo::OnMessageFromGraphMod(unsigned long code, void*, wchar_t const* meldung, CGraphMod*) {
    CDatenBoxUmgebung const* dienste = wurzel != nullptr ? wurzel->umgebung : nullptr;
    if (meldung == nullptr || dienste == nullptr || code != 0)
        return 0;
    CString const nachricht(meldung);
    if (nachricht == L"BeginnKurvenPlotSelektion") {
        dienste->ListeAlleMarkenLoeschen();
        dienste->ErgebnisAuswahlLoeschen();
    } else if (nachricht == L"EndeKurvenPlotSelektion") {
        if (dienste->ZeigeListenSeite())
            dienste->ListeNeuDarstellen(true);
        else
            dienste->MarkenNeuDarstellen();
    }
    return 0;
}

CDatenBox* CDatenBox::InfoBoxHolen(CString const& name, int untertyp) {
    for (POSITION position = unterboxen.GetHeadPosition(); position != nullptr;) {
        auto* box = static_cast<CDatenBox*>(unterboxen.GetNext(position));
        if (box->IstTyp(TypInfo, untertyp) && box->name == name)
            return box;
    }
    auto* neu = new CDatenBoxInfo;
    neu->Initialisieren(datenReferenzBox != nullptr ? datenReferenzBox->DieMRefSammlung() : nullptr, TypInfo, untertyp);
    neu->name = name;
    neu->texte = texte;
    neu->quinter = quinter;
    neu->datenQuinter = datenQuinter;
    if (InfoBoxNameIstParameter(untertyp)) {
        neu->quinter.Parameter(name);
        neu->datenQuinter.Parameter(name);
    }
    UnterboxEinfuegen(neu, Einfuegeposition(neu));
    if (wurzel != nullptr && wurzel->boxListe != nullptr)
        wurzel->boxListe->AddTail(neu);
    neu->inTabelle = false;
    return neu;
}
