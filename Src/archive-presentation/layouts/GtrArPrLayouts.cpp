#include "archive-presentation/layouts/GtrArPrLayouts.h"

#include "archive-presentation/Fernbedienung.h"
#include "archive-presentation/PellionStrings.h"
#include "archive-presentation/PellionWindows.h"
#include "archive-presentation/data-boxes/DatenBox.h"
#include "archive-presentation/layouts/LayoutsFenster.h"
#include "archive-presentation/presentation/GtrArchivPresent.h"

#include "Bellcove/PrWin.h"
#include "Bellcove/ResourceList.h"
#include "Bellcove/ResourceSea.h"
#include "Bellcove/SeaBase.h"

#include "Fundrel/ScopeColours.h"

#include "file-services/FileNames.h"

#include "graphic-modules/GKeysTextBox.h"
#include "graphic-modules/GMultiValueDisplay.h"
#include "graphic-modules/GSigCurvePlot.h"
#include "graphic-modules/GTextBox.h"
#include "graphic-modules/LayoutViewContainer.h"

#include "module-framework/ModuleTreeManager.h"

#include "platform/core/FileSystem.h"
#include "platform/core/MessageBox.h"

#include <algorithm>
#include <cstring>
#include <exception>
#include <filesystem>
#include <system_error>
#include <utility>

namespace {

constexpr int kSchreiben = 2;

pellion::LayoutsFenster* g_layoutsFenster = nullptr;

constexpr wchar_t const* kNichtGespeichert = L"Layout %s: sea not updated (write protected?)\n";

void Ausgabe(CString const& text) { PrWin::Output(PrWin::CatInternal, PrWin::StyleWarning, L"%s\n", text.GetString()); }

bool DateiDa(CString const& path) {
    std::error_code error;
    return std::filesystem::is_regular_file(std::filesystem::path(platform::NativePath(path)), error);
}

// The module name of a page loaded from a file: blanks become '_' and colons '.'.
CString ModulNameAusLayoutName(CString const& layoutName) {
    CString name = L"Layout-" + layoutName;
    name.Replace(L' ', L'_');
    name.Replace(L':', L'.');
    return name.Left(CGtrArPrLayouts::kModulNameLaenge);
}

void Befehl(CGraphMod* page, wchar_t const* name, wchar_t const* text, void* pointer = nullptr) {
    CGraphModCommand command(name, 0);
    command.pointerArgument = pointer;
    page->ProcessGMCommand(&command, text);
}

void Wischen(CGraphMod* page) {
    Befehl(page, L"TafelWischen", L"-");
    page->Invalidate(1);
}

}  // namespace

namespace pellion {
bool IstKlasse(CObject const* object, char const* className) {
    for (CRuntimeClass const* k = object != nullptr ? object->GetRuntimeClass() : nullptr; k != nullptr;
         k = k->m_pBaseClass)
        if (std::strcmp(k->m_lpszClassName, className) == 0)
            return true;
    return false;
}

void RegisterLayoutsFenster(LayoutsFenster* windows) { g_layoutsFenster = windows; }
LayoutsFenster* GetLayoutsFenster() { return g_layoutsFenster; }
}  // namespace pellion

CGtrArPrLayouts::CGtrArPrLayouts(CCommandDispatcher* dispatcher) : m_dispatcher(dispatcher) {
    if (g_layoutsFenster != nullptr)
        m_baum = g_layoutsFenster->ModulBaumMachen(PellionLoadString(70));
    if (!m_baum)
        m_baum = std::make_unique<CModuleTreeManager>();
    m_wurzel = new CModule();
    m_baum->Attach(m_wurzel);
    if (m_dispatcher != nullptr)
        m_dispatcher->AddChildDispatcher(m_baum->CommandDispatcher());
    RegistrierenFernbedienung();
}

CGtrArPrLayouts::~CGtrArPrLayouts() {
    if (m_dispatcher != nullptr) {
        m_dispatcher->RemoveClient(static_cast<CCommandDispatcherClient const*>(this));
        m_dispatcher->RemoveChildDispatcher(m_baum->CommandDispatcher());
    }
    std::vector<CResourceSea*> seen;
    for (CLayoutViewContainer* page : Seiten()) {
        page->SaveAll(0);
        if (LayoutsSpeichern())
            page->SaveSeaFileToDisk(false, Sediment(), Unicode());
        page->CloseView();
        page->PreDestroy();
        seen.push_back(page->TheSea());
    }
    m_baum->DeleteModules();
    m_wurzel = nullptr;
    for (CResourceSea* sea : seen)
        delete sea;
    m_baum.reset();
    m_druckAssistent.reset();
    m_liste.AlleLoeschen();
}

