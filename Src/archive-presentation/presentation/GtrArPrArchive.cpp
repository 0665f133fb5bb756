/*
 * Keeps the list of loaded archives and turns archive files into measurements of the shared
 * collection. File lists, folders and remote commands all go through ArchivEinlesen, which lists
 * the path, has Lesen fetch the contents and drops a new entry again when nothing was read. The
 * collection gives out the archive ids, and list entries and measurements are tied together by
 * them. One reader, borrowed from the module, serves all file access, so it has to be closed and
 * its exception setting put back after use. PraesentationSetzen must have supplied the module
 * before anything is loaded.
 */
#include "archive-presentation/presentation/GtrArPrArchive.h"

#include "archive-presentation/Fernbedienung.h"
#include "archive-presentation/PellionStrings.h"
#include "archive-presentation/presentation/GtrArchivPresent.h"

#include "archive/ArchivFortschritt.h"
#include "archive/GtrChunkInfo.h"
#include "archive/GtrExtraktor.h"
#include "archive/MessungReferenz.h"
#include "archive/StoreModule.h"

#include "Bellcove/PrWin.h"
#include "Bellcove/ResourceList.h"
#include "Bellcove/ResourceSea.h"
#include "result-views/Progress.h"

#include "platform/core/MessageBox.h"
#include "platform/core/Time.h"
#include "platform/core/FileSystem.h"
#include "platform/core/UserFolders.h"

#include <algorithm>
#include <ctime>
#include <filesystem>
#include <set>
#include <string>
#include <system_error>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

namespace {

// The mode in which LookupParams carries values from the members to the settings; in every other
// mode it treats them as being read.
constexpr int kModusSchreiben = 2;

// The file's base name: no folder, no extension.
CString BasisName(CString const& path) {
    std::wstring const text(path.GetString());
    size_t const slash = text.find_last_of(L"\\/");
    std::wstring name = slash == std::wstring::npos ? text : text.substr(slash + 1);
    size_t const dot = name.find_last_of(L'.');
    // A dot in first place is part of the name, so ".mzq" stays as it is, while "a.b.mzq" becomes
    // "a.b".
    if (dot != std::wstring::npos && dot > 0)
        name.erase(dot);
    return CString(name.c_str());
}

// The text behind the last backslash (or slash); the whole path when there is none.
CString DateiName(CString const& path) {
    std::wstring const text(path.GetString());
    size_t const slash = text.find_last_of(L"\\/");
    return CString(slash == std::wstring::npos ? text.c_str() : text.substr(slash + 1).c_str());
}

// File system calls take the native form of a path from here, while messages and the collection
// keep the text as it was given.
std::filesystem::path DateiPfad(CString const& path) { return std::filesystem::path(platform::NativePath(path)); }

// Cuts a text read from the settings to the stored field's size, naming the key.
void Kuerzen(CString& text, int size, CString const& key) {
    // One character of the size stays unused: with size 10, a text of 9 characters passes and one
    // of 10 is cut to 9.
    if (text.GetLength() < size)
        return;
    PrWin::Output(PrWin::CatInternal, PrWin::StyleWarning, L"%s: %d characters, cut to %d.\n", key.GetString(),
                  text.GetLength(), size - 1);
    text = text.Left(size - 1);
}

// A time of the settings' 32-bit field: one outside 1970 to 2106 is stored as the nearest end.
uint32_t Zeit32(int64_t time, CString const& key) {
    // A time of -5 becomes 0, and 0x100000000 becomes 0xFFFFFFFF. A plain cast would wrap round
    // and turn a late end of the filter into an early one.
    int64_t const bounded = std::clamp<int64_t>(time, 0, 0xFFFFFFFFLL);
    if (bounded != time)
        PrWin::Output(PrWin::CatInternal, PrWin::StyleWarning,
                      L"%s: time %lld does not fit the stored 32 bits; %lld is written.\n", key.GetString(),
                      static_cast<long long>(time), static_cast<long long>(bounded));
    return static_cast<uint32_t>(bounded);
}

// A new measurement of the collection with the entry's properties, result and origin.
CMessungReferenz* MessungAusEintrag(CMessungReferenzSammlung& messungen, CGtrChunkInfo const& entry, int archivId) {
    // The measurement belongs to the collection from this moment, before its data are read. A
    // caller that rejects it afterwards has to take it out with MessungEntfernen.
    CMessungReferenz* measurement = messungen.NeueMessung();
    measurement->EigenschaftenSetzen(entry.m_time, entry.m_serial, entry.m_typeName, entry.m_baseType, entry.m_bench,
                                     entry.m_line);
    measurement->ErgebnisSetzen(entry.m_verdict, entry.m_kind, int(entry.m_testProperties));
    // Archive id and start position are the pair by which ArchivMessungLaden asks for a
    // measurement that is already loaded.
    measurement->HerkunftSetzen(-1, archivId, entry.m_startInFile);
    return measurement;
}

// String 149 for a measurement whose data could not be read: output window and error box.
void LesefehlerMelden(CMessungReferenz const& measurement, CString const& path) {
    CString text;
    // The string resource is used as a format, so its text must hold three string places in this
    // order: time, serial number, path.
    text.Format(PellionLoadString(149).GetString(), measurement.ZeitText().GetString(),
                measurement.Seriennummer().GetString(), path.GetString());
    PrWin::Output(PrWin::CatInternal, PrWin::StyleLine, L"%s\n", text.GetString());
    AfxMessageBox(text, MB_OK | MB_ICONERROR);
}

// The reader's two texts of a storage failure, after the path, to the output window.
void SpeicherfehlerMelden(CString const& path, CStorageException const& failure) {
    PrWin::Output(PrWin::CatInternal, PrWin::StyleLine, L"%s:\n", path.GetString());
    PrWin::Output(PrWin::CatInternal, PrWin::StyleLine, L"%s [%s]\n", failure.m_message.GetString(),
                  failure.m_origin.GetString());
}

// A hash of what makes two measurements the same, but the serial number: time, type, test bench
// and kind. The collection's name tables hold each name once, so their ids stand for the names.
size_t DublettenHash(int64_t time, int type, int bench, int kind) {
    // Equal hashes are no proof of equality. Callers still have to compare the properties
    // themselves, the serial number above all, which does not enter here.
    uint64_t h = uint64_t(time) * 0x9E3779B97F4A7C15u;
    h ^= (uint64_t(uint32_t(type)) << 32 | uint32_t(bench)) + 0x7F4A7C159E3779B9u + (h << 6) + (h >> 2);
    h ^= uint64_t(uint32_t(kind)) * 0xC2B2AE3D27D4EB4Fu;
    return size_t(h ^ (h >> 29));
}

}  // namespace

