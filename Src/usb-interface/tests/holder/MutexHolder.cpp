// Holds the box mutex of the serial in its argument for a test in another process: prints "held"
// or "refused", then gives the mutex back at the end of its input and prints "released".

#include "usb-interface/VyrBoxMutex.h"
#include "platform/core/CommandLine.h"

#include <cstdio>
#include <iostream>
#include <string>

int main(int argc, char** argv) {
    constexpr const char* usage =
        "Usage: LinkwellMutexHolder SERIAL\n"
        "\n"
        "Holds the box mutex of the acquisition box SERIAL for a test in another process: prints\n"
        "\"held\" or \"refused\", then gives the mutex back at the end of its standard input and\n"
        "prints \"released\".\n"
        "\n"
        "  -h, -help, --help  show this text and exit\n";
    if (const int code = platform::HelpOrUnknownOption(argc, argv, "LinkwellMutexHolder", usage); code >= 0)
        return code;
    if (argc != 2) {
        std::cerr << usage;
        return 2;
    }
    std::string const serial = argv[1];
    CVyrBoxMutex mutex;
    mutex.SetBoxSerial(CString(std::wstring(serial.begin(), serial.end()).c_str()));
    std::cout << (mutex.Lock() ? "held" : "refused") << std::endl;
    for (std::string line; std::getline(std::cin, line);) {
    }
    mutex.Release();
    std::cout << "released" << std::endl;
    return 0;
}
