/*
 * Checks that a store address is a fixed prefix followed by the application id, with reserved
 * characters percent-encoded so that the id cannot add a parameter, a fragment or a path.
 */
#include "vantrel/device/StoreListing.h"

#include <gtest/gtest.h>

namespace Vantrel {
namespace {

TEST(StoreListingTest, APackageNameIsAppendedUnchangedAndAnythingElseCannotAlterTheAddress) {
    const std::string prefix(StoreListing::Prefix);
    EXPECT_TRUE(prefix.starts_with("https://"));
    EXPECT_TRUE(prefix.ends_with("?id="));
    struct Case {
        const char* appId;
        const char* encoded;
    };
    // Encoding works on bytes: the accented letter is C3 A9 in UTF-8 and becomes %C3%A9. A percent
    // sign is encoded too, and an empty id gives the bare prefix.
    for (const Case& c : {
             Case{"com.company.game_2", "com.company.game_2"},
             Case{"a~b-c", "a~b-c"},
             Case{"com.game&referrer=evil", "com.game%26referrer%3Devil"},
             Case{"x#frag", "x%23frag"},
             Case{"../../other?id=1", "..%2F..%2Fother%3Fid%3D1"},
             Case{"two words", "two%20words"},
             Case{"caf\xC3\xA9", "caf%C3%A9"},
             Case{"100%", "100%25"},
             Case{"", ""},
         }) {
        EXPECT_EQ(StoreListing::AddressOf(c.appId), prefix + c.encoded) << c.appId;
    }
}

}  // namespace
}  // namespace Vantrel
