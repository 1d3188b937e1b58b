/*
 * Turns a JSON document into an AnimatorController, or into null plus located error messages.
 * FromFile reads the bytes and hands them to FromText, which parses them and hands the document to
 * FromJson, which runs a new Parser over it. The Parser fills the controller in the order
 * parameters, clips, layers, because states and transitions store indexes looked up by name in
 * what was read before. Errors go into one shared counter and reading goes on with the next
 * element where it can, so one load reports many problems; a count above zero discards the
 * controller.
 */
#include "engine/anim/AnimatorControllerLoader.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <initializer_list>
#include <limits>
#include <sstream>
#include <unordered_map>

#include "engine/assets/JsonPath.h"
#include "engine/assets/TemplateParser.h"
#include "engine/core/Log.h"

namespace engine {

namespace {

using json = nlohmann::json;

using jsonpath::Child;

// Says which property a track drives and which channels its keys go to. With singleChannel >= 0
// the track fills just that channel and must use "curve" or "keys"; -1 means several channels,
// which need "curves" or "keys".
struct PropertyInfo {
    AnimatedProperty target;
    int channelCount;   // channels the property has
    int singleChannel;  // the one channel named by a dotted name, or -1
};

// Holds the state of one load. The error count and clip index are not reset by Run, so each
// document needs its own Parser.
class Parser {
public:
    Parser(std::string_view source, std::vector<std::string>* sink) : m_source(source), m_sink(sink) {}

    std::shared_ptr<AnimatorController> Run(const json& doc) {
        auto controller = std::make_shared<AnimatorController>();
        controller->source = m_source;
        m_controller = controller.get();
        if (!doc.is_object()) {
            Error("", "the document must be an object");
            return nullptr;
        }
        CheckFields(doc, "", {"parameters", "clips", "layers"});
        // This order matters: states look up parameters and clips by name and conditions look up
        // parameters, so both lists must be filled before the first layer is read. Both sections
        // are optional.
        if (auto it = doc.find("parameters"); it != doc.end()) ReadParameters(*it, "/parameters");
        if (auto it = doc.find("clips"); it != doc.end()) ReadClips(*it, "/clips");
        auto layers = doc.find("layers");
        if (layers == doc.end() || !layers->is_array() || layers->empty()) {
            Error("/layers", "a non-empty array of layers is required");
        } else {
            for (size_t i = 0; i < layers->size(); ++i) ReadLayer((*layers)[i], Child("/layers", i));
        }
        if (m_errors > 0) return nullptr;
        return controller;
    }

private:
    // Each problem the Parser finds goes through here, because the count makes Run return null and
    // lets the Read methods tell whether their own element failed. The message is logged and, when
    // there is a sink, appended to it as well.
    void Error(const std::string& path, const std::string& message) {
        ++m_errors;
        std::string line = jsonpath::Located(m_source, path, message);
        Log::Error(line);
        if (m_sink) m_sink->push_back(std::move(line));
    }

    // Reports fields outside `allowed`; notes ("comment", keys starting with
    // "//") are always allowed.
    bool CheckFields(const json& obj, const std::string& path,
                     std::initializer_list<std::string_view> allowed) {
        // The walk goes on after a bad field, so each one is reported. Since Error counts it, a
        // misspelt name such as "exittime" fails the load instead of being silently ignored.
        bool ok = true;
        for (const auto& [name, value] : obj.items()) {
            if (name == "comment" || name.rfind("//", 0) == 0) continue;
            if (std::find(allowed.begin(), allowed.end(), name) == allowed.end()) {
                Error(Child(path, name), "unknown field");
                ok = false;
            }
        }
        return ok;
    }

    // Returns true only when the key holds a string. Missing and wrongly typed both give false and
    // leave out untouched, so a default set by the caller survives; a wrong type is an error even
    // for an optional field. ReadFloat and ReadBool follow the same contract.
    bool ReadString(const json& obj, std::string_view key, const std::string& path, std::string& out,
                    bool required) {
        auto it = obj.find(key);
        if (it == obj.end()) {
            if (required) Error(Child(path, key), "required text is missing");
            return false;
        }
        if (!it->is_string()) {
            Error(Child(path, key), "must be text");
            return false;
        }
        out = it->get<std::string>();
        return true;
    }

    bool ReadFloat(const json& obj, std::string_view key, const std::string& path, float& out,
                   bool required) {
        auto it = obj.find(key);
        if (it == obj.end()) {
            if (required) Error(Child(path, key), "required number is missing");
            return false;
        }
        // Integers count as numbers too, so 1 and 1.0 both pass. JSON text cannot spell NaN or
        // infinity, but a document built in code and given to FromJson can hold them, hence the
        // finite test.
        if (!it->is_number() || !std::isfinite(it->get<double>())) {
            Error(Child(path, key), "must be a finite number");
            return false;
        }
        out = it->get<float>();
        return true;
    }

