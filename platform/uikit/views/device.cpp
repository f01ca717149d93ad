/*
 * Answers the shared UIDevice object and its model, which is kept in a plist on the device rather
 * than in the object. Setting the model only rewrites that file, and each query reads it again, so
 * running processes see the change.
 */
#include "platform/uikit/views/device.h"

#include "platform/foundation/files.h"
#include "platform/foundation/value.h"
#include "platform/runtime/class_builder.h"
#include "platform/runtime/nsobject.h"

namespace ui {

namespace {

ns::Str model(rt::id self, rt::SEL) {
    platform::Device& device = platform::Process::of(self).device();
    std::optional<ns::Dict> d = ns::readPlistHost(device.hostPath(kDeviceModelFile));
    const ns::Value* v = d ? ns::objectForKey(*d, "model") : nullptr;
    // A missing file, a missing key and a value that is not a string all end in the fallback
    // below.
    if (v && v->string()) return *v->string();
    return std::string("iPhone");
}

}  // namespace

void registerUIDevice(rt::Runtime& rt) {
    rt::ClassBuilder(rt, "UIDevice", "NSObject")
        .classMethod(msg::currentDevice,
                     [](rt::id self, rt::SEL) -> rt::Id {
                         rt::Id& shared = platform::Process::current().singleton("UIDevice.current");
                         if (!shared) shared = rt::make(static_cast<rt::Class>(self));
                         return shared;
                     })
        .method(msg::model, model);
}

bool setDeviceModel(platform::Device& device, const std::string& model) {
    std::filesystem::path file = device.hostPath(kDeviceModelFile);
    // The error is not examined here; if the directory is absent, the write's result reports it.
    std::error_code ec;
    std::filesystem::create_directories(file.parent_path(), ec);
    return ns::writePlistHost(ns::Dict{{"model", model}}, file);
}

}  // namespace ui
