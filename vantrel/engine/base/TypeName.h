#pragma once
/// @file
/// The full, dotted name of a C++ type ("Vantrel.AdManager"), the text form the lifecycle
/// log and the module registry use.

#include <string>
#include <typeinfo>

namespace Vantrel::Engine {

/// The type's full name with dots between the namespaces and the class ("Vantrel.AdManager").
std::string FullTypeName(const std::type_info& type);

}  // namespace Vantrel::Engine
