#pragma once
// The property grid: a two-column tree of named values (CMFCPropertyGridCtrl) whose rows
// (CMFCPropertyGridProperty) are groups or values; a value is edited in place (an edit, or a
// drop-down of its options), and a row may carry a button (the file row's opens the file
// dialog). The grid draws itself: an optional header, the rows with their indentation and
// expand boxes, and an optional description area for the selected row. Rows are owned by the
// grid (top-level rows) or their parent row. Main thread only.

#include "platform/core/ComSupport.h"
#include "platform/ui/ComboBox.h"
#include "platform/ui/Edit.h"
#include "platform/ui/GdiClasses.h"

#include <memory>
#include <vector>
#include "platform/ui/PlatformUiExport.h"

class CMFCPropertyGridCtrl;

class PLATFORMUI_EXPORT COleVariant : public _variant_t {
public:
    using _variant_t::_variant_t;
    COleVariant() = default;
    COleVariant(const _variant_t& value) : _variant_t(value) {}
    COleVariant(const CString& text) : _variant_t(text.GetString()) {}
    // vt: VT_BOOL turns a non-zero value into a variant bool (true stored as -1).
    COleVariant(long value, VARTYPE vt);
};

class PLATFORMUI_EXPORT CMFCPropertyGridProperty : public CObject {
    DECLARE_DYNAMIC(CMFCPropertyGridProperty)
public:
    // A group row.
    explicit CMFCPropertyGridProperty(const CString& groupName, DWORD_PTR data = 0, BOOL isValueList = FALSE);
    // A value row.
    CMFCPropertyGridProperty(const CString& name, const COleVariant& value, LPCTSTR description = nullptr,
                             DWORD_PTR data = 0, LPCTSTR editMask = nullptr, LPCTSTR editTemplate = nullptr,
                             LPCTSTR validChars = nullptr);
    ~CMFCPropertyGridProperty() override;
    CMFCPropertyGridProperty(const CMFCPropertyGridProperty&) = delete;
    CMFCPropertyGridProperty& operator=(const CMFCPropertyGridProperty&) = delete;

    BOOL AddSubItem(CMFCPropertyGridProperty* property);
    // Takes the row out; deletes it with bDelete (the pointer becomes null).
    BOOL RemoveSubItem(CMFCPropertyGridProperty*& property, BOOL bDelete = TRUE);
    int GetSubItemsCount() const { return static_cast<int>(m_subItems.size()); }
    CMFCPropertyGridProperty* GetSubItem(int index) const;
    CMFCPropertyGridProperty* GetParent() const { return m_parent; }
    BOOL IsGroup() const { return m_group; }
    int Depth() const;

    LPCTSTR GetName() const { return m_name; }
    void SetName(LPCTSTR name, BOOL redraw = TRUE);
    const COleVariant& GetValue() const { return m_value; }
    virtual void SetValue(const COleVariant& value);
    const COleVariant& GetOriginalValue() const { return m_original; }
    void SetOriginalValue(const COleVariant& value);
    void ResetOriginalValue();
    BOOL IsModified() const { return m_value != m_original; }
    LPCTSTR GetDescription() const { return m_description; }
    void SetDescription(const CString& text) { m_description = text; }
    DWORD_PTR GetData() const { return m_data; }
    void SetData(DWORD_PTR data) { m_data = data; }

    void AllowEdit(BOOL allow = TRUE) { m_allowEdit = allow != FALSE; }
    BOOL IsAllowEdit() const { return m_allowEdit; }
    BOOL AddOption(LPCTSTR option, BOOL insertUnique = TRUE);
    void RemoveAllOptions() { m_options.clear(); }
    int GetOptionCount() const { return static_cast<int>(m_options.size()); }
    LPCTSTR GetOption(int index) const;
    void Expand(BOOL expand = TRUE);
    BOOL IsExpanded() const { return m_expanded; }
    void Enable(BOOL enable = TRUE) { m_enabled = enable != FALSE; }
    BOOL IsEnabled() const { return m_enabled; }

    // The row shows a button beside its value (rows with a list of options show a drop-down).
    virtual BOOL HasButton() const { return FALSE; }
    virtual void OnClickButton(CPoint point);
    // The in-place editor's text becomes the value; false when the text is no value of the
    // row's kind (the value stays).
    virtual BOOL OnUpdateValue();
    // The value as the row shows it.
    virtual CString FormatProperty();
    // Draws the value into its cell (not while it is edited): the formatted value by default.
    virtual void OnDrawValue(CDC* dc, CRect rect);
    virtual BOOL TextToVar(const CString& text);
    void Redraw();
    CMFCPropertyGridCtrl* Grid() const { return m_grid; }

protected:
    friend class CMFCPropertyGridCtrl;

    CString m_name;
    COleVariant m_value;
    COleVariant m_original;
    CString m_description;
    DWORD_PTR m_data = 0;
    bool m_group = false;
    bool m_allowEdit = true;
    bool m_expanded = true;
    bool m_enabled = true;
    std::vector<CString> m_options;
    std::vector<CMFCPropertyGridProperty*> m_subItems;
    CMFCPropertyGridProperty* m_parent = nullptr;
    CMFCPropertyGridCtrl* m_grid = nullptr;
};

