/*
 * Ties the pages of the archive presentation to one collection of measurements, one data tree and
 * one main extractor, and passes calls between them. Create makes the parts in the order of their
 * dependence, reads their settings from the resource sea and then reads the archives again; the
 * destructor takes the parts down users first. Three small adapters give the reports, the data
 * commands and the data boxes their narrow view of the module. The windows live behind g_fenster,
 * and calls to it are skipped or reported while it is null. List changes go through
 * ListeNeuDarstellen and a message window to OnInternesKommando, which rebuilds the list and
 * refreshes the display.
 */
#include "archive-presentation/presentation/GtrArchivPresent.h"

#include "archive-presentation/Fernbedienung.h"
#include "archive-presentation/PellionStrings.h"
#include "archive-presentation/data-page/DatenKommandos.h"
#include "archive-presentation/data-page/DatenZuordnungsSeen.h"
#include "archive-presentation/data-page/GtrArPrDatenBaum.h"
#include "archive-presentation/data-boxes/DarstellOptionen.h"
#include "archive-presentation/data-boxes/DatenBoxEzakewe.h"
#include "archive/DatenReferenz.h"
#include "archive-presentation/database/DatenbankSeite.h"
#include "archive-presentation/layouts/GtrArPrLayouts.h"
#include "archive-presentation/measurement-list/GtrArPrGruppen.h"
#include "archive-presentation/measurement-list/GtrArPrListe.h"
#include "archive-presentation/presentation/GtrArPrArchive.h"
#include "archive-presentation/presentation/PraesentationFenster.h"
#include "archive-presentation/reports/GtrArPrRapport.h"
#include "archive-presentation/wizards/AuswerteAssistentFenster.h"

#include "archive/GtrExtraktor.h"
#include "archive/GtrInfoStore.h"
#include "archive/MessungReferenz.h"
#include "archive/StoreModule.h"
#include "graphic-modules/LayoutViewContainer.h"
#include "result-views/Progress.h"
#include "module-framework/LittleMessageWindow.h"
#include "module-framework/ModuleMaker.h"

#include "Bellcove/PrWin.h"
#include "Bellcove/ResourceList.h"
#include "Bellcove/ResourceSea.h"
#include "Bellcove/SeaBase.h"

#include "archive/GtrChunkInfo.h"
#include "archive/MainChunkStore.h"

#include "platform/core/AtomicFile.h"
#include "platform/core/CodePage.h"
#include "platform/core/FolderWatch.h"
#include "platform/core/MessageBox.h"
#include "platform/core/UserFolders.h"
#include "platform/core/UiLanguage.h"
#include "platform/core/FileSystem.h"

#include <algorithm>
#include <filesystem>
#include <functional>

IMPLEMENT_DYNCREATE(CGtrArchivPresent, CModule)

namespace {

CModuleRegister const g_register(RUNTIME_CLASS(CGtrArchivPresent), L"CGtrArchivPresent");

// The mode argument of the Lookup calls: kLesen takes the module's own settings at the start,
// kSchreiben stores them, kNurLesen is used among others for the seas of borrowed projects, which
// are thrown away after reading.
constexpr int kLesen = 1;
constexpr int kSchreiben = 2;
constexpr int kNurLesen = 3;

// The window side of the presentation, not owned. It stays null until RegisterPraesentationFenster
// is called, so code that wants a window must test it first.
pellion::PraesentationFenster* g_fenster = nullptr;
// Empty until SetZusatzinfoEditor installs one; ZusatzInfosEditieren reports the lack and gives up
// without writing.
pellion::ZusatzinfoEditor g_zusatzinfoEditor;

// First showing in the process: the layout views are reopened and the list rebuilt only then.
bool g_ersteAnzeige = true;

// A report name as a key of the report sea: blanks become '_', colons '>'.
CString RapportSchluessel(CString name) {
    // Example: "Serie 1: Ost" becomes "Serie_1>_Ost". Keys stored in m_geliehenRapports and keys
    // looked up later both come from here, so the two sides compare equal.
    name.Replace(L' ', L'_');
    name.Replace(L':', L'>');
    return name;
}

// The path made absolute against the folder (a relative one is taken from there).
CString Absolut(CString const& path, CString const& folder) {
    // With folder C:\proj, "rep\a.sea" becomes C:\proj\rep\a.sea, while an absolute path or an
    // empty folder gives the path back unchanged. An empty path gives the folder itself, which is
    // what a message then names.
    std::filesystem::path const p(std::wstring(path.GetString()));
    if (p.is_absolute() || folder.IsEmpty())
        return path;
    return platform::FromNativePath((std::filesystem::path(platform::NativePath(folder)) / p).string());
}

// Reads a sea file into a free-standing sea; a missing file is not made.
bool SeeLesen(CResourceSea& sea, CString const& path) {
    // The overload with an error code answers false for a path that cannot be reached instead of
    // throwing, so the callers see one plain failure for missing and unreadable files alike.
    std::error_code error;
    return std::filesystem::is_regular_file(std::filesystem::path(platform::NativePath(path)), error) &&
           sea.OpenFileBase(path);
}

}  // namespace

// What the report page and its reports ask of the module.
class CGtrArchivPresent::RapportAnbindung : public rapport::RapportPraesentation {
public:
    // Keeps a plain reference to the module. The module's destructor therefore destroys the report
    // page first, then this object, while the module's other members still live.
    explicit RapportAnbindung(CGtrArchivPresent& module) : m_module(module) {}
    bool FokusBewertung(int& code) const override {
        // Without a measurement in focus the answer is false and the code is left untouched, so a
        // caller must look at the result before using it.
        CMessungReferenz const* fokus = m_module.m_messungen ? m_module.m_messungen->FokusMessung() : nullptr;
        if (fokus == nullptr)
            return false;
        code = fokus->BewertungCode();
        return true;
    }
    CResourceSea* ApplicationSea() const override { return m_module.m_sea; }
    CResourceSea* MessagesSea() const override { return CSeaBase::MessagesSea(); }
    CString ProjektOrdner() const override { return m_module.m_projectPath; }
    bool SeesAlsUtf16() const override { return m_module.m_unicode; }
    bool MitSedimentfilter() const override { return m_module.m_sediment; }
    int AnzahlMessungen() const override { return m_module.AnzahlMessungen(); }
    void FensterVerbergen(bool verbergen) override { m_module.UnsichtbarMachen(verbergen); }
    void RapportGestartet() override { m_module.RapportGestartet(); }
    void RapportBeendet() override { m_module.RapportBeendet(); }
    void RapportSeiteZeigen() override {
        // Turns to the report page only when the sheet is open; it never opens the sheet itself,
        // StarteRapport does that beforehand.
        if (g_fenster != nullptr && m_module.m_dialogOffen)
            g_fenster->SeiteWaehlen(m_module, L'R');
    }
    bool GelieheneRapportSchluessel(std::vector<CString>& schluessel) const override {
        // False means that no projects are borrowed, which differs from true with nothing added.
        // The keys are appended, so what the vector already holds stays.
        if (!m_module.GelieheneProjekte())
            return false;
        for (auto const& rapport : m_module.m_geliehenRapports)
            schluessel.push_back(rapport.first);
        return true;
    }
    bool InfoWertText(int untertyp, CString const& name, SQuinterTexte const& schluessel, CString& wert) override {
        // The search belongs to the data commands; a missing box leaves the text as it was and
        // answers false.
        CDatenBox* box = m_module.m_datenKommandos
                             ? m_module.m_datenKommandos->DatenBoxSuchen(3, untertyp, name.GetString(), schluessel)
                             : nullptr;
        if (box == nullptr)
            return false;
        wert = box->WertText();
        return true;
    }
    bool EinzelwertLesen(int untertyp, SQuinterTexte const& schluessel, Einzelwert& wert) override {
        if (!m_module.m_datenBaum)
            return false;
        // Searches the branch of single values alone, not the whole tree, and by the key texts
        // with an empty name.
        CDatenBox* gefunden =
            m_module.m_datenBaum->einzahlKennwerte.BoxSuchenNachTexten(&schluessel, CString(), 5, untertyp);
        // A dynamic_cast of a null pointer is null again, so this one test covers both a box that
        // was not found and a box of another class.
        auto* box = dynamic_cast<CDatenBoxEzakewe*>(gefunden);
        if (box == nullptr)
            return false;
        // Values are read from the archive on first demand. A box that already holds its data is
        // not extracted again, which saves opening the archive for each value of a report.
        if (!box->HatDatenGeladen(false))
            box->Extrahieren(m_module.Extraktor(), 0);
        // A box that hangs under a main box takes the figures from that main box; a box without
        // one is its own source. All five fields come from the same box so that value, limit and
        // unit belong together.
        CDatenBoxEzakewe const* haupt = box->hauptBox != nullptr ? box->hauptBox : box;
        wert.wert = haupt->wert;
        wert.grenze = haupt->grenze;
        wert.position = haupt->position;
        wert.einheit = haupt->einheit;
        wert.zusatzText = haupt->zusatzText;
        return true;
    }
    bool InfoTexteSammeln(int typ, int untertyp, CString const& name, SQuinterTexte const& schluessel,
                          std::vector<CString>& texte) override {
        // A box without a reference box or without visible references counts as not found, so true
        // means there was at least one visible reference to look at.
        CDatenBox* box = m_module.m_datenKommandos
                             ? m_module.m_datenKommandos->DatenBoxSuchen(typ, untertyp, name.GetString(), schluessel)
                             : nullptr;
        if (box == nullptr || box->datenReferenzBox == nullptr || box->AnzahlSichtbare(false) == 0)
            return false;
        // The loop has no step of its own: NaechsteSichtbareReferenz moves the index on and makes
        // it negative after the last visible reference. Calling it twice per round would skip
        // entries.
        for (int i = box->datenReferenzBox->ErsterSichtbarerIndex(); i >= 0;) {
            CDatenReferenz const* referenz = box->datenReferenzBox->NaechsteSichtbareReferenz(i);
            // Drops duplicates and keeps the order of first appearance: "a", "b", "a" gives "a",
            // "b". Texts that were in the vector before the call count too, so several boxes can
            // be gathered into one list.
            if (std::find(texte.begin(), texte.end(), referenz->TextWert()) == texte.end())
                texte.push_back(referenz->TextWert());
        }
        return true;
    }
    void ModesUndKanaeleSammeln(std::vector<CString>& modes, std::vector<CString>& kanaele) override {
        if (m_module.m_datenBaum)
            m_module.m_datenBaum->ModesUndKanaeleSammeln(modes, kanaele);
    }
    void RapportListeGeaendert() override { m_module.LayoutsOderRapportsGeaendert(); }
    CResourceSea* PreferenceSea() const override { return CSeaBase::PreferenceSea(); }
    CString ModulName() const override { return m_module.Name(); }

private:
    CGtrArchivPresent& m_module;
};

