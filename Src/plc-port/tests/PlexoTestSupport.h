#pragma once
// What the library's tests share: memory-only seas, pseudo-terminal pairs, Python peers, a
// recording decoder module wired to a port, and a small module tree around them.

#include "SeaTestSupport.h"

#include "module-framework/CommandDispatcher.h"
#include "module-framework/Module.h"
#include "module-framework/WiredModule.h"

#include "platform/core/CString.h"

#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace plexotest {

// The full name of a fixture file in testdata.
std::string Fixture(char const* name);
std::string Hex(std::string const& bytes);
std::string Unhex(std::string const& hex);
// A peer's steps as an argument: "@" and a file that holds them (they may exceed the command line).
std::string StepsArgument(std::string const& steps);
// The translator's "Dictionary" sea from these lines, in a file of a temporary folder of the
// process: the translator finds it open and writes no file of its own.
void OpenDictionary(std::vector<std::string> const& lines);

// A pseudo-terminal pair; the slave side stays open so the line never hangs up, and port
// `port` maps to it through the application sea.
class PtyPair {
public:
    explicit PtyPair(int port);
    ~PtyPair();
    int Master() const { return m_master; }
    int Slave() const { return m_slave; }
    std::string const& SlavePath() const { return m_path; }
    // Everything the port sent that arrives within the time.
    std::string ReadMaster(int milliseconds);

private:
    int m_master = -1;
    int m_slave = -1;
    std::string m_path;
};

// A Python script run with arguments; its standard output is collected on a thread of its own.
class PythonPeer {
public:
    PythonPeer(std::string const& script, std::vector<std::string> const& arguments);
    ~PythonPeer();
    bool Finished() const;
    // The standard output so far.
    std::string Output() const;
    // Waits for the end; the whole standard output.
    std::string Wait();
    int ExitCode() const { return m_exitCode; }

private:
    int m_pid = -1;
    int m_exitCode = -1;
    std::thread m_reader;
    mutable std::mutex m_lock;
    std::string m_output;
    bool m_done = false;
};

// Stands in for the protocol decoder: records every line that reaches its input wire "In" and
// answers through its output wire "Out".
class RecordingDecoder : public CWiredModule {
public:
    RecordingDecoder();
    long OnLine(unsigned long length, void const* data, wchar_t const* text, void const* context);
    void Answer(wchar_t const* text);
    std::vector<std::wstring> Lines() const;
    std::vector<unsigned long> Lengths() const;
    std::vector<std::thread::id> Threads() const;
    std::size_t Count() const;

private:
    mutable std::mutex m_lock;
    std::vector<std::wstring> m_lines;
    std::vector<unsigned long> m_lengths;
    std::vector<std::thread::id> m_threads;
};

// A root with its dispatcher; modules are added under it and the tree is started by the
// life-cycle codes the framework sends.
class Tree {
public:
    Tree();
    ~Tree();
    template <class T>
    T* Add(CModule& parent, wchar_t const* name, wchar_t const* display, T* module = nullptr) {
        if (module == nullptr)
            module = new T;
        module->SetUserIfName(display);
        module->Create(name, &parent);
        parent.AddModule(module);
        return module;
    }
    // A port module "name" with the wires "Output" (display "Lines") and "Input" (display
    // "Answers"), and a decoder "Decoder" wired to them.
    template <class Port>
    Port* AddPortWithDecoder(wchar_t const* name) {
        Port* port = Add<Port>(root, name, name);
        Add<CModuleOutputWire>(*port, L"Output", L"Lines");
        Add<CModuleInputWire>(*port, L"Input", L"Answers");
        decoder = Add<RecordingDecoder>(root, L"Decoder", L"Decoder");
        Add<CModuleInputWire>(*decoder, L"In", L"Lines");
        Add<CModuleOutputWire>(*decoder, L"Out", L"Answers");
        return port;
    }
    // $Create, post-create, $PostCreate.
    void Start();
    void Send(unsigned long code, wchar_t const* text);

    CCommandDispatcher dispatcher;
    CModule root;
    RecordingDecoder* decoder = nullptr;
};

}  // namespace plexotest