CGtrArPrArchive::CGtrArPrArchive(CCommandDispatcher* dispatcher) : m_dispatcher(dispatcher) {
    // The list must not start with size zero, because Hinzufuegen grows it by doubling. The slots
    // stay null until they are first used.
    m_eintraege.reserve(16);
    for (int i = 0; i < 16; ++i)
        m_eintraege.push_back(nullptr);
    m_bisZeit = static_cast<int64_t>(std::time(nullptr));
    // The time filter starts as the last 24 hours, 86400 seconds back from now.
    m_vonZeit = m_bisZeit - 86400;
    m_ordnerImSea = L"C:\\Brenlo\\Measurement\\Zentavo\\";
    // Two forms of the folder are kept: the text as the settings hold it and the folder in use.
    // LookupParams compares them to see whether the user has moved.
    m_letzterOrdner = platform::UserFolderOf(m_ordnerImSea);
    if (m_dispatcher != nullptr)
        m_dispatcher->AddClient(pellion::kFernbedienen, this, AsCommandHandler(&CGtrArPrArchive::FernKommando),
                                L"Archive", nullptr);
}

CGtrArPrArchive::~CGtrArPrArchive() {
    // Signing off comes first, so that no remote command can reach an object whose list is being
    // taken down. The measurements are left alone, as the collection is not owned here.
    if (m_dispatcher != nullptr)
        m_dispatcher->RemoveClient(static_cast<CCommandDispatcherClient const*>(this));
    AlleArchiveAustragen(false);
}

void CGtrArPrArchive::PraesentationSetzen(CGtrArchivPresent* module) {
    m_module = module;
    // Without a module the collection is null too; the id lookup then gives -1 and reading gives
    // 0.
    m_messungen = module ? module->Messungen() : nullptr;
}

// ---- the archive list -----------------------------------------------------------------------

CGtrArPrArchive::Eintrag* CGtrArPrArchive::Hinzufuegen() {
    // With 16 entries in use the list grows to 32 slots. The entries are held by pointer, so an
    // Eintrag pointer handed out earlier stays valid when the list grows.
    if (m_anzahl == int(m_eintraege.size()))
        m_eintraege.resize(m_eintraege.size() * 2);
    std::unique_ptr<Eintrag>& slot = m_eintraege[size_t(m_anzahl)];
    // A slot freed by Entfernen still holds its old object, which is reused; it is therefore reset
    // to a fresh entry before it is handed out.
    if (!slot)
        slot = std::make_unique<Eintrag>();
    *slot = Eintrag();
    ++m_anzahl;
    return slot.get();
}

void CGtrArPrArchive::Entfernen(int index) {
    // The index must be below m_anzahl. The last entry moves into the gap, so the order changes:
    // removing the first of a, b, c leaves c, b, with a parked behind the end. A loop that removes
    // entries must not rely on positions.
    --m_anzahl;
    std::swap(m_eintraege[size_t(index)], m_eintraege[size_t(m_anzahl)]);
}

CGtrArPrArchive::Eintrag* CGtrArPrArchive::EintragZuId(int archivId) {
    // The search stops at m_anzahl, since the slots behind it are null or hold removed entries.
    for (int i = 0; i < m_anzahl; ++i)
        if (m_eintraege[size_t(i)]->archivId == archivId)
            return m_eintraege[size_t(i)].get();
    return nullptr;
}

CGtrArPrArchive::Eintrag const* CGtrArPrArchive::ArchivZuId(int archivId) const {
    return const_cast<CGtrArPrArchive*>(this)->EintragZuId(archivId);
}

CString CGtrArPrArchive::ListenZeile(Eintrag const& entry, int count) {
    CString line;
    // A negative count leaves the bracket out. Name "two", suffix "B" and count 5 give: two "B"
    // [5].
    if (count < 0) {
        if (entry.namenszusatz.IsEmpty())
            line.Format(L"%s", entry.name.GetString());
        else
            line.Format(L"%s \"%s\"", entry.name.GetString(), entry.namenszusatz.GetString());
    } else if (entry.namenszusatz.IsEmpty()) {
        line.Format(L"%s [%d]", entry.name.GetString(), count);
    } else {
        line.Format(L"%s \"%s\" [%d]", entry.name.GetString(), entry.namenszusatz.GetString(), count);
    }
    return line;
}

