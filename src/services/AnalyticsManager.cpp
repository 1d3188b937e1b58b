#include "services/AnalyticsManager.h"

namespace services {

// The events are written by the analytics issue.
void AnalyticsManager::OnSessionStart() {}
void AnalyticsManager::OnSessionEnd() {}
void AnalyticsManager::OnStartRound() {}
void AnalyticsManager::TrackStep() {}

}  // namespace services
