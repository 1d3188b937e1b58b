/*
 * Works out the player's region from the device's country code and caches it in the world's
 * LocService. GetRegion returns the cached value if it is known; otherwise it has GetAndroidRegion
 * fetch and store the code, then maps the code with RegionFromCode. A world without a LocService
 * or a store still gets an answer, but without the service nothing is cached.
 */
#include "localisation/RegionDetect.h"

#include "engine/core/World.h"
#include "engine/platform/DeviceLocale.h"
#include "engine/storage/StorageService.h"
#include "engine/ui/TextCase.h"
#include "localisation/LocService.h"

namespace localisation {

namespace {

using R = RegionDetect::Regions;

constexpr engine::EnumMember<R> kRegions[] = {
    {R::Unknown, "Unknown"}, {R::US, "US"}, {R::CA, "CA"}, {R::AU, "AU"}, {R::GB, "GB"}, {R::BE, "BE"},
    {R::NZ, "NZ"},           {R::ES, "ES"}, {R::MX, "MX"}, {R::HK, "HK"}, {R::CN, "CN"}, {R::TW, "TW"},
    {R::TH, "TH"},           {R::JP, "JP"}, {R::BR, "BR"}, {R::FR, "FR"}, {R::DE, "DE"}, {R::NL, "NL"},
    {R::IT, "IT"},           {R::RU, "RU"}, {R::CH, "CH"}, {R::AR, "AR"}, {R::BO, "BO"}, {R::CL, "CL"},
    {R::CO, "CO"},           {R::PA, "PA"}, {R::PR, "PR"}, {R::UY, "UY"}, {R::VE, "VE"}, {R::PE, "PE"},
    {R::Count, "Count"},
};

// Null when the world has no StorageService, which both callers allow for.
engine::KeyValueStore* StoreOf(engine::World& world) {
    auto* storage = world.GetService<engine::StorageService>();
    return storage ? &storage->store() : nullptr;
}

}  // namespace

std::span<const engine::EnumMember<RegionDetect::Regions>> EnumMembers(RegionDetect::Regions) { return kRegions; }

RegionDetect::Regions RegionDetect::RegionFromCode(std::string_view code) {
    // Upper-casing makes the match ignore case: "es" becomes "ES" and gives Regions::ES, while
    // "XX" matches no entry and gives Unknown.
    const std::string upper = engine::ui::TextCase::ToUpper(code);
    // Only the real regions: neither "UNKNOWN" nor "COUNT" names a country.
    for (const auto& region : kRegions) {
        if (region.value == Regions::Unknown || region.value == Regions::Count) continue;
        if (region.name == upper) return region.value;
    }
    return Regions::Unknown;
}

std::string RegionDetect::GetAndroidRegion(engine::World& world) {
    std::string code = engine::platform::CurrentDeviceLocale().country;
    if (engine::KeyValueStore* store = StoreOf(world)) store->SetString(kRegionKey, code);
    return code;
}

RegionDetect::Regions RegionDetect::GetRegion(engine::World& world) {
    LocService* service = LocService::Of(world);
    if (service && service->currentRegion != Regions::Unknown) return service->currentRegion;
    const std::string asked = GetAndroidRegion(world);
    engine::KeyValueStore* store = StoreOf(world);
    // GetAndroidRegion has just written this key, so the read must come after it; with no store
    // the returned code is used directly.
    const Regions region = RegionFromCode(store ? store->GetString(kRegionKey) : asked);
    if (service) service->currentRegion = region;
    return region;
}

}  // namespace localisation
