#include "result-views/ui/TextView.h"

#include "platform/core/LibraryStrings.h"

#include "result-views/ui/internal/PreparePrinting.h"
#include "result-views/ui/RavelinLibrary.h"

#include "Bellcove/ResourceSea.h"
#include "Fundrel/LibMgr.h"

#include "platform/ui/Frame.h"
#include "platform/ui/ViewPrinting.h"

IMPLEMENT_DYNCREATE(CTextView, CEditView)

BEGIN_MESSAGE_MAP(CTextView, CEditView)
ON_WM_RBUTTONDOWN()
ON_COMMAND(ID_FILE_PRINT, CView::OnFilePrint)
ON_COMMAND(ID_FILE_PRINT_PREVIEW, CView::OnFilePrintPreview)
ON_COMMAND(CTextView::ID_AUTODRUCK, OnAutodruck)
ON_COMMAND(CTextView::ID_DRUCKE_JETZT, OnDruckeJetzt)
ON_COMMAND(CTextView::ID_KOMMENTAR, OnKommentar)
ON_MESSAGE(WM_COMMANDHELP, OnCommandHelp)
ON_MESSAGE(WM_HELPHITTEST, OnHelpHitTest)
END_MESSAGE_MAP()

namespace {
constexpr const wchar_t* kKeys = L"TextViewSollDrucken";
}  // namespace

CTextView::CTextView() { m_font.CreatePointFont(m_fontSize, L"Courier New"); }

CTextView::~CTextView() {
    if (m_contextMenu.GetSafeHmenu())
        m_contextMenu.DestroyMenu();
}

void CTextView::SetText(const wchar_t* text) {
    GetEditCtrl().SetWindowText(text);
    GetEditCtrl().SetModify(TRUE);
}

void CTextView::SetFontSize(int size) {
    if (size < 1)
        return;
    m_font.DeleteObject();
    m_fontSize = size;
    m_font.CreatePointFont(size, L"Courier New");
    GetEditCtrl().SetFont(&m_font, TRUE);
}

void CTextView::ParamSeeAnbinden(CResourceSea* sea) {
    m_sea = sea;
    if (m_sea)
        m_sea->LookupBool(1, kKeys, m_autoPrint, 0);
}

void CTextView::DirektDrucken() {
    if (m_autoPrint)
        OnDruckeJetzt();
}

void CTextView::OnDruckeJetzt() {
    m_printNow = true;
    OnFilePrint();
    m_printNow = false;
}

void CTextView::OnAutodruck() {
    m_autoPrint = !m_autoPrint;
    if (m_contextMenu.GetSafeHmenu())
        m_contextMenu.CheckMenuItem(ID_AUTODRUCK, MF_BYCOMMAND | (m_autoPrint ? MF_CHECKED : MF_UNCHECKED));
    if (m_sea)
        m_sea->LookupSetBool(kKeys, m_autoPrint, 0);
}

void CTextView::OnKommentar() {
    if (m_user)
        m_user->MenueKommando(1);
}

void CTextView::OnInitialUpdate() {
    CEditView::OnInitialUpdate();
    GetEditCtrl().SetReadOnly(TRUE);
    GetEditCtrl().SetFont(&m_font, FALSE);
    CSwitchResourceDefault resources(RavelinInstance());
    if (m_contextMenu.GetSafeHmenu())
        m_contextMenu.DestroyMenu();
    m_contextMenu.CreatePopupMenu();
    for (UINT id : {ID_DRUCKE_JETZT, ID_AUTODRUCK, ID_KOMMENTAR})
        m_contextMenu.AppendMenu(MF_STRING, id, platform::LoadLibraryOwnString(id));
    m_contextMenu.CheckMenuItem(ID_AUTODRUCK, MF_BYCOMMAND | (m_autoPrint ? MF_CHECKED : MF_UNCHECKED));
}

void CTextView::OnRButtonDown(UINT, CPoint point) {
    ClientToScreen(&point);
    m_contextMenu.TrackPopupMenu(TPM_RIGHTBUTTON, point.x, point.y, this);
}

BOOL CTextView::OnPreparePrinting(CPrintInfo* pInfo) { return PreparePrinting(*this, pInfo, m_printNow); }

void CTextView::OnPrepareDC(CDC* pDC, void* pInfo) {
    CEditView::OnPrepareDC(pDC, pInfo);
    if (auto* info = static_cast<CPrintInfo*>(pInfo)) {
        info->m_rectDraw.left += 250;
        info->m_rectDraw.top += 220;
        info->m_rectDraw.bottom -= 220;
    }
}
