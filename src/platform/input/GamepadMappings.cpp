/*
 * Reads a controller mapping file into memory under a size limit and passes the text to SDL. The
 * reader checks kind and size before opening the file, and the loader turns any failure into a
 * count of 0.
 */
#include "platform/input/GamepadMappings.h"

#include <SDL.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "platform/engine/Log.h"

namespace brisal {

std::optional<std::string> ReadGamepadMappingFile(const std::string& path, std::size_t maxBytes) {
    namespace fs = std::filesystem;
    // The error_code overloads report failures through ec or the returned status instead of
    // throwing.
    std::error_code ec;
    const fs::file_status status = fs::status(path, ec);
    if (!fs::exists(status)) {
        Log::Info("Gamepad mappings: no file {}", path);
        return std::nullopt;
    }
    // A FIFO or a device would block or never end; only a plain file is read.
    if (!fs::is_regular_file(status)) {
        Log::Warning("Gamepad mappings: {} is not a regular file; ignored", path);
        return std::nullopt;
    }
    const std::uintmax_t size = fs::file_size(path, ec);
    if (ec || size > maxBytes) {
        Log::Warning("Gamepad mappings: {} is {} bytes, more than the {} a mapping file may have; ignored",
                     path, ec ? std::uintmax_t(0) : size, maxBytes);
        return std::nullopt;
    }
    std::ifstream in(path, std::ios::binary);
    std::string text;
    if (in) {
        text.reserve(static_cast<std::size_t>(size));
        // Bounded again while reading: the file may have grown since its size was taken.
        std::istreambuf_iterator<char> it(in), end;
        // Stops one byte past the limit, which is how growth is noticed: with maxBytes 4, a text
        // of 4 passes and one of 5 is rejected below.
        for (; it != end && text.size() <= maxBytes; ++it) text.push_back(*it);
    }
    // A failed open sets the fail bit without end-of-file and lands here.
    if (!in && !in.eof()) {
        Log::Warning("Gamepad mappings: {} cannot be read; ignored", path);
        return std::nullopt;
    }
    if (text.size() > maxBytes) {
        Log::Warning("Gamepad mappings: {} grew past {} bytes while it was read; ignored", path, maxBytes);
        return std::nullopt;
    }
    return text;
}

int LoadGamepadMappings(const std::string& path, std::size_t maxBytes) {
    const std::optional<std::string> text = ReadGamepadMappingFile(path, maxBytes);
    if (!text) return 0;
    // SDL reads straight from text's memory, so text must outlive the call below. An empty file
    // gives a null rw and ends as -1.
    SDL_RWops* rw = SDL_RWFromConstMem(text->data(), static_cast<int>(text->size()));
    // The 1 makes SDL close rw itself.
    const int added = rw ? SDL_GameControllerAddMappingsFromRW(rw, 1) : -1;
    if (added <= 0) {
        // SDL's error text is added only for a negative result; with 0 it could be left over from
        // an earlier call.
        Log::Warning("Gamepad mappings: {} holds no mapping SDL can use on this system{}{}; ignored", path,
                     added < 0 ? ": " : "", added < 0 ? SDL_GetError() : "");
        return 0;
    }
    Log::Info("Gamepad mappings: {} read from {}", added, path);
    return added;
}

}  // namespace brisal
