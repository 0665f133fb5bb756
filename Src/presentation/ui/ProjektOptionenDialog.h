#pragma once
// CProjektOptionenDialog: the project settings (dialog 142): the export format of tables, the
// switches of archive loading, the code page of old archives and the time-zone correction.

#include "presentation/engine/ProjektOptionen.h"

#include "dialog-toolkit/ui/ComboBoxX.h"
#include "dialog-toolkit/ui/Dialog3d.h"

#include "platform/ui/SpinButtonCtrl.h"

#include "presentation/RevoraraduzoUiExport.h"

class REVORARADUZOUI_EXPORT CProjektOptionenDialog : public CDialog3d {
public:
    static constexpr UINT kTemplateId = 142;
    static constexpr int kSpalten = 1026;
    static constexpr int kZeilen = 1027;
    static constexpr int kRunden = 1054;
    static constexpr int kStellen = 1055;
    static constexpr int kDrehfeld = 1056;
    static constexpr int kInterneFehler = 1031;
    static constexpr int kUnicode = 1033;
    static constexpr int kCodepage = 1036;
    static constexpr int kDatenAnzeigen = 1034;
    static constexpr int kMaxVerbergen = 1053;
    static constexpr int kZeitzonen = 1045;
    static constexpr int kOrtszeit = 1042;
    static constexpr int kUrsprung = 1044;

    explicit CProjektOptionenDialog(CProjektOptionen& options, CWnd* parent = nullptr);

protected:
    BOOL OnInitDialog() override;
    void OnOK() override;
    void DoDataExchange(CDataExchange* pDX) override;
    void OnRunden();
    DECLARE_MESSAGE_MAP()

private:
    void RundenFolgen();
    CProjektOptionen& m_optionen;
    CSpinButtonCtrl m_drehfeld;
    CComboBoxX m_zeitzonen;
};
