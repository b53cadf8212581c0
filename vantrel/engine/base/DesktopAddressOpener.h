#pragma once
/// @file
/// The desktop's address opener: hands the address to xdg-open (or another opener program)
/// as its one argument, started directly, never through a shell, so nothing in the address
/// can change the command. Without the program it opens nothing and says so in the engine
/// log.

#include <string>

#include "vantrel/engine/base/Platform.h"

namespace Vantrel::Engine {

/// `program` is a name looked up on PATH or a path with a '/'. An address that is empty or
/// starts with '-' (which the program would read as an option) is not opened.
AddressOpener DesktopAddressOpener(std::string program = "xdg-open");

}  // namespace Vantrel::Engine
