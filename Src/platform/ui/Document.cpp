// Documents, document templates and the application's list of them.

#include "platform/ui/Document.h"
#include "platform/ui/PlatformUiTextIds.h"

#include "platform/core/AtomicFile.h"
#include "platform/core/LibraryStrings.h"
#include "platform/core/MessageBox.h"
#include "platform/core/Resources.h"

#include <vector>

// ---- CDocument ----

IMPLEMENT_DYNCREATE(CDocument, CCmdTarget)

CDocument::CDocument() = default;

// Views are not deleted here, only unlinked. The template goes last, through its virtual
// RemoveDocument, which also takes the document out of the template's own record.
CDocument::~CDocument() {
    // Views left (the document deleted under them) forget it.
    POSITION pos = m_viewList.GetHeadPosition();
    while (pos)
        m_viewList.GetNext(pos)->m_pDocument = nullptr;
    if (m_pDocTemplate)
        m_pDocTemplate->RemoveDocument(this);
}

// A null title becomes an empty one. The frame is refreshed once per view, so a frame holding two
// views of this document is refreshed twice.
void CDocument::SetTitle(LPCTSTR lpszTitle) {
    m_strTitle = lpszTitle ? lpszTitle : L"";
    POSITION pos = m_viewList.GetHeadPosition();
    while (pos)
        if (CFrameWnd* frame = m_viewList.GetNext(pos)->GetParentFrame())
            frame->OnUpdateFrameTitle(TRUE);
}

void CDocument::SetPathName(LPCTSTR lpszPathName, BOOL) {
    m_strPathName = lpszPathName ? lpszPathName : L"";
    // The title is the file's name without its folder.
    CString name = m_strPathName;
    // ReverseFind gives -1 when nothing is found, so the larger result is the last separator of
    // either kind. For C:\a/b.txt the two results are 4 and 2, and Mid(5) leaves b.txt. With no
    // separator the whole name is the title.
    const int slash = std::max(name.ReverseFind(L'/'), name.ReverseFind(L'\\'));
    if (slash >= 0)
        name = name.Mid(slash + 1);
    SetTitle(name);
}

// A view belongs to one document at a time; adding it again to the same one does nothing.
void CDocument::AddView(CView* pView) {
    if (!pView || pView->m_pDocument == this)
        return;
    // If this was the other document's last view and that document has m_bAutoDelete set, the call
    // closes and deletes it.
    if (pView->m_pDocument)
        pView->m_pDocument->RemoveView(pView);
    m_viewList.AddTail(pView);
    pView->m_pDocument = this;
    OnChangedViewList();
}

// A view that is not in the list is ignored. The document may have deleted itself by the time this
// returns, so callers must not touch it afterwards unless m_bAutoDelete is off.
void CDocument::RemoveView(CView* pView) {
    POSITION pos = m_viewList.Find(pView);
    if (!pos)
        return;
    m_viewList.RemoveAt(pos);
    pView->m_pDocument = nullptr;
    OnChangedViewList();
}

// This ties the document's life to its views: when the last one leaves, an auto-delete document
// closes itself. Since that ends in delete this, nothing may follow the call.
void CDocument::OnChangedViewList() {
    if (m_viewList.IsEmpty() && m_bAutoDelete)
        OnCloseDocument();
}

POSITION CDocument::GetFirstViewPosition() const { return m_viewList.GetHeadPosition(); }

CView* CDocument::GetNextView(POSITION& rPosition) const { return m_viewList.GetNext(rPosition); }

// The sender is skipped because it already shows its own change; a null sender updates every view.
void CDocument::UpdateAllViews(CView* pSender, LPARAM lHint, CObject* pHint) {
    POSITION pos = m_viewList.GetHeadPosition();
    while (pos) {
        CView* view = m_viewList.GetNext(pos);
        if (view != pSender)
            view->OnUpdate(pSender, lHint, pHint);
    }
}

// Clearing the path makes DoFileSave refuse until a new one is set. The title is left alone, as
// the templates set it before calling this.
BOOL CDocument::OnNewDocument() {
    DeleteContents();
    m_strPathName.Empty();
    SetModifiedFlag(FALSE);
    return TRUE;
}

