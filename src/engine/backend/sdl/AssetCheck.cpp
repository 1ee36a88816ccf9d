/*
 * Forwards each check to the class that decodes that kind of file, passing its result and error
 * text through unchanged.
 */
#include "engine/backend/sdl/AssetCheck.h"

#include "engine/backend/sdl/ArtDecoder.h"
#include "engine/backend/sdl/SdlAudioDevice.h"

namespace eng::sdl {

bool AssetCheck::Art(const std::string& path, std::string* error) {
    return ArtDecoder::Check(path, error);
}

bool AssetCheck::Sound(const std::string& path, std::string* error) {
    return SdlAudioDevice::CheckFile(path, error);
}

}  // namespace eng::sdl