int CGtrArPrArchive::ArchivIdVon(CString const& path) const { return m_messungen ? m_messungen->ArchivId(path) : -1; }

CString CGtrArPrArchive::ArchivNameVon(int archivId) const {
    return m_messungen && archivId >= 0 ? m_messungen->ArchivName(archivId) : CString();
}

void CGtrArPrArchive::ArchivInfoZeigen(int archivId) const {
    AfxMessageBox(ArchivNameVon(archivId), MB_OK | MB_ICONINFORMATION);
}

int CGtrArPrArchive::ArchivAnmelden(CString const& path) {
    int const id = m_messungen->ArchivEintragen(path, -1);
    // The entry is made only when the id is not listed yet, so a path may be signed in before
    // every load without appearing twice. The collection must be set.
    if (EintragZuId(id) == nullptr) {
        Eintrag* entry = Hinzufuegen();
        entry->archivId = id;
        entry->name = BasisName(path);
    }
    return id;
}

// ---- reading ---------------------------------------------------------------------------------

void CGtrArPrArchive::MessungEntfernen(CMessungReferenz* measurement) { m_module->MessungEntfernen(measurement); }

int CGtrArPrArchive::ArchivInhaltLesen(int archivId, CString const& captionSuffix, wchar_t const* nameSuffix) {
    if (m_module == nullptr || m_messungen == nullptr)
        return 0;
    // An id without a path is logged and counts as nothing read, so the caller sees the same 0 as
    // for an empty archive.
    CString const path = archivId >= 0 ? m_messungen->ArchivName(archivId) : CString();
    if (path.IsEmpty()) {
        PrWin::Output(PrWin::CatInternal, PrWin::StyleAlarm, L"No archive file for id %d in collection!\n", archivId);
        return 0;
    }
    return Lesen(archivId, path, captionSuffix, nameSuffix);
}

