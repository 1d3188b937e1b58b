/*
 * Makes the ui framework's components known to the engine's registry, under the names that
 * templates and bound actions use. RegisterAll holds the whole list: each block pairs key strings
 * with member pointers or setters and, where methods are to be callable by name, attaches a method
 * table. The strings stand apart from the C++ names, so renaming a member does not rename its key,
 * and changing a key cuts off the templates that use it. RegisterFrameworkComponents is the way in
 * and runs the list once.
 */
#include "ui/framework/RegisterFrameworkComponents.h"

#include <mutex>

#include "engine/assets/ComponentRegistry.h"
#include "engine/assets/CustomFieldParsers.h"
#include "engine/ui/BindableMethods.h"
#include "engine/ui/UiComponents.h"
#include "ui/framework/AndroidBackButton.h"
#include "ui/framework/ColorVariant.h"
#include "ui/framework/HorizontalScrollSnap.h"
#include "ui/framework/Panel.h"
#include "ui/framework/PanelManager.h"
#include "ui/framework/PanelNotifier.h"
#include "ui/framework/PanelSwitchNotifier.h"
#include "ui/framework/PopupWindowContainer.h"
#include "ui/framework/PopupWindowNotifier.h"
#include "ui/framework/PopupWindowNotifierWithPopulate.h"
#include "ui/framework/PopupWindowUI.h"
#include "ui/framework/RadioController.h"
#include "ui/framework/RadioMenu.h"
#include "ui/framework/ScreenCover.h"
#include "ui/framework/ScrollInteractableDisabler.h"
#include "ui/framework/ScrollShrink.h"
#include "ui/framework/ScrollShrinkItem.h"
#include "ui/framework/SuperButton.h"
#include "ui/framework/TriggerScreenCover.h"
#include "ui/framework/UI3DBackground.h"