    bool ReadBool(const json& obj, std::string_view key, const std::string& path, bool& out) {
        auto it = obj.find(key);
        if (it == obj.end()) return false;
        if (!it->is_boolean()) {
            Error(Child(path, key), "must be true or false");
            return false;
        }
        out = it->get<bool>();
        return true;
    }

    // --- parameters ----------------------------------------------------------

    void ReadParameters(const json& list, const std::string& path) {
        if (!list.is_array()) {
            Error(path, "must be an array");
            return;
        }
        for (size_t i = 0; i < list.size(); ++i) {
            const json& p = list[i];
            const std::string at = Child(path, i);
            if (!p.is_object()) {
                Error(at, "a parameter must be an object");
                continue;
            }
            CheckFields(p, at, {"name", "type", "default"});
            AnimatorParameter param;
            std::string type;
            if (!ReadString(p, "name", at, param.name, true) || !ReadString(p, "type", at, type, true))
                continue;
            if (param.name.empty()) {
                Error(Child(at, "name"), "must not be empty");
                continue;
            }
            // Tested before the hash, since equal names have equal hashes and would otherwise be
            // reported as a collision.
            if (m_controller->FindParameter(param.name) >= 0) {
                Error(Child(at, "name"), fmt::format("parameter '{}' is declared twice", param.name));
                continue;
            }
            param.hash = AnimatorController::HashName(param.name);
            // Look-up by hash returns the first match, so of two names sharing a hash the later
            // one could not be reached that way.
            if (m_controller->FindParameter(param.hash) >= 0) {
                Error(Child(at, "name"),
                      fmt::format("parameter '{}' has the same hash as another one", param.name));
                continue;
            }
            // A bad default is reported but the parameter is still added, so conditions naming it
            // do not fail as well. An unknown type skips the add, as there is no type to check
            // those conditions against.
            auto def = p.find("default");
            if (type == "trigger") {
                param.type = AnimatorParameterType::Trigger;
                if (def != p.end()) Error(Child(at, "default"), "a trigger has no default");
            } else if (type == "bool") {
                param.type = AnimatorParameterType::Bool;
                ReadBool(p, "default", at, param.defaultBool);
            } else if (type == "float") {
                param.type = AnimatorParameterType::Float;
                ReadFloat(p, "default", at, param.defaultFloat, false);
            } else if (type == "int") {
                param.type = AnimatorParameterType::Int;
                if (def != p.end()) {
                    if (!def->is_number_integer()) {
                        Error(Child(at, "default"), "must be a whole number");
                    } else {
                        param.defaultInt = def->get<int>();
                    }
                }
            } else {
                Error(Child(at, "type"), "unknown parameter type '" + type + "' (trigger, bool, float, int)");
                continue;
            }
            m_controller->parameters.push_back(std::move(param));
        }
    }

    // --- clips ---------------------------------------------------------------

    void ReadClips(const json& clips, const std::string& path) {
        if (!clips.is_object()) {
            Error(path, "must be an object of clips by name");
            return;
        }
        for (const auto& [name, clip] : clips.items()) {
            if (name.rfind("//", 0) == 0) continue;
            AnimationClip parsed;
            parsed.name = name;
            if (ReadClip(clip, Child(path, name), parsed)) {
                // The index is taken before the push, so it is the slot the clip is about to
                // occupy: the first good clip gets 0. A clip that failed gets no entry, so states
                // naming it report an error too.
                m_clipIndex[name] = static_cast<int>(m_controller->clips.size());
                m_controller->clips.push_back(std::move(parsed));
            }
        }
    }

