#pragma once
// The individual polygons wizard's window (dialog 323): the candidate keys in a checked list
// (image 7 for keys with reference data), the header and status texts, the list limit, the
// reference options and the generator's settings, OK and Cancel. The work is the engine's
// CIndividPolyWizard; progress windows run on their own thread. InstallIndividPolyWizardDialog
// makes the wizard run through it. Resizable: the list grows with the window. Main thread only.

#include "limit-editor/IndividPolyWizard.h"

#include "dialog-toolkit/ui/Dialog3d.h"

#include "platform/ui/ImageList.h"
#include "platform/ui/ListCtrl.h"

#include "limit-editor/ui/KestrimUiExport.h"

class CFortschrittAnzeiger2;

class KESTRIMUI_EXPORT CCreateIndividPolyDialog : public CDialog3d {
public:
    enum : UINT {
        IDD = 323,
        IdReferences = 1057,
        IdBasedOnLabel = 1059,
        IdList = 1061,
        IdHeader = 1062,
        IdSettings = 1063,
        IdOnlyWithReferences = 1064,
        IdShowOnlyThese = 1065,
        IdStatus = 1066,
        IdContentLabel = 1094,
        IdLimitLabel = 1095,
        IdLimitUnit = 1096,
        IdLimit = 1097,
        IdUpdate = 1098,
        ImagesBitmap = 178
    };

    explicit CCreateIndividPolyDialog(CIndividPolyWizard& wizard, CWnd* parent = nullptr);
    ~CCreateIndividPolyDialog() override;
    INT_PTR DoModal() override;
    BOOL CreateModeless(CWnd* parent = nullptr);
    void OnOK() override;

    void FillList();
    void OnReferences();
    void OnOnlyWithReferences();
    void OnShowOnlyThese();
    void OnSettings();
    CListCtrl& List() { return m_list; }
    // Called with each progress window once it is shown (tests look at it there).
    void SetProgressObserver(void (*observer)(CFortschrittAnzeiger2&, void*), void* context) {
        m_progressObserver = observer;
        m_progressContext = context;
    }

protected:
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;
    DECLARE_MESSAGE_MAP()

private:
    // The check marks of the list back into the wizard's rows.
    void TakeChecks();
    void ShowHeader(size_t count);

    CIndividPolyWizard& m_wizard;
    CListCtrl m_list;
    CImageList m_images;
    int m_limit = 1000;
    int m_useReferences = 0;
    int m_onlyWithReferences = 0;
    int m_showOnlyThese = 0;
    void (*m_progressObserver)(CFortschrittAnzeiger2&, void*) = nullptr;
    void* m_progressContext = nullptr;
};

// The wizard runs through the window from now on.
KESTRIMUI_EXPORT void InstallIndividPolyWizardDialog();
