#pragma once
// The choice of the boot sector that a module controller's update overwrites: three sectors in
// a drop-down list. DoModal gives 0x100 plus the sector number (1 to 3) after OK, otherwise the
// plain dialog result (below 0x100). Modal; main thread.

#include "dialog-toolkit/ui/Dialog3d.h"

#include "acquisition-box/FenwickUiExport.h"

class FENWICKUI_EXPORT CBootSectorQueryDialog : public CDialog3d {
public:
    static constexpr UINT kTemplateId = 1056;
    static constexpr int IdSector = 1080;
    static constexpr int IdIntro = 1081;
    static constexpr int IdSectorLabel = 1082;
    static constexpr int IdWarning = 1083;
    // Set in a result that carries a choice.
    static constexpr INT_PTR kChosen = 0x100;

    explicit CBootSectorQueryDialog(CWnd* parent = nullptr);

    INT_PTR DoModal() override;
    // The chosen entry: 0 for sector 1.
    int SectorIndex() const { return m_sector; }

protected:
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;

private:
    int m_sector = 0;
};
