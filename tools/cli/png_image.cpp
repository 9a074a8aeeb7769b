#include "png_image.h"

// The one place stb_image_write's implementation is compiled; its header is a system header of
// this target, so its own warnings stay out of the build.
#define STB_IMAGE_WRITE_IMPLEMENTATION
#define STBI_WRITE_NO_STDIO
#include "stb_image_write.h"

namespace kestrova::cli {

std::vector<std::uint8_t> EncodePng(const SoftwareCanvas& canvas) {
  const std::vector<std::uint8_t> rgb = canvas.ToRgb();
  std::vector<std::uint8_t> png;
  const int ok = stbi_write_png_to_func(
      [](void* context, void* data, int size) {
        auto* out = static_cast<std::vector<std::uint8_t>*>(context);
        const auto* bytes = static_cast<const std::uint8_t*>(data);
        out->insert(out->end(), bytes, bytes + size);
      },
      &png, canvas.width(), canvas.height(), 3, rgb.data(), canvas.width() * 3);
  if (!ok) png.clear();
  return png;
}

}  // namespace kestrova::cli
