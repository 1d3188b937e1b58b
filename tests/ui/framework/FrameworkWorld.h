#pragma once
// A headless interface for the framework's tests: scripted input, the UI,
// animators (the real Anim/Panel state machine), templates, an in-memory
// key-value store, the game's and the framework's services, and a small set
// of test screens under one root with a PanelManager:
//
//   MainMenu    companion CurrencyBar; button Play
//   CurrencyBar no history
//   Shop        companion CurrencyBar; Back (SuperButton -> Panel.NavigateBack,
//               with the back key); hiding it hides Marker through an action
//   Settings    hides CurrencyBar when shown; hides Pause with itself
//   Pause       no history
//   AgeGate
//   Popups      no history; a dimmer over everything below; Controller (PopupWindowUI) with the Default and
//               YesNo layouts (Confirm / Cancel buttons bound to the controller)
// plus Marker, an object outside the screens that actions switch off.
#include <memory>
#include <string>
#include <vector>

#include "engine/anim/AnimComponents.h"
#include "engine/anim/AnimatorSystem.h"
#include "engine/assets/Assets.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/input/ScriptedInputSource.h"
#include "engine/storage/KeyValueStore.h"
#include "engine/storage/StorageService.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiComponents.h"
#include "engine/ui/UiSystem.h"
#include "game/session/GameServices.h"
#include "support/TestSupport.h"
#include "ui/framework/FrameworkState.h"
#include "ui/framework/Panel.h"
#include "ui/framework/PanelManager.h"
#include "ui/framework/RegisterFrameworkComponents.h"
#include "ui/framework/UiDriver.h"

namespace fwtest {

using engine::GameObject;
using ui::PanelID;

// A screen object named `name` whose Panel id is `id` (the name when empty).
inline std::string Screen(const std::string& name, const std::string& panelFields, const std::string& children = "",
                          const std::string& id = "") {
    return R"({"name": ")" + name + R"(", "components": [
        {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]},
        {"type": "CanvasGroup"},
        {"type": "Animator", "controller": "Anim/Panel"},
        {"type": "Panel", "id": ")" +
           (id.empty() ? name : id) + "\"" + (panelFields.empty() ? "" : ", " + panelFields) + R"(}],
      "children": [)" + children + "]}";
}

// A 200x100 button at `pos` (canvas units from the centre).
inline std::string ButtonObject(const std::string& name, const std::string& pos, const std::string& buttonFields,
                                const std::string& extraComponents = "") {
    return R"({"name": ")" + name + R"(", "components": [
        {"type": "RectTransform", "anchoredPosition": )" +
           pos + R"(, "sizeDelta": [200, 100]},
        {"type": "Image"},
        {"type": "SuperButton")" +
           (buttonFields.empty() ? "" : ", " + buttonFields) + "}" + extraComponents + "]}";
}

inline std::string PopupLayout(const std::string& name, const std::string& id, bool withCancel) {
    std::string children = ButtonObject("Confirm", "[0, -100]",
                                        R"("animationType": "None", "onAnimFinish": [{"target": "../..", "component": "PopupWindowUI", "method": "PopupConfirmed", "argument": 0}])",
                                        R"(, {"type": "Text", "text": "OK"})");
    if (withCancel)
        children += "," + ButtonObject("Cancel", "[250, -100]",
                                       R"("animationType": "None", "onAnimFinish": [{"target": "../..", "component": "PopupWindowUI", "method": "PopupCancelled"}])");
    children += R"(, {"name": "Title", "components": [{"type": "RectTransform"}, {"type": "Text", "text": "Title"}]})";
    return R"({"name": ")" + name + R"(", "components": [
        {"type": "RectTransform", "sizeDelta": [800, 500]}, {"type": "Image"},
        {"type": "PopupWindowContainer", "popupId": ")" +
           id + R"(", "titleText": "Title")" + (withCancel ? R"(, "cancelButton": "Cancel")" : "") +
           R"(, "confirmButtonText": ["Confirm"]}],
      "children": [)" + children + "]}";
}

