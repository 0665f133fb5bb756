/*
 * Creates individual limit polygons for a set of candidate keys, or switches keys back from them.
 * Run hands the wizard to the installed dialog; FillList turns the candidates into rows, and
 * Confirm collects the chosen keys and starts the create or remove run. Both runs need a working
 * copy, change the limit table's entries key by key, and end in WriteTable. The mode set by Run
 * steers the list, the header and the choice, and m_outcome gathers the result.
 */
#include "limit-editor/IndividPolyWizard.h"

#include "limit-editor/KestrimDoc.h"
#include "limit-editor/KestrimStrings.h"

#include "Bellcove/PrWin.h"
#include "Bellcove/ResourceSea.h"

#include "platform/core/LibraryStrings.h"
#include "platform/core/MessageBox.h"
#include "platform/db/Connection.h"

#include <memory>

namespace {

// Shared by all wizards and empty until InstallDialog is called; Run reports the lack of it and
// returns false.
CIndividPolyWizard::Dialog g_dialog;

CString WizardText(unsigned id) { return platform::LoadLibraryString(id); }

void WizardOutput(const CString& line) { PrWin::Output(line + L"\n", PrWin::CatParameterDataBase, PrWin::StyleLine); }

// Stands in for a progress window when the caller has none.
struct NoProgress : CIndividPolyWizard::Progress {
    void Start(unsigned, int, bool) override {}
    void Step() override {}
    bool Cancelled() const override { return false; }
};

}  // namespace

CIndividPolyWizard::Dialog CIndividPolyWizard::InstallDialog(Dialog dialog) {
    // After the swap the parameter holds the previous dialog, which the caller gets back and can
    // install again.
    std::swap(g_dialog, dialog);
    return dialog;
}

bool CIndividPolyWizard::RunCreate() { return Run(false); }

bool CIndividPolyWizard::RunRemove() { return Run(true); }

bool CIndividPolyWizard::Run(bool removeMode) {
    if (m_candidates.empty())
        return false;
    // Set before the dialog opens, because FillList, HeaderText and Confirm read it.
    m_removeMode = removeMode;
    m_outcome = Outcome();
    if (!g_dialog) {
        WizardOutput(platform::FormatLibraryString(kestrim::kNeedsWindowLibrary, {L"Individual polygons wizard"}));
        return false;
    }
    return g_dialog(*this);
}

void CIndividPolyWizard::LookupSettings(CResourceSea& sea, int mode) {
    sea.LookupBool(mode, L"PolygonCreator-Settings", m_useReferences, 0);
    sea.LookupBool(mode, L"PolygonCreator-Settings", m_onlyWithReferences, 1);
}

bool CIndividPolyWizard::HasReference(const QIdx8& key) const {
    // The archive contents take the clavis first, then type and bench.
    QIdx8 archiveKey;
    // Parts 2 to 7 move to 0 to 5, and parts 0 and 1 go behind them to 6 and 7.
    for (int part = 0; part < 6; ++part)
        archiveKey.part[part] = key.part[2 + part];
    archiveKey.part[6] = key.part[0];
    archiveKey.part[7] = key.part[1];
    return m_document.ArchiveContents().HatDatenRefIds(archiveKey) != 0;
}

bool CIndividPolyWizard::FillList(Progress* progress) {
    NoProgress none;
    Progress& shown = progress != nullptr ? *progress : none;
    m_rows.clear();
    // The raised limit is stored, so it also holds for later fills.
    if (m_listLimit < kMinimumListLimit)
        m_listLimit = kMinimumListLimit;
    const CQIdx8Set& keys = m_document.LimCValueTable().GetIdCollection();
    // Type and bench go into the text when the table has at least two of each; otherwise the
    // shorter clavis text is used.
    const bool fullText = keys.TypeSet().size() >= 2 && keys.BenchSet().size() >= 2;
    shown.Start(kestrim::kLoadingContents, static_cast<int>(m_candidates.size()),
                m_candidates.size() > static_cast<size_t>(kListProgressThreshold));
    m_stoppedEarly = false;
    for (const QIdx8& key : m_candidates) {
        // Tested before a candidate is handled: with a limit of 100, exactly 100 matching
        // candidates end normally, while a 101st sets the flag.
        if (shown.Cancelled() || m_rows.size() >= static_cast<size_t>(m_listLimit)) {
            m_stoppedEarly = true;
            break;
        }
        shown.Step();
        const bool reference = HasReference(key);
        // In remove mode no row is filtered out; otherwise m_showOnlyThese drops keys without a
        // reference.
        if (!(m_removeMode || !m_showOnlyThese || reference))
            continue;
        Row row;
        row.key = key;
        if (fullText)
            m_document.IdNameService().FormatQIdx8Text(key.part, row.text);
        else
            m_document.IdNameService().FormatClavisText(key.part + 2, row.text);
        row.text = row.text.Left(kMaxTextChars);
        row.hasReference = reference;
        // A row starts unchecked in one case: creating, with references required, for a key that
        // has none.
        row.checked = !m_onlyWithReferences || reference || m_removeMode;
        m_rows.push_back(row);
    }
    return !m_stoppedEarly;
}