// The data commands reach the page's window, when there is one, through this.
class CGtrArchivPresent::DatenFensterWeiche : public CDatenSeitenFenster {
public:
    // Exists as long as the module does, while the page behind it comes and goes. The data
    // commands and the tree hold a fixed pointer to this object and need not learn of the change.
    explicit DatenFensterWeiche(CGtrArchivPresent& module) : m_module(module) {}
    // Goes to the module and not to the target, because the module first checks that no report run
    // is holding the report page.
    void ZeigeDatenSeite() override { m_module.ZeigeDatenSeite(); }
    bool FensterDa() const override { return ziel != nullptr && ziel->FensterDa(); }
    void BoxWaehlen(CDatenBox* box) override {
        if (ziel != nullptr)
            ziel->BoxWaehlen(box);
    }
    bool SelektionAnzeigen(int extraFlags) override { return ziel != nullptr && ziel->SelektionAnzeigen(extraFlags); }
    void DarstellenIn() override {
        if (ziel != nullptr)
            ziel->DarstellenIn();
    }
    void Wegwischen() override {
        if (ziel != nullptr)
            ziel->Wegwischen();
    }
    void OptionenZeigen() override {
        if (ziel != nullptr)
            ziel->OptionenZeigen();
    }
    bool ExportFilterZeigen() override { return ziel != nullptr && ziel->ExportFilterZeigen(); }
    void ArchivVergleichZeigen() override {
        if (ziel != nullptr)
            ziel->ArchivVergleichZeigen();
    }
    void AbsoluteOrdnungSetzen(bool an) override {
        if (ziel != nullptr)
            ziel->AbsoluteOrdnungSetzen(an);
    }
    void ExtraktionBilden(CDatenBox* box, int nummer) override {
        if (ziel != nullptr)
            ziel->ExtraktionBilden(box, nummer);
    }
    void BaumNeuZeichnen() override {
        if (ziel != nullptr)
            ziel->BaumNeuZeichnen();
    }
    void UnterboxenInBaum(CDatenBox* box) override {
        if (ziel != nullptr)
            ziel->UnterboxenInBaum(box);
    }
    CDatenBox* AktuelleBox() const override { return ziel != nullptr ? ziel->AktuelleBox() : nullptr; }
    void OptionenLesen() override {
        if (ziel != nullptr)
            ziel->OptionenLesen();
    }
    // The data page's window, not owned, set by DatenFensterSetzen. While it is null the actions
    // above do nothing and the queries answer false or null, so callers need no test of their own;
    // ZeigeDatenSeite alone does not depend on it.
    CDatenSeitenFenster* ziel = nullptr;

private:
    CGtrArchivPresent& m_module;
};

// The data boxes' view of the presentation: its extractor, list, groups, layout colours and
// display options.
class CGtrArchivPresent::BoxUmgebung : public CDatenBoxUmgebung {
public:
    // Set as the environment of the tree's root box in Create. The tree is destroyed before this
    // object, so no box can ask it after its end.
    explicit BoxUmgebung(CGtrArchivPresent& module) : m_module(module) {}
    CGtrExtraktor* Extraktor() const override { return m_module.m_extraktor.get(); }
    int Sortierung() const override { return m_module.Sortierung(); }
    CDarstellOptionen* DarstellOptionen() const override { return m_module.m_darstellOptionen.get(); }
    // 1 when the groups page exists and lets the group colour override the others, otherwise 0.
    int Faerbungsmodus() const override {
        return m_module.m_gruppenSeite && m_module.m_gruppenSeite->GruppenFarbeUebersteuert() ? 1 : 0;
    }
    int GruppenFarbe(int gruppenId) const override {
        // An unknown group, or a measurement without one, falls back to the layout's normal
        // colour, so a curve gets a colour in either case.
        CMessungGruppe const* gruppe = GruppeMitId(gruppenId);
        return gruppe != nullptr ? gruppe->m_farbe : LayoutFarbe(KurveNormal);
    }
    int GruppenZweitfarbe(int gruppenId) const override {
        CMessungGruppe const* gruppe = GruppeMitId(gruppenId);
        return gruppe != nullptr ? gruppe->m_grenze : LayoutFarbe(GrenzeNormal);
    }
    // The colour of the index-th group of the groups page; 0 beyond them.
    int TabellenFarbe(int index) const override {
        CGtrArPrGruppen const* seite = m_module.m_gruppenSeite.get();
        if (seite == nullptr || index < 0 || index >= seite->Anzahl())
            return 0;
        return seite->Gruppe(index)->m_farbe;
    }
    int LayoutFarbe(Layoutfarbe welche) const override {
        CGtrArPrLayouts const* seite = m_module.m_layoutSeite.get();
        if (seite == nullptr)
            return 0;
        // The normal curve colour has no case of its own and comes out of the default branch, as
        // would any value added to the enumeration later without a case here.
        switch (welche) {
        case GrenzeNormal: return seite->FarbIndex(CGtrArPrLayouts::NormaleGrenzen);
        case GrenzeHervorgehoben: return seite->FarbIndex(CGtrArPrLayouts::GrenzenMitFokus);
        case Fokus: return seite->FarbIndex(CGtrArPrLayouts::Fokus);
        case Markierung: return seite->FarbIndex(CGtrArPrLayouts::Markiert);
        default: return seite->FarbIndex(CGtrArPrLayouts::Normal);
        }
    }
    bool ArchivNamenNennen(CMessungReferenz const* messung, CString& pfad) const override {
        return m_module.ArchivNamenNennen(messung, pfad);
    }
    CString ZusatzInfoWert(CMessungReferenz const* messung, CString const& name) const override {
        // The interface is const while the tree takes changeable pointers, hence the casts here
        // and in the two methods below. KanalInfoBoxHinzufuegen does add to the tree, so const
        // says nothing here about the tree staying the same.
        return m_module.m_datenBaum->ZusatzInfoText(const_cast<CMessungReferenz*>(messung), name);
    }
    bool HatKanalInfoBox(CDatenBox const* box, CMessungReferenz const* messung) const override {
        return m_module.m_datenBaum->HatKanalInfo(const_cast<CDatenBox*>(box), const_cast<CMessungReferenz*>(messung));
    }
    void KanalInfoBoxHinzufuegen(CDatenBox* box, CGtrMCCStore const* speicher,
                                 CMessungReferenz* messung) const override {
        m_module.m_datenBaum->KanalInfoEinlesen(const_cast<CGtrMCCStore*>(speicher), box, messung);
    }
    void ListeAlleMarkenLoeschen() const override { m_module.ListeAlleMarkenLoeschen(); }
    void ListeNeuDarstellen(bool nurMarken) const override { m_module.ListeNeuDarstellen(nurMarken); }
    void ErgebnisAuswahlLoeschen() const override {
        if (CGtrArPrSQL* seite = m_module.SQLSeite())
            seite->AbfrageDialogHaekchenLoeschen();
    }
    void ErgebnisZeileWaehlen(int pkIdent) const override {
        if (CGtrArPrSQL* seite = m_module.SQLSeite())
            seite->AbfrageDialogHaekchenSetzen(pkIdent);
    }
    bool ZeigeListenSeite() const override { return m_module.ZeigeListenSeite(); }
    void MarkenNeuDarstellen() const override {
        // The list's rows are redrawn first, then the diagrams are refreshed for the marks alone,
        // without rebuilding the list.
        if (CGtrArPrListe* liste = m_module.ListenSeite())
            liste->ZeilenZeigen();
        m_module.DarstellungAktualisierenNurMarken(0);
    }
    void ListenFokusSetzen(CMessungReferenz* messung) const override {
        CGtrArPrListe* liste = m_module.ListenSeite();
        if (liste == nullptr)
            return;
        // The highlight is set whether or not the list has a window, so it is there when the
        // window opens later; redrawing needs the window.
        liste->MessungHervorheben(messung);
        if (liste->FensterDa())
            liste->ZeilenZeigen();
    }
    unsigned long FarbeZuIndex(int index) const override { return m_module.FarbeZuIndex(index); }
    unsigned ListenSpalten() const override {
        // Without a list page the answer is a fixed mask with bits 1 to 14 set and bit 0 clear.
        return m_module.ListenSeite() != nullptr ? m_module.ListenSeite()->WelcheSpalten() : 0x7FFEu;
    }
    bool ExportFilterZeigen() const override { return m_module.m_datenFenster->ExportFilterZeigen(); }

private:
    CMessungGruppe const* GruppeMitId(int gruppenId) const {
        // The loop condition covers the missing page: with a null page no round runs and the
        // result is null. Groups without Info are passed over before their Id is asked. If two
        // groups had the same id, the first would win.
        CGtrArPrGruppen const* seite = m_module.m_gruppenSeite.get();
        for (int i = 0; seite != nullptr && i < seite->Anzahl(); ++i)
            if (seite->Gruppe(i)->Info() != nullptr && seite->Gruppe(i)->Id() == gruppenId)
                return seite->Gruppe(i);
        return nullptr;
    }
    CGtrArchivPresent& m_module;
};

// The data commands are built from references to the tree and the window switch. Members are
// initialised in the order of their declaration, so the class must declare those two before
// m_datenKommandos, whatever the order written here.
CGtrArchivPresent::CGtrArchivPresent()
    : m_messungen(std::make_unique<CMessungReferenzSammlung>()), m_datenBaum(std::make_unique<CGtrArPrDatenBaum>()),
      m_datenSeen(std::make_unique<CDatenZuordnungsSeen>()),
      m_datenFenster(std::make_unique<DatenFensterWeiche>(*this)),
      m_datenKommandos(std::make_unique<CGtrArPrDatenKommandos>(*m_datenBaum, *m_datenFenster)) {
    // Plain pointers across the parts: the commands see the collection, the tree sees the window
    // switch. The destructor's order relies on these links, so a new link here may need a change
    // there.
    m_datenKommandos->sammlung = m_messungen.get();
    m_datenBaum->fenster = m_datenFenster.get();
}

namespace pellion {

void RegisterPraesentationFenster(PraesentationFenster* windows) { g_fenster = windows; }
PraesentationFenster* GetPraesentationFenster() { return g_fenster; }

// Hands back the editor installed before, so that a caller can put its own in for a while and
// restore the former one afterwards.
ZusatzinfoEditor SetZusatzinfoEditor(ZusatzinfoEditor editor) {
    ZusatzinfoEditor vorher = std::move(g_zusatzinfoEditor);
    g_zusatzinfoEditor = std::move(editor);
    return vorher;
}
ZusatzinfoEditor const& GetZusatzinfoEditor() { return g_zusatzinfoEditor; }

}  // namespace pellion

