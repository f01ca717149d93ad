// Scene files: reading and checking the JSON, and locating errors in it.
#include <cstddef>
#include <cstdint>
#include <string>

#include "tools/engine/scene.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    try {
        scene::Scene s = scene::parseScene(text, "fuzz.json", {});
        (void)s.where(nlohmann::json::json_pointer("/steps/0"));
    } catch (const scene::SceneError&) {
        // A clear error is the expected answer to bad input.
    }
    return 0;
}