CString CIndividPolyWizard::HeaderText(size_t count) const {
    CString text;
    // The loaded text is itself the format string, so it must take exactly one integer.
    text.Format(WizardText(m_removeMode ? kestrim::kRemoveHeader : kestrim::kCreateHeader).GetString(),
                static_cast<int>(count));
    return text;
}

CString CIndividPolyWizard::StatusText() const {
    // Reaching the list limit gives this text too, not just a cancel.
    if (m_stoppedEarly)
        return WizardText(kestrim::kListCancelled);
    if (!m_rows.empty() || !m_showOnlyThese)
        return CString();
    return WizardText(kestrim::kNoReferencesLoaded);
}

void CIndividPolyWizard::CollectChosen() {
    m_chosen.clear();
    const bool anyReferenceNeeded = m_onlyWithReferences || m_showOnlyThese;
    for (const Row& row : m_rows)
        if (row.checked && (m_removeMode || !anyReferenceNeeded || row.hasReference))
            m_chosen.push_back(row.key);
}

bool CIndividPolyWizard::Confirm(Progress* progress) {
    CollectChosen();
    if (m_chosen.empty()) {
        AfxMessageBox(WizardText(kestrim::kNothingChosen), MB_OK | MB_ICONINFORMATION);
        return false;
    }
    if (m_removeMode)
        SetLearnedLimits(progress);
    else
        CreatePolygons(progress);
    // True means that a run was attempted, not that it succeeded; its result is in m_outcome.
    return true;
}

// Returns 0 when the key has got a polygon to itself or had its own recomputed, 1 when an existing
// one was taken over unchanged, and 2 on failure. CreatePolygons counts by these numbers.
int CIndividPolyWizard::CreateFor(const QIdx8& key) {
    CVyrDbLimCValueTable& limits = m_document.LimCValueTable();
    CIpPolygonContainer& store = m_document.Polygons();
    const bool reference = HasReference(key);
    QVLimCValue value;
    if (!limits.GetValues(key, value))
        return 2;
    const bool compute = m_useReferences && reference;
    int target = -1;
    // An index alone is not enough: the store answers -1 for a polygon it does not have, and the
    // key is then treated as having none.
    if (value.FixLimitIdx != -1 && store.Usage(value.FixLimitIdx) != -1) {
        if (!compute) {
            value.LimitType = 1;
            limits.SetValues(key, value);
            return 1;
        }
        // A polygon is overwritten just when its usage is 2. With another usage the target stays
        // -1 and a new copy is made, so the existing polygon keeps its points.
        if (store.Usage(value.FixLimitIdx) == 2)
            target = value.FixLimitIdx;
    }
    const int instrument = key.part[3];
    if (target == -1) {
        // Without a maximum bound the copy starts empty.
        target = store.CopyPolygon(value.MaxBoundIdx, instrument, nullptr, 2);
        if (target == -1)
            return 2;
    }
    value.LimitType = 1;
    value.FixLimitIdx = target;
    // Entered before the computation, so a key without loadable curves, or whose calculation
    // fails, keeps the target polygon with the points it has and still counts as done.
    limits.SetValues(key, value);
    if (compute && m_document.LoadReferenceCurvesFor(key) > 0) {
        CVisDataItemCollection_Base& curves =
            m_document.ReferencePolygonCurves(0).IsEmpty()
                ? static_cast<CVisDataItemCollection_Base&>(m_document.ReferenceVectorCurves(0))
                : m_document.ReferencePolygonCurves(0);
        m_workPolygon = CVisDataPolygon();
        if (m_document.PolygonGenerator().Calculate(curves, m_workPolygon)) {
            // The work polygon starts fresh and carries no target; the id must be set before
            // WritePoints, which gets nothing else to tell it where to write.
            m_workPolygon.SetItemId(target);
            store.WritePoints(m_workPolygon);
        }
    }
    return 0;
}

