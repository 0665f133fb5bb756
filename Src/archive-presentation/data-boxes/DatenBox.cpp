/*
 * Implements the part of the data tree's nodes that works on the tree itself: setup and teardown,
 * insertion, searches, path names, status questions and the context menu. Most questions start at
 * one box and recurse through the virtual methods of its sub-boxes, so a box kind's own answer is
 * used at each level. Two flags tie the methods together: geladen and ausgewertet are cleared
 * whenever references are added or removed. Calls to the presentation go through the root's
 * umgebung, which may be null. A box must be initialised before it takes references, and inserted
 * into its parent before its path name or its root means anything.
 */
#include "archive-presentation/data-boxes/DatenBox.h"

#include "archive-presentation/PellionStrings.h"

#include "archive-presentation/PellionWindows.h"

#include "archive/DatenReferenz.h"
#include "archive/MessungReferenz.h"

#include "platform/core/LibraryStrings.h"
#include "platform/core/MessageBox.h"

#include <cwchar>

IMPLEMENT_DYNAMIC(CDatenBox, CObject)

namespace {

// A null criterion matches any text. An empty one matches any text only with leerIgnorieren;
// without it, it demands an empty text.
bool TextPasst(wchar_t const* kriterium, CString const& text, bool leerIgnorieren) {
    if (kriterium == nullptr)
        return true;
    if (leerIgnorieren && kriterium[0] == L'\0')
        return true;
    return text == kriterium;
}

// One search's criteria as a predicate for Suchen. It holds bare pointers, so the caller's texts
// must outlive the search; the searches here run it to the end before they return.
struct Kriterien {
    wchar_t const* mode;
    wchar_t const* channel;
    wchar_t const* location;
    wchar_t const* instrument;
    wchar_t const* parameter;
    wchar_t const* sensor;
    wchar_t const* name;
    int typ;
    int untertyp;
    bool leerIgnorieren;

    bool operator()(CDatenBox const& box) const {
        // The wildcards differ: only -1 opens the type, while zero and every negative value open
        // the subtype. Type 4 with subtype 0 thus finds type 4 boxes of any subtype.
        if (typ != -1 && typ != box.typ)
            return false;
        if (untertyp > 0 && untertyp != box.untertyp)
            return false;
        SQuinterTexte const& t = box.texte;
        return TextPasst(name, box.name, leerIgnorieren) && TextPasst(mode, t.mode, leerIgnorieren) &&
               TextPasst(channel, t.channel, leerIgnorieren) && TextPasst(location, t.location, leerIgnorieren) &&
               TextPasst(instrument, t.instrument, leerIgnorieren) &&
               TextPasst(parameter, t.parameter, leerIgnorieren) && TextPasst(sensor, t.sensor, leerIgnorieren);
    }
};

// The library's formatter is given texts here, so counts are turned into a CString first.
CString ZahlText(unsigned n) {
    CString text;
    text.Format(L"%d", int(n));
    return text;
}

}  // namespace

CDatenBox::~CDatenBox() {
    // A module must not keep a box that is gone among its users.
    POSITION position = graphZuordnungen.GetStartPosition();
    // GetNextAssoc moves the position on before the module is used. A module assigned under two
    // keys is unregistered twice, once per key.
    while (position != nullptr) {
        CString schluessel;
        void* modul = nullptr;
        graphZuordnungen.GetNextAssoc(position, schluessel, modul);
        if (modul != nullptr)
            static_cast<CGraphMod*>(modul)->UnRegisterGraphModUser(this);
    }
    delete datenReferenzBox;
    // RemoveAll drops just the pointers; neither sub-boxes nor modules are deleted by it.
    unterboxen.RemoveAll();
    graphZuordnungen.RemoveAll();
    quellenIds.RemoveAll();
}

CDatenBoxWurzel::~CDatenBoxWurzel() = default;

// The parameters hide the fields of the same name, hence this->. Sub-boxes, graph assignments and
// ausgewertet are left as they are.
void CDatenBox::Initialisieren(CMessungReferenzSammlung* sammlung, int typ, int untertyp) {
    this->typ = typ;
    this->untertyp = untertyp;
    eltern = nullptr;
    wurzel = nullptr;
    // A box initialised again keeps its first reference box with its references; `sammlung` is
    // then ignored.
    if (datenReferenzBox == nullptr)
        datenReferenzBox = new CDatenReferenzBox(sammlung);
    geladen = false;
}