CGtrArchivPresent::~CGtrArchivPresent() {
    // The wizard's window first: it releases its boxes' assignments while the pages live.
    m_auswerteAssistent.reset();
    // The windows forget the module before its pages go, as they keep showing what the pages hold.
    if (g_fenster != nullptr)
        g_fenster->Vergessen(*this);
    // Removes the handlers registered in Create for this object. It must happen before the pages
    // are destroyed, since a command arriving later would call into a module that is half gone.
    if (CCommandDispatcher* dispatcher = CommandDispatcher())
        dispatcher->RemoveClient(static_cast<CCommandDispatcherClient const*>(this));
    // From here users go before what they use: the list page before the groups page it points to,
    // the report page before its adapter, the data commands before the window switch and the tree
    // they refer to, the tree before its box environment, the layouts and the extractor. The
    // collection of measurements goes last because nearly everything points into it.
    m_sqlSeite.reset();
    m_archivSeite.reset();
    m_listenSeite.reset();
    m_gruppenSeite.reset();
    m_rapportSeite.reset();
    m_rapportAnbindung.reset();
    m_datenKommandos.reset();
    m_datenFenster.reset();
    m_datenBaum.reset();
    m_boxUmgebung.reset();
    m_darstellOptionen.reset();
    m_datenSeen.reset();
    m_layoutSeite.reset();
    m_extraktor.reset();
    m_extraktor2.reset();
    m_nachrichten.reset();
    m_messungen.reset();
}

void CGtrArchivPresent::AttachApplicationSea(CResourceSea* sea, CString const& projectPath) {
    // Has to be called before Create, which falls back to the application's own sea and default
    // path when none is attached. The sea is not owned and must outlive the module, since it is
    // used again when the settings are saved.
    m_sea = sea;
    m_projectPath = projectPath;
}

bool CGtrArchivPresent::RapportsAufDeutsch() { return pellion::AnsagenAufDeutsch(); }

void CGtrArchivPresent::NeueProjektEinstellungen() {
    // Takes the text form of the base sea and the time zone settings anew after the project
    // settings changed; the other settings keep the values read by Create.
    CSeaBase const seas;
    if (CResourceSea const* base = seas.BaseSea())
        m_unicode = base->IsUnicodeFile();
    if (m_datenBaum)
        m_datenBaum->ZeitzonenEinstellungenLesen();
}

void CGtrArchivPresent::Create(CString const& name, CModule* parent) {
    CModule::Create(name, parent);
    // The defaults apply when AttachApplicationSea was not called. With an attached sea the path
    // and m_unicode are left as they are.
    if (m_sea == nullptr) {
        m_sea = CSeaBase::ApplicationSea();
        m_projectPath = CSeaBase::DefaultPath();
        CSeaBase const seas;
        if (CResourceSea const* base = seas.BaseSea())
            m_unicode = base->IsUnicodeFile();
    }
    CCommandDispatcher* dispatcher = CommandDispatcher();
    if (dispatcher != nullptr) {
        // The handlers are registered before the pages exist, so a handler reached during Create
        // can meet null pages; OnSpecialMode tests for that.
        dispatcher->AddClient(L"SetSpecialMode", this, AsCommandHandler(&CGtrArchivPresent::OnSpecialMode),
                              UserIfName(), nullptr);
        dispatcher->AddClient(pellion::kFernbedienen, this, AsCommandHandler(&CGtrArchivPresent::OnFernbedienung),
                              UserIfName(), nullptr);
        // The module's name is part of the command name, which keeps the internal commands of
        // several presentations apart. The message window made below is given the same name; the
        // two must stay equal or list updates get lost.
        dispatcher->AddClient(Name() + L"-InternKommando", this,
                              AsCommandHandler(&CGtrArchivPresent::OnInternesKommando), UserIfName(), nullptr);
        dispatcher->AddClient(L"ArchivPresentControl", this, AsCommandHandler(&CGtrArchivPresent::OnExternesKommando),
                              UserIfName(), nullptr);
    }
    // Read before the pages are made, because it settles m_geliehen and the list of borrowed
    // reports along with the module's own options.
    Informieren(kLesen);
    m_extraktor = std::make_unique<CGtrExtraktor>();
    m_extraktor->Initialisieren(true);
    // The tree keeps pointers to the collection and the extractor, so the extractor has to be made
    // and initialised before this call.
    m_datenBaum->Erzeugen(m_messungen.get(), m_extraktor.get(), m_sea, nullptr);
    m_datenSeen->Oeffnen(m_sea, m_projectPath);
    m_datenSeen->Anbinden(*m_datenKommandos);
    // The pages, each attached right after it is made.
    m_layoutSeite = std::make_unique<CGtrArPrLayouts>(dispatcher);
    m_layoutSeite->Anbinden(this);
    // The tree needs the layouts' root to find the diagrams its boxes are assigned to, hence the
    // layout page comes before the others.
    m_datenBaum->LayoutWurzelSetzen(m_layoutSeite->Wurzel());
    // The callback captures this and is stored in the layout page, which the module owns, so it
    // cannot outlive the module.
    m_layoutSeite->GraphikZuordnungenLoesen = [this](wchar_t const* name) { GraphikZuordnungenLoesen(name); };
    m_listenSeite = std::make_unique<CGtrArPrListe>();
    m_gruppenSeite = std::make_unique<CGtrArPrGruppen>();
    m_listenSeite->PraesentationSetzen(this);
    m_listenSeite->GruppenSeiteSetzen(m_gruppenSeite.get());
    m_gruppenSeite->PraesentationSetzen(this);
    m_darstellOptionen = std::make_unique<CDarstellOptionen>();
    m_darstellOptionen->OptionenLookup(m_sea, kNurLesen);
    m_boxUmgebung = std::make_unique<BoxUmgebung>(*this);
    // From here on the boxes can ask for colours, sorting and extractor. It is done before any
    // archive is read and so before boxes are filled.
    m_datenBaum->wurzel.umgebung = m_boxUmgebung.get();
    m_archivSeite = std::make_unique<CGtrArPrArchive>(dispatcher);
    m_archivSeite->PraesentationSetzen(this);
    m_sqlSeite = std::make_unique<CGtrArPrSQL>();
    m_sqlSeite->PraesentationSetzen(this);
    m_sqlSeite->DatenSeiteLaden = ArgDelegate::MakeClient(this, &CGtrArchivPresent::DatenbankLaden);
    // Called for its effect: it makes the report page and its adapter on first use. m_rapportSeite
    // is used directly below and would be null without this line.
    RapportSeite();
    // Their settings.
    m_layoutSeite->SeaLookup(kLesen, Name(), m_sea, false);
    // Settings are read after all pages exist. This call also brings back the archive list, which
    // AlleArchiveNeuLesen further down depends on.
    m_archivSeite->LookupParams(kLesen, Name(), m_sea);
    DatenLookup(kLesen);
    m_rapportSeite->SeaLookup(kLesen, Name(), m_sea);
    m_listenSeite->LookupParams(kLesen, Name(), m_sea);
    m_gruppenSeite->LookupParams(kLesen, Name(), m_sea);
    // Comes after the settings of data, list and groups so that the measurements read here meet
    // the restored state.
    m_archivSeite->AlleArchiveNeuLesen();
    // Fills the extra columns and sorts once for the whole batch instead of after each archive.
    NeueMessungenGeladen();
    if (dispatcher != nullptr) {
        // Made only with a dispatcher to send through. Without one m_nachrichten stays null and
        // ListeNeuDarstellen refreshes the display directly instead.
        m_nachrichten = std::make_unique<CLittleMessageWindow>();
        m_nachrichten->Create(dispatcher);
        m_nachrichten->SetCallback(Name() + L"-InternKommando", 0, nullptr, nullptr);
    }
}

CGtrExtraktor* CGtrArchivPresent::Extraktor2() {
    // Made on first use, since only the transfer between archives needs it there: the source's
    // test stays in this extractor while the main one writes it into the target's archive.
    if (!m_extraktor2) {
        m_extraktor2 = std::make_unique<CGtrExtraktor>();
        m_extraktor2->Initialisieren(true);
    }
    return m_extraktor2.get();
}

void CGtrArchivPresent::DialogZeigen() {
    // The sheet comes from a separate window library. Without it the module keeps running and says
    // so in the output window instead of failing.
    if (g_fenster == nullptr) {
        PrWin::Output(PrWin::CatInternal, PrWin::StyleLine,
                      L"%s: the sheet needs the window library, which is not loaded\n", UserIfName().GetString());
        return;
    }
    g_fenster->DialogZeigen(*this);
}

void CGtrArchivPresent::DialogSchliessen() {
    if (g_fenster != nullptr && m_dialogOffen)
        g_fenster->DialogSchliessen(*this);
}

void CGtrArchivPresent::UnsichtbarMachen(bool hide) {
    // The wish is remembered even without an open sheet; an open sheet follows at once.
    m_unsichtbar = hide;
    if (g_fenster != nullptr && m_dialogOffen)
        g_fenster->Verbergen(*this, hide);
}

void CGtrArchivPresent::DatenbankSeiteZeigen(bool show) {
    // Kept as a number because Informieren reads and writes it with "%d".
    m_datenbankSeite = show ? 1 : 0;
    if (g_fenster != nullptr)
        g_fenster->DatenbankSeite(*this, show);
}

void CGtrArchivPresent::AuswerteAssistentStarten(bool flag) {
    // The maker is provided by the window library and may be missing. The wizard is made once and
    // then reused, so later starts meet the same object until the module is destroyed.
    if (!m_auswerteAssistent && pellion::GetAuswerteAssistentMacher())
        m_auswerteAssistent = pellion::GetAuswerteAssistentMacher()(*this);
    if (!m_auswerteAssistent) {
        PrWin::Output(PrWin::CatInternal, PrWin::StyleLine,
                      L"%s: the evaluation wizard needs the window library, which is not loaded\n",
                      UserIfName().GetString());
        return;
    }
    m_auswerteAssistent->Starten(flag);
}

void CGtrArchivPresent::ResultDbQueryDialogAnbinden(CResultDbQueryDialog* dialog) {
    if (m_sqlSeite)
        m_sqlSeite->QueryDialog(dialog);
}

int CGtrArchivPresent::DatenbankAssistentRufen() { return m_sqlSeite ? m_sqlSeite->AbfrageDialogOeffnen() : 2; }

bool CGtrArchivPresent::DatenbankVerzeichnisseOrganisieren() {
    return m_sqlSeite && m_sqlSeite->ArchivVerzeichnisseOrganisieren();
}

void CGtrArchivPresent::ArchivVergleichRufen() {
    // The data page comes with the sheet.
    if (m_datenFenster->ziel == nullptr)
        DialogZeigen();
    // Goes through the window switch, so when DialogZeigen could not open a sheet and no data page
    // was attached the call simply does nothing.
    m_datenFenster->ArchivVergleichZeigen();
}

// Numbers from 10 up belong to the layouts and are shifted by 11: command 11 switches index 0,
// command 13 index 2, and command 10 arrives as -1. OnUpdateUserIfCommand uses the same shift;
// both must change together or the check marks show the wrong layout.
void CGtrArchivPresent::OnUserIfCommand(int i) {
    if (i == 1)
        OnPopupDialog();
    else if (i == 2)
        UnsichtbarMachen(true);
    else if (i > 9 && m_layoutSeite)
        m_layoutSeite->LayoutUmschalten(i - 11);
}