    // Fills clip from a named entry or from one written inside a state. Returns false if anything
    // in it raised the error count, and the caller then does not store it. Duration is settled
    // after tracks and events, since both can decide it, and before event times are checked
    // against it.
    bool ReadClip(const json& c, const std::string& path, AnimationClip& clip) {
        if (!c.is_object()) {
            Error(path, "a clip must be an object");
            return false;
        }
        const int before = m_errors;
        CheckFields(c, path, {"duration", "loop", "tracks", "events"});
        const bool hasDuration = ReadFloat(c, "duration", path, clip.duration, false);
        if (hasDuration && clip.duration < 0) Error(Child(path, "duration"), "must not be negative");
        ReadBool(c, "loop", path, clip.loop);
        if (auto it = c.find("tracks"); it != c.end()) {
            if (!it->is_array()) {
                Error(Child(path, "tracks"), "must be an array");
            } else {
                for (size_t i = 0; i < it->size(); ++i) {
                    AnimationTrack track;
                    if (ReadTrack((*it)[i], Child(Child(path, "tracks"), i), track))
                        clip.tracks.push_back(std::move(track));
                }
            }
        }
        // Time of the latest key or event. It starts at 0, so a clip with neither lasts 0 seconds
        // unless a duration is stated. Keys at 0 and 1.5 with an event at 2 give 2.
        float lastKey = 0;
        for (const AnimationTrack& t : clip.tracks) {
            for (int ch = 0; ch < 4; ++ch) {
                if ((t.channelMask & (1u << ch)) && t.channels[ch].length() > 0)
                    lastKey = std::max(lastKey, t.channels[ch].keys().back().time);
            }
        }
        if (auto it = c.find("events"); it != c.end()) {
            if (!it->is_array()) {
                Error(Child(path, "events"), "must be an array");
            } else {
                for (size_t i = 0; i < it->size(); ++i) {
                    AnimationEvent ev;
                    if (ReadEvent((*it)[i], Child(Child(path, "events"), i), ev)) {
                        lastKey = std::max(lastKey, ev.time);
                        clip.events.push_back(std::move(ev));
                    }
                }
            }
        }
        // Without a stated duration a clip lasts until its last key or event.
        if (!hasDuration) clip.duration = lastKey;
        // Can only fail when the duration is stated, as a derived one already covers the events.
        // Runs before the sort, while they still stand in file order.
        for (size_t i = 0; i < clip.events.size(); ++i) {
            if (clip.events[i].time > clip.duration) {
                Error(Child(Child(Child(path, "events"), i), "time"),
                      fmt::format("event after the end of the clip ({} s)", clip.duration));
            }
        }
        // Events at the same time keep their order from the file, which a plain sort would not
        // promise.
        std::stable_sort(clip.events.begin(), clip.events.end(),
                         [](const AnimationEvent& a, const AnimationEvent& b) { return a.time < b.time; });
        return m_errors == before;
    }

    bool ReadEvent(const json& e, const std::string& path, AnimationEvent& ev) {
        if (!e.is_object()) {
            Error(path, "an event must be an object");
            return false;
        }
        const int before = m_errors;
        CheckFields(e, path, {"time", "function", "stringParameter", "floatParameter", "intParameter"});
        ReadFloat(e, "time", path, ev.time, true);
        if (ev.time < 0) Error(Child(path, "time"), "must not be negative");
        if (ReadString(e, "function", path, ev.function, true) && ev.function.empty())
            Error(Child(path, "function"), "must not be empty");
        ReadString(e, "stringParameter", path, ev.stringParameter, false);
        ReadFloat(e, "floatParameter", path, ev.floatParameter, false);
        if (auto it = e.find("intParameter"); it != e.end()) {
            if (!it->is_number_integer()) {
                Error(Child(path, "intParameter"), "must be a whole number");
            } else {
                ev.intParameter = it->get<int>();
            }
        }
        return m_errors == before;
    }

    // Transform and object properties by name; component properties otherwise.
    static bool LookUpBuiltIn(std::string_view property, PropertyInfo& info) {
        struct Entry {
            std::string_view name;
            PropertyInfo info;
        };
        // Each row holds the property, its channel count and the channel a dotted name picks.
        // localPosition.y maps to channel 1 and so ends up as mask 1 << 1 = 2, while localPosition
        // has -1 and may fill channels 0 to 2. localRotation and active are single values kept in
        // channel 0.
        static constexpr Entry kTable[] = {
            {"localPosition", {AnimatedProperty::LocalPosition, 3, -1}},
            {"localPosition.x", {AnimatedProperty::LocalPosition, 3, 0}},
            {"localPosition.y", {AnimatedProperty::LocalPosition, 3, 1}},
            {"localPosition.z", {AnimatedProperty::LocalPosition, 3, 2}},
            {"localScale", {AnimatedProperty::LocalScale, 3, -1}},
            {"localScale.x", {AnimatedProperty::LocalScale, 3, 0}},
            {"localScale.y", {AnimatedProperty::LocalScale, 3, 1}},
            {"localScale.z", {AnimatedProperty::LocalScale, 3, 2}},
            {"localRotation", {AnimatedProperty::LocalRotation, 1, 0}},
            {"active", {AnimatedProperty::Active, 1, 0}},
        };
        for (const Entry& e : kTable) {
            if (e.name == property) {
                info = e.info;
                return true;
            }
        }
        return false;
    }

    // Maps a key of "curves" to its slot in the track's channels, or to -1 when there is none.
    // Colours answer only to r, g, b and a, other targets only to x, y and z, so "x" on a colour
    // is refused.
    static int ChannelIndex(AnimatedProperty target, std::string_view name) {
        if (target == AnimatedProperty::ComponentColor) {
            if (name == "r") return 0;
            if (name == "g") return 1;
            if (name == "b") return 2;
            if (name == "a") return 3;
            return -1;
        }
        if (name == "x") return 0;
        if (name == "y") return 1;
        if (name == "z") return 2;
        return -1;
    }

