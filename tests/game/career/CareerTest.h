/*
 * Shared base for the career's tests. A test adds the managers it needs to the world, each built
 * from a scrap of YAML, then reaches them through their instances. `Note` turns signals into lines
 * of text, and `Heard` hands those lines over in the order they came.
 */
#pragma once

#include "game/career/CareerEvents.h"
#include "game/career/contracts/CompanyContractsManager.h"
#include "game/career/level/CompanyLevelManager.h"
#include "game/profile/CurrencyManager.h"
#include "platform/preferences/Preferences.h"
#include "support/TestDevice.h"

#include <memory>
#include <string>
#include <vector>

namespace drennholt {

using Lines = std::vector<std::string>;

/// A `CompanyContractCatalog` or a `CompanyCareerTrack`.
template <class Data>
std::shared_ptr<const Data> FromYaml(std::string_view yaml) {
    // The name given here is the file that error messages speak of.
    return std::make_shared<const Data>(Data::From(DataNode::Parse(yaml, "test.yaml")));
}

class CareerTest : public DeviceTest {
protected:
    // The managers save as the device quits, which is after `heard` has gone.
    ~CareerTest() override { ExpireRefs(); }

    static CompanyContractsManager& AddContracts(std::string_view catalog) {
        return World()
            .Create("Contracts")
            .Add<CompanyContractsManager>(FromYaml<CompanyContractCatalog>(catalog));
    }
    static CompanyLevelManager& AddCareer(std::string_view track = "{}") {
        return World().Create("Career").Add<CompanyLevelManager>(FromYaml<CompanyCareerTrack>(track));
    }
    static CurrencyManager& AddWallet() { return World().Create("Wallet").Add<CurrencyManager>(); }

    // This and `Career` dereference the instance, so the manager has to be added first.
    static CompanyContractsManager& Contracts() { return *CompanyContractsManager::instance(); }
    static CompanyLevelManager& Career() { return *CompanyLevelManager::instance(); }

    /// Has a signal add a line to what `Heard` returns.
    template <class... Args, class Describe>
    void Note(Signal<Args...>& signal, Describe describe) {
        // `describe` is either a function of the signal's arguments or a fixed text. The choice is
        // made at compile time, so a text is never called.
        signal.Connect(this, [this, describe](Args... args) {
            if constexpr (std::is_invocable_v<Describe, Args...>)
                heard.push_back(describe(args...));
            else
                heard.emplace_back(describe);
        });
    }
    // Empties the list, so each call returns only what came since the last one.
    Lines Heard() { return std::exchange(heard, {}); }

private:
    Lines heard;
};

} // namespace drennholt
