#pragma once

#include <cstddef>
#include <cstdint>

namespace veld
{

// The 32 built-in programs as a document of format version 4 (88452 bytes, discrete parameters
// as step indices), which the document converts into its initial content. The image is built from
// the readable program table in FactoryPrograms.cpp the first time it is asked for.
class FactoryPrograms
{
public:
    static constexpr int32_t version = 4;
    static constexpr size_t imageSize = 88452;

    static const uint8_t* getImage();
};

} // namespace veld
