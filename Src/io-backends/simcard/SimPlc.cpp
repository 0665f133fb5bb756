// SimPlc: a PLC on a simulated card, from a process of its own. It runs a script, one step a
// line ('#' starts a comment):
//   plug FAMILY BOARD INPUTS OUTPUTS   plugs a card in (removed when the script ends)
//   card FAMILY BOARD                  uses a card somebody else plugged in
//   set OFFSET HEX                     input bytes, e.g. "set 0 05034142"
//   bit BYTE BIT VALUE                 one input bit
//   text OFFSET LENGTH "TEXT"          plain text, zero-filled to the length
//   ctext OFFSET LENGTH COUNTER "TEXT" counter byte, length byte, text, zero-filled
//   wait OFFSET HEX MS                 until the output bytes are these
//   waitbit BYTE BIT VALUE MS          until an output bit has the value
//   waittext OFFSET LENGTH "TEXT" MS   until the plain reply is the text
//   waitctext OFFSET COUNTER "TEXT" MS until a counter-mode reply with this counter is the text
//   sleep MS
// FAMILY is addidata, apci1500, cifx or cif. Exit code 0 when every step passed, 1 when a wait
// timed out, 2 for a script it cannot run; the reason goes to standard error.
//   SimPlc SCRIPT        (or "-" for standard input)

#include "io-backends/simcard/SimCard.h"
#include "platform/core/CommandLine.h"

#include <chrono>
#include <cstdio>
#include <fstream>
#include <functional>
#include <iomanip>
#include <iostream>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <thread>

namespace {

using Clock = std::chrono::steady_clock;

// Plays a script against one current card: Plc::Run reads it line by line and Step parses and
// carries out each line. Step returns true when done and false when a wait ran out of time, and
// throws for a line it cannot run; Run turns these into going on, exit code 1 and exit code 2, and
// stops at the first failure. Steps that set data write the card's input area, while waits poll
// its output area. A plug or card step must come before any of them, and a later one replaces the
// card.
struct ScriptError {
    std::string reason;
};

// Names match exactly, in lower case; family is left untouched when the name is unknown.
bool FamilyOf(std::string const& name, simcard::Family& family) {
    static std::map<std::string, simcard::Family> const families{{"addidata", simcard::Family::AddiData},
                                                                 {"apci1500", simcard::Family::Apci1500},
                                                                 {"cifx", simcard::Family::Cifx},
                                                                 {"cif", simcard::Family::Cif}};
    auto const found = families.find(name);
    if (found == families.end())
        return false;
    family = found->second;
    return true;
}

std::string Unhex(std::string const& hex) {
    std::string bytes;
    if (!simcard::Unhex(hex, bytes))
        throw ScriptError{"not hex bytes: " + hex};
    return bytes;
}

using simcard::Hex;

// Numbers of a line, bounded so that no step addresses outside a card's areas.
long Number(std::istringstream& line, long low, long high) {
    // A number too large for long fails the extraction too, so it is refused like a missing one.
    // Board 4, for example, is reported as outside 0 to 3.
    long value = 0;
    if (!(line >> value) || value < low || value > high)
        throw ScriptError{"number missing or outside " + std::to_string(low) + " to " + std::to_string(high)};
    return value;
}

std::string Quoted(std::istringstream& line) {
    std::string text;
    // std::quoted keeps spaces and takes a backslash as escape. A word without quotes is read as
    // it stands, so this fails only when nothing is left on the line.
    if (!(line >> std::quoted(text)))
        throw ScriptError{"quoted text missing"};
    return text;
}

std::string Padded(std::string text, long length) {
    // Cuts as well as fills: for length 4, "AB" becomes 41 42 00 00 and "ABCDE" becomes "ABCD".
    text.resize(static_cast<std::size_t>(length), 0);
    return text;
}

class Plc {
public:
    int Run(std::istream& script) {
        std::string text;
        int number = 0;
        while (std::getline(script, text)) {
            ++number;
            // A '#' may belong to quoted text, so a line with a quote is kept whole. A comment
            // behind its arguments does no harm, since Step leaves the rest of a line unread.
            if (auto const hash = text.find('#'); hash != std::string::npos && text.find('"') == std::string::npos)
                text.erase(hash);
            std::istringstream line(text);
            std::string step;
            // Blank and comment lines are skipped but already counted, so the reported numbers
            // match the script's lines.
            if (!(line >> step))
                continue;
            // ScriptError does not derive from std::exception, hence the two handlers. Both end
            // the run with 2.
            try {
                if (!Step(step, line)) {
                    std::cerr << "line " << number << ": timed out: " << text << " (" << m_seen << ")\n";
                    return 1;
                }
            } catch (ScriptError const& error) {
                std::cerr << "line " << number << ": " << error.reason << ": " << text << "\n";
                return 2;
            } catch (std::exception const& error) {
                std::cerr << "line " << number << ": " << error.what() << ": " << text << "\n";
                return 2;
            }
        }
        return 0;
    }

private:
    simcard::Card& Card() {
        // Turns a step that comes before any plug or card into a script error instead of a null
        // dereference.
        if (!m_card)
            throw ScriptError{"no card chosen"};
        return *m_card;
    }

