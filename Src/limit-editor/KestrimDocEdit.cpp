// The document's editing operations on polygons: selection, creation, duplication, removal,
// renaming, the points of the current polygon stored, reverted, copied and pasted.

#include "limit-editor/KestrimDoc.h"

#include "limit-editor/KestrimStrings.h"
#include "limit-editor/PolygonPointText.h"

#include "platform/core/LibraryStrings.h"
#include "platform/core/MessageBox.h"

namespace {

// Edits polygons through one in-memory copy, m_currentPolygon, while m_polygons keeps the stored
// points. Before another polygon takes its place, AskSavePolygonChanges offers pending edits for
// storing; m_polygonModified marks whether there are such edits. Changes to the store call
// EnsureWorkingCopy first, and changes to the points stay in memory until WriteCurrentPolygon
// runs. Results go out by UpdateAllViews to the views and by Pane to the windows around the
// document. OnPolygonCommand maps menu commands to these operations after PolygonCommandEnabled
// has checked their state.
CKestrimDoc::CreatePolygonDialog g_createPolygonDialog;
CKestrimDoc::PastePolygonQuestion g_pastePolygonQuestion;

void NotAvailable(const wchar_t* what) {
    PrWin::Output(platform::FormatLibraryString(kestrim::kNeedsWindowLibrary, {what}) + L"\n",
                  PrWin::CatParameterDataBase, PrWin::StyleLine);
}

// The dialog edits the request in place, so callers read the chosen name and instrument from it
// after true. With no dialog installed, a line goes to the output and false comes back, which
// callers treat like a refusal.
bool AskCreatePolygon(CKestrimDoc::PolygonRequest& request) {
    if (!g_createPolygonDialog) {
        NotAvailable(L"Create polygon");
        return false;
    }
    return g_createPolygonDialog(request);
}

bool AskPastePolygon(const CString& name, const CVisDataPolygon& points, float& offset) {
    if (!g_pastePolygonQuestion) {
        NotAvailable(L"Paste polygon");
        return false;
    }
    return g_pastePolygonQuestion(name, points, offset);
}

void WriteFailedBox(const CString& name) {
    CString text;
    text.Format(L"%s:\n%s", platform::LoadLibraryString(kestrim::kWriteFailed).GetString(), name.GetString());
    AfxMessageBox(text, MB_OK | MB_ICONERROR);
}

// Shifts the values and leaves the point count alone: with an offset of 3, values of -20 and -10
// become -17 and -7.
void AddOffset(CVisDataPolygon& polygon, float offset) {
    for (unsigned i = 0; i < polygon.NPoints(); ++i)
        polygon.SetValue(i, polygon.Value(i) + offset);
}

}  // namespace

// After the swap the parameter holds the previous dialog, so the caller gets it back and can
// reinstall it later.
CKestrimDoc::CreatePolygonDialog CKestrimDoc::InstallCreatePolygonDialog(CreatePolygonDialog dialog) {
    std::swap(g_createPolygonDialog, dialog);
    return dialog;
}

CKestrimDoc::PastePolygonQuestion CKestrimDoc::InstallPastePolygonQuestion(PastePolygonQuestion question) {
    std::swap(g_pastePolygonQuestion, question);
    return question;
}

// Without an installed handler the call is dropped silently, so the editing operations also run
// with no windows attached.
void CKestrimDoc::Pane(const wchar_t* call, int argument) {
    if (m_paneCall)
        m_paneCall(call, argument);
}

// The result tells only whether a handler is there to receive the call, not what the table did
// with it.
bool CKestrimDoc::SyncLimitTable(bool attach) {
    if (!m_paneCall)
        return false;
    Pane(L"SyncLimitTable", attach ? 1 : 0);
    return true;
}

// With open set, the pane is opened before it is told what to show. RemovePolygon passes -1 when
// the shown polygon goes away.
void CKestrimDoc::ShowPolygonProperties(int id, bool open) {
    if (open)
        Pane(L"OpenPolygonProperties", id);
    Pane(L"ShowPolygonProperties", id);
}

// The modified flag is cleared only after a successful write, so after a failure the edits stay
// pending and the store command stays enabled.
bool CKestrimDoc::WriteCurrentPolygon() {
    if (!EnsureWorkingCopy())
        return false;
    if (!m_polygons.WritePoints(m_currentPolygon)) {
        WriteFailedBox(m_currentPolygon.Name());
        return false;
    }
    m_polygonModified = false;
    return true;
}

