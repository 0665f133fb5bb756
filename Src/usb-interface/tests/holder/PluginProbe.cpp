// Loads the box simulator as a plug-in the way a program does, with the serials of its
// arguments in "SimulatedVyrBoxes", and prints the boxes the kit then finds, one serial a line.

#include "platform/usb/CyUsb.h"

#include "Bellcove/ResourceSea.h"
#include "Bellcove/SeaBase.h"

#include "platform/core/DynamicLibrary.h"
#include "platform/core/CommandLine.h"

#include <iostream>

int main(int argc, char** argv) {
    constexpr const char* usage =
        "Usage: LinkwellPluginProbe PLUGIN [SERIAL...]\n"
        "\n"
        "Loads the box simulator PLUGIN as a plug-in the way a program does, with the serials\n"
        "SERIAL... in \"SimulatedVyrBoxes\", and prints the boxes the USB kit then finds, one serial\n"
        "a line. Exit code 3 when the plug-in does not load.\n"
        "\n"
        "  -h, -help, --help  show this text and exit\n";
    if (const int code = platform::HelpOrUnknownOption(argc, argv, "LinkwellPluginProbe", usage); code >= 0)
        return code;
    if (argc < 2) {
        std::cerr << usage;
        return 2;
    }
    CSeaBase seas;
    seas.InitMemoryOnly();
    for (int i = 2; i < argc; ++i)
        CSeaBase::ApplicationSea()->LookupSetString(L"SimulatedVyrBoxes", CString(argv[i]), i - 2);
    HMODULE plugin = LoadLibraryW(CString(argv[1]));
    if (plugin == nullptr)
        return 3;
    CCyUSBDevice device(nullptr);
    for (UCHAR i = 0; i < device.DeviceCount(); ++i)
        if (device.Open(i))
            std::cout << platform::ToUtf8(device.SerialNumber) << std::endl;
    return 0;
}
