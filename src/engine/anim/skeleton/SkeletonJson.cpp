/*
 * Turns skeleton JSON text into a SkeletonData, or into one error string that names the source
 * and, once the text has parsed as JSON, usually the place of the fault. Parse builds the JSON
 * tree and hands it to a Reader, whose sections resolve names to indices against the vectors that
 * earlier sections filled, so their order matters. Faults are thrown from deep inside the tree and
 * caught in Parse, which then drops the half-filled data.
 */
#include "engine/anim/skeleton/SkeletonJson.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <optional>
#include <fstream>
#include <initializer_list>
#include <limits>
#include <set>
#include <sstream>
#include <stdexcept>

#include "engine/assets/JsonPath.h"
#include "engine/assets/ResourcePath.h"
#include "engine/assets/TemplateParser.h"
#include "engine/core/ColorText.h"

namespace engine {
namespace {

using nlohmann::json;

using ParseError = jsonpath::Error;

// Names with '/' ("Eyes/Round") stay one step: the helper escapes them.
using jsonpath::Child;

// Has to run before CheckFields: asking an array's or a number's iterator for key() throws the
// JSON library's own exception, which carries no path into the file.
void RequireObject(const json& v, const std::string& path) {
    if (!v.is_object()) throw ParseError(path, std::string("expected an object, found ") + v.type_name());
}
void RequireArray(const json& v, const std::string& path) {
    if (!v.is_array()) throw ParseError(path, std::string("expected an array, found ") + v.type_name());
}

// A misspelt field would otherwise be ignored and the figure quietly wrong.
void CheckFields(const json& obj, const std::string& path, std::initializer_list<std::string_view> allowed) {
    // The comparison is exact, so "scalex" fails where "scaleX" is allowed. A field added to the
    // format must also be added to the list its reader passes in.
    for (auto it = obj.begin(); it != obj.end(); ++it) {
        if (std::find(allowed.begin(), allowed.end(), it.key()) == allowed.end()) {
            throw ParseError(Child(path, it.key()), "unknown field");
        }
    }
}

// Only an absent key gives the fallback, which is not range-checked itself. An explicit null is a
// wrong type and fails.
float ReadFloat(const json& obj, std::string_view key, const std::string& path, float fallback,
                float lo = -std::numeric_limits<float>::max(), float hi = std::numeric_limits<float>::max()) {
    auto it = obj.find(key);
    if (it == obj.end()) return fallback;
    const std::string at = Child(path, key);
    if (!it->is_number()) throw ParseError(at, std::string("expected a number, found ") + it->type_name());
    // Checked as a double before narrowing: 1e39 is a finite double but above the largest float
    // (about 3.4e38), so it is refused here instead of overflowing in the cast.
    const double v = it->get<double>();
    if (!std::isfinite(v) || v < lo || v > hi) {
        std::ostringstream msg;
        msg << "value " << v << " is outside " << lo << " .. " << hi;
        throw ParseError(at, msg.str());
    }
    return static_cast<float>(v);
}

// For values with no sensible default. The 0 handed on as fallback is never used, since the key is
// known to exist by then.
float RequireFloat(const json& obj, std::string_view key, const std::string& path, float lo, float hi) {
    if (!obj.contains(key)) throw ParseError(Child(path, key), "missing");
    return ReadFloat(obj, key, path, 0, lo, hi);
}

// With `required` false, an absent key and an explicit "" both come back as "", so callers treat
// the two alike. With `required` true both are errors.
std::string ReadString(const json& obj, std::string_view key, const std::string& path, bool required) {
    auto it = obj.find(key);
    if (it == obj.end()) {
        if (required) throw ParseError(Child(path, key), "missing");
        return {};
    }
    if (!it->is_string()) {
        throw ParseError(Child(path, key), std::string("expected a string, found ") + it->type_name());
    }
    std::string s = it->get<std::string>();
    if (required && s.empty()) throw ParseError(Child(path, key), "must not be empty");
    return s;
}

Color ParseColor(const json& v, const std::string& path) {
    if (!v.is_string())
        throw ParseError(path, std::string("expected a colour string, found ") + v.type_name());
    const std::string s = v.get<std::string>();
    // Only the two documented lengths pass, counted with the '#': 7 for "#RRGGBB" and 9 for
    // "#RRGGBBAA". A short form such as "#FFF" stops here, before the hex parser sees it.
    if ((s.size() != 7 && s.size() != 9) || s[0] != '#') {
        throw ParseError(path, "expected \"#RRGGBB\" or \"#RRGGBBAA\", found \"" + s + "\"");
    }
    const std::optional<Color> color = ParseHexColor(s);
    if (!color) throw ParseError(path, "not a hexadecimal colour: \"" + s + "\"");
    return *color;
}

// White leaves whatever it multiplies unchanged, so an absent colour means no tint.
Color ReadColor(const json& obj, std::string_view key, const std::string& path) {
    auto it = obj.find(key);
    return it == obj.end() ? Color::White() : ParseColor(*it, Child(path, key));
}

// One hour in seconds, the upper limit for key times and for an explicit duration.
constexpr float kMaxTime = 3600.0f;

// Fills the SkeletonData it is given by appending, so it expects an empty one and serves for a
// single Read. An exception leaves the target partly filled, and the caller must discard it.
class Reader {
public:
    explicit Reader(SkeletonData& data) : m_data(data) {}

