// The report window module's window side: a standalone frame with the printable report view of
// the result views, fed with the module's header, result line and table, through the evaluation
// library's report hook.

#include "evaluation/ui/ReportWindow.h"

#include "evaluation/ReportWindowModule.h"
#include "dialog-toolkit/ui/FrameRecords.h"
#include "evaluation/ui/ReportWindowDialog.h"

#include "dialog-toolkit/ui/FensterManager.h"
#include "result-views/ui/BerichtsView.h"

#include "platform/core/HookRegistration.h"
#include "platform/ui/ViewPrinting.h"

#include <map>
#include <memory>
#include <vector>

namespace {

constexpr DWORD kReportFrameStyle = 0x50CF0000;

struct ReportWindowRecord;

class ReportFrameUser : public CStandaloneFrameUser {
public:
    ReportFrameUser(CReportWindowModule& module, ReportWindowRecord& record) : m_module(module), m_record(record) {}
    void BeiFrameAbleben() override;
    void MenueKommando(int number) override { m_module.MenueKommando(number); }

private:
    CReportWindowModule& m_module;
    ReportWindowRecord& m_record;
};

struct ReportWindowRecord {
    // The user keeps a reference to this record, so the record has to stay at one address; a
    // copied or moved record would carry a user still tied to the old one.
    explicit ReportWindowRecord(CReportWindowModule& module) : user(module, *this) {}
    ReportFrameUser user;
    CStandaloneFrameWnd* frame = nullptr;
    CBerichtsView* view = nullptr;
    // Open fills the pointers once the window exists and Detach clears them, so a record whose
    // frame could not be made counts as not alive.
    bool Alive() const { return frame != nullptr && view != nullptr && user.FrameLebt(); }
    void Detach() {
        frame = nullptr;
        view = nullptr;
    }
    // The view's copy of the module's table.
    std::vector<CBerichtsView::Tabellenzeile_t> lines;
    // Holds pointers into lines, so lines must not grow or be refilled without rebuilding this
    // table too.
    CBerichtsView::Tabelle table;
};

// The order matters: the base class hears of the frame's end, the module may still ask for the
// font size through ViewFontSize, and then the record drops its pointers. Detaching earlier would
// make that query answer -1.
void ReportFrameUser::BeiFrameAbleben() {
    CStandaloneFrameUser::BeiFrameAbleben();
    // The module takes the view's font size while the view is still there.
    m_module.BeiFrameAbleben();
    m_record.Detach();
}

class VerdanUiReportWindows : public verdan::ReportWindows {
public:
    // A live window is left as it is and counts as success. Otherwise a new frame is made, its
    // view is tied to the record's table and frame user, and the font is set; the rows come later,
    // with Show.
    bool Open(CReportWindowModule& module) override {
        ReportWindowRecord& record = m_records.Get(module);
        if (record.Alive())
            return true;
        auto* frame = new CStandaloneFrameWnd;  // deletes itself with its window
        frame->BitteUmNachricht(&record.user);
        if (!frame->Erzeugen(module.UserIfName(), RUNTIME_CLASS(CBerichtsView), kReportFrameStyle))
            return false;
        // Reached after a successful creation; after a failure above, the record keeps its null
        // pointers and the next Open tries again.
        record.frame = frame;
        record.view = dynamic_cast<CBerichtsView*>(frame->GetActiveView());
        if (record.view == nullptr) {
            Close(module);
            return false;
        }
        record.view->TabelleAnbinden(&record.table);
        record.view->BenutzerAnbinden(&record.user);
        ApplyFont(module);
        return true;
    }

    bool IsOpen(CReportWindowModule const& module) const override { return m_records.IsOpen(module); }

    void BringToFront(CReportWindowModule& module) override { m_records.BringToFront(module); }

    void Close(CReportWindowModule& module) override { m_records.Close(module); }

    void Show(CReportWindowModule& module) override {
        ReportWindowRecord* record = m_records.Live(module);
        if (record == nullptr)
            return;
        // The pointer table is emptied before the rows it points to. The view was given the
        // table's address in Open, so refilling it in place is enough and nothing is bound again.
        record->table.clear();
        record->lines.clear();
        record->lines.reserve(module.ReportTable().size());
        for (verdan::ReportLine const* line : module.ReportTable())
            record->lines.push_back({line->code, line->text, line->value, line->limit, line->mean, line->position,
                                     line->specification, line->stepLine, line->colour});
        // A second loop takes the addresses once lines has its final size, since a growing vector
        // can move its elements and leave earlier pointers dangling.
        for (CBerichtsView::Tabellenzeile_t& line : record->lines)
            record->table.push_back(&line);
        CBerichtsView& view = *record->view;
        view.KopfzeileSetzen(module.Platform(), module.Type(), module.BaseType(), module.Serial(), module.InsertTime());
        view.ErgebnisZeileSetzen(module.VerdictText(), module.ResultColour());
        view.NeuDarstellen();
    }

