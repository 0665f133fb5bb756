// The report-text boxes: the focus measurement's measurement, long and defect report, or the
// reports of all listed measurements, read from the archives; shown in text and keys text boxes
// and exported as an HTML page.

#include "archive-presentation/data-boxes/DatenBoxBerichte.h"

#include "archive-presentation/PellionStrings.h"
#include "archive-presentation/PellionWindows.h"

#include "archive/CurveStore.h"
#include "archive/DatenReferenz.h"
#include "archive/GtrChunkInfo.h"
#include "archive/GtrExtraktor.h"
#include "archive/GtrReportStore.h"
#include "archive/MessungReferenz.h"
#include "archive/ReportStore.h"
#include "archive/StoreModule.h"
#include "archive/ValMonStore.h"

#include "file-services/ExcelFileHelper.h"
#include "file-services/UnicodeFile.h"
#include "graphic-modules/GKeysTextBox.h"
#include "graphic-modules/GTextBox.h"

#include "platform/core/CodePage.h"

#include <initializer_list>

// Reads report texts from the measurements' archives and holds them for display and export.
// Extrahieren calls BerichtLesen for the focus measurement, or for each listed one with subtype
// 31, and that leads to BerichtAusArchiv, which writes `messBericht` and `fehlerBericht`. The
// display and export methods use the stored texts without opening an archive, so they show what
// the last extraction left. The extractor is shared with other boxes: its settings are put back
// after reading, and an archive left open by a successful read is closed by Extrahieren.
IMPLEMENT_DYNAMIC(CDatenBoxBerichte, CDatenBox)

namespace {

// The subtype that lists the reports of many measurements; subtypes 12, 13 and 14 show one text of
// the focus measurement.
constexpr int BtAlleBerichte = 31;

CString BtHtml(CString const& text) { return CExcelFileHelper::HtmlText(text.GetString()); }

// The short report of a report chunk, an 8-bit text.
CString BtKurzBericht(CGtrReportStore const* bericht) {
    // A missing store and a store without a text both give an empty report, so no null pointer
    // reaches the conversion from code page 1252.
    if (bericht == nullptr || bericht->KurzBericht() == nullptr)
        return CString();
    return CString(platform::Cp1252ToWide(bericht->KurzBericht()).c_str());
}

}  // namespace

CDatenBoxBerichte::CDatenBoxBerichte() {
    typ = TypBerichte;
    datenquellenArten = QuelleTextBox | QuelleKeysTextBox;
}

CDatenBoxBerichte::~CDatenBoxBerichte() = default;

int CDatenBoxBerichte::KontextMenueErgaenzen(CMenu* menu) {
    if (menu == nullptr || !HatDaten(false))
        return 0;
    pellion::PellionWindows* fenster = pellion::PellionWindowsOrReport(L"CDatenBoxBerichte::KontextMenueErgaenzen");
    if (fenster == nullptr)
        return 0;
    // The export goes before the last item: with 3 items to position 2, with an empty menu to
    // position 0.
    int const letzter = fenster->MenuCount(menu) - 1;
    fenster->InsertMenuEntry(menu, letzter < 0 ? 0 : letzter, MenueExport, L"Export...");
    return 1;
}

bool CDatenBoxBerichte::KontextMenueKommando(int code) { return CDatenBox::KontextMenueKommando(code); }

// On true the archive is still open and the caller has to close it. A null reference or extractor,
// a missing measurement or environment, or an unknown archive name gives false before the
// extractor is touched.
bool CDatenBoxBerichte::BerichtLesen(CDatenReferenz* referenz, CGtrExtraktor* extraktor) {
    if (referenz == nullptr || extraktor == nullptr)
        return false;
    CMessungReferenz const* messung = referenz->Messung();
    CDatenBoxUmgebung const* umgebung = wurzel != nullptr ? wurzel->umgebung : nullptr;
    CString archiv;
    if (messung == nullptr || umgebung == nullptr || !umgebung->ArchivNamenNennen(messung, archiv))
        return false;
    // A damaged archive fails the read instead of throwing out of the box.
    struct Stumm {
        CGtrExtraktor* leser;
        bool vorher;
        // Puts the extractor's former exception setting back on each way out. The object is
        // created outside the try block, so the handler still closes the archive with exceptions
        // switched off.
        ~Stumm() { leser->ExceptionsWerfen(vorher); }
    } const stumm{extraktor, extraktor->ExceptionsWerfen(false)};
    try {
        return BerichtAusArchiv(referenz, extraktor, archiv);
    } catch (CStorageException const&) {
        extraktor->ArchivSchliessen();
        return false;
    }
}