bool CDatenBoxUmgebung::ArchivNamenNennen(CMessungReferenz const*, CString&) const { return false; }

CString CDatenBoxUmgebung::ZusatzInfoWert(CMessungReferenz const*, CString const&) const { return CString(); }

// True stands for "already there", so a fetch that asks first has no reason to hand over its store
// when no page answers.
bool CDatenBoxUmgebung::HatKanalInfoBox(CDatenBox const*, CMessungReferenz const*) const { return true; }

void CDatenBoxUmgebung::KanalInfoBoxHinzufuegen(CDatenBox*, CGtrMCCStore const*, CMessungReferenz*) const {}

bool CDatenBoxUmgebung::HatSpeicherInfoBox(CDatenBox const*, CMessungReferenz const*) const { return true; }

void CDatenBoxUmgebung::SpeicherInfoBoxHinzufuegen(CDatenBox*, CCurveStore const*, CMessungReferenz*) const {}

void CDatenBoxUmgebung::ListeAlleMarkenLoeschen() const {}

void CDatenBoxUmgebung::ErgebnisAuswahlLoeschen() const {}

void CDatenBoxUmgebung::ErgebnisZeileWaehlen(int) const {}

bool CDatenBoxUmgebung::ZeigeListenSeite() const { return false; }

void CDatenBoxUmgebung::ListeNeuDarstellen(bool) const {}

void CDatenBoxUmgebung::MarkenNeuDarstellen() const {}

void CDatenBoxUmgebung::ListenFokusSetzen(CMessungReferenz*) const {}

unsigned long CDatenBoxUmgebung::FarbeZuIndex(int) const { return 0; }
// 0x7FFE sets bits 1 to 14 and leaves bit 0 clear.
unsigned CDatenBoxUmgebung::ListenSpalten() const { return 0x7FFEu; }
bool CDatenBoxUmgebung::ExportFilterZeigen() const { return false; }

void CDatenBox::SchluesselText(wchar_t* puffer) { std::swprintf(puffer, 32, L"%d-%d", typ, untertyp); }

// The box's own visible references take precedence: with 2 of its own and 5 below, the text names
// 2. The subtree is counted only when the box has none itself.
CString CDatenBox::InfoText() {
    unsigned const eigene = AnzahlSichtbare(false);
    CString const pfad = PfadName();
    CString text;
    if (eigene == 1)
        text = PellionFormatString(pellion_text::EinDatenEintrag, pfad);
    else if (eigene > 1)
        text = platform::FormatLibraryString(pellion_text::DatenEintraege, {pfad, ZahlText(eigene)});
    else if (unsigned const alle = AnzahlSichtbare(true); alle > 0)
        text = platform::FormatLibraryString(pellion_text::DatenInUnterelementen, {pfad, ZahlText(alle)});
    else
        text = PellionFormatString(pellion_text::KeineDaten, pfad);
    // The last character is overwritten, not followed by a full stop, so the texts must end in a
    // character that may go. The test keeps SetAt from index -1 on an empty text.
    if (!text.IsEmpty())
        text.SetAt(text.GetLength() - 1, L'.');
    return text;
}

CString CDatenBox::WertText() { return CString(); }

// Adds 2 entries without data, 3 with data not yet loaded and 4 with loaded data, since loaded
// data implies data.
int CDatenBox::KontextMenueErgaenzen(CMenu* menu) {
    if (typ != TypGruppe || menu == nullptr)
        return 0;
    pellion::PellionWindows* fenster = pellion::PellionWindowsOrReport(L"CDatenBox::KontextMenueErgaenzen");
    if (fenster == nullptr)
        return 0;
    // The options entry takes the index of the last existing entry: in a menu of 5 it goes to
    // index 4. An empty menu gives -1, which becomes 0.
    int const letzter = fenster->MenuCount(menu) - 1;
    fenster->InsertMenuEntry(menu, letzter < 0 ? 0 : letzter, MenueOptionen,
                             PellionLoadString(pellion_text::Darstellungsoptionen));
    int hinzu = 1;
    if (HatDaten(true)) {
        fenster->InsertMenuEntry(menu, -1, MenueAlleLaden, PellionLoadString(pellion_text::AlleDatenLaden));
        ++hinzu;
    }
    fenster->InsertMenuEntry(menu, -1, MenueExport, PellionLoadString(pellion_text::ExcelExport));
    ++hinzu;
    if (HatDatenGeladen(true)) {
        fenster->InsertMenuEntry(menu, -1, MenueExportFilter, PellionLoadString(pellion_text::MenueExportFilter));
        ++hinzu;
    } else {
        // The export entry was inserted above and is counted in the result even when it is
        // disabled here.
        fenster->DisableMenuEntry(menu, MenueExport);
    }
    return hinzu;
}

