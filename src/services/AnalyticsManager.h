#pragma once
// Analytics events of a session and its rounds. Only the calls the session
// and the character make are declared here; the events and their parameters
// land with the analytics issue (nothing is recorded until then).
#include <string_view>

namespace services {

class AnalyticsManager {
public:
    static void OnSessionStart();
    static void OnSessionEnd();
    static void OnStartRound();
    // Counts one hop of the round.
    static void TrackStep();
    // The round's results were credited to the save.
    static void OnEndRound();
    // A currency earned (isSink false) or spent, and where.
    static void LogCurrencyChange(std::string_view currency, std::string_view location, int amount, bool isSink);
    static void LogEvent(std::string_view name, std::string_view keyName, std::string_view keyValue);
};

}  // namespace services
