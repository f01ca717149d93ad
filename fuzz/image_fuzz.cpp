// PNG and JPEG decoding, as -[UIImage initWithData:] and image files are read.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "fuzz/fuzz_process.h"
#include "platform/uikit/images/uiimage.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzzing::enterProcess();
    rt::Id image = ui::imageWithData(std::vector<std::uint8_t>(data, data + size));
    if (image) (void)ui::UIImageJPEGRepresentation(image, 0.5);
    return 0;
}