    void Read(const json& root) {
        RequireObject(root, "");
        CheckFields(root, "", {"name", "materials", "bones", "slots", "skins", "animations"});
        m_data.name = ReadString(root, "name", "", false);
        // Comes before the skins so that listed names take the first indices: with "Cat_Body" and
        // "Cat_Pupil" listed they are 0 and 1, and a new name met in a skin becomes 2.
        if (auto it = root.find("materials"); it != root.end()) ReadMaterials(*it, "/materials");
        // Bones are the one section a file must have. The check also protects the next line,
        // because operator[] on a const json must not be used with a missing key.
        if (!root.contains("bones")) throw ParseError("/bones", "missing");
        ReadBones(root["bones"], "/bones");
        if (auto it = root.find("slots"); it != root.end()) ReadSlots(*it, "/slots");
        if (auto it = root.find("skins"); it != root.end()) ReadSkins(*it, "/skins");
        if (auto it = root.find("animations"); it != root.end()) ReadAnimations(*it, "/animations");
    }

private:
    void ReadMaterials(const json& materials, const std::string& path) {
        RequireArray(materials, path);
        for (size_t i = 0; i < materials.size(); ++i) {
            const std::string at = Child(path, i);
            if (!materials[i].is_string() || materials[i].get<std::string>().empty()) {
                throw ParseError(at, "expected a material name");
            }
            const std::string name = materials[i].get<std::string>();
            // A repeated name would give one material two slots, and a lookup by name could return
            // just one of them.
            if (m_data.FindMaterialIndex(name) >= 0)
                throw ParseError(at, "duplicate material '" + name + "'");
            m_data.materials.push_back(name);
        }
    }