    // Linear (or stepped) keys of several channels into one curve each.
    static void KeysToCurves(const std::vector<std::vector<float>>& rows, bool constant,
                             AnimationTrack& track, int firstChannel, int count) {
        // Each row is [time, v0, v1, ...], so the value for channel ch sits at ch + 1. For
        // localScale.y, firstChannel and count are both 1: the values land in channel 1 and the
        // mask gains 2. The caller must have checked that each row has count + 1 entries.
        for (int ch = 0; ch < count; ++ch) {
            std::vector<Keyframe> keys;
            keys.reserve(rows.size());
            for (const auto& row : rows) keys.push_back({row[0], row[static_cast<size_t>(ch) + 1], 0, 0});
            for (size_t i = 0; i < keys.size(); ++i) {
                if (constant) {
                    keys[i].outTangent = std::numeric_limits<float>::infinity();
                    continue;
                }
                // A Hermite segment whose slopes both equal the chord is the
                // straight line between its keys.
                if (i + 1 < keys.size()) {
                    const float dt = keys[i + 1].time - keys[i].time;
                    // Keys (0, 2) and (0.5, 5) give 3 / 0.5 = 6 at both ends of the segment.
                    // ReadKeysForm lets two keys share a time; dt is then 0 and the slope is set
                    // to 0 instead of dividing by zero.
                    const float slope = dt > 0 ? (keys[i + 1].value - keys[i].value) / dt : 0;
                    keys[i].outTangent = slope;
                    // A key gets its incoming slope from the segment before it and its outgoing
                    // slope from the one after, so the line may bend there. The outer sides of the
                    // first and last key stay 0.
                    keys[i + 1].inTangent = slope;
                }
            }
            track.channels[static_cast<size_t>(firstChannel + ch)] = AnimationCurve(std::move(keys));
            track.channelMask |= static_cast<std::uint8_t>(1u << (firstChannel + ch));
        }
    }

    // Identifies the property, settles which channels it has, then fills them from one of three
    // key forms. The form must suit the channels, so "curve" on localPosition is an error. Returns
    // false if the track raised any error, and the caller then drops it.
    bool ReadTrack(const json& t, const std::string& path, AnimationTrack& track) {
        if (!t.is_object()) {
            Error(path, "a track must be an object");
            return false;
        }
        const int before = m_errors;
        CheckFields(t, path,
                    {"path", "component", "property", "type", "curve", "curves", "keys", "interpolation"});
        ReadString(t, "path", path, track.path, false);
        const bool hasComponent = ReadString(t, "component", path, track.component, false);
        if (!ReadString(t, "property", path, track.property, true)) return false;

        // Each contains adds 0 or 1, so the sum counts the forms present: "curve" together with
        // "keys" makes 2 and is refused, as is 0. The last branch further down relies on this when
        // it assumes "keys".
        const int forms = static_cast<int>(t.contains("curve")) + static_cast<int>(t.contains("curves")) +
                          static_cast<int>(t.contains("keys"));
        if (forms != 1) {
            Error(path, "a track needs exactly one of \"curve\", \"curves\" or \"keys\"");
            return false;
        }

        PropertyInfo info{AnimatedProperty::ComponentFloat, 1, 0};
        if (LookUpBuiltIn(track.property, info)) {
            const std::string_view owner =
                info.target == AnimatedProperty::Active ? "GameObject" : "Transform";
            if (hasComponent && track.component != owner) {
                Error(Child(path, "component"), "'" + track.property + "' belongs to " + std::string(owner));
                return false;
            }
            track.component = owner;
        } else {
            if (!hasComponent || track.component.empty()) {
                Error(Child(path, "component"), "a component property needs the component's type name");
                return false;
            }
            std::string type;
            bool color = false;
            // An explicit type wins. Without one the shape of the data decides: "curves" with r,
            // g, b or a, or a first key of four or more entries, means a colour. [0, 1, 0.5, 0] is
            // a time and three values, so a colour; [0, 1] is a time and one value, so a float.
            if (ReadString(t, "type", path, type, false)) {
                if (type == "color") {
                    color = true;
                } else if (type != "float") {
                    Error(Child(path, "type"), "must be \"float\" or \"color\"");
                    return false;
                }
            } else if (auto it = t.find("curves"); it != t.end()) {
                color = it->is_object() &&
                        (it->contains("r") || it->contains("g") || it->contains("b") || it->contains("a"));
            } else if (auto k = t.find("keys"); k != t.end()) {
                color = k->is_array() && !k->empty() && (*k)[0].is_array() && (*k)[0].size() >= 4;
            }
            info = color ? PropertyInfo{AnimatedProperty::ComponentColor, 4, -1}
                         : PropertyInfo{AnimatedProperty::ComponentFloat, 1, 0};
        }
        if (t.contains("type") && (info.target != AnimatedProperty::ComponentColor &&
                                   info.target != AnimatedProperty::ComponentFloat)) {
            Error(Child(path, "type"), "only component properties take a type");
        }
        track.target = info.target;
        track.label = (track.path.empty() ? std::string(".") : track.path) + ":" + track.component + "." +
                      track.property;

        if (auto it = t.find("curve"); it != t.end()) {
            if (info.singleChannel < 0) {
                Error(Child(path, "curve"),
                      "'" + track.property + "' has several channels: use \"curves\" or \"keys\"");
                return false;
            }
            std::string err;
            auto curve = AnimationCurve::FromJson(*it, &err);
            if (!curve) {
                Error(Child(path, "curve"), err);
                return false;
            }
            track.channels[static_cast<size_t>(info.singleChannel)] = std::move(*curve);
            track.channelMask = static_cast<std::uint8_t>(1u << info.singleChannel);
        } else if (auto it = t.find("curves"); it != t.end()) {
            if (info.singleChannel >= 0) {
                Error(Child(path, "curves"),
                      "'" + track.property + "' has one channel: use \"curve\" or \"keys\"");
                return false;
            }
            if (!it->is_object() || it->empty()) {
                Error(Child(path, "curves"), "must be an object of curves by channel");
                return false;
            }
            // A bad channel does not end the loop, so the others are still checked; the error
            // count fails the track at the end. Only channels that are listed enter the mask: x
            // and z give 1 | 4 = 5.
            for (const auto& [channel, value] : it->items()) {
                const int index = ChannelIndex(track.target, channel);
                if (index < 0) {
                    Error(Child(Child(path, "curves"), channel), "unknown channel");
                    continue;
                }
                std::string err;
                auto curve = AnimationCurve::FromJson(value, &err);
                if (!curve) {
                    Error(Child(Child(path, "curves"), channel), err);
                    continue;
                }
                track.channels[static_cast<size_t>(index)] = std::move(*curve);
                track.channelMask |= static_cast<std::uint8_t>(1u << index);
            }
        } else {
            ReadKeysForm(t, path, info, track);
        }
        std::string interpolation;
        if (ReadString(t, "interpolation", path, interpolation, false) && !t.contains("keys"))
            Error(Child(path, "interpolation"), "only the \"keys\" form takes an interpolation");
        return m_errors == before;
    }