void CDocument::Serialize(CFile&, BOOL) {}

BOOL CDocument::OnOpenDocument(LPCTSTR lpszPathName) {
    CFile file;
    CFileException error;
    // The file is opened before anything is discarded, so a null path or a failed open leaves the
    // present contents untouched.
    if (!lpszPathName || !file.Open(lpszPathName, CFile::modeRead | CFile::shareDenyWrite, &error))
        return FALSE;
    DeleteContents();
    // The flag stays set during the load and is cleared only on success. A failed load therefore
    // leaves an emptied document that still counts as modified.
    SetModifiedFlag(TRUE);
    try {
        Serialize(file, FALSE);
        file.Close();
    } catch (CException* e) {
        e->Delete();
        DeleteContents();
        return FALSE;
    }
    SetModifiedFlag(FALSE);
    return TRUE;
}

namespace {

// Tells the user why the document was not saved; its file stays as it was.
void ShowSaveFailure(const CException& failure) {
    // Zeroed so that the text is a valid empty string even if the exception supplies no message.
    wchar_t text[1024] = {};
    failure.GetErrorMessage(text, 1024);
    AfxMessageBox(text, MB_OK | MB_ICONSTOP);
}

}  // namespace

BOOL CDocument::OnSaveDocument(LPCTSTR lpszPathName) {
    if (!lpszPathName)
        return FALSE;
    // The document goes beside its file and takes its place at Close: a failed save keeps the
    // old file whole.
    CAtomicFile file;
    CFileException error;
    if (!file.Open(lpszPathName, CFile::modeCreate | CFile::modeWrite | CFile::shareExclusive, &error)) {
        ShowSaveFailure(error);
        return FALSE;
    }
    try {
        Serialize(file, TRUE);
        // Close is inside the try because it is the step that replaces the old file, and it can
        // fail too. The modified flag is cleared only once it has succeeded.
        file.Close();
    } catch (CException* e) {
        // The message is read from the exception, so it must be shown before the exception is
        // deleted.
        ShowSaveFailure(*e);
        e->Delete();
        return FALSE;
    }
    SetModifiedFlag(FALSE);
    return TRUE;
}

BOOL CDocument::DoFileSave() {
    // Without a path there is nowhere to save to: the caller keeps the document open.
    if (m_strPathName.IsEmpty())
        return FALSE;
    return OnSaveDocument(m_strPathName);
}

// TRUE means the caller may go on and discard the contents, not that something was saved:
// answering No also gives TRUE and leaves the flag set. Yes passes on the result of the save, so a
// failed save stops the caller just as Cancel does.
BOOL CDocument::SaveModified() {
    if (!IsModified())
        return TRUE;
    CString const title =
        m_strTitle.IsEmpty() ? platform::LoadLibraryString(platform_ui_text::UntitledTitle) : m_strTitle;
    CString prompt = platform::FormatLibraryString(platform_ui_text::SaveChangesPrompt, {title.GetString()});
    switch (AfxMessageBox(prompt, MB_YESNOCANCEL)) {
    case IDCANCEL: return FALSE;
    case IDYES: return DoFileSave();
    default: return TRUE;
    }
}

// The user is asked only when the last frame closes. With frames A and B on one document, closing
// A finds B and returns TRUE at once; closing B afterwards reaches SaveModified. Views without a
// frame are passed over.
BOOL CDocument::CanCloseFrame(CFrameWnd* pFrame) {
    // Another frame still showing the document: closing this one loses nothing.
    POSITION pos = m_viewList.GetHeadPosition();
    while (pos)
        if (CFrameWnd* frame = m_viewList.GetNext(pos)->GetParentFrame(); frame && frame != pFrame)
            return TRUE;
    return SaveModified();
}