    void ReadBones(const json& bones, const std::string& path) {
        RequireArray(bones, path);
        if (bones.empty()) throw ParseError(path, "a skeleton needs at least one bone");
        for (size_t i = 0; i < bones.size(); ++i) {
            const std::string at = Child(path, i);
            const json& b = bones[i];
            RequireObject(b, at);
            CheckFields(b, at, {"name", "parent", "x", "y", "rotation", "scaleX", "scaleY"});
            BoneData bone;
            bone.name = ReadString(b, "name", at, true);
            // The bone is not in the vector yet, so this finds earlier bones only and cannot match
            // the bone itself.
            if (m_data.FindBoneIndex(bone.name) >= 0) {
                throw ParseError(Child(at, "name"), "duplicate bone '" + bone.name + "'");
            }
            const std::string parent = ReadString(b, "parent", at, false);
            if (!parent.empty()) {
                // Searches just the bones read so far, which keeps parentIndex below the bone's
                // own index and rules out cycles. With "root" at 0, "hip" at 1 gets parent 0; a
                // bone naming itself or a later bone fails. Without a parent the index stays -1,
                // and several such roots are accepted.
                bone.parentIndex = m_data.FindBoneIndex(parent);
                if (bone.parentIndex < 0) {
                    throw ParseError(Child(at, "parent"), "unknown bone '" + parent +
                                                              "' (parents must be listed before children)");
                }
            }
            bone.x = ReadFloat(b, "x", at, 0);
            bone.y = ReadFloat(b, "y", at, 0);
            bone.rotation = ReadFloat(b, "rotation", at, 0);
            // Scale falls back to 1, not 0, so a bone that leaves it out keeps its size. Negative
            // values pass and mirror the bone.
            bone.scaleX = ReadFloat(b, "scaleX", at, 1);
            bone.scaleY = ReadFloat(b, "scaleY", at, 1);
            m_data.bones.push_back(std::move(bone));
        }
    }

    void ReadSlots(const json& slots, const std::string& path) {
        RequireArray(slots, path);
        for (size_t i = 0; i < slots.size(); ++i) {
            const std::string at = Child(path, i);
            const json& s = slots[i];
            RequireObject(s, at);
            CheckFields(s, at, {"name", "bone", "attachment", "color"});
            SlotData slot;
            slot.name = ReadString(s, "name", at, true);
            if (m_data.FindSlotIndex(slot.name) >= 0) {
                throw ParseError(Child(at, "name"), "duplicate slot '" + slot.name + "'");
            }
            const std::string bone = ReadString(s, "bone", at, true);
            // The name is turned into an index here, so later code can go straight to the bone.
            // This relies on all the bones having been read.
            slot.boneIndex = m_data.FindBoneIndex(bone);
            if (slot.boneIndex < 0) throw ParseError(Child(at, "bone"), "unknown bone '" + bone + "'");
            slot.attachmentName = ReadString(s, "attachment", at, false);
            slot.color = ReadColor(s, "color", at);
            m_data.slots.push_back(std::move(slot));
        }
    }

    // Shared by skins and animations, where slot names are object keys. `at` is therefore the path
    // of the key itself, not of a "name" field.
    int RequireSlot(const std::string& name, const std::string& at) const {
        const int index = m_data.FindSlotIndex(name);
        if (index < 0) throw ParseError(at, "unknown slot '" + name + "'");
        return index;
    }

    void ReadSkins(const json& skins, const std::string& path) {
        RequireArray(skins, path);
        // Used only to find duplicates; the skins themselves stay in file order in m_data.skins.
        std::set<std::string> names;
        for (size_t i = 0; i < skins.size(); ++i) {
            const std::string at = Child(path, i);
            const json& s = skins[i];
            RequireObject(s, at);
            CheckFields(s, at, {"name", "attachments"});
            auto skin = std::make_shared<Skin>(ReadString(s, "name", at, true));
            if (!names.insert(skin->name()).second) {
                throw ParseError(Child(at, "name"), "duplicate skin '" + skin->name() + "'");
            }
            if (auto it = s.find("attachments"); it != s.end()) {
                const std::string attPath = Child(at, "attachments");
                RequireObject(*it, attPath);
                for (auto slotIt = it->begin(); slotIt != it->end(); ++slotIt) {
                    const std::string slotPath = Child(attPath, slotIt.key());
                    const int slotIndex = RequireSlot(slotIt.key(), slotPath);
                    RequireObject(*slotIt, slotPath);
                    // The JSON library's default object type iterates in sorted key order, not
                    // file order. Materials that are not listed up front get their indices in that
                    // order, so a file that depends on fixed indices should list them.
                    for (auto a = slotIt->begin(); a != slotIt->end(); ++a) {
                        const std::string aPath = Child(slotPath, a.key());
                        // An empty attachment name already means "none" in a slot's setup, so an
                        // attachment called "" could not be told apart from no attachment.
                        if (a.key().empty()) throw ParseError(aPath, "empty attachment name");
                        skin->SetAttachment(slotIndex, a.key(), ReadAttachment(*a, a.key(), aPath));
                    }
                }
            }
            // Shares the same Skin object with the list. It must come before the push_back, whose
            // move leaves `skin` null.
            if (skin->name() == SkeletonData::kDefaultSkinName) m_data.defaultSkin = skin;
            m_data.skins.push_back(std::move(skin));
        }
    }

