// The test course's window: a stand-alone frame of the main frame holding the tile view, one
// per test-course module, through the module's window hook.

#include "display-modules/ui/CourseWindow.h"

#include "display-modules/course/TestVerlaufsModul.h"
#include "display-modules/ui/CourseOptionsDialog.h"
#include "display-modules/ui/SchogettenView.h"

#include "dialog-toolkit/ui/FensterManager.h"
#include "dialog-toolkit/ui/FrameRecords.h"
#include "dialog-toolkit/ui/StandaloneFrame.h"

#include "platform/core/HookRegistration.h"
#include "platform/ui/Window.h"

#include <memory>

namespace {

// Child, visible, overlapped window.
constexpr DWORD kCourseFrameStyle = 0x50CF0000;

// Stands between the module and the view, so that the module can keep one pointer while windows
// come and go. Without a view its calls do nothing.
class CourseViewPort : public panoret::CourseView {
public:
    void TakeSettings(bool colourByGroup, CString const& fontName, int fontSize) override {
        if (view != nullptr)
            view->TakeSettings(colourByGroup, fontName, fontSize);
    }
    void Invalidate() override {
        if (view != nullptr && view->GetSafeHwnd() != nullptr)
            view->Invalidate(TRUE);
    }
    // Asks only for the current column to be redrawn, where Invalidate asks for the whole view.
    void Update() override {
        if (view != nullptr)
            view->InvalidateCurrentColumn();
    }
    CSchogettenView* view = nullptr;
};

struct CourseWindowRecord;

// Hears the frame's end and tells the module while the view is still there.
class CourseFrameUser : public CStandaloneFrameUser {
public:
    CourseFrameUser(CTestVerlaufsModul& module, CourseWindowRecord& record) : m_module(module), m_record(record) {}
    void BeiFrameAbleben() override;
    void MenueKommando(int number) override { m_module.MenueKommando(number); }

private:
    CTestVerlaufsModul& m_module;
    CourseWindowRecord& m_record;
};

// Everything kept for one module. The frame user holds a reference to its record, so a record must
// stay at its address and must not be copied or moved.
struct CourseWindowRecord {
    // The record hands itself out while still under construction; that works because the user
    // merely stores the reference.
    explicit CourseWindowRecord(CTestVerlaufsModul& module) : user(module, *this) {}
    // Both conditions count: a frame was fully opened, and the user has not been told of its end.
    bool Alive() const { return frame != nullptr && user.FrameLebt(); }
    // Drops the two borrowed pointers without destroying anything; the options dialog stays.
    void Detach() {
        frame = nullptr;
        port.view = nullptr;
    }
    CourseFrameUser user;
    CStandaloneFrameWnd* frame = nullptr;
    CourseViewPort port;
    // Belongs to the record and not to the window, so the dialog can be used with the course
    // window closed.
    std::unique_ptr<CTestVerlaufsOptDlg> options;
};

void CourseFrameUser::BeiFrameAbleben() {
    CStandaloneFrameUser::BeiFrameAbleben();
    // The frame pointer is set only at the very end of a successful Open. If a frame dies before
    // that, the module hears nothing, as it was never given a view.
    if (m_record.frame != nullptr)
        m_module.BeiFrameAbleben();
    // Cleared only after the module has been told, so that the module can still reach the view
    // through the port during its own handling.
    m_record.frame = nullptr;
    m_record.port.view = nullptr;
}

class PanoretCourseWindows : public panoret::CourseWindows {
public:
    // Returns the port of the module's window, or null if no window or no fitting view came about.
    // For a window already open the title is ignored.
    panoret::CourseView* Open(CTestVerlaufsModul& module, CString const& title) override {
        CourseWindowRecord& record = m_records.Get(module);
        if (record.Alive())
            return &record.port;
        auto* frame = new CStandaloneFrameWnd;  // deletes itself with its window
        // Registered before the window is created, so that the user follows the frame from its
        // beginning.
        frame->BitteUmNachricht(&record.user);
        if (!frame->Erzeugen(title, RUNTIME_CLASS(CSchogettenView), kCourseFrameStyle)) {
            record.frame = nullptr;
            return nullptr;
        }
        auto* view = dynamic_cast<CSchogettenView*>(frame->GetActiveView());
        if (view == nullptr) {
            // The user is signed off first, so the destruction of this unusable frame is not
            // reported to it.
            frame->BitteUmNachricht(nullptr);
            frame->DestroyWindow();
            return nullptr;
        }
        // The view gets its module before the port makes it reachable for calls.
        view->SetModule(&module);
        record.frame = frame;
        record.port.view = view;
        return &record.port;
    }

