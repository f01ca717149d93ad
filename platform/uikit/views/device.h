// UIDevice: the shared object describing the device a process runs on. Its
// model is read from the device's file "/System/Library/CoreServices/
// DeviceModel.plist" (key "model"); without one the device is an "iPhone".
#pragma once

#include <string>

#include "platform/foundation/strings.h"
#include "platform/host/process.h"
#include "platform/runtime/runtime.h"
#include "platform/uikit/views/messages.h"

namespace ui {

inline constexpr const char* kDeviceModelFile = "/System/Library/CoreServices/DeviceModel.plist";

// Registers UIDevice.
void registerUIDevice(rt::Runtime& rt);

// Sets up the device as another model, for the processes started afterwards
// and those running; NO when the file cannot be written.
bool setDeviceModel(platform::Device& device, const std::string& model);

}  // namespace ui