void CGtrArPrLayouts::Anbinden(CGtrArchivPresent* module) {
    m_modul = module;
    m_wurzel->SetBitmapId(kBitmapId);
    m_wurzel->SetUserIfName(L"Layouts");
    m_wurzel->Create(L"Layouts", nullptr);
    m_wurzel->ConnectCommandDispatcher(m_baum->CommandDispatcher());
}

// ---- settings ------------------------------------------------------------------------------------

bool CGtrArPrLayouts::LayoutsSpeichern() const {
    bool speichern = true;
    if (m_modul != nullptr && m_modul->ApplicationSea() != nullptr)
        speichern = m_modul->ApplicationSea()->LookupGetBool(L"SaveLayouts", 0, true);
    if (CResourceSea* meldungen = m_meldungen != nullptr ? m_meldungen : CSeaBase::MessagesSea())
        if (meldungen->LookupGetBool(L"GlobalerSchreibschutz", 0, false))
            speichern = false;
    return speichern;
}

int CGtrArPrLayouts::Unicode() const { return m_modul != nullptr && m_modul->SaveAsUnicode() ? 1 : 0; }
bool CGtrArPrLayouts::Sediment() const { return m_modul != nullptr && m_modul->MitSedimentfilter(); }

void CGtrArPrLayouts::FarbTabelleFuellen() {
    for (int i = 0; i < kPaletteFarben; ++i)
        m_tabelle[i] = static_cast<COLORREF>(Farbtabellen::JorvelFarbe(i));
    m_farbAnzahl = kPaletteFarben;
}

COLORREF CGtrArPrLayouts::FarbeZuIndex(int index) const {
    return index >= 0 && index < m_farbAnzahl ? m_tabelle[index] : 0;
}

bool CGtrArPrLayouts::FarbIndexSetzen(int which, int index) {
    if (which < 0 || which > 4 || index < 0 || index > kHoechsterFarbIndex)
        return false;
    m_farben[which] = index;
    return true;
}

// Indices no spin can give go back to their defaults, with a line naming the key.
void CGtrArPrLayouts::FarbenPruefen(CString const& key) {
    static constexpr int kStandard[5] = {0, 1, 3, 2, 6};
    for (int i = 0; i < 5; ++i)
        if (m_farben[i] < 0 || m_farben[i] > kHoechsterFarbIndex) {
            CString text;
            text.Format(L"%s: colour index %d outside 0 to %d, %d taken instead", key.GetString(), m_farben[i],
                        kHoechsterFarbIndex, kStandard[i]);
            Ausgabe(text);
            m_farben[i] = kStandard[i];
        }
}

void CGtrArPrLayouts::SeaLookup(int mode, CString name, CResourceSea* sea, bool interactiveSave) {
    if (sea == nullptr)
        return;
    CString const listKey = name + L"-LayoutListe";
    if (mode == kSchreiben) {
        if (m_modul != nullptr && m_modul->GelieheneProjekte())
            return;
        CResourceList list(sea, listKey);
        if (list.Status() == 1)
            list.RemoveAll();
        for (POSITION p = m_liste.GetHeadPosition(); p != nullptr;)
            sea->AddListLine(listKey, static_cast<CNamedPointer*>(m_liste.GetNext(p))->m_name);
        for (CLayoutViewContainer* page : Seiten()) {
            page->SaveAll(0);
            if (LayoutsSpeichern())
                page->SaveSeaFileToDisk(interactiveSave, Sediment(), Unicode());
        }
    } else {
        FarbTabelleFuellen();
        CString folder = sea->Filename();
        if (folder.GetLength() > kPfadLaenge) {
            Ausgabe(L"Layout list " + listKey + L": the folder of the sea '" + folder +
                    L"' is longer than 259 characters");
            folder.Empty();
        }
        int const schnitt = std::max(folder.ReverseFind(L'\\'), folder.ReverseFind(L'/'));
        folder = schnitt >= 0 ? folder.Left(schnitt + 1) : CString();
        m_liste.AlleLoeschen();
        CResourceList list(sea, listKey);
        if (list.Status() == 1)
            for (list.GotoHead(); list.IsValid(); list.GotoNext()) {
                CString line;
                list.GetCurrentLine()->GetLine(line);
                line.Trim();
                if (!line.IsEmpty())
                    LayoutLaden(line, folder);
            }
        for (CLayoutViewContainer* page : Seiten())
            Befehl(page, L"DurchschlägeLaden", L"");
    }
    CString const farbKey = name + L"-Farben";
    sea->Lookup(mode, farbKey, L"%d %d %d %d", &m_farben[Normal], &m_farben[Markiert], &m_farben[Fokus],
                &m_farben[GrenzenMitFokus]);
    sea->Lookup(mode, name + L"-Druckoption", L"%d", &m_druckerAuswahl);
    if (mode != kSchreiben) {
        FarbenPruefen(farbKey);
        m_druckerAuswahl = m_druckerAuswahl != 0 ? 1 : 0;
    }
}

