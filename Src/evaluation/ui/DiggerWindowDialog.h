#pragma once
// The mosaic window's settings dialog (modeless): the order of the tree's levels, dragged in a
// list; the test steps, instruments and locations shown; the layout of the mosaic, the values
// shown on tiles and the sensitivity for logarithmic quantities; the error list's sort key and
// sensor column. The options live in the module; the dialog edits them. Main thread only.

#include "dialog-toolkit/ui/Dialog3d.h"
#include "Dunmere/ui/ClavisCtrl.h"

#include "platform/ui/ComboBox.h"
#include "platform/ui/ImageList.h"
#include "platform/ui/ListCtrl.h"

#include "evaluation/VerdanUiExport.h"

class CDiggerWindowModule;

class VERDANUI_EXPORT CDiggerWindowDialog : public CDialog3d {
public:
    static constexpr UINT kTemplateId = 10025;
    enum : int {
        IdOrder = 10079,
        IdSteps = 10024,
        IdInstruments = 10025,
        IdLocations = 10026,
        IdLayoutColumns = 10084,
        IdLayoutRows = 10085,
        IdShownNone = 10088,
        IdShownBad = 10089,
        IdShownAll = 10090,
        IdSensitivity = 10008,
        IdSort = 10020,
        IdSensorColumn = 10076,
        IdApply = 10009
    };

    explicit CDiggerWindowDialog(CDiggerWindowModule& module);
    ~CDiggerWindowDialog() override;

    // Shows the dialog modeless, or brings a shown one to the front with its controls reset.
    void ZeigeDialog();
    // The controls into the options and the module's sets, then a full refresh.
    void Uebernehmen();
    bool Shown() const { return m_shown; }

    // The steps of a drag in the order list, points in screen coordinates.
    void DragStart(int item, CPoint point);
    void DragMove(CPoint point);
    void DragDrop(CPoint point);
    bool Dragging() const { return m_dragged >= 0; }

    CListCtrl& OrderList() { return m_order; }
    CClavisListCtrl& SelectionList(int part);
    CComboBox& SortBox() { return m_sort; }

protected:
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;
    void OnOK() override;
    void OnCancel() override;
    void OnApply();
    void OnBeginDrag(NMHDR* notification, LRESULT* result);
    void OnMouseMove(UINT flags, CPoint point);
    void OnLButtonUp(UINT flags, CPoint point);
    DECLARE_MESSAGE_MAP()

private:
    void EbenenListeFuellen();
    void Close();

    CDiggerWindowModule& m_module;
    bool m_shown = false;
    int m_dragged = -1;
    int m_dropTarget = -1;
    CWnd* m_underCursor = nullptr;
    CImageList m_dragImages;
    CListCtrl m_order;
    CClavisListCtrl m_steps;
    CClavisListCtrl m_instruments;
    CClavisListCtrl m_locations;
    CComboBox m_sort;
    int m_layout = 0;
    int m_valuesShown = 0;
    float m_sensitivity = 10.0f;
    int m_sensorColumn = 0;
};
