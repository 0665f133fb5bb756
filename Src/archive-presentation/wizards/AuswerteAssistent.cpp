/*
 * Evaluates a tree of data boxes and collects the results in an extractor of its own, which can be
 * saved as a new archive. Starten selects the tree and clears the earlier result, and
 * AuswertungBerechnen extracts and evaluates inside the boxes. The methods ending in "Uebernehmen"
 * then copy from the boxes into the chunks of m_ergebnis, and AlsArchivSpeichern writes the main
 * chunk. The calculation also sets ergebnisZeit, which the report and the main chunk carry, so it
 * has to run before they are filled. Boxes are found by type and subtype number, and a missing box
 * or chunk is mostly just skipped.
 */
#include "archive-presentation/wizards/AuswerteAssistent.h"

#include "archive-presentation/PellionStrings.h"
#include "archive-presentation/data-boxes/DatenBox.h"
#include "archive-presentation/data-boxes/DatenBoxEzakewe.h"
#include "archive-presentation/data-boxes/DatenBoxInfo.h"
#include "archive-presentation/data-boxes/DatenBoxZKT.h"
#include "archive-presentation/data-page/GtrArPrDatenBaum.h"
#include "archive-presentation/presentation/GtrArchivPresent.h"
#include "archive-presentation/presentation/PraesentationFenster.h"

#include "archive/CurveStore.h"
#include "archive/DatenReferenz.h"
#include "archive/GtrExtraktor.h"
#include "archive/GtrInfoStore.h"
#include "archive/GtrProtocolStore.h"
#include "archive/GtrReportStore.h"
#include "archive/MainChunkStore.h"
#include "archive/MessungReferenz.h"
#include "archive/ValMonStore.h"

#include "Bellcove/PrWin.h"
#include "Bellcove/ResourceSea.h"
#include "Bellcove/SeaBase.h"
#include "file-services/FileNames.h"
#include "result-views/ProgressTree.h"

#include "platform/core/AtomicFile.h"
#include "platform/core/File.h"
#include "platform/core/MessageBox.h"
#include "platform/core/Time.h"

#include <set>

namespace {

// Texts of the library's string table.
enum Text : unsigned {
    // The values are the ids passed to PellionLoadString and the format functions, so they must
    // stay in step with the string table.
    TextFehlerOeffnen = 10,
    TextAuswertung = 207,
    TextRechenfehler = 14250,
    TextAuswertungTyp = 14251,
    TextSerie = 14252,
    TextSchreibfehler = 14253,
    TextErsetzen = 14254
};

// Reading and writing both use these keys, so a renamed key no longer finds the stored value.
constexpr wchar_t kOptionen[] = L"AuswerteWizardOptionen";
constexpr wchar_t kZusatzInfoName[] = L"AuswerteWizard-AuswerteZusatzInfoName";
constexpr wchar_t kStandardRapport[] = L"AuswerteWizard-StandardRapport";
constexpr wchar_t kExtraRapport[] = L"AuswerteWizard-ExtraRapport";
constexpr wchar_t kTabelleGM[] = L"AuswerteWizardTabelleGM";
constexpr wchar_t kAuswerteInfoGM[] = L"AuswerteWizardAuswerteInfoGM";

// A name kept shorter than the settings' buffer.
CString Gekuerzt(CString const& text) {
    // One character is kept free: a text of exactly EinstellungsPuffer characters loses its last
    // one, a shorter text passes unchanged.
    return text.GetLength() < CWizardAuswertung::EinstellungsPuffer
               ? text
               : text.Left(CWizardAuswertung::EinstellungsPuffer - 1);
}

// Every "*" as "x".
CString OhneSterne(CString text) {
    // The text getters return "*" for an unknown value, and Windows does not allow that character
    // in file names.
    text.Replace(L"*", L"x");
    return text;
}

// The reason of a failed write in words.
CString FehlerText(CFileException const* fehler) {
    if (fehler == nullptr)
        return CString();
    wchar_t text[512] = {};
    if (fehler->GetErrorMessage(text, 512))
        return CString(text);
    // When no message text is available, the system error number is given instead.
    CString nummer;
    nummer.Format(L"%ld", long(fehler->m_lOsError));
    return nummer;
}

CDatenBox* Unterbox(CDatenBox* box, int typ, int untertyp) {
    // Accepts a null parent, so callers can pass m_wurzel before a tree has been chosen and get
    // null back.
    return box != nullptr ? box->BoxMitTyp(typ, untertyp) : nullptr;
}

}  // namespace