    bool Until(long milliseconds, std::function<bool()> const& done) {
        // The steady clock keeps the deadline independent of changes to the system time. The
        // condition is tested before the deadline, so a timeout of 0 still gets one try. An output
        // that comes and goes between two polls can be missed.
        auto const end = Clock::now() + std::chrono::milliseconds(milliseconds);
        while (!done()) {
            if (Clock::now() >= end)
                return false;
            std::this_thread::sleep_for(std::chrono::microseconds(200));
        }
        return true;
    }

    bool Step(std::string const& step, std::istringstream& line) {
        constexpr long kArea = simcard::kAreaBytes;
        if (step == "plug" || step == "card") {
            std::string name;
            simcard::Family family{};
            if (!(line >> name) || !FamilyOf(name, family))
                throw ScriptError{"unknown card family"};
            int const board = static_cast<int>(Number(line, 0, simcard::kBoards - 1));
            std::string reason;
            if (step == "plug") {
                // Counts may reach 4096, the whole area, whereas offsets below stop at 4095.
                long const inputs = Number(line, 0, kArea);
                long const outputs = Number(line, 0, kArea);
                m_card = simcard::Card::Create(family, board, static_cast<uint32_t>(inputs),
                                               static_cast<uint32_t>(outputs), &reason);
            } else {
                // Retries for up to two seconds, so the script may start before the process that
                // plugs the card in. The result of Until is not needed: m_card is null if no try
                // succeeded, and reason is there for the message.
                Until(2000, [&] { return (m_card = simcard::Card::Open(family, board, &reason)) != nullptr; });
            }
            if (!m_card)
                throw ScriptError{"card not available: " + reason};
            return true;
        }
        if (step == "set") {
            long const offset = Number(line, 0, kArea - 1);
            std::string hex;
            line >> hex;
            Card().SetInput(static_cast<uint32_t>(offset), Unhex(hex));
            return true;
        }
        if (step == "bit") {
            long const byte = Number(line, 0, kArea - 1);
            long const bit = Number(line, 0, 7);
            long const value = Number(line, 0, 1);
            // Atomic read-modify-write leaves the other seven bits alone even if another process
            // changes them. Bit 3 has the mask 0x08: setting it turns 0x05 into 0x0D, and clearing
            // it with 0xF7 gives 0x05 again.
            auto& cell = Card().block().input[byte];
            if (value != 0)
                cell.fetch_or(static_cast<uint8_t>(1u << bit));
            else
                cell.fetch_and(static_cast<uint8_t>(~(1u << bit)));
            return true;
        }
        if (step == "text") {
            long const offset = Number(line, 0, kArea - 1);
            // The limit shrinks with the offset so the text ends inside the area: from offset 4090
            // at most 6 bytes.
            long const length = Number(line, 0, kArea - offset);
            Card().SetInput(static_cast<uint32_t>(offset), Padded(Quoted(line), length));
            return true;
        }
        if (step == "ctext") {
            long const offset = Number(line, 0, kArea - 1);
            // At least 2, for the counter and length bytes in front of the text.
            long const length = Number(line, 2, kArea - offset);
            long const counter = Number(line, 0, 255);
            std::string const text = Quoted(line);
            // Length 8, counter 5 and "AB" give 05 02 41 42 00 00 00 00.
            std::string bytes{static_cast<char>(counter), static_cast<char>(text.size())};
            Card().SetInput(static_cast<uint32_t>(offset), Padded(bytes + text, length));
            return true;
        }
        if (step == "wait") {
            long const offset = Number(line, 0, kArea - 1);
            std::string hex;
            line >> hex;
            std::string const wanted = Unhex(hex);
            long const timeout = Number(line, 0, 600000);
            // Waits for a state, not a change: bytes that are already there pass at once. Both
            // sides are compared as hex from the same function, which also leaves the last value
            // ready for the timeout message.
            return Until(timeout, [&] {
                m_seen = Hex(Card().Output(static_cast<uint32_t>(offset), static_cast<uint32_t>(wanted.size())));
                return m_seen == Hex(wanted);
            });
        }
        if (step == "waitbit") {
            long const byte = Number(line, 0, kArea - 1);
            long const bit = Number(line, 0, 7);
            long const value = Number(line, 0, 1);
            long const timeout = Number(line, 0, 600000);
            return Until(timeout, [&] {
                // Shifts the wanted bit to the lowest place: of 0x0A, bit 3 gives 1 and bit 2
                // gives 0.
                long const now = (Card().block().output[byte].load() >> bit) & 1;
                m_seen = "bit " + std::to_string(now);
                return now == value;
            });
        }
        if (step == "waittext") {
            long const offset = Number(line, 0, kArea - 1);
            long const length = Number(line, 0, kArea - offset);
            // The zero filling is part of the match: "OK" with length 4 needs 4f4b0000, so a reply
            // padded with spaces does not pass.
            std::string const wanted = Padded(Quoted(line), length);
            long const timeout = Number(line, 0, 600000);
            return Until(timeout, [&] {
                m_seen = Hex(Card().Output(static_cast<uint32_t>(offset), static_cast<uint32_t>(length)));
                return m_seen == Hex(wanted);
            });
        }
        if (step == "waitctext") {
            long const offset = Number(line, 0, kArea - 2);
            long const counter = Number(line, 0, 255);
            std::string const text = Quoted(line);
            long const timeout = Number(line, 0, 600000);
            // Bytes after the text are not compared, but the length byte is: waiting for "AB" does
            // not accept "ABC", whose length is 3. The counter keeps an earlier reply with the
            // same text from passing, as long as its counter differs.
            std::string const wanted = std::string{static_cast<char>(counter), static_cast<char>(text.size())} + text;
            return Until(timeout, [&] {
                m_seen = Hex(Card().Output(static_cast<uint32_t>(offset), static_cast<uint32_t>(wanted.size())));
                return m_seen == Hex(wanted);
            });
        }
        if (step == "sleep") {
            std::this_thread::sleep_for(std::chrono::milliseconds(Number(line, 0, 600000)));
            return true;
        }
        throw ScriptError{"unknown step"};
    }

