#pragma once
// The window of a multi-group resampling module: the jobs it runs, chosen job by job or by
// whole resampling sets, and the parameters of the selected job in the current test step. The
// selection goes to the module, which takes it over on its worker with the next block. Main
// thread only.

#include "speed-and-resampling/resampling/ResampMultiGroup.h"
#include "speed-and-resampling/resampling/ResampJobRows.h"

#include "dialog-toolkit/ui/Dialog3d.h"
#include "dialog-toolkit/ui/XListCtrl.h"

#include "platform/ui/ImageList.h"
#include "platform/ui/PropertyGrid.h"

#include "speed-and-resampling/VarnockUiExport.h"

// A row of the job grid: the job's parameter as the database has it; an edit in place is taken
// back and the value stays.
class VARNOCKUI_EXPORT CResampGridRow : public CMFCPropertyGridProperty {
public:
    using CMFCPropertyGridProperty::CMFCPropertyGridProperty;
    BOOL OnUpdateValue() override;
};

// The resampling-type row: its value indexes the option texts and the images; its cell shows the
// image and the text of that index; an index outside the options shows nothing.
class VARNOCKUI_EXPORT CMFCPropertyGridIconProperty : public CResampGridRow {
public:
    CMFCPropertyGridIconProperty(CString const& name, std::vector<CString> const& options, CImageList* images);
    CString FormatProperty() override;
    void OnDrawValue(CDC* dc, CRect rect) override;

private:
    CImageList* m_images;
};

class VARNOCKUI_EXPORT CResampMultiGroupDlg : public CDialog3d {
public:
    static constexpr UINT kTemplateId = 1031;
    static constexpr UINT kRefresh = WM_USER + 58;
    static constexpr UINT kShowJob = WM_USER + 59;
    static constexpr COLORREF kSelected = RGB(221, 240, 221);
    static constexpr COLORREF kGrey = RGB(221, 221, 221);
    enum : int {
        IdMode = 1158,
        IdJobs = 1156,
        IdJobTitle = 1159,
        IdProperties = 1157,
        IdApply = 1017,
        IdGrid = 1160
    };
    static constexpr int kGridRows = 11;
    // The images of the resampling types (16 x 16, white transparent).
    static constexpr UINT kTypeImages = 1032;

    explicit CResampMultiGroupDlg(CResampMultiGroup& group);
    ~CResampMultiGroupDlg() override;

    void Display();
    bool IsOpen() const { return IsWindow() != FALSE; }
    // Any thread: posts the refill.
    void RequestRefresh();
    CXListCtrl& Jobs() { return m_jobs; }
    CMFCPropertyGridCtrl& Properties() { return m_properties; }
    // Shows the job's parameters for the current mode (-1: none).
    void ShowJob(int job);
    int ShownJob() const { return m_shownJob; }
    // Reads the check boxes back into the selection and hands it to the module.
    void TakeOver();

protected:
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult) override;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    void OnOK() override;
    void OnCancel() override;

private:
    void Refill();
    void Recolour();
    void MakeGrid();

    CResampMultiGroup& m_group;
    CXListCtrl m_jobs;
    CImageList m_typeImages;
    CMFCPropertyGridCtrl m_properties;
    ResampSelection m_selection;
    int m_shownJob = -1;
    int m_mode = -1;
    bool m_showIds = false;
};
