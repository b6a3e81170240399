#pragma once

#include "Typefaces.h"

namespace veld::artwork
{
// The 959 x 471 about screen: title, how to use the mouse, and the maker's logo. The band around
// y 340 from x 162 stays free for the version link that the editor places there.
void drawAboutPicture(juce::Graphics& g, const Typefaces& fonts);
} // namespace veld::artwork
