#pragma once
// The HTML report's page: a mustache template (ReportPage.mustache, built into the program), in
// which every {{value}} is escaped as HTML by the template library, the page's one escaping.

#include <string>

namespace Vantrel::Sim {

const std::string& ReportPageTemplate();

}  // namespace Vantrel::Sim
