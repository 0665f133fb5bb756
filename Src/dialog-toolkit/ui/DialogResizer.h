#pragma once
// Moves and stretches a dialog's registered child controls when the dialog's size changes:
// each child keeps its rectangle at the dialog's initial size and four factors, in
// ten-thousandths of the growth, for its left, top, right and bottom edges. Enforces the initial
// size as the minimum and can fix one dimension. With a settings key it stores the dialog's
// window rectangle in the preference sea. Used on the dialog's thread only.

#include "dialog-toolkit/ui/Edges.h"

#include "platform/core/CString.h"
#include "platform/core/Geometry.h"

#include <map>
#include "dialog-toolkit/FacettaExport.h"

class CWnd;
struct tagMINMAXINFO;

class FACETTA_EXPORT CDialogResizer {
public:
    // Bit 1: width may grow; bit 2: height may grow.
    enum resize_dims_t {
        RESIZE_NONE = 0,
        RESIZE_WIDTH = 1,
        RESIZE_HEIGHT = 2,
        RESIZE_BOTH = 3
    };

    CDialogResizer(CWnd& dialog, const CString& settingsKey);
    // Stores the current rectangle under the key (nothing with an empty key).
    ~CDialogResizer();
    CDialogResizer(const CDialogResizer&) = delete;
    CDialogResizer& operator=(const CDialogResizer&) = delete;

    // Registers a child (a second registration replaces the first). Without an initial
    // rectangle the child's current one (client coordinates of its parent) is taken.
    void PositionChild(int id, const CEdges& edges, const CRect* initial = nullptr);
    void PositionChild(HWND child, const CEdges& edges, const CRect* initial = nullptr);
    void PositionChild(int id, const CRect& factors, const CRect* initial = nullptr);
    void PositionChild(HWND child, const CRect& factors, const CRect* initial = nullptr);
    // Shifts a registered child's initial rectangle by the offset and grows its right and bottom;
    // an unregistered control is ignored.
    void RepositionChild(int id, CSize offset = CSize(0, 0), CSize growth = CSize(0, 0), bool scaled = false);

    void OnSize();
    void OnGetMinMaxInfo(tagMINMAXINFO* info, resize_dims_t dims) const;
    void RestoreStoredPosition();

    // The four factors of an anchor mask (left, top, right, bottom of the rectangle).
    static CRect FactorsOf(const CEdges& edges);
    const CRect& InitialRect() const { return m_initial; }
    const CRect& CurrentRect() const { return m_current; }

private:
    struct Child {
        HWND hwnd = nullptr;
        CRect initial;
        CRect factors;
    };

    void Store() const;

    std::map<HWND, Child> m_children;
    CRect m_initial;
    // The client area's size at the start: the children grow with it (the frame around it may
    // change, as when a window manager decorates the shown window).
    CSize m_initialClient;
    CRect m_current;
    CString m_key;
    HWND m_dialog = nullptr;
};