    // Turns rows that share one width into one curve per value column. The rows are checked before
    // KeysToCurves touches the track, because that function indexes them without looking at their
    // size. ReadTrack must have found "keys" first, since indexing a const JSON object requires
    // the key to exist.
    void ReadKeysForm(const json& t, const std::string& path, const PropertyInfo& info,
                      AnimationTrack& track) {
        const json& keys = t["keys"];
        const std::string at = Child(path, "keys");
        if (!keys.is_array() || keys.empty()) {
            Error(at, "must be a non-empty array of [time, values...]");
            return;
        }
        std::string interpolation = "linear";
        ReadString(t, "interpolation", path, interpolation, false);
        if (interpolation != "linear" && interpolation != "constant") {
            Error(Child(path, "interpolation"), "must be \"linear\" or \"constant\"");
            return;
        }
        // Objects appear and vanish at key times, never by halves.
        const bool constant = interpolation == "constant" || info.target == AnimatedProperty::Active;

        // Values per key: one for single channels; 2 or 3 for vectors; 3 or 4
        // for colours (alpha 1 when left out).
        const int first = info.singleChannel >= 0 ? info.singleChannel : 0;
        int minValues = 1, maxValues = 1;
        // A vector takes 2 or 3 values, so [0, 5, 7] sets x and y and leaves z out of the mask. A
        // dotted name such as localPosition.z skips this block and takes exactly one value,
        // written to channel 2.
        if (info.singleChannel < 0) {
            minValues = info.target == AnimatedProperty::ComponentColor ? 3 : 2;
            maxValues = info.channelCount;
        }
        const size_t width = keys[0].is_array() ? keys[0].size() : 0;
        std::vector<std::vector<float>> rows;
        for (size_t i = 0; i < keys.size(); ++i) {
            const json& row = keys[i];
            // The width counts the time as well, so width - 1 is the number of values. The cast to
            // int comes before the subtraction because size_t would wrap round at width 0, which a
            // first key that is not an array gives.
            if (!row.is_array() || row.size() != width || static_cast<int>(width) - 1 < minValues ||
                static_cast<int>(width) - 1 > maxValues) {
                const std::string range = maxValues > minValues
                                              ? fmt::format("{} to {}", minValues, maxValues)
                                              : fmt::format("{}", minValues);
                Error(Child(at, i),
                      fmt::format("each key must be [time, {} values], the same size for every key", range));
                return;
            }
            std::vector<float> values;
            for (const json& v : row) {
                if (!v.is_number() || !std::isfinite(v.get<double>())) {
                    Error(Child(at, i), "key entries must be finite numbers");
                    return;
                }
                values.push_back(v.get<float>());
            }
            // Equal times pass, which allows a jump: a key at 1 with value 0 followed by another
            // at 1 with value 5. Only a step backwards is refused.
            if (!rows.empty() && values[0] < rows.back()[0]) {
                Error(Child(at, i), "keys must be in time order");
                return;
            }
            rows.push_back(std::move(values));
        }
        const int count = static_cast<int>(width) - 1;
        KeysToCurves(rows, constant, track, first, count);
        if (info.target == AnimatedProperty::ComponentColor && count == 3) {
            // Channel 3 becomes a constant 1 over the same time span as the colour keys, so it
            // does not change where the clip ends. It raises the mask from 7 (r, g, b) to 15.
            track.channels[3] = AnimationCurve::Constant(rows.front()[0], rows.back()[0], 1.0f);
            track.channelMask |= 1u << 3;
        }
    }

