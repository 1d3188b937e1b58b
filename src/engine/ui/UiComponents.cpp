/*
 * Tells the component registry which UI types exist, which named fields can be filled in on them
 * and which named methods can be bound. RegisterUiComponents is the way in and runs RegisterAll a
 * single time. That function goes through the types one by one, with two templates adding the
 * fields that text types and selectable types share. Fields and bindable methods are separate
 * lists, so a setter that should serve both has to be named in both.
 */
#include "engine/ui/UiComponents.h"

#include <mutex>

#include "engine/assets/ComponentRegistry.h"
#include "engine/ui/ActionList.h"
#include "engine/ui/BindableMethods.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/GraphicRaycaster.h"
#include "engine/ui/Image.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"

namespace engine::ui {
namespace {

// Fields common to Text and RichText. "fontSize" is left to the callers because the two types use
// different setters for it, and "supportRichText" because it is registered for Text alone.
template <typename T>
void TextFields(ComponentTypeBuilder<T>& b) {
    // Where a Set function is named, the value goes through it; `color` and `raycastTarget` name
    // the Graphic member itself. A new field whose change needs further work should name a setter.
    b.Field("text", &Text::SetText)
        .Field("font", &Text::SetFontPath)
        .Field("fontStyle", &Text::SetFontStyle)
        .Field("color", &Graphic::color)
        .Field("alignment", &Text::SetAlignment)
        .Field("horizontalOverflow", &Text::SetHorizontalOverflow)
        .Field("verticalOverflow", &Text::SetVerticalOverflow)
        .Field("lineSpacing", &Text::SetLineSpacing)
        .Field("resizeTextForBestFit", &Text::SetResizeTextForBestFit)
        .Field("resizeTextMinSize", &Text::SetResizeTextMinSize)
        .Field("resizeTextMaxSize", &Text::SetResizeTextMaxSize)
        .Field("raycastTarget", &Graphic::raycastTarget);
}

// Fields common to Button and Slider. Their events and their bindable methods differ and are added
// by the callers.
template <typename T>
void SelectableFields(ComponentTypeBuilder<T>& b) {
    b.Field("interactable", &Selectable::SetInteractable)
        .Field("transition", &Selectable::transition)
        .Field("targetGraphic", &Selectable::targetGraphic)
        .Field("normalColor", &Selectable::normalColor)
        .Field("highlightedColor", &Selectable::highlightedColor)
        .Field("pressedColor", &Selectable::pressedColor)
        .Field("disabledColor", &Selectable::disabledColor);
}

// Declared ahead so that the function below can call it. Both unnamed namespaces in this source
// are the same one, so the later definition matches.
void RegisterAll();

}  // namespace

void RegisterUiComponents() {
    // Registering twice is harmless in the registry; this just skips the work.
    static std::once_flag once;
    // Threads that arrive during the first call wait until it has finished, so none returns to a
    // half-filled registry. If RegisterAll throws, the flag stays unset and the next call runs it
    // again from the start.
    std::call_once(once, [] { RegisterAll(); });
}

namespace {

void RegisterAll() {
    // Comes before the component types, so the parsers it adds are already there when the fields
    // below are declared.
    ActionList::RegisterFieldParsers();

    // The rectangle's values all go through setters. Nothing is attached, so this type offers no
    // bindable methods.
    ComponentRegistry::Register<RectTransform>()
        .Field("anchorMin", &RectTransform::SetAnchorMin)
        .Field("anchorMax", &RectTransform::SetAnchorMax)
        .Field("pivot", &RectTransform::SetPivot)
        .Field("anchoredPosition", &RectTransform::SetAnchoredPosition)
        .Field("sizeDelta", &RectTransform::SetSizeDelta);

    ComponentRegistry::Register<Canvas>().Field("sortingOrder", &Canvas::sortingOrder);
    // These name the members directly, so filling them in runs no setter of the scaler.
    ComponentRegistry::Register<CanvasScaler>()
        .Field("referenceResolution", &CanvasScaler::referenceResolution)
        .Field("screenMatchMode", &CanvasScaler::screenMatchMode)
        .Field("matchWidthOrHeight", &CanvasScaler::matchWidthOrHeight);
    // Has no fields, just one bindable method. SetEnabled belongs to Component, so the types that
    // should offer it each list it themselves.
    ComponentRegistry::Register<GraphicRaycaster>().Attach(
        BindableMethods::For<GraphicRaycaster>().Method("SetEnabled", &Component::SetEnabled));

    // "alpha" uses SetAlpha both as a field and as a method. The two switches differ: the fields
    // name the members, while bound calls go through SetInteractable and SetBlocksRaycasts. Work
    // added to those setters would therefore not run when the fields are filled in.
    ComponentRegistry::Register<CanvasGroup>()
        .Field("alpha", &CanvasGroup::SetAlpha)
        .Field("interactable", &CanvasGroup::interactable)
        .Field("blocksRaycasts", &CanvasGroup::blocksRaycasts)
        .Field("ignoreParentGroups", &CanvasGroup::ignoreParentGroups)
        .Attach(BindableMethods::For<CanvasGroup>()
                    .Method("SetAlpha", &CanvasGroup::SetAlpha)
                    .Method("SetInteractable", &CanvasGroup::SetInteractable)
                    .Method("SetBlocksRaycasts", &CanvasGroup::SetBlocksRaycasts));
    // Registered without fields or methods; this makes the type itself known to the registry.
    ComponentRegistry::Register<RectMask>();
    // Plain members throughout and no bindable methods, so bound calls cannot change the layout
    // settings.
    ComponentRegistry::Register<LayoutGroup>()
        .Field("direction", &LayoutGroup::direction)
        .Field("spacing", &LayoutGroup::spacing)
        .Field("paddingLeft", &LayoutGroup::paddingLeft)
        .Field("paddingRight", &LayoutGroup::paddingRight)
        .Field("paddingTop", &LayoutGroup::paddingTop)
        .Field("paddingBottom", &LayoutGroup::paddingBottom)
        .Field("controlChildCross", &LayoutGroup::controlChildCross)
        .Field("fitContent", &LayoutGroup::fitContent);

    // The registered name need not match the member: "imageType" stands for `type`, and "sprite"
    // goes to SetSpritePath. Renaming a member leaves the name unchanged, but changing the string
    // changes what the registry answers to. The fill amount uses the same setter as a field and as
    // a bound method.
    ComponentRegistry::Register<Image>()
        .Field("sprite", &Image::SetSpritePath)
        .Field("color", &Graphic::color)
        .Field("raycastTarget", &Graphic::raycastTarget)
        .Field("preserveAspect", &Image::preserveAspect)
        .Field("imageType", &Image::type)
        .Field("fillMethod", &Image::fillMethod)
        .Field("fillOrigin", &Image::fillOrigin)
        .Field("fillAmount", &Image::SetFillAmount)
        .Field("fillClockwise", &Image::fillClockwise)
        .Attach(BindableMethods::For<Image>()
                    .Method("SetFillAmount", &Image::SetFillAmount)
                    .Method("SetAlpha", &Graphic::SetAlpha)
                    .Method("SetEnabled", &Component::SetEnabled));
    // The texture and both UV values go through setters. They are fields only; bound calls reach
    // just the alpha and the enabled state.
    ComponentRegistry::Register<RawImage>()
        .Field("texture", &RawImage::SetTexturePath)
        .Field("uvOffset", &RawImage::SetUvOffset)
        .Field("uvSize", &RawImage::SetUvSize)
        .Field("color", &Graphic::color)
        .Field("raycastTarget", &Graphic::raycastTarget)
        .Attach(BindableMethods::For<RawImage>()
                    .Method("SetAlpha", &Graphic::SetAlpha)
                    .Method("SetEnabled", &Component::SetEnabled));

    {
        // The builder is kept in a variable because TextFields takes it by reference, which a
        // temporary could not bind to. The braces keep each such builder to its own type.
        auto text = ComponentRegistry::Register<Text>();
        TextFields(text);
        text.Field("fontSize", &Text::SetFontSize)
            .Field("supportRichText", &Text::SetSupportRichText)
            .Attach(BindableMethods::For<Text>()
                        .Method("SetText", &Text::SetText)
                        .Method("SetFontSize", &Text::SetFontSize)
                        .Method("SetAlpha", &Graphic::SetAlpha)
                        .Method("SetEnabled", &Component::SetEnabled));
    }
    {
        // Both "fontSize" and the bound "SetFontSize" lead to RichText::SetSize. The names are the
        // same as for Text, so a binding is written alike for either type while the call lands in
        // a different function.
        auto rich = ComponentRegistry::Register<RichText>();
        TextFields(rich);
        rich.Field("fontSize", &RichText::SetSize)
            .Attach(BindableMethods::For<RichText>()
                        .Method("SetText", &Text::SetText)
                        .Method("SetFontSize", &RichText::SetSize)
                        .Method("SetAlpha", &Graphic::SetAlpha)
                        .Method("SetEnabled", &Component::SetEnabled));
    }
    {
        // The shared fields go in first, then the three events that Button alone has. Bound calls
        // can press it as well as switch its two states.
        auto button = ComponentRegistry::Register<Button>();
        SelectableFields(button);
        button.Field("onClick", &Button::onClick)
            .Field("onPointerDown", &Button::onPointerDown)
            .Field("onPointerUp", &Button::onPointerUp)
            .Attach(BindableMethods::For<Button>()
                        .Method("Press", &Button::Press)
                        .Method("SetInteractable", &Selectable::SetInteractable)
                        .Method("SetEnabled", &Component::SetEnabled));
    }
    {
        auto slider = ComponentRegistry::Register<Slider>();
        SelectableFields(slider);
        // The "value" field uses SetValueWithoutNotify, while the bound method uses SetValue. Keep
        // the two apart, so that filling in a slider does not take the same path as a change made
        // by a bound call. SetEnabled is not among the bindable methods here, unlike for Button.
        slider.Field("fillRect", &Slider::fillRect)
            .Field("handleRect", &Slider::handleRect)
            .Field("direction", &Slider::direction)
            .Field("minValue", &Slider::minValue)
            .Field("maxValue", &Slider::maxValue)
            .Field("wholeNumbers", &Slider::wholeNumbers)
            .Field("value", &Slider::SetValueWithoutNotify)
            .Field("onValueChanged", &Slider::onValueChanged)
            .Attach(BindableMethods::For<Slider>()
                        .Method("SetValue", &Slider::SetValue)
                        .Method("SetNormalizedValue", &Slider::SetNormalizedValue)
                        .Method("SetInteractable", &Selectable::SetInteractable));
    }
    // All fields name members directly. Bound calls can stop the movement and switch the
    // component, but not change how it scrolls.
    ComponentRegistry::Register<ScrollRect>()
        .Field("content", &ScrollRect::content)
        .Field("viewport", &ScrollRect::viewport)
        .Field("horizontal", &ScrollRect::horizontal)
        .Field("vertical", &ScrollRect::vertical)
        .Field("movementType", &ScrollRect::movementType)
        .Field("elasticity", &ScrollRect::elasticity)
        .Field("inertia", &ScrollRect::inertia)
        .Field("decelerationRate", &ScrollRect::decelerationRate)
        .Attach(BindableMethods::For<ScrollRect>()
                    .Method("StopMovement", &ScrollRect::StopMovement)
                    .Method("SetEnabled", &Component::SetEnabled));
}

}  // namespace

}  // namespace engine::ui
