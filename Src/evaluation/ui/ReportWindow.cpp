// The report window module's window side: a standalone frame with the printable report view of
// the result views, fed with the module's header, result line and table, through the evaluation
// library's report hook.

#include "evaluation/ui/ReportWindow.h"

#include "evaluation/ReportWindowModule.h"

#include "dialog-toolkit/FensterManager.h"
#include "Bellcove/PrWin.h"
#include "result-views/BerichtsView.h"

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
    explicit ReportWindowRecord(CReportWindowModule& module) : user(module, *this) {}
    ReportFrameUser user;
    CStandaloneFrameWnd* frame = nullptr;
    CBerichtsView* view = nullptr;
    // The view's copy of the module's table.
    std::vector<CBerichtsView::Tabellenzeile_t> lines;
    CBerichtsView::Tabelle table;
};

void ReportFrameUser::BeiFrameAbleben() {
    CStandaloneFrameUser::BeiFrameAbleben();
    // The module takes the view's font size while the view is still there.
    m_module.BeiFrameAbleben();
    m_record.frame = nullptr;
    m_record.view = nullptr;
}

class VerdanUiReportWindows : public verdan::ReportWindows {
public:
    bool Open(CReportWindowModule& module) override {
        ReportWindowRecord& record = Record(module);
        if (Alive(record))
            return true;
        auto* frame = new CStandaloneFrameWnd;  // deletes itself with its window
        frame->BitteUmNachricht(&record.user);
        if (!frame->Erzeugen(module.UserIfName(), RUNTIME_CLASS(CBerichtsView), kReportFrameStyle))
            return false;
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

    bool IsOpen(CReportWindowModule const& module) const override {
        ReportWindowRecord const* record = Found(module);
        return record != nullptr && Alive(*record);
    }

    void BringToFront(CReportWindowModule& module) override {
        if (ReportWindowRecord* record = Live(module))
            record->frame->BringWindowToTop();
    }

    void Close(CReportWindowModule& module) override {
        if (ReportWindowRecord* record = Live(module))
            record->frame->DestroyWindow();
    }

    void Show(CReportWindowModule& module) override {
        ReportWindowRecord* record = Live(module);
        if (record == nullptr)
            return;
        record->table.clear();
        record->lines.clear();
        record->lines.reserve(module.ReportTable().size());
        for (verdan::ReportLine const* line : module.ReportTable())
            record->lines.push_back({line->code, line->text, line->value, line->limit, line->mean, line->position,
                                     line->specification, line->stepLine, line->colour});
        for (CBerichtsView::Tabellenzeile_t& line : record->lines)
            record->table.push_back(&line);
        CBerichtsView& view = *record->view;
        view.KopfzeileSetzen(module.Platform(), module.Type(), module.BaseType(), module.Serial(), module.InsertTime());
        view.ErgebnisZeileSetzen(module.VerdictText(), module.ResultColour());
        view.NeuDarstellen();
    }

    void ApplyFont(CReportWindowModule& module) override {
        if (ReportWindowRecord* record = Live(module)) {
            record->view->SchriftgroesseSetzen(module.Options().fontSize);
            record->view->SchriftartSetzen(module.Options().fontName);
        }
    }

    void ReloadTexts(CReportWindowModule& module) override {
        if (ReportWindowRecord* record = Live(module))
            record->view->TexteNeuLaden();
    }

    int ViewFontSize(CReportWindowModule const& module) const override {
        ReportWindowRecord const* record = Found(module);
        return record != nullptr && record->view != nullptr ? record->view->Schriftgroesse() : -1;
    }

    bool Print(CReportWindowModule& module, bool blackAndWhite) override {
        ReportWindowRecord* record = Live(module);
        if (record == nullptr)
            return false;
        HDC const printer = platform::ui::CreateDefaultPrinterDC(0);
        if (printer == nullptr)
            return false;
        ::DeleteDC(printer);
        Show(module);
        record->view->DruckenInSchwarzweiss(blackAndWhite);
        record->view->Ausdrucken();
        return true;
    }

    // The options dialog is not part of this window library yet: the operator is told so.
    void ShowOptions(CReportWindowModule& module) override {
        PrWin::Output(PrWin::CatInternal, PrWin::StyleWarning, L"%s: the options dialog is not available.\n",
                      static_cast<wchar_t const*>(module.Name()));
    }

    void SavePosition(CReportWindowModule& module) override {
        if (ReportWindowRecord* record = Live(module))
            record->frame->FensterpositionSpeichern();
    }

    void LoadPosition(CReportWindowModule& module) override {
        if (ReportWindowRecord* record = Live(module))
            record->frame->FensterpositionLaden();
    }

    void SetCheck(CCmdUI* command, bool checked) override {
        if (command != nullptr)
            command->SetCheck(checked ? 1 : 0);
    }

    bool NowExit() const override { return CFensterManager::NowExit(); }

    void Forget(CReportWindowModule const& module) override {
        auto const found = m_windows.find(&module);
        if (found == m_windows.end())
            return;
        ReportWindowRecord& record = *found->second;
        if (Alive(record)) {
            CStandaloneFrameWnd* frame = record.frame;
            frame->BitteUmNachricht(nullptr);
            record.frame = nullptr;
            record.view = nullptr;
            frame->DestroyWindow();
        }
        m_windows.erase(found);
    }

    ReportWindowRecord* Found(CReportWindowModule const& module) const {
        auto const found = m_windows.find(&module);
        return found == m_windows.end() ? nullptr : found->second.get();
    }

    ReportWindowRecord* Live(CReportWindowModule const& module) const {
        ReportWindowRecord* record = Found(module);
        return record != nullptr && Alive(*record) ? record : nullptr;
    }

private:
    static bool Alive(ReportWindowRecord const& record) {
        return record.frame != nullptr && record.view != nullptr && record.user.FrameLebt();
    }

    ReportWindowRecord& Record(CReportWindowModule& module) {
        auto& record = m_windows[&module];
        if (!record)
            record = std::make_unique<ReportWindowRecord>(module);
        return *record;
    }

    std::map<CReportWindowModule const*, std::unique_ptr<ReportWindowRecord>> m_windows;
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

CBerichtsView* ReportView(CReportWindowModule const& module) {
    ReportWindowRecord* record = g_reportWindowsRegistration.Hook().Live(module);
    return record != nullptr ? record->view : nullptr;
}

}  // namespace verdanui