// The preview closes even when nothing was modified. Answering No leaves the flag set and the
// edits in memory; SelectPolygon and NewPolygon clear the flag themselves once the new polygon is
// in place.
void CKestrimDoc::AskSavePolygonChanges() {
    CloseWizardPreview();
    if (!m_polygonModified)
        return;
    if (AfxMessageBox(platform::LoadLibraryString(kestrim::kStorePolygonChanges), MB_YESNO | MB_ICONQUESTION) == IDYES)
        WriteCurrentPolygon();
}

void CKestrimDoc::SelectPolygon(int /*kind*/, int id) {
    if (id == -1)
        return;
    AskSavePolygonChanges();
    // Loading into a local keeps the current polygon and the key selection unchanged when the load
    // fails.
    CVisDataPolygon loaded;
    if (m_polygons.LoadPoints(id, loaded) < 0)
        return;
    m_currentPolygon = loaded;
    m_selectedKeys.clear();
    // Parameter polygons are used through the calculation parameters, not by curve limits.
    if (m_currentPolygon.ClavisData()[4] != 0)
        m_polygonReferences.KeysOfPolygon(id, m_selectedKeys);
    else
        m_calcParamTables.GetPolygonUsage(id, m_selectedKeys);
    m_selectedKeys.completeness_check(m_allLimitKeys);
    SyncLimitTable(false);
    LoadReferenceCurves(false);
    m_polygonActive = true;
    m_polygonModified = false;
    UpdateAllViews(2);
    ShowPolygonProperties(id, false);
}

// For individual keys only the selection and the limit table change, and the reference polygon
// stays as it was. Otherwise an id of -1, or that of the current polygon, clears the reference, so
// a polygon is not shown as its own reference.
void CKestrimDoc::ShowReferencePolygon(int kind, int id, const int* key) {
    if (kind == KindIndividualKeys) {
        SelectKeyAlone(key);
        SyncLimitTable(false);
        return;
    }
    if (id == -1 || id == m_currentPolygon.ItemId()) {
        m_referencePolygon = CVisDataPolygon();
    } else if (m_polygons.LoadPoints(id, m_referencePolygon) < 0) {
        // A failed load must not leave the former reference on show under the newly chosen item.
        m_referencePolygon = CVisDataPolygon();
    }
    UpdateAllViews(5);
}

// The dialog comes before EnsureWorkingCopy, so a cancelled creation does not request a working
// copy. The current polygon is replaced only once the store has returned a valid id.
bool CKestrimDoc::NewPolygon(int usage, int instrument) {
    AskSavePolygonChanges();
    PolygonRequest request{instrument, CString(), usage, &m_polygons, &m_idNames, CString()};
    if (!AskCreatePolygon(request))
        return false;
    if (!EnsureWorkingCopy())
        return false;
    const int id = m_polygons.CreatePolygon(request.instrument, request.name, usage);
    if (id < 0) {
        WriteFailedBox(request.name);
        return false;
    }
    m_currentPolygon = CVisDataPolygon();
    m_polygons.LoadPoints(id, m_currentPolygon);
    m_currentPolygon.StartPolygon(64);
    m_polygonActive = true;
    m_polygonModified = false;
    UpdateAllViews(2);
    NotifyNavigation();
    // No limit refers to a polygon that was just created, so the selection starts empty.
    m_selectedKeys.clear();
    SyncLimitTable(false);
    ShowPolygonProperties(id, false);
    return true;
}

// Pending edits are offered for storing first; after Yes they are part of the stored points and so
// reach the copy.
bool CKestrimDoc::DuplicatePolygon(int /*kind*/, int id) {
    AskSavePolygonChanges();
    const CIpPolygonInfo info = m_polygons.Info(id);
    PolygonRequest request{info.InstrumentId, info.Name, info.Usage, &m_polygons, &m_idNames, info.Name};
    if (!AskCreatePolygon(request))
        return false;
    // The copy takes the stored points, not the edited ones.
    CVisDataPolygon stored;
    // Reading the source before CreatePolygon means an unreadable source leaves no new, empty
    // polygon behind.
    if (m_polygons.LoadPoints(id, stored) < 0)
        return false;
    if (!EnsureWorkingCopy())
        return false;
    const int created = m_polygons.CreatePolygon(request.instrument, request.name, request.usage);
    if (created < 0) {
        WriteFailedBox(request.name);
        return false;
    }
    m_currentPolygon = stored;
    // The loaded points still carry the source's identity. WritePoints receives nothing but the
    // polygon, so the new id has to be set before it, or the write would aim at the source.
    m_currentPolygon.SetItemId(created);
    m_currentPolygon.SetName(request.name);
    m_currentPolygon.ClavisData()[1] = request.instrument;
    m_currentPolygon.ClavisData()[4] = request.usage;
    if (!m_polygons.WritePoints(m_currentPolygon))
        WriteFailedBox(request.name);
    m_polygonActive = true;
    m_polygonModified = false;
    UpdateAllViews(2);
    NotifyNavigation();
    m_selectedKeys.clear();
    SyncLimitTable(false);
    ShowPolygonProperties(created, false);
    return true;
}

