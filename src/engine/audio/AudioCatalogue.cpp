/*
 * Turns the audio catalogue's JSON text into an AudioCatalogue, or into one error text that names
 * the source and the JSON path. Load reads the file and hands its text to Parse, which runs a
 * fresh Reader over the parsed document. Readers take a field's current value and return it when
 * the field is absent, which is what lets presets, items and variants be laid over one another.
 * The first problem throws and ends the read, so no half-read catalogue comes out. Category names
 * are gathered before snapshots and items, because both are checked against them.
 */
#include "engine/audio/AudioCatalogue.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <initializer_list>
#include <limits>
#include <set>
#include <sstream>
#include <stdexcept>

#include "engine/assets/JsonPath.h"

namespace engine::audio {
namespace {

using nlohmann::json;

using ParseError = jsonpath::Error;

using jsonpath::Child;

// Gives the JSON type as a word, such as "string" or "null", for the "found ..." half of a
// message.
const char* TypeName(const json& v) {
    return v.type_name();
}

// Must come before any field lookup. A null has no keys and find() on it reports nothing, so
// without this check it would pass CheckFields and read as an object with all fields absent.
void RequireObject(const json& v, const std::string& path) {
    if (!v.is_object()) throw ParseError(path, std::string("expected an object, found ") + TypeName(v));
}

// Must come before looping over a list: a null has size 0 and would otherwise pass for an empty
// array.
void RequireArray(const json& v, const std::string& path) {
    if (!v.is_array()) throw ParseError(path, std::string("expected an array, found ") + TypeName(v));
}

// Rejects any key of `obj` not in `allowed`: a misspelt field would
// otherwise be silently ignored and the sound would quietly come out wrong.
void CheckFields(const json& obj, const std::string& path, std::initializer_list<std::string_view> allowed) {
    // Iterators are used because they give the key. An object that allows "comment" has to list it
    // like any other field, since there is no general exception for it.
    for (auto it = obj.begin(); it != obj.end(); ++it) {
        if (std::find(allowed.begin(), allowed.end(), it.key()) == allowed.end()) {
            throw ParseError(Child(path, it.key()), "unknown field");
        }
    }
}

// Returns `current` when the key is absent, so the caller decides whether that means a fixed
// default or a value set by an earlier layer. A field that is present must be a number within lo
// .. hi; it is refused, not clamped.
float ReadFloat(const json& obj, std::string_view key, const std::string& path, float current, float lo,
                float hi) {
    auto it = obj.find(key);
    if (it == obj.end()) return current;
    const std::string at = Child(path, key);
    if (!it->is_number()) throw ParseError(at, std::string("expected a number, found ") + TypeName(*it));
    const double v = it->get<double>();
    // The check is made on the double, before narrowing to float. NaN needs its own test because
    // both comparisons with it are false.
    if (!std::isfinite(v) || v < lo || v > hi) {
        std::ostringstream msg;
        msg << "value " << v << " is outside " << lo << " .. " << hi;
        throw ParseError(at, msg.str());
    }
    return static_cast<float>(v);
}

// Same contract as ReadFloat for whole numbers. A number written with a fraction, even 4.0, is a
// float to the JSON library and is refused.
int ReadInt(const json& obj, std::string_view key, const std::string& path, int current, int lo, int hi) {
    auto it = obj.find(key);
    if (it == obj.end()) return current;
    const std::string at = Child(path, key);
    if (!it->is_number_integer())
        throw ParseError(at, std::string("expected an integer, found ") + TypeName(*it));
    // Read as 64 bits so that the range test sees the number as written: 4294967297 is reported as
    // out of range, where a direct read into a 32-bit int could wrap it to 1.
    const auto v = it->get<std::int64_t>();
    if (v < lo || v > hi) {
        throw ParseError(at, "value " + std::to_string(v) + " is outside " + std::to_string(lo) + " .. " +
                                 std::to_string(hi));
    }
    return static_cast<int>(v);
}

// Separate from ReadInt because the upper half of the seed range, above 2147483647, does not fit
// an int. Absent keeps `current`, so a seed from an earlier layer survives.
std::uint32_t ReadSeed(const json& obj, std::string_view key, const std::string& path,
                       std::uint32_t current) {
    auto it = obj.find(key);
    if (it == obj.end()) return current;
    const std::string at = Child(path, key);
    if (!it->is_number_integer() || it->get<std::int64_t>() < 0 ||
        it->get<std::int64_t>() > std::numeric_limits<std::uint32_t>::max()) {
        throw ParseError(at, "expected an integer 0 .. 4294967295");
    }
    return static_cast<std::uint32_t>(it->get<std::int64_t>());
}

// Accepts only true and false; 0 and 1 are numbers in JSON and are refused.
bool ReadBool(const json& obj, std::string_view key, const std::string& path, bool current) {
    auto it = obj.find(key);
    if (it == obj.end()) return current;
    if (!it->is_boolean())
        throw ParseError(Child(path, key), std::string("expected true or false, found ") + TypeName(*it));
    return it->get<bool>();
}

// An absent optional string comes back as "", the same as one written empty, so callers that must
// tell them apart look at the object themselves. `required` refuses only a missing field; an empty
// text passes and is the caller's to check.
std::string ReadString(const json& obj, std::string_view key, const std::string& path, bool required) {
    auto it = obj.find(key);
    if (it == obj.end()) {
        if (required) throw ParseError(Child(path, key), "missing");
        return {};
    }
    if (!it->is_string())
        throw ParseError(Child(path, key), std::string("expected a string, found ") + TypeName(*it));
    return it->get<std::string>();
}

// "C4" = middle C (261.63 Hz), "A4" = 440 Hz; sharps "#", flats "b".
std::optional<float> NoteHz(std::string_view name) {
    // Guarantees that name[1] can be read below.
    if (name.size() < 2) return std::nullopt;
    static constexpr int kOffsets[7] = {9, 11, 0, 2, 4, 5, 7};  // A B C D E F G from C
    const char letter = name[0];
    if (letter < 'A' || letter > 'G') return std::nullopt;
    // Counted from C, not A, because the octave number changes at C: B3 is directly followed by
    // C4.
    int semitone = kOffsets[letter - 'A'];
    std::size_t i = 1;
    if (name[i] == '#') {
        ++semitone;
        ++i;
    } else if (name[i] == 'b') {
        --semitone;
        ++i;
    }
    // Exactly one octave digit must be left. The length is compared first, so for "C#", where i is
    // already 2, name[2] is never read.
    if (i + 1 != name.size() || name[i] < '0' || name[i] > '8') return std::nullopt;
    const int octave = name[i] - '0';
    // MIDI numbering, in which C4 is 60 and A4 is 69. An accidental may cross the octave: Cb4
    // gives 60 - 1 = 59, the same as B3, and B#4 gives 60 + 12 = 72, the same as C5.
    const int midi = (octave + 1) * 12 + semitone;
    // Equal temperament around A4: F#3 is 48 + 6 = 54, so 440 * 2^(-15/12), about 185 Hz.
    return static_cast<float>(440.0 * std::exp2((midi - 69) / 12.0));
}

// Like the other readers, keeps `current` when the field is absent, so a preset's waveform stays
// unless the object laid over it names one.
Waveform ReadWave(const json& obj, const std::string& path, Waveform current) {
    auto it = obj.find("wave");
    if (it == obj.end()) return current;
    const std::string at = Child(path, "wave");
    if (!it->is_string()) throw ParseError(at, "expected one of square, saw, sine, triangle, noise");
    auto wave = WaveformFromName(it->get<std::string>());
    if (!wave)
        throw ParseError(
            at, "unknown waveform \"" + it->get<std::string>() + "\" (square, saw, sine, triangle, noise)");
    return *wave;
}

// Reads one document and is then finished: m_categoryNames is not cleared, so a second Read would
// find the same categories defined twice. It keeps pointers into the document, which must outlive
// the call.
class Reader {
public:
    // The order matters. The preset sections are located first because items look them up, and
    // categories are read before snapshots and items because those refuse a category name not yet
    // gathered.
    AudioCatalogue Read(const json& root) {
        RequireObject(root, "");
        CheckFields(
            root, "",
            {"comment", "sampleRate", "categories", "snapshots", "sfxPresets", "instruments", "items"});
        AudioCatalogue cat;
        cat.sampleRate = ReadInt(root, "sampleRate", "", 44100, 8000, 48000);

        if (auto it = root.find("sfxPresets"); it != root.end()) {
            RequireObject(*it, "/sfxPresets");
            // Only the section's address is kept. Its entries are read and checked when a sound
            // names them as a preset, not here.
            m_sfxPresets = &*it;
        }
        if (auto it = root.find("instruments"); it != root.end()) {
            RequireObject(*it, "/instruments");
            m_instruments = &*it;
        }
        ReadCategories(root, cat);
        ReadSnapshots(root, cat);
        ReadItems(root, cat);
        return cat;
    }

private:
    // The section is required. Besides filling the catalogue it records each name in
    // m_categoryNames, which ReadSnapshots and ReadItem use to check their references.
    void ReadCategories(const json& root, AudioCatalogue& cat) {
        auto it = root.find("categories");
        if (it == root.end()) throw ParseError("/categories", "missing");
        RequireArray(*it, "/categories");
        for (std::size_t i = 0; i < it->size(); ++i) {
            const std::string path = Child("/categories", i);
            const json& c = (*it)[i];
            RequireObject(c, path);
            CheckFields(c, path, {"name", "volume", "comment"});
            AudioCategoryDef def;
            def.name = ReadString(c, "name", path, true);
            if (def.name.empty()) throw ParseError(Child(path, "name"), "empty name");
            def.volume = ReadFloat(c, "volume", path, 1.0f, 0.0f, 1.0f);
            // insert() reports false for a name already present, so the error points at the later
            // of the two. The set takes its own copy, which leaves def free to be moved below.
            if (!m_categoryNames.insert(def.name).second) {
                throw ParseError(Child(path, "name"), "category \"" + def.name + "\" is defined twice");
            }
            cat.categories.push_back(std::move(def));
        }
    }