CWizardAuswertung::CWizardAuswertung(CGtrArchivPresent* praesentation)
    : m_praesentation(praesentation), m_ergebnis(std::make_unique<CGtrExtraktor>()) {
    m_ergebnis->Initialisieren(true);
    // The global application sea is used only when there is no presentation. If no sea is found,
    // the method keeps its default parameters.
    if (CResourceSea* sea = praesentation != nullptr ? praesentation->ApplicationSea() : CSeaBase::ApplicationSea()) {
        CAuswLinearkombiParametersaetze saetze(sea);
        verfahren = saetze.m_Parametersatz;
    }
    // This is the initial name; the settings read through Starten can replace it.
    zusatzInfoName = PellionLoadString(TextAuswertung);
}

CWizardAuswertung::~CWizardAuswertung() = default;

void CWizardAuswertung::Starten(CGtrArchivPresent* praesentation, CDatenBox* wurzel, bool datenbank) {
    // A null argument keeps the presentation already known, and a null root falls back to the root
    // of that presentation's data tree.
    if (praesentation != nullptr)
        m_praesentation = praesentation;
    if (wurzel == nullptr && m_praesentation != nullptr && m_praesentation->DatenBaum() != nullptr)
        wurzel = &m_praesentation->DatenBaum()->wurzel;
    // The cached table box belongs to the old tree, so it is dropped when the root changes. The
    // comparison has to come before m_wurzel is overwritten.
    if (wurzel != m_wurzel)
        m_tabellenBox = nullptr;
    m_wurzel = wurzel;
    ausDatenbank = datenbank;
    // Comes last because the reset reads the settings through the presentation set above.
    Zuruecksetzen();
}

void CWizardAuswertung::Zuruecksetzen() {
    // Everything of an earlier result goes: a new run starts with empty chunks.
    CGtrExtraktor& e = *m_ergebnis;
    if (e.MainChunk() != nullptr)
        e.MainChunk()->ResetContent();
    if (e.InfoChunk() != nullptr)
        e.InfoChunk()->ResetZusatzinfos();
    if (auto* bericht = e.ReportChunkDpm())
        bericht->ResetContent();
    if (auto* protokoll = e.ProtokollChunk())
        protokoll->ResetContent();
    if (e.SpectraChunk() != nullptr)
        e.SpectraChunk()->InhaltBereinigen();
    if (e.ValMonChunk() != nullptr) {
        e.ValMonChunk()->InhaltBereinigen();
        e.ValMonChunk()->VmsInhaltBereinigen();
    }
    AuswertungUngueltig();
    archivPfad.Empty();
    standardRapport.Empty();
    // The settings are read after the texts are cleared, so a stored standard report can take the
    // place of the empty one.
    EinstellungenLookup(1);
}

// One routine reads and writes, depending on the mode. Names are shortened before the lookup and
// again after it, so the members never keep more than the buffer holds, whichever way the data
// went.
void CWizardAuswertung::EinstellungenLookup(int modus) {
    CResourceSea* sea = m_praesentation != nullptr ? m_praesentation->ApplicationSea() : CSeaBase::ApplicationSea();
    if (sea == nullptr)
        return;
    sea->LookupInt(modus, kOptionen, farbIndex, 0);
    CString name = Gekuerzt(zusatzInfoName);
    sea->Lookup(modus, kZusatzInfoName, L"%s", &name);
    zusatzInfoName = Gekuerzt(name);
    sea->LookupString(modus, kStandardRapport, standardRapport, 0);
    CString extra = Gekuerzt(extraRapport);
    // The switch for the extra report and its name share one entry.
    sea->Lookup(modus, kExtraRapport, L"%d %s", &extraRapportAusfuehren, &extra);
    extraRapport = Gekuerzt(extra);
    if (tabellenAnzeigeBox != nullptr)
        tabellenAnzeigeBox->GraphZuordnungenSeaLookup(sea, modus, kTabelleGM);
    if (auswerteInfoBox != nullptr)
        auswerteInfoBox->GraphZuordnungenSeaLookup(sea, modus, kAuswerteInfoGM);
}