    void ApplyFont(CReportWindowModule& module) override {
        if (ReportWindowRecord* record = m_records.Live(module)) {
            record->view->SchriftgroesseSetzen(module.Options().fontSize);
            record->view->SchriftartSetzen(module.Options().fontName);
        }
    }

    void ReloadTexts(CReportWindowModule& module) override {
        if (ReportWindowRecord* record = m_records.Live(module))
            record->view->TexteNeuLaden();
    }

    // Looks at the view pointer instead of asking for a live record, so the size can be read until
    // Detach clears it; -1 means that there is no view.
    int ViewFontSize(CReportWindowModule const& module) const override {
        ReportWindowRecord const* record = m_records.Found(module);
        return record != nullptr && record->view != nullptr ? record->view->Schriftgroesse() : -1;
    }

    bool Print(CReportWindowModule& module, bool blackAndWhite) override {
        ReportWindowRecord* record = m_records.Live(module);
        if (record == nullptr)
            return false;
        // This device context serves as a test for a default printer and is deleted unused;
        // without one, printing ends here with false.
        HDC const printer = platform::ui::CreateDefaultPrinterDC(0);
        if (printer == nullptr)
            return false;
        ::DeleteDC(printer);
        // Refills the view so that the print shows the module's current table. The colour mode has
        // to be in place before Ausdrucken starts.
        Show(module);
        record->view->DruckenInSchwarzweiss(blackAndWhite);
        record->view->Ausdrucken();
        return true;
    }

    // The dialog object is made at the first call and reused after that; closing its window does
    // not remove it from the map.
    void ShowOptions(CReportWindowModule& module) override {
        auto& dialog = m_dialogs[&module];
        if (!dialog)
            dialog = std::make_unique<CReportWindowDialog>(module);
        dialog->ZeigeDialog();
    }

    CReportWindowDialog* Dialog(CReportWindowModule const& module) const {
        auto const found = m_dialogs.find(&module);
        return found == m_dialogs.end() ? nullptr : found->second.get();
    }

    void SavePosition(CReportWindowModule& module) override { m_records.SavePosition(module); }

    void LoadPosition(CReportWindowModule& module) override { m_records.LoadPosition(module); }

    void SetCheck(CCmdUI* command, bool checked) override {
        if (command != nullptr)
            command->SetCheck(checked ? 1 : 0);
    }

    bool NowExit() const override { return CFensterManager::NowExit(); }

    // The dialog refers to the module, so its entry has to go before the module does; erasing it
    // also destroys a window that is still open.
    void Forget(CReportWindowModule const& module) override {
        m_dialogs.erase(&module);
        m_records.Forget(module);
    }

    ReportWindowRecord* Live(CReportWindowModule const& module) const { return m_records.Live(module); }

private:
    facetta::FrameRecords<CReportWindowModule, ReportWindowRecord> m_records;
    // Keyed by the module's address, so an entry left behind would be found again by a later
    // module at the same address.
    std::map<CReportWindowModule const*, std::unique_ptr<CReportWindowDialog>> m_dialogs;
};

platform::HookRegistration<
    VerdanUiReportWindows,
    platform::HookFunctions<verdan::ReportWindows, verdan::RegisterReportWindows, verdan::GetReportWindows>>
    g_reportWindowsRegistration;

}  // namespace

namespace verdanui {

CStandaloneFrameWnd* ReportFrame(CReportWindowModule const& module) {
    ReportWindowRecord* record = g_reportWindowsRegistration.Hook().Live(module);
    return record != nullptr ? record->frame : nullptr;
}

CReportWindowDialog* ReportOptionsDialog(CReportWindowModule const& module) {
    return g_reportWindowsRegistration.Hook().Dialog(module);
}

CBerichtsView* ReportView(CReportWindowModule const& module) {
    ReportWindowRecord* record = g_reportWindowsRegistration.Hook().Live(module);
    return record != nullptr ? record->view : nullptr;
}

}  // namespace verdanui
