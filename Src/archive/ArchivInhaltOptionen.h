#pragma once
// The archiving options of the storage module, what its options dialog shows and edits: the
// options the module reads while it collects an archive (store all, history, not-a-number
// warnings), the storage strategy of the test run as text, and the extra learn archives: for
// every learn store of the evaluation a countdown of test objects, kept per base type in the
// status sea, after which the store's averaged learn data are written as a measurement into an
// archive of their own. The export of the current learn data into a chosen file. Main thread
// only.

#include "Bellcove/ResourceSea.h"

#include "platform/core/CString.h"

#include <array>

#include "archive/CairnelExport.h"

class CStorageModule;

class CAIRNEL_EXPORT CArchivInhaltOptionen {
public:
    static constexpr unsigned kMaxEntries = 16;
    static constexpr int kDefaultCycles = 100;

    // What the module reads while it collects an archive.
    struct Options {
        int storeAll = 0;
        int nanWarnings = 1;
        int history = 0;
        unsigned historyDepth = 1;
        int historyByCounter = 0;
        int spectrogramHistory = 0;
    };
    // One learn store of the evaluation.
    struct Entry {
        CString name;
        bool enabled = false;
        int cycles = kDefaultCycles;
        int counter = 1;
    };

    explicit CArchivInhaltOptionen(CStorageModule& module) : m_module(module) {}

    CStorageModule& Module() const { return m_module; }
    Options& Optionen() { return m_options; }
    Options const& Optionen() const { return m_options; }
    CString const& FileNameExt() const { return m_extension; }
    void FileNameExt(CString const& extension) { m_extension = extension; }

    // The list of entries and the file-name extension in the application sea.
    void Lookup(lookup::mode mode);

    // A test object is inserted: the export waits until it is removed; the entries are read again
    // and the dialog shows them.
    void TestBegan();
    // Removed, aborted or passed unarchived; the dialog shows it.
    void TestEnded();
    bool TestRunning() const { return m_testRunning; }

    // The learn stores of the evaluation read again, and the counters of the current base type.
    void RefreshEntries();
    unsigned EntryCount() const { return m_count; }
    Entry const& EntryAt(unsigned entry) const { return m_entries[entry]; }
    // Writes the extra learn archives that are due after an archive, then the counters.
    void WriteDueArchives();

    // The user's edits of one entry. A number below 1 or no number keeps the old value (false).
    void SetEnabled(unsigned entry, bool on);
    bool SetCycles(unsigned entry, CString const& text);
    bool SetCounter(unsigned entry, CString const& text);
    // The counters of the current base type into the status sea.
    void WriteCounters() const;

    // The storage strategy of the test run as it is shown ("%-#4x"), and set from such a text, in
    // hexadecimal when it holds "0x", else decimal. False (and the strategy unchanged) when the
    // text holds no number.
    static CString StrategyText();
    static bool SetStrategyText(CString const& text);

    // Asks for a file (through the window hook) and exports the current learn data into it.
    bool ExportLearnData();
    // The proposed file name of an export: "LearnData" and the type.
    static CString ExportFileName();
    // The current learn data as a measurement of `path`; false when there is no learn store or the
    // file cannot be opened.
    bool ExportLearnDataTo(CString const& path);

    // The status-sea list of the counters of a base type; characters a sea name cannot hold
    // become '_'.
    static CString CountdownListName(CString const& baseType);

private:
    void ReadCounters();
    void RefreshDisplay();

    CStorageModule& m_module;
    Options m_options;
    CString m_extension = L"-XtraLearn";
    bool m_testRunning = false;
    unsigned m_count = 0;
    // Entries read from the settings, kept for the next save while no learn store was seen.
    unsigned m_known = 0;
    std::array<Entry, kMaxEntries> m_entries{};
};