    // --- layers, states, transitions -------------------------------------------

    void ReadLayer(const json& l, const std::string& path) {
        if (!l.is_object()) {
            Error(path, "a layer must be an object");
            return;
        }
        CheckFields(l, path, {"name", "defaultState", "states", "anyState"});
        AnimatorLayer layer;
        ReadString(l, "name", path, layer.name, false);
        if (layer.name.empty()) layer.name = fmt::format("Layer {}", m_controller->layers.size());
        auto states = l.find("states");
        if (states == l.end() || !states->is_array() || states->empty()) {
            Error(Child(path, "states"), "a non-empty array of states is required");
            return;
        }
        // Names first: transitions may point forward.
        std::unordered_map<std::string, int> index;
        for (size_t i = 0; i < states->size(); ++i) {
            const json& s = (*states)[i];
            std::string name;
            if (s.is_object() && s.contains("name") && s["name"].is_string())
                name = s["name"].get<std::string>();
            if (name.empty()) {
                Error(Child(Child(path, "states"), i), "a state needs a non-empty \"name\"");
                continue;
            }
            if (!index.emplace(name, static_cast<int>(i)).second)
                Error(Child(Child(path, "states"), i), "state '" + name + "' appears twice in the layer");
        }
        // One slot for each JSON entry, broken ones included, so that the positions held in index
        // are also positions in layer.states. Pushing only the good states would shift those after
        // a bad one.
        layer.states.resize(states->size());
        for (size_t i = 0; i < states->size(); ++i) {
            ReadState((*states)[i], Child(Child(path, "states"), i), index, layer.states[i]);
        }
        std::string defaultState;
        // Without the field the layer keeps 0, its first state; the check for a non-empty array
        // above makes sure there is one.
        if (ReadString(l, "defaultState", path, defaultState, false)) {
            auto it = index.find(defaultState);
            if (it == index.end()) {
                Error(Child(path, "defaultState"), "no state '" + defaultState + "' in the layer");
            } else {
                layer.defaultState = it->second;
            }
        }
        if (auto it = l.find("anyState"); it != l.end()) {
            if (!it->is_array()) {
                Error(Child(path, "anyState"), "must be an array of transitions");
            } else {
                for (size_t i = 0; i < it->size(); ++i) {
                    AnimatorTransition tr;
                    if (ReadTransition((*it)[i], Child(Child(path, "anyState"), i), index, true, tr))
                        layer.anyStateTransitions.push_back(std::move(tr));
                }
            }
        }
        m_controller->layers.push_back(std::move(layer));
    }

    // Writes straight into the layer's slot and returns nothing, since the slot has to exist
    // either way and a failure shows in the error count. index holds the names of this layer only,
    // so a transition cannot lead into another layer.
    void ReadState(const json& s, const std::string& path, const std::unordered_map<std::string, int>& index,
                   AnimatorState& state) {
        if (!s.is_object()) {
            Error(path, "a state must be an object");
            return;
        }
        CheckFields(s, path, {"name", "clip", "speed", "speedParameter", "transitions"});
        ReadString(s, "name", path, state.name, false);
        state.hash = AnimatorController::HashName(state.name);
        ReadFloat(s, "speed", path, state.speed, false);
        std::string speedParameter;
        if (ReadString(s, "speedParameter", path, speedParameter, false)) {
            const int p = m_controller->FindParameter(speedParameter);
            // The test for p < 0 comes first and keeps -1 from being used as an index. A parameter
            // of the right name but another type is refused with the same message.
            if (p < 0 ||
                m_controller->parameters[static_cast<size_t>(p)].type != AnimatorParameterType::Float) {
                Error(Child(path, "speedParameter"), "no float parameter '" + speedParameter + "'");
            } else {
                state.speedParameter = p;
            }
        }
        if (auto it = s.find("clip"); it != s.end()) {
            if (it->is_string()) {
                auto found = m_clipIndex.find(it->get<std::string>());
                if (found == m_clipIndex.end()) {
                    Error(Child(path, "clip"), "no clip '" + it->get<std::string>() + "' in \"clips\"");
                } else {
                    state.clip = found->second;
                }
            } else if (it->is_object()) {
                AnimationClip clip;
                // An inline clip takes the state's name and joins the same list as the named
                // clips. It is not entered in m_clipIndex, so no other state can refer to it.
                clip.name = state.name;
                if (ReadClip(*it, Child(path, "clip"), clip)) {
                    state.clip = static_cast<int>(m_controller->clips.size());
                    m_controller->clips.push_back(std::move(clip));
                }
            } else {
                Error(Child(path, "clip"), "must be a clip name or a clip object");
            }
        }
        if (auto it = s.find("transitions"); it != s.end()) {
            if (!it->is_array()) {
                Error(Child(path, "transitions"), "must be an array");
            } else {
                for (size_t i = 0; i < it->size(); ++i) {
                    AnimatorTransition tr;
                    if (ReadTransition((*it)[i], Child(Child(path, "transitions"), i), index, false, tr))
                        state.transitions.push_back(std::move(tr));
                }
            }
        }
    }