    // Snapshots are optional, and a document without them gets an empty list. Only the categories
    // a snapshot lists are stored with it; the others are not filled in here.
    void ReadSnapshots(const json& root, AudioCatalogue& cat) {
        auto it = root.find("snapshots");
        if (it == root.end()) return;
        RequireArray(*it, "/snapshots");
        std::set<std::string> names;
        for (std::size_t i = 0; i < it->size(); ++i) {
            const std::string path = Child("/snapshots", i);
            const json& s = (*it)[i];
            RequireObject(s, path);
            CheckFields(s, path, {"name", "categories", "comment"});
            MixerSnapshot snap;
            snap.name = ReadString(s, "name", path, true);
            if (!names.insert(snap.name).second) {
                throw ParseError(Child(path, "name"), "snapshot \"" + snap.name + "\" is defined twice");
            }
            if (auto cs = s.find("categories"); cs != s.end()) {
                const std::string cpath = Child(path, "categories");
                RequireArray(*cs, cpath);
                for (std::size_t k = 0; k < cs->size(); ++k) {
                    const std::string epath = Child(cpath, k);
                    const json& e = (*cs)[k];
                    RequireObject(e, epath);
                    CheckFields(e, epath, {"category", "volume", "lowPassHz"});
                    SnapshotCategory sc;
                    sc.category = ReadString(e, "category", epath, true);
                    // Catches a misspelt category at load time, when the place in the JSON is
                    // still known.
                    if (!m_categoryNames.count(sc.category)) {
                        throw ParseError(Child(epath, "category"),
                                         "no category named \"" + sc.category + "\"");
                    }
                    // A listed category that gives no values gets full volume and 0 for the
                    // filter, which means unfiltered.
                    sc.volume = ReadFloat(e, "volume", epath, 1.0f, 0.0f, 1.0f);
                    sc.lowPassHz = ReadFloat(e, "lowPassHz", epath, 0.0f, 0.0f, 24000.0f);
                    snap.categories.push_back(std::move(sc));
                }
            }
            cat.snapshots.push_back(std::move(snap));
        }
    }