void CGtrArPrLayouts::OeffnenFallsOffenGewesen() {
    for (CLayoutViewContainer* page : Seiten())
        page->OpenIfWasOpen();
}

// ---- the list ------------------------------------------------------------------------------------

std::vector<CLayoutViewContainer*> CGtrArPrLayouts::Seiten() const {
    std::vector<CLayoutViewContainer*> pages;
    for (POSITION p = m_liste.GetHeadPosition(); p != nullptr;)
        pages.push_back(static_cast<CLayoutViewContainer*>(static_cast<CNamedPointer*>(m_liste.GetNext(p))->m_pointer));
    return pages;
}

CLayoutViewContainer* CGtrArPrLayouts::SeiteAn(int index) const {
    std::vector<CLayoutViewContainer*> const pages = Seiten();
    return index >= 0 && index < static_cast<int>(pages.size()) ? pages[static_cast<size_t>(index)] : nullptr;
}

CString CGtrArPrLayouts::EintragsName(CGOutputWndContainer const* page) const { return m_liste.NameZuZeiger(page); }

CString CGtrArPrLayouts::Relativ(CString path) const {
    if (m_modul != nullptr && !m_modul->ProjectPath().IsEmpty())
        FileIO::makePathRelative(path, FileIO::withSeparator(m_modul->ProjectPath()));
    return path;
}

CString CGtrArPrLayouts::Absolut(CString path) const {
    if (!FileIO::isAbsolutePath(path) && m_modul != nullptr && !m_modul->ProjectPath().IsEmpty())
        FileIO::makePathAbsolute(path, FileIO::withSeparator(m_modul->ProjectPath()));
    return path;
}

bool CGtrArPrLayouts::DateiBenutzt(CString const& relative) const {
    CString const absolute = Absolut(relative);
    for (POSITION p = m_liste.GetHeadPosition(); p != nullptr;) {
        auto const* entry = static_cast<CNamedPointer*>(m_liste.GetNext(p));
        if (entry->m_name == relative || Absolut(entry->m_name) == absolute)
            return true;
    }
    return false;
}

void CGtrArPrLayouts::Geaendert() {
    if (m_modul != nullptr)
        m_modul->LayoutsOderRapportsGeaendert();
    if (ListeGeaendert)
        ListeGeaendert();
}

