#pragma once
// The explorer window: a standalone frame split into a tool pane with Home and Settings buttons
// (top left), a list with an info strip (top right), a tree of keyed items (bottom left) and the
// tile mosaic (bottom right). It reports tree selections, list double clicks and the tool
// buttons to its user, and keeps the width of the left column and the height of the top row per
// frame name in the preference sea. The window deletes itself when closed. Main thread only.

#include "dialog-toolkit/ui/StandaloneFrame.h"

#include "platform/ui/MFCButton.h"
#include "platform/ui/TreeCtrl.h"
#include "platform/ui/View.h"
#include "result-views/RavelinExport.h"

class CXListView;
class CXTreeView;
class CMosaicView;

class RAVELIN_EXPORT CDiggerFrameWnd : public CStandaloneFrameWnd {
    DECLARE_DYNCREATE(CDiggerFrameWnd)
public:
    CDiggerFrameWnd();
    ~CDiggerFrameWnd() override;

    // A width or height of 1 or more overrides the remembered one (0 or less: remembered).
    bool Erzeugen(const CString& name, int columnWidth, int rowHeight);
    CXListView* GetListView() const;
    CXTreeView* GetTreeView() const;
    CMosaicView* GetMoasicView() const;
    void GetSplitterSize(int& columnWidth, int& rowHeight) const;
    void OnToolPaneButton(int button);
    void OnTreeItemChanged(HTREEITEM item);
    // The settings key of a frame name ("<name>-SplitterSizes"); names longer than 65
    // characters are cut to fit the key's 80 characters.
    static CString SplitterKey(const CString& name);

protected:
    void ListViewDblcClickHandler(int row, int column);
    void OnDestroy();
    DECLARE_MESSAGE_MAP()

private:
    CFont m_TextFieldFont;
};

// The tool pane: Home and Settings buttons side by side at its top.
class RAVELIN_EXPORT CDiggerToolView : public CView {
    DECLARE_DYNCREATE(CDiggerToolView)
public:
    static constexpr UINT kHomeId = 1324;
    static constexpr UINT kSettingsId = 1325;

    ~CDiggerToolView() override;
    void OnDraw(CDC* pDC) override;

    CMFCButton m_HomeKnopf;
    CMFCButton m_SettingsKnopf;
    CDiggerFrameWnd* m_Frame = nullptr;

protected:
    CDiggerToolView();
    int OnCreate(LPCREATESTRUCT lpcs);
    void OnSize(UINT nType, int cx, int cy);
    void OnHomeKnopf();
    void OnSettingsKnopf();
    DECLARE_MESSAGE_MAP()

private:
    void ArrangeButtons();
};
