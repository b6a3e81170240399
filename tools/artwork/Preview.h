#pragma once

// The whole editor as a producer would see it: the background with every strip placed at its
// layout position in a plausible state, menu texts and values written as the editor would.

#include "Typefaces.h"

#include <map>

namespace veld::artwork
{
juce::Image composePreview(const std::map<juce::String, juce::Image>& pictures, const Typefaces& fonts);
} // namespace veld::artwork
