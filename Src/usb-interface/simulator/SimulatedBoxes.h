#pragma once
// The simulated boxes a configuration describes, for a program that loads the simulator as a
// plug-in. For each serial S of "SimulatedVyrBoxes" a box is plugged whose command interpreter
// answers from the first notice on and whose stream is on, paced by its clock in real time:
//   SimulatedVyrBox-S-Kind: 1 to 4 (default 2)
//   SimulatedVyrBox-S-Modules: address class type version    (a list line per plug-in module;
//                                                           numbers decimal or 0x hexadecimal)
//   SimulatedVyrBox-S-Wav: channel file [file channel]        (a list line per played channel;
//                                                           a relative file from the project folder)
// A line that cannot be read is reported and left out; the box is plugged with the rest.
// "SimulatedVyrBoxes-Log: file" names a file (relative: in the project folder) that gets the
// boxes' register log when the plug-in is unloaded (LogText); "SimulatedVyrBoxes-Streamed: file"
// likewise gets what each box streamed (StreamText).
// "SimulatedVyrBoxes-Faults: file" names a file (relative: in the project folder) that another
// program appends fault lines to while the boxes run (ApplyFault); it is read every 20 ms and
// each whole new line is applied once.

#include "usb-interface/simulator/BoxCommands.h"
#include "usb-interface/simulator/SimulatedBus.h"

#include <condition_variable>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>
#include "usb-interface/BoxSimulatorExport.h"

class CResourceSea;

namespace boxsim {

// A relative `file` in the project folder (the seas' default path); others as they are.
BOXSIMULATOR_EXPORT std::wstring InProjectFolder(std::wstring const& file);

class BOXSIMULATOR_EXPORT SimulatedBoxes {
public:
    SimulatedBoxes(SimulatedBus& bus, CResourceSea const& sea);
    ~SimulatedBoxes();
    SimulatedBoxes(SimulatedBoxes const&) = delete;
    SimulatedBoxes& operator=(SimulatedBoxes const&) = delete;

    size_t Count() const { return m_boxes.size(); }
    // The box plugged `index`-th and its interpreter.
    std::shared_ptr<SimulatedBox> const& Box(size_t index) const { return m_boxes[index].box; }
    BoxCommandInterpreter& Interpreter(size_t index) const { return *m_boxes[index].interpreter; }
    // Every record the boxes got, in the order they came, a line each: the serial and the 11
    // bytes in hexadecimal.
    std::string LogText() const;
    // LogText written safely into `path`; false, with a message, when it cannot be written.
    bool WriteLog(std::wstring const& path) const;
    // What each box streamed, a line each: the serial, the stream words sent, the words of a
    // frame and the words sent since each start.
    std::string StreamText() const;
    // StreamText written safely into `path`; false, with a message, when it cannot be written.
    bool WriteStreamed(std::wstring const& path) const;
    // A fault line "SERIAL FAULT" applied to the box of that serial, with a message: "stall"
    // (the stream stops, the transfers wait), "flow" (it goes on), "overflow" (the ADC FIFO
    // overflowed), "unplug" (the box leaves the bus and loses its power), "plug" (it comes back,
    // not converting). False, with a message and nothing changed, for another line.
    bool ApplyFault(std::wstring const& line);
    // Reads `path` every 20 ms and applies each whole line added since (the lines there at the
    // call too), until the boxes go.
    void WatchFaults(std::wstring const& path);

private:
    struct Plugged {
        std::wstring serial;
        std::shared_ptr<SimulatedBox> box;
        std::unique_ptr<BoxCommandInterpreter> interpreter;
    };
    SimulatedBus& m_bus;
    std::vector<Plugged> m_boxes;
    std::mutex m_faultLock;
    std::condition_variable m_faultWake;
    bool m_stopping = false;
    std::thread m_faultWatch;
};

}  // namespace boxsim
