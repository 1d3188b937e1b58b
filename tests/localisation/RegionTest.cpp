// The device's language and country from the process locale, and the region
// lookup built on the country.
#include <gtest/gtest.h>

#include "LocTestWorld.h"
#include "engine/platform/DeviceLocale.h"
#include "localisation/RegionDetect.h"

using namespace localisation;
using loctest::LocWorld;
using loctest::ScopedLocale;
using Regions = RegionDetect::Regions;

// Each row takes one locale name through three steps: ParseLocaleName splits it, LanguageForCode
// maps the language to a game language, and RegionFromCode maps the country to a region.
TEST(DeviceLocale, LocaleNamesGiveLanguageAndCountry) {
    struct Case {
        const char* name;
        const char* language;
        const char* country;
        // In these rows only "es" gives Spanish. Other languages, and an empty one, fall back to
        // English.
        LocLanguages game;
        // A country can be read correctly and still have no region: "ZA" and "419" come out of the
        // parser but map to Unknown.
        Regions region;
    };
    // Encoding and modifier are cut off, so "de_CH.ISO-8859-1" gives de and CH, and
    // "ca_ES@valencia" gives ca and ES. Letter case is normalised: "EN_us" gives en and US. A
    // malformed country is dropped whole while the language stays, as in "es_ES/../x".
    const Case cases[] = {
        {"es_ES.UTF-8", "es", "ES", LocLanguages::Spanish, Regions::ES},
        {"es_MX.UTF-8", "es", "MX", LocLanguages::Spanish, Regions::MX},
        {"es", "es", "", LocLanguages::Spanish, Regions::Unknown},
        {"es_419.UTF-8", "es", "419", LocLanguages::Spanish, Regions::Unknown},
        {"C", "", "", LocLanguages::English, Regions::Unknown},
        {"C.UTF-8", "", "", LocLanguages::English, Regions::Unknown},
        {"POSIX", "", "", LocLanguages::English, Regions::Unknown},
        {"", "", "", LocLanguages::English, Regions::Unknown},
        {"en_GB", "en", "GB", LocLanguages::English, Regions::GB},
        {"pt_BR.UTF-8", "pt", "BR", LocLanguages::English, Regions::BR},
        {"ca_ES@valencia", "ca", "ES", LocLanguages::English, Regions::ES},
        {"de_CH.ISO-8859-1", "de", "CH", LocLanguages::English, Regions::CH},
        {"EN_us", "en", "US", LocLanguages::English, Regions::US},
        {"en_ZA.UTF-8", "en", "ZA", LocLanguages::English, Regions::Unknown},
        {"es_ES/../x", "es", "", LocLanguages::Spanish, Regions::Unknown},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const engine::platform::DeviceLocale locale = engine::platform::ParseLocaleName(c.name);
        EXPECT_EQ(locale.language, c.language);
        EXPECT_EQ(locale.country, c.country);
        EXPECT_EQ(LocManager::LanguageForCode(locale.language), c.game);
        EXPECT_EQ(RegionDetect::RegionFromCode(locale.country), c.region);
    }
    // Neither placeholder name is a country.
    EXPECT_EQ(RegionDetect::RegionFromCode("Unknown"), Regions::Unknown);
    EXPECT_EQ(RegionDetect::RegionFromCode("COUNT"), Regions::Unknown);
    // Lower case is accepted here too, without ParseLocaleName having raised it first.
    EXPECT_EQ(RegionDetect::RegionFromCode("pe"), Regions::PE);
}

TEST(DeviceLocale, LcAllBeatsLcMessagesBeatsLang) {
    {
        // The arguments stand for LC_ALL, LC_MESSAGES and LANG in that order, so AR from the first
        // must win over US and GB.
        ScopedLocale locale("es_AR.UTF-8", "en_US.UTF-8", "en_GB.UTF-8");
        EXPECT_EQ(engine::platform::CurrentDeviceLocale().country, "AR");
    }
    {
        ScopedLocale locale("", "es_CL.UTF-8", "en_GB.UTF-8");  // empty counts as unset
        EXPECT_EQ(engine::platform::CurrentDeviceLocale().country, "CL");
        EXPECT_EQ(LocManager::GetInstalledLanguage(), LocLanguages::Spanish);
    }
    {
        ScopedLocale locale(nullptr, nullptr, "en_NZ.UTF-8");
        EXPECT_EQ(engine::platform::CurrentDeviceLocale().country, "NZ");
    }
    {
        ScopedLocale locale(nullptr, nullptr, nullptr);
        EXPECT_EQ(engine::platform::CurrentDeviceLocale().language, "");
        // With no locale at all the language is empty, and the game still gets a usable one.
        EXPECT_EQ(LocManager::GetInstalledLanguage(), LocLanguages::English);
    }
}

TEST(RegionDetect, StoresTheCountryAndKeepsAKnownRegion) {
    LocWorld w;
    {
        ScopedLocale locale("en_ZA.UTF-8");
        EXPECT_EQ(RegionDetect::GetRegion(w.world), Regions::Unknown);
        // The country is stored even though it maps to no region.
        EXPECT_EQ(w.store.GetString("Region"), "ZA");
    }
    {
        // An unlisted country is asked again; a listed one is then kept.
        ScopedLocale locale("es_MX.UTF-8");
        EXPECT_EQ(RegionDetect::GetRegion(w.world), Regions::MX);
        EXPECT_EQ(w.store.GetString("Region"), "MX");
    }
    {
        ScopedLocale locale("pt_BR.UTF-8");
        // The stored "MX" maps to a known region, so the device's BR is not taken up and the store
        // stays as it was.
        EXPECT_EQ(RegionDetect::GetRegion(w.world), Regions::MX);
        EXPECT_EQ(w.store.GetString("Region"), "MX");
    }
    // Another world asks for itself.
    ScopedLocale locale("pt_BR.UTF-8");
    LocWorld other;
    EXPECT_EQ(RegionDetect::GetRegion(other.world), Regions::BR);
}