CLayoutViewContainer* CGtrArPrLayouts::LayoutLaden(wchar_t const* file, wchar_t const* folder) {
    CString const given(file != nullptr ? file : L"");
    CString path = given;
    if (path.IsEmpty()) {
        Ausgabe(PellionFormatString(10, given));
        return nullptr;
    }
    if (!FileIO::isAbsolutePath(path)) {
        // A list sea without a file of its own: the project's folder.
        CString const base =
            folder != nullptr && *folder != 0 ? CString(folder) : (m_modul ? m_modul->ProjectPath() : CString());
        if (!base.IsEmpty())
            FileIO::makePathAbsolute(path, FileIO::withSeparator(base));
    }
    if (path.GetLength() > kPfadLaenge) {
        Ausgabe(L"Layout file '" + given + L"': the path is longer than 259 characters, not loaded");
        return nullptr;
    }
    if (!DateiDa(path)) {
        Ausgabe(PellionFormatString(10, given));
        return nullptr;
    }
    auto sea = std::make_unique<CResourceSea>(4001);
    if (!sea->Create(path)) {
        Ausgabe(PellionFormatString(16, given));
        return nullptr;
    }
    CString const layoutName = sea->LookupGetString(L"LayoutName", 0, CString());
    if (layoutName.IsEmpty()) {
        Ausgabe(PellionFormatString(108, given));
        return nullptr;
    }
    if (layoutName.GetLength() > kLayoutNameLaenge) {
        Ausgabe(PellionFormatString(40125, given));
        return nullptr;
    }
    if (IstGeladen(layoutName)) {
        Ausgabe(PellionFormatString(109, layoutName));
        return nullptr;
    }
    auto* page = new CLayoutViewContainer();
    page->SetBitmapId(kBitmapId);
    page->SetUserIfName(layoutName);
    page->TheSea(sea.release());
    page->TheProjectSea(m_modul != nullptr ? m_modul->ApplicationSea() : nullptr);
    page->SetLayoutName(layoutName);
    if (!Erzeugen(page, ModulNameAusLayoutName(layoutName)))
        return nullptr;
    page->PostCreate();
    page->AutoDruckMoeglich(true);
    m_wurzel->AddModule(page);
    m_liste.Anfuegen(Relativ(path), page);
    return page;
}

bool CGtrArPrLayouts::IstGeladen(CString layoutName) { return LayoutNachName(layoutName) != nullptr; }

CGOutputWndContainer* CGtrArPrLayouts::LayoutNachName(wchar_t const* layoutName) {
    CString const name(layoutName != nullptr ? layoutName : L"");
    for (CLayoutViewContainer* page : Seiten())
        if (name == page->LayoutName())
            return page;
    return nullptr;
}

CModule* CGtrArPrLayouts::LayoutNachModulName(wchar_t const* moduleName) {
    if (moduleName == nullptr || *moduleName == 0 || m_wurzel == nullptr)
        return nullptr;
    POSITION position = m_wurzel->SubModules().GetHeadPosition();
    return m_wurzel->SubModules().FindNextModule(position, moduleName, RUNTIME_CLASS(CLayoutViewContainer));
}

CModule* CGtrArPrLayouts::LayoutSuchen(wchar_t const* name) {
    if (name == nullptr)
        return nullptr;
    if (CModule* page = LayoutNachName(name))
        return page;
    if (CModule* page = LayoutNachModulName(name))
        return page;
    return LayoutNachModulName(CString(L"Layout-") + name);
}

int CGtrArPrLayouts::ListenIndex(wchar_t const* name) {
    CModule* const found = LayoutSuchen(name);
    if (found == nullptr)
        return -1;
    std::vector<CLayoutViewContainer*> const pages = Seiten();
    for (size_t i = 0; i < pages.size(); ++i)
        if (pages[i] == found)
            return static_cast<int>(i);
    return -1;
}

// ---- views and printing --------------------------------------------------------------------------

void CGtrArPrLayouts::ComboFuellen(CComboBox* combo) {
    std::vector<pellion::KombiEintrag> eintraege;
    for (CLayoutViewContainer* page : Seiten())
        eintraege.push_back({page->LayoutName(), page});
    pellion::KombiFuellen(combo, eintraege, CString(), L"Layouts combo box");
}

void CGtrArPrLayouts::LayoutZeigen(wchar_t const* name, bool show) {
    CModule* found = LayoutNachModulName(name);
    if (found == nullptr)
        found = LayoutNachName(name);
    auto* page = dynamic_cast<CLayoutViewContainer*>(found);
    if (page == nullptr)
        return;
    if (show)
        page->ShowView();
    else
        page->CloseView();
}

void CGtrArPrLayouts::LayoutDrucken(wchar_t const* layoutName) {
    auto* page = dynamic_cast<CLayoutViewContainer*>(LayoutNachName(layoutName));
    if (page == nullptr)
        return;
    if (g_layoutsFenster == nullptr) {
        Ausgabe(L"Layout printing needs the window library");
        return;
    }
    g_layoutsFenster->DirektDrucken(*page, false);
}