void CGtrArchivPresent::OnUpdateUserIfCommand(int i, CCmdUI* ui) {
    if (i == 1 && g_fenster != nullptr && ui != nullptr)
        g_fenster->KommandoHaken(ui, m_dialogOffen);
    else if (i > 9 && g_fenster != nullptr && ui != nullptr && m_layoutSeite)
        g_fenster->KommandoHaken(ui, m_layoutSeite->LayoutOffen(i - 11));
}

int CGtrArchivPresent::BuildContextMenu(CMenu* menu) {
    if (g_fenster == nullptr || menu == nullptr)
        return 0;
    // The order of these entries must agree with the case numbers in ProcessContextMenu: the
    // first, ticked while the database page is visible, is case 1, which toggles that page. The
    // result 0 above means that no entries were added.
    return g_fenster->KontextMenueBauen(menu, {{PellionLoadString(64), DatenbankSeiteSichtbar()},
                                               {PellionLoadString(70), false},
                                               {PellionLoadString(83), false},
                                               {PellionLoadString(178), false}});
}

void CGtrArchivPresent::ProcessContextMenu(int i) {
    switch (i) {
    case 1: DatenbankSeiteZeigen(!DatenbankSeiteSichtbar()); break;
    case 3:
        if (m_extraktor)
            m_extraktor->ModulBaumZeigen();
        break;
    case 2:
        if (m_layoutSeite)
            m_layoutSeite->ModulBaumZeigen();
        break;
    case 4:
        if (m_sqlSeite)
            m_sqlSeite->DatenbankVerbindungWaehlen();
        break;
    default: break;
    }
}

void CGtrArchivPresent::KomplettEntleeren() {
    // The sources go first, the database's measurements and then the archives with theirs; after
    // that the tree and the diagrams are emptied, and the list is refreshed at the end, when
    // nothing is left for it to show.
    if (m_sqlSeite)
        m_sqlSeite->DatenbankMessungenEntfernen();
    m_archivSeite->AlleArchiveAustragen(true);
    m_datenBaum->KomplettEntleeren();
    AlleSeitenWischen();
    ListeNeuDarstellen(false);
}

void CGtrArchivPresent::OnPopupDialog() {
    // The sheet is asked for on each call, the rest runs once per process. That part does not
    // depend on the sheet having opened, so the layouts come back even without the window library.
    DialogZeigen();
    if (g_ersteAnzeige) {
        g_ersteAnzeige = false;
        if (m_layoutSeite)
            m_layoutSeite->OeffnenFallsOffenGewesen();
        ++m_listenAufbauten;
        if (m_listenSeite)
            m_listenSeite->NeuAufbauen();
    }
}

long CGtrArchivPresent::OnSpecialMode(unsigned long, void const*, wchar_t const* text, void const*) {
    CString const mode(text ? text : L"");
    if (mode == L"$Create") {
        int offen = 0;
        // The value stays 0 when there is no such entry, so the sheet remains closed by default.
        if (m_sea != nullptr)
            m_sea->Lookup(kNurLesen, Name() + L"-BeimStartOffen", L"%d", &offen);
        if (offen != 0)
            OnPopupDialog();
    } else if (mode == L"$FileSave" || mode == L"$Shutdown") {
        // Saving and shutting down store the same settings; the layouts alone are told which of
        // the two it is. Each page's null test matters because this handler is registered before
        // the pages are made.
        Informieren(kSchreiben);
        if (m_sqlSeite)
            m_sqlSeite->SeaLookup(kSchreiben);
        if (m_archivSeite)
            m_archivSeite->LookupParams(kSchreiben, Name(), m_sea);
        if (m_layoutSeite)
            m_layoutSeite->SeaLookup(kSchreiben, Name(), m_sea, mode == L"$FileSave");
        DatenLookup(kSchreiben);
        if (m_rapportSeite)
            m_rapportSeite->SeaLookup(kSchreiben, Name(), m_sea);
        if (m_listenSeite)
            m_listenSeite->LookupParams(kSchreiben, Name(), m_sea);
        if (m_gruppenSeite)
            m_gruppenSeite->LookupParams(kSchreiben, Name(), m_sea);
    }
    return 0;
}

void CGtrArchivPresent::Informieren(int mode) {
    if (m_sea == nullptr)
        return;
    // Holds the place of the middle number in the stored line: it is written as 1, and whatever is
    // read is dropped. Removing it would shift autoRefresh to another position in settings already
    // stored.
    int reserviert = 1;
    // "%d" needs an int, so the bool goes through this copy in both directions; when writing, the
    // assignment after the call changes nothing.
    int autoRefresh = m_autoRefresh ? 1 : 0;
    m_sea->Lookup(mode, Name() + L"-Optionen", L"%d %d %d", &m_datenbankSeite, &reserviert, &autoRefresh);
    m_autoRefresh = autoRefresh != 0;
    m_sea->LookupInt(mode, L"BorrowedProjects", m_geliehen);
    // The borrowed projects are gathered only when reading and only when they are switched on. A
    // save must not open other projects' files.
    if (mode == kSchreiben || m_geliehen == 0)
        return;
    // Emptied first so that reading the settings a second time does not list each borrowed report
    // twice.
    m_geliehenRapports.clear();
    CResourceList list(m_sea, L"BorrowedProjectsList");
    // A missing list leaves no borrowed reports. Lines are trimmed and empty ones passed over; one
    // project that cannot be opened shows its message and the next is tried.
    if (list.Status() == 1)
        for (list.GotoHead(); list.IsValid(); list.GotoNext()) {
            CString baseFile;
            list.GetCurrentLine()->GetLine(baseFile);
            baseFile.Trim();
            if (!baseFile.IsEmpty())
                AusleihRapportsErmitteln(baseFile);
        }
    // Borrowed projects switch both saving entries to false in the module's sea, and this is
    // written although the method was called for reading.
    bool aus = false;
    m_sea->LookupBool(kSchreiben, L"SaveLayouts", aus);
    m_sea->LookupBool(kSchreiben, L"SaveRapports", aus);
}

// Opens the application sea of another project through its base file. Returns null after a message
// when the base file, its application entry or the application file is missing. The caller owns
// the result; the folder is already set once the base file could be read, so it must not be taken
// as a sign of success.
std::unique_ptr<CResourceSea> CGtrArchivPresent::ApplicationSeeAusleihen(CString const& baseFile, CString& folder) {
    auto base = std::make_unique<CResourceSea>();
    if (!SeeLesen(*base, baseFile)) {
        AfxMessageBox(PellionFormatString(10, baseFile), MB_OK | MB_ICONWARNING);
        return nullptr;
    }
    // The folder of the base file is the starting point for the relative paths of the borrowed
    // project, not the module's own project path.
    folder = platform::FromNativePath(std::filesystem::path(platform::NativePath(baseFile)).parent_path().string());
    CString applicationFile;
    if (base->Lookup(kNurLesen, L"ApplicationFile", L"%s", &applicationFile) <= 0 || applicationFile.IsEmpty()) {
        AfxMessageBox(PellionFormatString(pellion_text::AusleihenOhneAnwendung, baseFile), MB_OK | MB_ICONERROR);
        return nullptr;
    }
    CString const applicationPath = Absolut(applicationFile, folder);
    auto application = std::make_unique<CResourceSea>();
    if (!SeeLesen(*application, applicationPath)) {
        AfxMessageBox(PellionFormatString(10, applicationPath), MB_OK | MB_ICONWARNING);
        return nullptr;
    }
    CString localsFile;
    // The locals file is optional. One that is named but cannot be merged is reported, yet the
    // application sea is still returned without it.
    if (base->Lookup(kNurLesen, L"LocalsFile", L"%s", &localsFile) > 0 && !localsFile.IsEmpty()) {
        CString const localsPath = Absolut(localsFile, folder);
        if (!std::filesystem::exists(std::filesystem::path(platform::NativePath(localsPath))) ||
            !application->MergeFile(localsPath, true)) {
            AfxMessageBox(PellionFormatString(pellion_text::LocalsNichtOffen, localsPath), MB_OK | MB_ICONERROR);
        }
    }
    // Each successful loan overwrites this entry, so it names the folder of the project borrowed
    // last, including the loans made while the reports are gathered at the start.
    if (CResourceSea* messages = CSeaBase::MessagesSea())
        messages->Lookup(kSchreiben, L"PresentationProjectPath", L"%s", &folder);
    return application;
}

int CGtrArchivPresent::AusleihRapportsErmitteln(CString const& baseFile) {
    // Adds the reports of one project to m_geliehenRapports and returns how many. 0 can also stand
    // for a project that could not be opened, which has then already been reported, except for a
    // report file without a list.
    CString folder;
    std::unique_ptr<CResourceSea> application = ApplicationSeeAusleihen(baseFile, folder);
    if (!application)
        return 0;
    CString reportFile;
    application->Lookup(kNurLesen, L"GtrRapportSeePfad", L"%s", &reportFile);
    CString const reportPath = Absolut(reportFile, folder);
    CResourceSea reports;
    // An empty entry is tested before the file is opened, as the path made from it would be the
    // folder.
    if (reportFile.IsEmpty() || !SeeLesen(reports, reportPath)) {
        AfxMessageBox(PellionFormatString(10, reportPath), MB_OK | MB_ICONWARNING);
        return 0;
    }
    int added = 0;
    CResourceList list(&reports, L"Rapports");
    if (list.Status() != 1)
        return 0;
    for (list.GotoHead(); list.IsValid(); list.GotoNext()) {
        CString name;
        list.GetCurrentLine()->GetLine(name);
        name.Trim();
        if (name.IsEmpty())
            continue;
        CString const key = RapportSchluessel(name);
        int first = 0;
        int second = 0;
        // Only reports with an options entry whose second number is 0 are offered: "1 0" is added,
        // "1 1" is passed over, and so is a name without the entry.
        if (reports.Lookup(kNurLesen, key + L"-Optionen", L"%d %d", &first, &second) > 0 && second == 0) {
            // The same key may come from several projects. The entries stay in the order of the
            // project list, which decides who wins in ProjektZumRapportAusleihen.
            m_geliehenRapports.emplace_back(key, baseFile);
            ++added;
        }
    }
    return added;
}

CGtrArPrRapport* CGtrArchivPresent::RapportSeite() {
    // Made on first use, so it can be called at any time after construction. The adapter must
    // exist before Initialisieren, which receives a plain pointer to it.
    if (!m_rapportSeite) {
        m_rapportAnbindung = std::make_unique<RapportAnbindung>(*this);
        m_rapportSeite = std::make_unique<CGtrArPrRapport>();
        m_rapportSeite->Initialisieren(m_rapportAnbindung.get());
        m_rapportSeite->Dispatcher = CommandDispatcher();
    }
    return m_rapportSeite.get();
}

