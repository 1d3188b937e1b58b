#pragma once
// One popup description: which window layout, the string-table lines of its
// title, message and buttons (0 = none: the layout keeps its own), the
// message's and the confirm labels' substitutions ([0], [1], ...), an
// optional picture (a template's resource path), and what each answer runs.
#include <functional>
#include <span>
#include <string>
#include <vector>

#include "engine/assets/EnumMembers.h"
#include "engine/ui/ActionList.h"

namespace ui {

// The window layouts (nested in PopupWindowContainer in the game's design).
enum class PopupIDs : int { None = -1, Default = 0, YesNo = 1, Rate = 2 };

inline std::span<const engine::EnumMember<PopupIDs>> EnumMembers(PopupIDs) {
    static constexpr engine::EnumMember<PopupIDs> kMembers[] = {
        {PopupIDs::None, "None"}, {PopupIDs::Default, "Default"}, {PopupIDs::YesNo, "YesNo"}, {PopupIDs::Rate, "Rate"}};
    return kMembers;
}

// A line of the string table (CSVs/Loc_Strings), by its line number.
using LocLineNo = int;
inline constexpr LocLineNo kNoLine = 0;

struct PopupInfo {
    PopupInfo() = default;
    PopupInfo(LocLineNo titleCSVLineNo, std::string imageTemplatePath, LocLineNo messageCSVLineNo,
              std::vector<LocLineNo> confirmButtonCSVLineNo, PopupIDs id,
              std::vector<std::string> messageSubstringList = {},
              std::vector<std::function<void()>> confirmCallBack = {},
              std::vector<std::string> confirmSubstringList = {}, std::function<void()> cancelCallBack = {})
        : popupId(id),
          titleLabelsID(titleCSVLineNo),
          imageTemplate(std::move(imageTemplatePath)),
          messageLabelsID(messageCSVLineNo),
          messageSubstrings(std::move(messageSubstringList)),
          confirmLabelsID(std::move(confirmButtonCSVLineNo)),
          confirmSubstrings(std::move(confirmSubstringList)),
          confirmCallback(std::move(confirmCallBack)),
          cancelCallback(std::move(cancelCallBack)) {}

    PopupIDs popupId = PopupIDs::Default;
    LocLineNo titleLabelsID = kNoLine;
    std::string imageTemplate;  // resource path, "" for no picture
    LocLineNo messageLabelsID = kNoLine;
    std::vector<std::string> messageSubstrings;
    std::vector<LocLineNo> confirmLabelsID{kNoLine};
    std::vector<std::string> confirmSubstrings;
    LocLineNo cancelLabelsID = kNoLine;
    // On Android, replaces messageLabelsID when set (PopupWindowNotifierWithPopulate).
    LocLineNo messageOverrideAndroid = kNoLine;
    engine::ui::ActionList boundConfirm;
    engine::ui::ActionList boundCancel;
    // One action per confirm button, by index; empty entries do nothing.
    std::vector<std::function<void()>> confirmCallback;
    std::function<void()> cancelCallback;
};

}  // namespace ui
