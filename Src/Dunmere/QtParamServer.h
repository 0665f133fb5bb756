#pragma once
// CQtParamDistillery: the parameter store with the flag that says whether the data of the
// current candidate was read completely. CQtParamServer: the one distillery of the process,
// which CQtParamInstance handles reach by default.
//
// Threads: the server is created, read, purged, cleared and written back on the main thread;
// worker threads read tables through instances between two reads, without locks.

#include "Dunmere/QtParamStore.h"

#include <memory>
#include "Dunmere/DunmereExport.h"

class CGrexInfo;
class CQtDerivedLookups;
class CQtPhysInfo;
class CQtRotorInfo;

class DUNMERE_EXPORT CQtParamDistillery : public CQtParamStore {
public:
    CQtParamDistillery();
    ~CQtParamDistillery();

    // Reads the tables and texts, selects the time signal, builds the rotor and polygon lookups
    // and completes the instrument part of the relative-limit keys in place (the entries keep
    // their places). True only when all of it succeeded; every failure leaves Initialized()
    // false, so that a candidate whose limits could not be read is not taken for a read one.
    bool ReadTablesFromCandidateLake();
    // The tables, then the derived lookups.
    void DumpTables(int maxEntries) const;
    bool Initialized() const { return m_initialized; }
    void ResetInitialized() { m_initialized = false; }
    // Rebuilt after every successful read of the tables.
    CQtDerivedLookups& Lookups() const { return *m_lookups; }

    // -1 until a read of the tables succeeds; then the id of the first signal property (in key
    // order) whose sensor type is exactly 4, or -1.
    static int TimeSignalId() { return s_timeSignalId; }

    const CQtPhysInfo& PhysInfo() const;
    const CQtRotorInfo& RotorInfo() const;
    const CGrexInfo& GrexInfo() const;

private:
    bool CompleteRelativeLimits();

    bool m_initialized = false;
    std::unique_ptr<CQtDerivedLookups> m_lookups;
    static int s_timeSignalId;
};

class DUNMERE_EXPORT CQtParamServer {
public:
    // The one server; made on the first call (guarded, so any thread may be first).
    static CQtParamServer& Object();
    // The main program's first use at start-up; nothing else to do.
    void Create() {}
    // Every table emptied and unbound from its sea; Initialized() false.
    void Clear();

    CQtParamServer(const CQtParamServer&) = delete;
    CQtParamServer& operator=(const CQtParamServer&) = delete;

private:
    friend class CQtParamInstance;
    CQtParamServer() = default;
    CQtParamDistillery& store() { return m_distillery; }

    CQtParamDistillery m_distillery;
};