// Nothing is saved or asked here, so SaveModified must have been called before if changes matter.
// The object may be gone on return.
void CDocument::OnCloseDocument() {
    const BOOL autoDelete = m_bAutoDelete;
    m_bAutoDelete = FALSE;  // destroying the views must not delete us halfway
    // The head is read afresh each time because destroying one frame can remove several views.
    // Every pass takes at least the head view out, so the loop ends.
    while (!m_viewList.IsEmpty()) {
        CView* view = m_viewList.GetHead();
        CFrameWnd* frame = view->GetParentFrame();
        if (frame)
            frame->DestroyWindow();
        else
            view->DestroyWindow();
        // A view that stays (its window could not go) is dropped from the list.
        if (!m_viewList.IsEmpty() && m_viewList.GetHead() == view)
            RemoveView(view);
    }
    m_bAutoDelete = autoDelete;
    DeleteContents();
    // The saved flag decides: a document whose owner turned auto-delete off is emptied but stays
    // alive. Otherwise the destructor also unlinks it from its template.
    if (m_bAutoDelete)
        delete this;
}

// Commands the document does not handle are passed on to its template, if it has one.
BOOL CDocument::OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo) {
    if (CCmdTarget::OnCmdMsg(nID, nCode, pExtra, pHandlerInfo))
        return TRUE;
    return m_pDocTemplate && m_pDocTemplate->OnCmdMsg(nID, nCode, pExtra, pHandlerInfo);
}

// ---- CDocTemplate ----

IMPLEMENT_DYNAMIC(CDocTemplate, CCmdTarget)

CDocTemplate::CDocTemplate(UINT nIDResource, CRuntimeClass* pDocClass, CRuntimeClass* pFrameClass,
                           CRuntimeClass* pViewClass)
    : m_nIDResource(nIDResource), m_pDocClass(pDocClass), m_pFrameClass(pFrameClass), m_pViewClass(pViewClass) {
    // One resource string holds all the template's names, separated by newlines; GetDocString
    // picks them apart.
    platform::LoadStringResource(nIDResource, m_strDocStrings);
}

CDocTemplate::~CDocTemplate() = default;

// Skips index newlines, then takes the text up to the next one or the end. With "A\nB\nC", index 1
// starts at 2, ends at 3 and gives B; index 2 finds no end and gives C; index 3 runs out of
// newlines and returns FALSE. An empty field also returns FALSE, so callers can fall back on a
// default.
BOOL CDocTemplate::GetDocString(CString& rString, DocStringIndex index) const {
    rString.Empty();
    int start = 0;
    for (int i = 0; i < static_cast<int>(index); ++i) {
        const int newline = m_strDocStrings.Find(L'\n', start);
        if (newline < 0)
            return FALSE;
        start = newline + 1;
    }
    const int end = m_strDocStrings.Find(L'\n', start);
    rString = end < 0 ? m_strDocStrings.Mid(start) : m_strDocStrings.Mid(start, end - start);
    return !rString.IsEmpty();
}

void CDocTemplate::AddDocument(CDocument* pDoc) { pDoc->m_pDocTemplate = this; }

// The back pointer is cleared only if it points here, so a document that has moved to another
// template keeps its link.
void CDocTemplate::RemoveDocument(CDocument* pDoc) {
    if (pDoc->m_pDocTemplate == this)
        pDoc->m_pDocTemplate = nullptr;
}

// The class is chosen at run time, so the object is checked to be a document and deleted if it is
// not. AddDocument is virtual and lets the derived template record the new document.
CDocument* CDocTemplate::CreateNewDocument() {
    if (!m_pDocClass)
        return nullptr;
    CObject* object = m_pDocClass->CreateObject();
    auto* document = dynamic_cast<CDocument*>(object);
    if (!document) {
        delete object;
        return nullptr;
    }
    AddDocument(document);
    return document;
}

CFrameWnd* CDocTemplate::CreateNewFrame(CDocument* pDoc, CFrameWnd* pOther) {
    if (!m_pFrameClass)
        return nullptr;
    // The context tells the frame which view class to create and which document to attach it to.
    // It lives on the stack, so it is valid only during LoadFrame.
    CCreateContext context;
    context.m_pCurrentFrame = pOther;
    context.m_pCurrentDoc = pDoc;
    context.m_pNewViewClass = m_pViewClass;
    context.m_pNewDocTemplate = this;
    CObject* object = m_pFrameClass->CreateObject();
    auto* frame = dynamic_cast<CFrameWnd*>(object);
    if (!frame) {
        delete object;
        return nullptr;
    }
    if (!frame->LoadFrame(m_nIDResource, WS_OVERLAPPEDWINDOW | FWS_ADDTOTITLE, nullptr, &context)) {
        // A frame whose window never existed was not deleted by its window's end.
        if (!frame->m_hWnd && !::IsWindow(frame->m_hWnd))
            delete frame;
        return nullptr;
    }
    return frame;
}