bool CDatenBox::HatDaten(bool rekursiv) {
    if (datenReferenzBox != nullptr && datenReferenzBox->Anzahl() > 0)
        return true;
    return rekursiv && UnterboxHatDaten();
}

bool CDatenBox::UnterboxHatDaten() {
    for (POSITION pos = unterboxen.GetHeadPosition(); pos != nullptr;)
        if (static_cast<CDatenBox*>(unterboxen.GetNext(pos))->HatDaten(true))
            return true;
    return false;
}

// The flag geladen alone is not enough: a box whose references are all gone does not count as
// loaded.
bool CDatenBox::HatDatenGeladen(bool rekursiv) {
    if (datenReferenzBox != nullptr && datenReferenzBox->Anzahl() > 0 && geladen)
        return true;
    if (!rekursiv)
        return false;
    for (POSITION pos = unterboxen.GetHeadPosition(); pos != nullptr;)
        if (static_cast<CDatenBox*>(unterboxen.GetNext(pos))->HatDatenGeladen(true))
            return true;
    return false;
}

void CDatenBox::InfoZeigen() { AfxMessageBox(InfoText(), MB_ICONINFORMATION); }

bool CDatenBox::DatenZeigenFragen() {
    CString frage;
    // Format takes its arguments unchecked, so each CString is cast to a plain pointer. The
    // temporaries live until the call ends.
    frage.Format(L"%s\n\n%s", static_cast<wchar_t const*>(InfoText()),
                 static_cast<wchar_t const*>(PellionLoadString(pellion_text::DatenAnzeigen)));
    return AfxMessageBox(frage, MB_YESNO | MB_ICONQUESTION) == IDYES;
}

void CDatenBox::MessungFokussieren(CMessungReferenz* messung) {
    CDatenBoxUmgebung const* umgebung = wurzel != nullptr ? wurzel->umgebung : nullptr;
    if (umgebung == nullptr)
        return;
    umgebung->ZeigeListenSeite();
    umgebung->ListenFokusSetzen(messung);
}

// Unlike focusing, marking also works without an environment. The mark is set before the redraw so
// that the redraw shows the new state.
void CDatenBox::MessungMarkieren(CMessungReferenz* messung, bool markieren) {
    CDatenBoxUmgebung const* umgebung = wurzel != nullptr ? wurzel->umgebung : nullptr;
    if (umgebung != nullptr)
        umgebung->ZeigeListenSeite();
    if (messung != nullptr)
        messung->Markieren(markieren);
    if (umgebung != nullptr)
        umgebung->MarkenNeuDarstellen();
}

// Clears nothing of this box itself; it only passes the call down, for box kinds that override it.
void CDatenBox::Leeren() {
    for (POSITION pos = unterboxen.GetHeadPosition(); pos != nullptr;)
        static_cast<CDatenBox*>(unterboxen.GetNext(pos))->Leeren();
}

CDatenReferenz* CDatenBox::NeueReferenz(CMessungReferenz* messung, uint64_t startImFile) {
    if (datenReferenzBox == nullptr || messung == nullptr)
        return nullptr;
    CDatenReferenz* referenz = datenReferenzBox->NeueReferenzEindeutig(messung);
    if (referenz == nullptr)
        return nullptr;
    // A start of 0 means "not given" and leaves the reference's start untouched.
    if (startImFile != 0)
        referenz->StartImFile(startImFile);
    // Cleared even when the measurement already had its reference, so the box counts as not loaded
    // until it is read again.
    geladen = false;
    ausgewertet = false;
    return referenz;
}