std::unique_ptr<platform::db::Transaction> CIndividPolyWizard::BeginRun() {
    CVyrParamDbConnection* connection = m_document.Connection();
    // Without an open database the result is null, so WriteTable tests the pointer before using
    // it.
    if (connection == nullptr || !connection->Database().IsOpen())
        return nullptr;
    return std::make_unique<platform::db::Transaction>(connection->Database());
}

bool CIndividPolyWizard::WriteTable(std::unique_ptr<platform::db::Transaction> run) {
    CVyrParamDbConnection* connection = m_document.Connection();
    {
        // A savepoint of the run: a table that cannot be written leaves the polygons made.
        std::unique_ptr<platform::db::Transaction> table;
        if (run && run->Started())
            table = std::make_unique<platform::db::Transaction>(connection->Database());
        // The savepoint is committed only after WriteData succeeded. The block then destroys it
        // before the run's own commit, as the inner transaction must end first.
        m_outcome.written = m_document.LimCValueTable().WriteData(connection) && (!table || table->Commit());
    }
    // The run is committed even when the table failed, which keeps the polygons already made;
    // written stays false.
    if (run && run->Started() && !run->Commit())
        m_outcome.written = false;
    if (!m_outcome.written)
        AfxMessageBox(WizardText(kestrim::kLimitTableNotWritten), MB_OK | MB_ICONERROR);
    return m_outcome.written;
}

bool CIndividPolyWizard::CreatePolygons(Progress* progress) {
    NoProgress none;
    Progress& shown = progress != nullptr ? *progress : none;
    m_outcome = Outcome();
    if (!m_document.EnsureWorkingCopy())
        return false;
    // One transaction over the run; each write of the store is a savepoint in it, so that a key
    // that fails takes back only its own work.
    std::unique_ptr<platform::db::Transaction> run = BeginRun();
    shown.Start(kestrim::kCreatingPolygons, static_cast<int>(m_chosen.size()),
                m_chosen.size() > static_cast<size_t>(kCreateProgressThreshold));
    for (const QIdx8& key : m_chosen) {
        // A cancel ends the loop but not the method: the keys handled so far are still written
        // below.
        if (shown.Cancelled()) {
            m_outcome.cancelled = true;
            break;
        }
        switch (CreateFor(key)) {
        case 0: ++m_outcome.done; break;
        case 1: ++m_outcome.reused; break;
        default: m_outcome.failed.push_back(key); break;
        }
        shown.Step();
    }
    if (m_outcome.cancelled) {
        // Reused polygons count as made in the message, while failed keys do not.
        const unsigned made = m_outcome.done + m_outcome.reused;
        WizardOutput(platform::FormatLibraryString(
            kestrim::kWizardCancelled, {std::to_wstring(made).c_str(), std::to_wstring(m_chosen.size()).c_str()}));
    }
    return WriteTable(std::move(run));
}

bool CIndividPolyWizard::SetLearnedLimits(Progress* progress) {
    NoProgress none;
    Progress& shown = progress != nullptr ? *progress : none;
    m_outcome = Outcome();
    if (!m_document.EnsureWorkingCopy())
        return false;
    std::unique_ptr<platform::db::Transaction> run = BeginRun();
    shown.Start(kestrim::kRemovingPolygons, static_cast<int>(m_chosen.size()),
                m_chosen.size() > static_cast<size_t>(kRemoveProgressThreshold));
    CVyrDbLimCValueTable& limits = m_document.LimCValueTable();
    for (const QIdx8& key : m_chosen) {
        if (shown.Cancelled()) {
            m_outcome.cancelled = true;
            break;
        }
        shown.Step();
        QVLimCValue value;
        if (!limits.GetValues(key, value)) {
            m_outcome.failed.push_back(key);
            continue;
        }
        // Just the type changes. FixLimitIdx and the polygon stay, so a later create run without
        // references can take the same polygon over again.
        value.LimitType = 0;
        limits.SetValues(key, value);
        ++m_outcome.done;
    }
    if (m_outcome.cancelled)
        WizardOutput(
            platform::FormatLibraryString(kestrim::kWizardCancelled, {std::to_wstring(m_outcome.done).c_str(),
                                                                      std::to_wstring(m_chosen.size()).c_str()}));
    // Also reached after a cancel, so the keys already switched are saved.
    return WriteTable(std::move(run));
}
