#pragma once
/// @class Vantrel::StoreListing
/// StoreListing: the address of an app's page in the app store, opened by the review
/// operations of NativeUtils.

#include <string>
#include <string_view>

namespace Vantrel {

class StoreListing {
public:
    /// The listing page's address up to the app id: a query ending with the key "id=".
    static constexpr std::string_view Prefix = "https://play.google.com/store/apps/details?id=";

    /// Prefix followed by appId, percent-encoded: a package name ("com.company.game") comes
    /// out unchanged, while '&', '#', '/', spaces and the like can no longer change the address.
    static std::string AddressOf(std::string_view appId);

    /// Every byte but the unreserved characters (letters, digits, '-', '.', '_', '~') as %XX.
    static std::string PercentEncode(std::string_view text);
};

}  // namespace Vantrel