    // Requires the section and keeps the items in document order. Names must be unique among
    // items, though an item may share its name with a category or snapshot.
    void ReadItems(const json& root, AudioCatalogue& cat) {
        auto it = root.find("items");
        if (it == root.end()) throw ParseError("/items", "missing");
        RequireArray(*it, "/items");
        std::set<std::string> names;
        for (std::size_t i = 0; i < it->size(); ++i) {
            const std::string path = Child("/items", i);
            AudioItemDef def = ReadItem((*it)[i], path);
            if (!names.insert(def.name).second) {
                throw ParseError(Child(path, "name"), "item \"" + def.name + "\" is defined twice");
            }
            cat.items.push_back(std::move(def));
        }
    }

    // Reads the item's own settings, then builds its variants. A sound given on the item is not
    // stored in the definition: it is passed to ReadVariant as the base for each variant, so every
    // variant ends up with a complete sound of its own.
    AudioItemDef ReadItem(const json& obj, const std::string& path) {
        RequireObject(obj, path);
        CheckFields(obj, path,
                    {"name", "category", "selection", "sequenceEnd", "volume", "pitch", "loop", "voiceLimit",
                     "sfx", "music", "variants", "comment"});
        AudioItemDef def;
        def.name = ReadString(obj, "name", path, true);
        if (def.name.empty()) throw ParseError(Child(path, "name"), "empty name");
        def.category = ReadString(obj, "category", path, true);
        if (!m_categoryNames.count(def.category)) {
            throw ParseError(Child(path, "category"), "no category named \"" + def.category + "\"");
        }
        // An absent or empty text leaves the definition's own default in place; any other word is
        // refused.
        if (auto sel = ReadString(obj, "selection", path, false); !sel.empty()) {
            if (sel == "random")
                def.selection = VariantSelection::Random;
            else if (sel == "sequence")
                def.selection = VariantSelection::Sequence;
            else
                throw ParseError(Child(path, "selection"),
                                 "expected \"random\" or \"sequence\", found \"" + sel + "\"");
        }
        if (auto end = ReadString(obj, "sequenceEnd", path, false); !end.empty()) {
            if (end == "wrap")
                def.sequenceEnd = SequenceEnd::Wrap;
            else if (end == "hold")
                def.sequenceEnd = SequenceEnd::Hold;
            else
                throw ParseError(Child(path, "sequenceEnd"),
                                 "expected \"wrap\" or \"hold\", found \"" + end + "\"");
        }
        def.volume = ReadFloat(obj, "volume", path, 1.0f, 0.0f, 1.0f);
        def.pitch = ReadFloat(obj, "pitch", path, 1.0f, 0.05f, 20.0f);
        def.loop = ReadBool(obj, "loop", path, false);
        // `loop` has to be read first because the default depends on it: a looping item allows 1
        // voice, any other 4, unless the JSON gives a limit.
        def.voiceLimit = ReadInt(obj, "voiceLimit", path, def.loop ? 1 : 4, 1, 32);

        const json* itemSfx = nullptr;
        const json* itemMusic = nullptr;
        if (auto s = obj.find("sfx"); s != obj.end()) itemSfx = &*s;
        if (auto m = obj.find("music"); m != obj.end()) itemMusic = &*m;
        // Settled before the variants are read, so ReadVariant can rely on at most one of the two
        // pointers being set.
        if (itemSfx && itemMusic)
            throw ParseError(Child(path, "music"), "an item has either sfx or music, not both");

        auto variants = obj.find("variants");
        if (variants == obj.end()) {
            if (!itemSfx && !itemMusic) throw ParseError(path, "an item needs sfx, music or variants");
            // Without a list, the item's sound becomes its single variant. The empty object stands
            // for a variant that changes nothing, and passing the item's own path keeps error
            // messages pointing at real JSON.
            def.variants.push_back(ReadVariant(json::object(), path, itemSfx, itemMusic));
        } else {
            const std::string vpath = Child(path, "variants");
            RequireArray(*variants, vpath);
            if (variants->empty()) throw ParseError(vpath, "an item needs at least one variant");
            if (variants->size() > 64) throw ParseError(vpath, "at most 64 variants");
            for (std::size_t k = 0; k < variants->size(); ++k) {
                def.variants.push_back(ReadVariant((*variants)[k], Child(vpath, k), itemSfx, itemMusic));
            }
            // A keyed item is chosen by key alone: a variant without one
            // could never play, and two with the same one would hide each other.
            const bool keyed = !def.variants.front().key.empty();
            for (std::size_t k = 0; k < def.variants.size(); ++k) {
                const std::string& key = def.variants[k].key;
                // True for both kinds of mismatch: an empty key in a keyed item, and a key in an
                // item without keys.
                if (key.empty() == keyed)
                    throw ParseError(Child(Child(vpath, k), "key"),
                                     keyed ? "every variant of a keyed item needs a key"
                                           : "the first variant has no key, so no variant may have one");
                // Compares only with earlier variants, so the message can name the index that used
                // the key first. With at most 64 variants the nested loop stays small.
                for (std::size_t j = 0; keyed && j < k; ++j)
                    if (def.variants[j].key == key)
                        throw ParseError(Child(Child(vpath, k), "key"),
                                         "the key \"" + key + "\" is also variant " + std::to_string(j) + "'s");
            }
        }
        return def;
    }

