/*
 * Keeps the current project and the favourites together and carries out the steps of the two
 * dialogs on them. FavoritenLaden fills the collection from the registry and FavoritenSpeichern
 * writes it back; in between, changes live only in memory. Adding, changing and offering a project
 * share one path: an Eintrag is preset, the entry hook edits it, and only when the hook returns
 * true does the collection change. Wechseln merely records the choice in m_pfad, m_bezeichnung and
 * m_gewaehlt, which the caller reads after DialogZeigen.
 */
#include "presentation/engine/ProjektFavoriten.h"

#include "presentation/engine/RevoraraduzoEngine.h"
#include "presentation/engine/RevoraraduzoStrings.h"

#include "file-services/FileNames.h"

#include "platform/core/Errors.h"
#include "platform/core/MessageBox.h"
#include "platform/core/Registry.h"
#include "platform/core/UserFolders.h"

#include <algorithm>

namespace {

namespace text = revoraraduzo_text;

constexpr wchar_t const* kFavoritenSektion = L"Favoriten";
constexpr wchar_t const* kAltSektion = L"BasisSee";
constexpr wchar_t const* kFavoritenAnzahl = L"AnzahlFavoriten";

// Numbers start at 0, so a count of 3 stands for ProjektFavorit0 to ProjektFavorit2. Loading and
// saving must both take the names from here.
CString FavoritName(int index) {
    CString name;
    name.Format(L"ProjektFavorit%d", index);
    return name;
}

// Opens the key with the right to set values, which deleting a value needs. A section that cannot
// be opened is passed over silently.
void WertLoeschen(wchar_t const* section, wchar_t const* name) {
    CString const key = CString(CRevoraraduzoEngine::kProfileKey) + L"\\" + section;
    HKEY handle = nullptr;
    if (::RegOpenKeyExW(HKEY_CURRENT_USER, key, 0, KEY_SET_VALUE, &handle) != ERROR_SUCCESS)
        return;
    ::RegDeleteValueW(handle, name);
    ::RegCloseKey(handle);
}

// ReverseFind gives -1 for a missing character, so the larger result is the last separator of
// either kind, or -1 when there is none: "C:\a/b.bse" gives 4.
int LetzterTrenner(CString const& path) { return std::max(path.ReverseFind(L'\\'), path.ReverseFind(L'/')); }

}  // namespace

CProjektFavoriten::CProjektFavoriten() = default;

CProjektFavoriten::~CProjektFavoriten() = default;

void CProjektFavoriten::SetDialoge(FavoritenDialog favoriten, EintragDialog eintrag) {
    m_favoritenDialog = std::move(favoriten);
    m_eintragDialog = std::move(eintrag);
}

void CProjektFavoriten::FavoritenLaden() {
    wchar_t const* section = kFavoritenSektion;
    auto count = static_cast<long>(CRevoraraduzoEngine::ProfileInt(section, kFavoritenAnzahl, 0));
    // A missing count and a stored 0 look the same here, so the old section is also looked at
    // after an empty collection was saved.
    bool const legacy = count == 0;
    if (legacy) {
        section = kAltSektion;
        count = static_cast<long>(CRevoraraduzoEngine::ProfileInt(section, kFavoritenAnzahl, 0));
        WertLoeschen(section, kFavoritenAnzahl);
    }
    // Comes before Leeren, so when neither section has favourites the collection stays as it is.
    if (count <= 0)
        return;
    m_sammlung.Leeren();
    for (int i = 0; i < count; ++i) {
        CString const name = FavoritName(i);
        // Read before the old value is deleted below. Texts without a label are skipped, so fewer
        // favourites than the count may result.
        m_sammlung.EintragEinlesen(CRevoraraduzoEngine::ProfileString(section, name));
        if (legacy)
            WertLoeschen(section, name);
    }
}

// Numbers the favourites afresh from 0 in the map's order, so a favourite's number may differ from
// the last run. The label comes before the first "|", which is why EintragPruefen lets no "|"
// remain in it; the path may contain one.
void CProjektFavoriten::FavoritenSpeichern() const {
    CRevoraraduzoEngine::WriteProfileInt(kFavoritenSektion, kFavoritenAnzahl,
                                         static_cast<unsigned long>(m_sammlung.Anzahl()));
    int index = 0;
    for (auto const& [label, path] : m_sammlung.Eintraege())
        CRevoraraduzoEngine::WriteProfileString(kFavoritenSektion, FavoritName(index++), label + L"|" + path);
}

// The label becomes empty when no favourite names the path.
void CProjektFavoriten::AktuellesProjektSetzen(CString const& path) {
    m_pfad = path;
    m_bezeichnung = m_sammlung.BezeichnungZuPfad(path);
}

bool CProjektFavoriten::ProjektAnbieten(CString const& path) {
    if (m_sammlung.PfadVorhanden(path))
        return false;
    if (::AfxMessageBox(RevoraraduzoFormat(text::FavoritAufnehmen, path), MB_YESNO | MB_ICONQUESTION) != IDYES)
        return false;
    Eintrag entry;
    entry.ordner = StandardOrdner();
    entry.sammlung = &m_sammlung;
    entry.pfad = path;
    if (!m_eintragDialog || !m_eintragDialog(entry))
        return false;
    // Label and path are taken from the entry and not from the parameter, as the user may have
    // changed both in the dialog.
    m_sammlung.Setzen(entry.bezeichnung, entry.pfad);
    m_pfad = entry.pfad;
    m_bezeichnung = entry.bezeichnung;
    return true;
}