bool CGtrArchivPresent::ProjektZumRapportAusleihen(CString const& text) {
    // The text ends at its first blank, the rest being something other than the name. Blanks
    // inside a report name must therefore arrive as '_': "Serie_A 5" gives the key "Serie_A" and
    // finds the listed report "Serie A", whereas "Serie A" would look for "Serie".
    int const blank = text.Find(L' ');
    CString const name = blank >= 0 ? text.Left(blank) : text;
    CString const key = RapportSchluessel(name);
    // The first match wins, so among projects with a report of the same name the one listed
    // earlier is borrowed.
    for (auto const& [rapport, baseFile] : m_geliehenRapports)
        if (rapport == key)
            return ProjektAusleihen(baseFile);
    AfxMessageBox(PellionFormatString(pellion_text::ProjektZumRapportUnbekannt, name), MB_OK | MB_ICONERROR);
    return false;
}

bool CGtrArchivPresent::ProjektAusleihen(CString const& baseFile) {
    // A project that is already borrowed is not loaded again, which spares its layouts being
    // closed and reopened for each further report.
    if (!m_geliehenesProjekt.IsEmpty() && m_geliehenesProjekt == baseFile)
        return true;
    CString folder;
    std::unique_ptr<CResourceSea> application = ApplicationSeeAusleihen(baseFile, folder);
    if (!application)
        return false;
    CString reportFile;
    application->Lookup(kNurLesen, L"GtrRapportSeePfad", L"%s", &reportFile);
    if (reportFile.IsEmpty()) {
        AfxMessageBox(PellionFormatString(10, Absolut(reportFile, folder)), MB_OK | MB_ICONWARNING);
        return false;
    }
    // The reports are loaded before the layouts are touched; if that fails, the layouts shown so
    // far stay in place.
    if (!RapportSeite()->RapportSeeLaden(Absolut(reportFile, folder)))
        return false;
    if (m_layoutSeite) {
        // The present layouts are removed, those of the borrowed project read in and the ones that
        // were open there opened. The borrowed sea is destroyed when this method returns, so
        // nothing may keep a pointer to it.
        m_layoutSeite->AlleLayoutsEntfernen();
        m_layoutSeite->SeaLookup(kNurLesen, Name(), application.get(), false);
        m_layoutSeite->OeffnenFallsOffenGewesen();
    }
    LayoutsOderRapportsGeaendert();
    // Noted only after everything succeeded, so a loan that failed halfway is tried in full the
    // next time.
    m_geliehenesProjekt = baseFile;
    return true;
}

bool CGtrArchivPresent::StarteRapport(wchar_t const* text, bool first, bool second, unsigned count) {
    CString const rapport(text ? text : L"");
    // With borrowed projects switched on, the report's project is fetched first; a report that no
    // listed project has ends the start here.
    if (GelieheneProjekte() && !ProjektZumRapportAusleihen(rapport))
        return false;
    CGtrArPrRapport& seite = *RapportSeite();
    // The hidden state is set before the sheet is opened below, so it is already known when
    // DialogZeigen runs.
    if (seite.DialogeUnsichtbar)
        UnsichtbarMachen(true);
    if (!m_dialogOffen)
        DialogZeigen();
    // The run belongs to the report page: it is the active page meanwhile.
    wchar_t const vorher = g_fenster != nullptr && m_dialogOffen ? g_fenster->AktiveSeite(*this) : L'\0';
    if (g_fenster != nullptr && m_dialogOffen)
        g_fenster->SeiteWaehlen(*this, L'R');
    // The second flag is passed on inverted; a caller of StarteRapport and a caller of the page's
    // own method mean opposite things with it.
    bool const ergebnis = seite.StarteRapport(rapport, first, !second, int(count));
    // Returns to the page that was active before, unless there was none or it was the report page
    // already. The sheet is tested again because it may have been closed during the run.
    if (g_fenster != nullptr && m_dialogOffen && vorher != L'\0' && vorher != L'R')
        g_fenster->SeiteWaehlen(*this, vorher);
    return ergebnis;
}

long CGtrArchivPresent::OnInternesKommando(unsigned long number, void const*, wchar_t const*, void const*) {
    // The numbers posted by ListeNeuDarstellen: 1 when only marks changed, 2 when the list itself
    // did. Other numbers are ignored.
    if (number != 1 && number != 2)
        return 0;
    // A changed list brings the list page to the front, changed marks leave the user on the
    // current page.
    if (number == 2 && g_fenster != nullptr && m_dialogOffen && g_fenster->AktiveSeite(*this) != L'L')
        g_fenster->SeiteWaehlen(*this, L'L');
    ++m_listenAufbauten;
    if (m_listenSeite)
        m_listenSeite->NeuAufbauen();
    // Marks are always carried over to the diagrams. After a change of the list the diagrams
    // follow only when automatic refresh is on, because that may extract data for many
    // measurements.
    if (number == 1)
        DarstellungAktualisierenNurMarken(0);
    else if (m_autoRefresh)
        DarstellungAktualisieren(0);
    return 0;
}

long CGtrArchivPresent::OnFernbedienung(unsigned long, void const* data, wchar_t const* text, void const*) {
    CString const command(text ? text : L"");
    // Commands for the data page go on unchanged and its answer is returned. The lengths 6, 5 and
    // 14 are those of the prefixes with their colon and must follow any change of the texts.
    if (command.Left(6) == L"Daten:" || command.Left(5) == L"Data:")
        return m_datenKommandos->OnFernbedienung(data, command);
    if (command.Left(14) != L"ArchivPresent:")
        return 0;
    SFernbedienungTexte fuenf;
    SQuinterTexte sechs;
    // The accompanying texts are unpacked only after the prefix has shown that the command is
    // meant for this module.
    CFernbedienung::TexteUebernehmen(data, fuenf, sechs);
    if (command == L"ArchivPresent:DialogZeigen" || command == L"ArchivPresent:ShowDialog") {
        DialogZeigen();
        // Only the first letter counts, and in capitals: "L" and "Liste" both select the list
        // page. Another letter or no text opens the sheet on its present page, and the command
        // still counts as done.
        wchar_t const page = fuenf.text1.IsEmpty() ? L'\0' : fuenf.text1[0];
        if (g_fenster != nullptr && m_dialogOffen && (page == L'L' || page == L'G' || page == L'A' || page == L'R'))
            g_fenster->SeiteWaehlen(*this, page);
        return 1;
    }
    return 0;
}

// ---- archives ----------------------------------------------------------------------------------

bool CGtrArchivPresent::ArchivLaden(wchar_t const* file, bool load) {
    // With load false this removes archives: a missing or empty name removes all with their
    // measurements, a given one just that archive. The answer is then true whether or not the
    // archive was in the list.
    if (!load) {
        if (file == nullptr || *file == L'\0')
            m_archivSeite->AlleArchiveAustragen(true);
        else
            m_archivSeite->ArchivNachNamenEntfernen(file);
        return true;
    }
    return file != nullptr && m_archivSeite->ArchivEinlesen(file, true, nullptr);
}

void CGtrArchivPresent::ArchivLadenAbschliessen() { m_archivSeite->LadenAbschliessen(); }

void CGtrArchivPresent::ArchivLadenInteraktiv() { ArchivDialog(false); }
void CGtrArchivPresent::ArchivOrdnerLadenInteraktiv() { ArchivDialog(true); }

void CGtrArchivPresent::ArchivDialog(bool folder) {
    if (g_fenster == nullptr)
        return;
    // An open sheet turns to the archive page first, so that the result of the load is seen where
    // the archives are listed.
    if (m_dialogOffen && g_fenster->AktiveSeite(*this) != L'A')
        g_fenster->SeiteWaehlen(*this, L'A');
    g_fenster->ArchivDialog(*this, folder);
}
void CGtrArchivPresent::AlleArchiveEntfernen() { m_archivSeite->AlleArchiveAustragen(true); }

CMessungReferenz* CGtrArchivPresent::ArchivMessungLaden(wchar_t const* file, uint64_t id) {
    return file ? m_archivSeite->ArchivMessungLaden(file, id) : nullptr;
}

void CGtrArchivPresent::ArchivInfo(int archivId) { m_archivSeite->ArchivInfoZeigen(archivId); }
CString CGtrArchivPresent::ArchivNameZu(int archivId) { return m_archivSeite->ArchivNameVon(archivId); }
// A null name gives -1, the value that stands for no archive; entries and measurements outside any
// archive have negative ids.
int CGtrArchivPresent::ArchivIdZu(wchar_t const* file) { return file ? m_archivSeite->ArchivIdVon(file) : -1; }

void CGtrArchivPresent::ArchivListeBereinigen(int archivId) {
    // An archive leaves the list only when no measurement refers to it any more. The first one
    // found ends the method without touching file or list.
    for (unsigned i = 0; i < m_messungen->Anzahl(); ++i)
        if (m_messungen->Messung(i)->ArchivId() == archivId)
            return;
    // The file is cleaned while the archive is still in the list, since after ArchivAustragen its
    // id no longer leads to a file.
    m_archivSeite->ArchivDateiBereinigen(archivId);
    m_archivSeite->ArchivAustragen(archivId, false);
}

bool CGtrArchivPresent::ArchivSpeichernDateinamenFragen(unsigned titleId, CString& file, wchar_t const* defaultName) {
    platform::SaveFileRequest request;
    request.fileName = defaultName != nullptr ? CString(defaultName) : CString();
    request.filter = PellionLoadString(5);
    request.title = PellionLoadString(titleId);
    // The dialog starts in the last folder used for archives. On cancel the answer is false and
    // the file name given by the caller is not changed.
    request.initialFolder = m_archivSeite->m_letzterOrdner;
    request.defaultExtension = L"mzq";
    request.flags = OFN_OVERWRITEPROMPT;
    CString path;
    if (!platform::AskSaveFileName(request, path))
        return false;
    file = path;
    return true;
}