int CWizardAuswertung::AuswertungBerechnen(CContainerProgress* fortschritt) {
    // The time is taken before the root is checked, so it changes even when nothing can be
    // computed.
    ergebnisZeit = int64_t(CTime::GetCurrentTime().GetTime());
    // The result counts as invalid until the end of the method; an exception on the way leaves it
    // so.
    m_gueltig = false;
    // Returning 0 here does not mean success: the result stays invalid, although the count equals
    // that of a run without errors.
    if (m_wurzel == nullptr)
        return 0;
    m_wurzel->auswerteFarbe = uint32_t(farbIndex);
    CGtrExtraktor* leser = m_praesentation != nullptr ? m_praesentation->Extraktor() : nullptr;
    int fehler = 0;
    if (fortschritt != nullptr) {
        // Extraction and evaluation get equal weights, and both parts exist before the work
        // starts.
        CContainerProgress extraktion(*fortschritt, 1.0f);
        CContainerProgress auswertung(*fortschritt, 1.0f);
        // Extraction must come first, because the evaluation works on what the boxes have read.
        m_wurzel->AlleExtrahieren(leser, datenArten, &schluesselFilter, &extraktion);
        m_wurzel->AlleAuswerten(&verfahren, datenArten, &schluesselFilter, &fehler, &auswertung);
    } else {
        m_wurzel->AlleExtrahieren(leser, datenArten, &schluesselFilter, nullptr);
        m_wurzel->AlleAuswerten(&verfahren, datenArten, &schluesselFilter, &fehler, nullptr);
    }
    if (fehler > 0)
        AfxMessageBox(PellionLoadString(TextRechenfehler), MB_OK | MB_ICONEXCLAMATION);
    // Calculation errors are reported and counted but do not make the result invalid.
    m_gueltig = true;
    return fehler;
}

void CWizardAuswertung::MarkenAktualisieren() {
    if (m_praesentation != nullptr)
        m_praesentation->DarstellungAktualisierenNurMarken(64);
}

void CWizardAuswertung::AuswerteBerichtSchreiben() {
    auto* bericht = m_ergebnis->ReportChunkDpm();
    CGtrChunkStore* haupt = m_ergebnis->MainChunk();
    if (bericht == nullptr || haupt == nullptr)
        return;
    CString formel;
    // The report opens with the formula of the method in use, so it shows how the values were
    // obtained.
    verfahren.FormelText(formel, true);
    CString text;
    text.Format(L"%s: %s\n", PellionLoadString(TextAuswertung).GetString(), formel.GetString());
    CString zeile;
    // Type, serial number and test bench come from the main chunk. Zuruecksetzen empties it and
    // AllgemeineInfosSetzen fills it, so that call belongs before this report.
    zeile.Format(L"%s %s,  %s %s,  %s\n", PellionLoadString(TextAuswertungTyp).GetString(), haupt->Typ().GetString(),
                 PellionLoadString(TextSerie).GetString(), haupt->SerienNr().GetString(),
                 haupt->Pruefstand().GetString());
    text += zeile;
    text += CTime(time_t(ergebnisZeit)).Format(L"%d.%m.%y %H:%M");
    text += L"\n";
    // A line of 80 dashes closes the heading.
    text += CString(L'-', 80);
    text += L"\n";
    bericht->BerichtEintragen(text, 0);
}

void CWizardAuswertung::ErgebnisseUebernehmen() {
    if (m_wurzel == nullptr)
        return;
    // Each group is looked up by its subtype: 20 for spectra, 21 for courses, 19 for the protocol
    // and 22 for spectrograms. If a group is missing, the method called gets null and returns
    // without copying.
    SpektrenUebernehmen(Unterbox(m_wurzel, CDatenBox::TypGruppe, 20));
    VerlaeufeUebernehmen(Unterbox(m_wurzel, CDatenBox::TypGruppe, 21));
    ProtokollUebernehmen(Unterbox(m_wurzel, CDatenBox::TypGruppe, 19));
    SpektrogrammeUebernehmen(Unterbox(m_wurzel, CDatenBox::TypGruppe, 22));
}

