#pragma once
// The page of a comparison or a device matrix: a mustache template (ComparePage.mustache, built
// into the program) in which the template library escapes every {{value}} as HTML.

#include <string>

namespace Vantrel::Sim {

const std::string& ComparePageTemplate();

}  // namespace Vantrel::Sim