bool CGtrArchivPresent::SpezialDatenTransfer(CMessungReferenz* target, CMessungReferenz* source) {
    CString sourceFile;
    // The file name is assigned inside the condition, after the tests for null and for a negative
    // id, so ArchivNameZu is asked with a usable id only.
    if (source == nullptr || source->ArchivId() < 0 || (sourceFile = ArchivNameZu(source->ArchivId())).IsEmpty()) {
        AfxMessageBox(PellionLoadString(pellion_text::QuelleOhneArchiv), MB_OK);
        return false;
    }
    CGtrExtraktor& quelle = *Extraktor2();
    // The extractor's exception setting is shared state: it is switched off for the transfer, and
    // each way out from here has to put the former value back.
    bool const vorher = quelle.ExceptionsWerfen(false);
    if (!quelle.ArchivOeffnen(sourceFile, nullptr)) {
        quelle.ExceptionsWerfen(vorher);
        AfxMessageBox(PellionLoadString(pellion_text::QuellArchivNichtOffen) + sourceFile, MB_OK);
        return false;
    }
    CString targetFile;
    // Checked with the source already open, so this way out must also close the source archive.
    if (target == nullptr || target->ArchivId() < 0 || (targetFile = ArchivNameZu(target->ArchivId())).IsEmpty()) {
        quelle.ArchivSchliessen();
        quelle.ExceptionsWerfen(vorher);
        AfxMessageBox(PellionLoadString(pellion_text::ZielOhneArchiv), MB_OK);
        return false;
    }
    CGtrChunkInfo quellEintrag;
    // The start position in the file is what identifies a test to the extractor; the other fields
    // are filled by reading.
    quellEintrag.m_startInFile = source->StartImFile();
    bool gelesen = false;
    try {
        // Must be set before the extraction, otherwise the curves might be missing from what is
        // copied.
        quelle.KurvendatenSollenGelesenWerden(true, false);
        gelesen = quelle.ChunkExtrahieren(&quellEintrag);
    } catch (CStorageException const& failure) {
        PrWin::Output(PrWin::CatInternal, PrWin::StyleLine, L"%s [%s]\n", failure.m_message.GetString(),
                      failure.m_origin.GetString());
    }
    // The source archive is closed before the target is opened, since both measurements may come
    // from the same file. The extracted test stays in the extractor and is used further down.
    quelle.ArchivSchliessen();
    quelle.ExceptionsWerfen(vorher);
    if (!gelesen) {
        AfxMessageBox(PellionLoadString(pellion_text::KopierFehler), MB_OK);
        return false;
    }
    CGtrExtraktor& ziel = *m_extraktor;
    if (!ziel.ArchivOeffnenLS(targetFile, false)) {
        AfxMessageBox(PellionLoadString(pellion_text::ZielArchivNichtOffen) + targetFile, MB_OK);
        return false;
    }
    CGtrChunkInfo zielEintrag;
    zielEintrag.m_startInFile = target->StartImFile();
    bool uebernommen = false;
    bool const zielVorher = ziel.ExceptionsWerfen(false);
    try {
        // Takes the data from the other extractor's memory, not from a file. On success
        // zielEintrag holds the place of the newly written test, which the lines below rely on.
        uebernommen = ziel.ChunkDatenUebernehmen(&zielEintrag, &quelle, 0);
    } catch (CStorageException const& failure) {
        PrWin::Output(PrWin::CatInternal, PrWin::StyleLine, L"%s [%s]\n", failure.m_message.GetString(),
                      failure.m_origin.GetString());
    }
    // Restored and closed on success and failure alike, before anything is read back through the
    // same extractor.
    ziel.ExceptionsWerfen(zielVorher);
    ziel.ArchivSchliessen();
    if (uebernommen) {
        // The data page forgets the target and reads it again from where its new test stands; a
        // copy that failed leaves the target as it was shown, its old test in place.
        m_datenBaum->MessungEntfernen(target);
        // The reference follows the new test: its place, and its head as the reader wrote it
        // (the verdict is the source's, the time the writing's).
        target->HerkunftSetzen(target->PkIdent(), target->ArchivId(), zielEintrag.m_startInFile);
        CGtrChunkInfo neu;
        if (m_extraktor->MainChunkExtrahierenAusFile(targetFile, zielEintrag.m_startInFile, &neu)) {
            target->EigenschaftenSetzen(neu.m_time, neu.m_serial, neu.m_typeName, neu.m_baseType, neu.m_bench,
                                        neu.m_line);
            // A head without a kind, marked by a negative m_kind, keeps the kind the measurement
            // had: -1 leaves it as it is, 2 replaces it.
            target->ErgebnisSetzen(neu.m_verdict, neu.m_kind >= 0 ? neu.m_kind : target->MessArtCode(),
                                   int(neu.m_testProperties));
        }
        // Comes last, because the tree reads from the place and with the properties set just
        // above.
        DatenInhaltEinlesen(target, targetFile, nullptr);
    } else {
        AfxMessageBox(PellionLoadString(pellion_text::KopierFehler), MB_OK);
    }
    ListeNeuDarstellen(false);
    return uebernommen;
}

// Reads the test, lets the installed editor change its information in memory, and then writes
// either a copy into a chosen archive or the information back to its place. True means something
// was written; a cancelled editor or file dialog gives false without a message.
bool CGtrArchivPresent::ZusatzInfosEditieren(CMessungReferenz* measurement) {
    CString file;
    if (measurement == nullptr || measurement->ArchivId() < 0 ||
        (file = ArchivNameZu(measurement->ArchivId())).IsEmpty()) {
        AfxMessageBox(PellionLoadString(pellion_text::NichtAusArchiv), MB_OK | MB_ICONEXCLAMATION);
        return false;
    }
    CGtrExtraktor& reader = *m_extraktor;
    CGtrChunkInfo eintrag;
    eintrag.m_startInFile = measurement->StartImFile();
    bool const vorher = reader.ExceptionsWerfen(false);
    bool gelesen = false;
    try {
        // The curves are read along although only the information is edited, because the copy
        // branch appends the whole test to another archive.
        reader.KurvendatenSollenGelesenWerden(true, false);
        gelesen = reader.ChunkExtrahierenAusFile(file, &eintrag) && reader.InfoChunk() != nullptr;
    } catch (CStorageException const& failure) {
        PrWin::Output(PrWin::CatInternal, PrWin::StyleLine, L"%s [%s]\n", failure.m_message.GetString(),
                      failure.m_origin.GetString());
    }
    // The file is closed while the user edits, but the chunk stays in the extractor. Nothing else
    // may read with m_extraktor until the writing below is done, or another test's chunk would be
    // written.
    reader.ArchivSchliessen();
    reader.ExceptionsWerfen(vorher);
    if (!gelesen)
        return false;
    if (!g_zusatzinfoEditor) {
        PrWin::Output(PrWin::CatInternal, PrWin::StyleLine,
                      L"%s: the editor of additional information needs the window library, which is not loaded\n",
                      UserIfName().GetString());
        return false;
    }
    bool kopie = false;
    // The editor changes the chunk in place and sets kopie when the result is to go to a copy.
    // False means cancelled.
    if (!g_zusatzinfoEditor(*reader.InfoChunk(), kopie))
        return false;
    if (kopie) {
        platform::SaveFileRequest request;
        request.fileName = L"export.mzq";
        request.filter = PellionLoadString(5);
        request.title = PellionLoadString(44);
        request.initialFolder = m_archivSeite->m_letzterOrdner;
        request.defaultExtension = L"mzq";
        CString copy;
        if (!platform::AskSaveFileName(request, copy))
            return false;
        // The original archive is not touched in this branch and the tree is not read again, as
        // the measurement shown still has its old information.
        bool geschrieben = false;
        if (reader.ArchivOeffnenLS(copy, true))
            geschrieben = reader.MessungAnhaengen(reader.MainChunk());
        reader.ArchivSchliessen();
        if (!geschrieben) {
            AfxMessageBox(PellionFormatString(10, copy), MB_OK | MB_ICONERROR);
            return false;
        }
        return true;
    }
    bool geschrieben = false;
    try {
        // Writes over the old chunk at its place in the file, which works only if the changed
        // chunk still fits there; otherwise the message below tells the user to save a copy.
        geschrieben = reader.DatenChunkSchreibenInFile(file, reader.InfoChunk());
    } catch (CStorageException const& failure) {
        PrWin::Output(PrWin::CatInternal, PrWin::StyleLine, L"%s [%s]\n", failure.m_message.GetString(),
                      failure.m_origin.GetString());
    }
    reader.ArchivSchliessen();
    if (!geschrieben) {
        // The archive keeps its bytes: a changed length would cut into the next test.
        CString text;
        text.Format(L"Die ge\u00e4nderten Zusatzinformationen passen nicht an ihren Platz in\n%s\nund wurden nicht "
                    L"gespeichert. Als Kopie gespeichert behalten sie jede L\u00e4nge.",
                    file.GetString());
        AfxMessageBox(text, MB_OK | MB_ICONERROR);
        return false;
    }
    // The tree holds the information as it was read: forgotten, then read anew.
    m_datenBaum->MessungEntfernen(measurement);
    DatenInhaltEinlesen(measurement, file, nullptr);
    return true;
}

// ---- measurements ----------------------------------------------------------------------------------

void CGtrArchivPresent::GraphikZuordnungenLoesen(wchar_t const* name) {
    // Called by the layout page through the callback set in Create. The boxes drop their links to
    // the layout first, then the tree is drawn again so that it shows them gone.
    m_datenBaum->wurzel.GraphZuordnungenLoesenFuerLayout(name);
    m_datenFenster->BaumNeuZeichnen();
}

CModule* CGtrArchivPresent::LayoutWurzel() const { return m_layoutSeite ? m_layoutSeite->Wurzel() : nullptr; }
unsigned long CGtrArchivPresent::FarbeZuIndex(int i) const {
    return m_layoutSeite ? m_layoutSeite->FarbeZuIndex(i) : 0;
}

CLayoutViewContainer* CGtrArchivPresent::LayoutLaden(wchar_t const* file) {
    CLayoutViewContainer* page = m_layoutSeite ? m_layoutSeite->LayoutLaden(file, nullptr) : nullptr;
    if (page != nullptr)
        page->ShowView();
    return page;
}

void CGtrArchivPresent::DatenZeigen(CDatenBox* box, int flags) {
    if (m_layoutSeite)
        m_layoutSeite->DatenZeigen(box, flags);
}
int CGtrArchivPresent::ZugeordneteDatenZeigen() {
    // Starts at the root, so the whole tree is considered whatever is selected. Option bit 16 is
    // added as 0x10, the same bit in hexadecimal.
    return DatenRekursivZeigen(&m_datenBaum->wurzel,
                               m_datenKommandos->DarstellungsFlags() | (m_datenKommandos->optionBit16 ? 0x10 : 0));
}

int CGtrArchivPresent::DatenBoxZeigen(CDatenBox* box, int flags) {
    // Extracts first and shows only what yielded something; 0 or a negative result leaves the
    // diagrams as they are and is passed to the caller.
    int const n = box->Extrahieren(m_extraktor.get(), flags);
    if (n > 0)
        DatenZeigen(box, flags);
    return n;
}

bool CGtrArchivPresent::DatenZuordnungenHolen(CDatenBox* box) {
    // Assignments are looked up in the sea when a box is first needed and then kept in the box, so
    // boxes that already have some are not read again.
    if (box->graphZuordnungen.IsEmpty() && m_datenKommandos->aktuelleSee != nullptr)
        box->GraphZuordnungenLookup(m_datenKommandos->aktuelleSee, 1, false);
    return !box->graphZuordnungen.IsEmpty();
}