void CWizardAuswertung::SpektrenUebernehmen(CDatenBox* gruppe) {
    CGtrCurveStore* spektren = m_ergebnis->SpectraChunk();
    if (gruppe == nullptr || spektren == nullptr)
        return;
    CObList boxen;
    gruppe->BoxenSammeln(&boxen, CDatenBox::TypZKT, 7, false, nullptr);
    for (POSITION p = boxen.GetHeadPosition(); p != nullptr;) {
        // The list hands out general object pointers, so each is first taken as a box and then
        // checked for the concrete class. Boxes of another class, not evaluated or without a curve
        // are passed over.
        auto* box = dynamic_cast<CDatenBoxZKT*>(static_cast<CDatenBox*>(boxen.GetNext(p)));
        if (box == nullptr || !box->ausgewertet || box->auswerteKurve == nullptr)
            continue;
        // The first data reference alone decides which form of key is used below.
        CDatenReferenz const* erste = box->datenReferenzBox != nullptr && box->datenReferenzBox->Anzahl() > 0
                                          ? box->datenReferenzBox->DReferenz(0)
                                          : nullptr;
        SQuinterTexte const& t = box->texte;
        CQuinterMFC schluessel = box->datenQuinter;
        // For these measurements the key is rebuilt from the box texts. Without ortText the six
        // texts keep their places. With ortText "O", location "L" and instrument "I", the key gets
        // "O" as location and "L" as instrument, and "I" is left out.
        if (erste != nullptr && erste->Messung() != nullptr && erste->Messung()->IstQmr73Messung()) {
            schluessel = box->ortText.IsEmpty()
                             ? CQuinterMFC(t.mode, t.channel, t.location, t.instrument, t.parameter, t.sensor)
                             : CQuinterMFC(t.mode, t.channel, box->ortText, t.location, t.parameter, t.sensor);
        }
        CGtrMCCStore* ziel =
            spektren->LiefereMccZu(schluessel.Mode(), schluessel.Channel(), schluessel.Location(),
                                   schluessel.Instrument(), schluessel.Parameter(), schluessel.Sensor());
        // If the store supplies no target, this curve is skipped and the loop goes on.
        if (ziel != nullptr)
            ziel->FillDataContent(box->auswerteKurve, nullptr);
    }
}

void CWizardAuswertung::VerlaeufeUebernehmen(CDatenBox* gruppe) {
    CGtrValMonStore* verlaeufe = m_ergebnis->ValMonChunk();
    if (gruppe == nullptr || verlaeufe == nullptr)
        return;
    CObList boxen;
    gruppe->BoxenSammeln(&boxen, CDatenBox::TypZKT, 8, false, nullptr);
    for (POSITION p = boxen.GetHeadPosition(); p != nullptr;) {
        auto* box = dynamic_cast<CDatenBoxZKT*>(static_cast<CDatenBox*>(boxen.GetNext(p)));
        // Either value pairs or a curve is enough here, unlike the spectra, which need a curve.
        if (box == nullptr || !box->ausgewertet || (box->auswertePaare == nullptr && box->auswerteKurve == nullptr))
            continue;
        // Value pairs take precedence: when a box has both, the curve is passed as null, so the
        // target is filled from one source.
        if (CGtrVMCStore* ziel = verlaeufe->LiefereVmcZu(box->datenQuinter))
            ziel->FillDataContent(box->auswertePaare, nullptr,
                                  box->auswertePaare != nullptr ? nullptr : box->auswerteKurve, nullptr);
    }
}

void CWizardAuswertung::ProtokollUebernehmen(CDatenBox* gruppe) {
    auto* protokoll = m_ergebnis->ProtokollChunk();
    if (gruppe == nullptr || protokoll == nullptr)
        return;
    // Only this computation's entries: a recomputation does not add to the last one's.
    protokoll->ResetContent();
    CObList boxen;
    gruppe->BoxenSammeln(&boxen, CDatenBox::TypEzakewe, 0, false, nullptr);
    for (POSITION p = boxen.GetHeadPosition(); p != nullptr;) {
        auto* box = dynamic_cast<CDatenBoxEzakewe*>(static_cast<CDatenBox*>(boxen.GetNext(p)));
        if (box == nullptr)
            continue;
        // The values come from the main box but the key from the collected box itself, so boxes
        // sharing a main box are still entered under their own keys.
        CDatenBoxEzakewe const* werte = box->Haupt();
        if (!werte->ausgewertet)
            continue;
        protokoll->ProtokollEintragEintragen(box->datenQuinter, werte->wert, werte->grenze, werte->position,
                                             werte->einheit, werte->zusatzText);
    }
}

