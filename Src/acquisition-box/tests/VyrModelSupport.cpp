// The box model's shared test set-up.

#include "VyrModelSupport.h"

#include "Bellcove/SeaBase.h"

#include <gtest/gtest.h>

#include <fstream>

namespace fenwicktest {

// Sets up the simulated box for the model tests and turns its write log into text that can be
// compared with a table. The sea has to be set before Build(), and the command I/O is made from
// the container that Build() leaves behind. The log is cleared last, so that a test sees only its
// own writes.
ModelFixture::ModelFixture(boxsim::BoxDescription const& description, bool withSea) : box(description) {
    if (withSea)
        box.system.sea = CSeaBase::ApplicationSea();
    box.Build();
    if (!box.Container().Connect())
        ADD_FAILURE() << "the container did not connect";
    io = CVyrCommandIo(&box.Container());
    box.Box().ClearLog();
}

boxsim::BoxDescription EveryFamily() {
    boxsim::BoxDescription description;
    description.modules = {{0x40, 4, 1, 12}, {0x41, 4, 2, 12}, {0x42, 3, 3, 7},   {0x43, 3, 4, 7},
                           {0x44, 5, 6, 3},  {0x80, 1, 2, 5},  {0x81, 1, 10, 16}, {0x82, 1, 11, 3}};
    return description;
}

std::string ModelFixture::Writes(uint8_t address) {
    std::string text;
    for (boxsim::Write const& write : box.Box().Writes(address)) {
        if (!text.empty())
            text += ' ';
        text += std::to_string(write.reg) + ':';
        for (size_t i = 0; i < write.values.size(); ++i)
            text += (i > 0 ? "," : "") + std::to_string(write.values[i]);
    }
    return text;
}

// A line holds the case name, a blank and the writes; a name alone means that no write is
// expected. The "?" for an unknown name equals no text that Writes() can build.
std::string ExpectedWrites(std::string const& name) {
    std::ifstream file(TestData() + "/register_writes.txt");
    std::string line;
    while (std::getline(file, line)) {
        size_t const blank = line.find(' ');
        if (line.substr(0, blank) == name)
            return blank == std::string::npos ? std::string() : line.substr(blank + 1);
    }
    ADD_FAILURE() << "no case " << name << " in register_writes.txt";
    return "?";
}

}  // namespace fenwicktest
