#pragma once
// Material property names and their ids. Renderers and game code look a name
// up once ("_Color" -> id) and then address the property by id, so per-frame
// writes never hash strings. Ids are stable for the process; the four
// properties every sprite material honours have fixed ids.
#include <string>
#include <string_view>

namespace engine::MaterialProperty {

inline constexpr int kColor = 0;      // "_Color": tint multiplied into the picture
inline constexpr int kFillPhase = 1;  // "_FillPhase": 0..1, blend of the picture towards _FillColor
inline constexpr int kFillColor = 2;  // "_FillColor": the flash colour
inline constexpr int kMainTex = 3;    // "_MainTex": texture offset and scale (scrolling layers)

// The id of a property name; unknown names get a new id. Thread-safe.
int ToID(std::string_view name);
// The name behind an id ("" for an id never handed out).
std::string Name(int id);

}  // namespace engine::MaterialProperty
