#pragma once
// The limit table pane: for the current clavis selection, one row per curve-limit entry of the
// document's limit table (key names, limit kind off/learned/fixed, lower and upper polygon),
// each changed through its combo cells and written to the parameter database at once; a first
// "*" row changes a whole column and writes once. Above 300 entries a placeholder with a link
// stands in for the rows until the user asks for them.
//
// The pane holds copies of the rows' keys only; the values live in the document's table. A
// write that fails is reported, and the entries it covered get their stored values back.
//
// Threads: the main (user-interface) thread.

#include "limit-editor/ui/ViewList.h"

#include "Dunmere/QIdx8Set.h"
#include "Dunmere/QtKeys.h"
#include "Dunmere/QtRecords.h"

#include "platform/ui/Button.h"
#include "platform/ui/DockablePane.h"
#include "platform/ui/GdiClasses.h"
#include "platform/ui/ImageList.h"
#include "platform/ui/Static.h"

#include <map>
#include <vector>
#include "limit-editor/ui/KestrimUiExport.h"

class CKestrimDoc;
class CFortschrittAnzeiger2;

class KESTRIMUI_EXPORT CLimTablePane : public CDockablePane {
    DECLARE_DYNAMIC(CLimTablePane)
public:
    enum : UINT {
        CmdRefresh = 32828,
        StatusId = 1330,
        ListId = 2,
        ImagesBitmap = 178
    };
    // Limit kinds.
    enum : int {
        KindOff = 0,
        KindLearned = 1,
        KindFixed = 2
    };
    static constexpr int kPlaceholderThreshold = 300;

    CLimTablePane();
    ~CLimTablePane() override;

    void ShowSelection(CKestrimDoc* document, const CQIdx8Set& selection);
    void SetShowAllColumns(bool show);
    bool ShowAllColumns() const { return m_showAllColumns; }
    void Refresh();
    void UpdateTexts();
    void AdjustLayout() override;
    // The list calls it when a combo cell got a new value or the link was clicked.
    void OnCellChanged(int row, int column);

    bool SetLimitKind(int row, int kind, bool batch);
    // which: true the lower, false the upper polygon.
    bool SetLimitPolygon(int row, bool lower, int polygon, bool batch);

    // The kind a value shows: off, fixed, else learned.
    static int KindOf(const QVLimCValue& value);

    CViewList& List() { return m_list; }
    CStatic& StatusText() { return m_status; }
    CButton& RefreshButton() { return m_refresh; }
    unsigned EntryCount() const { return m_entryCount; }
    bool PlaceholderShown() const { return m_placeholder; }
    // Columns: 0 mode, 1 instrument, 2 channel, 3 location, 4 parameter, 5 sensor, 6 type,
    // 7 bench, 8 limit kind, 9 lower, 10 upper; -1 for none.
    int Column(int part) const { return m_columns[part]; }
    // How often the columns were built since the pane was made.
    unsigned ColumnBuilds() const { return m_columnBuilds; }
    const std::map<int, CString>& KindChoices() const { return m_kindChoices; }
    const std::map<int, CString>& PolygonChoices() const { return m_polygonChoices; }
    // The progress indicator of the change or fill under way, else null.
    CFortschrittAnzeiger2* Progress() const { return m_progress; }
    // Called with the progress indicator once it is shown (tests look at it there).
    void SetProgressObserver(void (*observer)(CFortschrittAnzeiger2&, void*), void* context) {
        m_progressObserver = observer;
        m_progressContext = context;
    }

protected:
    int OnCreate(LPCREATESTRUCT lpCreateStruct);
    void OnSize(UINT nType, int cx, int cy);
    DECLARE_MESSAGE_MAP()

private:
    void SetColumns();
    void Fill();
    void ShowPlaceholder();
    void BuildPolygonChoices();
    void BuildKindChoices();
    void ShowValue(int row, const QVLimCValue& value);
    bool RowKey(int row, QIdx8& key) const;
    bool IsStarRow(int row) const;
    // A change picked in a data row begins editing, also when it leaves the value as it is.
    bool BeginEditing(int row);
    // Writes the table; a failure is reported and the entries of `changed` get their old values.
    bool Write(const std::map<QIdx8, QVLimCValue>& changed);
    CFortschrittAnzeiger2* StartProgress(unsigned captionId);

    CKestrimDoc* m_document = nullptr;
    CPaneToolBar m_toolBar;
    CViewList m_list;
    CButton m_refresh;
    CStatic m_status;
    CImageList m_images;
    CFont m_statusFont;
    bool m_showAllColumns = false;
    int m_columns[11] = {-1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1};
    unsigned m_entryCount = 0;
    bool m_placeholder = false;
    CQIdx8Set m_selection;
    std::map<int, CString> m_kindChoices;
    std::map<int, CString> m_polygonChoices;
    std::vector<int> m_polygonIds;
    unsigned m_columnBuilds = 0;
    // The columns the pane made (a new list reports one of its own before any is added).
    int m_columnCount = 0;
    // The old values of the entries changed since the last write.
    std::map<QIdx8, QVLimCValue>* m_changed = nullptr;
    CFortschrittAnzeiger2* m_progress = nullptr;
    void (*m_progressObserver)(CFortschrittAnzeiger2&, void*) = nullptr;
    void* m_progressContext = nullptr;
};