inline std::string TestRoot(const std::string& extraScreens = "", const std::string& managerFields = "") {
    const std::string back =
        ButtonObject("Back", "[-500, 300]",
                     R"("onAnimFinish": [{"target": "..", "component": "Panel", "method": "NavigateBack"}])",
                     R"(, {"type": "AndroidBackButton", "superButton": "."})");
    std::string screens =
        Screen("MainMenu", R"("otherPanelsToShow": ["CurrencyBar"])", ButtonObject("Play", "[0, 0]", "")) + "," +
        Screen("CurrencyBar", R"("addToNavigationHistory": false)") + "," +
        Screen("Shop",
               R"("otherPanelsToShow": ["CurrencyBar"], "onTransitionOff": [{"target": "../Marker", "component": "GameObject", "method": "SetActive", "argument": false}])",
               back + "," + ButtonObject("Buy", "[0, 0]", "")) +
        "," + Screen("Settings", R"("otherPanelsToNotShow": ["CurrencyBar"], "otherPanelsToDisableWithThis": ["Pause"])") +
        "," + Screen("Pause", R"("addToNavigationHistory": false)") + "," + Screen("AgeGate", "") + "," +
        Screen("Popups", R"("addToNavigationHistory": false)",
               R"({"name": "Dim", "components": [{"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]}, {"type": "Image", "color": [0, 0, 0, 0.5]}]},
                  {"name": "Controller", "components": [{"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]}, {"type": "PopupWindowUI"}],
                   "children": [)" +
                   PopupLayout("Notice", "Default", true) + "," + PopupLayout("Question", "YesNo", true) + "]}");
    if (!extraScreens.empty()) screens += "," + extraScreens;
    return R"({"name": "UIRoot", "components": [
        {"type": "RectTransform"}, {"type": "Canvas"}, {"type": "CanvasScaler"}, {"type": "GraphicRaycaster"},
        {"type": "PanelManager", "FallbackReturnToPanel": "MainMenu", "popupController": "Popups/Controller")" +
           (managerFields.empty() ? "" : ", " + managerFields) + R"(}],
      "children": [)" + screens +
           R"(, {"name": "Marker", "components": [{"type": "RectTransform"}]}]})";
}

struct FrameworkWorld {
    // `ageGate`: the stored "completedAgeGate" (none when negative).
    explicit FrameworkWorld(int ageGate = 1) {
        engine::ui::RegisterUiComponents();
        engine::RegisterAnimComponents();
        ui::RegisterFrameworkComponents();
        auto source = std::make_unique<engine::ScriptedInputSource>();
        input = source.get();
        world.AddService<engine::Input>(std::move(source));
        uiSystem = &world.AddService<engine::ui::UiSystem>(world, engine::ui::UiSettings{testsupport::AssetDir()});
        uiSystem->SetScreenSize(engine::Vec2{1280, 720});
        world.AddService<engine::AnimatorSystem>(testsupport::AssetDir());
        assets = &world.AddService<engine::Assets>(world, testsupport::AssetDir());
        auto& storage = world.AddService<engine::StorageService>(engine::KeyValueStore::OpenInMemory());
        store = &storage.store();
        if (ageGate >= 0) store->SetInt("completedAgeGate", ageGate);
        game::AddGameServices(world, store);
        ui::AddFrameworkServices(world);
    }

    // Builds `json` as the interface root; null when it does not load.
    GameObject* Build(const std::string& json, const std::string& file = "UI/TestRoot.json") {
        auto tpl = assets->ParseTemplate(json, file, &errors);
        root = tpl ? assets->Instantiate(tpl) : nullptr;
        return root;
    }
    GameObject* BuildTestRoot() { return Build(TestRoot()); }

    ui::PanelManager& panels() const { return *ui::PanelManager::Of(world); }
    GameObject& Screen(PanelID id) const { return panels().panel(id)->gameObject(); }
    bool Active(PanelID id) const { return panels().IsScreenEnabled(id); }
    float Alpha(PanelID id) const { return Screen(id).GetComponent<engine::ui::CanvasGroup>()->alpha; }
    GameObject& Marker() const { return root->transform().Find("Marker")->gameObject(); }

    void Frames(int n, float dt = 1.0f / 60) {
        for (int i = 0; i < n; ++i) world.Tick(dt);
    }
    void Seconds(float s, float dt = 1.0f / 60) { Frames(static_cast<int>(s / dt + 0.5f), dt); }
    // Which of these screens are active, by name.
    std::vector<std::string> ActiveScreens() const {
        std::vector<std::string> out;
        for (int i = 0; i < ui::kPanelIDCount; ++i)
            if (panels().panel(static_cast<PanelID>(i)) && Active(static_cast<PanelID>(i)))
                out.emplace_back(engine::EnumName(static_cast<PanelID>(i)));
        return out;
    }

    engine::World world;
    engine::ScriptedInputSource* input = nullptr;
    engine::ui::UiSystem* uiSystem = nullptr;
    engine::Assets* assets = nullptr;
    engine::KeyValueStore* store = nullptr;
    std::vector<engine::AssetError> errors;
    GameObject* root = nullptr;
};

using Names = std::vector<std::string>;
using History = std::vector<PanelID>;

}  // namespace fwtest
