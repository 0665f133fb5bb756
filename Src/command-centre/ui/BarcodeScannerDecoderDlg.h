#pragma once
// The barcode scanner decoder's settings window: the operating mode, what a code does while a
// test object is inserted, and the five error barcodes with their error codes and actions.
// "Add" names the first empty slot at once; "Apply" and OK hand the choices to the module.
// Modeless. Main thread.

#include "command-centre/drivers/BarcodeScannerDecoder.h"

#include "command-centre/ui/PluvetModelessWnd.h"

#include "dialog-toolkit/ui/XListCtrl.h"

#include "command-centre/PluvetUiExport.h"

#include <map>

class PLUVETUI_EXPORT CBarcodeScannerDecoderDlg : public CPluvetModelessWnd {
public:
    static constexpr UINT kTemplateId = 239;
    enum : int {
        IdDescription = 1326,
        IdScannerMode = 1327,
        IdActionLabel = 1328,
        IdMode = 1329,
        IdStartGroup = 1330,
        IdStartLabel = 1331,
        IdStartOption = 1332,
        IdTypeGroup = 1333,
        IdTypeText = 1334,
        IdErrors = 1356,
        IdAdd = 1357,
        IdApply = 1218
    };

    explicit CBarcodeScannerDecoderDlg(CBarcodeScannerDecoder& decoder);

    CXListCtrl& Errors() { return m_list; }
    // The choice lists of the error rows: the error codes ("---" for none) and the actions.
    std::map<int, CString> const& ErrorCodes() const { return m_codes; }
    std::map<int, CString> const& Actions() const { return m_actions; }

protected:
    BOOL OnInitDialog() override;
    void OnReopen() override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    void OnOK() override;
    void OnCancel() override { Close(); }

private:
    void EnableOptions();
    void FillRows();
    void Apply();

    CBarcodeScannerDecoder& m_decoder;
    int m_mode = 0;
    CXListCtrl m_list;
    std::map<int, CString> m_codes;
    std::map<int, CString> m_actions;
};

class CShowUserInfo;

// The windows made for a decoder, open or not; null when none was made.
PLUVETUI_EXPORT CBarcodeScannerDecoderDlg* BarcodeScannerWindow(CBarcodeScannerDecoder& decoder);
// The user-information window that shows the decoder's step pictures.
PLUVETUI_EXPORT CShowUserInfo* BarcodeUserInfoWindow(CBarcodeScannerDecoder& decoder);