// Makes the polygon with this id current if it is not yet, then replaces its points by those of
// the reference. The outcome is an unsaved edit, as ReplacePolygonPoints sets the modified flag.
bool CKestrimDoc::ApplyReferencePolygon(int /*kind*/, int id) {
    if (m_referencePolygon.NPoints() == 0 || id == -1)
        return false;
    if (id != m_currentPolygon.ItemId()) {
        AskSavePolygonChanges();
        CVisDataPolygon loaded;
        if (m_polygons.LoadPoints(id, loaded) < 0)
            return false;
        m_currentPolygon = loaded;
    }
    UpdateAllViews(2);
    // The offset is added to a copy, so the reference polygon stays as displayed.
    CVisDataPolygon copy = m_referencePolygon;
    float offset = 0.0f;
    if (!AskPastePolygon(m_currentPolygon.Name(), copy, offset))
        return false;
    AddOffset(copy, offset);
    CloseWizardPreview();
    ReplacePolygonPoints(copy);
    ShowPolygonProperties(id, false);
    return true;
}

// Removing the current polygon discards its unsaved edits without a question, since they would
// have nowhere to go; for another polygon they are offered for storing.
bool CKestrimDoc::RemovePolygon(int kind, int id) {
    if (id == m_currentPolygon.ItemId()) {
        m_polygonActive = false;
        m_polygonModified = false;
        ShowPolygonProperties(-1, false);
    } else {
        AskSavePolygonChanges();
    }
    EnsureWorkingCopy();
    // Parameter and individual polygons are removed by their own owners; a failed deletion is
    // reported by the store.
    if (kind == KindGeneralPolygons)
        m_polygons.DeletePolygon(id);
    UpdateAllViews(1);
    NotifyNavigation();
    m_selectedKeys.clear();
    SyncLimitTable(false);
    return true;
}

// Length and uniqueness are checked before the working copy is requested. A name of exactly
// kMaxNameChars characters still passes.
bool CKestrimDoc::ChangePolygonName(int id, const CString& name) {
    if (name.GetLength() > CIpPolygonContainer::kMaxNameChars) {
        AfxMessageBox(
            platform::FormatLibraryString(kestrim::kPolygonNameTooLong,
                                          {CString(std::to_wstring(CIpPolygonContainer::kMaxNameChars).c_str())}),
            MB_OK | MB_ICONINFORMATION);
        return false;
    }
    const int instrument = m_polygons.InstrumentId(id);
    // The store keeps names apart per instrument over every usage.
    const int holder = m_polygons.FindPolygon(name, instrument, -1);
    // A name held by the polygon itself is no conflict: renaming polygon 7 passes when the holder
    // is 7 or -1, and is refused when it is 9.
    if (holder != -1 && holder != id) {
        AfxMessageBox(platform::FormatLibraryString(kestrim::kNameInUse, {name}), MB_OK | MB_ICONINFORMATION);
        return false;
    }
    // The short circuit keeps RenamePolygon from running without a working copy. Zero is its
    // success value.
    if (!EnsureWorkingCopy() || m_polygons.RenamePolygon(id, name) != 0) {
        AfxMessageBox(platform::LoadLibraryString(kestrim::kDatabaseProblem), MB_OK | MB_ICONERROR);
        return false;
    }
    Pane(L"RenamePolygonItems", id);
    // The current polygon holds its own copy of the name, which would otherwise stay the old one.
    if (id == m_currentPolygon.ItemId()) {
        m_currentPolygon.SetName(name);
        UpdateAllViews(3);
    }
    return true;
}

void CKestrimDoc::ReplacePolygonPoints(const CVisDataPolygon& polygon) {
    m_currentPolygon.CopyPolygonPoints(polygon);
    m_polygonModified = true;
    UpdateAllViews(3);
}

CString CKestrimDoc::CopyPointsText() const { return polygon_text::Write(m_currentPolygon); }

// Empty text returns quietly, while unreadable text is quoted in a message. Parsing goes into a
// local, so the current points remain until the offset question is confirmed.
bool CKestrimDoc::PastePointsText(const CString& text) {
    if (text.IsEmpty())
        return false;
    CVisDataPolygon points;
    if (!polygon_text::Read(text, points)) {
        AfxMessageBox(platform::LoadLibraryString(kestrim::kNoPointList) + L"\r\n\r\n\"" + text,
                      MB_OK | MB_ICONEXCLAMATION);
        return false;
    }
    float offset = 0.0f;
    if (!AskPastePolygon(m_currentPolygon.Name(), points, offset))
        return false;
    AddOffset(points, offset);
    CloseWizardPreview();
    ReplacePolygonPoints(points);
    return true;
}

