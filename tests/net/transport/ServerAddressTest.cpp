/*
 * Checks how a server's address is read from text, and how a directory picks the address for a
 * region: its own entry first, then the server given for all.
 */
#include "net/transport/ServerAddress.h"

#include "engine/core/Assets.h"
#include "engine/core/DataNode.h"

#include <gtest/gtest.h>

namespace drennholt {
namespace {

TEST(ServerAddressTest, ItIsAHostAndPerhapsAPort) {
    EXPECT_EQ(ServerAddress::Parse("play.example.org:65535"), (ServerAddress{"play.example.org", 65535}));
    EXPECT_EQ(ServerAddress::Parse("10.0.0.1"), (ServerAddress{"10.0.0.1", protocol::kDefaultPort}));
    // Port 65535 is accepted above, while 0 and 65536 fall just outside the range. A second colon
    // is refused too, which rules out "::1".
    for (const char* wrong :
         {"", ":80", "host:", "host:0", "host:65536", "host:80:80", "two words:80", "::1"})
        EXPECT_THROW(ServerAddress::Parse(wrong), std::invalid_argument) << wrong;
}

TEST(ServerAddressTest, EachRegionHasItsServerUnlessOneIsGivenForAll) {
    const auto read = [](const char* yaml) {
        return ServerDirectory::From(DataNode::Parse(yaml, "servers"));
    };
    const ServerDirectory directory = read("{defaultRegion: jp, server: 'home:1', regions: {jp: 'tokyo:2'}}");
    EXPECT_EQ(directory.AddressOf("jp").Text(), "tokyo:2");
    EXPECT_EQ(directory.AddressOf("eu").Text(), "home:1");
    // A bad address inside a directory is reported as an error in the asset, not as the
    // `std::invalid_argument` that `Parse` throws.
    EXPECT_THROW(read("{defaultRegion: jp, server: 'home:port'}"), AssetError);

    EXPECT_EQ(ServerDirectory::Load().AddressOf("eu"), ServerAddress{});
    EXPECT_EQ(ServerDirectory::Load("friend:3").AddressOf("au").Text(), "friend:3");
}

} // namespace
} // namespace drennholt
