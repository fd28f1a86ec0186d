/*
 * Turns data/career.yaml into an immutable CompanyCareerTrack. Load goes through the asset cache
 * and hands the parsed file to From, which calls one small reader per section. Each reader first
 * names the keys it allows, then copies values and reports bad ones through the node they came
 * from. The order in From matters: the curve supplies the highest level and the reward definitions
 * supply the lookup table, and both are needed before the reward sets can be read.
 */
#include "engine/core/Assets.h"
#include "engine/core/Text.h"
#include "game/career/level/CompanyCareerTrack.h"

#include <fmt/core.h>

#include <map>

namespace drennholt {

namespace {

using RewardKinds = std::map<CompanyLevelRewardType, std::shared_ptr<const CompanyLevelRewardDefinition>>;

// An absent or empty icon is accepted and comes back as an empty string. The file check runs only
// for a name that is given, so a misspelt picture is reported at load against its own field.
std::string ReadIcon(const DataNode& node, std::string_view field) {
    std::string icon = node.Get<std::string>(field, "");
    if (!icon.empty() && !std::filesystem::exists(AssetPath(icon + ".svg")))
        node[field].Fail(fmt::format("there is no picture assets/{}.svg", icon));
    return icon;
}

std::string ReadShortName(const DataNode& node) {
    std::string name = node.As<std::string>();
    // The limit counts UTF-16 units, so a character outside the basic plane, such as most emoji,
    // uses up two. A name is too long exactly when cutting it to the limit changes it.
    if (IsBlank(name) || LimitToUtf16Units(name, CompanyRankDefinition::kLongestName) != name)
        node.Fail(fmt::format("must have from 1 to {} characters", CompanyRankDefinition::kLongestName));
    return name;
}

CompanyRank ReadRank(const DataNode& node) {
    node.AllowOnly({"rankId", "rankName", "unlockCompanyLevel", "rankBadgeSprite", "badgeAccentColor",
                    "promotionNotice", "internalMemo"});
    // Id and name both pass the same length check, and neither may be blank.
    CompanyRankDefinition rank{.rankId = ReadShortName(node["rankId"]),
                               .rankName = ReadShortName(node["rankName"]),
                               .rankBadgeSprite = ReadIcon(node, "rankBadgeSprite")};
    node.Read("unlockCompanyLevel", rank.unlockCompanyLevel);
    node.Read("badgeAccentColor", rank.badgeAccentColor);
    node.Read("promotionNotice", rank.promotionNotice);
    node.Read("internalMemo", rank.internalMemo);
    // Ranks are shared and const because snapshots and events hold on to them.
    // CompanyPromotionEvent::RankChanged compares these pointers, so each rank must be created
    // once per track and not copied.
    return std::make_shared<const CompanyRankDefinition>(std::move(rank));
}

CompanyPromotionRewardDefinition ReadKeepsake(const DataNode& node) {
    node.AllowOnly({"unlockCompanyLevel", "rewardCode", "rewardName", "rewardDescription", "rewardIcon",
                    "placeholderOnly"});
    CompanyPromotionRewardDefinition keepsake{.rewardIcon = ReadIcon(node, "rewardIcon")};
    node.Read("unlockCompanyLevel", keepsake.unlockCompanyLevel);
    node.Read("rewardCode", keepsake.rewardCode);
    node.Read("rewardName", keepsake.rewardName);
    node.Read("rewardDescription", keepsake.rewardDescription);
    node.Read("placeholderOnly", keepsake.placeholderOnly);
    return keepsake;
}

RewardKinds ReadRewardKinds(std::span<const DataNode> nodes) {
    RewardKinds kinds;
    for (const DataNode& node : nodes) {
        node.AllowOnly({"rewardType", "rewardName", "rewardIcon", "showPlusPrefix", "useUppercaseName"});
        CompanyLevelRewardDefinition kind{.rewardType = node.Get<CompanyLevelRewardType>("rewardType"),
                                          .rewardName = node.Get<std::string>("rewardName", ""),
                                          .rewardIcon = ReadIcon(node, "rewardIcon")};
        node.Read("showPlusPrefix", kind.showPlusPrefix);
        node.Read("useUppercaseName", kind.useUppercaseName);
        // The map refuses a second entry for the same type, and that refusal is how a duplicate is
        // noticed. The first description is never silently overwritten.
        if (!kinds.emplace(kind.rewardType, std::make_shared<const CompanyLevelRewardDefinition>(kind))
                 .second)
            node["rewardType"].Fail("is described twice");
    }
    return kinds;
}

// Looks the reward type up in the kinds read earlier, so a grant can only name a reward that the
// file itself describes. The lookup result is dereferenced after the check, which relies on Fail
// not returning.
CompanyLevelRewardGrantDefinition ReadGrant(const DataNode& node, const RewardKinds& kinds) {
    node.AllowOnly({"reward", "amount"});
    const auto kind = kinds.find(node.Get<CompanyLevelRewardType>("reward"));
    if (kind == kinds.end())
        node["reward"].Fail("is not among the rewardDefinitions");
    CompanyLevelRewardGrantDefinition grant{kind->second};
    // An absent amount keeps the definition's default. A written 0 or -5 becomes 1, so no grant is
    // worth nothing.
    grant.amount = std::max(1, node.Get("amount", grant.amount));
    return grant;
}

// The maxLevel passed in must be at least 1, since std::clamp is undefined when its lower bound
// exceeds its upper one. Grants past mostGrants are skipped without being read, so mistakes inside
// them go unreported.
std::vector<CompanyLevelRewardSet> ReadRewardSets(std::span<const DataNode> nodes, const RewardKinds& kinds,
                                                  int maxLevel, int mostGrants) {
    std::vector<CompanyLevelRewardSet> sets;
    for (const DataNode& node : nodes) {
        node.AllowOnly({"companyLevel", "rewards"});
        CompanyLevelRewardSet& set = sets.emplace_back();
        set.companyLevel = node.Get<int>("companyLevel");
        for (const DataNode& grant : node.Items("rewards"))
            if (std::ssize(set.rewards) < mostGrants)
                set.rewards.push_back(ReadGrant(grant, kinds));
    }
    // Sorted first, so that a set from beyond the maximum does not take the place of the maximum's own.
    std::ranges::stable_sort(sets, {}, &CompanyLevelRewardSet::CompanyLevel);
    // With a maximum of 50, sets written for 60 and then 50 are sorted to 50, 60 and end as 50,
    // 50, with the real 50 still in front. Clamping keeps the list in ascending order, so no
    // second sort is needed.
    for (CompanyLevelRewardSet& set : sets)
        set.companyLevel = std::clamp(set.companyLevel, 1, maxLevel);
    return sets;
}

void ReadCurve(const DataNode& file, CompanyCareerTrack& track) {
    file.Read("liveMaxCompanyLevel", track.liveMaxCompanyLevel);
    file.Read("futureExpandableMaxLevel", track.futureExpandableMaxLevel);
    // The first step costs at least 1 CXP, and the flat increase below cannot be negative, so it
    // never makes a later level cheaper. An absent key keeps the track's default.
    track.baseCxpToLevelTwo = std::max(1, file.Get("baseCxpToLevelTwo", track.baseCxpToLevelTwo));
    track.flatCxpIncreasePerLevel =
        std::max(0, file.Get("flatCxpIncreasePerLevel", track.flatCxpIncreasePerLevel));
    file.Read("curvedCxpIncrease", track.curvedCxpIncrease);
    file.Read("cxpGrowthExponent", track.cxpGrowthExponent);
    file.Read("reviewCheckpointInterval", track.reviewCheckpointInterval);
    file.Read("reviewCheckpointExtraCxp", track.reviewCheckpointExtraCxp);
}

} // namespace

std::shared_ptr<const CompanyCareerTrack> CompanyCareerTrack::Load() {
    constexpr std::string_view kFile = "data/career.yaml";
    return CachedAsset<CompanyCareerTrack>(kFile, [&] { return From(DataNode::Load(kFile)); });
}

CompanyCareerTrack CompanyCareerTrack::From(const DataNode& file) {
    file.AllowOnly({"trackName", "xpDisplayName", "shortXpDisplayName", "liveMaxCompanyLevel",
                    "futureExpandableMaxLevel", "baseCxpToLevelTwo", "flatCxpIncreasePerLevel",
                    "curvedCxpIncrease", "cxpGrowthExponent", "reviewCheckpointInterval",
                    "reviewCheckpointExtraCxp", "ranks", "rewardDefinitions", "promotionRewards",
                    "promotionRewardSets", "levelRewards"});
    CompanyCareerTrack track;
    file.Read("trackName", track.trackName);
    file.Read("xpDisplayName", track.xpDisplayName);
    file.Read("shortXpDisplayName", track.shortXpDisplayName);
    ReadCurve(file, track);

    std::ranges::transform(file.Items("ranks"), std::back_inserter(track.ranks), ReadRank);
    // The sort is stable, so ranks that unlock at the same level stay in file order. The file
    // itself may list them in any order.
    std::ranges::stable_sort(track.ranks, {}, &CompanyRankDefinition::UnlockCompanyLevel);
    std::ranges::transform(file.Items("promotionRewards"), std::back_inserter(track.promotionRewards),
                           ReadKeepsake);
    std::ranges::stable_sort(track.promotionRewards, {},
                             &CompanyPromotionRewardDefinition::UnlockCompanyLevel);

    // This table is needed only while loading. The grants receive its shared pointers, so a
    // definition used in several sets is one object.
    const RewardKinds kinds = ReadRewardKinds(file.Items("rewardDefinitions"));
    // Must come after ReadCurve, or reward levels would be clamped to the default maximum instead
    // of the file's.
    const int maxLevel = track.LiveMaxCompanyLevel();
    track.promotionRewardSets =
        ReadRewardSets(file.Items("promotionRewardSets"), kinds, maxLevel, kMostPromotionGrants);
    track.levelRewards = ReadRewardSets(file.Items("levelRewards"), kinds, maxLevel, kMostLevelGrants);
    return track;
}

} // namespace drennholt