    // Serves both kinds of transition: any-state ones may set canTransitionToSelf but not
    // exitTime, a state's own ones the reverse. "trigger" is a short form for a condition on a
    // trigger parameter and can be combined with "conditions".
    bool ReadTransition(const json& t, const std::string& path,
                        const std::unordered_map<std::string, int>& index, bool anyState,
                        AnimatorTransition& tr) {
        if (!t.is_object()) {
            Error(path, "a transition must be an object");
            return false;
        }
        const int before = m_errors;
        if (anyState) {
            CheckFields(t, path,
                        {"to", "trigger", "conditions", "duration", "offset", "canTransitionToSelf"});
        } else {
            CheckFields(t, path, {"to", "trigger", "conditions", "duration", "offset", "exitTime"});
        }
        std::string to;
        if (ReadString(t, "to", path, to, true)) {
            auto it = index.find(to);
            if (it == index.end()) {
                Error(Child(path, "to"), "no state '" + to + "' in the layer");
            } else {
                tr.destination = it->second;
            }
        }
        if (!anyState && t.contains("exitTime")) {
            // The presence of the field turns the exit time on; the default of 1 in the struct
            // does not. A value that is not a finite number leaves it off and is reported.
            tr.hasExitTime = ReadFloat(t, "exitTime", path, tr.exitTime, true);
            if (tr.exitTime < 0) Error(Child(path, "exitTime"), "must not be negative");
        }
        if (ReadFloat(t, "duration", path, tr.duration, false) && tr.duration < 0)
            Error(Child(path, "duration"), "must not be negative");
        ReadFloat(t, "offset", path, tr.offset, false);
        if (tr.offset < 0) Error(Child(path, "offset"), "must not be negative");
        ReadBool(t, "canTransitionToSelf", path, tr.canTransitionToSelf);

        std::string trigger;
        if (ReadString(t, "trigger", path, trigger, false)) {
            const int p = m_controller->FindParameter(trigger);
            if (p < 0 ||
                m_controller->parameters[static_cast<size_t>(p)].type != AnimatorParameterType::Trigger) {
                Error(Child(path, "trigger"), "no trigger parameter '" + trigger + "'");
            } else {
                tr.conditions.push_back({p, AnimatorConditionMode::If, 0});
            }
        }
        if (auto it = t.find("conditions"); it != t.end()) {
            if (!it->is_array()) {
                Error(Child(path, "conditions"), "must be an array");
            } else {
                for (size_t i = 0; i < it->size(); ++i) {
                    AnimatorCondition cond;
                    if (ReadCondition((*it)[i], Child(Child(path, "conditions"), i), cond))
                        tr.conditions.push_back(cond);
                }
            }
        }
        // A transition needs something to make it fire. The check is skipped after earlier errors,
        // since an unknown trigger also leaves the conditions empty and would bring a second,
        // misleading message. Any-state transitions never set hasExitTime here, so they need at
        // least one condition.
        if (m_errors == before && !tr.hasExitTime && tr.conditions.empty()) {
            Error(path, anyState ? "an any-state transition needs a trigger or conditions"
                                 : "a transition needs an exit time, a trigger or conditions");
        }
        return m_errors == before;
    }

