#pragma once

// A stereo 32-bit float WAV file, written by the small test hosts that link no audio library.

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

namespace veld::test
{

// Writes the two channels (of equal length); false when the file cannot be written.
inline bool writeStereoFloatWav(const std::string& path, const std::vector<float>& left,
                                const std::vector<float>& right, double sampleRate)
{
    FILE* file = std::fopen(path.c_str(), "wb");
    if (file == nullptr)
        return false;
    const uint32_t frames = (uint32_t) left.size(), dataBytes = frames * 8;
    auto u32 = [&](uint32_t v) { std::fwrite(&v, 4, 1, file); };
    auto u16 = [&](uint16_t v) { std::fwrite(&v, 2, 1, file); };
    std::fwrite("RIFF", 1, 4, file);
    u32(36 + dataBytes);
    std::fwrite("WAVEfmt ", 1, 8, file);
    u32(16);
    u16(3); // IEEE float
    u16(2);
    u32((uint32_t) sampleRate);
    u32((uint32_t) sampleRate * 8);
    u16(8);
    u16(32);
    std::fwrite("data", 1, 4, file);
    u32(dataBytes);
    for (uint32_t i = 0; i < frames; ++i)
    {
        std::fwrite(&left[i], 4, 1, file);
        std::fwrite(&right[i], 4, 1, file);
    }
    return std::fclose(file) == 0;
}

} // namespace veld::test
