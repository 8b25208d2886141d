#pragma once
// Image files (PNG, JPEG) decoded into textures.
#include <filesystem>
#include <string>

#include "platform/render.h"

namespace engine {

// Null (and why) when the file cannot be read or is not an image of at most 8192 x 8192.
TexturePtr LoadImageFile(const std::filesystem::path& path, std::string& error);

}  // namespace engine