    std::shared_ptr<const Attachment> ReadAttachment(const json& a, const std::string& name,
                                                     const std::string& at) {
        RequireObject(a, at);
        CheckFields(a, at,
                    {"sprite", "x", "y", "rotation", "scaleX", "scaleY", "width", "height", "material"});
        auto out = std::make_shared<Attachment>();
        out->name = name;
        // A resource path from a data file: checked before it can reach the
        // file system.
        std::string problem;
        auto sprite = ResourcePath::Normalise(ReadString(a, "sprite", at, true), problem);
        if (!sprite) throw ParseError(Child(at, "sprite"), problem);
        out->sprite = std::move(*sprite);
        out->x = ReadFloat(a, "x", at, 0);
        out->y = ReadFloat(a, "y", at, 0);
        out->rotation = ReadFloat(a, "rotation", at, 0);
        out->scaleX = ReadFloat(a, "scaleX", at, 1);
        out->scaleY = ReadFloat(a, "scaleY", at, 1);
        // 0, also the value when absent, means no authored size: SkeletonRenderer then takes that
        // dimension from the art. Negative sizes are refused.
        out->width = ReadFloat(a, "width", at, 0, 0, 1000);
        out->height = ReadFloat(a, "height", at, 0, 0, 1000);
        out->material = ReadString(a, "material", at, false);
        if (!out->material.empty()) {
            out->materialIndex = m_data.FindMaterialIndex(out->material);
            // First use of a name that is not in the list: it is appended and takes the old size
            // as its index. With two materials known, a third name gets 2, and later attachments
            // naming it find 2 again.
            if (out->materialIndex < 0) {
                out->materialIndex = static_cast<int>(m_data.materials.size());
                m_data.materials.push_back(out->material);
            }
        }
        return out;
    }

    void ReadAnimations(const json& animations, const std::string& path) {
        RequireObject(animations, path);
        // Goes through the names in sorted order, so the animations vector is not in file order.
        // Look them up by name, not by a position taken from the file.
        for (auto it = animations.begin(); it != animations.end(); ++it) {
            const std::string at = Child(path, it.key());
            if (it.key().empty()) throw ParseError(at, "empty animation name");
            m_data.animations.push_back(ReadAnimation(*it, it.key(), at));
        }
    }

    // Reads one timeline's keys: checks each object, sets its time, then lets `fill` read the
    // fields special to that key type. `lastTime` is shared by all timelines of an animation and
    // only ever raised, so in the end it holds the latest key time.
    template <typename Key, typename Fill>
    std::vector<Key> ReadKeys(const json& keys, const std::string& path,
                              std::initializer_list<std::string_view> fields, float& lastTime,
                              Fill fill) const {
        RequireArray(keys, path);
        if (keys.empty()) throw ParseError(path, "a timeline needs at least one key");
        std::vector<Key> out;
        out.reserve(keys.size());
        // Below the lowest allowed time of 0, so the first key always passes the order check.
        float previous = -1;
        for (size_t i = 0; i < keys.size(); ++i) {
            const std::string at = Child(path, i);
            const json& k = keys[i];
            RequireObject(k, at);
            CheckFields(k, at, fields);
            Key key;
            key.time = ReadFloat(k, "time", at, 0, 0, kMaxTime);
            // Equal times are allowed: 0, 0.5, 0.5 passes, while 0.5, 0.4 fails. A key without a
            // time counts as 0, so it can only follow keys that are also at 0.
            if (key.time < previous) {
                throw ParseError(Child(at, "time"), "key times must not decrease");
            }
            previous = key.time;
            fill(k, at, key);
            out.push_back(std::move(key));
        }
        // As times never decrease, `previous` now holds this timeline's largest time.
        lastTime = std::max(lastTime, previous);
        return out;
    }

