// The window library's side of the curve export module's hook: its plot frame with a plot view,
// its settings dialog and its context-menu entries, registered while the library is loaded.

#include "archive/CurveExportWindows.h"
#include "archive/ExportCurvePicts.h"
#include "archive/CairnelStrings.h"
#include "archive/ui/CairnelUiLibrary.h"
#include "archive/ui/ExportCurvePictsDlg.h"

#include "dialog-toolkit/ui/Dialog3d.h"
#include "dialog-toolkit/ui/StandaloneFrame.h"
#include "plot/ui/Scope.h"
#include "plot/ui/ScopeView.h"

#include "Bellcove/SeaBase.h"

#include "platform/ui/Menu.h"

#include <map>
#include <memory>

namespace {

// Child, visible, overlapped window with caption, system menu, sizing frame, minimise and
// maximise boxes.
constexpr DWORD kPlotFrameStyle = 0x50CF0000;

// Wraps one frame with its plot view. The frame is created on the first ShowFrame and again after
// its window has gone. Everything that draws asks Scope() first and quietly does nothing while
// there is no ready plot.
class CurveExportPlotUi : public cairnel::CurveExportPlot, public CStandaloneFrameUser {
public:
    explicit CurveExportPlotUi(CExportCurvePicts& module) : m_module(module) {}
    ~CurveExportPlotUi() override {
        // The frame is told to forget this object before its window is destroyed; otherwise it
        // would report its end to an object that is already being torn down. There is no delete,
        // since the frame deletes itself with its window.
        if (m_frame != nullptr && m_ready) {
            m_frame->BitteUmNachricht(nullptr);
            m_frame->DestroyWindow();
        }
    }
    CurveExportPlotUi(CurveExportPlotUi const&) = delete;
    CurveExportPlotUi& operator=(CurveExportPlotUi const&) = delete;

    // Returns whether a plot is available, not whether it is visible. A first ShowFrame(false)
    // still builds the frame and returns true with the window hidden, so curves can be drawn and
    // exported without showing it.
    bool ShowFrame(bool show) override {
        if (m_ready && m_view != nullptr) {
            if (show) {
                m_frame->ShowWindow(SW_SHOW);
                m_frame->BringWindowToTop();
            } else {
                m_frame->ShowWindow(SW_HIDE);
            }
            PumpPaint();
            return true;
        }
        return MakeFrame(show);
    }
    void HideFrame() override {
        if (m_ready && m_frame != nullptr)
            m_frame->ShowWindow(SW_HIDE);
    }
    void RemoveAllCurves() override {
        if (CnScope* scope = Scope())
            scope->AlleKurvenAbmelden();
    }
    void AddCurve(CVisDataItem const* item, unsigned colour) override {
        if (CnScope* scope = Scope())
            scope->NeueKurveAnmelden(item, false, colour, 0, -1);
    }
    void Autoscale(int axes) override {
        if (CnScope* scope = Scope())
            scope->AutoscaleAusfuehren(axes, -1);
    }
    void SetScaling(int axis, double minimum, double maximum) override {
        if (CnScope* scope = Scope())
            scope->SkalierungSetzen(axis, minimum, maximum);
    }
    void SetPrintTexts(CString const& title, CString const& text1, CString const& text2) override {
        if (CnScope* scope = Scope())
            scope->DruckTexteSetzen(title, text1, text2);
    }
    void SetPrintTimestamp(CString const& text) override {
        if (CnScope* scope = Scope())
            scope->DruckZeitstempelSetzen(text);
    }
    void PumpPaint() override { CDialog3d::PumpPaintMessages(true); }
    bool ExportPicture(CString const& path, CString& error, int sizePercent) override {
        CnScope* scope = Scope();
        if (scope == nullptr) {
            // Only the case without a plot is worded here; for other failures the scope receives
            // the same error string.
            error = CairnelLoadString(cairnel_text::NoPlotWindow);
            return false;
        }
        return scope->GrafikExport(path, error, sizePercent);
    }
    void ExportHtml(CUnicodeFile& file) override {
        if (CnScope* scope = Scope())
            scope->ExcelHtmlExport(file, -1, 1);
    }

    // Called when the frame goes away, for instance because the user closes it. Readiness drops
    // first, so Scope() already yields null during the base call. With both pointers cleared, the
    // next ShowFrame makes a new frame.
    void BeiFrameAbleben() override {
        m_ready = false;
        CStandaloneFrameUser::BeiFrameAbleben();
        m_view = nullptr;
        m_frame = nullptr;
    }

