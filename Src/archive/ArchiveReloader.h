#pragma once
// The archive reloader: replays the first measurement of an archive into the running system so
// that it is evaluated again. It has a test object of the archive's type inserted when none is,
// sets its serial number, then test step by test step announces begin of step and of
// measurement to the sequencer, loads the archived curves, single values and tracks into the
// value store, announces their ends and finally asks for the report. Keys the parameter
// database does not know are listed. Main thread only; the reload advances in a 100 ms callback.

#include "archive/GtrChunkInfo.h"

#include "module-framework/CommandDispatcher.h"
#include "module-framework/Module.h"

#include "Dunmere/QtParamInstance.h"

#include "platform/core/CString.h"

#include <array>
#include <memory>
#include <vector>

#include "archive/CairnelExport.h"

class CGtrExtraktor;
class CQEvValueStore;

class CAIRNEL_EXPORT CArchiveReloader : public CModule, public CCommandDispatcherClient {
    DECLARE_DYNCREATE(CArchiveReloader)
public:
    enum State {
        Idle = 0,
        WaitingForInsert = 1,
        Loading = 2,
        Finishing = 3
    };
    static constexpr int kMaxUnknownKeys = 100;
    // Characters of a name in the unknown-key list, the terminator included.
    static constexpr int kUnknownNameChars = 120;
    static constexpr int kInsertTicks = 30;
    static constexpr int kTickMs = 100;

    // One unknown key: test step, instrument, location, channel, instrument parameter,
    // application signal.
    using UnknownKey = std::array<CString, 6>;

    CArchiveReloader();
    ~CArchiveReloader() override;

    void Create(CString const& name, CModule* parent) override;
    void PostCreate() override;
    // Shows the dialog (first time) or brings it to the front.
    void OnPopupDialog() override;

    long OnInsertCandidate(unsigned long number, void const* data, wchar_t const* text, void const* registration);
    long OnRemoveCandidate(unsigned long number, void const* data, wchar_t const* text, void const* registration);
    long OnReloadArchiveFile(unsigned long number, void const* data, wchar_t const* text, void const* registration);

    bool ArchivPruefen(CString const& path);
    bool NeubewertungStarten();
    bool DatenEinladen();
    // One step of the reload; the regular callback calls it every 100 ms.
    void Tick();

    void ArchivPfad(CString const& path) { m_path = path; }
    CString const& ArchivPfad() const { return m_path; }
    // The archive as a full path: a relative name lies in the project folder.
    CString ArchiveFile() const;
    int Zustand() const { return m_state; }
    int AnzahlMessungen() const { return m_measurements; }
    CString const& ArchivTyp() const { return m_type; }
    CString const& ArchivSerienNr() const { return m_serial; }
    CString const& ArchivPruefstand() const { return m_bench; }
    std::vector<UnknownKey> const& UnbekannteClavisse() const { return m_unknown; }
    unsigned GeladeneEintraege() const { return m_loaded; }
    // The last outcome for the dialog: text of the status and of the unknown keys.
    CString const& StatusText() const { return m_status; }
    CString const& UnbekannteText() const { return m_unknownSummary; }

    // What the dialog does: a new path in its edit (the archive's information; a usable archive
    // is kept in the settings), and "Daten laden" (the start, with its status text).
    CString PfadAendern(CString const& path);
    bool DatenLaden();
    // "<n> measurements. Type: <type>, Serial number: <serial>, <bench>" of a usable archive at
    // the path, else empty.
    CString ArchivInformation();

    // A name as the unknown-key list holds it: at most 119 characters, a cut one ending in "...".
    static CString ListenName(CString const& name);

private:
    bool LoadMode(int mode, CString const& modeName);
    // Single values count as data of a test step as well.
    bool HatEinzelwerteFuerMode(CString const& modeName) const;
    // The current key of six names; false (and listed) when a named part is unknown.
    bool KeyOf(CString const& mode, CString const& instrument, CString const& location, CString const& channel,
               CString const& sensor, CString const& parameter, QClavis& key);
    void Flow(unsigned long code, int data, wchar_t const* text);
    void Report(bool success);
    // The outcome reaches the dialog; `show` opens it first.
    void ToDialog(bool show);
    void StoreSetting();
    void SetCallback(bool on);

    std::unique_ptr<CGtrExtraktor> m_reader;
    CGtrChunkInfo m_first;
    CQtParamInstance m_database;
    CQEvValueStore* m_values = nullptr;
    CString m_path;
    int m_measurements = 0;
    CString m_type, m_baseType, m_serial, m_bench;
    std::vector<UnknownKey> m_unknown;
    unsigned m_loaded = 0;
    CString m_insertedType;
    unsigned m_callback = 0;
    int m_state = Idle;
    int m_countdown = 0;
    CString m_status;
    CString m_unknownSummary;
};
