#pragma once
/// @file
/// AdCategory: the ad placements. Its members are generated from the configured ad units
/// (tools/MAXAdsSettingUpdater), each valued by its position among the configured units of
/// its platform (numeric units keep their positions too); a variable holds any 32-bit value,
/// so placements without a member travel as plain numbers.

#include <span>
#include <string_view>

// Written at build time from the app configuration; it declares `enum AdCategory : int` and
// the table of its member names.
#include "vantrel/generated/Assets/Scripts/Vantrel/Managers/GeneratedScripts/AdCategory.h"

namespace Vantrel {

static_assert(sizeof(AdCategory) == 4, "AdCategory is a 32-bit enumeration");

/// The member names of the running app's AdCategory by value, read from its configuration
/// (the "AppConfig" asset's Android ad-unit list, by the generator's rule): the name at
/// position i is the member with value i, or null where a numeric unit holds that position.
/// These are the names of the header generated from that configuration (the game's own,
/// with vantrel_generate_ad_category), never those of the configuration the kit was built
/// with. Empty without a runtime or a readable configuration. The span stays valid for the
/// whole process.
std::span<const char* const> AdCategoryMemberNames();

/// The rule that turns a configured category name into a placement, against the names
/// above. Leading and trailing white space is ignored; a decimal integer (an optional sign,
/// then digits) becomes that number, whether or not a member has it; any other text must
/// equal a member name exactly, case included. Anything else throws std::invalid_argument
/// naming the text. The kit converts every configured unit's category with it.
AdCategory ToAdCategory(std::string_view name);

/// The same rule against a given table of member names (position i has value i).
AdCategory ToAdCategory(std::string_view name, std::span<const char* const> memberNames);

}  // namespace Vantrel