    // Builds one complete variant from the item's sound and the variant's own. Sound effects are
    // layered field by field, while a variant's music replaces the item's music as a whole. A
    // variant cannot switch kind: music under an sfx item, or the reverse, is refused.
    AudioVariantDef ReadVariant(const json& obj, const std::string& path, const json* itemSfx,
                                const json* itemMusic) {
        RequireObject(obj, path);
        CheckFields(obj, path, {"sfx", "music", "pitch", "semitones", "volume", "seed", "key", "comment"});
        AudioVariantDef v;
        // Cuts "/items/3/variants/0" back to "/items/3", so errors in the item's sound are
        // reported where it is written. For an item without variants rfind finds nothing, and
        // substr then keeps the whole path.
        const std::string itemPath = path.substr(0, path.rfind("/variants"));
        auto sfx = obj.find("sfx");
        auto music = obj.find("music");
        if (sfx != obj.end() && music != obj.end())
            throw ParseError(Child(path, "music"), "a variant has either sfx or music, not both");
        if (music != obj.end() && itemSfx)
            throw ParseError(Child(path, "music"), "the item's sound is sfx, not music");
        if (sfx != obj.end() && itemMusic)
            throw ParseError(Child(path, "sfx"), "the item's sound is music, not sfx");
        // Music is used when the variant has its own, or when it has no sound and the item's is
        // music. The mixed cases have already been refused above.
        if (music != obj.end() || (sfx == obj.end() && itemMusic)) {
            v.source = AudioVariantDef::Source::Music;
            if (music != obj.end())
                v.music = ReadMusic(*music, Child(path, "music"));
            else
                v.music = ReadMusic(*itemMusic, Child(itemPath, "music"));
        } else if (sfx != obj.end() || itemSfx) {
            v.source = AudioVariantDef::Source::Sfx;
            // The item's sound goes in first and the variant's over it: a variant with "sfx":
            // {"hz": 880} keeps the item's envelope and waveform and changes only the pitch.
            if (itemSfx) ApplySfx(*itemSfx, Child(itemPath, "sfx"), v.sfx, 0);
            if (sfx != obj.end()) ApplySfx(*sfx, Child(path, "sfx"), v.sfx, 0);
            // Applied last, so a seed on the variant wins over one in either sfx object. A variant
            // holding only a seed therefore gives the item's sound with another seed.
            v.sfx.seed = ReadSeed(obj, "seed", path, v.sfx.seed);
            // Checked after both layers, since either of them may supply the duration.
            if (v.sfx.Seconds() <= 0.0f)
                throw ParseError(path, "the sound lasts no time (attack + sustain + decay is 0)");
        } else {
            throw ParseError(path, "no sound: give the item or the variant sfx or music");
        }
        // The two pitch fields multiply: pitch 1.5 with semitones 12 gives 1.5 * 2 = 3, and
        // semitones -12 alone gives 0.5.
        v.pitch = ReadFloat(obj, "pitch", path, 1.0f, 0.05f, 20.0f);
        v.pitch *=
            static_cast<float>(std::exp2(ReadFloat(obj, "semitones", path, 0.0f, -48.0f, 48.0f) / 12.0));
        v.volume = ReadFloat(obj, "volume", path, 1.0f, 0.0f, 1.0f);
        v.key = ReadString(obj, "key", path, false);
        // ReadString returns "" in both cases, so contains() is needed to refuse a key written as
        // "" while letting an absent one pass.
        if (obj.contains("key") && v.key.empty()) throw ParseError(Child(path, "key"), "empty key");
        return v;
    }

