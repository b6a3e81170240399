#include "editor/Artwork.h"

#include <VeldResources.h>

#define VELD_ARTWORK(name) Data { VeldResources::name, VeldResources::name##Size }

namespace veld::Artwork
{

Data background() { return VELD_ARTWORK(background_png); }
Data about() { return VELD_ARTWORK(about_png); }
Data logoHighlight() { return VELD_ARTWORK(logo_highlight_png); }
Data knobUnipolar() { return VELD_ARTWORK(knob_unipolar_png); }
Data knobUnipolarInactive() { return VELD_ARTWORK(knob_unipolar_inactive_png); }
Data knobBipolar() { return VELD_ARTWORK(knob_bipolar_png); }
Data knobBipolarInactive() { return VELD_ARTWORK(knob_bipolar_inactive_png); }
Data switchVisibleWave() { return VELD_ARTWORK(switch_visible_wave_png); }
Data font() { return VELD_ARTWORK(DejaVuSans_ttf); }
Data boldFont() { return VELD_ARTWORK(DejaVuSansBold_ttf); }

juce::Image load(const void* data, int size)
{
    if (data == nullptr || size <= 0)
        return {};
    return juce::ImageCache::getFromMemory(data, size);
}

juce::Image load(Data data) { return load(data.data, data.size); }

} // namespace veld::Artwork