bool CGtrArPrLayouts::AlleOffenenDrucken(wchar_t const* title, bool fromCommand) {
    if (g_layoutsFenster == nullptr) {
        Ausgabe(L"Layout printing needs the window library");
        return false;
    }
    if (!m_druckAssistent)
        m_druckAssistent = g_layoutsFenster->DruckAssistentMachen();
    if (!m_druckAssistent)
        return false;
    CString const titel = title != nullptr && *title != 0 ? CString(title) : g_layoutsFenster->HauptfensterTitel();
    m_druckAssistent->TitelSetzen(titel);
    m_druckAssistent->Neubeginn();
    for (CLayoutViewContainer* page : Seiten())
        m_druckAssistent->LayoutHinzunehmen(page);
    if (m_druckAssistent->AlleOffenenDrucken(fromCommand || m_druckerAuswahl == 0) > 0)
        return true;
    AfxMessageBox(PellionLoadString(40130), MB_OK | MB_ICONINFORMATION);
    return false;
}

void CGtrArPrLayouts::AlleLayoutsOeffnen() {
    for (CLayoutViewContainer* page : Seiten())
        page->ShowView();
}

void CGtrArPrLayouts::AlleLayoutsSchliessen() {
    for (CLayoutViewContainer* page : Seiten())
        page->CloseView();
}

void CGtrArPrLayouts::LayoutUmschalten(int index) {
    if (index < 0) {
        AlleLayoutsOeffnen();
        return;
    }
    if (AnzahlSeiten() == 0)
        return;
    CLayoutViewContainer* page = SeiteAn(std::min(index, AnzahlSeiten() - 1));
    if (page->View() != nullptr)
        page->CloseView();
    else
        page->ShowView();
}

bool CGtrArPrLayouts::LayoutOffen(int index) {
    if (index < 0 || AnzahlSeiten() == 0)
        return false;
    return SeiteAn(std::min(index, AnzahlSeiten() - 1))->View() != nullptr;
}

void CGtrArPrLayouts::ModulBaumZeigen() {
    if (g_layoutsFenster == nullptr) {
        Ausgabe(L"The graphic-module tree needs the window library");
        return;
    }
    g_layoutsFenster->ModulBaumZeigen(*m_baum);
}

// ---- the page's actions --------------------------------------------------------------------------

void CGtrArPrLayouts::SeiteSpeichern(CLayoutViewContainer* page, bool interactive, bool report) {
    page->SaveAll(0);
    if (!LayoutsSpeichern())
        return;
    if (!page->SaveSeaFileToDisk(interactive, Sediment(), Unicode()) && report)
        PrWin::Output(PrWin::CatInternal, PrWin::StyleWarning, kNichtGespeichert, page->LayoutName());
}

bool CGtrArPrLayouts::Erzeugen(CLayoutViewContainer* page, CString const& moduleName) {
    try {
        page->Create(moduleName, m_wurzel);
        return true;
    } catch (std::exception const&) {
        Ausgabe(L"Layout '" + CString(page->LayoutName()) + L"': the module name '" + moduleName + L"' is refused");
    }
    CResourceSea* sea = page->TheSea();
    delete page;
    delete sea;
    return false;
}

void CGtrArPrLayouts::SeiteLoeschen(CLayoutViewContainer* page) {
    CResourceSea* sea = page->TheSea();
    page->PreDestroy();
    delete page;
    delete sea;
}

void CGtrArPrLayouts::LayoutEntfernen(CLayoutViewContainer* page) {
    if (page == nullptr)
        return;
    for (CLayoutViewContainer* other : Seiten())
        Befehl(other, L"DurchschlagLöschen", L"", page);
    // Only this page's entry goes: another page on the same file keeps its own.
    m_liste.EntfernenZeiger(page);
    m_wurzel->RemoveModule(page);
    page->CloseView();
    SeiteSpeichern(page, true, true);
    SeiteLoeschen(page);
    Geaendert();
}

