/*
 * Turns the point inputs into a rendered period and then into level tables. process steps a
 * two-phase machine. Phase 0 clears the dirty flag, reads the points and renders. Phase 1 builds
 * the tables and posts WaveUpdated. Tracking silence lets an empty wave skip every write.
 */
#include "dsp/Wave.h"

#include <algorithm>

namespace veld
{

namespace
{
// A point input that the product left unconnected reads as 0, which makes the point empty.
float valueOf(const Port<float>* port)
{
    // An unbound port has no channel, so reading its value would dereference null.
    return port->getChannel(0) != nullptr ? port->getValue() : 0.0f;
}
} // namespace

Wave::Wave(AudioNode* parentNode)
    : AudioNode(parentNode)
{
    for (int32_t i = 0; i < pointCount; ++i)
    {
        pointX[i] = addInput(1, 1);
        pointY[i] = addInput(1, 1);
        pointType[i] = addInput(1, 1);
    }

    renderedWave = addOutput(1, periodLength);
    levels = addOutput(1, waveLevelsLength);
    slopes = addOutput(1, waveLevelsLength);
    cubicA = addOutput(1, waveLevelsLength);
    cubicB = addOutput(1, waveLevelsLength);
    cubicC = addOutput(1, waveLevelsLength);

    // Each output owns its buffers from construction, so the oscillators can bind to them.
    for (auto* output : { renderedWave, levels, slopes, cubicA, cubicB, cubicC })
        output->allocateBuffers();
    for (auto* table : { levels, slopes, cubicA, cubicB, cubicC })
        table->reserveLinks();
}

Wave::~Wave() = default;

void Wave::process(int32_t n)
{
    juce::ignoreUnused(n);

    // A new render starts only after the previous rebuild has finished its table phase.
    if (rebuildPhase == 0 && dirty.load())
    {
        // Cleared before the points are read: a change that lands during the render marks the
        // wave again and is picked up by the next rebuild.
        dirty.store(false);
        buildControlPoints();
        // Writing is skipped only when the outputs are still all zero and the new curve is a
        // silent line.
        skipTables = silent && curve.isSilentLine();
        if (! skipTables)
            curve.render(renderedWave->getChannel(0));
        rebuildPhase = 1;
    }
    else if (rebuildPhase == 1)
    {
        if (! skipTables)
        {
            buildLevels();
            // Silence is judged again only after the tables have been written.
            silent = curve.isSilentLine();
        }
        postAction(ActionCode::WaveUpdated);
        rebuildPhase = 0;
    }
}

void Wave::buildControlPoints()
{
    float x[pointCount], y[pointCount], type[pointCount];
    for (int32_t i = 0; i < pointCount; ++i)
    {
        x[i] = valueOf(pointX[i]);
        y[i] = valueOf(pointY[i]);
        type[i] = valueOf(pointType[i]);
    }
    curve.setPoints(x, y, type);
}

void Wave::buildLevels()
{
    // Cleared before any write, so the flag never claims all zeros over data that is partly
    // written.
    silent = false;
    const float* rendered = renderedWave->getChannel(0);
    float* level = levels->getChannel(0);
    float* slope = slopes->getChannel(0);
    float* a = cubicA->getChannel(0);
    float* b = cubicB->getChannel(0);
    float* c = cubicC->getChannel(0);

    // Level 0 averages each group of four rendered samples; for example, i = 2 averages
    // rendered[8] to rendered[11].
    for (int32_t i = 0; i < math->levelLength[0]; ++i)
        level[i] = (rendered[4 * i] + rendered[4 * i + 1] + rendered[4 * i + 2] + rendered[4 * i + 3]) * 0.25f;

    for (int32_t k = 1; k < waveLevelCount; ++k)
    {
        // Each coarser level averages pairs from the previous one, so it holds half as many
        // samples.
        const float* finer = level + math->levelOffset[k - 1];
        float* target = level + math->levelOffset[k];
        for (int32_t i = 0; i < math->levelLength[k]; ++i)
            target[i] = (finer[2 * i] + finer[2 * i + 1]) * 0.5f;
    }

    // Slopes and coefficients wrap inside each level, so the oscillator never leaves a level.
    for (int32_t k = 0; k < waveLevelCount; ++k)
    {
        const int32_t o = math->levelOffset[k];
        const int32_t n = math->levelLength[k];
        const float* y = level + o;

        for (int32_t i = 0; i < n - 1; ++i)
            slope[o + i] = y[i + 1] - y[i];
        // The last slope wraps to the level's first sample.
        slope[o + n - 1] = y[0] - y[n - 1];

        for (int32_t i = 0; i < n; ++i)
        {
            // These are the Catmull-Rom segment from y[i] to y[i + 1], ((a t + b) t + c) t + y[i].
            // Adding n before the modulo keeps the index for i = 0 from going negative.
            const float pa = y[(i + n - 1) % n];
            const float pb = y[i];
            const float pc = y[(i + 1) % n];
            const float pd = y[(i + 2) % n];
            a[o + i] = (3.0f * (pb - pc) - pa + pd) * 0.5f;
            b[o + i] = 2.0f * pc + pa - (5.0f * pb + pd) * 0.5f;
            c[o + i] = (pc - pa) * 0.5f;
        }
    }
}

} // namespace veld
