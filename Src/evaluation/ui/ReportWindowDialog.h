#pragma once
// The report window's options dialog (modeless): the report's contents, automatic printing and
// the view's font. The options live in the module; the dialog edits a copy and hands it back on
// Apply and OK. Main thread only.

#include "dialog-toolkit/ui/Dialog3d.h"

#include "evaluation/ReportWindowModule.h"

#include "platform/ui/FontComboBox.h"

#include "evaluation/VerdanUiExport.h"

class VERDANUI_EXPORT CReportWindowDialog : public CDialog3d {
public:
    static constexpr UINT kTemplateId = 10004;
    enum : int {
        IdMaximum = 10011,
        IdSensor = 10013,
        IdAllSteps = 10014,
        IdInternalCodes = 10015,
        IdSeverity = 10019,
        IdByPriority = 10045,
        IdBlackAndWhite = 10076,
        IdPrintAutomatically = 10100,
        IdFontSize = 10008,
        IdFontSpin = 10010,
        IdFont = 10091,
        IdApply = 10009
    };

    explicit CReportWindowDialog(CReportWindowModule& module);
    ~CReportWindowDialog() override;

    // Shows the dialog modeless, or brings a shown one to the front with its controls reset.
    void ZeigeDialog();
    // The controls into the module's options, then the module's apply; false when a control
    // holds a bad value (the options stay as they were).
    bool Uebernehmen();
    bool Shown() const { return m_shown; }
    CMFCFontComboBox& FontBox() { return m_font; }

protected:
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;
    void OnOK() override;
    void OnCancel() override;
    void OnApply();
    DECLARE_MESSAGE_MAP()

private:
    void Close();

    CReportWindowModule& m_module;
    bool m_shown = false;
    verdan::ReportOptions m_options;
    CMFCFontComboBox m_font;
    // The list entry shown in place of a stored font that is not installed; -1 when the stored
    // font is listed.
    int m_substitute = -1;
};