void CGtrArPrLayouts::AlleLayoutsEntfernen() {
    if (GraphikZuordnungenLoesen)
        GraphikZuordnungenLoesen(nullptr);
    AlleSeitenWischen();
    std::vector<CLayoutViewContainer*> const pages = Seiten();
    for (CLayoutViewContainer* page : pages) {
        page->CloseView();
        SeiteSpeichern(page, true, true);
    }
    for (CLayoutViewContainer* page : pages) {
        m_wurzel->RemoveModule(page);
        SeiteLoeschen(page);
    }
    m_liste.AlleLoeschen();
}

// Layouts saved, a title of 1 to 79 characters not loaded yet, a path of at most 259 characters
// that no loaded page uses, and an existing file only taken over after Yes.
bool CGtrArPrLayouts::ZielPruefen(CString const& title, CString const& file, CString& relative, CString& absolute) {
    if (!LayoutsSpeichern())
        return false;
    if (title.IsEmpty() || title.GetLength() > kLayoutNameLaenge) {
        AfxMessageBox(PellionFormatString(40125, title), MB_OK | MB_ICONERROR);
        return false;
    }
    if (IstGeladen(title)) {
        AfxMessageBox(PellionLoadString(105), MB_OK | MB_ICONERROR);
        return false;
    }
    relative = Relativ(file);
    absolute = Absolut(relative);
    if (absolute.GetLength() > kPfadLaenge) {
        AfxMessageBox(PellionFormatString(40126, absolute), MB_OK | MB_ICONWARNING);
        return false;
    }
    if (DateiBenutzt(relative)) {
        AfxMessageBox(PellionFormatString(40127, absolute), MB_OK | MB_ICONWARNING);
        return false;
    }
    if (DateiDa(absolute) && AfxMessageBox(PellionFormatString(40128, absolute), MB_YESNO | MB_ICONQUESTION) != IDYES)
        return false;
    return true;
}

CLayoutViewContainer* CGtrArPrLayouts::NeuesLayout(CString const& title, CString const& moduleName, CString file) {
    CString relative;
    CString absolute;
    if (!ZielPruefen(title, file, relative, absolute))
        return nullptr;
    auto sea = std::make_unique<CResourceSea>(4001);
    if (!sea->Create(absolute)) {
        AfxMessageBox(PellionFormatString(16, absolute), MB_OK | MB_ICONWARNING);
        return nullptr;
    }
    auto* page = new CLayoutViewContainer();
    page->SetBitmapId(kBitmapId);
    page->SetUserIfName(title);
    page->SetLayoutName(title);
    CResourceSea* const pageSea = sea.release();
    page->TheSea(pageSea);
    if (!Erzeugen(page, moduleName.Left(kModulNameLaenge)))
        return nullptr;
    // A file taken over keeps its modules but gets the new title.
    page->SetLayoutName(title);
    page->PostCreate();
    page->SaveAll(0);
    pageSea->SaveAsUnicode(Unicode() != 0);
    pageSea->UpdateFile();
    m_liste.Anfuegen(relative, page);
    m_wurzel->AddModule(page);
    page->ShowView();
    Geaendert();
    return page;
}

CLayoutViewContainer* CGtrArPrLayouts::LayoutKlonen(CLayoutViewContainer* source, CString const& title,
                                                    CString const& moduleName, CString file) {
    CString relative;
    CString absolute;
    if (source == nullptr || !ZielPruefen(title, file, relative, absolute))
        return nullptr;
    source->SaveAll(0);
    if (!source->SaveSeaFileToDisk(true, Sediment(), Unicode()))
        PrWin::Output(PrWin::CatInternal, PrWin::StyleWarning, kNichtGespeichert, source->LayoutName());
    CString const sourceFile = Absolut(EintragsName(source));
    auto sea = std::make_unique<CResourceSea>(4001);
    if (!DateiDa(sourceFile) || !sea->Create(sourceFile)) {
        AfxMessageBox(PellionFormatString(16, sourceFile), MB_OK | MB_ICONWARNING);
        return nullptr;
    }
    sea->SaveAsUnicode(Unicode() != 0);
    if (!sea->SaveAs(absolute)) {
        AfxMessageBox(PellionFormatString(16, absolute), MB_OK | MB_ICONWARNING);
        return nullptr;
    }
    auto* page = new CLayoutViewContainer();
    page->SetBitmapId(kBitmapId);
    page->SetUserIfName(title);
    CResourceSea* const pageSea = sea.release();
    page->TheSea(pageSea);
    if (!Erzeugen(page, moduleName.Left(kModulNameLaenge)))
        return nullptr;
    page->SetLayoutName(title);
    // Post-created as a loaded page is, so that scale grids, section plots and wires stand.
    page->PostCreate();
    page->SaveAll(0);
    pageSea->UpdateFile();
    m_liste.Anfuegen(relative, page);
    m_wurzel->AddModule(page);
    page->ShowView();
    Geaendert();
    return page;
}