void CDocTemplate::InitialUpdateFrame(CFrameWnd* pFrame, CDocument* pDoc, BOOL bMakeVisible) {
    if (pFrame)
        pFrame->InitialUpdateFrame(pDoc, bMakeVisible);
}

void CDocTemplate::LoadTemplate() {}

// The documents are copied out first, because closing one can delete it and change the list being
// walked. No one is asked about unsaved changes here.
void CDocTemplate::CloseAllDocuments(BOOL) {
    std::vector<CDocument*> documents;
    POSITION pos = GetFirstDocPosition();
    while (pos)
        documents.push_back(GetNextDoc(pos));
    for (CDocument* document : documents)
        document->OnCloseDocument();
}

// ---- CSingleDocTemplate ----

IMPLEMENT_DYNAMIC(CSingleDocTemplate, CDocTemplate)

CSingleDocTemplate::CSingleDocTemplate(UINT nIDResource, CRuntimeClass* pDocClass, CRuntimeClass* pFrameClass,
                                       CRuntimeClass* pViewClass)
    : CDocTemplate(nIDResource, pDocClass, pFrameClass, pViewClass) {}

// Clears the link so that the document, if it outlives the template, does not call RemoveDocument
// on a dead object.
CSingleDocTemplate::~CSingleDocTemplate() {
    if (m_pOnlyDoc)
        m_pOnlyDoc->m_pDocTemplate = nullptr;
}

// The position is only a non-null token, here the member's address; GetNextDoc tests it for null
// and never reads through it. It then sets it to null, so a walk visits one document at most.
POSITION CSingleDocTemplate::GetFirstDocPosition() const {
    return m_pOnlyDoc ? reinterpret_cast<POSITION>(const_cast<CDocument**>(&m_pOnlyDoc)) : nullptr;
}

CDocument* CSingleDocTemplate::GetNextDoc(POSITION& rPos) const {
    CDocument* document = rPos ? m_pOnlyDoc : nullptr;
    rPos = nullptr;
    return document;
}

void CSingleDocTemplate::AddDocument(CDocument* pDoc) {
    CDocTemplate::AddDocument(pDoc);
    m_pOnlyDoc = pDoc;
}

void CSingleDocTemplate::RemoveDocument(CDocument* pDoc) {
    CDocTemplate::RemoveDocument(pDoc);
    if (m_pOnlyDoc == pDoc)
        m_pOnlyDoc = nullptr;
}

// An absent or empty docName field gives the library's untitled name instead.
void CSingleDocTemplate::SetDefaultTitle(CDocument* pDocument) {
    CString title;
    if (!GetDocString(title, docName))
        title = platform::LoadLibraryString(platform_ui_text::UntitledTitle);
    pDocument->SetTitle(title);
}

