#pragma once
// The settings dialog of a parameter-database module: database file, open options, cache folder
// and "Use cache files only", and the two re-cache buttons, which work with the module's settings
// as they stand. Modeless; OK writes the fields to the module, Cancel leaves it unchanged.

#include "basic-modules/StemwoodWindows.h"

#include "dialog-toolkit/ui/Dialog3d.h"
#include "platform/ui/EditBrowse.h"

#include "basic-modules/StemwoodUiExport.h"

class CParameterDatabaseModuleBase;

class STEMWOODUI_EXPORT CParameterDataBaseInterfaceDlg : public CDialog3d, public stemwood::StemwoodDialog {
public:
    static constexpr UINT kTemplateId = 1013;
    enum : int {
        IdCacheFilesOnly = 1065,
        IdFileLabel = 1066,
        IdCacheLabel = 1067,
        IdRecache = 1068,
        IdRecacheNow = 1076,
        IdOpenExclusively = 1082,
        IdCacheGroup = 1083,
        IdDatabaseGroup = 1084,
        IdComplainSilently = 1085,
        IdCacheFolder = 2090,
        IdDatabaseFile = 2091
    };

    explicit CParameterDataBaseInterfaceDlg(CParameterDatabaseModuleBase& module);
    ~CParameterDataBaseInterfaceDlg() override;

    void Show() override;
    void SetDatabaseFile(const CString&) override {}

protected:
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    void OnOK() override;
    void OnCancel() override;

private:
    void EnableRecache();

    CParameterDatabaseModuleBase& m_module;
    CMFCEditBrowseCtrl m_fileEdit;
    CMFCEditBrowseCtrl m_folderEdit;
    CString m_databaseFile;
    CString m_cacheFolder;
    int m_openExclusively = 0;
    int m_complainSilently = 0;
    int m_cacheFilesOnly = 0;
};
