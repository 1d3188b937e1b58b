// The one builder of JSON pointers and "<file>: <path>: <problem>" lines
// that every asset reader reports through.
#include <gtest/gtest.h>

#include "engine/assets/JsonPath.h"

namespace {

using namespace engine::jsonpath;

TEST(JsonPath, StepsDownFromTheDocumentAndEscapesKeys) {
    struct Case {
        std::string got;
        const char* expected;
    };
    const Case cases[] = {
        {Child("", "layers"), "/layers"},
        {Child("/", "layers"), "/layers"},  // the document as a reader shows it
        {Child(Child("/components", 0), "speed"), "/components/0/speed"},
        {Child("/skins", "Eyes/Round"), "/skins/Eyes~1Round"},
        {Child("/a", "x~y"), "/a/x~0y"},
        {Child("/a", "~1"), "/a/~01"},  // escaping '~' first keeps a literal "~1" apart from '/'
    };
    for (const Case& c : cases) EXPECT_EQ(c.got, c.expected);
}

TEST(JsonPath, LinesNameTheDocumentAsASlash) {
    EXPECT_EQ(Located("", "expected an object"), "/: expected an object");
    EXPECT_EQ(Located("/items/2", "unknown field"), "/items/2: unknown field");
    EXPECT_EQ(Located("Audio/Sounds.json", "", "not JSON"), "Audio/Sounds.json: /: not JSON");
    EXPECT_EQ(Located("Anim/Panel.json", "/layers/0/name", "must be text"),
              "Anim/Panel.json: /layers/0/name: must be text");
    // What a reader throws at its first problem reads the same.
    const Error error("", "expected an object");
    EXPECT_STREQ(error.what(), "/: expected an object");
    EXPECT_EQ(error.Line("Particles/Dust.json"), "Particles/Dust.json: /: expected an object");
}

}  // namespace
