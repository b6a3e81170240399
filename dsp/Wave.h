#pragma once

#include "dsp/AudioNode.h"
#include "dsp/WaveCurve.h"
#include <atomic>

namespace veld
{

// One user-drawn wave: up to 40 points, taken as the control polygon of a periodic uniform cubic
// B-spline, rendered into one period and reduced to the wavetable levels (with slopes and cubic
// coefficients) that the oscillators play. A rebuild is spread over two host blocks: the render in
// the first, the tables in the second, so no block carries both.
class Wave : public AudioNode
{
public:
    static constexpr int32_t pointCount = WaveCurve::pointCount;
    static constexpr int32_t periodLength = WaveCurve::periodLength;

    explicit Wave(AudioNode* parentNode);
    ~Wave() override;

    // The per-block step machine; the product calls it with 0 once per host block, before the
    // oscillators run. n is not used.
    void process(int32_t n) override;

    // Level, slope and cubic tables from the rendered period.
    virtual void buildLevels();

    // Any thread: a point parameter of this wave changed; the next idle block starts a rebuild.
    void requestRender() { dirty.store(true); }
    bool isDirty() const { return dirty.load(); }
    int32_t getRebuildPhase() const { return rebuildPhase; }

    static int32_t typeCode(float typeValue) { return WaveCurve::typeCode(typeValue); }

    // The control polygon of the last render, wrapped entries included (audio thread, tests).
    int32_t getControlCount() const { return curve.getControlCount(); }
    int32_t getControlX(int32_t i) const { return curve.getControlX(i); }
    float getControlY(int32_t i) const { return curve.getControlY(i); }

    Port<float>* pointX[pointCount];
    Port<float>* pointY[pointCount];
    Port<float>* pointType[pointCount];
    Port<float>* renderedWave;
    Port<float>* levels;
    Port<float>* slopes;
    Port<float>* cubicA;
    Port<float>* cubicB;
    Port<float>* cubicC;

private:
    void buildControlPoints();

    WaveCurve curve;
    std::atomic<bool> dirty { true };
    int32_t rebuildPhase = 0;

    // Most programs leave most waves empty. An empty wave rebuilt over outputs that are still all
    // zero has nothing to write, and skipping the writes leaves its pages untouched, so they cost
    // no memory until the wave is drawn. True while every output holds nothing but zeros.
    bool silent = true;
    bool skipTables = false; // the running rebuild found the wave and its outputs silent already
};

} // namespace veld
