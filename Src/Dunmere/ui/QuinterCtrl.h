#pragma once
// CQuinterCtrl: a whole key of a measured quantity, one row per key part (test step, instrument,
// channel, location, instrument parameter, sensor), each value cell a drop-down of the names the
// parameter tables hold for the part; below the key up to six information rows. Every change the
// user makes is posted to the parent as WM_QUINTERCTRL_SELCHANGED (wParam the part, lParam the
// new id). CQuinterDialog shows one selector in the modeless dialog "Key Specification" and hands
// the edited key to its owner's callback on OK.
//
// Each selector keeps its own drop-down lists, so selectors open at the same time do not show
// each other's entries.
//
// User-interface thread only.

#include "dialog-toolkit/ui/Dialog3d.h"
#include "dialog-toolkit/ui/XListCtrl.h"

#include "Sibrant/Clavis.h"

#include "platform/core/CString.h"

#include <array>
#include <bitset>
#include <functional>
#include <map>
#include "Dunmere/DunmereControlsExport.h"

// The registered message "WM_QUINTERCTRL_SELCHANGED", registered when the library is loaded.
extern DUNMERECONTROLS_EXPORT UINT WM_QUINTERCTRL_SELCHANGED;

class DUNMERECONTROLS_EXPORT CQuinterCtrl : public CXListCtrl {
    DECLARE_DYNCREATE(CQuinterCtrl)
public:
    CQuinterCtrl();
    ~CQuinterCtrl() override;

    // Builds all rows and selects the key's ids.
    void fill(const CClavis& key);
    // The edited key; hidden parts are -1.
    CClavis retrieve() const;
    // An information row in slot 0 to 5 (others are ignored), shown from the next fill; an empty
    // name removes it at the next fill.
    void add_extra_row(const CString& name, const CString& value, unsigned int slot, int id);

    void set_visible_mask(std::bitset<6> mask) { m_visible = mask; }
    std::bitset<6> get_visible_mask() const { return m_visible; }
    void set_readonly_mask(std::bitset<6> mask) { m_readOnly = mask; }
    std::bitset<6> get_readonly_mask() const { return m_readOnly; }
    // Chooses the default label of the empty choice: "(*)" when on, else an em dash.
    void set_none_is_any(bool on) { m_noneIsAny = on; }
    void set_ttnil_text(const CString& text) { m_nilText = text; }
    CString& TtNilText() { return m_nilText; }
    // A second message posted with every change; 0 for none.
    void set_on_change_message(unsigned int message) { m_changeMessage = message; }
    void hide_virtual_modes(bool hide) { m_hideVirtualModes = hide; }

    void PreSubclassWindow() override;

    // The drop-down list of a part (what its value cell offers).
    const std::map<int, CString>& List(unsigned part) const { return m_lists[part]; }
    int get_row_from_qEntry(unsigned part) const;
    // -1 for a row that is no part row.
    int get_qEntry_from_row(int row) const;

private:
    int set_quinter_combo(const CClavis& key, unsigned part);
    void set_instrumentparam_combo(int instrument, int parameter);
    void control_modified_callback(int row, int column);
    void AttachList(unsigned part, int selection);

    bool m_noneIsAny = false;
    CString m_nilText;
    bool m_showIds = false;
    unsigned int m_changeMessage = 0;
    bool m_hideVirtualModes = true;
    std::bitset<6> m_readOnly;
    std::bitset<6> m_visible;
    std::array<CString, 6> m_extraNames;
    std::array<CString, 6> m_extraValues;
    std::array<int, 6> m_extraIds;
    std::array<std::map<int, CString>, 6> m_lists;
};

class DUNMERECONTROLS_EXPORT CQuinterDialog : public CDialog3d {
    DECLARE_DYNAMIC(CQuinterDialog)
public:
    static constexpr UINT kTemplateId = 3002;
    static constexpr UINT kSelectorId = 3000;

    explicit CQuinterDialog(CWnd* parent = nullptr);
    ~CQuinterDialog() override;

    // Shows the dialog with the key unless it is open already.
    void Display(const CClavis& key);
    CClavis retrieve() const { return m_selector.retrieve(); }
    void set_visible_mask(std::bitset<6> mask) { m_selector.set_visible_mask(mask); }
    void set_readonly_mask(std::bitset<6> mask) { m_selector.set_readonly_mask(mask); }
    bool IsDisplayed() const { return m_open; }
    CQuinterCtrl& Selector() { return m_selector; }

    void OnBnClickedOk();
    void OnBnClickedCancel();

    // Receives the edited key on OK; without one, OK just closes the dialog.
    std::function<void(const CClavis&)> m_okCallback;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    DECLARE_MESSAGE_MAP()

private:
    void Close();

    CQuinterCtrl m_selector;
    bool m_open = false;
};
