#pragma once
// A view that holds the toolkit's extended list under a one-line strip: an info text field with
// a selectable background colour and font on the left, a push button ("Settings...") on the
// right. Cell events of the list (double click, check box, combo box, end of an edit, link) go
// first to an overridable hook and otherwise to one callback per kind; a double click and the
// button also reach an attached frame user. Main thread only.

#include "dialog-toolkit/ui/StandaloneFrame.h"

#include "dialog-toolkit/ui/XListCtrl.h"

#include "platform/ui/MFCButton.h"
#include "platform/ui/View.h"

#include <array>
#include <functional>
#include "result-views/RavelinExport.h"

class RAVELIN_EXPORT CXListView : public CView {
    DECLARE_DYNCREATE(CXListView)
public:
    using Callback = std::function<void(int row, int column)>;
    enum Art : unsigned {
        DoubleClick = 0,
        Checkbox,
        Combobox,
        EditDone,
        Hyperlink
    };
    static constexpr UINT kListId = 1326;
    static constexpr UINT kTextId = 1324;
    static constexpr UINT kButtonId = 1325;

    ~CXListView() override;

    CXListCtrl& GetListCtrl() { return m_ListCtrl; }
    void BenutzerAnbinden(CStandaloneFrameUser* benutzer) { m_user = benutzer; }
    void RemoveButton(bool remove);
    void SetTextFieldHeight(unsigned height);
    void SetTextFieldColor(unsigned index);
    void SetTextFieldFont(CFont* font);
    void SetInfoText(const wchar_t* text);
    void SetButtonText(const wchar_t* text);
    void SetAutosizeColumns(bool on);
    unsigned TextFieldColor() const { return m_color; }
    COLORREF TextFieldColour() const;
    CWnd& TextField() { return m_TextField; }
    CMFCButton& Button() { return m_Button; }

    void OnDraw(CDC*) override {}

    Callback m_OnDoppelklick;
    Callback m_OnCheckbox;
    Callback m_OnCombobox;
    Callback m_OnEditDone;
    Callback m_OnHyperlink;

protected:
    CXListView();
    // True for an event the subclass handled itself.
    virtual bool OnListFieldEvent(int row, int column, unsigned kind);

    int OnCreate(LPCREATESTRUCT lpcs);
    void OnSize(UINT nType, int cx, int cy);
    void OnEinstellenKnopf();
    HBRUSH OnCtlColor(CDC* pDC, CWnd* pWnd, UINT nCtlColor);
    LRESULT OnListCheckboxEvent(WPARAM row, LPARAM column) { return RaiseEvent(row, column, Checkbox); }
    LRESULT OnListComboboxEvent(WPARAM row, LPARAM column) { return RaiseEvent(row, column, Combobox); }
    LRESULT OnListEditDoneEvent(WPARAM row, LPARAM column) { return RaiseEvent(row, column, EditDone); }
    LRESULT OnListHyperlinkEvent(WPARAM row, LPARAM column) { return RaiseEvent(row, column, Hyperlink); }
    void OnListeDoppelklick(int row, int column);
    DECLARE_MESSAGE_MAP()

private:
    LRESULT RaiseEvent(WPARAM row, LPARAM column, unsigned kind);
    void LayOutStrip(bool all);

    CXListCtrl m_ListCtrl;
    CStatic m_TextField;
    CMFCButton m_Button;
    bool m_buttonShown = true;
    std::array<CBrush, 7> m_brushes;
    unsigned m_color = 0;
    unsigned m_textHeight = 22;
    unsigned m_buttonWidth = 80;
    bool m_autosize = false;
    CStandaloneFrameUser* m_user = nullptr;
};
