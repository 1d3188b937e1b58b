/*
 * Opens whatever address urlToOpen holds at the moment of the call.
 */
#include "localisation/LocalisedURLOpener.h"

#include "engine/platform/OpenUrl.h"

namespace localisation {

void LocalisedURLOpener::OpenURL() { engine::platform::OpenURL(urlToOpen); }

}  // namespace localisation
