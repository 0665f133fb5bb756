#pragma once
// The individual polygons wizard's work, without its window: the candidate curve-limit entries
// listed (with or without reference data, up to a limit), the checked ones chosen, and then
// either each chosen entry given an individual polygon (usage 2) as its fixed limit, made from
// its maximum-bound polygon (empty without one) or computed from the reference curves of its
// key, or each given its learned limit back. The limit table is written to the database once,
// after the loop; the whole run is one transaction, every write of the polygon store a
// savepoint in it.
//
// Threads: the main thread only.

#include "Dunmere/QtKeys.h"

#include "Sibrant/VisDataPolygon.h"

#include "platform/core/CString.h"

#include <functional>
#include <list>
#include <memory>
#include <vector>
#include "limit-editor/KestrimEngineExport.h"

class CKestrimDoc;
class CResourceSea;
namespace platform::db {
class Transaction;
}

class KESTRIMENGINE_EXPORT CIndividPolyWizard {
public:
    // A progress window over the loop: shown when asked (more entries than its threshold), it
    // is stepped once per entry and asked for a cancel.
    struct Progress {
        virtual ~Progress() = default;
        virtual void Start(unsigned captionId, int range, bool show) = 0;
        virtual void Step() = 0;
        virtual bool Cancelled() const = 0;
    };
    struct Row {
        QIdx8 key;
        CString text;  // at most 499 characters
        bool hasReference = false;
        bool checked = false;
    };
    // What the last run did.
    struct Outcome {
        unsigned done = 0;
        unsigned reused = 0;
        std::vector<QIdx8> failed;  // no entry, or the polygon could not be made
        bool cancelled = false;
        bool written = false;
    };

    static constexpr int kMinimumListLimit = 10;
    static constexpr int kListProgressThreshold = 20;
    static constexpr int kCreateProgressThreshold = 3;
    static constexpr int kRemoveProgressThreshold = 10;
    static constexpr int kMaxTextChars = 499;

    explicit CIndividPolyWizard(CKestrimDoc& document) : m_document(document) {}

    // The window runs the wizard modally: true when it ended with OK. Installs it and returns
    // the one before; without one the runs report that the wizard is not available.
    using Dialog = std::function<bool(CIndividPolyWizard&)>;
    static Dialog InstallDialog(Dialog dialog);

    // False at once without candidates; otherwise the dialog's answer.
    bool RunCreate();
    bool RunRemove();

    // "PolygonCreator-Settings" [0] use reference measurements, [1] only with reference data.
    void LookupSettings(CResourceSea& sea, int mode);

    // The list as the window shows it; false when filling stopped early (a cancel or the limit).
    bool FillList(Progress* progress);
    // The checked rows become the chosen keys (rows without reference data only when neither
    // flag asks for reference data).
    void CollectChosen();
    // The header of the list (string 648 or 652 with the count).
    CString HeaderText(size_t count) const;
    // The status text after filling: the cancel text, the no-reference text or nothing.
    CString StatusText() const;
    // OK: false (message 649) without a chosen key; otherwise does the work and is true.
    bool Confirm(Progress* progress);

    bool CreatePolygons(Progress* progress);
    bool SetLearnedLimits(Progress* progress);

    bool RemoveMode() const { return m_removeMode; }
    std::list<QIdx8>& Candidates() { return m_candidates; }
    const std::list<QIdx8>& Chosen() const { return m_chosen; }
    std::vector<Row>& Rows() { return m_rows; }
    int ListLimit() const { return m_listLimit; }
    void SetListLimit(int limit) { m_listLimit = limit; }
    bool UseReferences() const { return m_useReferences; }
    void SetUseReferences(bool on) { m_useReferences = on; }
    bool OnlyWithReferences() const { return m_onlyWithReferences; }
    void SetOnlyWithReferences(bool on) { m_onlyWithReferences = on; }
    bool ShowOnlyThese() const { return m_showOnlyThese; }
    void SetShowOnlyThese(bool on) { m_showOnlyThese = on; }
    bool FillStoppedEarly() const { return m_stoppedEarly; }
    const Outcome& LastOutcome() const { return m_outcome; }
    const CVisDataPolygon& WorkPolygon() const { return m_workPolygon; }
    CKestrimDoc& Document() { return m_document; }

private:
    bool Run(bool removeMode);
    bool HasReference(const QIdx8& key) const;
    // 0 done, 1 reused, 2 failed.
    int CreateFor(const QIdx8& key);
    // The run's transaction on the document's database (none without an open one).
    std::unique_ptr<platform::db::Transaction> BeginRun();
    // The limit table written and the run committed.
    bool WriteTable(std::unique_ptr<platform::db::Transaction> run);

    CKestrimDoc& m_document;
    bool m_removeMode = false;
    std::list<QIdx8> m_candidates;
    std::list<QIdx8> m_chosen;
    CVisDataPolygon m_workPolygon;
    std::vector<Row> m_rows;
    int m_listLimit = 1000;
    bool m_useReferences = false;
    bool m_onlyWithReferences = false;
    bool m_showOnlyThese = false;
    bool m_stoppedEarly = false;
    Outcome m_outcome;
};
