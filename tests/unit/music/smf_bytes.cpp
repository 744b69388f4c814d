// The scratch folder the MIDI file tests write their hand-built files into, removed afterwards.
#include "smf_bytes.h"

#include <stdlib.h>

#include <filesystem>
#include <fstream>

namespace smf {

ScratchDir::ScratchDir() {
    std::string pattern = (std::filesystem::temp_directory_path() / "tw-music-XXXXXX").string();
    dir_ = mkdtemp(pattern.data()) ? pattern : std::string();
}

ScratchDir::~ScratchDir() {
    std::error_code ignored;
    if (!dir_.empty()) std::filesystem::remove_all(dir_, ignored);
}

std::string ScratchDir::write(const std::string& name, const Bytes& bytes) const {
    std::string path = dir_ + "/" + name;
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    return path;
}

}  // namespace smf
