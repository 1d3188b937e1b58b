/*
 * Tells the template loader about seven component types, so that a template can create them by
 * type name. Three of them also expose fields for a template to fill, and two attach methods that
 * a button can call by name. Each string is paired by hand with a C++ member: renaming the member
 * leaves the string alone, while changing the string breaks the templates that use it. The whole
 * list runs once per process, however often it is asked for.
 */
#include "ui/screens/RegisterScreenComponents.h"

#include <mutex>

#include "engine/assets/ComponentRegistry.h"
#include "engine/ui/BindableMethods.h"
#include "ui/screens/AdCard.h"
#include "ui/screens/AudioUITrigger.h"
#include "ui/screens/CurrencyCount.h"
#include "ui/screens/PersistentRoot.h"
#include "ui/screens/PopupTexts.h"
#include "ui/screens/ProgressNotice.h"
#include "ui/screens/RoundPauser.h"

namespace ui {

// May be called again and from several threads. The first caller runs the list, and others
// arriving meanwhile wait until it has finished, so nobody returns to a half-filled registry.
void RegisterScreenComponents() {
    static std::once_flag once;
    std::call_once(once, [] {
        using engine::ComponentRegistry;
        using engine::ui::BindableMethods;
        // These four are registered by type alone, so they offer templates no fields and no
        // bindable methods here.
        ComponentRegistry::Register<PersistentRoot>();
        ComponentRegistry::Register<PopupTexts>();
        ComponentRegistry::Register<ProgressNotice>();
        ComponentRegistry::Register<RoundPauser>();
        ComponentRegistry::Register<AdCard>()
            .Field("card", &AdCard::card)
            .Field("countdownText", &AdCard::countdownText)
            .Field("closeButton", &AdCard::closeButton)
            .Attach(BindableMethods::For<AdCard>().Method("Close", &AdCard::Close));
        ComponentRegistry::Register<CurrencyCount>().Field("currency", &CurrencyCount::currency);
        // UICustomAudio and PlaySFX are two template names for the same method, PlaySFX. Both must
        // stay while templates use either. OneShotSounds and OneShotEnds are methods, apart from
        // the fields whose names differ only in the first letter's case.
        ComponentRegistry::Register<AudioUITrigger>()
            .Field("oneShotSounds", &AudioUITrigger::oneShotSounds)
            .Field("oneShotEnds", &AudioUITrigger::oneShotEnds)
            .Field("ignore", &AudioUITrigger::ignore)
            .Attach(BindableMethods::For<AudioUITrigger>()
                        .Method("UICustomAudio", &AudioUITrigger::PlaySFX)
                        .Method("PlaySFX", &AudioUITrigger::PlaySFX)
                        .Method("UI_In", &AudioUITrigger::UI_In)
                        .Method("UI_PlayButton", &AudioUITrigger::UI_PlayButton)
                        .Method("UI_Out", &AudioUITrigger::UI_Out)
                        .Method("UI_Tick", &AudioUITrigger::UI_Tick)
                        .Method("UI_Off", &AudioUITrigger::UI_Off)
                        .Method("UI_Major", &AudioUITrigger::UI_Major)
                        .Method("UI_Select", &AudioUITrigger::UI_Select)
                        .Method("UI_Purchase", &AudioUITrigger::UI_Purchase)
                        .Method("StopAudio", &AudioUITrigger::StopAudio)
                        .Method("StopAudioCategory", &AudioUITrigger::StopAudioCategory)
                        .Method("MuteAllAudio", &AudioUITrigger::MuteAllAudio)
                        .Method("UnMuteAllAudio", &AudioUITrigger::UnMuteAllAudio)
                        .Method("MuteGameplaySFX", &AudioUITrigger::MuteGameplaySFX)
                        .Method("UnMuteGameplaySFX", &AudioUITrigger::UnMuteGameplaySFX)
                        .Method("MuteAllSFX", &AudioUITrigger::MuteAllSFX)
                        .Method("UnMuteAllSFX", &AudioUITrigger::UnMuteAllSFX)
                        .Method("MuteAllMusic", &AudioUITrigger::MuteAllMusic)
                        .Method("UnMuteAllMusic", &AudioUITrigger::UnMuteAllMusic)
                        .Method("OneShotSounds", &AudioUITrigger::OneShotSounds)
                        .Method("OneShotEnds", &AudioUITrigger::OneShotEnds));
    });
}

}  // namespace ui