int CGtrArPrArchive::Lesen(int archivId, CString const& path, CString const& captionSuffix, wchar_t const* nameSuffix) {
    CGtrExtraktor& reader = *m_module->Extraktor();
    // The reader is shared, so its former setting is kept and put back on both ways out of this
    // first pass: before the early return and after the try block.
    bool const previous = reader.ExceptionsWerfen(true);
    int n = 0;
    try {
        if (!reader.ArchivOeffnen(path, nullptr)) {
            reader.ExceptionsWerfen(previous);
            PrWin::Output(PrWin::CatInternal, PrWin::StyleAlarm, L"%s\n", PellionFormatString(10, path).GetString());
            return 0;
        }
        // The first pass only surveys the archive. Its count decides whether the file is worth
        // opening again for the data, and the list of entries it leaves gives the progress bar its
        // range.
        n = reader.ArchivBesichtigen();
    } catch (CStorageException const& failure) {
        if (m_module->ExtraktorExceptions()) {
            CString text;
            text.Format(L"%s\n%s", failure.m_message.GetString(), failure.m_origin.GetString());
            AfxMessageBox(text, MB_OK);
        }
        SpeicherfehlerMelden(path, failure);
        // A storage failure is turned into a count of 0 and so joins the path of an archive with
        // nothing in it, which closes the reader and logs the warning below.
        n = 0;
    }
    reader.ExceptionsWerfen(previous);
    if (n <= 0) {
        reader.ArchivSchliessen();
        if (n == 0)
            PrWin::Output(PrWin::CatInternal, PrWin::StyleWarning, L"%s\n", PellionFormatString(308, path).GetString());
        return 0;
    }
    reader.ArchivSchliessen();
    CString const caption = PellionLoadString(12) + L"  " + DateiName(path) + captionSuffix;

    std::unique_ptr<ravelin::Fortschritt> progress;
    // Archives with one or two entries get no progress window, and there may be no window provider
    // at all, so every later use checks the pointer.
    if (reader.AnzahlEintraege() > 2)
        if (ravelin::FortschrittFenster* windows = ravelin::GetFortschrittFenster()) {
            progress = windows->Neu(true);
            // The range is the number of entries, and the loop below steps once for each of them,
            // before it skips any. The bar thus reaches its end even when many are duplicates.
            progress->BereichIst(reader.AnzahlEintraege());
            progress->AufDenSchirm();
            progress->Beschriftung(caption);
        }

    int gelesen = 0;
    int doppelte = 0;
    try {
        if (reader.ArchivOeffnen(path, nullptr)) {
            CGtrChunkInfo filter;
            filter.m_typeName = m_filterTyp;
            filter.m_serial = m_filterSerNr;
            filter.m_bench = m_filterPrfst;
            filter.m_verdict = m_bewertung;
            // The start of the period travels inside the filter entry, its end as a separate
            // argument of FilterPasst.
            filter.m_time = m_vonZeit;
            CTime const bis(m_bisZeit);
            // A negative kind leaves a measurement's own; the search compares what is stored.
            static int const standardArt = CMessungReferenz().MessArtCode();
            // What makes two measurements the same, as a key; false for an entry whose type or
            // test bench the collection has no name of (no measurement there is like it).
            auto schluessel = [this](CGtrChunkInfo const& e, int art, size_t& hash) {
                int const typ = m_messungen->TypNameId(e.m_typeName);
                // An unknown type skips the bench lookup and leaves -1, so one test below covers
                // both unknown names.
                int const stand = typ >= 0 ? m_messungen->PrfstdNameId(e.m_bench) : -1;
                if (stand < 0)
                    return false;
                hash = DublettenHash(e.m_time, typ, stand, art);
                return true;
            };
            // The keys this archive's entries could repeat; of the measurements there are only
            // those with such a key are taken, in one walk of the collection without copying or
            // sorting it, and none when no entry has known names. This load's own measurements
            // join them as they are made. A key found here stays the entry's: the names of the
            // measurements there are keep their ids.
            std::unordered_set<size_t> gesucht;
            gesucht.reserve(size_t(reader.AnzahlEintraege()));
            // Holds one pair per entry, null entries included, so that the running number of the
            // second walk hits the same entry as in this one.
            std::vector<std::pair<bool, size_t>> vorab;
            vorab.reserve(size_t(reader.AnzahlEintraege()));
            for (POSITION p = reader.StartEintraege(); p != nullptr;) {
                CGtrChunkInfo const* e = reader.NaechsterEintrag(p);
                size_t hash = 0;
                bool const bekannterName =
                    e != nullptr && schluessel(*e, e->m_kind >= 0 ? e->m_kind : standardArt, hash);
                if (bekannterName)
                    gesucht.insert(hash);
                vorab.emplace_back(bekannterName, hash);
            }
            std::unordered_multimap<size_t, CMessungReferenz const*> bekannt;
            bekannt.reserve(size_t(reader.AnzahlEintraege()));
            if (!gesucht.empty())
                for (unsigned i = 0; i < m_messungen->Anzahl(); ++i) {
                    CMessungReferenz const* m = m_messungen->Messung(i);
                    size_t const hash = DublettenHash(m->Zeitpunkt(), m->TypId(), m->PrfstdId(), m->MessArtCode());
                    // Measurements whose key no entry shares are left out, which keeps the table
                    // small when the collection is large.
                    if (gesucht.count(hash) != 0)
                        bekannt.emplace(hash, m);
                }
            auto doppelt = [&bekannt](size_t hash, CGtrChunkInfo const& e, int art) {
                auto const [von, bis] = bekannt.equal_range(hash);
                // The hash narrows the search and HatEigenschaften decides. Two measurements that
                // differ only in their serial numbers share a hash, and both get loaded.
                for (auto it = von; it != bis; ++it)
                    if (it->second->HatEigenschaften(e.m_time, e.m_serial, e.m_typeName, e.m_bench, art))
                        return true;
                return false;
            };
            POSITION position = reader.StartEintraege();
            // The number advances in the loop head, so every continue below keeps it in step with
            // vorab.
            for (size_t nummer = 0; position != nullptr; ++nummer) {
                CGtrChunkInfo const* entry = reader.NaechsterEintrag(position);
                if (progress)
                    progress->Inkrement(1);
                if (entry == nullptr)
                    continue;
                int const art = entry->m_kind >= 0 ? entry->m_kind : standardArt;
                // A key not found before is looked up again: its names may have come with this load.
                auto [gefunden, hash] = nummer < vorab.size() ? vorab[nummer] : std::pair<bool, size_t>(false, 0);
                if (!gefunden)
                    gefunden = schluessel(*entry, art, hash);
                // Duplicates are sorted out before the filter, so they are counted and reported
                // even if the filter would have turned them away.
                if (gefunden && doppelt(hash, *entry, art)) {
                    ++doppelte;
                    continue;
                }
                // The filter on type, serial number, bench, verdict and time needs only the entry.
                // It runs before a measurement is made, which spares reading the data of those it
                // rejects.
                if (m_filterAktiv && !CGtrExtraktor::FilterPasst(entry, &filter, bis, m_zeitFilter != 0))
                    continue;
                CMessungReferenz* measurement = MessungAusEintrag(*m_messungen, *entry, archivId);
                if (m_module->DatenInhaltEinlesen(measurement, path, nameSuffix) == 0) {
                    // The message takes its time and serial number from the measurement, so it has
                    // to come before the removal. One unreadable measurement ends the load of this
                    // archive; those read before it stay and are counted.
                    LesefehlerMelden(*measurement, path);
                    MessungEntfernen(measurement);
                    break;
                }
                if (m_filterAktiv) {
                    // The remaining conditions look into the data and can be tested only after
                    // reading. An empty title or test state is no condition; all the others must
                    // hold together, and a measurement that fails one is taken out again.
                    bool passt = true;
                    for (int i = 0; i < 3 && passt; ++i)
                        if (!m_infoTitel[i].IsEmpty())
                            passt = m_module->DatenMessungHatEigenschaft(measurement, m_infoTitel[i], m_infoWert[i]);
                    if (passt && !m_pruefzustand.IsEmpty())
                        passt = m_module->DatenMessungHatDatenInMode(measurement, m_pruefzustand, m_datenArt);
                    if (!passt) {
                        MessungEntfernen(measurement);
                        continue;
                    }
                }
                ++gelesen;
                // The new measurement joins the known ones, so a repeated entry further on in the
                // same archive is recognised as well.
                bekannt.emplace(DublettenHash(measurement->Zeitpunkt(), measurement->TypId(), measurement->PrfstdId(),
                                              measurement->MessArtCode()),
                                measurement);
                // Cancelling is asked after a measurement is complete, so none is left half read;
                // what has been loaded stays.
                if (progress && progress->AbbruchGewuenscht())
                    break;
            }
        }
    } catch (CStorageException const& failure) {
        SpeicherfehlerMelden(path, failure);
    } catch (CUserInterruption const&) {
    }
    // Reached after success, failure and interruption alike, so the shared reader does not keep
    // the file open.
    reader.ArchivSchliessen();
    if (progress)
        progress->Verschwinden();
    progress.reset();

    // With five entries of which three are known, the log names the three and the result is 2. If
    // all five are known, the result is 0, which callers cannot tell from an empty archive.
    if (doppelte > 0)
        PrWin::Output(
            PrWin::CatInternal, PrWin::StyleLine, L"%s\n",
            PellionFormatString(pellion_text::DoppelteIgnoriert, std::to_wstring(doppelte).c_str()).GetString());
    else if (gelesen == 0)
        PrWin::Output(PrWin::CatInternal, PrWin::StyleLine, L"%s\n", PellionFormatString(117, path).GetString());
    return gelesen;
}