namespace ui {
namespace {

using engine::ComponentRegistry;
using engine::ui::BindableMethods;

// {"colorIndex": 2, "myColor": [r, g, b, a]} or just the colour.
bool ParseVariant(const engine::Json& value, engine::ParseContext& ctx, ColorVariant::Variant& out) {
    // The short form: a bare value such as [1, 0, 0, 1] is read as myColor, and colorIndex keeps
    // the value it came with. An object is always taken as the long form.
    if (!value.is_object()) return engine::FieldCodec<engine::Color>::Parse(value, ctx, out.myColor);
    bool ok = true;
    // A bad entry does not end the loop, so one pass reports the errors of all the keys; ok
    // remembers whether one failed.
    for (const auto& [key, v] : value.items()) {
        // Comment keys are passed over here, before they could fall through to the unknown-field
        // error.
        if (engine::IsCommentKey(key)) continue;
        // Lives for one turn of the loop, so the key it adds to the context applies to this entry
        // alone.
        engine::ParseContext::Segment seg(ctx, key);
        // Parse stands to the left of && on purpose: with the operands swapped, an earlier failure
        // would short-circuit the call and leave this field unread and its errors unreported.
        if (key == "colorIndex")
            ok = engine::FieldCodec<int>::Parse(v, ctx, out.colorIndex) && ok;
        else if (key == "myColor")
            ok = engine::FieldCodec<engine::Color>::Parse(v, ctx, out.myColor) && ok;
        else {
            // A misspelt key fails the whole variant instead of being ignored, so the typing error
            // shows up at load.
            ctx.Error("unknown field '" + key + "' (colorIndex, myColor)");
            ok = false;
        }
    }
    // Absent keys are no error: {"colorIndex": 2} returns true and leaves myColor as it was, and
    // so does an empty object for both fields.
    return ok;
}

// Registers one concrete variant type. The member pointers belong to ColorVariant, so T must
// derive from it, and a field added to that base needs its key only here to reach all the types
// registered this way.
template <typename T>
void RegisterColorVariant() {
    ComponentRegistry::Register<T>()
        .Field("enumType", &ColorVariant::enumType)
        .Field("variants", &ColorVariant::variants);
}

// A new component needs its own block here and its header above. A block without Attach registers
// data alone; one without Field offers methods alone.
void RegisterAll() {
    // Keep this first: SuperButton's method table below refers to "Button" by name, and no block
    // in this function creates a table of that name.
    engine::ui::RegisterUiComponents();
    // Teaches the field parser to read a variant, ahead of the colour components whose variants
    // key depends on it.
    engine::CustomFieldParsers::Register<ColorVariant::Variant>(ParseVariant);

    // The method pointers are passed without a cast, which works while each name has a single
    // overload. Adding a second Panel::Transition, say, would make the pointer ambiguous and call
    // for a cast like those on PanelManager.
    ComponentRegistry::Register<Panel>()
        .Field("id", &Panel::id)
        .Field("addToNavigationHistory", &Panel::addToNavigationHistory)
        .Field("enableObjectsOnEnable", &Panel::enableObjectsOnEnable)
        .Field("otherPanelsToShow", &Panel::otherPanelsToShow)
        .Field("otherPanelsToNotShow", &Panel::otherPanelsToNotShow)
        .Field("onTransitionOn", &Panel::onTransitionOn)
        .Field("otherPanelsToDisableWithThis", &Panel::otherPanelsToDisableWithThis)
        .Field("onTransitionOff", &Panel::onTransitionOff)
        .Field("disableGameobjectWhenOff", &Panel::disableGameobjectWhenOff)
        .Attach(BindableMethods::For<Panel>()
                    .Method("Transition", &Panel::Transition)
                    .Method("PerformDefaultOnTransition", &Panel::PerformDefaultOnTransition)
                    .Method("PerformDefaultOffTransition", &Panel::PerformDefaultOffTransition)
                    .Method("NavigateBack", &Panel::NavigateBack)
                    .Method("ReturnToScreen", &Panel::ReturnToScreen)
                    .Method("OnStartupComplete", &Panel::OnStartupComplete)
                    .Method("DisablePanel", &Panel::DisablePanel)
                    .Method("FinishDisableTransition", &Panel::FinishDisableTransition));

    // The casts choose among overloads. EnableScreen is entered twice under one name, taking a
    // PanelID or an int, so both signatures are on offer; of Transition, only the PanelID form is.
    ComponentRegistry::Register<PanelManager>()
        .Field("initialPanels", &PanelManager::initialPanels)
        .Field("FallbackReturnToPanel", &PanelManager::FallbackReturnToPanel)
        .Field("popupController", &PanelManager::popupController)
        .Field("OnScreenNavigationDebugging", &PanelManager::OnScreenNavigationDebugging)
        .Attach(BindableMethods::For<PanelManager>()
                    .Method("Transition", static_cast<void (PanelManager::*)(PanelID)>(&PanelManager::Transition))
                    .Method("EnableScreen", static_cast<void (PanelManager::*)(PanelID)>(&PanelManager::EnableScreen))
                    .Method("EnableScreen", static_cast<void (PanelManager::*)(int)>(&PanelManager::EnableScreen))
                    .Method("EnableScreenInstant", &PanelManager::EnableScreenInstant)
                    .Method("DisableScreen", &PanelManager::DisableScreen)
                    .Method("DisableScreenInstant", &PanelManager::DisableScreenInstant)
                    .Method("TurnOffScreenImmediately", &PanelManager::TurnOffScreenImmediately)
                    .Method("EnableOnlyScreen", &PanelManager::EnableOnlyScreen)
                    .Method("DisableAllScreens", &PanelManager::DisableAllScreens)
                    .Method("BlockInput", &PanelManager::BlockInput)
                    .Method("NavigateBack", &PanelManager::NavigateBack)
                    .Method("ReturnToScreen", &PanelManager::ReturnToScreen));

    // parentPanel has no key: the notifier finds it at run time, so it is not something to author
    // in a template.
    ComponentRegistry::Register<PanelNotifier>()
        .Field("panelToSwitchTo", &PanelNotifier::panelToSwitchTo)
        .Field("panelsToEnable", &PanelNotifier::panelsToEnable)
        .Field("panelsToDisable", &PanelNotifier::panelsToDisable)
        .Attach(BindableMethods::For<PanelNotifier>()
                    .Method("Switch", &PanelNotifier::Switch)
                    .Method("TransitionAll", &PanelNotifier::TransitionAll));

    // Both forms of BackButtonPressed stay listed so that old layouts bound to either still find a
    // method, which then warns. The field key has a capital P, unlike PanelNotifier's
    // panelToSwitchTo, and old layouts rely on that spelling.
    ComponentRegistry::Register<PanelSwitchNotifier>()
        .Field("PanelToSwitchTo", &PanelSwitchNotifier::PanelToSwitchTo)
        .Attach(BindableMethods::For<PanelSwitchNotifier>()
                    .Method("Switch", &PanelSwitchNotifier::Switch)
                    .Method("BackButtonPressed", static_cast<void (PanelSwitchNotifier::*)()>(
                                                     &PanelSwitchNotifier::BackButtonPressed))
                    .Method("BackButtonPressed", static_cast<void (PanelSwitchNotifier::*)(const std::string&)>(
                                                     &PanelSwitchNotifier::BackButtonPressed)));

    ComponentRegistry::Register<AndroidBackButton>().Field("superButton", &AndroidBackButton::superButton);

    // Settings of the Selectable and Button bases are named outright among the fields, while
    // Button's methods come in through Inherit. The interactable key goes to a setter, so loading
    // it runs SetInteractable rather than writing a member directly.
    ComponentRegistry::Register<SuperButton>()
        .Field("interactable", &engine::ui::Selectable::SetInteractable)
        .Field("transition", &engine::ui::Selectable::transition)
        .Field("targetGraphic", &engine::ui::Selectable::targetGraphic)
        .Field("normalColor", &engine::ui::Selectable::normalColor)
        .Field("highlightedColor", &engine::ui::Selectable::highlightedColor)
        .Field("pressedColor", &engine::ui::Selectable::pressedColor)
        .Field("disabledColor", &engine::ui::Selectable::disabledColor)
        .Field("onClick", &engine::ui::Button::onClick)
        .Field("updateMethod", &SuperButton::updateMethod)
        .Field("transformToAnimate", &SuperButton::transformToAnimate)
        .Field("animationType", &SuperButton::animationType)
        .Field("animCurveScale", &SuperButton::animCurveScale)
        .Field("animCurveMove", &SuperButton::animCurveMove)
        .Field("animDuration", &SuperButton::animDuration)
        .Field("moveDistance", &SuperButton::moveDistance)
        .Field("highlightCanvasGroup", &SuperButton::highlightCanvasGroup)
        .Field("animCurveHighlight", &SuperButton::animCurveHighlight)
        .Field("disableType", &SuperButton::disableType)
        .Field("disableCanvasGroup", &SuperButton::disableCanvasGroup)
        .Field("disableCanvasGroupAlpha", &SuperButton::disableCanvasGroupAlpha)
        .Field("enableWhenInteractable", &SuperButton::enableWhenInteractable)
        .Field("enableWhenNotInteractable", &SuperButton::enableWhenNotInteractable)
        .Field("onAnimStart", &SuperButton::onAnimStart)
        .Field("onAnimFinish", &SuperButton::onAnimFinish)
        .Field("lockOtherButtonsDuringAnim", &SuperButton::lockOtherButtonsDuringAnim)
        .Field("lockCooldownAfterAnim", &SuperButton::lockCooldownAfterAnim)
        .Attach(BindableMethods::For<SuperButton>()
                    .Inherit("Button")
                    .Method("OnClick", &SuperButton::OnClick)
                    .Method("SetInteractable", &engine::ui::Selectable::SetInteractable));

    // The methods live in PopupMessageBase, hence the casts to that type. PopupConfirmed without
    // an argument answers for button 0; the int form serves layouts with several confirm buttons.
    // PopupOrQueue is bindable by layout id only, and the forms taking a whole description are
    // left to C++ callers. lineLookup is a function and so has to be set from code.
    ComponentRegistry::Register<PopupWindowUI>().Attach(
        BindableMethods::For<PopupWindowUI>()
            .Method("PopupConfirmed", static_cast<void (PopupMessageBase::*)()>(&PopupMessageBase::PopupConfirmed))
            .Method("PopupConfirmed", static_cast<void (PopupMessageBase::*)(int)>(&PopupMessageBase::PopupConfirmed))
            .Method("PopupCancelled", &PopupMessageBase::PopupCancelled)
            .Method("DefaultConfirmCallback", &PopupMessageBase::DefaultConfirmCallback)
            .Method("PopupOrQueue", static_cast<void (PopupMessageBase::*)(PopupIDs)>(&PopupMessageBase::PopupOrQueue)));

    ComponentRegistry::Register<PopupWindowContainer>()
        .Field("popupId", &PopupWindowContainer::popupId)
        .Field("cancelButton", &PopupWindowContainer::cancelButton)
        .Field("titleText", &PopupWindowContainer::titleText)
        .Field("messageText", &PopupWindowContainer::messageText)
        .Field("imageContainer", &PopupWindowContainer::imageContainer)
        .Field("confirmButtonText", &PopupWindowContainer::confirmButtonText)
        .Field("cancelButtonText", &PopupWindowContainer::cancelButtonText);

    // The key here is popupID with a capital D, whereas the container and the populated notifier
    // use popupId.
    ComponentRegistry::Register<PopupWindowNotifier>()
        .Field("popupID", &PopupWindowNotifier::popupID)
        .Attach(BindableMethods::For<PopupWindowNotifier>().Method("ShowPopup", &PopupWindowNotifier::ShowPopup));

    using WithPopulate = PopupWindowNotifierWithPopulate;
    // Each key goes through a setter because the values live in the PopupInfo behind a shared
    // pointer, where a pointer to a member of the component cannot reach. The callback members
    // have no keys, so a popup authored this way acts through its bound lists, and cancelling also
    // runs the default that hides the screen. If boundConfirm is left empty too, the controller
    // hides the cancel button.
    ComponentRegistry::Register<WithPopulate>()
        .Field("popupId", &WithPopulate::SetPopupId)
        .Field("titleLabelsID", &WithPopulate::SetTitle)
        .Field("imageTemplate", &WithPopulate::SetImageTemplate)
        .Field("messageLabelsID", &WithPopulate::SetMessage)
        .Field("messageSubstrings", &WithPopulate::SetMessageSubstrings)
        .Field("confirmLabelsID", &WithPopulate::SetConfirmLabels)
        .Field("confirmSubstrings", &WithPopulate::SetConfirmSubstrings)
        .Field("cancelLabelsID", &WithPopulate::SetCancelLabel)
        .Field("messageOverrideAndroid", &WithPopulate::SetMessageOverrideAndroid)
        .Field("boundConfirm", &WithPopulate::SetBoundConfirm)
        .Field("boundCancel", &WithPopulate::SetBoundCancel)
        .Attach(BindableMethods::For<WithPopulate>().Method("ShowPopup", &WithPopulate::ShowPopup));

    // Only the three completion methods can be called by name. hideComplete starts with a small
    // letter, and bindings have to spell it the same way.
    ComponentRegistry::Register<ScreenCover>()
        .Field("id", &ScreenCover::id)
        .Field("fadeAnim", &ScreenCover::fadeAnim)
        .Field("colorImage", &ScreenCover::colorImage)
        .Field("colorRenderer", &ScreenCover::colorRenderer)
        .Attach(BindableMethods::For<ScreenCover>()
                    .Method("CoverFadeOnComplete", &ScreenCover::CoverFadeOnComplete)
                    .Method("CoverFadeOffComplete", &ScreenCover::CoverFadeOffComplete)
                    .Method("hideComplete", &ScreenCover::hideComplete));

    // The methods form a grid of three fades (on, off, flash) by three colour choices (black,
    // white, custom), so a further fade or colour means three more entries.
    ComponentRegistry::Register<TriggerScreenCover>()
        .Field("targetId", &TriggerScreenCover::targetId)
        .Field("coverColor", &TriggerScreenCover::coverColor)
        .Attach(BindableMethods::For<TriggerScreenCover>()
                    .Method("FadeOnBlack", &TriggerScreenCover::FadeOnBlack)
                    .Method("FadeOnWhite", &TriggerScreenCover::FadeOnWhite)
                    .Method("FadeOnColor", &TriggerScreenCover::FadeOnColor)
                    .Method("FadeOffBlack", &TriggerScreenCover::FadeOffBlack)
                    .Method("FadeOffWhite", &TriggerScreenCover::FadeOffWhite)
                    .Method("FadeOffColor", &TriggerScreenCover::FadeOffColor)
                    .Method("FadeFlashBlack", &TriggerScreenCover::FadeFlashBlack)
                    .Method("FadeFlashWhite", &TriggerScreenCover::FadeFlashWhite)
                    .Method("FadeFlashColor", &TriggerScreenCover::FadeFlashColor));

    // These four types share the same two keys and differ only in the component name they are
    // registered for.
    RegisterColorVariant<ImageColorVariant>();
    RegisterColorVariant<RawImageColorVariant>();
    RegisterColorVariant<SpriteRendererColorVariant>();
    RegisterColorVariant<TextColorVariant>();

    ComponentRegistry::Register<ScrollShrinkItem>().Field("anim", &ScrollShrinkItem::anim);
    ComponentRegistry::Register<ScrollShrink>()
        .Field("direction", &ScrollShrink::direction)
        .Field("leftArrowAnim", &ScrollShrink::leftArrowAnim)
        .Field("rightArrowAnim", &ScrollShrink::rightArrowAnim)
        .Field("edgeShrinkProximity", &ScrollShrink::edgeShrinkProximity)
        .Field("minScale", &ScrollShrink::minScale)
        .Field("maxScale", &ScrollShrink::maxScale);

    // The page list, its count and the current index have no keys, since RefreshRadios rebuilds
    // them. With three pages and defaultIndex 1, page 1 starts selected while 0 and 2 start
    // deselected.
    ComponentRegistry::Register<RadioController>()
        .Field("screenContainer", &RadioController::screenContainer)
        .Field("defaultIndex", &RadioController::defaultIndex)
        .Attach(BindableMethods::For<RadioController>()
                    .Method("SetScreen", &RadioController::SetScreen)
                    .Method("NextScreen", &RadioController::NextScreen)
                    .Method("PreviousScreen", &RadioController::PreviousScreen)
                    .Method("RefreshRadios", &RadioController::RefreshRadios));
    // DisableRadioMenu is made callable by name in two places: here for bound actions, and in
    // RadioMenu::Awake through RegisterInvokable. A rename has to change both. The page's own
    // animator has no key because Initialize looks it up on the same object.
    ComponentRegistry::Register<RadioMenu>()
        .Field("radioButtonAnimator", &RadioMenu::radioButtonAnimator)
        .Field("onAnim", &RadioMenu::onAnim)
        .Field("offAnim", &RadioMenu::offAnim)
        .Field("OnSelect", &RadioMenu::OnSelect)
        .Field("OnDeselect", &RadioMenu::OnDeselect)
        .Attach(BindableMethods::For<RadioMenu>()
                    .Method("SelectRadioMenu", &RadioMenu::SelectRadioMenu)
                    .Method("DeselectRadioMenu", &RadioMenu::DeselectRadioMenu)
                    .Method("DisableRadioMenu", &RadioMenu::DisableRadioMenu));

    ComponentRegistry::Register<ScrollInteractableDisabler>()
        .Field("cutoffSpeed", &ScrollInteractableDisabler::cutoffSpeed)
        .Field("targetCanvasGroups", &ScrollInteractableDisabler::targetCanvasGroups)
        .Attach(BindableMethods::For<ScrollInteractableDisabler>().Method(
            "ToggleInteractable", &ScrollInteractableDisabler::ToggleInteractable));

    ComponentRegistry::Register<HorizontalScrollSnap>()
        .Field("overrideContent", &HorizontalScrollSnap::overrideContent)
        .Field("startSnapThresholdSpeed", &HorizontalScrollSnap::startSnapThresholdSpeed)
        .Field("snappingSpeed", &HorizontalScrollSnap::snappingSpeed)
        .Field("targetedSnappingSpeed", &HorizontalScrollSnap::targetedSnappingSpeed)
        .Attach(BindableMethods::For<HorizontalScrollSnap>()
                    .Method("PreviousItem", &HorizontalScrollSnap::PreviousItem)
                    .Method("NextItem", &HorizontalScrollSnap::NextItem)
                    .Method("SetTargetItem", &HorizontalScrollSnap::SetTargetItem));

    // SetLocation is offered for the enum and for a plain int; dropping either entry would leave
    // the bindings that pass that type of argument without a match.
    ComponentRegistry::Register<UI3DBackground>()
        .Field("disableOnAwake", &UI3DBackground::disableOnAwake)
        .Field("cameraAnimator", &UI3DBackground::cameraAnimator)
        .Field("backgroundContainer", &UI3DBackground::backgroundContainer)
        .Field("onBGEnabled", &UI3DBackground::onBGEnabled)
        .Field("onBGDisabled", &UI3DBackground::onBGDisabled)
        .Attach(BindableMethods::For<UI3DBackground>()
                    .Method("SetLocation", static_cast<void (UI3DBackground::*)(UIBackgroundIDs)>(&UI3DBackground::SetLocation))
                    .Method("SetLocation", static_cast<void (UI3DBackground::*)(int)>(&UI3DBackground::SetLocation))
                    .Method("ToggleVisibility", &UI3DBackground::ToggleVisibility));
    // This SetLocation is the notifier's own method, separate from the pair on UI3DBackground, and
    // it goes with the location field authored beside it.
    ComponentRegistry::Register<UI3DBackgroundNotifier>()
        .Field("location", &UI3DBackgroundNotifier::location)
        .Attach(BindableMethods::For<UI3DBackgroundNotifier>().Method("SetLocation", &UI3DBackgroundNotifier::SetLocation));
}

}  // namespace

// Has to run before a template that uses these components is loaded. Further calls are harmless
// and do nothing.
void RegisterFrameworkComponents() {
    static std::once_flag once;
    // If two threads arrive together, one registers and the other waits until it has finished.
    // Should RegisterAll throw, the flag stays unset and the next call starts the list again from
    // the top.
    std::call_once(once, [] { RegisterAll(); });
}

}  // namespace ui
