#pragma once
// The collector of XML result files: benches drop one result file per tested object ("*.xml")
// into an inbox; every message on the child input wire "TimerInput" runs one scan that reads at
// most the dialog's number of files, enters each measurement's main-data row, its error reports
// and the whole file as a BLOB of type 77, and then deletes the file or moves it into "backup";
// faulty files are deleted or moved into "garbage". Registered as "CProdDbXmlCollector"; needs a
// CDatabaseSettingsModule above it.
//
// A file that a writer still holds, or whose size or modification time changed since the
// previous scan, is left for the next scan; symbolic links in the inbox are neither read nor
// moved. A file is entered in one transaction (main data, error reports, BLOB); one that fails on
// the database stays in the inbox and ends the scan; after kMaxDatabaseFailures failed scans in a
// row it goes to "garbage" with a report. A scan keeps the connection open from its first file to
// its end (or to a failure), and enters a code whose text it has entered or found once only once.
//
// Threads: the main thread; a scan runs inside the delivery of the timer message.

#include "production-database/CollectorBase.h"
#include "production-database/XmlResultFile.h"

#include "module-framework/CommandDispatcher.h"

#include <cstdint>
#include <map>
#include <memory>
#include "production-database/HolletExport.h"

class CAdoDataBlobInfoTable;
class CAdoDataBlobTable;
class CErrorDataTable;
class CFile;
class COpenConnection;

class HOLLET_EXPORT CProdDbXmlCollector : public CCollectorBase, public CCommandDispatcherClient {
    DECLARE_DYNCREATE(CProdDbXmlCollector)
public:
    static constexpr long kBlobType = 77;
    static constexpr int kMaxDatabaseFailures = 5;
    // The inbox pattern with its terminating zero.
    static constexpr int kMaxPattern = 260;
    // Results of ProcessFile.
    enum FileResult : int {
        Processed = 0,
        Skipped = 1,
        DatabaseError = 2
    };

    CProdDbXmlCollector();
    ~CProdDbXmlCollector() override;

    void Create(CString const& name, CModule* parent) override;
    void OnPopupDialog() override;
    void OnUserIfCommand(int n) override;
    void OnUpdateUserIfCommand(int n, CCmdUI* ui) override;

    long OnSetSpecialMode(unsigned long code, void const* data, wchar_t const* text, void const* extra);
    long OnTimerInput(unsigned long code, void const* data, wchar_t const* text, void const* extra);

    void CreateTables();
    // 1 reads (missing entries made), 2 writes.
    void LookupParams(int mode);
    // The files processed in the round.
    int ScanInbox();
    int ProcessFile(const CString& path);
    bool ParseResultFile(const CString& path);
    // The measurement's identifier, or -2.
    long EnterMainData();
    void EnterErrorReports(long ident);
    // Throws CDatabaseAccessorException when the file's bytes are not stored.
    void EnterBlob(CFile& file, long ident);

    const CXmlCandidate& Candidate() const { return m_candidate; }
    const CXmlTestResult& TestResult() const { return m_result; }
    bool EnterTestProperties() const { return m_enterTestProperties; }
    bool Scanning() const { return m_scanning; }

private:
    struct Seen {
        uint64_t size = 0;
        int64_t modified = 0;
    };
    // False when the file is no regular file or changed since the previous scan.
    bool SteadyRegularFile(const CString& path);
    // Enters the code and its text unless this round entered or found them already.
    void RegisterErrorCode(const CXmlError& error);
    void DisposeFaulty(const CString& path, const CString& reason);

    CXmlCandidate m_candidate;
    CXmlTestResult m_result;
    bool m_enterTestProperties = true;
    bool m_scanning = false;
    std::unique_ptr<CErrorDataTable> m_errorData;
    std::unique_ptr<CAdoDataBlobTable> m_blobs;
    std::unique_ptr<CAdoDataBlobInfoTable> m_blobInfo;
    // Size and modification time of the inbox's files at the previous scan.
    std::map<CString, Seen> m_seen;
    // Database failures in a row, per file.
    std::map<CString, int> m_failures;
    // The error codes with the texts the round has entered or found in the catalogue.
    std::map<long, CString> m_codesThisRound;
    // While a round runs, its connection stays open from its first file on.
    bool m_holdConnection = false;
    std::unique_ptr<COpenConnection> m_roundConnection;
};