void CWizardAuswertung::SpektrogrammeUebernehmen(CDatenBox* gruppe) {
    CGtrValMonStore* verlaeufe = m_ergebnis->ValMonChunk();
    if (gruppe == nullptr || verlaeufe == nullptr)
        return;
    CObList boxen;
    gruppe->BoxenSammeln(&boxen, CDatenBox::TypZKT, 9, false, nullptr);
    for (POSITION p = boxen.GetHeadPosition(); p != nullptr;) {
        auto* box = dynamic_cast<CDatenBoxZKT*>(static_cast<CDatenBox*>(boxen.GetNext(p)));
        if (box == nullptr || !box->ausgewertet || box->auswerteArray == nullptr)
            continue;
        // Spectrograms are addressed by mode and channel alone; the other four parts of the key
        // stay null.
        if (CGtrVMSStore* ziel =
                verlaeufe->LiefereVmsZu(box->texte.mode, box->texte.channel, nullptr, nullptr, nullptr, nullptr))
            ziel->FillDataContent(box->auswerteArray, nullptr);
    }
}

void CWizardAuswertung::AllgemeineInfosSetzen(CString const& serial, CString const& typ, CString const& basistyp,
                                              CString const& pruefstand) {
    // The subtypes 2, 3, 44 and 5 are the ones the text getters at the end read, so tree and main
    // chunk carry the same values.
    InfoBoxTextSetzen(2, serial);
    InfoBoxTextSetzen(3, typ);
    InfoBoxTextSetzen(44, basistyp);
    InfoBoxTextSetzen(5, pruefstand);
    if (CGtrChunkStore* haupt = m_ergebnis->MainChunk()) {
        haupt->MessungDatenSetzen(ergebnisZeit, typ, basistyp, pruefstand, serial);
        haupt->BewertungSetzen(2);
    }
    // The formula is stored as additional information under the configured name; an empty name
    // turns this off.
    if (!zusatzInfoName.IsEmpty() && m_ergebnis->InfoChunk() != nullptr) {
        CString formel;
        verfahren.FormelText(formel, true);
        m_ergebnis->InfoChunk()->ZusatzInfoSetzen(zusatzInfoName, formel);
    }
}

void CWizardAuswertung::ZusatzInfosUebernehmen() {
    CDatenBox* weitere = Unterbox(m_wurzel, CDatenBox::TypGruppe, 17);
    CGtrInfoStore* info = m_ergebnis->InfoChunk();
    if (weitere == nullptr || info == nullptr)
        return;
    // Only the direct children of group 17 are visited, not deeper levels. A box without a name is
    // passed over, since the name serves as the key.
    for (POSITION p = weitere->unterboxen.GetHeadPosition(); p != nullptr;) {
        auto* box = static_cast<CDatenBox*>(weitere->unterboxen.GetNext(p));
        if (box->typ == CDatenBox::TypBerichte && !box->name.IsEmpty())
            info->ZusatzInfoSetzen(box->name, box->WertText());
    }
}

bool CWizardAuswertung::ZusatzInfosBearbeiten() {
    CGtrInfoStore* info = m_ergebnis->InfoChunk();
    // The editor is a replaceable function that may not be set; then false is returned, the same
    // as when the editor itself returns false.
    pellion::ZusatzinfoEditor const& editor = pellion::GetZusatzinfoEditor();
    if (info == nullptr || !editor)
        return false;
    // The result is a new archive: only the copy is offered.
    bool kopie = true;
    if (!editor(*info, kopie))
        return false;
    CDatenBox* weitere = Unterbox(m_wurzel, CDatenBox::TypGruppe, 17);
    // Without the group there is nothing to refresh in the tree, but the edits already stand in
    // the info chunk, so the call still succeeds.
    if (weitere == nullptr)
        return true;
    // The edited texts go back into the boxes, so the tree shows what the chunk now holds. An
    // entry without a box of the same name stays in the chunk only.
    CMapStringToString* paare = info->ZusatzInfos();
    for (POSITION p = paare->GetStartPosition(); p != nullptr;) {
        CString name, text;
        paare->GetNextAssoc(p, name, text);
        auto* box = dynamic_cast<CDatenBoxInfo*>(
            weitere->BoxSuchenGenau(nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, name, CDatenBox::TypInfo, 0));
        if (box != nullptr)
            box->summenText = text;
    }
    return true;
}

