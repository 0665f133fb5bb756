#pragma once
// The clavis panes: six check-box lists side by side (bench, type, test step, location/channel,
// instrument/parameter, sensor) whose checked rows form a key set. CClavisPane is filled from the
// keys that hold limit values and decides what the limit table shows; CArchivContentPane shows
// the keys of the loaded reference measurements. The document marks key sets in them (an icon,
// and with auto-sync the check boxes too). Lists with one row or none are hidden; switching
// show-all on or off widens or narrows them in a short animation.
//
// The checked pair rows are kept as pairs in the collected set: (A, 1) and (B, 2) select those
// two location/channel pairs, not (A, 2) or (B, 1) as well.
//
// Threads: the main (user-interface) thread.

#include "limit-editor/ui/ViewList.h"

#include "Dunmere/QIdx8Set.h"

#include "platform/ui/DockablePane.h"
#include "platform/ui/ImageList.h"

#include <array>
#include <set>
#include "limit-editor/ui/KestrimUiExport.h"

class CKestrimDoc;

class KESTRIMUI_EXPORT CClavisPaneBase : public CDockablePane {
    DECLARE_DYNAMIC(CClavisPaneBase)
public:
    enum List : int {
        ListBench = 0,
        ListType = 1,
        ListMode = 2,
        ListLocationChannel = 3,
        ListInstrumentParameter = 4,
        ListSensor = 5
    };
    static constexpr int kLists = 6;
    static constexpr UINT kAnimationTimer = 99;
    static constexpr UINT kImagesBitmap = 176;
    static constexpr int kMarkImage = 4;

    CClavisPaneBase();
    ~CClavisPaneBase() override;

    void SetDocument(CKestrimDoc* document) { m_document = document; }
    CKestrimDoc* Document() const { return m_document; }
    void SetAutoSync(bool on) { m_autoSync = on; }
    bool AutoSync() const { return m_autoSync; }
    void SetShowAll(bool on);
    bool ShowAll() const { return m_showAll; }
    bool BeginFill();
    void EndFill();
    void LayoutLists(int percent);
    void MarkKeys(const CQIdx8Set& keys);
    void CollectSelection(CQIdx8Set& keys) const;
    void UpdateColumnTitles();
    virtual void OnShowAllChanged() {}

    CViewList& ListAt(int list) { return m_lists[static_cast<size_t>(list)]; }
    bool ListVisible(int list) const { return m_visible[static_cast<size_t>(list)]; }
    void SetListVisible(int list, bool visible) { m_visible[static_cast<size_t>(list)] = visible; }
    int AnimationDirection() const { return m_animationDirection; }
    int AnimationPercent() const { return m_animationPercent; }
    // The animation's timer, as the window's timer message runs it.
    void OnTimer(UINT_PTR id);

protected:
    int OnCreate(LPCREATESTRUCT lpCreateStruct);
    void OnSize(UINT nType, int cx, int cy);
    void OnPaint();
    void StopAnimation();
    // With no list flagged visible, the instrument/parameter list is.
    void KeepOneListVisible();
    // Adds an unchecked row; the pair lists take the first part low, the second high.
    int AddRow(int list, const CString& text, int first, int second = 0);
    DECLARE_MESSAGE_MAP()

    CKestrimDoc* m_document = nullptr;
    std::array<CViewList, kLists> m_lists;
    std::array<bool, kLists> m_visible{true, true, true, true, true, true};
    bool m_showAll = false;
    bool m_autoSync = true;
    CImageList m_images;
    int m_animationDirection = 0;
    int m_animationStep = 4;
    int m_animationPercent = 0;
    int m_animationDuration = 400;
};

class KESTRIMUI_EXPORT CClavisPane : public CClavisPaneBase {
    DECLARE_DYNAMIC(CClavisPane)
public:
    void Fill(CKestrimDoc* document);
    // The checked rows; while the sensor list is empty, the sensors it leaves out.
    void CollectSelection(CQIdx8Set& keys) const;
    void OnShowAllChanged() override;

private:
    // The sensor list: resampled sensors, or every one while show-all is copied in.
    void FillSensors(bool marks);
    // One row checked and the list hidden.
    void HideSingleRow(int list);

    bool m_showAllSensors = false;
    // The sensors of the limit keys that the sensor list leaves out (not resampled).
    std::set<int> m_unlistedSensors;
};

// The keys of the loaded reference measurements; the checked rows choose the reference curves.
class KESTRIMUI_EXPORT CArchivContentPane : public CClavisPaneBase {
    DECLARE_DYNAMIC(CArchivContentPane)
public:
    void Refill();
};