    // Lays one sfx object over `p`. A named preset is applied first, by recursion, and then the
    // object's own fields; each field not given keeps what `p` already holds. Called twice on the
    // same `p`, for the item and then the variant, it lets a preset named by the variant override
    // the item's values, but only in the fields that preset sets.
    void ApplySfx(const json& obj, const std::string& path, SfxParams& p, int depth) {
        RequireObject(obj, path);
        CheckFields(obj, path, {"preset",       "wave",       "volume",       "attack",        "sustain",
                                "punch",        "decay",      "hz",           "note",          "minHz",
                                "slide",        "slideAccel", "vibratoDepth", "vibratoHz",     "arpRatio",
                                "arpTime",      "repeatTime", "duty",         "dutySweep",     "lowPassHz",
                                "lowPassSweep", "resonance",  "highPassHz",   "highPassSweep", "flangerMs",
                                "flangerSweep", "seed"});
        if (auto name = ReadString(obj, "preset", path, false); !name.empty()) {
            // Stops presets that name each other in a circle. The starting object has depth 0, so
            // a chain of nine presets is accepted and a tenth is refused.
            if (depth > 8)
                throw ParseError(Child(path, "preset"), "presets nest too deeply (a preset names itself?)");
            if (!m_sfxPresets || !m_sfxPresets->contains(name)) {
                throw ParseError(Child(path, "preset"), "no sfx preset named \"" + name + "\"");
            }
            // The path changes to the preset's own place, so a bad value inside it is reported
            // there and not at the object that named it.
            ApplySfx((*m_sfxPresets)[name], "/sfxPresets/" + name, p, depth + 1);
        }
        p.wave = ReadWave(obj, path, p.wave);
        p.volume = ReadFloat(obj, "volume", path, p.volume, 0.0f, 1.0f);
        p.attack = ReadFloat(obj, "attack", path, p.attack, 0.0f, 30.0f);
        p.sustain = ReadFloat(obj, "sustain", path, p.sustain, 0.0f, 30.0f);
        p.punch = ReadFloat(obj, "punch", path, p.punch, 0.0f, 4.0f);
        p.decay = ReadFloat(obj, "decay", path, p.decay, 0.0f, 30.0f);
        p.hz = ReadFloat(obj, "hz", path, p.hz, 1.0f, 20000.0f);
        // Read after "hz", so a note wins when one object gives both. A preset's note has already
        // become a frequency in p.hz, so a plain "hz" in the object above still overrides it.
        if (auto note = ReadString(obj, "note", path, false); !note.empty()) {
            auto hz = NoteHz(note);
            if (!hz)
                throw ParseError(Child(path, "note"), "\"" + note + "\" is not a note (like C4, F#3, Bb5)");
            p.hz = *hz;
        }
        p.minHz = ReadFloat(obj, "minHz", path, p.minHz, 0.0f, 20000.0f);
        p.slide = ReadFloat(obj, "slide", path, p.slide, -64.0f, 64.0f);
        p.slideAccel = ReadFloat(obj, "slideAccel", path, p.slideAccel, -512.0f, 512.0f);
        p.vibratoDepth = ReadFloat(obj, "vibratoDepth", path, p.vibratoDepth, 0.0f, 24.0f);
        p.vibratoHz = ReadFloat(obj, "vibratoHz", path, p.vibratoHz, 0.0f, 100.0f);
        p.arpRatio = ReadFloat(obj, "arpRatio", path, p.arpRatio, 0.05f, 20.0f);
        p.arpTime = ReadFloat(obj, "arpTime", path, p.arpTime, 0.0f, 30.0f);
        p.repeatTime = ReadFloat(obj, "repeatTime", path, p.repeatTime, 0.0f, 30.0f);
        p.duty = ReadFloat(obj, "duty", path, p.duty, 0.0f, 1.0f);
        p.dutySweep = ReadFloat(obj, "dutySweep", path, p.dutySweep, -10.0f, 10.0f);
        p.lowPassHz = ReadFloat(obj, "lowPassHz", path, p.lowPassHz, 0.0f, 24000.0f);
        p.lowPassSweep = ReadFloat(obj, "lowPassSweep", path, p.lowPassSweep, -32.0f, 32.0f);
        p.resonance = ReadFloat(obj, "resonance", path, p.resonance, 0.0f, 1.0f);
        p.highPassHz = ReadFloat(obj, "highPassHz", path, p.highPassHz, 0.0f, 24000.0f);
        p.highPassSweep = ReadFloat(obj, "highPassSweep", path, p.highPassSweep, -32.0f, 32.0f);
        p.flangerMs = ReadFloat(obj, "flangerMs", path, p.flangerMs, 0.0f, 45.0f);
        p.flangerSweep = ReadFloat(obj, "flangerSweep", path, p.flangerSweep, -1000.0f, 1000.0f);
        p.seed = ReadSeed(obj, "seed", path, p.seed);
    }

