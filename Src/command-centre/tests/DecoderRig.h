#pragma once
// A decoder under a root module with a stub command centre that records every flow-control
// command and answers from a table, and a reply sink on the decoder's output wire. Shared by the
// tests, the fuzz target and the benchmark; the seas must exist.

#include "command-centre/decoders/VyrDecoder.h"

#include "module-framework/CommandDispatcher.h"
#include "module-framework/CommandNames.h"
#include "module-framework/LifeCycleClient.h"
#include "module-framework/Module.h"
#include "module-framework/RawDataWires.h"

#include "Bellcove/ResourceSea.h"
#include "Bellcove/SeaBase.h"

#include <functional>
#include <map>
#include <string>
#include <vector>

namespace pluvettest {

// A module made, named and hung below its parent, as the module maker does.
template <class T>
T* AddModule(CModule& parent, wchar_t const* name, wchar_t const* display, T* module = nullptr) {
    if (module == nullptr)
        module = new T;
    module->SetUserIfName(display);
    module->Create(name, &parent);
    parent.AddModule(module);
    return module;
}

// A recorded command as "prefix code text"; no text when it has none or an empty one.
inline std::wstring FlowItem(wchar_t const* prefix, unsigned long code, wchar_t const* text) {
    std::wstring item = prefix + std::to_wstring(code);
    if (text != nullptr && *text != 0)
        item += L" " + std::wstring(text);
    return item;
}

struct FlowCall {
    unsigned long code;
    std::wstring text;
};

// Answers the flow-control command with the result set for its code (0 when none is set).
class StubCentre : public CCommandDispatcherClient {
public:
    long OnCommand(unsigned long code, void const*, wchar_t const* text, void const*) {
        calls.push_back({code, text != nullptr ? text : L""});
        auto const found = results.find(code);
        return found != results.end() ? found->second : 0;
    }
    std::vector<FlowCall> calls;
    std::map<unsigned long, long> results;
};

// Collects the decoder's replies.
class ReplySink : public CSpecialModeClient {
public:
    long OnReply(unsigned long length, void const* data, wchar_t const*, void const*) {
        auto const* text = static_cast<wchar_t const*>(data);
        replies.emplace_back(text != nullptr ? std::wstring(text, length) : std::wstring());
        return 1;
    }
    std::vector<std::wstring> replies;
};

class DecoderRig {
public:
    // `populate` adds modules of its own before the tree is created (dialects below the decoder).
    explicit DecoderRig(std::function<void(DecoderRig&)> const& populate = {}) {
        // Settings that an earlier rig wrote back at its shutdown.
        CSeaBase::ApplicationSea()->Delete(L"Decoder-QuarnModus");
        CSeaBase::ApplicationSea()->Delete(L"Decoder-Verbose");
        root.ConnectCommandDispatcher(&dispatcher);
        root.Create(L"Root", nullptr);
        dispatcher.AddClient(mcAblaufsteuerKommando, &centre, AsCommandHandler(&StubCentre::OnCommand), L"stub",
                             nullptr);
        decoder = Add<CVyrDecoder>(root, L"Decoder", L"Decoder");
        output = Add<CModuleOutputWire>(*decoder, L"CommandOutput", L"Replies");
        sink = Add<ReplySink>(root, L"Sink", L"Sink");
        Add<CModuleInputWire>(*sink, L"Replies", L"Replies");
        if (populate)
            populate(*this);
        dispatcher.ProcessCommand(mcSetSpecialMode, 1, nullptr, mcCreate);
        root.PostCreate();
        dispatcher.ProcessCommand(mcSetSpecialMode, 2, nullptr, mcPostCreate);
        CModuleInputWire::FindAndConnectInWire(sink, AsCommandHandler(&ReplySink::OnReply), L"Replies", nullptr, false);
        dispatcher.ProcessCommand(mcSetSpecialMode, 5, nullptr, mcIdle);
    }
    ~DecoderRig() { dispatcher.ProcessCommand(mcSetSpecialMode, 3, nullptr, mcShutdown); }

    template <class T>
    T* Add(CModule& parent, wchar_t const* name, wchar_t const* display) {
        return AddModule<T>(parent, name, display);
    }

    // The line as a port delivers it; the replies it got.
    std::vector<std::wstring> Line(std::wstring const& line) {
        sink->replies.clear();
        decoder->ProcessSerialCommand(static_cast<unsigned long>(line.size()), nullptr, line.c_str(), nullptr);
        return sink->replies;
    }

    CCommandDispatcher dispatcher;
    CModule root;
    StubCentre centre;
    CVyrDecoder* decoder = nullptr;
    CModuleOutputWire* output = nullptr;
    ReplySink* sink = nullptr;
};

// For the fuzz targets: every code from 1 to 27 answered with the code modulo 3.
inline void AnswerEveryCode(StubCentre& centre) {
    for (unsigned long code = 1; code <= 27; ++code)
        centre.results[code] = static_cast<long>(code % 3);
}

// For the fuzz targets: the bytes as a line of wide characters (the port has decoded them), sent
// to the decoder with the calls and replies of the line before forgotten.
inline std::wstring FuzzLine(DecoderRig& rig, unsigned char const* data, size_t size) {
    std::wstring line;
    for (size_t i = 0; i < size; ++i)
        line += static_cast<wchar_t>(data[i]);
    rig.centre.calls.clear();
    rig.sink->replies.clear();
    rig.decoder->ProcessSerialCommand(static_cast<unsigned long>(line.size()), nullptr, line.c_str(), nullptr);
    return line;
}

}  // namespace pluvettest