void CKestrimDoc::SelectCalcParameter(CIpParamEntry* entry, const int* key) {
    AskSavePolygonChanges();
    m_polygonActive = false;
    ShowCalcParamProperties(entry);
    m_selectedKeys.clear();
    // The key wins over the entry: with key[4] at 12 and an entry id of 30, parameter 12 is used.
    // With neither given it is -1.
    const int parameter = key != nullptr ? key[4] : entry != nullptr ? entry->IpParamId : -1;
    m_testSetup.GetIpParamUsageSet(parameter, m_selectedKeys);
    // The value found here is used as a second parameter id, and its usage goes into the same set
    // without a clear in between.
    if (const CCalcParamValue* named = entry != nullptr ? entry->FindValue(8) : nullptr)
        m_testSetup.GetIpParamUsageSet(named->IntValue, m_selectedKeys);
    m_selectedKeys.completeness_check(m_allLimitKeys);
    SyncLimitTable(false);
    LoadReferenceCurves(false);
    UpdateAllViews(7);
}

// Only the pointer is kept, so the curve must outlive the preview. Clearing an absent preview
// returns early, which spares a redraw on each AskSavePolygonChanges; passing the same curve again
// does redraw.
void CKestrimDoc::SetPreviewCurve(const CVisDataPolygon* preview) {
    if (!preview && !m_previewCurve)
        return;
    m_previewCurve = preview;
    UpdateAllViews(6);
}

void CKestrimDoc::CloseWizardPreview() {
    Pane(L"CloseWizardPreview");
    SetPreviewCurve(nullptr);
}

// Drops the preview curve alone, without the pane call that CloseWizardPreview makes. The result
// remains an unsaved edit.
void CKestrimDoc::ApplyWizardPolygon(const CVisDataPolygon& result) {
    SetPreviewCurve(nullptr);
    m_currentPolygon.CopyPolygonPoints(result);
    m_currentPolygon.PolygonCompleted(1);
    m_polygonModified = true;
    UpdateAllViews(3);
}

// Ids not listed count as enabled, so OnPolygonCommand carries on to its own switch, which turns
// down those it does not know.
bool CKestrimDoc::PolygonCommandEnabled(unsigned id) const {
    switch (id) {
    case CmdStorePolygon:
    case CmdRevertPolygon: return m_polygonModified;
    case CmdStoreAsNewPolygon:
    case CmdCopyPoints:
    case CmdPastePoints:
    case CmdRenamePolygon: return m_polygonActive;
    case CmdPolygonWizard:
        return m_polygonActive && (!m_referencePolygonCurves[0].IsEmpty() || !m_referenceVectorCurves[0].IsEmpty());
    default: return true;
    }
}

// The result says whether the id belongs here, not whether anything happened: CmdStorePolygon
// without changes returns true and writes nothing, while an unknown id returns false.
bool CKestrimDoc::OnPolygonCommand(unsigned id) {
    if (!PolygonCommandEnabled(id))
        return id == CmdStorePolygon || id == CmdStoreAsNewPolygon || id == CmdRevertPolygon || id == CmdCopyPoints ||
               id == CmdPastePoints || id == CmdRenamePolygon || id == CmdPolygonWizard;
    switch (id) {
    case CmdStorePolygon:
        if (WriteCurrentPolygon())
            UpdateAllViews(4);
        return true;
    case CmdStoreAsNewPolygon: DuplicatePolygon(KindGeneralPolygons, m_currentPolygon.ItemId()); return true;
    case CmdRevertPolygon: {
        CVisDataPolygon loaded;
        // If the load fails, the edits and the modified flag stay, so nothing is lost and the
        // command can be tried again.
        if (m_currentPolygon.ItemId() != -1 && m_polygons.LoadPoints(m_currentPolygon.ItemId(), loaded) >= 0) {
            m_currentPolygon = loaded;
            m_polygonModified = false;
            UpdateAllViews(4);
        }
        return true;
    }
    case CmdCopyPoints: Pane(L"CopyToClipboard"); return true;
    case CmdPastePoints: Pane(L"PasteFromClipboard"); return true;
    case CmdRefreshCurves:
        SyncLimitTable(false);
        // Passing true reports when no reference curves match; the selection methods pass false
        // and stay quiet.
        LoadReferenceCurves(true);
        UpdateAllViews(3);
        UpdateAllViews(7);
        return true;
    case CmdRenamePolygon: ShowPolygonProperties(m_currentPolygon.ItemId(), true); return true;
    case CmdPolygonWizard: Pane(L"ShowPolygonWizard"); return true;
    default: return false;
    }
}