// The first call creates the document and its frame; later calls load into the same document and
// keep its frame. Null is returned when the user cancels, or when creating or loading fails.
CDocument* CSingleDocTemplate::OpenDocumentFile(LPCTSTR lpszPathName, BOOL bMakeVisible) {
    CDocument* document = m_pOnlyDoc;
    CFrameWnd* frame = nullptr;
    bool created = false;
    if (document) {
        // The one document is reused: it must be free to lose its contents.
        if (!document->SaveModified())
            return nullptr;
        POSITION pos = document->GetFirstViewPosition();
        if (pos)
            frame = document->GetNextView(pos)->GetParentFrame();
    } else {
        document = CreateNewDocument();
        if (!document)
            return nullptr;
        created = true;
        frame = CreateNewFrame(document, nullptr);
        if (!frame) {
            RemoveDocument(document);
            document->m_bAutoDelete = FALSE;
            delete document;
            return nullptr;
        }
    }
    if (!lpszPathName) {
        SetDefaultTitle(document);
        // On failure only a frame made by this call is destroyed; a reused document keeps its
        // window.
        if (!document->OnNewDocument()) {
            if (created && frame)
                frame->DestroyWindow();
            return nullptr;
        }
    } else {
        if (!document->OnOpenDocument(lpszPathName)) {
            if (created && frame)
                frame->DestroyWindow();
            return nullptr;
        }
        // Set only after the load has worked, so a failed open leaves the earlier path and title
        // in place.
        document->SetPathName(lpszPathName);
    }
    if (created) {
        // Only the first frame becomes the main window; one already set is not replaced.
        if (CWinThread* thread = AfxGetThread(); thread && !thread->m_pMainWnd)
            thread->m_pMainWnd = frame;
        InitialUpdateFrame(frame, document, bMakeVisible);
    } else if (frame) {
        // A reused frame has had its initial update already, so its views are told to redraw from
        // the new contents. The null sender leaves none out.
        document->UpdateAllViews(nullptr);
        frame->OnUpdateFrameTitle(TRUE);
    }
    return document;
}

// ---- CMultiDocTemplate ----

IMPLEMENT_DYNAMIC(CMultiDocTemplate, CDocTemplate)

CMultiDocTemplate::CMultiDocTemplate(UINT nIDResource, CRuntimeClass* pDocClass, CRuntimeClass* pFrameClass,
                                     CRuntimeClass* pViewClass)
    : CDocTemplate(nIDResource, pDocClass, pFrameClass, pViewClass) {}

// The documents are not deleted, only unlinked, so that their destructors do not reach back to
// this template. The shared menu is owned here.
CMultiDocTemplate::~CMultiDocTemplate() {
    POSITION pos = m_docList.GetHeadPosition();
    while (pos)
        m_docList.GetNext(pos)->m_pDocTemplate = nullptr;
    if (m_hMenuShared && ::IsMenu(m_hMenuShared))
        ::DestroyMenu(m_hMenuShared);
}

// The menu is loaded once and kept, so a repeated call does not leak a second one. The null module
// means the executable's own resources.
void CMultiDocTemplate::LoadTemplate() {
    CDocTemplate::LoadTemplate();
    if (!m_hMenuShared && m_nIDResource)
        m_hMenuShared = ::LoadMenuW(nullptr, MAKEINTRESOURCEW(m_nIDResource));
}

POSITION CMultiDocTemplate::GetFirstDocPosition() const { return m_docList.GetHeadPosition(); }
CDocument* CMultiDocTemplate::GetNextDoc(POSITION& rPos) const { return m_docList.GetNext(rPos); }

void CMultiDocTemplate::AddDocument(CDocument* pDoc) {
    CDocTemplate::AddDocument(pDoc);
    m_docList.AddTail(pDoc);
}

void CMultiDocTemplate::RemoveDocument(CDocument* pDoc) {
    CDocTemplate::RemoveDocument(pDoc);
    if (POSITION pos = m_docList.Find(pDoc))
        m_docList.RemoveAt(pos);
}

// The number is one more than the count of untitled documents made so far: with the name Doc and a
// count of 2 the title is Doc3.
void CMultiDocTemplate::SetDefaultTitle(CDocument* pDocument) {
    CString title;
    if (!GetDocString(title, docName))
        title = platform::LoadLibraryString(platform_ui_text::UntitledTitle);
    CString numbered;
    numbered.Format(L"%s%u", title.GetString(), m_nUntitledCount + 1);
    pDocument->SetTitle(numbered);
}