    // The parameter is looked up first, because its type decides which modes and values are
    // allowed. cond may be only partly filled when this returns false, so the caller must then
    // drop it.
    bool ReadCondition(const json& c, const std::string& path, AnimatorCondition& cond) {
        if (!c.is_object()) {
            Error(path, "a condition must be an object");
            return false;
        }
        const int before = m_errors;
        CheckFields(c, path, {"parameter", "mode", "value"});
        std::string name;
        if (!ReadString(c, "parameter", path, name, true)) return false;
        cond.parameter = m_controller->FindParameter(name);
        if (cond.parameter < 0) {
            Error(Child(path, "parameter"), "no parameter '" + name + "'");
            return false;
        }
        const AnimatorParameterType type = m_controller->parameters[static_cast<size_t>(cond.parameter)].type;
        std::string mode;
        const bool hasMode = ReadString(c, "mode", path, mode, false);
        auto value = c.find("value");
        switch (type) {
            case AnimatorParameterType::Trigger:
                if ((hasMode && mode != "if") || value != c.end())
                    Error(path, "a trigger condition takes no mode but \"if\" and no value");
                cond.mode = AnimatorConditionMode::If;
                break;
            case AnimatorParameterType::Bool:
                // A bool can be tested in two spellings but not both at once: "value": false and
                // "mode": "ifNot" each give IfNot. With neither given the condition is If.
                if (value != c.end()) {
                    if (hasMode || !value->is_boolean()) {
                        Error(path,
                              "a bool condition takes either \"mode\" (\"if\"/\"ifNot\") or a true/false "
                              "value");
                        break;
                    }
                    cond.mode = value->get<bool>() ? AnimatorConditionMode::If : AnimatorConditionMode::IfNot;
                } else if (!hasMode || mode == "if") {
                    cond.mode = AnimatorConditionMode::If;
                } else if (mode == "ifNot") {
                    cond.mode = AnimatorConditionMode::IfNot;
                } else {
                    Error(Child(path, "mode"), "a bool condition's mode is \"if\" or \"ifNot\"");
                }
                break;
            case AnimatorParameterType::Int:
            case AnimatorParameterType::Float: {
                const bool isInt = type == AnimatorParameterType::Int;
                // mode is empty when the field is absent and then ends in the error branch: unlike
                // a bool, a number has no default mode. "equals" and "notEqual" are open to ints
                // only.
                if (mode == "greater") {
                    cond.mode = AnimatorConditionMode::Greater;
                } else if (mode == "less") {
                    cond.mode = AnimatorConditionMode::Less;
                } else if (isInt && mode == "equals") {
                    cond.mode = AnimatorConditionMode::Equals;
                } else if (isInt && mode == "notEqual") {
                    cond.mode = AnimatorConditionMode::NotEqual;
                } else {
                    Error(Child(path, "mode"),
                          isInt ? "an int condition's mode is greater, less, equals or notEqual"
                                : "a float condition's mode is greater or less");
                    break;
                }
                // The tests run left to right, so value is not dereferenced when it is missing.
                // For an int parameter 3 passes and 3.5 does not, while a float parameter takes
                // both.
                if (value == c.end() || !value->is_number() || (isInt && !value->is_number_integer())) {
                    Error(Child(path, "value"), isInt ? "a whole number is required" : "a number is required");
                    break;
                }
                cond.threshold = value->get<float>();
                break;
            }
        }
        return m_errors == before;
    }

    std::string m_source;
    std::vector<std::string>* m_sink;
    // Borrowed from the shared_ptr inside Run and set there, so the Read methods may only be
    // called while Run is active.
    AnimatorController* m_controller = nullptr;
    std::unordered_map<std::string, int> m_clipIndex;
    // Must only ever go up: Run's verdict and the before-and-after comparisons depend on it.
    int m_errors = 0;
};

}  // namespace

// Both other loaders end up here when their input is readable. A Parser is built for each call, so
// no count or index carries over. errors may be null; messages are appended, so what the vector
// already holds stays.
std::shared_ptr<AnimatorController> AnimatorControllerLoader::FromJson(const nlohmann::json& document,
                                                                       std::string_view source,
                                                                       std::vector<std::string>* errors) {
    return Parser(source, errors).Run(document);
}

std::shared_ptr<AnimatorController> AnimatorControllerLoader::FromText(std::string_view text,
                                                                       std::string_view source,
                                                                       std::vector<std::string>* errors) {
    json doc;
    // Text that is not valid JSON fails before there is a Parser, so the message is built, logged
    // and appended by hand, in the same way as Error does it.
    try {
        doc = json::parse(text);
    } catch (const std::exception& e) {
        std::string line = std::string(source) + ": " + TemplateParser::InvalidJson(e);
        Log::Error(line);
        if (errors) errors->push_back(std::move(line));
        return nullptr;
    }
    return FromJson(doc, source, errors);
}

// source is the name used in messages; when it is empty the file's own path stands in.
// AnimatorControllerLibrary passes the path below its root, so its messages do not depend on where
// the assets lie.
std::shared_ptr<AnimatorController> AnimatorControllerLoader::FromFile(const std::filesystem::path& file,
                                                                       std::vector<std::string>* errors,
                                                                       std::string_view source) {
    const std::string name = source.empty() ? file.string() : std::string(source);
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        std::string line = name + ": cannot be read";
        Log::Error(line);
        if (errors) errors->push_back(std::move(line));
        return nullptr;
    }
    std::ostringstream text;
    // An empty file gives empty text, which FromText then reports as invalid JSON.
    text << in.rdbuf();
    return FromText(text.str(), name, errors);
}

}  // namespace engine