bool CProjektFavoriten::DialogZeigen() {
    // Reset even when there is no dialog, so a choice from an earlier call cannot be taken for a
    // new one.
    m_gewaehlt = false;
    if (!m_favoritenDialog)
        return false;
    m_favoritenDialog(*this);
    return true;
}

void CProjektFavoriten::DialogOeffnen() {
    // The favourite may have been renamed or removed since the label was set, so it is looked up
    // again by path.
    if (!m_pfad.IsEmpty())
        m_bezeichnung = m_sammlung.BezeichnungZuPfad(m_pfad);
    m_gewaehlt = false;
}

CProjektFavoriten::Symbol CProjektFavoriten::SymbolFuer(CString const& label, CString const& path) const {
    // Tested first, so the current project keeps its own image even when it lies in the data
    // folder.
    if (label == m_bezeichnung)
        return kAktuell;
    return path.Find(Datenordner()) >= 0 ? kDatenProjekt : kProjekt;
}

bool CProjektFavoriten::Wechseln(CString const& selection) {
    if (selection.IsEmpty()) {
        ::AfxMessageBox(RevoraraduzoString(text::EintragSelektieren), MB_OK | MB_ICONINFORMATION);
        return false;
    }
    m_bezeichnung = selection;
    CString const path = m_sammlung.PfadZuBezeichnung(selection);
    // Two labels may name the same base file. Going from one to the other changes the current
    // label only and reports no project to switch to.
    if (path != m_pfad) {
        m_pfad = path;
        m_gewaehlt = true;
    }
    return true;
}

bool CProjektFavoriten::Hinzufuegen() {
    Eintrag entry;
    entry.ordner = StandardOrdner();
    entry.sammlung = &m_sammlung;
    PfadSetzen(entry, m_pfad);
    if (!m_eintragDialog || !m_eintragDialog(entry))
        return false;
    m_sammlung.Setzen(entry.bezeichnung, entry.pfad);
    return true;
}

bool CProjektFavoriten::Aendern(CString const& selection) {
    if (selection.IsEmpty())
        return false;
    Eintrag entry;
    entry.ordner = StandardOrdner();
    entry.sammlung = &m_sammlung;
    // The favourite's own label is already in the collection and would be refused as a duplicate;
    // with bisher set, only a different label is checked.
    entry.pruefen = false;
    entry.bezeichnung = selection;
    entry.bisher = selection;
    entry.pfad = m_sammlung.PfadZuBezeichnung(selection);
    if (!m_eintragDialog || !m_eintragDialog(entry))
        return false;
    // Setzen stores under the new label, so without this a change from "A" to "B" would leave
    // both.
    m_sammlung.Entfernen(selection);
    m_sammlung.Setzen(entry.bezeichnung, entry.pfad);
    return true;
}

bool CProjektFavoriten::Entfernen(CString const& selection) {
    if (selection.IsEmpty())
        return false;
    if (::AfxMessageBox(RevoraraduzoFormat(text::FavoritLoeschen, selection), MB_YESNO | MB_ICONQUESTION) != IDYES)
        return false;
    // Only the entry goes; the base file and the current path are untouched.
    m_sammlung.Entfernen(selection);
    return true;
}

void CProjektFavoriten::PfadSetzen(Eintrag& entry, CString const& path) {
    entry.pfad = path;
    entry.ordner = FileIO::stripFileName(path, FileIO::PartDrive | FileIO::PartDirectory);
    entry.bezeichnung = FileIO::stripFileName(path, FileIO::PartBase);
}

bool CProjektFavoriten::BasisdateiAuswaehlen(Eintrag& entry) {
    platform::OpenFileRequest request;
    int const separator = LetzterTrenner(entry.pfad);
    if (separator >= 1) {
        // For "C:\Data\p.bse" the separator is at 7: the folder is "C:\Data" and the name "p.bse".
        // The folder stays changed in the entry even if the dialog is cancelled.
        entry.ordner = entry.pfad.Left(separator);
        request.fileName = entry.pfad.Mid(separator + 1);
    }
    request.flags = OFN_FILEMUSTEXIST;
    request.title = RevoraraduzoString(text::BasisdateiAuswaehlen);
    request.filter = RevoraraduzoString(text::BasisFilter);
    request.initialFolder = entry.ordner;
    CString chosen;
    if (!platform::AskOpenFileName(request, chosen))
        return false;
    entry.pfad = chosen;
    return true;
}

// The label is checked as it is stored: "a|b" would otherwise pass the check and then replace
// a favourite "a/b". A changed favourite renamed to another one's label would replace it too.
unsigned CProjektFavoriten::EintragPruefen(Eintrag& entry) {
    if (entry.bezeichnung.IsEmpty())
        return text::BezeichnungFehlt;
    entry.bezeichnung.Replace(L'|', L'/');
    // Compared after the replacement above: with "a/b" as the old label, a typed "a|b" counts as
    // unchanged and needs no check.
    bool const check = entry.pruefen || (!entry.bisher.IsEmpty() && entry.bezeichnung != entry.bisher);
    if (check && entry.sammlung != nullptr && entry.sammlung->BezeichnungVorhanden(entry.bezeichnung))
        return text::BezeichnungVorhanden;
    if (entry.pfad.IsEmpty())
        return text::BasisdateiFehlt;
    return 0;
}

CString CProjektFavoriten::Datenordner() { return platform::UserFolderOf(L"C:\\TervanData"); }

CString CProjektFavoriten::StandardOrdner() { return platform::UserFolderOf(L"C:\\"); }