    // Held for the whole run; a card made by plug is removed from the system when this goes.
    std::unique_ptr<simcard::Card> m_card;
    // What the latest poll of a wait saw, printed when that wait times out.
    std::string m_seen;
};

}  // namespace

constexpr const char* kUsage =
    "Usage: SimPlc SCRIPT (or - for standard input)\n"
    "\n"
    "A PLC on a simulated digital I/O card, in a process of its own: runs the script's steps, one a\n"
    "line ('#' starts a comment): plug FAMILY BOARD INPUTS OUTPUTS, card FAMILY BOARD, set OFFSET\n"
    "HEX, bit BYTE BIT VALUE, text OFFSET LENGTH \"TEXT\", ctext OFFSET LENGTH COUNTER \"TEXT\", wait\n"
    "OFFSET HEX MS, waitbit BYTE BIT VALUE MS, waittext OFFSET LENGTH \"TEXT\" MS, waitctext OFFSET\n"
    "COUNTER \"TEXT\" MS, sleep MS. FAMILY is addidata, apci1500, cifx or cif.\n"
    "\n"
    "  -h, -help, --help  show this text and exit\n"
    "\n"
    "Exit code 0 when every step passed, 1 when a wait timed out, 2 for a script it cannot run.\n";

int main(int argc, char** argv) {
    // A negative code means to go on; 0 or more is the exit code.
    if (const int code = platform::HelpOrUnknownOption(argc, argv, "SimPlc", kUsage); code >= 0)
        return code;
    if (argc != 2) {
        std::cerr << kUsage;
        return 2;
    }
    // Local to main, so its destructor releases the card on return, whichever exit code the script
    // gave.
    Plc plc;
    if (std::string(argv[1]) == "-")
        return plc.Run(std::cin);
    std::ifstream script(argv[1]);
    if (!script) {
        std::cerr << "cannot read " << argv[1] << "\n";
        return 2;
    }
    return plc.Run(script);
}