bool CGtrArPrArchive::ArchivEinlesen(CString const& path, bool show, wchar_t const* nameSuffix) {
    // This must be asked before ArchivAnmelden, which would list the path and make the answer true
    // every time. Having an id is not enough, because the collection may know a path that is not
    // in the list.
    bool const schonGelistet = m_messungen && ArchivIdVon(path) >= 0 && EintragZuId(ArchivIdVon(path)) != nullptr;
    int const id = ArchivAnmelden(path);
    int const n = ArchivInhaltLesen(id, CString(), nameSuffix);
    if (n == 0) {
        // An archive listed before keeps its entry: the measurements of the first load stay.
        if (!schonGelistet)
            ArchivAustragen(id, false);
        return false;
    }
    Eintrag* entry = EintragZuId(id);
    if (nameSuffix != nullptr && *nameSuffix != L'\0')
        entry->namenszusatz = nameSuffix;
    // The line goes to the display only while the page is active and a target for lines is set;
    // the load itself does not depend on it.
    if (show && m_aktiv && m_zeilenZiel)
        m_zeilenZiel(ListenZeile(*entry, n), id);
    return true;
}

CMessungReferenz* CGtrArPrArchive::ArchivMessungLaden(CString const& path, uint64_t position) {
    if (m_module == nullptr)
        return nullptr;
    int id = ArchivIdVon(path);
    if (id < 0) {
        id = ArchivAnmelden(path);
    } else if (CMessungReferenz* found = m_messungen->FindeMessung(id, position)) {
        return found;
    }
    CGtrExtraktor& reader = *m_module->Extraktor();
    CMessungReferenz* result = nullptr;
    try {
        if (!reader.ArchivOeffnen(path, nullptr)) {
            AfxMessageBox(PellionFormatString(10, path), MB_OK | MB_ICONERROR);
            return nullptr;
        }
        int const n = reader.ArchivBesichtigen();
        if (n <= 0) {
            reader.ArchivSchliessen();
            if (n == 0)
                AfxMessageBox(PellionFormatString(11, path), MB_OK | MB_ICONERROR);
            return nullptr;
        }
        for (POSITION p = reader.StartEintraege(); p != nullptr;) {
            CGtrChunkInfo const* entry = reader.NaechsterEintrag(p);
            // The start position in the file identifies the entry. Neither the filter nor the
            // search for duplicates applies here, as one particular measurement was asked for.
            if (entry == nullptr || entry->m_startInFile != position)
                continue;
            result = MessungAusEintrag(*m_messungen, *entry, id);
            if (m_module->DatenInhaltEinlesen(result, path, nullptr) == 0)
                LesefehlerMelden(*result, path);
            break;
        }
    } catch (CStorageException const& failure) {
        SpeicherfehlerMelden(path, failure);
    }
    reader.ArchivSchliessen();
    return result;
}

// ---- removing ----------------------------------------------------------------------------------

bool CGtrArPrArchive::ArchivAustragen(int archivId, bool withMeasurements) {
    if (withMeasurements && m_messungen != nullptr && m_module != nullptr) {
        // The measurements are collected first and removed afterwards, because removing them
        // during the walk would shift the indexes it runs on. Archive id -1 selects the
        // measurements of all archives.
        std::vector<CMessungReferenz*> weg;
        for (unsigned i = 0; i < m_messungen->Anzahl(); ++i) {
            CMessungReferenz* measurement = m_messungen->Messung(i);
            if (archivId == -1 || measurement->ArchivId() == archivId)
                weg.push_back(measurement);
        }
        for (CMessungReferenz* measurement : weg)
            MessungEntfernen(measurement);
        m_messungen->Sortieren(-1, -1);
    }
    for (int i = 0; i < m_anzahl; ++i)
        if (m_eintraege[size_t(i)]->archivId == archivId) {
            Entfernen(i);
            return true;
        }
    return false;
}

bool CGtrArPrArchive::AlleArchiveAustragen(bool withMeasurements) {
    bool const hatte = m_anzahl > 0;
    // This must run while the entries are still counted. The list is then emptied by the count
    // alone; the entry objects stay in their slots for reuse.
    if (withMeasurements)
        ArchivAustragen(-1, true);
    m_anzahl = 0;
    return hatte;
}

bool CGtrArPrArchive::ArchivNachNamenEntfernen(CString const& path) {
    // The answer says whether the collection knows the path, not whether the archive was in the
    // list.
    int const id = ArchivIdVon(path);
    if (id < 0)
        return false;
    ArchivAustragen(id, true);
    return true;
}

