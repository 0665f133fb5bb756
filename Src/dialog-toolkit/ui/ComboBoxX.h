#pragma once
// The standard combo box of the system's dialogs: a tool tip laid over the text area shows the
// full text when it is cut off, typed text is completed from the items, the drop-down list is
// widened to the widest item, Return can be reported to the owner (NM_RETURN), and items are
// filled and selected by their data.

#include "platform/ui/Controls.h"
#include "platform/ui/ToolTip.h"

#include <list>
#include <map>
#include "dialog-toolkit/FacettaExport.h"

class FACETTA_EXPORT CComboBoxX : public CComboBox {
    DECLARE_DYNAMIC(CComboBoxX)
public:
    CComboBoxX();
    ~CComboBoxX() override;

    void AutoComplete(bool on) { m_autoComplete = on; }
    void AutoFit(bool on) { m_autoFit = on; }
    // Editable combos report Return to their owner.
    void Editable(bool on) { m_returnNotifies = on; }

    int AddItem(const wchar_t* text, int data);
    void FillItems(const std::list<CString>& texts, int firstData, bool clear);
    void FillItems(const std::map<int, CString>& items);
    int FindItemData(int data) const;
    int SelectItemData(int data);
    int GetSelectedItemData(int fallback) const;
    bool FitToWidth();
    void FitToEditWidth();

    // The area the text is shown in (client coordinates).
    CRect TextArea() const;
    bool TipShown() const { return m_tipShown; }
    CString TipText() const;

    void PreSubclassWindow() override;
    BOOL PreTranslateMessage(MSG* pMsg) override;
    BOOL OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult) override;

protected:
    int OnCreate(LPCREATESTRUCT lpcs);
    void OnMouseMove(UINT flags, CPoint point);
    void OnTimer(UINT_PTR id);
    void OnEditUpdate();
    DECLARE_MESSAGE_MAP()

private:
    void SetUpTip();
    void ShowTip(bool show);

    CToolTipCtrl m_tip;
    bool m_returnNotifies = false;
    bool m_autoComplete = false;
    bool m_armed = false;
    bool m_autoFit = true;
    bool m_tipShown = false;
};