    Animation ReadAnimation(const json& a, const std::string& name, const std::string& at) const {
        RequireObject(a, at);
        CheckFields(a, at, {"duration", "bones", "slots"});
        Animation animation;
        animation.name = name;
        float lastTime = 0;
        if (auto it = a.find("bones"); it != a.end()) {
            const std::string bonesPath = Child(at, "bones");
            RequireObject(*it, bonesPath);
            for (auto b = it->begin(); b != it->end(); ++b) {
                const std::string bPath = Child(bonesPath, b.key());
                const int boneIndex = m_data.FindBoneIndex(b.key());
                if (boneIndex < 0) throw ParseError(bPath, "unknown bone '" + b.key() + "'");
                RequireObject(*b, bPath);
                CheckFields(*b, bPath, {"translate", "rotate", "scale"});
                // Makes the fill function for a two-axis key, with the value an absent axis takes:
                // 0 for translate, 1 for scale. A scale key with only "x": 1.1 thus keeps y at 1.
                // The fallback is captured by value because the returned lambda outlives this
                // call.
                auto vec = [](float fallback) {
                    return [fallback](const json& k, const std::string& p, Vec2Key& key) {
                        key.x = ReadFloat(k, "x", p, fallback);
                        key.y = ReadFloat(k, "y", p, fallback);
                    };
                };
                if (auto t = b->find("translate"); t != b->end()) {
                    // A BoneTimeline has a key list for pairs and one for single floats. Only the
                    // list that suits its kind is filled; the other stays empty.
                    BoneTimeline timeline{boneIndex, BoneTimeline::Kind::Translate, {}, {}};
                    timeline.vecKeys = ReadKeys<Vec2Key>(*t, Child(bPath, "translate"), {"time", "x", "y"},
                                                         lastTime, vec(0));
                    animation.boneTimelines.push_back(std::move(timeline));
                }
                if (auto t = b->find("rotate"); t != b->end()) {
                    BoneTimeline timeline{boneIndex, BoneTimeline::Kind::Rotate, {}, {}};
                    timeline.floatKeys =
                        ReadKeys<FloatKey>(*t, Child(bPath, "rotate"), {"time", "angle"}, lastTime,
                                           [](const json& k, const std::string& p, FloatKey& key) {
                                               // The angle has no default, unlike x and y. The
                                               // limits allow 100 full turns each way, so an angle
                                               // need not be wrapped to 360 degrees.
                                               key.value = RequireFloat(k, "angle", p, -36000, 36000);
                                           });
                    animation.boneTimelines.push_back(std::move(timeline));
                }
                if (auto t = b->find("scale"); t != b->end()) {
                    BoneTimeline timeline{boneIndex, BoneTimeline::Kind::Scale, {}, {}};
                    timeline.vecKeys =
                        ReadKeys<Vec2Key>(*t, Child(bPath, "scale"), {"time", "x", "y"}, lastTime, vec(1));
                    animation.boneTimelines.push_back(std::move(timeline));
                }
            }
        }
        if (auto it = a.find("slots"); it != a.end()) {
            const std::string slotsPath = Child(at, "slots");
            RequireObject(*it, slotsPath);
            for (auto s = it->begin(); s != it->end(); ++s) {
                const std::string sPath = Child(slotsPath, s.key());
                const int slotIndex = RequireSlot(s.key(), sPath);
                RequireObject(*s, sPath);
                CheckFields(*s, sPath, {"attachment", "color"});
                if (auto t = s->find("attachment"); t != s->end()) {
                    SlotAttachmentTimeline timeline{slotIndex, {}};
                    timeline.keys = ReadKeys<AttachmentKey>(
                        *t, Child(sPath, "attachment"), {"time", "name"}, lastTime,
                        [](const json& k, const std::string& p, AttachmentKey& key) {
                            auto n = k.find("name");
                            if (n == k.end())
                                throw ParseError(Child(p, "name"), "missing (null hides the slot)");
                            // Leaves key.name unset, which stands for hiding the slot. The field
                            // must still be written out, so a forgotten name is not taken for a
                            // hide.
                            if (n->is_null()) return;
                            if (!n->is_string()) {
                                throw ParseError(
                                    Child(p, "name"),
                                    std::string("expected a string or null, found ") + n->type_name());
                            }
                            key.name = n->get<std::string>();
                            // An empty string means the same as null, in line with "" for no
                            // attachment in the slot setup.
                            if (key.name->empty()) key.name.reset();
                        });
                    animation.attachmentTimelines.push_back(std::move(timeline));
                }
                if (auto t = s->find("color"); t != s->end()) {
                    SlotColorTimeline timeline{slotIndex, {}};
                    timeline.keys =
                        ReadKeys<ColorKey>(*t, Child(sPath, "color"), {"time", "color"}, lastTime,
                                           [](const json& k, const std::string& p, ColorKey& key) {
                                               auto c = k.find("color");
                                               // ReadColor is not used here because it would turn a
                                               // forgotten colour into a white key.
                                               if (c == k.end())
                                                   throw ParseError(Child(p, "color"), "missing");
                                               key.color = ParseColor(*c, Child(p, "color"));
                                           });
                    animation.colorTimelines.push_back(std::move(timeline));
                }
            }
        }
        if (a.contains("duration")) {
            animation.duration = ReadFloat(a, "duration", at, 0, 0, kMaxTime);
            // A longer duration is fine and leaves time after the last key. With the last key at
            // 1.2, a duration of 1.5 or exactly 1.2 passes and 1.0 fails, as its final keys would
            // lie past the end.
            if (animation.duration < lastTime) {
                std::ostringstream msg;
                msg << "duration " << animation.duration << " is shorter than the last key at " << lastTime;
                throw ParseError(Child(at, "duration"), msg.str());
            }
        } else {
            // With no keys at all this gives a duration of 0.
            animation.duration = lastTime;
        }
        return animation;
    }

