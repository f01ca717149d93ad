#include "tools/palette/scratch_process.h"

#include "colour/categories.h"

namespace palette {

ScratchProcess::ScratchProcess()
    : folder_("tintara-palette"),
      device_(folder_.path()),
      process_(device_.launch(platform::ProcessConfig{std::string("com.quillmere.tintara.palette"), true},
                              /*inject=*/false)),
      scope_(process_) {
    colour::addCategories();  // shouldUseLightText sends messages of the categories
}

}  // namespace palette