// Unlike the single template, this makes a new document and frame on every call, so there are no
// old contents to ask about.
CDocument* CMultiDocTemplate::OpenDocumentFile(LPCTSTR lpszPathName, BOOL bMakeVisible) {
    CDocument* document = CreateNewDocument();
    if (!document)
        return nullptr;
    CFrameWnd* frame = CreateNewFrame(document, nullptr);
    if (!frame) {
        RemoveDocument(document);
        document->m_bAutoDelete = FALSE;
        delete document;
        return nullptr;
    }
    if (!lpszPathName) {
        SetDefaultTitle(document);
        if (!document->OnNewDocument()) {
            frame->DestroyWindow();
            return nullptr;
        }
        // Counted only after OnNewDocument has succeeded, so a failed attempt does not use up a
        // number. Opened files are not counted.
        ++m_nUntitledCount;
    } else if (!document->OnOpenDocument(lpszPathName)) {
        frame->DestroyWindow();
        return nullptr;
    } else {
        document->SetPathName(lpszPathName);
    }
    // Comes last so that the views' first update finds the contents already in place.
    InitialUpdateFrame(frame, document, bMakeVisible);
    return document;
}

// ---- The application's templates ----

CDocManager::~CDocManager() {
    // The manager owns its templates, so they must be allocated with new and not deleted
    // elsewhere.
    while (!m_templateList.IsEmpty())
        delete m_templateList.RemoveHead();
}

// Null and repeated templates are ignored; a template listed twice would be deleted twice by the
// destructor. LoadTemplate runs once, before the template can be used.
void CDocManager::AddDocTemplate(CDocTemplate* pTemplate) {
    if (pTemplate && !m_templateList.Find(pTemplate)) {
        pTemplate->LoadTemplate();
        m_templateList.AddTail(pTemplate);
    }
}

void CDocManager::OnFileNew() {
    if (m_templateList.IsEmpty())
        return;
    m_templateList.GetHead()->OpenDocumentFile(nullptr);
}

// The first template added opens the file, whatever its extension, so the order of the
// AddDocTemplate calls matters.
CDocument* CDocManager::OpenDocumentFile(LPCTSTR lpszFileName) {
    if (m_templateList.IsEmpty() || !lpszFileName)
        return nullptr;
    return m_templateList.GetHead()->OpenDocumentFile(lpszFileName);
}

// Closes without asking; call SaveAllModified first and go on only if it returns TRUE.
void CDocManager::CloseAllDocuments(BOOL bEndSession) {
    POSITION pos = m_templateList.GetHeadPosition();
    while (pos)
        m_templateList.GetNext(pos)->CloseAllDocuments(bEndSession);
}

// Stops at the first document whose user cancels or whose save fails. Documents saved before that
// stay saved, and none is closed.
BOOL CDocManager::SaveAllModified() {
    POSITION pos = m_templateList.GetHeadPosition();
    while (pos) {
        CDocTemplate* docTemplate = m_templateList.GetNext(pos);
        POSITION docPos = docTemplate->GetFirstDocPosition();
        while (docPos)
            if (!docTemplate->GetNextDoc(docPos)->SaveModified())
                return FALSE;
    }
    return TRUE;
}

// Defined where CDocManager is a complete type, so that delete runs its destructor and frees the
// templates.
void CWinApp::DocManagerDeleter::operator()(CDocManager* manager) const { delete manager; }

// The manager is created with the first template, so the other methods must allow for its absence.
void CWinApp::AddDocTemplate(CDocTemplate* pTemplate) {
    if (!m_pDocManager)
        m_pDocManager.reset(new CDocManager);
    m_pDocManager->AddDocTemplate(pTemplate);
}

POSITION CWinApp::GetFirstDocTemplatePosition() const {
    return m_pDocManager ? m_pDocManager->GetFirstDocTemplatePosition() : nullptr;
}

// Does not check the manager: pass only a non-null position from GetFirstDocTemplatePosition,
// which gives null when there is no manager.
CDocTemplate* CWinApp::GetNextDocTemplate(POSITION& pos) const { return m_pDocManager->GetNextDocTemplate(pos); }

// Null means either that no template was ever added or that the open failed or was cancelled.
CDocument* CWinApp::OpenDocumentFile(LPCTSTR lpszFileName) {
    return m_pDocManager ? m_pDocManager->OpenDocumentFile(lpszFileName) : nullptr;
}

void CWinApp::OnFileNew() {
    if (m_pDocManager)
        m_pDocManager->OnFileNew();
}
