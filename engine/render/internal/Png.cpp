// PNG files with stb_image_write, compiled privately into this file.
#include <string>

#include "engine/render/RenderSystem.h"

#define STB_IMAGE_WRITE_STATIC
#define STB_IMAGE_WRITE_IMPLEMENTATION
#if defined(__GNUC__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#pragma GCC diagnostic ignored "-Wsign-compare"
#endif
#include <stb_image_write.h>
#if defined(__GNUC__)
#pragma GCC diagnostic pop
#endif

namespace qf {

// Sizes are widened to size_t before multiplying, so large pictures do not overflow int. A 540 x
// 960 picture needs 2,073,600 bytes; a longer buffer passes and its tail is ignored.
bool WritePng(const std::string& path, const Image8& image, std::string& error) {
    if (image.width <= 0 || image.height <= 0 || image.rgba.size() < size_t(image.width) * size_t(image.height) * 4) {
        error = "no picture to write to " + path;
        return false;
    }
    // The last argument is the row stride in bytes: rows are packed, four bytes per pixel, top row
    // first.
    if (!stbi_write_png(path.c_str(), image.width, image.height, 4, image.rgba.data(), image.width * 4)) {
        error = "cannot write the PNG file " + path;
        return false;
    }
    return true;
}

}  // namespace qf