    SkeletonData& m_data;
};

}  // namespace

SkeletonJson::Result SkeletonJson::Parse(std::string_view text, std::string_view source) {
    Result result;
    json root;
    try {
        root = json::parse(text.begin(), text.end());
    } catch (const json::exception& e) {
        result.error = std::string(source) + ": " + TemplateParser::InvalidJson(e);
        return result;
    }
    auto data = std::make_shared<SkeletonData>();
    try {
        Reader(*data).Read(root);
    } catch (const ParseError& e) {
        result.error = e.Line(source);
        return result;
    } catch (const json::exception& e) {
        // Catches library errors that the Reader's own checks did not turn into a ParseError; this
        // message has no path from the Reader.
        result.error = std::string(source) + ": " + e.what();
        return result;
    }
    // A file without a name takes that of its source: "Skeletons/player.json" becomes "player".
    if (data->name.empty()) data->name = std::filesystem::path(source).stem().string();
    // Set only once everything has succeeded, so a null `data` is the sign of failure.
    result.data = std::move(data);
    return result;
}

// `file` is what gets opened, while `source` names it in messages and may supply the skeleton's
// name. An empty file yields empty text, which then fails as invalid JSON.
SkeletonJson::Result SkeletonJson::ReadFile(const std::filesystem::path& file, std::string_view source) {
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        Result result;
        result.error = std::string(source) + ": cannot open " + file.string();
        return result;
    }
    std::ostringstream text;
    text << in.rdbuf();
    return Parse(text.str(), source);
}

}  // namespace engine
