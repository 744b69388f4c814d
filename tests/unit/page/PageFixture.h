// Page files made in the test, a scratch folder as the current directory, and a main window
// on the headless screen for the page model's tests.
#pragma once
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "page/Gmem.h"
#include "page/PageFile.h"
#include "page/PageImage.h"
#include "page/PageList.h"
#include "platform/testing/testing.h"
#include "platform/win32.h"
#include "shell/Startup.h"
#include "page_model.h"

namespace pagetest {

using Bytes = std::vector<uint8_t>;
using PaperAt = std::function<bool(int x, int y)>;  // x, y from the page's top-left

inline void put16(Bytes& b, size_t at, uint32_t v)
{
    b[at] = uint8_t(v);
    b[at + 1] = uint8_t(v >> 8);
}
inline void put32(Bytes& b, size_t at, uint32_t v)
{
    for (int i = 0; i < 4; i++)
        b[at + i] = uint8_t(v >> (8 * i));
}
inline uint32_t get32(const Bytes& b, size_t at)
{
    return b[at] | (b[at + 1] << 8) | (b[at + 2] << 16) | (uint32_t(b[at + 3]) << 24);
}

// Field offsets in a page file.
enum : size_t {
    bfType = 0, bfSize = 2, bfReserved1 = 6, bfReserved2 = 8, bfOffBits = 10,
    biSize = 14, biWidth = 18, biHeight = 22, biPlanes = 26, biBitCount = 28, biCompression = 30,
    biSizeImage = 34, biXPels = 38, biYPels = 42, biClrUsed = 46, biClrImportant = 50, colourTable = 54,
};

inline Bytes headers(int w, int h, int bits, uint32_t offBits, uint32_t sizeImage, uint32_t fileSize)
{
    Bytes b(offBits, 0);
    b[0] = 'T';
    b[1] = '4';
    put32(b, bfSize, fileSize);
    put16(b, bfReserved1, 0x1234);
    put16(b, bfReserved2, 0x5678);
    put32(b, bfOffBits, offBits);
    put32(b, biSize, 40);
    put32(b, biWidth, uint32_t(w));
    put32(b, biHeight, uint32_t(h));
    put16(b, biPlanes, 1);
    put16(b, biBitCount, uint32_t(bits));
    put32(b, biSizeImage, sizeImage);
    put32(b, biXPels, 2835);
    put32(b, biYPels, 2834);
    put32(b, biClrUsed, bits == 1 ? 2 : 0);
    put32(b, biClrImportant, 7);
    return b;
}

// A page as delivered: 1 bit a pixel, rows padded to 32 bits with 'padBit' in the padding.
inline Bytes lineArtFile(int w, int h, const PaperAt& paper, bool padBit = false)
{
    size_t rowBytes = size_t((w + 31) / 32) * 4;
    Bytes b = headers(w, h, 1, 62, 0, uint32_t(62 + rowBytes * h));
    put32(b, colourTable + 4, 0x00FFFFFF);  // the file's own colours, which do not matter
    for (int r = 0; r < h; r++) {
        int y = h - 1 - r;
        Bytes row(rowBytes, 0);
        for (size_t bit = 0; bit < rowBytes * 8; bit++) {
            bool set = int(bit) < w ? paper(int(bit), y) : padBit;
            if (set)
                row[bit / 8] |= uint8_t(0x80 >> (bit % 8));
        }
        b.insert(b.end(), row.begin(), row.end());
    }
    return b;
}

// A page as the program writes it: 8 bits a pixel, with a colour table of its own.
inline Bytes colouredFile(int w, int h, const std::function<uint8_t(int x, int y)>& value)
{
    Bytes b = headers(w, h, 8, 1078, uint32_t(w * h), uint32_t(1078 + w * h));
    for (int i = 0; i < 256; i++)
        put32(b, colourTable + 4 * i, uint32_t(i * 0x010203) & 0x00FFFFFF);
    for (int r = 0; r < h; r++)
        for (int x = 0; x < w; x++)
            b.push_back(value(x, h - 1 - r));
    return b;
}

inline bool stripes(int x, int y) { return (x / 3 + y / 2) % 4 != 0; }
inline uint8_t painted(int x, int y) { return uint8_t((x * 7 + y * 13) % 226); }

inline void writeFile(const std::string& name, const Bytes& bytes)
{
    std::ofstream(name, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
}
inline Bytes readFile(const std::string& name)
{
    std::ifstream in(name, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

inline uint8_t pagePixel(int x, int y)
{
    LONG w = bmiPage.bmiHeader.biWidth, h = bmiPage.bmiHeader.biHeight;
    return lpDib[size_t(h - 1 - y) * size_t(w) + size_t(x)];
}

// Fresh platform, an empty folder as the current directory, an 800x600 main window, the
// palette built and the three buffers allocated, as start-up leaves them.
class PageTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        folder = std::filesystem::temp_directory_path() / ("tw-page-" + std::to_string(::getpid()) + "-" +
                                                          ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(folder);
        std::filesystem::create_directories(folder);
        std::filesystem::current_path(folder);
        ASSERT_TRUE(startPageModel("PageTestMain"));
        iPage = 0;
    }
    void TearDown() override
    {
        GmemFree(lpDib);
        GmemFree(lpDibClear);
        GmemFree(lpDibPrint);
        lpDib = lpDibClear = lpDibPrint = NULL;
        if (hWndMain && IsWindow(hWndMain))
            DestroyWindow(hWndMain);
        hWndMain = NULL;
        std::filesystem::current_path(std::filesystem::temp_directory_path());
        std::filesystem::remove_all(folder);
    }
    std::vector<std::string> filesHere() const
    {
        std::vector<std::string> names;
        for (auto& e : std::filesystem::directory_iterator(folder))
            names.push_back(e.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }

    std::filesystem::path folder;
};

}  // namespace pagetest