CDatenBox* CDatenBox::ReferenzEntfernen(CMessungReferenz* messung) {
    if (datenReferenzBox != nullptr)
        datenReferenzBox->ReferenzEntfernen(messung);
    for (POSITION pos = unterboxen.GetHeadPosition(); pos != nullptr;)
        static_cast<CDatenBox*>(unterboxen.GetNext(pos))->ReferenzEntfernen(messung);
    // Cleared in every box the call passes through, including those that held no reference to the
    // measurement.
    ausgewertet = false;
    geladen = false;
    return this;
}

bool CDatenBox::GrenzeVerletzt() { return false; }

CString CDatenBox::BeschreibungText() { return name; }

void CDatenBox::UntertypSetzen(int untertyp) {
    this->untertyp = untertyp;
    // Subtype 11 gives 0x1000, any other non-zero one 0x4 | 0x8 = 0xC. The former mask is
    // replaced, not extended; subtype 0 keeps it.
    if (untertyp != 0)
        datenquellenArten = untertyp == 11 ? uint32_t(QuelleScope) : uint32_t(QuelleArray | QuelleKurven);
}

void CDatenBox::UnterboxEinfuegen(CDatenBox* neu, CDatenBox* vor) {
    // Find also yields null for a box that is not a direct sub-box, so an unknown `vor` ends in
    // appending.
    POSITION const stelle = vor != nullptr ? unterboxen.Find(vor) : nullptr;
    if (stelle != nullptr)
        unterboxen.InsertBefore(stelle, neu);
    else
        unterboxen.AddTail(neu);
    // The parent must be set before PfadName is called, or the user name would lack the path.
    // Root, layout root and presentation reach only `neu`, not sub-boxes it already has; build the
    // tree from the top down.
    neu->eltern = this;
    neu->wurzel = wurzel;
    neu->layoutWurzel = layoutWurzel;
    neu->praesentation = praesentation;
    neu->SetUserName(PfadName());
}

CDatenBox* CDatenBox::Einfuegeposition(CDatenBox* neu) const {
    for (POSITION pos = unterboxen.GetHeadPosition(); pos != nullptr;) {
        auto* box = static_cast<CDatenBox*>(unterboxen.GetNext(pos));
        // The strict comparison puts a box after those with an equal key. The list must already be
        // in key order; null makes UnterboxEinfuegen append.
        if (box->quinter > neu->quinter)
            return box;
    }
    return nullptr;
}

CString CDatenBox::PfadName(CDatenBox const* bis) const {
    // For boxes A, B, C below the root, C gives "A / B / C", and with `bis` = A it gives "B / C".
    // The root's name never appears in a sub-box's path.
    if (eltern == nullptr || eltern->typ == TypWurzel || eltern == bis)
        return name;
    CString pfad;
    pfad.Format(L"%s / %s", static_cast<wchar_t const*>(eltern->PfadName(bis)), static_cast<wchar_t const*>(name));
    return pfad;
}

bool CDatenBox::LiegtUnter(CDatenBox const* box) const {
    // The walk starts at this box, so a box lies under itself; null gives false.
    for (CDatenBox const* b = this; b != nullptr; b = b->eltern)
        if (b == box)
            return true;
    return false;
}

// The subtype of the nearest group box, counting this one. The root and a detached box give 0,
// even if the latter is a group.
int CDatenBox::GruppenUntertyp() const {
    if (typ == TypWurzel || eltern == nullptr)
        return 0;
    if (typ == TypGruppe)
        return untertyp;
    return eltern->GruppenUntertyp();
}

void CDatenBox::BaumEintraegeVergessen() {
    baumEintrag = nullptr;
    for (POSITION pos = unterboxen.GetHeadPosition(); pos != nullptr;)
        static_cast<CDatenBox*>(unterboxen.GetNext(pos))->BaumEintraegeVergessen();
}

unsigned CDatenBox::AnzahlSichtbare(bool rekursiv) const {
    unsigned anzahl = datenReferenzBox != nullptr ? datenReferenzBox->AnzahlSichtbare() : 0;
    if (rekursiv)
        for (POSITION pos = unterboxen.GetHeadPosition(); pos != nullptr;)
            anzahl += static_cast<CDatenBox*>(unterboxen.GetNext(pos))->AnzahlSichtbare(true);
    return anzahl;
}

CDatenReferenz* CDatenBox::DRefZurMessung(CMessungReferenz const* messung) const {
    return datenReferenzBox != nullptr ? datenReferenzBox->DRefZurMessung(messung) : nullptr;
}