    // The same layering as ApplySfx, for the instrument of a music track: preset first, own fields
    // over it, with the same depth limit. Presets come from the "instruments" section, so an sfx
    // preset's name is not found here.
    void ApplyInstrument(const json& obj, const std::string& path, MusicInstrument& ins, int depth) {
        RequireObject(obj, path);
        CheckFields(
            obj, path,
            {"preset", "wave", "volume", "duty", "attack", "decay", "sustainLevel", "release", "vibratoDepth",
             "vibratoHz", "slide", "lowPassHz", "resonance", "detuneCents", "hz", "note", "seed"});
        if (auto name = ReadString(obj, "preset", path, false); !name.empty()) {
            if (depth > 8)
                throw ParseError(Child(path, "preset"), "presets nest too deeply (a preset names itself?)");
            if (!m_instruments || !m_instruments->contains(name)) {
                throw ParseError(Child(path, "preset"), "no instrument named \"" + name + "\"");
            }
            ApplyInstrument((*m_instruments)[name], "/instruments/" + name, ins, depth + 1);
        }
        ins.wave = ReadWave(obj, path, ins.wave);
        ins.volume = ReadFloat(obj, "volume", path, ins.volume, 0.0f, 1.0f);
        ins.duty = ReadFloat(obj, "duty", path, ins.duty, 0.0f, 1.0f);
        ins.attack = ReadFloat(obj, "attack", path, ins.attack, 0.0f, 10.0f);
        ins.decay = ReadFloat(obj, "decay", path, ins.decay, 0.0f, 10.0f);
        ins.sustainLevel = ReadFloat(obj, "sustainLevel", path, ins.sustainLevel, 0.0f, 1.0f);
        ins.release = ReadFloat(obj, "release", path, ins.release, 0.0f, 10.0f);
        ins.vibratoDepth = ReadFloat(obj, "vibratoDepth", path, ins.vibratoDepth, 0.0f, 24.0f);
        ins.vibratoHz = ReadFloat(obj, "vibratoHz", path, ins.vibratoHz, 0.0f, 100.0f);
        ins.slide = ReadFloat(obj, "slide", path, ins.slide, -64.0f, 64.0f);
        ins.lowPassHz = ReadFloat(obj, "lowPassHz", path, ins.lowPassHz, 0.0f, 24000.0f);
        ins.resonance = ReadFloat(obj, "resonance", path, ins.resonance, 0.0f, 1.0f);
        ins.detuneCents = ReadFloat(obj, "detuneCents", path, ins.detuneCents, -100.0f, 100.0f);
        ins.hz = ReadFloat(obj, "hz", path, ins.hz, 1.0f, 20000.0f);
        // As with sfx, a note wins over "hz" in the same object. The result is the frequency that
        // ReadTrack gives to "x" steps.
        if (auto note = ReadString(obj, "note", path, false); !note.empty()) {
            auto hz = NoteHz(note);
            if (!hz)
                throw ParseError(Child(path, "note"), "\"" + note + "\" is not a note (like C4, F#3, Bb5)");
            ins.hz = *hz;
        }
        ins.seed = ReadSeed(obj, "seed", path, ins.seed);
    }

