#pragma once
// A tree view whose every item carries a record of two numbers and the six-integer key of a
// measured quantity (test step, instrument, channel, location, parameter, sensor, as the data
// model orders a key). Records are pooled: those of deleted items go to a store and are taken
// again by later items, so filling and clearing the tree again allocates nothing. Selection
// changes are reported to the hosting explorer frame. Main thread only.

#include "platform/ui/CtrlView.h"

#include <list>
#include "result-views/RavelinExport.h"

class CDiggerFrameWnd;

class RAVELIN_EXPORT CXTreeView : public CTreeView {
    DECLARE_DYNCREATE(CXTreeView)
public:
    struct ItemData {
        int nFirst = -1;
        int nSecond = -1;
        int clavis[6] = {-1, -1, -1, -1, -1, -1};
    };

    ~CXTreeView() override;

    HTREEITEM CreateTreeItem(const wchar_t* text, HTREEITEM parent, int image, int selectedImage);
    void SetItemData(HTREEITEM item, int first, int second, const int* clavis);
    ItemData* GetItemData(HTREEITEM item) const;
    const int* GetItemClavis(HTREEITEM item, int& first, int& second) const;
    void DeleteTreeItem(HTREEITEM item);
    void ResetTreeView();

    void SetFrame(CDiggerFrameWnd* frame) { m_Frame = frame; }
    // Records attached to items and spare ones.
    size_t RecordsInUse() const { return m_InUse.size(); }
    size_t RecordsInStore() const { return m_Vorrat.size(); }

protected:
    CXTreeView();
    ItemData* NeuesItemData();
    void AllesInDenVorrat();
    int OnCreate(LPCREATESTRUCT lpcs);
    void OnTvnSelchanged(NMHDR* pNMHDR, LRESULT* pResult);
    DECLARE_MESSAGE_MAP()

private:
    std::list<ItemData*> m_InUse;
    std::list<ItemData*> m_Vorrat;
    CDiggerFrameWnd* m_Frame = nullptr;
};
