#pragma once
// A child frame of the program's main multi-document frame that shows one view or a static grid
// of views without a document, and tells one user object about its end. The dialog toolkit's
// frame of the same name takes its place once the toolkit holds it; until then this one carries
// what the result views use of it.

#include "result-views/ToolkitServices.h"

#include "platform/ui/Frame.h"
#include "platform/ui/Splitter.h"
#include "platform/ui/View.h"

#include <vector>

class CStandaloneFrameWnd : public CMDIChildWnd {
    DECLARE_DYNCREATE(CStandaloneFrameWnd)
public:
    CStandaloneFrameWnd();
    ~CStandaloneFrameWnd() override;

    // The one user; a later call replaces an earlier one. Marks the user's frame alive.
    void BitteUmNachricht(CStandaloneFrameUser* user);
    BOOL Erzeugen(const CString& title, CRuntimeClass* viewClass, DWORD style);
    // rows x columns view classes, row by row.
    BOOL SplitFrameErzeugen(const CString& title, int rows, int columns, CRuntimeClass** classes);
    // The view of a pane; null outside the grid, without split mode or for another window.
    CView* GetSplitPane(int row, int column) const;
    // The name the frame's placement and settings go under (its title).
    const CString& WhoAmI() const { return m_name; }

protected:
    BOOL OnCreateClient(LPCREATESTRUCT lpcs, CCreateContext* pContext) override;
    void OnDestroy();
    DECLARE_MESSAGE_MAP()

    CStandaloneFrameUser* m_pUser = nullptr;
    CSplitterWnd m_wndSplitter;
    int m_initialPaneWidth = 100;
    int m_initialPaneHeight = 100;

private:
    bool Starten(const CString& title, DWORD style, CRuntimeClass* viewClass);

    CString m_name = L"in Vorbereitung";
    bool m_split = false;
    int m_rows = 0;
    int m_columns = 0;
    std::vector<CRuntimeClass*> m_classes;
};