    void BringToFront(CTestVerlaufsModul& module) override { m_records.BringToFront(module); }
    void Close(CTestVerlaufsModul& module) override { m_records.Close(module); }
    void SavePosition(CTestVerlaufsModul& module) override { m_records.SavePosition(module); }
    void LoadPosition(CTestVerlaufsModul& module) override { m_records.LoadPosition(module); }

    bool NowExit() const override { return CFensterManager::NowExit(); }

    void SetCheck(CCmdUI* command, bool checked) override {
        if (command != nullptr)
            command->SetCheck(checked ? 1 : 0);
    }

    void AddMenuItems(CMenu* menu, CString const& display, CString const& settings) override {
        if (menu == nullptr)
            return;
        // Read before the insertion, which puts a new item at position 0. The two ids follow on
        // from the first item's: if that is 100, the display item on top gets 101 and the settings
        // item at the end 102. An empty menu gives 1 and 2.
        UINT const first = menu->GetMenuItemCount() > 0 ? menu->GetMenuItemID(0) : 0;
        menu->InsertMenu(0, MF_BYPOSITION | MF_STRING, first + 1, display);
        menu->AppendMenu(MF_STRING, first + 2, settings);
    }

    void ShowOptions(CTestVerlaufsModul& module) override {
        CourseWindowRecord& record = m_records.Get(module);
        // The dialog is created at the first request and then reused, whether or not its window is
        // open at the time.
        if (!record.options)
            record.options = std::make_unique<CTestVerlaufsOptDlg>(module);
        record.options->ShowDialog();
    }

    CTestVerlaufsOptDlg* Options(CTestVerlaufsModul const& module) const {
        // Found yields null for a module without a record, and asking for the dialog does not
        // create one.
        CourseWindowRecord* record = m_records.Found(module);
        return record != nullptr ? record->options.get() : nullptr;
    }

    // The frame user and the options dialog in a record hold references to the module, so the
    // record must not be used once the module is gone.
    void Forget(CTestVerlaufsModul const& module) override { m_records.Forget(module); }

    CStandaloneFrameWnd* Frame(CTestVerlaufsModul const& module) const {
        CourseWindowRecord* record = m_records.Live(module);
        return record != nullptr ? record->frame : nullptr;
    }

private:
    using Records = facetta::FrameRecords<CTestVerlaufsModul, CourseWindowRecord>;
    Records m_records;
};

// Creates the hook object and registers it for the module side. The functions below reach this
// same object through Hook().
platform::HookRegistration<
    PanoretCourseWindows,
    platform::HookFunctions<panoret::CourseWindows, panoret::RegisterCourseWindows, panoret::GetCourseWindows>>
    g_courseWindowsRegistration;

}  // namespace

namespace panoretui {

CStandaloneFrameWnd* CourseFrame(CTestVerlaufsModul const& module) {
    return g_courseWindowsRegistration.Hook().Frame(module);
}

CTestVerlaufsOptDlg* CourseOptionsDialog(CTestVerlaufsModul const& module) {
    return g_courseWindowsRegistration.Hook().Options(module);
}

CSchogettenView* CourseViewOf(CTestVerlaufsModul const& module) {
    CStandaloneFrameWnd* frame = CourseFrame(module);
    // Takes the view from the frame itself and not from the port; a closed window or an active
    // view of another class gives null.
    return frame != nullptr ? dynamic_cast<CSchogettenView*>(frame->GetActiveView()) : nullptr;
}

}  // namespace panoretui