void CGtrArPrArchive::ArchivDateiBereinigen(int archivId) {
    CString const path = ArchivNameVon(archivId);
    CGtrExtraktor& reader = *m_module->Extraktor();
    bool const previous = reader.ExceptionsWerfen(false);
    try {
        if (reader.ArchivOeffnen(path, nullptr)) {
            // Only a negative result of the survey leads to deletion. An archive that is merely
            // empty gives 0 and is kept, as is one that cannot be opened.
            if (reader.ArchivBesichtigen() < 0) {
                if (!reader.ArchivLoeschen()) {
                    CString text;
                    text.Format(L"Fehler beim L\u00f6schen von\n%s", path.GetString());
                    AfxMessageBox(text, MB_OK | MB_ICONERROR);
                }
            }
        }
    } catch (CStorageException const&) {
    }
    reader.ArchivSchliessen();
    reader.ExceptionsWerfen(previous);
}

bool CGtrArPrArchive::ArchivAufraeumen(int archivId) {
    CString const path = ArchivNameVon(archivId);
    // The measurements leave the collection before the file is reworked, so none of this archive
    // remains that points into it.
    ArchivAustragen(archivId, true);
    CGtrExtraktor& reader = *m_module->Extraktor();
    bool const previous = reader.ExceptionsWerfen(false);
    bool offen = false;
    try {
        offen = reader.ArchivOeffnenLS(path, false);
        if (offen)
            reader.ChunksAufraeumen();
    } catch (CStorageException const& failure) {
        SpeicherfehlerMelden(path, failure);
    }
    reader.ArchivSchliessen();
    reader.ExceptionsWerfen(previous);
    // Tells whether the archive could be opened; a storage failure during the tidying is logged
    // but does not change the result.
    return offen;
}

void CGtrArPrArchive::LadenAbschliessen() {
    // Callers run this once after a whole batch with at least one success, so the list is not
    // rebuilt for every file.
    m_module->NeueMessungenGeladen();
    m_module->ListeNeuDarstellen(false);
}

// ---- loading lists of files ----------------------------------------------------------------------

bool CGtrArPrArchive::ZuKlein(uint64_t size, CString const& shownName, std::vector<CString>& gruende) const {
    // The limit is in units of 1024 bytes and counts as too small itself: with a minimum of 2, a
    // file of 2048 bytes is refused and one of 2049 is loaded. A value below 1 switches the check
    // off.
    if (m_mindestGroesse < 1 || size > uint64_t(m_mindestGroesse) * 1024u)
        return false;
    CString minimum;
    minimum.Format(L"%d", m_mindestGroesse);
    CString const grund = PellionFormatString2(293, shownName, minimum);
    PrWin::Output(PrWin::CatInternal, PrWin::StyleLine, L"%s\n", grund.GetString());
    gruende.push_back(grund);
    return true;
}

CString CGtrArPrArchive::NichtGeladenMeldung(std::vector<CString> const& gruende) {
    // The reasons known here are told in the box itself, the first few of them.
    constexpr size_t kGezeigt = 3;
    CString text = PellionLoadString(150);
    // Five reasons give three in full and then a line with the number 2. An empty list gives the
    // general text alone, which happens when files failed for causes known only to the log.
    for (size_t i = 0; i < gruende.size() && i < kGezeigt; ++i)
        text += L"\n\n" + gruende[i];
    if (gruende.size() > kGezeigt) {
        CString weitere;
        weitere.Format(L"%d", int(gruende.size() - kGezeigt));
        text += L"\n\n" + PellionFormatString(pellion_text::WeitereNichtGeladen, weitere);
    }
    return text;
}

CString CGtrArPrArchive::DialogOrdner() const {
    // The nearest folder of the last one that exists: a dialog given a missing one starts in the
    // root or takes the folder for a file name.
    std::filesystem::path ordner = DateiPfad(m_letzterOrdner);
    std::error_code error;
    if (std::filesystem::is_directory(ordner, error))
        return m_letzterOrdner;
    // The loop ends at an existing folder, at an empty path or at the root, which is its own
    // parent. If /data exists but /data/x does not, "/data/x/" leads to "/data/".
    while (!ordner.empty() && !std::filesystem::is_directory(ordner, error) && ordner != ordner.parent_path())
        ordner = ordner.parent_path();
    if (ordner.empty() || !std::filesystem::is_directory(ordner, error))
        return CString();
    CString text(ordner.c_str());
    // The root already ends in a slash and must not get a second one.
    if (text.Right(1) != L"/")
        text += L'/';
    return text;
}

void CGtrArPrArchive::LadenMelden(CString const& path) {
    // The load is announced under a command name that FernKommando understands too, in the
    // language chosen for announcements.
    SFernbedienungTexte texte;
    texte.text1 = path;
    CFernbedienung::TutEtwasMelden(
        m_dispatcher, pellion::AnsagenAufDeutsch() ? L"Archive:ArchivLaden" : L"Archive:LoadArchive", &texte, nullptr);
}