    // Reads the pattern's settings, where absent fields keep MusicPattern's defaults, then its
    // tracks, and finally checks the length of the whole.
    MusicPattern ReadMusic(const json& obj, const std::string& path) {
        RequireObject(obj, path);
        CheckFields(obj, path,
                    {"bpm", "stepsPerBeat", "repeats", "swing", "volume", "echo", "tracks", "comment"});
        MusicPattern m;
        m.bpm = ReadFloat(obj, "bpm", path, m.bpm, 20.0f, 400.0f);
        m.stepsPerBeat = ReadInt(obj, "stepsPerBeat", path, m.stepsPerBeat, 1, 16);
        m.repeats = ReadInt(obj, "repeats", path, m.repeats, 1, 64);
        m.swing = ReadFloat(obj, "swing", path, m.swing, 0.0f, 0.5f);
        m.volume = ReadFloat(obj, "volume", path, m.volume, 0.0f, 4.0f);
        if (auto e = obj.find("echo"); e != obj.end()) {
            const std::string epath = Child(path, "echo");
            RequireObject(*e, epath);
            CheckFields(*e, epath, {"delay", "feedback", "mix"});
            m.echo.delay = ReadFloat(*e, "delay", epath, 0.0f, 0.0f, 2.0f);
            m.echo.feedback = ReadFloat(*e, "feedback", epath, m.echo.feedback, 0.0f, 0.9f);
            m.echo.mix = ReadFloat(*e, "mix", epath, m.echo.mix, 0.0f, 1.0f);
        }
        auto tracks = obj.find("tracks");
        const std::string tpath = Child(path, "tracks");
        if (tracks == obj.end()) throw ParseError(tpath, "missing");
        RequireArray(*tracks, tpath);
        if (tracks->empty()) throw ParseError(tpath, "music needs at least one track");
        // The longest track sets the length. Tracks may differ in length, and one may even be
        // empty as long as another has steps.
        std::size_t longest = 0;
        for (std::size_t i = 0; i < tracks->size(); ++i) {
            m.tracks.push_back(ReadTrack((*tracks)[i], Child(tpath, i)));
            longest = std::max(longest, m.tracks.back().steps.size());
        }
        if (longest == 0) throw ParseError(tpath, "the tracks have no steps");
        // Includes the repeats: 64 steps of 0.125 s played twice are 16 s. The product is taken in
        // double before it is compared with the limit.
        const double seconds = static_cast<double>(longest) * m.repeats * m.StepSeconds();
        if (seconds > 120.0)
            throw ParseError(path, "the music lasts " + std::to_string(seconds) + " s, over 120 s");
        return m;
    }