// Fills the report texts in one of two ways: with a `PkIdent` of 0 or more a whole chunk is
// extracted by its start, otherwise a single report store is. The texts are not emptied here, so
// the caller must do that first.
bool CDatenBoxBerichte::BerichtAusArchiv(CDatenReferenz* referenz, CGtrExtraktor* extraktor, CString const& archiv) {
    CMessungReferenz const* messung = referenz->Messung();
    if (!extraktor->ArchivOeffnen(archiv, nullptr))
        return false;
    // A store the measurement has no chunk for keeps what an earlier one left in it.
    for (CStoreModule* store :
         std::initializer_list<CStoreModule*>{extraktor->ReportChunkDpm(), extraktor->ReportStore()})
        if (store != nullptr)
            store->ResetContent();
    uint64_t const start = referenz->StartImFile();
    bool const qmr73 = messung->IstQmr73Messung();
    if (messung->PkIdent() >= 0) {
        CGtrChunkInfo eintrag;
        eintrag.m_startInFile = start;
        CGtrCurveStore* kurven = extraktor->CurveChunk();
        CGtrValMonStore* verlauf = extraktor->ValMonChunk();
        // The spectra setting is remembered because it is switched off for this read and has to
        // return to its former value, whatever that was; the curve switches simply go back to
        // true.
        int const spektren = verlauf != nullptr ? verlauf->SpektrenAuslesen() : 0;
        if (kurven != nullptr)
            kurven->SollKurvenDatenLesen(false);
        if (verlauf != nullptr) {
            verlauf->SollKurvenDatenLesen(false);
            verlauf->SpektrenAuslesen(0);
        }
        // The result is held back until the settings are restored, so that the failure return
        // below does not leave curve reading switched off for the other boxes.
        bool const gelesen = extraktor->ChunkExtrahieren(&eintrag);
        // The shared extractor reads curves again for the boxes that want them.
        if (kurven != nullptr)
            kurven->SollKurvenDatenLesen(true);
        if (verlauf != nullptr) {
            verlauf->SollKurvenDatenLesen(true);
            verlauf->SpektrenAuslesen(spektren);
        }
        // Closed on this failure too: nothing else holds the archive.
        if (!gelesen) {
            extraktor->ArchivSchliessen();
            return false;
        }
        // Here the short report is the whole text. `fehlerBericht` stays as the caller emptied it,
        // and no heading line is written.
        if (qmr73) {
            messBericht = BtKurzBericht(extraktor->ReportChunkDpm());
            return true;
        }
    } else {
        bool gelesen = false;
        // If this store is missing or its extraction fails, the read goes on with the general
        // report store below instead of giving up.
        if (qmr73 && extraktor->ReportChunkDpm() != nullptr &&
            extraktor->DatenChunkExtrahieren(extraktor->ReportChunkDpm(), start)) {
            messBericht = BtKurzBericht(extraktor->ReportChunkDpm());
            return true;
        }
        if (extraktor->ReportStore() != nullptr)
            gelesen = extraktor->DatenChunkExtrahieren(extraktor->ReportStore(), start);
        if (!gelesen) {
            extraktor->ArchivSchliessen();
            return false;
        }
    }
    // Both ways meet here after a successful read. The heading is one line ended by a line break,
    // and it is the entire report when the store has no entries.
    messBericht.Format(L"%s %s %s [%s] %s >> %s\r\n", messung->ZeitText().GetString(),
                       messung->PrfstdName().GetString(), messung->TypName().GetString(),
                       messung->BasTypName().GetString(), messung->Seriennummer().GetString(),
                       messung->BewertungText().GetString());
    auto const* store = extraktor->ReportStore();
    // The count can be trusted to belong to this measurement only because the store was reset
    // above; without that, defects of an earlier one would be appended. The defect report is kept
    // alone and also added below the heading.
    if (store != nullptr && store->Anzahl() > 0) {
        store->FehlerberichtErstellen(fehlerBericht);
        messBericht += fehlerBericht;
    }
    return true;
}

