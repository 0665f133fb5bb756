#pragma once
// The insert-candidate dialog: the operator starts a test run by hand with type, serial number,
// comment, test kind, test-property flags and the configured additional archive information
// ("AdditionalArchiveInfos" of the application sea), or changes them in the running test
// (additional-information mode). It fills the messages, application and status seas and hands
// type and serial back to the main window, which sends the commands. Modal; main thread only.

#include "platform/core/CString.h"
#include "platform/ui/Controls.h"
#include "platform/ui/Dialog.h"

#include "dialog-toolkit/ui/ComboBoxX.h"
#include "dialog-toolkit/ui/XListCtrl.h"

#include <functional>
#include <map>
#include <memory>
#include "main-application/SonvaraMainExport.h"

class CModuleTreeManager;
class CResourceSea;

class SONVARAMAIN_EXPORT CInsertCandidateDialog : public CDialogEx {
public:
    static constexpr UINT kTemplateId = 312;
    enum : int {
        IdType = 1000,
        IdSerial = 1001,
        IdComment = 1002,
        IdList = 1034,
        IdKeepComment = 1036,
        IdKeepSerial = 1037,
        IdTypeLabel = 1038,
        IdListLabel = 1039,
        IdHeadline = 1040,
        IdBack = 1043
    };
    // End codes beyond OK and Cancel.
    static constexpr int kBack = 4;
    static constexpr int kClosedFromOutside = 5;
    // Data number of the test-kind row.
    static constexpr int kTestKindRow = 299;

    explicit CInsertCandidateDialog(CWnd* parent = nullptr);
    ~CInsertCandidateDialog() override;

    void Init(CModuleTreeManager* treeManager);
    void SetMode(bool additionalInfo, bool administrator);
    void ClearAdditionalInfos();
    void CloseDialog();

    // Colons off both ends, inner colons to full stops.
    static CString NormalizedName(const CString& name);
    static bool IsReservedName(const CString& name);

    // The type names of the parameter tables by default; tests give their own.
    void SetTypeSource(std::function<std::map<int, CString>()> source) { m_typeSource = std::move(source); }

    CString m_typeName;
    CString m_serial;
    int m_keepSerial = 0;
    CString m_comment;
    int m_keepComment = 0;
    CString m_headline;

    int EndCode() const { return m_endCode; }
    int KeptTestKind() const { return m_keptTestKind; }
    CXListCtrl& List() { return m_list; }
    CComboBoxX& TypeBox() { return m_typeBox; }

protected:
    BOOL OnInitDialog() override;
    void OnOK() override;
    void OnCancel() override;
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    HBRUSH OnCtlColor(CDC* pDC, CWnd* pWnd, UINT nCtlColor);
    DECLARE_MESSAGE_MAP()

private:
    void FillTypeBox();
    void FillAdditionalInfos();
    void FillTestKindAndFlags();
    const std::map<int, CString>* GetValueList(const CString& name, const CString& value);
    void StoreAdditionalInfos();
    void ApplyTestKindAndFlags();
    void Finish(int code);

    std::map<int, CString> m_shortKinds;
    std::map<int, CString> m_allKinds;
    std::map<CString, std::unique_ptr<std::map<int, CString>>> m_valueLists;
    bool m_additionalInfo = false;
    bool m_administrator = false;
    CComboBoxX m_typeBox;
    CModuleTreeManager* m_treeManager = nullptr;
    CXListCtrl m_list;
    int m_showTestKinds = 0;
    int m_keptTestKind = 0;
    int m_visibleProperties = 0;
    int m_endCode = 0;
    std::function<std::map<int, CString>()> m_typeSource;
};