int CGtrArPrArchive::ArchiveLaden(std::vector<CString> const& paths, wchar_t const* nameSuffix) {
    int geladen = 0;
    bool fehlt = false;
    std::vector<CString> gruende;
    for (CString const& path : paths) {
        std::error_code error;
        auto const status = std::filesystem::status(DateiPfad(path), error);
        // A path that does not exist is passed over without counting as a failure, so it brings up
        // no error box.
        if (error || !std::filesystem::exists(status))
            continue;
        // Something other than a regular file counts as size 0 and is refused as too small when a
        // minimum is set; otherwise reading it decides.
        uint64_t const size =
            std::filesystem::is_regular_file(status) ? std::filesystem::file_size(DateiPfad(path), error) : 0;
        if (ZuKlein(error ? 0 : size, path, gruende)) {
            fehlt = true;
            continue;
        }
        m_module->DialogSchliessenVerboten(true);
        if (ArchivEinlesen(path, true, nameSuffix)) {
            ++geladen;
            LadenMelden(path);
        } else {
            fehlt = true;
        }
        m_module->DialogSchliessenVerboten(false);
    }
    if (geladen > 0)
        LadenAbschliessen();
    if (fehlt)
        AfxMessageBox(NichtGeladenMeldung(gruende), MB_OK | MB_ICONERROR);
    // The folder of the last path is remembered even if its file was not loaded. "C:\x\a.mzq"
    // gives "C:\x\", with the separator kept.
    if (!paths.empty()) {
        CString const& last = paths.back();
        int const slash = std::max(last.ReverseFind(L'\\'), last.ReverseFind(L'/'));
        if (slash >= 0)
            m_letzterOrdner = last.Left(slash + 1);
    }
    return geladen;
}

int CGtrArPrArchive::OrdnerLaden(CString folder,
                                 std::function<bool(CString const& file, int loaded, int failed)> const& melden,
                                 std::function<void(int total)> const& gezaehlt) {
    // The separator added at the end follows the style of the given path: a backslash if it
    // contains one, otherwise a slash.
    wchar_t const trenner = folder.Find(L'\\') >= 0 ? L'\\' : L'/';
    if (!folder.IsEmpty() && folder.Right(1) != L"\\" && folder.Right(1) != L"/")
        folder += trenner;
    m_letzterOrdner = folder;
    std::vector<std::filesystem::path> treffer;
    std::error_code error;
    for (std::filesystem::directory_iterator it(DateiPfad(folder), error), end; !error && it != end;
         it.increment(error))
        if (it->path().extension() == L".mzq")
            treffer.push_back(it->path());
    if (treffer.empty()) {
        AfxMessageBox(PellionFormatString(7, folder), MB_OK | MB_ICONERROR);
        return 0;
    }
    m_module->DialogSchliessenVerboten(true);
    // The total is told before the first file, so a caller can set up its display before the calls
    // of melden begin.
    if (gezaehlt)
        gezaehlt(int(treffer.size()));
    int geladen = 0;
    int fehler = 0;
    std::vector<CString> gruende;
    for (std::filesystem::path const& datei : treffer) {
        CString const path(datei.c_str());
        std::error_code statusFehler;
        auto const status = std::filesystem::status(datei, statusFehler);
        uint64_t const groesse =
            std::filesystem::is_regular_file(status) ? std::filesystem::file_size(datei, statusFehler) : 0;
        if (groesse < (uint64_t(1) << 32) && ZuKlein(groesse, CString(datei.filename().c_str()), gruende)) {
            ++fehler;
        } else {
            // Called before the file is read, with the counts up to that point; answering false
            // stops the run. Files refused as too small are counted but not announced.
            if (melden && !melden(path, geladen, fehler))
                break;
            // A file the platform marks neither "normal" nor "archive" (read-only) is loaded too:
            // here every regular file counts as normal.
            if (std::filesystem::is_regular_file(status) && ArchivEinlesen(path, true, nullptr))
                ++geladen;
            else
                ++fehler;
        }
    }
    if (geladen > 0)
        LadenAbschliessen();
    if (fehler > 0)
        AfxMessageBox(NichtGeladenMeldung(gruende), MB_OK | MB_ICONINFORMATION);
    // Closing the dialog is allowed again only after the boxes, so it cannot vanish underneath
    // them.
    m_module->DialogSchliessenVerboten(false);
    return geladen;
}

void CGtrArPrArchive::AlleArchiveNeuLesen() {
    // The ids are copied first, because taking out an archive moves the last entry into its place
    // and would make a walk over the list skip one.
    std::vector<int> ids;
    for (int i = 0; i < m_anzahl; ++i)
        ids.push_back(m_eintraege[size_t(i)]->archivId);
    int const n = int(ids.size());
    for (int i = 0; i < n; ++i) {
        CString suffix;
        if (n > 1)
            suffix.Format(L" (%d/%d)", i + 1, n);
        if (ArchivInhaltLesen(ids[size_t(i)], suffix, nullptr) == 0) {
            ArchivAustragen(ids[size_t(i)], false);
            // The question appears only while archives remain to be read; any answer but yes
            // leaves the rest as they are.
            if (i + 1 < n && AfxMessageBox(PellionLoadString(151), MB_YESNO | MB_ICONQUESTION) != IDYES)
                break;
        }
    }
}

// ---- settings ----------------------------------------------------------------------------------

