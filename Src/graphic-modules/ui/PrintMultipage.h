#pragma once
// Several layout pages printed as one job, one printer page per layout page: the assistant
// collects the pages and, for a print, opens a small window whose view hands every printer page
// to the layout view of its page, then closes it again.

#include "graphic-modules/LayoutViewContainer.h"
#include "graphic-modules/OrbelleUiExport.h"

#include "dialog-toolkit/ui/StandaloneFrame.h"

#include "platform/ui/View.h"

#include <vector>

class CPrintInfo;

class ORBELLEUI_EXPORT CPrintMultipageView : public CView {
    DECLARE_DYNCREATE(CPrintMultipageView)
public:
    std::vector<CLayoutViewContainer*> const* pages = nullptr;
    bool withoutDialog = false;

    void OnPrepareDC(CDC* dc, void* info = nullptr) override;
    // The layout names of the pages under "Pages to print:".
    void OnDraw(CDC* dc) override;
    BOOL OnPreparePrinting(CPrintInfo* info) override;
    void OnPrint(CDC* dc, CPrintInfo* info) override;

private:
    // The layout page of printer page n (1-based), opened; null when there is none or its
    // window cannot be opened.
    CLayoutViewContainer* OpenedPage(UINT n);
};

class ORBELLEUI_EXPORT CPrintMultipageAssistent : public CStandaloneFrameUser {
public:
    CPrintMultipageAssistent() = default;
    ~CPrintMultipageAssistent() override;
    CPrintMultipageAssistent(CPrintMultipageAssistent const&) = delete;
    CPrintMultipageAssistent& operator=(CPrintMultipageAssistent const&) = delete;

    void Neubeginn() { m_layouts.clear(); }
    // No check for doubles: a page added twice prints twice.
    void LayoutHinzunehmen(CLayoutViewContainer* page) { m_layouts.push_back(page); }
    void TitelSetzen(CString const& title) { m_title = title; }
    // The number of collected pages; 0 without any.
    int AllesDrucken(bool withoutDialog);
    // The number of open pages printed; 0 when none is open.
    int AlleOffenenDrucken(bool withoutDialog);
    void BeiFrameAbleben() override;

    std::vector<CLayoutViewContainer*> const& Layouts() const { return m_layouts; }
    // Whether the assistant's window is open (only during a print).
    bool WindowOpen() const { return m_frame != nullptr; }

private:
    int Print(bool withoutDialog);
    bool ViewOeffnen();
    void ViewSchliessen();

    CStandaloneFrameWnd* m_frame = nullptr;
    CPrintMultipageView* m_view = nullptr;
    CString m_title = L"Print Multipage Assistent";
    std::vector<CLayoutViewContainer*> m_layouts;
    std::vector<CLayoutViewContainer*> m_pages;
};
