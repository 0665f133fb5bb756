#pragma once
// The settings dialog of the curve export module (modeless: format, folder, file-name parts,
// folder size, picture size, report contents and the list of exported quantities) and the
// modal item dialog that edits one quantity. The dialog's members are the module's settings;
// the list changes the module's items at once. Main thread only.

#include "archive/ExportCurvePicts.h"

#include "dialog-toolkit/ui/Dialog3d.h"
#include "dialog-toolkit/ui/XEditBrowseCtrl.h"
#include "dialog-toolkit/ui/XListCtrl.h"
#include "Dunmere/QtParamInstance.h"
#include "Dunmere/ui/QuinterCtrl.h"

#include "platform/ui/EditBrowse.h"
#include "platform/ui/SliderCtrl.h"

#include <memory>

#include "archive/CairnelUiExport.h"

class CAIRNELUI_EXPORT CExportCurvePictsItemDlg : public CDialog3d {
public:
    static constexpr UINT kTemplateId = 182;
    enum : UINT {
        IdKey = 1194,
        IdAutoscale = 1010,
        IdXMin = 1118,
        IdXMax = 1119,
        IdYMin = 1120,
        IdYMax = 1121,
        IdZMin = 1122,
        IdZMax = 1123
    };

    explicit CExportCurvePictsItemDlg(CExportCurvePicts::CExportItem_t& item);
    ~CExportCurvePictsItemDlg() override;

    CExportCurvePicts::CExportItem_t& m_item;
    bool m_editableRanges = true;
    CQuinterCtrl m_key;
    int m_autoscale = 1;
    double m_xMin = 0, m_xMax = 100, m_yMax = 100, m_yMin = 0, m_zMax = 100, m_zMin = 0;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
    void OnOK() override;
};

class CAIRNELUI_EXPORT CExportCurvePictsDlg : public CDialog3d {
public:
    static constexpr UINT kTemplateId = 180;
    enum : UINT {
        IdActive = 1010,
        IdFormatLabel = 1208,
        IdPictures = 1209,
        IdHtml = 1210,
        IdFolderLabel = 1189,
        IdFolder = 1190,
        IdNamesLabel = 1194,
        IdNames = 1212,
        IdMaxSizeLabel = 1193,
        IdMaxSize = 1118,
        IdSizeLabel = 1201,
        IdSize = 1202,
        IdProperties = 1213,
        IdDefects = 1217,
        IdListLabel = 1192,
        IdList = 1191,
        IdNew = 1130,
        IdEdit = 1197,
        IdDuplicate = 1196,
        IdUp = 1215,
        IdDown = 1216,
        IdDelete = 1195,
        IdExportTest = 1214,
        IdApply = 1017
    };

    explicit CExportCurvePictsDlg(CExportCurvePicts& module);
    ~CExportCurvePictsDlg() override;

    // The dialog of a module, once the module's settings have been opened.
    static CExportCurvePictsDlg* Of(CExportCurvePicts const& module);

    // Shows the dialog modeless, or brings the open one to the top.
    void Open();

    void FillList();
    int WriteRow(CExportCurvePicts::CExportItem_t* item);
    void Apply();
    void New();
    void Duplicate();
    void Edit();
    void Delete();
    void Up();
    void Down();
    void FormatChanged();
    void ExportTest();
    void CheckBox(int row, int column);

    CExportCurvePicts& m_module;
    bool m_open = false;
    CQtParamInstance m_instance;
    CExportCurvePicts::CExportItem_t m_template;
    std::unique_ptr<CExportCurvePictsItemDlg> m_itemDialog;
    CMFCEditBrowseCtrl m_folderEdit;
    CXEditBrowseCtrl m_names;
    CSliderCtrl m_size;
    CXListCtrl m_list;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
    void OnOK() override;
    void OnCancel() override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

private:
    void ShowFormatControls();
    bool RunItemDialog();
    // The item dialog on the template; on OK the template becomes a new item, selected.
    void AppendFromItemDialog();
    CExportCurvePicts::CExportItem_t* SelectedItem() const;
    void SelectRow(int row);
    void Close();
};
