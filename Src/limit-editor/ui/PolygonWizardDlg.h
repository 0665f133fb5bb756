#pragma once
// The polygon wizard (dialog 316): the generator's rule and settings, a preview in the polygon
// views and the apply of the computed polygon to the document's current polygon. Shown without
// being modal by command 32810, or modal from the individual polygons wizard, where Apply only
// takes the values. Its values live in the document (CPolygonWizardValues) and are kept with the
// document's settings. Main thread only.

#include "limit-editor/KestrimDoc.h"

#include "dialog-toolkit/ui/Dialog3d.h"

#include "limit-editor/ui/KestrimUiExport.h"

class KESTRIMUI_EXPORT CPolygonWizardDlg : public CDialog3d {
public:
    enum : UINT {
        IDD = 316,
        IdRuleGroup = 1020,
        IdRuleMean = 1019,
        IdRuleRegression = 1021,
        IdRuleMaximized = 1042,
        IdFactorLabel = 1024,
        IdFactor = 1022,
        IdOffsetLabel = 1025,
        IdOffset = 1023,
        IdIntervalLabel = 1040,
        IdIntervalMax = 1038,
        IdIntervalAverage = 1039,
        IdOverallOffsetLabel = 1034,
        IdOverallOffset = 1035,
        IdFixedSlope = 1026,
        IdSlope = 1027,
        IdFixedPoint = 1028,
        IdPointYLabel = 1032,
        IdPointY = 1029,
        IdPointXLabel = 1031,
        IdPointX = 1030,
        IdAdditionalLabel = 1044,
        IdAdditional = 1043,
        IdMaximumLabel = 1099,
        IdMaximum = 1045,
        IdMinimumLabel = 1100,
        IdMinimum = 1046,
        IdGridGroup = 1101,
        IdGridXLabel = 1102,
        IdGridX = 1036,
        IdGridYLabel = 1103,
        IdGridY = 1037,
        IdReduceLabel = 1104,
        IdReduce = 1076,
        IdPreview = 1033
    };
    static constexpr UINT kApplyQuestion = 107;

    explicit CPolygonWizardDlg(CKestrimDoc& document);
    ~CPolygonWizardDlg() override;

    // Command 32810: shown without being modal, or brought to the front with the preview cleared
    // and the current polygon taken again.
    void Show();
    // Hidden again (the window is destroyed) when shown.
    void Close();
    INT_PTR DoModal() override;
    bool Shown() const { return m_shown; }
    bool Modal() const { return m_modal; }
    const CVisDataPolygon& Result() const { return m_result; }

    void OnPreview();
    // Apply.
    void OnOK() override;
    void OnCancel() override;
    // A rule button or a check box was clicked: the controls follow the dialog.
    void OnRuleOrFlag();

protected:
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;
    DECLARE_MESSAGE_MAP()

private:
    // The controls of the current rule are shown, the edits of the flags enabled.
    void UpdateControls();
    bool Compute();

    CKestrimDoc& m_document;
    bool m_shown = false;
    bool m_modal = false;
    CVisDataPolygon m_result;
    int m_rule = 0;
    int m_intervalMode = 1;
    int m_fixedSlope = 0;
    int m_fixedPoint = 0;
    int m_reduction = 2;
};