void CGtrArPrArchive::LookupParams(int mode, CString const& prefix, CResourceSea* sea) {
    if (sea == nullptr)
        return;
    auto key = [&prefix](wchar_t const* suffix) { return prefix + suffix; };
    sea->LookupInt(mode, key(L"-Persistenz"), m_persistenz);
    // The sea keeps the folder as it holds it (a drive letter form is each user's own folder,
    // none is the default) until the user goes to another one.
    if (mode != kModusSchreiben) {
        // Starts from the present value, so a missing key leaves the folder unchanged.
        CString ordner = m_ordnerImSea;
        sea->Lookup(lookup::readonly, key(L"-Arbeitsverzeichnis"), L"%s", &ordner);
        m_ordnerImSea = ordner;
        m_letzterOrdner = ordner;
    } else if (platform::UserFolderOf(m_ordnerImSea) != m_letzterOrdner) {
        sea->Lookup(mode, key(L"-Arbeitsverzeichnis"), L"%s", &m_letzterOrdner);
        m_ordnerImSea = m_letzterOrdner;
    }
    sea->Lookup(mode, key(L"-FilterTyp"), L"%s", &m_filterTyp);
    sea->Lookup(mode, key(L"-FilterSerNr"), L"%s", &m_filterSerNr);
    sea->Lookup(mode, key(L"-FilterPrfst"), L"%s", &m_filterPrfst);
    CString const zeitKey = key(L"-FilterZeit");
    // The settings line holds 32-bit times, so both ends pass through local variables and are
    // copied back after the lookup. Without a stored line, the present values stay, bounded to
    // that range.
    uint32_t von = Zeit32(m_vonZeit, zeitKey);
    uint32_t bis = Zeit32(m_bisZeit, zeitKey);
    sea->Lookup(mode, zeitKey, L"%d %d %x %x", &m_bewertung, &m_zeitFilter, &von, &bis);
    m_vonZeit = von;
    m_bisZeit = bis;
    sea->Lookup(mode, key(L"-FilterMindesgroesse"), L"%d", &m_mindestGroesse);
    for (int i = 0; i < 3; ++i) {
        CString infoKey;
        infoKey.Format(L"%s-FilterZusatzinfo%d", prefix.GetString(), i);
        sea->Lookup(mode, infoKey, L"%s %s", &m_infoTitel[i], &m_infoWert[i]);
        if (mode != kModusSchreiben) {
            Kuerzen(m_infoTitel[i], kFilterTextLaenge, infoKey);
            Kuerzen(m_infoWert[i], kFilterTextLaenge, infoKey);
        }
    }
    sea->Lookup(mode, key(L"-FilterGesuchterMode"), L"%d %s", &m_datenArt, &m_pruefzustand);
    if (mode != kModusSchreiben) {
        // A folder stored with a drive letter is this machine's folder of it.
        m_letzterOrdner = platform::UserFolderOf(m_letzterOrdner);
        Kuerzen(m_letzterOrdner, kOrdnerLaenge, key(L"-Arbeitsverzeichnis"));
        Kuerzen(m_filterTyp, kFilterTextLaenge, key(L"-FilterTyp"));
        Kuerzen(m_filterSerNr, kFilterTextLaenge, key(L"-FilterSerNr"));
        Kuerzen(m_filterPrfst, kFilterTextLaenge, key(L"-FilterPrfst"));
        Kuerzen(m_pruefzustand, kFilterTextLaenge, key(L"-FilterGesuchterMode"));
        // A verdict outside 0 to 2 falls back to 2, the value used for anything unknown.
        if (m_bewertung < 0 || m_bewertung > 2)
            m_bewertung = 2;
    }

    CString const listKey = key(L"-ArchivListe");
    if (mode == kModusSchreiben) {
        CResourceList list(sea, listKey);
        // The old lines go first; otherwise each saving would append the archives to those already
        // stored.
        if (list.Status() == 1)
            list.RemoveAll();
        for (int i = 0; i < m_anzahl; ++i)
            sea->AddListLine(listKey, ArchivNameVon(m_eintraege[size_t(i)]->archivId));
        return;
    }
    // Reading replaces the list rather than adding to it. The measurements stay, and with
    // persistence off the list remains empty.
    AlleArchiveAustragen(false);
    if (!m_persistenz || m_messungen == nullptr)
        return;
    CResourceList list(sea, listKey);
    if (list.Status() != 1)
        return;
    for (list.GotoHead(); list.IsValid(); list.GotoNext()) {
        CString path;
        list.GetCurrentLine()->GetLine(path);
        path.Trim();
        if (path.IsEmpty())
            continue;
        Kuerzen(path, kOrdnerLaenge, listKey);
        // The archives are only listed here; their contents come when they are read, for example
        // by AlleArchiveNeuLesen.
        ArchivAnmelden(path);
    }
}

// ---- remote control ------------------------------------------------------------------------------

long CGtrArPrArchive::FernKommando(unsigned long, void const* data, wchar_t const* text, void const*) {
    CString const command(text ? text : L"");
    // An answer of 0 means the command is not meant for this page, 1 that it was carried out and
    // 16 that it failed.
    if (command.Left(8) != L"Archive:")
        return 0;
    SFernbedienungTexte fuenf;
    SQuinterTexte sechs;
    CFernbedienung::TexteUebernehmen(data, fuenf, sechs);
    if (command == L"Archive:ArchivLaden" || command == L"Archive:LoadArchive") {
        // The first text is the path and the second the suffix of the name. A load that adds
        // nothing new counts as failed, so sending the same command twice gives 1 and then 16 if
        // all its measurements are known by then.
        if (!ArchivEinlesen(fuenf.text1, false, fuenf.text2))
            return 16;
        LadenAbschliessen();
        return 1;
    }
    if (command == L"Archive:ArchivEntfernen" || command == L"Archive:RemoveArchive")
        return ArchivNachNamenEntfernen(fuenf.text1) ? 1 : 16;
    return 0;
}