int CDatenBoxBerichte::Extrahieren(CGtrExtraktor* extraktor, int flags) {
    // Returns before anything is emptied, so texts of an earlier extraction remain.
    if (untertyp == 0 || datenReferenzBox == nullptr || datenReferenzBox->Anzahl() == 0)
        return 0;
    CDatenBox::Extrahieren(extraktor, flags);
    if (untertyp != BtAlleBerichte) {
        // Emptied before reading, so that a failed read does not leave another measurement's
        // report on display. The result is 1 either way.
        messBericht.Empty();
        langerBericht.Empty();
        fehlerBericht.Empty();
        // A missing focus measurement needs no test here, as BerichtLesen answers false for a null
        // reference. The long report is a plain copy of the measurement report.
        if (BerichtLesen(datenReferenzBox->FindeFokusMessung(), extraktor)) {
            langerBericht = messBericht;
            extraktor->ArchivSchliessen();
        }
        return 1;
    }
    // With bit 0x20 and without bit 8 the list built earlier is kept as it is, and the result is 1
    // instead of a count.
    if ((flags & 0x20) != 0 && (flags & 8) == 0)
        return 1;
    alleBerichte.Empty();
    berichtsZeilen.clear();
    berichtsZeilen.reserve(datenReferenzBox->Anzahl());
    int anzahl = 0;
    for (int i = datenReferenzBox->ErsterSichtbarerIndex(); i >= 0;) {
        CDatenReferenz* ref = datenReferenzBox->NaechsteSichtbareReferenz(i);
        // Skipping is possible at this point because the call above has already moved `i` on.
        if (MarkenfilterLaesstAus(ref->IstMarkiert(), flags))
            continue;
        // Both texts are reused for each reference; a report without a defect part would otherwise
        // keep the previous one's. A report that cannot be read is left out and not counted.
        messBericht.Empty();
        fehlerBericht.Empty();
        if (!BerichtLesen(ref, extraktor))
            continue;
        alleBerichte += messBericht + L"\r\n";
        // Pieces between line feeds, a carriage return before one kept; the rest is the last.
        int anfang = 0;
        // The text A, CR, LF, B has its line feed at index 2: the first piece is A with the CR,
        // the next search starts at 3, and B is the rest. A text that ends in a line feed leaves
        // an empty last piece.
        for (int ende = messBericht.Find(L'\n'); ende >= 0; ende = messBericht.Find(L'\n', anfang)) {
            berichtsZeilen.emplace_back(ref, messBericht.Mid(anfang, ende - anfang));
            anfang = ende + 1;
        }
        berichtsZeilen.emplace_back(ref, messBericht.Mid(anfang));
        // BerichtLesen leaves the archive open on success, so it is closed before the next
        // reference opens its own.
        extraktor->ArchivSchliessen();
        ++anzahl;
    }
    return anzahl;
}

int CDatenBoxBerichte::TextBoxBeliefern(CGTextBox* modul, int) {
    if (modul == nullptr)
        return 0;
    // Exportieren repeats this mapping of subtypes to texts, so a new subtype has to be added in
    // both places. An unknown one shows a message and returns 0.
    switch (untertyp) {
    case 12: modul->SetTextStr(messBericht); return 1;
    case 13: modul->SetTextStr(langerBericht); return 1;
    case 14: modul->SetTextStr(fehlerBericht); return 1;
    case BtAlleBerichte: modul->SetTextStr(alleBerichte); return 1;
    default: modul->SetTextStr(PellionLoadString(pellion_text::BerichteUnbekannterSubtyp)); return 0;
    }
}

int CDatenBoxBerichte::KeysTextBoxBeliefern(CGKeysTextBox* modul, int flags) {
    // The subtypes with a single text have no lines tied to references and are delivered as plain
    // text, null check included.
    if (untertyp != BtAlleBerichte)
        return TextBoxBeliefern(modul, flags);
    if (modul == nullptr)
        return 0;
    modul->ClearKeys(nullptr);
    KeysZeilenAnfuegen(modul, berichtsZeilen, true);
    modul->AddKeysCompleted();
    return 1;
}

