#pragma once
// The dialogs that create, delete and duplicate graphic sub-modules: "Create/Delete Graphics
// Sub-Module" over the project's "GraphModList" and the deletable sub-modules, "Create new
// graphics module" and "Duplicate Graphics Module" with the sibling pages as a tree.

#include "graphic-modules/GOutputWndContainer.h"
#include "graphic-modules/OrbelleUiExport.h"
#include "graphic-modules/OrbelleWindows.h"

#include "dialog-toolkit/ui/Dialog3d.h"

#include "platform/ui/ImageList.h"

#include <vector>

class ORBELLEUI_EXPORT CNewGraphModDlg : public CDialog3d {
public:
    static constexpr unsigned int kTemplateId = 145;
    static constexpr int IdMode = 1043;
    static constexpr int IdType = 1046;
    static constexpr int IdTitle = 1036;
    static constexpr int IdBitmap = 1037;
    static constexpr int kMaxTypes = 64;
    static constexpr int kMaxTitle = 60;

    CNewGraphModDlg(CGraphMod& parent, orbelle::CreateDeleteChoice& choice, CWnd* owner = nullptr);

    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;
    void OnOK() override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;

private:
    // 0 create, 1 delete: controls enabled, OK's text and the title list as the mode wants.
    void EnterMode(int mode);
    void TypeChosen();
    void TitleChosen();
    void TitleTyped();

    CGraphMod& m_parent;
    orbelle::CreateDeleteChoice& m_choice;
    std::vector<CGraphMod::GraphModType> m_types;
    std::vector<CString> m_names;
    CString m_chosenName;
    CString m_className;
    int m_mode = 1;
    int m_bitmapId = 0;
};

class ORBELLEUI_EXPORT CNewGraphModDlg2 : public CDialog3d {
public:
    static constexpr unsigned int kTemplateId = 168;
    static constexpr int IdType = 1046;
    static constexpr int IdName = 1125;
    static constexpr int IdIcon = 1037;
    static constexpr int kMaxTypes = 250;

    CNewGraphModDlg2(CGraphMod& parent, orbelle::NewModuleChoice& choice, CWnd* owner = nullptr);

    BOOL OnInitDialog() override;
    void OnOK() override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;

private:
    void TypeChosen();

    orbelle::NewModuleChoice& m_choice;
    std::vector<CGraphMod::GraphModType> m_types;
};

class ORBELLEUI_EXPORT CGraphmodUebernehmenDialog : public CDialog3d {
public:
    static constexpr unsigned int kTemplateId = 197;
    static constexpr int IdTree = 1265;

    explicit CGraphmodUebernehmenDialog(std::vector<CGOutputWndContainer*> const& pages, CWnd* owner = nullptr);

    // The tree image of a module (selected: this plus 9); pages have 1.
    static int ImageOf(CGraphMod& module);

    // The module chosen on OK; null before.
    CGraphMod* chosen = nullptr;

    BOOL OnInitDialog() override;
    void OnOK() override;

private:
    std::vector<CGOutputWndContainer*> m_pages;
    CImageList m_images;
};