CString CWizardAuswertung::ArchivPfadImProjekt(CString const& pfad) const {
    if (pfad.IsEmpty() || FileIO::isAbsolutePath(pfad))
        return pfad;
    CString ordner = m_praesentation != nullptr ? m_praesentation->ProjectPath() : CString();
    // An empty folder returns the path unchanged; the check is also needed because the last
    // character is read next.
    if (ordner.IsEmpty())
        return pfad;
    wchar_t const letztes = ordner[ordner.GetLength() - 1];
    // A separator is added only when the folder does not end in one: "Projekt" and "a.mzq" give
    // "Projekt/a.mzq", and "Projekt/" gives the same.
    return ordner + (letztes == L'/' || letztes == L'\\' ? L"" : L"/") + pfad;
}

bool CWizardAuswertung::AlsArchivSpeichern(CString const& pfad) {
    CGtrChunkStore* haupt = m_ergebnis->MainChunk();
    if (haupt == nullptr || pfad.IsEmpty())
        return false;
    CString const ziel = ArchivPfadImProjekt(pfad);
    haupt->MessungArtSetzen(10);
    CFileStatus status;
    // The question appears only when the target already exists. Any answer but yes returns false
    // before the file is opened.
    if (CFile::GetStatus(ziel, status) &&
        AfxMessageBox(PellionFormatString(TextErsetzen, ziel), MB_YESNO | MB_ICONQUESTION) != IDYES)
        return false;
    CAtomicFile datei;
    CFileException oeffnen;
    if (!datei.Open(ziel, CFile::modeCreate | CFile::modeReadWrite | CFile::shareDenyNone, &oeffnen)) {
        CString text = PellionFormatString(TextFehlerOeffnen, ziel);
        CString const grund = FehlerText(&oeffnen);
        if (!grund.IsEmpty())
            text += L"\n" + grund;
        AfxMessageBox(text, MB_OK | MB_ICONERROR);
        return false;
    }
    // Closing is part of the guarded block, so an error that shows up only then is also reported
    // and true is returned only after it. Both handlers abort the file before showing the message.
    try {
        haupt->WriteChunk(datei, 1);
        // The qualified name calls the base class version directly, even if a derived class
        // overrides EndChunk.
        haupt->CStoreModule::EndChunk(datei);
        datei.Close();
    } catch (CFileException* fehler) {
        // The reason is copied out before Delete frees the exception. This handler must stand
        // before the general one, which would otherwise also catch file errors and lose the
        // reason.
        CString const grund = FehlerText(fehler);
        fehler->Delete();
        datei.Abort();
        AfxMessageBox(PellionFormatString2(TextSchreibfehler, ziel, grund), MB_OK | MB_ICONERROR);
        return false;
    } catch (CException* fehler) {
        // An MFC exception caught by pointer has to be released with Delete. No reason is
        // available here, so the message gets an empty one.
        fehler->Delete();
        datei.Abort();
        AfxMessageBox(PellionFormatString2(TextSchreibfehler, ziel, L""), MB_OK | MB_ICONERROR);
        return false;
    }
    return true;
}

CString CWizardAuswertung::StandardDateiname() const {
    CString name = L"Auswertung";
    // The text getters are not declared const, although they only read; the cast allows calling
    // them from this const method.
    auto* selbst = const_cast<CWizardAuswertung*>(this);
    // An unknown value arrives as "*" and appears as "x": test bench "P1" with an unknown type
    // gives "Auswertung_P1_x".
    for (CString const& teil : {selbst->PruefstandText(), selbst->TypText()})
        if (!teil.IsEmpty())
            name += L"_" + OhneSterne(teil);
    // Unlike the two texts above, a mode of just "*" is left out altogether, while a pattern such
    // as "M*" is added as "_Mx".
    CString const& mode = schluesselFilter.Mode();
    if (!mode.IsEmpty() && mode != L"*")
        name += L"_" + OhneSterne(mode);
    // Texts from the database may hold separators: the name stays one name in the folder.
    FileIO::sanitizeFileName(name);
    // The cut comes before the extension is added, so the extension survives and the whole name
    // has at most 204 characters.
    if (name.GetLength() > 200)
        name = name.Left(200);
    return name + L".mzq";
}