// Names the box with the serial number and time of the focus measurement; without one, and for the
// list of all reports, the bare name is used.
CString CDatenBoxBerichte::BeschreibungText() {
    if (untertyp == BtAlleBerichte)
        return name;
    CDatenReferenz const* ref = datenReferenzBox != nullptr ? datenReferenzBox->FindeFokusMessung() : nullptr;
    CMessungReferenz const* m = ref != nullptr ? ref->Messung() : nullptr;
    if (m == nullptr)
        return name;
    CString text;
    text.Format(L"%s %s %s", name.GetString(), m->Seriennummer().GetString(), m->ZeitText().GetString());
    return text;
}

bool CDatenBoxBerichte::Exportieren(CUnicodeFile* datei, int, int) {
    CDatenReferenz const* fokus = datenReferenzBox != nullptr ? datenReferenzBox->FindeFokusMessung() : nullptr;
    CMessungReferenz const* m = fokus != nullptr ? fokus->Messung() : nullptr;
    // A focus measurement is required for each subtype, the list of all reports included; without
    // one nothing is written.
    if (datei == nullptr || m == nullptr)
        return false;
    // Every piece escaped and written as it is formatted, without a length limit.
    CString const titel = BtHtml(name);
    datei->WriteText(L"<html>\n<head>\n<meta http-equiv=Content-Type content=\"text/html; charset=utf-16\">\n");
    datei->WriteText((L"<title>" + titel + L"</title>\n</head>\n\n").GetString());
    datei->WriteText((L"<body>\n\n<h1>" + titel + L"</h1>\n\n").GetString());
    if (untertyp == BtAlleBerichte) {
        CDatenReferenz const* vorige = nullptr;
        for (auto const& [referenz, zeile] : berichtsZeilen) {
            // Empty pieces are skipped before `vorige` is set, so a reference's first piece with
            // text becomes the heading and the others paragraphs. Pieces T1, D, empty of one
            // reference and T2 of the next give h3, p, nothing, h3.
            if (zeile.IsEmpty())
                continue;
            CString const stueck = BtHtml(zeile);
            if (referenz != vorige)
                datei->WriteText((L"<h3>" + stueck + L"</h3>\n").GetString());
            else
                datei->WriteText((L"<p>" + stueck + L"</p>\n").GetString());
            vorige = referenz;
        }
        datei->WriteText(L"\n</body>\n\n</html>\n");
        return true;
    }
    datei->WriteText((L"<h2>" + BtHtml(m->Seriennummer()) + L" (" + BtHtml(m->ZeitText()) + L")</h2>\n\n").GetString());
    datei->WriteText(L"<table>\n");
    // Pairs the number of each label text with a pointer to the measurement's own text; nothing is
    // copied, so the measurement has to outlive the loop.
    std::pair<unsigned, CString const*> const zeilen[] = {{3, &m->ZeitText()},       {29, &m->Seriennummer()},
                                                          {1, &m->TypName()},        {27, &m->PrfstdName()},
                                                          {28, &m->BewertungText()}, {158, &m->GruppenName()}};
    for (auto const& [id, wert] : zeilen)
        datei->WriteText(
            (L"<tr> <td>" + BtHtml(PellionLoadString(id)) + L":</td> <td>" + BtHtml(*wert) + L"</td> </tr>\n")
                .GetString());
    datei->WriteText(L"</table>\n<hr>\n<pre>\n");
    CString const* text = untertyp == 12   ? &messBericht
                          : untertyp == 13 ? &langerBericht
                          : untertyp == 14 ? &fehlerBericht
                                           : nullptr;
    if (text == nullptr)
        return false;
    // The report goes inside a pre element, which keeps its line breaks and columns; it still has
    // to be escaped, since markup is read there too.
    datei->WriteText(BtHtml(*text).GetString());
    datei->WriteText(L"</pre>\n\n</body>\n\n</html>\n");
    return true;
}