class PLATFORMUI_EXPORT CMFCPropertyGridFileProperty : public CMFCPropertyGridProperty {
    DECLARE_DYNAMIC(CMFCPropertyGridFileProperty)
public:
    CMFCPropertyGridFileProperty(const CString& name, const CString& fileName, BOOL openFileDialog = TRUE,
                                 LPCTSTR defaultExtension = nullptr,
                                 DWORD flags = 0x00000004 | 0x00000002 /* hide read-only, overwrite prompt */,
                                 LPCTSTR filter = nullptr, LPCTSTR description = nullptr, DWORD_PTR data = 0);

    BOOL HasButton() const override { return TRUE; }
    // The file dialog; a chosen file becomes the value.
    void OnClickButton(CPoint point) override;
    DWORD DialogFlags() const { return m_flags; }

private:
    BOOL m_open;
    CString m_extension;
    DWORD m_flags;
    CString m_filter;
};

class PLATFORMUI_EXPORT CMFCPropertyGridCtrl : public CWnd {
    DECLARE_DYNAMIC(CMFCPropertyGridCtrl)
public:
    CMFCPropertyGridCtrl();
    ~CMFCPropertyGridCtrl() override;

    BOOL Create(DWORD style, const RECT& rect, CWnd* parent, UINT id);

    int AddProperty(CMFCPropertyGridProperty* property, BOOL redraw = TRUE, BOOL adjustLayout = TRUE);
    // A row anywhere in the grid goes, with its sub-rows; the pointer becomes null.
    BOOL DeleteProperty(CMFCPropertyGridProperty*& property, BOOL redraw = TRUE, BOOL adjustLayout = TRUE);
    void RemoveAll();
    int GetPropertyCount() const { return static_cast<int>(m_rows.size()); }
    CMFCPropertyGridProperty* GetProperty(int index) const;
    CMFCPropertyGridProperty* GetCurSel() const { return m_selected; }
    void SetCurSel(CMFCPropertyGridProperty* property, BOOL redraw = TRUE);

    void EnableHeaderCtrl(BOOL enable = TRUE, LPCTSTR left = L"Property", LPCTSTR right = L"Value");
    void EnableDescriptionArea(BOOL enable = TRUE);
    void MarkModifiedProperties(BOOL mark = TRUE, BOOL redraw = TRUE);
    void SetAlphabeticMode(BOOL alphabetic = TRUE);
    void SetVSDotNetLook(BOOL on = TRUE);
    BOOL IsHeaderCtrl() const { return m_header; }
    BOOL IsDescriptionArea() const { return m_description; }
    BOOL IsMarkModifiedProperties() const { return m_markModified; }
    BOOL IsAlphabeticMode() const { return m_alphabetic; }
    BOOL IsVSDotNetLook() const { return m_dotNetLook; }
    void AdjustLayout();

    // Opens the in-place editor of a value row: an edit, or a drop-down of its options when it
    // may only take them. False for groups and disabled rows.
    BOOL EditItem(CMFCPropertyGridProperty* property, LPPOINT click = nullptr);
    // Ends editing; with updateData the row's OnUpdateValue decides, and false keeps the
    // editor open.
    BOOL EndEditItem(BOOL updateData = TRUE);
    CWnd* InPlaceEditor() const;
    CMFCPropertyGridProperty* EditedProperty() const { return m_edited; }

    // Rows as laid out: the visible ones top to bottom, and their places in client coordinates.
    std::vector<CMFCPropertyGridProperty*> VisibleRows() const;
    CRect NameRect(const CMFCPropertyGridProperty* property) const;
    CRect ValueRect(const CMFCPropertyGridProperty* property) const;
    CRect ButtonRect(const CMFCPropertyGridProperty* property) const;
    CMFCPropertyGridProperty* HitTest(CPoint point) const;
    int RowHeight() const { return m_rowHeight; }

protected:
    void OnPaint();
    void OnSize(UINT type, int cx, int cy);
    void OnLButtonDown(UINT flags, CPoint point);
    void OnLButtonDblClk(UINT flags, CPoint point);
    void OnDestroy();
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    DECLARE_MESSAGE_MAP()

private:
    friend class CMFCPropertyGridProperty;
    friend class CPropertyGridInPlaceEdit;
    void Adopt(CMFCPropertyGridProperty* property);
    void Forget(CMFCPropertyGridProperty* property);
    int Top() const;
    int NameWidth() const;
    void Collect(CMFCPropertyGridProperty* property, std::vector<CMFCPropertyGridProperty*>& rows) const;
    void CancelEdit();

    std::vector<CMFCPropertyGridProperty*> m_rows;
    CMFCPropertyGridProperty* m_selected = nullptr;
    CMFCPropertyGridProperty* m_edited = nullptr;
    std::unique_ptr<CEdit> m_edit;
    std::unique_ptr<CComboBox> m_combo;
    std::vector<std::unique_ptr<CWnd>> m_retired;
    CFont m_font;
    CFont m_bold;
    bool m_header = false;
    CString m_headerLeft = L"Property";
    CString m_headerRight = L"Value";
    bool m_description = false;
    bool m_markModified = false;
    bool m_alphabetic = false;
    bool m_dotNetLook = false;
    int m_rowHeight = 18;
};
