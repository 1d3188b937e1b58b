#include "services/AnalyticsManager.h"

namespace services {

// The events are written by the analytics issue.
void AnalyticsManager::OnSessionStart() {}
void AnalyticsManager::OnSessionEnd() {}
void AnalyticsManager::OnStartRound() {}
void AnalyticsManager::TrackStep() {}
void AnalyticsManager::OnEndRound() {}
void AnalyticsManager::LogCurrencyChange(std::string_view, std::string_view, int, bool) {}
void AnalyticsManager::LogEvent(std::string_view, std::string_view, std::string_view) {}

}  // namespace services
