#pragma once
// The windows of modules that show themselves in a standalone frame, one
// record per module (its frame user, frame and view), with the frame calls every such window
// makes. A record gives `frame`, `Alive()` (its frame and view exist) and `Detach()` (forgets
// frame and view). Main thread only.

#include "dialog-toolkit/ui/StandaloneFrame.h"

#include <map>
#include <memory>

namespace facetta {

template <class Module, class Record>
class FrameRecords {
public:
    Record* Found(Module const& module) const {
        auto const found = m_records.find(&module);
        return found == m_records.end() ? nullptr : found->second.get();
    }
    // The record of an open window, else null.
    Record* Live(Module const& module) const {
        Record* record = Found(module);
        return record != nullptr && record->Alive() ? record : nullptr;
    }
    Record& Get(Module& module) {
        auto& record = m_records[&module];
        if (!record)
            record = std::make_unique<Record>(module);
        return *record;
    }
    bool IsOpen(Module const& module) const { return Live(module) != nullptr; }
    void BringToFront(Module const& module) const {
        if (Record* record = Live(module))
            record->frame->BringWindowToTop();
    }
    void Close(Module const& module) const {
        if (Record* record = Live(module))
            record->frame->DestroyWindow();
    }
    void SavePosition(Module const& module) const {
        if (Record* record = Live(module))
            record->frame->FensterpositionSpeichern();
    }
    void LoadPosition(Module const& module) const {
        if (Record* record = Live(module))
            record->frame->FensterpositionLaden();
    }
    // The module goes first: its frame no longer reports to it and closes.
    void Forget(Module const& module) {
        auto const found = m_records.find(&module);
        if (found == m_records.end())
            return;
        Record& record = *found->second;
        if (record.Alive()) {
            CStandaloneFrameWnd* frame = record.frame;
            frame->BitteUmNachricht(nullptr);
            record.Detach();
            frame->DestroyWindow();
        }
        m_records.erase(found);
    }

private:
    std::map<Module const*, std::unique_ptr<Record>> m_records;
};

}  // namespace facetta
