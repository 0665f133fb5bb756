#pragma once
// The kinematics dialog (329), modeless: the physical gear, family and reference type, the
// network as a tree, and the action with its parameter for the selected item. It shows and runs
// what CKinematiker works out; the object, its networks and its selections outlive the window.
// Main thread only.

#include "dialog-toolkit/ui/ComboBoxX.h"
#include "dialog-toolkit/ui/Dialog3d.h"
#include "dialog-toolkit/ui/XTreeCtrl.h"

#include "limit-editor/Kinematiker.h"

#include "platform/core/CString.h"
#include "platform/ui/ImageList.h"

#include <map>

#include "limit-editor/ui/KestrimUiExport.h"

class CKestrimDoc;

class KESTRIMUI_EXPORT KinematikerDialog : public CDialog3d {
    DECLARE_DYNAMIC(KinematikerDialog)
public:
    enum : UINT {
        IDD = 329,
        IdTreeBitmap = 331,
        IdGroup = 1079,
        IdGearLabel = 1080,
        IdFamilyLabel = 1081,
        IdGear = 1082,
        IdFamily = 1083,
        IdTypeLabel = 1084,
        IdType = 1085,
        IdTree = 1086,
        IdNodeGroup = 1087,
        IdNodeText = 1088,
        IdNodeNote = 1089,
        IdActionLabel = 1090,
        IdAction = 1091,
        IdExecute = 1092,
        IdApply = 1093,
        IdParameter = 1094
    };

    explicit KinematikerDialog(CKestrimDoc* document);

    // The candidate lists and id/name tables, once, right after the object was made.
    void LoadLists() { m_model.LoadLists(); }
    // Creates the window, or brings the open one to the front.
    void Show();
    // Destroys the window; the object keeps its networks and selections.
    void Close();
    bool Shown() const { return m_shown; }

    CKinematiker& Model() { return m_model; }
    CXTreeCtrl& Tree() { return m_tree; }
    CComboBoxX& ActionCombo() { return m_action; }
    CComboBoxX& ParameterCombo() { return m_parameter; }
    const CString& NodeText() const { return m_nodeText; }
    const CString& NodeNote() const { return m_nodeNote; }

protected:
    BOOL OnInitDialog() override;
    void OnOK() override;
    void OnCancel() override;
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult) override;

private:
    void FillSelection(CComboBoxX& combo, const CVyrDbIdNameTable& table, int& stored);
    void FillTree();
    void InsertItems(const std::vector<KinematikerItem>& items, HTREEITEM parent);
    void BuildActions(HTREEITEM item);
    void BuildParameters();
    void Execute();

    bool m_shown = false;
    CKinematiker m_model;
    CImageList m_images;
    CComboBoxX m_gear;
    CComboBoxX m_family;
    CComboBoxX m_type;
    CString m_nodeText;
    CString m_nodeNote;
    CComboBoxX m_action;
    CComboBoxX m_parameter;
    CButton m_execute;
    CXTreeCtrl m_tree;
    // The items of the tree as the model gave them (without their children).
    std::map<HTREEITEM, KinematikerItem> m_items;
};