    // Turns the note text into steps. The instrument and the transposition must be read before the
    // notes, because both go into the frequencies stored in the steps.
    MusicTrack ReadTrack(const json& obj, const std::string& path) {
        RequireObject(obj, path);
        CheckFields(obj, path, {"instrument", "volume", "transpose", "notes", "comment"});
        MusicTrack t;
        auto ins = obj.find("instrument");
        const std::string ipath = Child(path, "instrument");
        if (ins == obj.end()) throw ParseError(ipath, "missing");
        if (ins->is_string()) {
            // A bare name is shorthand for {"preset": name}. Wrapping it in a one-field object
            // sends both forms through the same lookup and checks.
            ApplyInstrument(json{{"preset", ins->get<std::string>()}}, ipath, t.instrument, 0);
        } else {
            ApplyInstrument(*ins, ipath, t.instrument, 0);
        }
        t.volume = ReadFloat(obj, "volume", path, 1.0f, 0.0f, 4.0f);
        const int transpose = ReadInt(obj, "transpose", path, 0, -48, 48);
        // Frequency factor for the shift in semitones: 12 gives 2, -12 gives 0.5 and 0 gives 1.
        const double ratio = std::exp2(transpose / 12.0);

        auto notes = obj.find("notes");
        const std::string npath = Child(path, "notes");
        if (notes == obj.end()) throw ParseError(npath, "missing");
        // Either one string or an array of strings (one per bar, for reading).
        std::string text;
        if (notes->is_string()) {
            text = notes->get<std::string>();
        } else if (notes->is_array()) {
            for (std::size_t i = 0; i < notes->size(); ++i) {
                if (!(*notes)[i].is_string()) throw ParseError(Child(npath, i), "expected a string of steps");
                text += (*notes)[i].get<std::string>();
                // Keeps the last step of one string apart from the first of the next; "C4" and
                // "E4" would otherwise join into "C4E4", which is not a note.
                text += ' ';
            }
        } else {
            throw ParseError(npath, "expected a string or an array of strings");
        }
        std::istringstream in(text);
        std::string token;
        // Steps are separated by whitespace of any kind. "C4 - . | x" gives four steps: a note, a
        // hold, a rest and a note at the instrument's own frequency.
        while (in >> token) {
            // A bar line is only for the reader's eye and takes no time. It must stand alone:
            // "C4|" is read as one token and refused.
            if (token == "|") continue;
            MusicStep step;
            if (token == ".") {
                step.kind = MusicStep::Kind::Rest;
            } else if (token == "-") {
                step.kind = MusicStep::Kind::Hold;
            } else if (token == "x") {
                step.kind = MusicStep::Kind::Note;
                // "x" plays the instrument's own frequency, which suits sounds without a written
                // pitch; the transposition applies to it as well.
                step.hz = static_cast<float>(t.instrument.hz * ratio);
            } else if (auto hz = NoteHz(token)) {
                step.kind = MusicStep::Kind::Note;
                step.hz = static_cast<float>(*hz * ratio);
            } else {
                throw ParseError(npath, "step \"" + token + "\" is not a note (C4, F#3, Bb5), x, . or -");
            }
            t.steps.push_back(step);
            // Checked inside the loop so that an overlong text stops at step 4097 and is not read
            // to its end first.
            if (t.steps.size() > 4096) throw ParseError(npath, "more than 4096 steps");
        }
        return t;
    }

    // Both point into the document passed to Read and stay null when it has no such section;
    // naming a preset is then an error.
    const json* m_sfxPresets = nullptr;
    const json* m_instruments = nullptr;
    // Filled by ReadCategories and only looked up afterwards.
    std::set<std::string> m_categoryNames;
};

}  // namespace

// Problems in the text come back in `error`, with `source` in front, and are not thrown to the
// caller. On failure no catalogue is assigned.
AudioCatalogue::Result AudioCatalogue::Parse(std::string_view text, std::string_view source) {
    Result result;
    json root;
    // Syntax errors are caught apart from the content errors below, so that the message can say
    // the text is not JSON at all.
    try {
        root = json::parse(text.begin(), text.end());
    } catch (const json::exception& e) {
        result.error = std::string(source) + ": not valid JSON: " + e.what();
        return result;
    }
    try {
        // Read returns only when the whole document has been accepted, so the assignment, and the
        // hash after it, happen for complete catalogues alone.
        result.catalogue = Reader().Read(root);
        // FNV-1a over the text.
        std::uint64_t hash = 1469598103934665603ull;
        // The hash covers the raw text, so a changed comment or space alters it too. Reading bytes
        // as unsigned keeps those above 127 from being sign-extended into the upper bits of the
        // hash.
        for (unsigned char ch : text) hash = (hash ^ ch) * 1099511628211ull;
        result.catalogue->contentHash = hash;
    } catch (const ParseError& e) {
        result.error = e.Line(source);
    } catch (const json::exception& e) {
        result.error = std::string(source) + ": " + e.what();
    }
    return result;
}

// Reads the whole file from its fixed place under the asset root and leaves the rest to Parse,
// with the file's path as the source in errors. A file that cannot be opened is an error result,
// not an exception.
AudioCatalogue::Result AudioCatalogue::Load(const std::filesystem::path& assetRoot) {
    const std::filesystem::path file = assetRoot / kRelativePath;
    // Binary mode keeps line endings as they are on disk; text mode on Windows would change them,
    // and with them the content hash.
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        Result result;
        result.error = file.string() + ": cannot be read";
        return result;
    }
    std::ostringstream text;
    text << in.rdbuf();
    return Parse(text.str(), file.string());
}

}  // namespace engine::audio