bool CGtrArPrLayouts::AlsVarianteSpeichern(CLayoutViewContainer* page, CString const& path) {
    if (page == nullptr || page->TheSea() == nullptr)
        return false;
    // A protection set after the page opened holds here too.
    if (!LayoutsSpeichern()) {
        AfxMessageBox(PellionFormatString(40129, path), MB_OK | MB_ICONWARNING);
        return false;
    }
    if (path.GetLength() > kPfadLaenge) {
        AfxMessageBox(PellionFormatString(40126, path), MB_OK | MB_ICONWARNING);
        return false;
    }
    CResourceSea* sea = page->TheSea();
    if (!sea->SaveAs(path)) {
        AfxMessageBox(PellionFormatString(16, path), MB_OK | MB_ICONWARNING);
        return false;
    }
    page->SaveAll(0);
    sea->SaveAsUnicode(Unicode() != 0);
    sea->UpdateFile();
    m_liste.Umbenennen(Relativ(path), page);
    return true;
}

bool CGtrArPrLayouts::VarianteWechseln(CGOutputWndContainer* page, CString file, bool interactive) {
    auto* layout = dynamic_cast<CLayoutViewContainer*>(page);
    if (layout == nullptr)
        return false;
    auto melden = [interactive](CString const& text, UINT type) {
        return interactive ? AfxMessageBox(text, type) : IDNO;
    };
    CString const absolute = Absolut(file);
    // A missing file is refused before a sea could make it.
    if (absolute.GetLength() > kPfadLaenge || !DateiDa(absolute)) {
        melden(PellionFormatString(16, file), MB_OK | MB_ICONWARNING);
        return false;
    }
    auto sea = std::make_unique<CResourceSea>(4001);
    if (!sea->Create(absolute)) {
        melden(PellionFormatString(16, file), MB_OK | MB_ICONWARNING);
        return false;
    }
    CString const name = sea->LookupGetString(L"LayoutName", 0, CString());
    if (name.GetLength() > kLayoutNameLaenge) {
        melden(PellionFormatString(40125, file), MB_OK | MB_ICONWARNING);
        return false;
    }
    if (name != layout->LayoutName()) {
        melden(PellionFormatString2(106, layout->LayoutName(), name), MB_OK | MB_ICONWARNING);
        return false;
    }
    CString const relative = Relativ(absolute);
    bool zurueck = false;
    if (relative == EintragsName(layout)) {
        if (melden(PellionFormatString(110, layout->LayoutName()), MB_YESNO | MB_ICONQUESTION) != IDYES)
            return false;
        zurueck = true;
    }
    if (!zurueck)
        SeiteSpeichern(layout, true, true);
    CResourceSea* const before = layout->TheSea();
    layout->LoadSettings(sea.release());
    delete before;
    layout->Invalidate(1);
    layout->ShowView();
    m_liste.Umbenennen(relative, layout);
    return true;
}

void CGtrArPrLayouts::Wischen(CLayoutViewContainer* page) {
    if (page == nullptr) {
        AlleSeitenWischen();
        SFernbedienungTexte const leer;
        Melden(L"Layouts:AlleWischen", L"Layouts:WipeAll", &leer);
        return;
    }
    ::Wischen(page);
    SFernbedienungTexte texts;
    texts.text1 = page->LayoutName();
    Melden(L"Layouts:OnWischen", L"Layouts:OnWipe", &texts);
}

void CGtrArPrLayouts::ZuordnungenLoesen(CLayoutViewContainer* page) {
    SFernbedienungTexte texts;
    if (page != nullptr)
        texts.text1 = page->LayoutName();
    if (GraphikZuordnungenLoesen)
        GraphikZuordnungenLoesen(texts.text1);
    if (page != nullptr)
        ::Wischen(page);
    else
        AlleSeitenWischen();
    Melden(L"Layouts:OnZuordnLösen", L"Layouts:OnRemoveAssoc", &texts);
}