// The parameter hides the list of the same name, hence this->unterboxen. The look below is one
// level deep, unlike HatDaten.
bool CDatenBox::HatDatenZurMessung(CMessungReferenz const* messung, bool unterboxen) const {
    if (DRefZurMessung(messung) != nullptr)
        return true;
    if (!unterboxen)
        return false;
    for (POSITION pos = this->unterboxen.GetHeadPosition(); pos != nullptr;)
        if (static_cast<CDatenBox*>(this->unterboxen.GetNext(pos))->DRefZurMessung(messung) != nullptr)
            return true;
    return false;
}

// Counterpart of TexteAusQuinter: whoever changes the texts or the key alone must call the
// matching one to keep both equal. Neither touches name or datenQuinter.
void CDatenBox::QuinterAusTexten() {
    quinter.Mode(texte.mode);
    quinter.Channel(texte.channel);
    quinter.Location(texte.location);
    quinter.Instrument(texte.instrument);
    quinter.Parameter(texte.parameter);
    quinter.Sensor(texte.sensor);
}

void CDatenBox::TexteAusQuinter(CQuinterMFC const& schluessel) {
    quinter = schluessel;
    texte = SQuinterTexte(schluessel.Mode(), schluessel.Channel(), schluessel.Location(), schluessel.Instrument(),
                          schluessel.Parameter(), schluessel.Sensor());
}

// Preorder search: the box itself is tested before its sub-boxes, and the first hit ends the
// search. The starting box can therefore be the result.
template <class Passt>
CDatenBox* CDatenBox::Suchen(Passt const& passt) {
    if (passt(*this))
        return this;
    for (POSITION pos = unterboxen.GetHeadPosition(); pos != nullptr;)
        if (CDatenBox* treffer = static_cast<CDatenBox*>(unterboxen.GetNext(pos))->Suchen(passt))
            return treffer;
    return nullptr;
}

// Compares both values exactly through IstTyp; -1 and 0 are no wildcards here.
CDatenBox* CDatenBox::BoxMitTyp(int typ, int untertyp) {
    return Suchen([=](CDatenBox const& box) { return box.IstTyp(typ, untertyp); });
}

CDatenBox* CDatenBox::BoxSuchen(wchar_t const* mode, wchar_t const* channel, wchar_t const* location,
                                wchar_t const* instrument, wchar_t const* parameter, wchar_t const* sensor,
                                wchar_t const* name, int typ, int untertyp) {
    return Suchen(Kriterien{mode, channel, location, instrument, parameter, sensor, name, typ, untertyp, true});
}

CDatenBox* CDatenBox::BoxSuchenGenau(wchar_t const* mode, wchar_t const* channel, wchar_t const* location,
                                     wchar_t const* instrument, wchar_t const* parameter, wchar_t const* sensor,
                                     wchar_t const* name, int typ, int untertyp) {
    return Suchen(Kriterien{mode, channel, location, instrument, parameter, sensor, name, typ, untertyp, false});
}

// The texts and the name are CStrings and so never null; a criterion is left open by an empty
// text, which BoxSuchen ignores.
CDatenBox* CDatenBox::BoxSuchenNachTexten(SQuinterTexte const* texte, CString const& name, int typ, int untertyp) {
    if (texte == nullptr)
        return this;
    return BoxSuchen(texte->mode, texte->channel, texte->location, texte->instrument, texte->parameter, texte->sensor,
                     name, typ, untertyp);
}

CDatenBox* CDatenBox::BoxSuchenNachQuinter(CQuinterMFC const& schluessel, CString const& name, int typ, int untertyp) {
    return BoxSuchen(schluessel.Mode(), schluessel.Channel(), schluessel.Location(), schluessel.Instrument(),
                     schluessel.Parameter(), schluessel.Sensor(), name, typ, untertyp);
}

// The subtype decides first and the type only when the subtype is not listed: type 3 with subtype
// 11 gives 21, with subtype 32 it gives 17.
int CDatenBox::GruppenUntertypFuer(int typ, int untertyp) {
    switch (untertyp) {
    case 7: return 20;
    case 8:
    case 11: return 21;
    case 9: return 22;
    case 10: return 23;
    default: break;
    }
    switch (typ) {
    case TypInfo: return 17;
    case TypEzakewe: return 19;
    case TypBerichte: return 18;
    default: return -1;
    }
}
