#pragma once
// One problem found in an asset: the file it is in, where inside the file
// (a JSON pointer such as "/children/3/components/0/speed", "/" for the whole
// document) and what is wrong. Printed as "<file>: <json path>: <problem>".
#include <string>

#include "engine/assets/JsonPath.h"

namespace engine {

struct AssetError {
    std::string file;
    std::string jsonPath;
    std::string problem;

    std::string ToString() const { return jsonpath::Located(file, jsonPath, problem); }
};

}  // namespace engine