int CGtrArchivPresent::DatenRekursivZeigen(CDatenBox* box, int flags) {
    int gezeigt = 0;
    // The order of the tests matters: extraction reads archives and comes last, for boxes that
    // have data and an assigned diagram. The count is of boxes shown, not of curves.
    if (box->HatDaten(false) && DatenZuordnungenHolen(box) && DatenBoxZeigen(box, flags) > 0)
        ++gezeigt;
    // Sub-boxes are visited even when the box itself was not shown. If a box and two of its three
    // sub-boxes are shown, the result is 3.
    for (POSITION position = box->unterboxen.GetHeadPosition(); position != nullptr;)
        gezeigt += DatenRekursivZeigen(static_cast<CDatenBox*>(box->unterboxen.GetNext(position)), flags);
    return gezeigt;
}

void CGtrArchivPresent::DatenWegwischen(CDatenBox* box) {
    if (m_layoutSeite)
        m_layoutSeite->DatenWegwischen(box);
}
void CGtrArchivPresent::AlleSeitenWischen() {
    if (m_layoutSeite)
        m_layoutSeite->AlleSeitenWischen();
}
void CGtrArchivPresent::AlleSeitenErneuern() {
    if (m_layoutSeite)
        m_layoutSeite->AlleSeitenErneuern();
}
void CGtrArchivPresent::AlleLayoutsOeffnen() {
    if (m_layoutSeite)
        m_layoutSeite->AlleLayoutsOeffnen();
}
void CGtrArchivPresent::AlleLayoutsSchliessen() {
    if (m_layoutSeite)
        m_layoutSeite->AlleLayoutsSchliessen();
}

int CGtrArchivPresent::AnzahlMessungen() const { return int(m_messungen->AnzahlSichtbare()); }

void CGtrArchivPresent::NeueMessungenGeladen() {
    // The extra columns are filled before sorting, as the list may be sorted by them. The order
    // has to be invalidated first, or the sort could take the old one as still valid.
    DatenMessungenZusatzInfosSetzen(m_zusatzSpalte[0], 1);
    DatenMessungenZusatzInfosSetzen(m_zusatzSpalte[1], 2);
    m_messungen->SortierungInvalidieren();
    m_messungen->Sortieren(-1, -1);
}

void CGtrArchivPresent::DatenMessungenZusatzInfosSetzen(CString const& title, int column) {
    // The tree fills the column in any case, since it stands before the ||. A title it does not
    // know gets a mark, "Halle" becoming "Halle ?", except in an empty list, where nothing can be
    // known yet.
    bool const bekannt = m_datenBaum->ZusatzInfosSetzen(title, column) || m_messungen->IsEmpty();
    m_messungen->ExtraLabelTitelSetzen(unsigned(column), bekannt ? title : title + L" ?");
}

CString CGtrArchivPresent::MessungTitel(CMessungReferenz const* measurement) const {
    // Null stands for the measurement in focus; without one the title is the fixed string 120.
    // Otherwise type, serial number and time are joined by '_'.
    if (measurement == nullptr)
        measurement = m_messungen->FokusMessung();
    if (measurement == nullptr)
        return PellionLoadString(120);
    CString title;
    title.Format(L"%s_%s_%s", measurement->TypName().GetString(), measurement->Seriennummer().GetString(),
                 measurement->ZeitText().GetString());
    return title;
}

void CGtrArchivPresent::MessungEntfernen(CMessungReferenz const* measurement) {
    // The tree and the short information let go of the measurement before the collection removes
    // it, since the pointer must not be used afterwards.
    m_datenBaum->MessungEntfernen(const_cast<CMessungReferenz*>(measurement));
    if (m_kurzinfo == measurement)
        m_kurzinfo = nullptr;
    m_messungen->MessungEntfernen(measurement);
}

void CGtrArchivPresent::ArchivMessungenMarkieren(int archivId) {
    // Runs over the whole collection and not just the visible measurements, so those hidden by a
    // filter are marked as well.
    for (unsigned i = 0; i < m_messungen->Anzahl(); ++i)
        if (m_messungen->Messung(i)->ArchivId() == archivId)
            m_messungen->Messung(i)->Markieren(true);
}

void CGtrArchivPresent::ArchivMessungenZuGruppe(int archivId, int group) {
    for (unsigned i = 0; i < m_messungen->Anzahl(); ++i)
        if (m_messungen->Messung(i)->ArchivId() == archivId)
            m_messungen->Messung(i)->GruppeSetzen(group);
}

void CGtrArchivPresent::GruppenAlleLoesen() {
    // -1 is the value for belonging to no group, so a measurement without a group keeps what it
    // has.
    for (unsigned i = 0; i < m_messungen->Anzahl(); ++i)
        m_messungen->Messung(i)->GruppeSetzen(-1);
}

CMessungGruppe* CGtrArchivPresent::NeueGruppe() { return m_gruppenSeite ? m_gruppenSeite->NeueGruppe() : nullptr; }

void CGtrArchivPresent::ListeAlleMarkenLoeschen() {
    // With a list window the page clears the marks and redraws its rows; without one the marks are
    // cleared directly in the collection.
    if (m_listenSeite && m_listenSeite->FensterDa()) {
        m_listenSeite->AlleMarken(0);
        m_listenSeite->ZeilenZeigen();
        return;
    }
    for (unsigned i = 0; i < m_messungen->Anzahl(); ++i)
        m_messungen->Messung(i)->Markieren(false);
}

int CGtrArchivPresent::Sortierung() const { return m_messungen->SortierInfo(); }

bool CGtrArchivPresent::ArchivNamenNennen(CMessungReferenz const* measurement, CString& file) const {
    CString name;
    if (measurement == nullptr || !measurement->ArchivNamenNennen(name) || name.IsEmpty())
        return false;
    // An absolute name is used as it is; a bare one is resolved by the database page, which may
    // fail. The file argument changes only when the answer is true.
    if (std::filesystem::path(platform::NativePath(name)).is_absolute()) {
        file = name;
        return true;
    }
    CString pfad;
    if (!m_sqlSeite || !m_sqlSeite->ArchivPfadNachfragen(name, pfad))
        return false;
    file = pfad;
    return true;
}

void CGtrArchivPresent::ArchivKurvenEditorRufen() {
    AfxMessageBox(PellionLoadString(pellion_text::WerkzeugEntfallen), MB_OK | MB_ICONINFORMATION);
}

void CGtrArchivPresent::ListeNeuDarstellen(bool onlyMarks) {
    // Without an open sheet or a message window there is no list to rebuild, so the marks are
    // refreshed at once, even for a full change. Otherwise the number travels to
    // OnInternesKommando: 1 for marks, 2 for the list.
    if (!m_dialogOffen || !m_nachrichten) {
        DarstellungAktualisierenNurMarken(0);
        return;
    }
    m_nachrichten->PostPrivateMeassge(onlyMarks ? 1 : 2);
}

// ---- data ----------------------------------------------------------------------------------

void CGtrArchivPresent::DatenFensterSetzen(CDatenSeitenFenster* window) { m_datenFenster->ziel = window; }

int CGtrArchivPresent::GrenzenZeigenModus() const {
    // The page's controls are read first so that a change just made there counts. The result is 0
    // for no limits, 1 for all, 2 for the last one only.
    m_datenFenster->OptionenLesen();
    if (!m_datenKommandos->grenzenZeigen)
        return 0;
    return m_datenKommandos->nurLetzteGrenze ? 2 : 1;
}

void CGtrArchivPresent::GrenzenZeigenModusSetzen(int mode) {
    // The reverse of GrenzenZeigenModus: 0 clears both flags, 1 sets the first, 2 sets both. Any
    // other positive mode acts as 1. The controls follow before the display is refreshed.
    m_datenKommandos->grenzenZeigen = mode > 0;
    m_datenKommandos->nurLetzteGrenze = mode == 2;
    m_datenFenster->OptionenZeigen();
    DarstellungAktualisierenNurMarken(static_cast<unsigned>(m_datenKommandos->DarstellungsFlags()));
}

bool CGtrArchivPresent::RapportLaeuft() const { return m_rapportSeite && m_rapportSeite->RapportLaeuftFlag; }

int CGtrArchivPresent::RapportLaeuftAbbruchFragen() { return RapportSeite()->RapportLaeuftAbbruchFragen(); }

void CGtrArchivPresent::RapportSollDrucken(bool drucken) { RapportSeite()->RapportSollDrucken(drucken); }

void CGtrArchivPresent::ZeigeDatenSeite() {
    // A report run keeps its page: the report page is the active one from its start to its end.
    if (m_rapportSeite && (m_rapportSeite->RapportLaeuftFlag || m_rapportSeite->SeiteAktiv != 0))
        return;
    if (g_fenster != nullptr && m_dialogOffen)
        g_fenster->SeiteWaehlen(*this, L'D');
}

bool CGtrArchivPresent::ZeigeListenSeite() {
    // True only when the page was really changed. With no open sheet, no active page or the list
    // already in front the answer is false; the test of the page also guards the use of g_fenster
    // below.
    wchar_t const aktiv = g_fenster != nullptr && m_dialogOffen ? g_fenster->AktiveSeite(*this) : L'\0';
    if (aktiv == L'\0' || aktiv == L'L')
        return false;
    g_fenster->SeiteWaehlen(*this, L'L');
    return true;
}

void CGtrArchivPresent::DatenLookup(int mode) {
    m_datenSeen->Lookup(mode, Name(), m_sea, *m_datenBaum, *m_datenKommandos, m_unicode, CSeaBase::MessagesSea());
    // After reading, an attached page shows the new options in its controls; after writing they
    // have not changed. At the first start there is no page yet.
    if (mode != kSchreiben && m_datenFenster->ziel != nullptr)
        m_datenFenster->ziel->OptionenZeigen();
}

int CGtrArchivPresent::DatenInhaltEinlesen(CMessungReferenz* measurement, CString archive, wchar_t const* suffix) {
    if (measurement == nullptr)
        return 0;
    // The module's setting is handed over before each read, so changing it takes effect with the
    // next measurement.
    m_datenBaum->extraktorExceptions = m_extraktorExceptions;
    return m_datenBaum->DatenInhaltEinlesen(measurement, archive, suffix);
}

int CGtrArchivPresent::DatenbankInhaltEinlesen(CTemporaryTable const& rows, _ProgressContainer& progress, bool loadData,
                                               wchar_t const* suffix) {
    if (!m_sqlSeite)
        return 1;
    // Gathers pointers to the database page's tables for the length of this call; the callback
    // resolves archive names the same way as elsewhere in the module.
    CDatenbankQuellen quellen;
    quellen.hauptDaten = &m_sqlSeite->HauptDaten();
    quellen.protokoll = &m_sqlSeite->Protokoll();
    quellen.zusatzInfos = &m_sqlSeite->ZusatzInfos();
    quellen.archivDaten = &m_sqlSeite->ArchivDaten();
    quellen.archivName = [this](CMessungReferenz const* messung, CString& datei) {
        return ArchivNamenNennen(messung, datei);
    };
    return m_datenBaum->DatenbankInhaltEinlesen(quellen, rows, progress, loadData, suffix);
}

