#pragma once
// The archive side of the presentation: the list of loaded archives, reading an archive's
// measurements into the module's collection through the module's reader with an optional load
// filter (duplicates dropped, long reads with a cancellable progress), restoring the list at the
// next start, removing and cleaning up archives, and the "Archive:" remote-control commands. The
// archive page's window (PellionUi) shows the list and drives these operations. Main thread
// only.

#include "module-framework/CommandDispatcher.h"

#include "archive-presentation/PellionExport.h"

#include "platform/core/CString.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

class CGtrArchivPresent;
class CMessungReferenz;
class CMessungReferenzSammlung;
class CResourceSea;

class PELLION_EXPORT CGtrArPrArchive : public CCommandDispatcherClient {
public:
    // Field sizes of the stored form: filter texts and the last folder are cut to one less.
    static constexpr int kFilterTextLaenge = 80;
    static constexpr int kOrdnerLaenge = 260;

    struct Eintrag {
        int archivId = -1;
        CString name;
        CString namenszusatz;
    };

    // Registers the remote-control handler with the dispatcher (may be null).
    explicit CGtrArPrArchive(CCommandDispatcher* dispatcher);
    virtual ~CGtrArPrArchive();
    CGtrArPrArchive(CGtrArPrArchive const&) = delete;
    CGtrArPrArchive& operator=(CGtrArPrArchive const&) = delete;

    void PraesentationSetzen(CGtrArchivPresent* module);
    void LookupParams(int mode, CString const& prefix, CResourceSea* sea);

    int ArchivAnmelden(CString const& path);
    // The number of measurements read, 0 on failure.
    int ArchivInhaltLesen(int archivId, CString const& captionSuffix, wchar_t const* nameSuffix);
    bool ArchivEinlesen(CString const& path, bool show, wchar_t const* nameSuffix);
    CMessungReferenz* ArchivMessungLaden(CString const& path, uint64_t position);
    bool ArchivAustragen(int archivId, bool withMeasurements);
    bool AlleArchiveAustragen(bool withMeasurements);
    void ArchivDateiBereinigen(int archivId);
    // Removes the archive with its measurements and compacts its file (deleted measurements
    // go); the archive is not read again. False when the file could not be opened for writing.
    bool ArchivAufraeumen(int archivId);
    bool ArchivNachNamenEntfernen(CString const& path);
    int ArchivIdVon(CString const& path) const;
    CString ArchivNameVon(int archivId) const;
    void ArchivInfoZeigen(int archivId) const;
    void LadenAbschliessen();
    // The dialog-free part of interactive loading: each path in order (too small or without
    // status: not loaded), the load announced, string 150 (with the reasons of files refused for
    // their size) when one was not loaded; the last folder
    // follows the last path. The number loaded.
    int ArchiveLaden(std::vector<CString> const& paths, wchar_t const* nameSuffix);
    void AlleArchiveNeuLesen();
    // The dialog-free part of folder loading: every "*.mzq" of the folder in the order of the
    // search; `melden` is told each file that is tried with the numbers loaded and failed so far
    // and answers false to stop; `gezaehlt` is told the number of matches before the first file.
    // String 7 when nothing matches, string 150 after failures; the folder becomes the last
    // folder. The number loaded.
    int OrdnerLaden(CString folder, std::function<bool(CString const& file, int loaded, int failed)> const& melden,
                    std::function<void(int total)> const& gezaehlt = nullptr);

    // Remote control: "Archive:ArchivLaden"/"LoadArchive", "Archive:ArchivEntfernen"/"RemoveArchive".
    long FernKommando(unsigned long number, void const* data, wchar_t const* text, void const* user);

    // The archive list in list order.
    int AnzahlArchive() const { return m_anzahl; }
    Eintrag const& Archiv(int i) const { return *m_eintraege[size_t(i)]; }
    Eintrag const* ArchivZuId(int archivId) const;
    int Kapazitaet() const { return int(m_eintraege.size()); }
    // The list-box line of an entry; with a count, as shown right after loading.
    static CString ListenZeile(Eintrag const& entry, int count = -1);
    // Set by the page's window while it is the sheet's active page.
    void Aktiv(bool active) { m_aktiv = active; }
    bool Aktiv() const { return m_aktiv; }
    // Where the line of an archive loaded to be shown while the page is active goes (the
    // window's list box): the line with the number read, and the archive id.
    void ZeilenZiel(std::function<void(CString const& line, int archivId)> target) { m_zeilenZiel = std::move(target); }

    // Load filter and settings, public for the page's controls and the filter dialog.
    CString m_filterTyp;
    CString m_filterSerNr;
    CString m_filterPrfst;
    int m_zeitFilter = 0;
    int m_bewertung = 2;
    int64_t m_vonZeit = 0;
    int64_t m_bisZeit = 0;
    CString m_infoTitel[3];
    CString m_infoWert[3];
    CString m_pruefzustand;
    int m_datenArt = 0;
    int m_persistenz = 0;
    int m_filterAktiv = 0;
    int m_mindestGroesse = 10;
    CString m_letzterOrdner;
    CString m_ordnerImSea;  // the working folder as the sea holds it
    // The folder the file and folder dialogs start in: the last folder, else the nearest of its
    // parents that exists (empty when none does).
    CString DialogOrdner() const;

private:
    Eintrag* EintragZuId(int archivId);
    Eintrag* Hinzufuegen();
    void Entfernen(int index);
    // True when the file is not larger than the minimum size; the reason goes to the output
    // window and into `gruende`.
    bool ZuKlein(uint64_t size, CString const& shownName, std::vector<CString>& gruende) const;
    // The box of files not loaded, with the reasons of those refused for their size.
    static CString NichtGeladenMeldung(std::vector<CString> const& gruende);
    void MessungEntfernen(CMessungReferenz* measurement);
    void LadenMelden(CString const& path);
    int Lesen(int archivId, CString const& path, CString const& captionSuffix, wchar_t const* nameSuffix);

    bool m_aktiv = false;
    CGtrArchivPresent* m_module = nullptr;
    CMessungReferenzSammlung* m_messungen = nullptr;
    std::vector<std::unique_ptr<Eintrag>> m_eintraege;
    int m_anzahl = 0;
    CCommandDispatcher* m_dispatcher = nullptr;
    std::function<void(CString const& line, int archivId)> m_zeilenZiel;
};
