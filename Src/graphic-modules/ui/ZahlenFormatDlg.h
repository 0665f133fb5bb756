#pragma once
// "Number format": numbers or percent, and the decimals, of the values a multi-value display
// shows.

#include "dialog-toolkit/ui/Dialog3d.h"

class CZahlenFormatDlg : public CDialog3d {
public:
    static constexpr unsigned int kTemplateId = 177;
    static constexpr int IdFormat = 1178, IdDecimals = 1179;

    explicit CZahlenFormatDlg(CWnd* parent = nullptr);
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;

    int m_percent = 0;
    int m_decimals = 2;
};
