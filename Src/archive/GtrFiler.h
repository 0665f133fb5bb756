#pragma once
// The archive gluer: appends whole archives or single measurements to long-lived target archives
// named after the measurement's time, type and test bench, starts numbered follow-up files when a
// target is full, moves archives into sorted folders instead when asked, and undoes the last glue
// of a target. Names built from archive texts stay inside the target folder. One operation at a
// time.

#include "platform/core/CString.h"
#include "platform/core/File.h"
#include "platform/core/Time.h"

#include <cstdint>
#include <functional>
#include <vector>
#include "archive/CairnelExport.h"

class CGtrExtraktor;

// The undo record of one glued measurement.
class CAIRNEL_EXPORT CKleberProtokoll {
public:
    CKleberProtokoll() = default;
    CKleberProtokoll(CString const& basePath, CString const& relativePath, uint64_t offset);
    CKleberProtokoll(CKleberProtokoll const&) = default;
    CKleberProtokoll& operator=(CKleberProtokoll const&) = default;
    ~CKleberProtokoll() = default;

    CString const& ZielBasisPfad() const { return m_basePath; }
    CString const& ZieldateiRelativ() const { return m_relativePath; }
    uint64_t Offset() const { return m_offset; }
    uint64_t Laenge() const { return m_length; }
    void Laenge(uint64_t length) { m_length = length; }

private:
    CString m_basePath;
    CString m_relativePath;
    uint64_t m_offset = 0;
    uint64_t m_length = 0;
};

// The data of the command that glues one extracted measurement.
struct KleberAuftrag {
    CGtrExtraktor* reader = nullptr;
    CKleberProtokoll* protocol = nullptr;
    CString source;
};

class CAIRNEL_EXPORT CGtrFiler {
public:
    enum Option : int {
        OptActive = 0,
        OptSorting = 1,
        OptPopups = 2,
        OptOnlyMove = 3,
        OptKeepOriginals = 4,
        OptCount = 5
    };
    static constexpr int kMaxSizeLimit = 2000000;
    // Whole files are copied in blocks of this size.
    static constexpr int kCopyBlock = 64 * 1024;

    CGtrFiler();
    virtual ~CGtrFiler();
    CGtrFiler(CGtrFiler const&) = delete;
    CGtrFiler& operator=(CGtrFiler const&) = delete;

    // ---- settings ----
    CString m_targetDir;
    CString m_baseName = L"M_";
    int m_options[OptCount] = {0, 0, 0, 0, 0};
    int m_maxSizeKb = 100000;
    bool m_verbose = false;
    CString m_displayName = L"Kleber";
    // The two display texts of the dialog.
    CString m_lastSource;
    CString m_lastTarget;

    // Gluing stops, the target cut back, when the target's disc has less free space than this.
    void MinFreeMiB(unsigned mib) { m_minFreeMiB = mib; }
    unsigned MinFreeMiB() const { return m_minFreeMiB; }
    // The free MiB of the disc of a folder; the platform's answer unless a test sets another.
    using FreeSpaceProbe = std::function<uint64_t(CString const& folder)>;
    void FreeSpace(FreeSpaceProbe probe);

    bool Aktiv() const { return m_options[OptActive] != 0; }
    int Sortierung() const { return m_options[OptSorting]; }
    CGtrExtraktor& Leser() { return *m_reader; }

    // ---- names ----
    // Week, day-of-year, date and weekday texts in a fixed locale.
    static CString WochenText(CTime time);
    static CString TagText(CTime time);
    static CString DatumText(CTime time);
    static CString WochentagText(CTime time);
    // A type or bench text made fit to be one part of a file or folder name.
    static CString NamensTeil(CString const& text);
    CString ZielDateiNamenBilden(CString bench, CString type, CTime time);
    CString ZielVerzeichnisNamenBilden(CString bench, CString type, CTime time);
    // The file that the next glue into `name` (without extension) goes to.
    CString ZielDateiWaehlen(CString const& name) const;
    // True when the path lies below the target directory.
    bool LiegtImZiel(CString const& path) const;

    // ---- gluing ----
    int OpenFileAndMoveToEnd(CFile& file, CString& name);
    int EineDateiKleben(CString path, bool deleteOriginal);
    bool DieseMessungKleben(CGtrExtraktor& reader, CString const& source, CKleberProtokoll* protocol);
    int EinArchivKleben(CString path);
    void AltenWochentagLoeschen(CTime time);
    // Glues every archive of the folder measurement by measurement; the number processed.
    int OrdnerKleben(CString folder);

    // ---- command handlers ----
    long Datenverarbeitung(unsigned long code, wchar_t const* text);
    long DieseMessungKleben_CD(KleberAuftrag const* order);
    long KlebevorgangRueckgaengig_CD(CKleberProtokoll const* protocol);

    // ---- reports ----
    void FehlerMelden(CString const& text);
    void FehlerMelden(CFileException* e, wchar_t const* context);
    void DateinamenFuerDialog(CString const& source, CString const& target);

protected:
    // Asks the user whether an old weekday file may go; headless the default answer (no).
    virtual bool LoeschenErlaubt(CString const& path);
    // Called after the display texts changed.
    virtual void AnzeigeAktualisieren() {}
    // The progress of gluing an archive of more than five measurements by hand.
    virtual void FortschrittStart(int /*range*/) {}
    virtual void FortschrittSetzen(int /*position*/) {}
    virtual void FortschrittEnde() {}

private:
    void Melden(wchar_t const* format, CString const& a, CString const& b = CString()) const;
    // Appends the file's bytes to the open target; cuts the target back on failure or when the
    // disc runs short of space.
    bool DateiAnhaengen(CString const& source, CFile& target, CString const& targetPath);
    // False, with the report, when the disc of the target has less than the free space kept.
    bool GenugPlatz(CString const& targetPath);

    CGtrExtraktor* m_reader = nullptr;
    std::vector<unsigned char> m_buffer;
    unsigned m_minFreeMiB = 100;
    FreeSpaceProbe m_freeSpace;
};

// A string-table text of the gluer with its "%1" (or "%s") filled with the path.
CAIRNEL_EXPORT CString KleberText(unsigned int id, CString const& path);
