// Reading the committed furniture files the way the program will: resources.list, Windows
// bitmaps (8 and 24 bits) and the one-image icon and cursor files. Written independently of
// the generator so that the tests check its output rather than restate its code.
#pragma once
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace furniture_test {

std::string resourcesDir();
std::vector<uint8_t> readBytes(const std::string& path);
uint32_t le16(const std::vector<uint8_t>& b, size_t at);
uint32_t le32(const std::vector<uint8_t>& b, size_t at);

// resources.list: type and name -> file (relative to resources/); every entry once in English
// (files) and once in each language that has it (translated).
struct ResourceList {
    std::map<std::pair<std::string, std::string>, std::string> files;
    std::map<std::string, std::map<std::pair<std::string, std::string>, std::string>> translated;
    std::vector<std::pair<std::string, std::string>> duplicates;
};
ResourceList readResourceList();

struct Rgb {
    int r = 0, g = 0, b = 0;
    bool operator==(const Rgb&) const = default;
};

struct Bitmap {
    int width = 0, height = 0, bits = 0;
    std::vector<Rgb> pixels;  // top row first
    Rgb at(int x, int y) const { return pixels[size_t(y) * size_t(width) + size_t(x)]; }
};

// A bitmap file, or a text saying what is wrong with it.
struct BitmapResult {
    std::optional<Bitmap> bitmap;
    std::string error;
};
BitmapResult readBitmap(const std::string& path);

int luma(Rgb c);

}  // namespace furniture_test