    CnScope* Scope() const { return m_ready && m_view != nullptr ? m_view->DasScope() : nullptr; }

private:
    // Builds the frame, loads the scope's settings and sets m_ready as the last step, so a partly
    // built plot is not handed out by Scope().
    bool MakeFrame(bool show) {
        m_frame = new CStandaloneFrameWnd;  // deletes itself with its window
        m_frame->BitteUmNachricht(this);
        if (!m_frame->Erzeugen(m_module.UserIfName(), RUNTIME_CLASS(CnScopeView), kPlotFrameStyle)) {
            // The frame object went with its failed window.
            m_frame = nullptr;
            m_view = nullptr;
            return false;
        }
        m_view = dynamic_cast<CnScopeView*>(m_frame->GetActiveView());
        if (m_view == nullptr)
            return false;
        // Taken from the view directly, because Scope() returns null until m_ready is set.
        CnScope* scope = m_view->DasScope();
        // The module's name is the key for the stored settings, so each module name has its own.
        scope->EinstellungenLaden(CSeaBase::PreferenceSea(), m_module.Name());
        scope->BesitzerAbsXAchseMoeglich(true);
        // The window style includes visible, so pending painting is done while the window is still
        // on screen; hiding follows only after that.
        PumpPaint();
        if (!show)
            m_frame->ShowWindow(SW_HIDE);
        m_ready = true;
        return true;
    }

    CExportCurvePicts& m_module;
    CStandaloneFrameWnd* m_frame = nullptr;
    CnScopeView* m_view = nullptr;
    bool m_ready = false;
};

class CurveExportWindowsUi : public cairnel::CurveExportWindows {
public:
    std::unique_ptr<cairnel::CurveExportPlot> MakePlot(CExportCurvePicts& module) override {
        return std::make_unique<CurveExportPlotUi>(module);
    }
    // One dialog per module, made on first use and kept for later openings. The index operator
    // adds an empty entry that is filled right away.
    void OpenSettings(CExportCurvePicts& module) override {
        auto& dialog = m_dialogs[&module];
        if (!dialog)
            dialog = std::make_unique<CExportCurvePictsDlg>(module);
        dialog->Open();
    }
    // The map is keyed by address and the dialog holds a reference to its module, so this must run
    // before the module dies. Erasing the entry also destroys an open settings window.
    void ForgetModule(CExportCurvePicts const& module) override { m_dialogs.erase(&module); }
    unsigned MenuBase(CMenu* menu) override { return menu->GetMenuItemID(0); }
    // A negative position appends; any other replaces the entry at that place. Position 2 with
    // checked set rewrites the third entry and ticks it.
    void SetMenuEntry(CMenu* menu, int position, unsigned id, CString const& text, bool checked) override {
        const UINT flags = MF_STRING | (checked ? MF_CHECKED : 0u);
        if (position < 0)
            menu->AppendMenu(flags, id, text);
        else
            menu->ModifyMenu(static_cast<UINT>(position), MF_BYPOSITION | flags, id, text);
    }

    CExportCurvePictsDlg* Dialog(CExportCurvePicts const& module) const {
        // Uses find, as a lookup must not leave an empty entry in the map.
        const auto found = m_dialogs.find(&module);
        return found != m_dialogs.end() ? found->second.get() : nullptr;
    }

private:
    std::map<CExportCurvePicts const*, std::unique_ptr<CExportCurvePictsDlg>> m_dialogs;
};

class CurveExportWindowsRegistration {
public:
    CurveExportWindowsRegistration() { cairnel::RegisterCurveExportWindows(&m_windows); }
    ~CurveExportWindowsRegistration() {
        // Clears the hook only if it still points here, so a later registration stays in force.
        // This happens before m_windows and its dialogs are destroyed.
        if (cairnel::GetCurveExportWindows() == &m_windows)
            cairnel::RegisterCurveExportWindows(nullptr);
    }
    CurveExportWindowsRegistration(CurveExportWindowsRegistration const&) = delete;
    CurveExportWindowsRegistration& operator=(CurveExportWindowsRegistration const&) = delete;

    CurveExportWindowsUi m_windows;
} g_curveExportWindows;

}  // namespace

CExportCurvePictsDlg* CExportCurvePictsDlg::Of(CExportCurvePicts const& module) {
    return g_curveExportWindows.m_windows.Dialog(module);
}

CnScope* cairnelui::CurveExportScope(cairnel::CurveExportPlot const* plot) {
    // A null plot, or one of another class, gives a null result from the cast and so no scope.
    auto const* ui = dynamic_cast<CurveExportPlotUi const*>(plot);
    return ui != nullptr ? ui->Scope() : nullptr;
}
