#pragma once
// The rows the Filter and Filter group pages of the raw filter editor put into their property
// grids: value rows that report a committed edit to a callback of the page, the file row, the
// check row, the name row that renames its parent through the page, the definition row whose
// button opens the design dialog, and the rows of a filter group with its entries. The grid
// owns the rows; their page and dialog pointers are not owned. Main thread only.

#include "processing-modules/RawFilterEditor.h"

#include "platform/ui/PropertyGrid.h"

#include <functional>
#include "processing-modules/TessilUiExport.h"

class CRawFilterGridCtrlCarrierPP;

// Holds a row's callback; Invoke hands the row to it.
class TESSILUI_EXPORT CMFCPropertyGridProperty_SideCar {
public:
    using callback_t = std::function<bool(CMFCPropertyGridProperty*)>;
    CMFCPropertyGridProperty_SideCar(callback_t callback, CMFCPropertyGridProperty* owner)
        : m_callback(std::move(callback)), m_owner(owner) {}
    virtual ~CMFCPropertyGridProperty_SideCar() = default;
    bool Invoke() { return m_callback ? m_callback(m_owner) : true; }

private:
    callback_t m_callback;
    CMFCPropertyGridProperty* m_owner;
};

class TESSILUI_EXPORT CPropertyGridCallbackProperty : public CMFCPropertyGridProperty,
                                                      public CMFCPropertyGridProperty_SideCar {
public:
    CPropertyGridCallbackProperty(CString const& name, COleVariant const& value, LPCTSTR description, DWORD_PTR data,
                                  LPCTSTR mask, LPCTSTR editTemplate, LPCTSTR valid, callback_t callback);
    // The platform's update; only when it fails is the callback asked.
    BOOL OnUpdateValue() override;
};

class TESSILUI_EXPORT CMFCPropertyGridBoolProperty : public CPropertyGridCallbackProperty {
public:
    CMFCPropertyGridBoolProperty(CString const& name, bool value, LPCTSTR description, DWORD_PTR data, LPCTSTR mask,
                                 LPCTSTR editTemplate, LPCTSTR valid, callback_t callback);
};

class TESSILUI_EXPORT CPropertyGridFileCallbackProperty : public CMFCPropertyGridFileProperty,
                                                          public CMFCPropertyGridProperty_SideCar {
public:
    CPropertyGridFileCallbackProperty(CString const& name, CString const& file, BOOL open, LPCTSTR extension,
                                      DWORD flags, LPCTSTR filter, LPCTSTR description, DWORD_PTR data,
                                      callback_t callback);
    // The platform's update, then the callback; true when both succeed.
    BOOL OnUpdateValue() override;
    // The file dialog, then the callback (its answer is not used).
    void OnClickButton(CPoint point) override;
};

// A row that also knows its page; every commit reaches the callback, whose answer counts.
template <class T>
class CPPPropertyCtrl : public T {
public:
    CPPPropertyCtrl(CRawFilterGridCtrlCarrierPP* page, CString const& name, COleVariant const& value,
                    CMFCPropertyGridProperty_SideCar::callback_t callback, LPCTSTR description, DWORD_PTR data)
        : T(name, value, description, data, nullptr, nullptr, nullptr, std::move(callback)), m_page(page) {}
    BOOL OnUpdateValue() override {
        T::OnUpdateValue();
        return this->Invoke() ? TRUE : FALSE;
    }
    CRawFilterGridCtrlCarrierPP* Page() const { return m_page; }

protected:
    CRawFilterGridCtrlCarrierPP* m_page;
};

template <>
inline CPPPropertyCtrl<CMFCPropertyGridBoolProperty>::CPPPropertyCtrl(
    CRawFilterGridCtrlCarrierPP* page, CString const& name, COleVariant const& value,
    CMFCPropertyGridProperty_SideCar::callback_t callback, LPCTSTR description, DWORD_PTR data)
    : CMFCPropertyGridBoolProperty(name, value.vt == VT_BOOL && value.boolVal != 0, description, data, nullptr, nullptr,
                                   nullptr, std::move(callback)),
      m_page(page) {}

// The editable name of a filter or a group: a commit renames the parent row through the page.
class TESSILUI_EXPORT CGroupNamePropertyCtrl : public CPPPropertyCtrl<CPropertyGridCallbackProperty> {
public:
    CGroupNamePropertyCtrl(CRawFilterGridCtrlCarrierPP* page, CString const& label, CString const& name,
                           LPCTSTR description, DWORD_PTR data);
    BOOL OnUpdateValue() override;
};

// The row of one filter inside a group.
class TESSILUI_EXPORT CFilterPropertyCtrl : public CMFCPropertyGridProperty {
public:
    CFilterPropertyCtrl(CString const& filterName, unsigned entry)
        : CMFCPropertyGridProperty(filterName), m_entry(entry) {}
    unsigned Entry() const { return m_entry; }

private:
    unsigned m_entry;
};

// The row of one filter group with its name row and its entries.
class TESSILUI_EXPORT CRootFilterGroupPropertyCtrl : public CMFCPropertyGridProperty {
public:
    CRootFilterGroupPropertyCtrl(CRawFilterGridCtrlCarrierPP* page, Filter::groups_t::value_type const& group);
};

// A filter row of a group with the entry's "Active" check row below it.
TESSILUI_EXPORT void AddGroupEntryRow(CMFCPropertyGridProperty* groupRow, CRawFilterGridCtrlCarrierPP* page,
                                      CString const& filterName, int filterKey, bool active, unsigned entry);

// A row whose button opens the design dialog of the filter its parent names.
class TESSILUI_EXPORT CFilterDefinitionProperty : public CMFCPropertyGridProperty {
public:
    CFilterDefinitionProperty(CRawFilterEditor& editor, CString const& name, CString const& value, LPCTSTR description);
    BOOL HasButton() const override { return TRUE; }
    void OnClickButton(CPoint point) override;

protected:
    CRawFilterEditor& m_editor;
};

class TESSILUI_EXPORT CParametricDefinitionProperty : public CFilterDefinitionProperty {
public:
    using CFilterDefinitionProperty::CFilterDefinitionProperty;
};

class TESSILUI_EXPORT CPolynomialDefinitionProperty : public CFilterDefinitionProperty {
public:
    using CFilterDefinitionProperty::CFilterDefinitionProperty;
};