void CGtrArPrLayouts::SeiteDrucken(CLayoutViewContainer* page) {
    if (page == nullptr)
        return;
    page->ShowView();
    if (!m_druckenIgnorieren) {
        if (g_layoutsFenster != nullptr)
            g_layoutsFenster->DirektDrucken(*page, m_druckerAuswahl != 0);
        else
            Ausgabe(L"Layout printing needs the window library");
    }
    SFernbedienungTexte texts;
    texts.text1 = page->LayoutName();
    Melden(L"Layouts:OnDrucken", L"Layouts:OnPrint", &texts);
}

void CGtrArPrLayouts::AlleDruckenMelden() {
    AlleOffenenDrucken(L"", false);
    Melden(L"Layouts:OnAlleDrucken", L"Layouts:OnPrintAll", nullptr);
}

void CGtrArPrLayouts::InDenVordergrund(CLayoutViewContainer* page) {
    if (page == nullptr)
        return;
    page->ShowView();
    SFernbedienungTexte texts;
    texts.text1 = page->LayoutName();
    Melden(L"Layouts:OnVordergrund", L"Layouts:OnForeground", &texts);
}

void CGtrArPrLayouts::Melden(wchar_t const* german, wchar_t const* english, SFernbedienungTexte const* texts) {
    CFernbedienung::TutEtwasMelden(m_dispatcher, pellion::AnsagenAufDeutsch() ? german : english, texts, nullptr);
}

// ---- data on the pages ---------------------------------------------------------------------------

namespace {

struct Paar {
    CString name;
    CGraphMod* modul;
};

std::vector<Paar> Paare(CDatenBox* box) {
    std::vector<Paar> paare;
    POSITION position = box->graphZuordnungen.GetStartPosition();
    while (position != nullptr) {
        CString name;
        void* modul = nullptr;
        box->graphZuordnungen.GetNextAssoc(position, name, modul);
        paare.push_back({name, static_cast<CGraphMod*>(modul)});
    }
    return paare;
}

}  // namespace

void CGtrArPrLayouts::DatenZeigen(CDatenBox* box, int flags) {
    if (box == nullptr)
        return;
    for (Paar const& paar : Paare(box)) {
        CGraphMod* modul = paar.modul;
        if (modul == nullptr) {
            box->graphZuordnungen.RemoveKey(paar.name);
            continue;
        }
        if (auto* text = dynamic_cast<CGTextBox*>(modul)) {
            auto* keys = dynamic_cast<CGKeysTextBox*>(modul);
            if ((flags & 2) != 0 && keys != nullptr)
                box->KeysTextBoxBeliefern(keys, flags);
            else
                box->TextBoxBeliefern(text, flags);
        }
        if (auto* plot = dynamic_cast<CGSigCurvePlot*>(modul))
            box->SigCurvePlotBeliefern(plot, flags, paar.name);
        if (pellion::IstKlasse(modul, "CGnScope"))
            box->ScopeBeliefern(reinterpret_cast<CGnScope*>(modul), flags, paar.name);
        if (pellion::IstKlasse(modul, "CGArrayVisualizer"))
            box->ArrayVisualizerBeliefern(reinterpret_cast<CGArrayVisualizer*>(modul), flags, paar.name);
        if (dynamic_cast<CGMultiValueDisplay*>(modul) != nullptr && (box->typ == 5 || box->typ == 3))
            box->WeiteresModulBeliefern(modul, flags, paar.name);
        modul->Invalidate(1);
    }
}

void CGtrArPrLayouts::DatenWegwischen(CDatenBox* box) {
    if (box == nullptr)
        return;
    for (Paar const& paar : Paare(box)) {
        if (paar.modul == nullptr) {
            box->graphZuordnungen.RemoveKey(paar.name);
            continue;
        }
        box->QuelleFreigeben(paar.name, paar.modul, true, true);
    }
}

void CGtrArPrLayouts::AlleSeitenWischen() {
    for (CLayoutViewContainer* page : Seiten())
        ::Wischen(page);
}

void CGtrArPrLayouts::AlleSeitenErneuern() {
    for (CLayoutViewContainer* page : Seiten())
        page->Invalidate(1);
}
