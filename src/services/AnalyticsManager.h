#pragma once
// Analytics events of a session and its rounds. Only the calls the session
// and the character make are declared here; the events and their parameters
// land with the analytics issue (nothing is recorded until then).
namespace services {

class AnalyticsManager {
public:
    static void OnSessionStart();
    static void OnSessionEnd();
    static void OnStartRound();
    // Counts one hop of the round.
    static void TrackStep();
};

}  // namespace services