void CGtrArchivPresent::DatenbankLaden(CDatenbankLadeAuftrag& auftrag) {
    // A missing name extension becomes a null suffix. The result is dropped here, as the delegate
    // has none to give.
    DatenbankInhaltEinlesen(auftrag.table, auftrag.progress, auftrag.fullLoad,
                            auftrag.nameExtension != nullptr ? auftrag.nameExtension->GetString() : nullptr);
}

bool CGtrArchivPresent::DatenMessungHatEigenschaft(CMessungReferenz* measurement, CString title, CString value) {
    return m_datenBaum->MessungHatEigenschaft(measurement, title, value);
}

bool CGtrArchivPresent::DatenMessungHatDatenInMode(CMessungReferenz* measurement, CString testState, int kind) {
    return m_datenBaum->MessungHatDatenInMode(measurement, testState, kind);
}

void CGtrArchivPresent::DarstellungAktualisieren(unsigned flags) {
    if (flags & 0x20)
        ++m_nurMarken;
    else
        ++m_darstellungen;
    // The options are read from the page before DarstellungsFlags is asked, since those flags are
    // made from them.
    m_datenFenster->OptionenLesen();
    int const alle = int(flags) | m_datenKommandos->DarstellungsFlags();
    CGtrArPrDatenBaum& baum = *m_datenBaum;
    std::vector<CDatenBox*> boxen{&baum.allgemeineDaten, &baum.berichtsTexte};
    // 0xa0 is bits 0x80 and 0x20; either one refreshes all categories. Flags 0x10 alone would
    // refresh the general data, the report texts and the box selected on the data page, or the
    // root when none is selected.
    if ((flags & 0xa0) != 0) {
        boxen.insert(boxen.end(), {&baum.spektren, &baum.messKurven, &baum.spektrogramme, &baum.einzahlKennwerte,
                                   &baum.extraktionen});
    } else {
        CDatenBox* aktuelle = m_datenFenster->AktuelleBox();
        boxen.push_back(aktuelle != nullptr ? aktuelle : &baum.wurzel);
    }
    // A cancelled preparation ends the refresh without a message.
    try {
        for (CDatenBox* box : boxen)
            DatenRekursivZeigen(box, alle);
    } catch (CUserInterruption const&) {
    }
}

unsigned CGtrArchivPresent::KurvenLegendeFlags() const { return m_darstellOptionen->LegendenFlags(); }
CString CGtrArchivPresent::KurvenLegendeText() const { return m_darstellOptionen->ZusatzText(); }
unsigned CGtrArchivPresent::ProtokollTextFlags() const { return m_darstellOptionen->ProtokollTextFlags(); }
CString CGtrArchivPresent::ProtokollZahlenFormat() const { return m_darstellOptionen->ZahlenFormat(); }
unsigned CGtrArchivPresent::ProtokollLabelFlags() const { return m_darstellOptionen->MvdLabelFlags(); }
bool CGtrArchivPresent::SpektrogrammOption1() const { return m_darstellOptionen->AlleMessungenLaden(); }
bool CGtrArchivPresent::SpektrogrammOption2() const { return m_darstellOptionen->Zeitachse(); }

int CGtrArchivPresent::AllgDatenFlags() const {
    SDarstellAllgDatenSeite const& a = m_darstellOptionen->allgDatenSeite;
    // Without labels in front the arrangement is 0 and uebereinander is ignored; with them it is 3
    // when stacked, else 1. Example: stacked, tabellenSpalten 1, running number, zusammenfassung 1
    // gives 3 + 4 + 16 + 128 = 151. tabellenSpalten has two bits, so it must stay within 0 to 3 or
    // it runs into the bit of the running number.
    int const anordnung = a.bezeichnungVoranstellen == 0 ? 0 : (a.uebereinander != 0 ? 3 : 1);
    return anordnung | (a.tabellenSpalten << 2) | (a.laufendeNummer != 0 ? 16 : 0) | (a.zusammenfassung << 7);
}

int CGtrArchivPresent::OptionenDialog(CDatenBox* box) {
    CGtrArPrDatenBaum const& baum = *m_datenBaum;
    // The category: the box's ancestor just below the root.
    CDatenBox const* kategorie = box;
    // Climbs until the parent is the root. A null box, or the root itself, matches no category and
    // ends up on the page for curves, like spectra and extractions.
    while (kategorie != nullptr && kategorie->eltern != nullptr && kategorie->eltern != &baum.wurzel)
        kategorie = kategorie->eltern;
    int seite = CDarstellOptionen::SeiteKurven;
    if (kategorie == &baum.einzahlKennwerte)
        seite = CDarstellOptionen::SeiteProtokoll;
    else if (kategorie == &baum.berichtsTexte || kategorie == &baum.allgemeineDaten)
        seite = CDarstellOptionen::SeiteAllgDaten;
    else if (kategorie == &baum.spektrogramme)
        seite = CDarstellOptionen::SeiteSpektrogramme;
    m_darstellOptionen->startSeite = seite;
    return m_darstellOptionen->Zeigen(nullptr);
}

// ---- list export ----------------------------------------------------------------------------------

std::string CGtrArchivPresent::HtmlText(CString const& text) {
    // The bytes are in code page 1252 to agree with the charset named in ExcelHtmlKopf; the two
    // must be changed together.
    return platform::WideToCp1252(PellionHtmlText(text, true));
}

// Makes the opening tag and the head only; the caller adds the body and the closing tag. The title
// is inserted twice as it is, so it must already be escaped by HtmlText.
std::string CGtrArchivPresent::ExcelHtmlKopf(std::string const& titel) {
    std::string html;
    auto zeile = [&html](std::string const& text) { html += text + "\r\n"; };
    zeile("<html xmlns:o=\"urn:schemas-microsoft-com:office:office\"");
    zeile("xmlns:x=\"urn:schemas-microsoft-com:office:excel\"");
    zeile("xmlns=\"http://www.w3.org/TR/REC-html40\">");
    zeile("");
    zeile("<head>");
    zeile("<meta http-equiv=Content-Type content=\"text/html; charset=windows-1252\">");
    zeile("<meta name=ProgId content=Excel.Sheet>");
    zeile("<meta name=Generator content=\"Microsoft Excel 9\">");
    // Office programs read this conditional comment for the sheet's name and column width;
    // browsers take it as an ordinary comment.
    zeile("<!--[if gte mso 9]><xml>");
    zeile(" <x:ExcelWorkbook>");
    zeile("  <x:ExcelWorksheets>");
    zeile("   <x:ExcelWorksheet>");
    zeile("    <x:Name>" + titel + "</x:Name>");
    zeile("    <x:WorksheetOptions>");
    zeile("     <x:DefaultColWidth>10</x:DefaultColWidth>");
    zeile("    </x:WorksheetOptions>");
    zeile("   </x:ExcelWorksheet>");
    zeile("  </x:ExcelWorksheets>");
    zeile(" </x:ExcelWorkbook>");
    zeile("</xml><![endif]-->");
    zeile("<title>" + titel + "</title>");
    zeile("</head>");
    return html;
}

std::string CGtrArchivPresent::ListenExportText() const {
    std::string html;
    auto zeile = [&html](std::string const& text) { html += text + "\r\n"; };
    std::string const titel = HtmlText(PellionLoadString(26));
    html += ExcelHtmlKopf(titel);
    zeile("");
    zeile("<body>");
    zeile("<h1>" + titel + "</h1>");
    zeile("");
    // The x:str attribute makes Excel take the cells as text, so a serial number such as 00123
    // keeps its leading zeros.
    zeile("<table x:str border=0 cellpadding=0 cellspacing=0 "
          "style='border-collapse:collapse;table-layout:fixed;width:180pt'>");
    zeile("<tr bgcolor=#c0c0c0>");
    // Eight headings with their widths; their order must match the order in which the cells are
    // written in the loop below.
    struct Kopf {
        CString text;
        int breite;
    } const koepfe[] = {{PellionLoadString(3), 150},  {PellionLoadString(29), 150}, {PellionLoadString(1), 100},
                        {PellionLoadString(27), 100}, {PellionLoadString(28), 70},  {m_zusatzSpalte[0], 100},
                        {m_zusatzSpalte[1], 100},     {PellionLoadString(158), 100}};
    for (Kopf const& kopf : koepfe)
        zeile(" <td width=" + std::to_string(kopf.breite) + ">" + HtmlText(kopf.text) + "</td>");
    zeile("</tr>");
    CMessungReferenz const* fokus = m_messungen->FokusMessung();
    // As with the references above, the call inside the loop moves the index on and ends it with a
    // negative value. Hidden measurements are not exported.
    for (int index = m_messungen->ErsterSichtbarerIndex(); index >= 0;) {
        CMessungReferenz const* m = m_messungen->NaechsteSichtbareMessung(index);
        // Focus is tested before the mark, so a measurement that has both gets the colour of the
        // focus.
        if (m == fokus)
            zeile("<tr bgcolor=#8080ff>");
        else if (m->IstMarkiert())
            zeile("<tr bgcolor=#c0ffc0>");
        else
            zeile("<tr>");
        auto zelle = [&zeile](CString const& text) { zeile(" <td>" + HtmlText(text) + "</td>"); };
        zelle(m->ZeitText());
        zelle(m->Seriennummer());
        zelle(m->TypName());
        zelle(m->PrfstdName());
        // Verdict code 1 gets a red cell of its own, which stands out over the row's colour; other
        // verdicts are written as plain cells.
        if (m->BewertungCode() == 1)
            zeile(" <td bgcolor=#ff4040>" + HtmlText(m->BewertungText()) + "</td>");
        else
            zelle(m->BewertungText());
        zelle(m->ZusatzInfo(1));
        zelle(m->ZusatzInfo(2));
        zelle(m->GruppenName());
        zeile("</tr>");
    }
    zeile("</table>");
    zeile("");
    zeile("</body>");
    zeile("</html>");
    return html;
}

void CGtrArchivPresent::ListenExport() {
    platform::SaveFileRequest request;
    request.fileName = PellionLoadString(26) + L".htm";
    request.filter = PellionLoadString(pellion_text::HtmlDateiFilter);
    request.title = PellionLoadString(44);
    request.initialFolder = platform::UserFolderOf(L"C:\\tmp");
    request.defaultExtension = L"htm";
    request.flags = OFN_OVERWRITEPROMPT;
    CString path;
    if (!platform::AskSaveFileName(request, path))
        return;
    // The file is opened in its program only after it was written completely; a failure is
    // reported with the path and nothing is opened.
    if (!platform::WriteFileAtomically(path, ListenExportText())) {
        AfxMessageBox(PellionFormatString(10, path), MB_OK | MB_ICONERROR);
        return;
    }
    platform::OpenWithDefaultProgram(platform::ToUtf8(path));
}