CString CWizardAuswertung::StandardRapportName() {
    CDatenBox* weitere = Unterbox(m_wurzel, CDatenBox::TypGruppe, 17);
    CDatenBox* box = weitere != nullptr ? weitere->BoxSuchenGenau(nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                                                                  L"StandardRapport", CDatenBox::TypInfo, 0)
                                        : nullptr;
    if (box != nullptr) {
        CGtrExtraktor* leser = m_praesentation != nullptr ? m_praesentation->Extraktor() : nullptr;
        // The box is extracted and evaluated afresh, so its text does not depend on an earlier
        // calculation. If the box is missing or its text is empty, the stored setting is returned.
        box->Extrahieren(leser, 0);
        box->Auswerten(&verfahren, datenArten, &schluesselFilter);
        CString const text = box->WertText();
        if (!text.IsEmpty())
            return text;
    }
    return standardRapport;
}

CDatenBox* CWizardAuswertung::TabellenBox() {
    // The box is looked up on first use and then remembered until Starten changes the root. A
    // failed search is repeated on the next call.
    if (m_tabellenBox == nullptr)
        m_tabellenBox = Unterbox(m_wurzel, CDatenBox::TypGruppe, 16);
    return m_tabellenBox;
}

bool CWizardAuswertung::HatDatenbankMessungen() const {
    CMessungReferenzSammlung const* messungen = m_praesentation != nullptr ? m_praesentation->Messungen() : nullptr;
    if (messungen == nullptr)
        return false;
    for (unsigned i = 0; i < messungen->Anzahl(); ++i)
        if (messungen->Messung(i) != nullptr && messungen->Messung(i)->PkIdent() >= 0)
            return true;
    return false;
}

CString CWizardAuswertung::InfoBoxText(int untertyp) {
    // A missing box and a box of another class both give an empty text, which the getters below
    // replace with their own defaults.
    auto* box = dynamic_cast<CDatenBoxInfo*>(Unterbox(m_wurzel, CDatenBox::TypInfo, untertyp));
    return box != nullptr ? box->summenText : CString();
}

void CWizardAuswertung::InfoBoxTextSetzen(int untertyp, CString const& text) {
    // Without a matching box the text is dropped silently.
    if (auto* box = dynamic_cast<CDatenBoxInfo*>(Unterbox(m_wurzel, CDatenBox::TypInfo, untertyp)))
        box->summenText = text;
}

CString CWizardAuswertung::SeriennummerText() {
    CString const text = InfoBoxText(2);
    // The serial number falls back to the evaluation's own title, whereas the three getters that
    // follow fall back to "*".
    return text.IsEmpty() ? PellionLoadString(TextAuswertung) : text;
}
CString CWizardAuswertung::TypText() {
    CString const text = InfoBoxText(3);
    return text.IsEmpty() ? CString(L"*") : text;
}
CString CWizardAuswertung::BasistypText() {
    CString const text = InfoBoxText(44);
    return text.IsEmpty() ? CString(L"*") : text;
}
CString CWizardAuswertung::PruefstandText() {
    CString const text = InfoBoxText(5);
    return text.IsEmpty() ? CString(L"*") : text;
}

std::vector<CString> CWizardAuswertung::Modes() {
    // The tree collects modes and channels in one pass; the channels are needed only for the call
    // and are discarded.
    std::vector<CString> modes, kanaele;
    if (m_praesentation != nullptr && m_praesentation->DatenBaum() != nullptr)
        m_praesentation->DatenBaum()->ModesUndKanaeleSammeln(modes, kanaele);
    return modes;
}

std::vector<CString> CWizardAuswertung::Typen() const {
    // The set removes duplicates and puts the names in order before they are copied to the list.
    // Without a data tree the list is empty.
    std::set<CString> typen;
    if (m_praesentation != nullptr && m_praesentation->DatenBaum() != nullptr)
        m_praesentation->DatenBaum()->TypenSammeln(typen);
    return {typen.begin(), typen.end()};
}

std::vector<CString> CWizardAuswertung::Pruefstaende() const {
    // Collected through a set for the same reason as the types: each test bench appears once, in
    // sorted order.
    std::set<CString> namen;
    if (m_praesentation != nullptr && m_praesentation->DatenBaum() != nullptr)
        m_praesentation->DatenBaum()->PruefstaendeSammeln(namen);
    return {namen.begin(), namen.end()};
}
