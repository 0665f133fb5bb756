#pragma once
// The window of the spectrogram areas module: its jobs with their definitions and latest values,
// the spectrogram sources received, and a preview of one source's spectrogram with the areas of
// one job drawn over it. The preview's job is also the job of "ExcludeOutput". OK and "Abbruch"
// only close. Modeless, main thread only.

#include "processing-modules/ui/DialogWindowSupport.h"
#include "processing-modules/SpektrogrammFlaechenModul.h"

#include "plot/ui/ScopeCtrl.h"

#include "Sibrant/VisData3dObject.h"

#include "dialog-toolkit/ui/XListCtrl.h"

#include "processing-modules/TessilUiExport.h"

class TESSILUI_EXPORT CSpektrogrammFlaechenDlgWindow : public tessilui::StateDialogWindow<CSpektrogrammFlaechenDlg> {
public:
    static constexpr UINT kTemplateId = 2048;
    // Posted to itself when new preview data wait to be drawn.
    static constexpr UINT kUpdatePlotMessage = 1083;
    enum : int {
        IdIntro = 2180,
        IdJobsLabel = 2179,
        IdJobs = 2178,
        IdSourcesLabel = 2185,
        IdSources = 2126,
        IdPreviewLabel = 2181,
        IdRefresh = 2099,
        IdScope = 2095
    };
    enum : int {
        kJobValueColumn = 3,
        kJobPreviewColumn = 4,
        kSourcePreviewColumn = 2
    };

    explicit CSpektrogrammFlaechenDlgWindow(CSpektrogrammFlaechenDlg& state);

    // Both lists, the job colours and values; then the plot, by message.
    void FillLists();
    void FillValues();
    void UpdatePlot();

    CXListCtrl& Jobs() { return m_jobs; }
    CXListCtrl& Sources() { return m_sources; }
    CnScopeCtrl& Scope() { return m_scope; }
    int PolygonCurve() const { return m_polygonCurve; }
    int GridCurve() const { return m_gridCurve; }

protected:
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;
    bool OnButton(int id) override;
    void Refresh() override { FillLists(); }
    LRESULT OnUpdatePlot(WPARAM, LPARAM);
    void OnSize(UINT type, int cx, int cy);
    DECLARE_MESSAGE_MAP()

private:
    void FillJobs();
    void FillSources();
    void ColourJobs();
    void OnJobCell(int row, int column);
    void OnSourceCell(int row, int column);

    CXListCtrl m_jobs;
    CXListCtrl m_sources;
    CnScopeCtrl m_scope;
    std::vector<CSpektrogrammFlaechenDlg::JobRow> m_jobRows;
    CVisDataGrid m_grid;
    int m_polygonCurve = -1;
    int m_gridCurve = -1;
};
