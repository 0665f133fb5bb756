// Holds the box mutex of the serial in its argument for a test in another process: prints "held"
// or "refused", then gives the mutex back at the end of its input and prints "released".

#include "usb-interface/VyrBoxMutex.h"

#include <cstdio>
#include <iostream>
#include <string>

int main(int argc, char** argv) {
    if (argc != 2)
        return 2;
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
