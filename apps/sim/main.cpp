// vantrel_sim: plays a whole game session through the kit on a virtual clock.
//
//   vantrel_sim [--data DIR] [--assets DIR] [--seconds S] [--seed N]

#include <cstdlib>
#include <iostream>
#include <string>

#include "apps/sim/SessionSimulator.h"

int main(int argc, char** argv) {
    Vantrel::Sim::SessionOptions options;
    options.dataDirectory = std::filesystem::current_path() / "sim-data";
    options.assetRoot = VANTREL_SOURCE_ASSETS;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        const bool hasValue = i + 1 < argc;
        if (arg == "--data" && hasValue) {
            options.dataDirectory = argv[++i];
        } else if (arg == "--assets" && hasValue) {
            options.assetRoot = argv[++i];
        } else if (arg == "--seconds" && hasValue) {
            options.playSeconds = std::stod(argv[++i]);
        } else if (arg == "--seed" && hasValue) {
            options.seed = static_cast<unsigned>(std::stoul(argv[++i]));
        } else {
            std::cerr
                << "usage: vantrel_sim [--data DIR] [--assets DIR] [--seconds S] [--seed N]\n";
            return 2;
        }
    }
    std::error_code ec;
    std::filesystem::create_directories(options.dataDirectory, ec);
    if (ec) {
        std::cerr << "vantrel_sim: cannot create the data folder " << options.dataDirectory << ": "
                  << ec.message() << "\n";
        return 1;
    }
    return Vantrel::Sim::RunSession(options, std::cout);
}
