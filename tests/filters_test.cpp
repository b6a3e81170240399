/*
 * Tests the filter nodes against analogue magnitude responses and against exact sample recursions.
 * Rig and gainOf wire a node to test sources. measuredGain feeds a sine through it in chunks of
 * maxBlockLength and turns the settled output into a gain, which is compared in dB with
 * analogueGain or onePoleGain at w = f / cutoff under the 50 * 2^(8.5 x) law. Other tests check
 * the step and DC responses, the resonance floor, stability, reset, the kept omega across sample
 * rates, and that FilterWrapper's fused two-unit loops match units run one at a time.
 */
#include "DspTestNodes.h"
#include "dsp/Chamberlin12Db.h"
#include "dsp/FilterWrapper.h"
#include "dsp/OnePole.h"

#include <cmath>
#include <complex>
#include <cstring>
#include <functional>
#include <gtest/gtest.h>

using namespace veld;
using namespace veld::test;

namespace
{
const double pi = 3.14159265358979323846;

// The enumerators' order is used as an index: DirectCurrentSettlesAtEachTap reads
// expected[kind.tap], so reordering them shifts those expectations.
enum Tap { low, high, band, notch, peak };

// The cutoff law: control value x means 50 * 2^(8.5 x) Hz.
double cutoffHz(float x)
{
    // For example x = 0.3 gives 50 * 2^2.55, about 293 Hz. x = 0 gives 50 Hz and x = 1 gives about
    // 18.1 kHz.
    return 50.0 * std::pow(2.0, 8.5 * x);
}

// The analogue shapes the filters are designed after, at w = f / cutoff: the 12 dB state-variable
// filter's five outputs for damping q (1 / Q), and the one-pole low-pass.
double analogueGain(Tap tap, double w, double q)
{
    // s = j w on a frequency axis normalised so the cutoff sits at w = 1.
    const std::complex<double> s(0.0, w);
    // At w = 1 this is j q, so low, high and band all give 1 / q there and notch gives 0. As w
    // goes to 0, low, notch and peak tend to 1.
    const auto denominator = s * s + q * s + 1.0;
    switch (tap)
    {
        case low: return std::abs(1.0 / denominator);
        case high: return std::abs(s * s / denominator);
        case band: return std::abs(s / denominator);
        case notch: return std::abs((s * s + 1.0) / denominator);
        case peak: return std::abs((1.0 - s * s) / denominator);
    }
    // Reached only for a value outside the five enumerators.
    return 0.0;
}

double onePoleGain(double w)
{
    // At w = 1 this is 1 / sqrt 2, -3.01 dB. At w = 8 it is 1 / sqrt 65, about -18.1 dB, close to
    // 6 dB per octave.
    return 1.0 / std::sqrt(1.0 + w * w);
}

double dB(double gain)
{
    // A zero gain gives minus infinity, which is why the notch test skips w = 1 in its loop and
    // checks that zero with a -40 dB bound instead.
    return 20.0 * std::log10(gain);
}

// One row per state-variable subclass: the name for traces, the analogue tap to compare against,
// and a factory returning the node as its Chamberlin12Db base so one loop covers all five.
struct SvfKind
{
    const char* name;
    Tap tap;
    std::function<std::unique_ptr<Chamberlin12Db>(AudioNode*)> make;
};

const SvfKind svfKinds[] = {
    { "Lp", low, [](AudioNode* p) { return std::make_unique<Chamberlin12DbLp>(p); } },
    { "Hp", high, [](AudioNode* p) { return std::make_unique<Chamberlin12DbHp>(p); } },
    { "Bp", band, [](AudioNode* p) { return std::make_unique<Chamberlin12DbBp>(p); } },
    { "Notch", notch, [](AudioNode* p) { return std::make_unique<Chamberlin12DbNotch>(p); } },
    { "Peak", peak, [](AudioNode* p) { return std::make_unique<Chamberlin12DbPeak>(p); } },
};

// A filter wired to test sources: cutoff, optional resonance and stereo audio.
template <typename FilterType>
struct Rig
{
    // Members are built in declaration order: sources first, then filter, then the three sources,
    // each of which starts at 0. A cutoff of 0 means 50 Hz, and a resonance of 0 means q = 1.
    Rig(AudioNode& root, std::unique_ptr<FilterType> f, bool withResonance = true)
        : sources(root), filter(std::move(f)), cutoff(sources.control(0.0f)), resonance(sources.control(0.0f)), audio(sources.audio())
    {
        cutoff.out->connect(*filter->cutoff);
        // The one-pole types have no resonance input, so this branch is compiled only for
        // Chamberlin12Db types. withResonance = false leaves the input unconnected.
        if constexpr (std::is_base_of_v<Chamberlin12Db, FilterType>)
            if (withResonance)
                resonance.out->connect(*filter->resonance);
        audio.out->connect(*filter->input);
        // Only the output's buffers are allocated here. FilterWrapper nodes use connectChildren
        // instead, as gainOf shows.
        filter->output->allocateBuffers();
    }

    // Processes n samples and returns the given output channel, so each call advances the filter
    // state by one chunk.
    std::vector<float> run(int32_t n, int32_t channel = 0)
    {
        filter->process(n);
        return samplesOf(*filter->output, channel, n);
    }

    Sources sources;
    std::unique_ptr<FilterType> filter;
    // These are references to sources that sources itself hands out; tests fill them between runs.
    Source& cutoff;
    Source& resonance;
    Source& audio;
};

// The steady-state gain of a filter for a sine of hz at 44.1 kHz: the filter runs for half a
// second, and the amplitude is taken from the RMS of the last quarter second.
double measuredGain(const std::function<void(const float*, float*, int32_t)>& filter, double hz, double rate = 44100.0)
{
    // At 44.1 kHz, total is 22050 and settled is 11025, so only samples 11025 to 22049 count and
    // the start-up transient is left out.
    const int32_t total = (int32_t) (rate * 0.5), settled = total / 2;
    double sumOfSquares = 0.0;
    // One block's worth of buffer is reused for every chunk. The last chunk may be shorter.
    std::vector<float> in((size_t) maxBlockLength), out((size_t) maxBlockLength);
    for (int32_t start = 0; start < total; start += maxBlockLength)
    {
        const int32_t n = std::min(maxBlockLength, total - start);
        for (int32_t i = 0; i < n; ++i)
            in[(size_t) i] = (float) std::sin(2.0 * pi * hz * (start + i) / rate);
        filter(in.data(), out.data(), n);
        for (int32_t i = 0; i < n; ++i)
            if (start + i >= settled)
                sumOfSquares += (double) out[(size_t) i] * out[(size_t) i];
    }
    // A sine of amplitude A has a mean square of A^2 / 2, so sqrt(2 * mean square) recovers A. A
    // unit sine gives 1.
    return std::sqrt(2.0 * sumOfSquares / (total - settled));
}

// The gain of a filter node, or a filter unit of the given type, fed the sine with constant
// controls.
template <typename Node>
double gainOf(const std::function<std::unique_ptr<Node>(AudioNode*)>& make, float x, float r, double hz, FilterType type = FilterType::off)
{
    // A new root and node for every measurement, so no filter state carries from one frequency to
    // the next.
    RootNode root;
    Sources sources(root);
    auto node = make(&root);
    auto& audio = sources.audio();
    sources.control(x).out->connect(*node->cutoff);
    // For OnePole, r is ignored and no resonance is wired.
    if constexpr (! std::is_same_v<Node, OnePole>)
        sources.control(r).out->connect(*node->resonance);
    // A FilterWrapper also needs its filter type, given as a constant value source, and
    // connectChildren rather than allocateBuffers.
    if constexpr (std::is_same_v<Node, FilterWrapper>)
    {
        sources.value(choiceValue(type)).out->connect(*node->filterType);
        audio.out->connect(*node->input);
        node->connectChildren();
    }
    else
    {
        audio.out->connect(*node->input);
        node->output->allocateBuffers();
    }

    // The lambda captures by reference; this works because measuredGain calls it only before
    // gainOf returns.
    return measuredGain(
        [&](const float* in, float* out, int32_t n) {
            // The same sine goes into both channels, and channel 1 is the one measured.
            std::copy_n(in, n, audio.out->getChannel(0));
            std::copy_n(in, n, audio.out->getChannel(1));
            node->process(n);
            std::copy_n(node->output->getChannel(1), n, out);
        },
        hz);
}

// unique_ptr<Node> converts to a unique_ptr of a base type, so make<Chamberlin12DbNotch> can fill
// a std::function returning unique_ptr<Chamberlin12Db>.
template <typename Node>
std::unique_ptr<Node> make(AudioNode* root)
{
    return std::make_unique<Node>(root);
}

double onePoleGainOf(bool lowPass, float x, double hz)
{
    // The explicit return type is needed because the two branches return different derived pointer
    // types.
    return gainOf<OnePole>([lowPass](AudioNode* root) -> std::unique_ptr<OnePole> {
        if (lowPass)
            return make<OnePoleLp>(root);
        return make<OnePoleHp>(root);
    }, x, 0.0f, hz);
}

double unitGainOf(FilterType type, float x, float r, double hz)
{
    return gainOf<FilterWrapper>(make<FilterWrapper>, x, r, hz, type);
}

// A control value whose cutoff lies well below the Nyquist frequency at 44.1 kHz, where the
// digital filters follow their analogue shapes closely: about 290 Hz.
constexpr float midCutoff = 0.3f;
} // namespace

TEST(OnePoleFilter, LowPassIsThreeDecibelsDownAtItsCutoffAndFallsSixPerOctave)
{
    // The tolerance of 0.15 dB must cover w up to 8, about 2.3 kHz, where the digital response
    // begins to leave the analogue one.
    const double fc = cutoffHz(midCutoff);
    for (const double w : { 0.25, 1.0, 4.0, 8.0 })
    {
        SCOPED_TRACE(testing::Message() << "f / cutoff " << w);
        const double lowPass = onePoleGainOf(true, midCutoff, w * fc);
        EXPECT_NEAR(dB(lowPass), dB(onePoleGain(w)), 0.15);
    }
    // At the cutoff the high-pass, input minus low-pass, is 3 dB down too.
    EXPECT_NEAR(dB(onePoleGainOf(false, midCutoff, fc)), -3.01, 0.25);
}

TEST(OnePoleFilter, StepResponseRisesWithTheCoefficientOfFiftyHertz)
{
    RootNode root;
    // Both cutoffs stay at their initial 0, which is 50 Hz, and both inputs are a step of 1.
    Rig<OnePoleLp> lp(root, std::make_unique<OnePoleLp>(&root));
    Rig<OnePoleHp> hp(root, std::make_unique<OnePoleHp>(&root));
    lp.audio.fill(1.0f);
    hp.audio.fill(1.0f);

    // The per-sample pole for 50 Hz is exp(-2 pi * 50 / 44100), about 0.992901, so the first
    // output sample is 1 - c, about 0.0071.
    const double c = std::exp(-2.0 * pi * 50.0 / 44100.0);
    const auto lowPass = lp.run(maxBlockLength, 1);
    const auto highPass = hp.run(maxBlockLength, 1);
    for (int32_t i = 0; i < maxBlockLength; ++i)
    {
        EXPECT_NEAR(lowPass[(size_t) i], 1.0 - std::pow(c, i + 1), 1e-6) << i;
        // This is an exact float comparison, so the high-pass must be the step minus the low-pass
        // sample, computed the same way.
        EXPECT_EQ(highPass[(size_t) i], 1.0f - lowPass[(size_t) i]) << i;
    }
}

TEST(Chamberlin12DbFilter, EachOutputFollowsItsTwelveDecibelShape)
{
    // Around the cutoff, where resonance shows, and an octave or two either side: the low-pass
    // falls 12 dB per octave, the band-pass 6, the notch has its zero at the cutoff and the
    // peak its 1 / q.
    const double fc = cutoffHz(midCutoff);
    for (const auto& kind : svfKinds)
    {
        for (const float r : { 0.0f, 0.5f, 0.9f })
        {
            // For example r = 0.9 gives q = 0.1, a 20 dB peak at the cutoff for the low, high and
            // band taps.
            const double q = 1.0 - r;
            for (const double w : { 0.25, 0.5, 1.0, 2.0, 4.0 })
            {
                if (kind.tap == notch && w == 1.0)
                    continue; // the zero is checked below
                SCOPED_TRACE(testing::Message() << kind.name << " resonance " << r << " f / cutoff " << w);
                const double gain = gainOf<Chamberlin12Db>(kind.make, midCutoff, r, w * fc);
                EXPECT_NEAR(dB(gain), dB(analogueGain(kind.tap, w, q)), 0.35);
            }
        }
    }
    // At r = 0.5 the notch must reach at least 40 dB deep at the cutoff.
    EXPECT_LT(dB(gainOf<Chamberlin12Db>(make<Chamberlin12DbNotch>, midCutoff, 0.5f, fc)), -40.0);
}

TEST(Chamberlin12DbFilter, ResonancePeakSitsAtTheCutoffOfTheControlValue)
{
    // For each control value the band-pass is loudest at 50 * 2^(8.5 x) Hz, where it gives 1 / q.
    for (const float x : { 0.2f, 0.4f, midCutoff })
    {
        SCOPED_TRACE(testing::Message() << "x " << x);
        // x = 0.2 gives about 162 Hz, and x = 0.4 about 528 Hz.
        const double fc = cutoffHz(x);
        auto gainAt = [&](double hz) { return gainOf<Chamberlin12Db>(make<Chamberlin12DbBp>, x, 0.9f, hz); };
        const double atCutoff = gainAt(fc);
        // r = 0.9 gives q = 0.1, so the band-pass should reach 20 dB.
        EXPECT_NEAR(dB(atCutoff), dB(1.0 / 0.1), 0.35);
        // The neighbours 3 % either side must be quieter, which places the maximum at fc and not
        // merely a loud point near it.
        EXPECT_GT(atCutoff, gainAt(fc * 0.97));
        EXPECT_GT(atCutoff, gainAt(fc * 1.03));
    }
}

TEST(Chamberlin12DbFilter, ResonanceStopsAtItsFloorAndTheTopOfTheRangeStaysStable)
{
    // Past 0.99 the damping stays at 0.01: the peak grows to 40 dB and no further.
    const double fc = cutoffHz(midCutoff);
    // r = 0.99 gives q = 0.01 and 1 / q = 100, which is 40 dB. r = 0.995 and 1.0 must not exceed
    // that.
    for (const float r : { 0.99f, 0.995f, 1.0f })
        EXPECT_NEAR(dB(gainOf<Chamberlin12Db>(make<Chamberlin12DbBp>, midCutoff, r, fc)), 40.0, 0.5) << r;

    // At the top of the cutoff range, with any resonance, full-scale noise stays bounded.
    for (const float r : { 0.0f, 0.5f, 1.0f })
    {
        RootNode root;
        Rig<Chamberlin12Db> rig(root, std::make_unique<Chamberlin12DbLp>(&root));
        // A control of 1 puts the cutoff near 18.1 kHz, close to the 22.05 kHz Nyquist frequency.
        rig.cutoff.fill(1.0f);
        rig.resonance.fill(r);
        float peak = 0.0f;
        for (uint32_t chunk = 0; chunk < 200; ++chunk)
        {
            // Each chunk and channel gets noise from a different argument, across 200 chunks.
            rig.audio.fill(noise(chunk), 0).fill(noise(chunk + 1000), 1);
            for (const float sample : rig.run(maxBlockLength))
                peak = std::max(peak, std::abs(sample));
        }
        EXPECT_LT(peak, 200.0f) << r;
        // The lower bound shows the output is not simply silent or collapsed.
        EXPECT_GT(peak, 0.5f) << r;
    }
}

TEST(FilterUnit, TwentyFourDecibelTypesAreTwoStagesTheSecondWithoutResonance)
{
    struct Case
    {
        const char* name;
        FilterType type;
        Tap tap;
    };
    const Case cases[] = {
        { "24dB LP", FilterType::lp24, low },
        { "24dB HP", FilterType::hp24, high },
        { "24dB BP", FilterType::bp24, band },
    };
    const double fc = cutoffHz(midCutoff);
    for (const auto& c : cases)
    {
        for (const float r : { 0.0f, 0.7f })
        {
            for (const double w : { 0.25, 0.5, 1.0, 2.0, 4.0 })
            {
                SCOPED_TRACE(testing::Message() << c.name << " resonance " << r << " f / cutoff " << w);
                // The first stage has q = 1 - r and the second q = 1, which is resonance 0. The
                // expected gain is their product.
                const double expected = analogueGain(c.tap, w, 1.0 - r) * analogueGain(c.tap, w, 1.0);
                EXPECT_NEAR(dB(unitGainOf(c.type, midCutoff, r, w * fc)), dB(expected), 0.5);
            }
        }
    }
    // Far above the cutoff the low-pass falls 24 dB per octave.
    const double slope = dB(unitGainOf(FilterType::lp24, midCutoff, 0.0f, 8.0 * fc))
                       - dB(unitGainOf(FilterType::lp24, midCutoff, 0.0f, 4.0 * fc));
    // For two q = 1 low-pass stages, the analogue gain falls from 1 / 15.52 at w = 4 to 1 / 63.5
    // at w = 8. That is 12.24 dB per stage and about 24.5 dB for the pair.
    EXPECT_NEAR(slope, -24.5, 1.0);
}

// A unit runs both channels of each stage in the two lanes of one SIMD register; every sample must
// be exactly what the one-channel recursion gives, for every tap and through a second stage.
TEST(FilterUnit, StagesGiveTheSamplesOfTheOneChannelRecursionForEveryTap)
{
    using namespace veld::kernel;
    struct Case
    {
        FilterType type;
        SvfTap tap;
        int32_t stages;
    };
    const Case cases[] = {
        { FilterType::lp12, SvfTap::low, 1 },     { FilterType::hp12, SvfTap::high, 1 }, { FilterType::bp12, SvfTap::band, 1 },
        { FilterType::notch12, SvfTap::notch, 1 }, { FilterType::peak12, SvfTap::peak, 1 }, { FilterType::lp24, SvfTap::low, 2 },
        { FilterType::hp24, SvfTap::high, 2 },    { FilterType::bp24, SvfTap::band, 2 },
    };
    // x = 0.55 puts the cutoff near 1.3 kHz, and r = 0.8 gives q = 0.2 in the first stage.
    const float x = 0.55f, r = 0.8f;
    for (const auto& c : cases)
    {
        SCOPED_TRACE(testing::Message() << "type " << (int) c.type);
        RootNode root;
        Sources sources(root);
        FilterWrapper unit(&root);
        auto& audio = sources.audio();
        sources.control(x).out->connect(*unit.cutoff);
        sources.control(r).out->connect(*unit.resonance);
        sources.value(choiceValue(c.type)).out->connect(*unit.filterType);
        audio.out->connect(*unit.input);
        unit.connectChildren();

        // The frequency coefficient at the root's sample rate, before limiting. Limiting takes q,
        // so each stage limits it separately on the next lines.
        const double unlimited = svfFrequency(cutoffOmega(omegaBase(root.getMath()->sampleRate), x), referenceOmega(1.0f));
        // The second stage is computed with resonance 0, as the previous test expects.
        const double q[2] = { svfDamping(r), svfDamping(0.0f) };
        const double f[2] = { svfLimitedFrequency(unlimited, q[0]), svfLimitedFrequency(unlimited, q[1]) };
        // The states start default-constructed and persist across all three chunks, as the unit's
        // own state does.
        SvfState states[2][2]; // [stage][channel]
        for (int32_t chunk = 0; chunk < 3; ++chunk)
        {
            audio.fill(noise(60 + 2 * (uint32_t) chunk), 0).fill(noise(61 + 2 * (uint32_t) chunk), 1);
            // The input is copied before process runs.
            std::vector<float> input[2] = { audio.channel(0), audio.channel(1) };
            unit.process(maxBlockLength);
            for (int32_t ch = 0; ch < 2; ++ch)
                for (int32_t i = 0; i < maxBlockLength; ++i)
                {
                    float expected = input[ch][(size_t) i];
                    for (int32_t k = 0; k < c.stages; ++k)
                        expected = (float) svfRecursion(c.tap, states[k][ch], (double) expected, f[k], q[k]);
                    ASSERT_EQ(unit.output->getChannel(ch)[i], expected) << "chunk " << chunk << ", channel " << ch << ", sample " << i;
                }
        }
    }
}

// A still cutoff's omega is kept from chunk to chunk; a new cutoff value or a new sample rate
// must still give the omega of the law at once.
TEST(Chamberlin12DbFilter, AStillCutoffFollowsEveryNewValueAndSampleRate)
{
    RootNode root;
    Rig<Chamberlin12DbLp> rig(root, std::make_unique<Chamberlin12DbLp>(&root));
    auto& math = *root.getMath();
    struct Step
    {
        float x;
        double rate;
    };
    // The second step repeats the first to reach the kept-omega path. The fourth changes only the
    // rate. The last two pass 0.0 and -0.0, which are equal under ==, with only the rate changing,
    // so omega must follow the rate even when the value compares as unchanged.
    const Step steps[] = { { 0.3f, 44100.0 }, { 0.3f, 44100.0 }, { 0.6f, 44100.0 }, { 0.6f, 96000.0 }, { 0.0f, 96000.0 }, { -0.0f, 48000.0 } };
    for (const auto& step : steps)
    {
        SCOPED_TRACE(testing::Message() << "x " << step.x << " at " << step.rate);
        // setSampleRate is called only on a real change, so repeated steps leave the rate
        // untouched.
        if (math.sampleRate != step.rate)
            math.setSampleRate(step.rate);
        rig.cutoff.fill(step.x);
        rig.run(64);
        // Exact equality with the kernel's own law at the step's rate.
        EXPECT_EQ(rig.filter->getOmega(), kernel::cutoffOmega(kernel::omegaBase(step.rate), step.x));
    }
}

TEST(Chamberlin12DbFilter, UnconnectedResonanceIsNoResonance)
{
    RootNode root;
    Rig<Chamberlin12Db> without(root, std::make_unique<Chamberlin12DbLp>(&root), false);
    // This rig's resonance is connected but left at its initial 0.
    Rig<Chamberlin12Db> atZero(root, std::make_unique<Chamberlin12DbLp>(&root));
    for (auto* rig : { &without, &atZero })
    {
        rig->cutoff.fill(0.7f);
        rig->audio.fill(noise(3), 0).fill(noise(4), 1);
    }
    EXPECT_EQ(without.run(maxBlockLength, 1), atZero.run(maxBlockLength, 1));
    // With no resonance the damping must be 1 - 0 = 1.
    EXPECT_EQ(without.filter->getDamping(), 1.0);
}

TEST(Chamberlin12DbFilter, DirectCurrentSettlesAtEachTap)
{
    // Low-pass passes DC and high-pass and band-pass remove it, so notch and peak pass it too.
    const float expected[] = { 0.5f, 0.0f, 0.0f, 0.5f, 0.5f };
    for (const auto& kind : svfKinds)
    {
        SCOPED_TRACE(kind.name);
        RootNode root;
        Rig<Chamberlin12Db> rig(root, kind.make(&root));
        // A cutoff of 0.5 is about 951 Hz. Twenty chunks give the state time to settle at the
        // constant input of 0.5.
        rig.cutoff.fill(0.5f);
        rig.resonance.fill(0.5f);
        rig.audio.fill(0.5f);
        for (int chunk = 0; chunk < 20; ++chunk)
            rig.filter->process(maxBlockLength);
        // Both channels must settle at the same value.
        EXPECT_NEAR(rig.filter->output->getChannel(0)[maxBlockLength - 1], expected[kind.tap], 1e-6);
        EXPECT_NEAR(rig.filter->output->getChannel(1)[maxBlockLength - 1], expected[kind.tap], 1e-6);
    }
}

TEST(Chamberlin12DbFilter, FourVariantsAgreeForConstantControls)
{
    RootNode root;
    std::vector<std::vector<float>> outputs;
    // All four combinations of live and still cutoff and resonance, each with its own rig on the
    // shared root and the same constant values and noise.
    for (const bool cutoffLive : { false, true })
    {
        for (const bool resonanceLive : { false, true })
        {
            Rig<Chamberlin12Db> rig(root, std::make_unique<Chamberlin12DbBp>(&root));
            rig.cutoff.fill(0.8f).live(cutoffLive);
            rig.resonance.fill(0.9f).live(resonanceLive);
            rig.audio.fill(noise(5), 0).fill(noise(6), 1);
            outputs.push_back(rig.run(maxBlockLength, 1));
        }
    }
    // Every variant must equal the first exactly.
    for (size_t v = 1; v < outputs.size(); ++v)
        EXPECT_EQ(outputs[v], outputs[0]) << "variant " << v;
}

TEST(Filters, SilenceIntoAZeroStateGivesTinyValuesNotZeros)
{
    RootNode root;
    Rig<OnePoleLp> onePole(root, std::make_unique<OnePoleLp>(&root));
    Rig<Chamberlin12Db> svf(root, std::make_unique<Chamberlin12DbLp>(&root));
    // No input was filled, so the source is as constructed.
    const auto onePoleOut = onePole.run(maxBlockLength);
    const auto svfOut = svf.run(maxBlockLength);

    const double c = std::exp(-2.0 * pi * 50.0 / 44100.0);
    // The first one-pole sample is exactly 1e-14, not 0.
    EXPECT_EQ(onePoleOut[0], 1e-14f);
    EXPECT_GT(onePoleOut.back(), onePoleOut[0]);
    // Summing that offset through the pole c, about 0.9929, cannot exceed 1e-14 / (1 - c), about
    // 1.41e-12.
    EXPECT_LT(onePoleOut.back(), 1e-14 / (1.0 - c));
    EXPECT_NE(svfOut.back(), 0.0f);
    // The state-variable output is nonzero but below 1e-9.
    EXPECT_LT(std::abs(svfOut.back()), 1e-9f);
}

TEST(Filters, ResetClearsTheStateAndNothingElseDoes)
{
    RootNode root;
    Rig<Chamberlin12Db> used(root, std::make_unique<Chamberlin12DbHp>(&root));
    Rig<Chamberlin12Db> fresh(root, std::make_unique<Chamberlin12DbHp>(&root));
    Rig<OnePole> usedOnePole(root, std::make_unique<OnePoleLp>(&root));
    Rig<OnePole> freshOnePole(root, std::make_unique<OnePoleLp>(&root));

    used.audio.fill(noise(7), 0).fill(noise(8), 1);
    usedOnePole.audio.fill(noise(7), 0).fill(noise(8), 1);
    used.filter->process(maxBlockLength);
    usedOnePole.filter->process(maxBlockLength);

    // A sample-rate change keeps the state.
    root.getMath()->setSampleRate(96000.0);
    root.getMath()->setSampleRate(44100.0);
    for (auto* rig : { &used, &fresh })
        rig->audio.fill(noise(9), 0).fill(noise(10), 1);
    for (auto* rig : { &usedOnePole, &freshOnePole })
        rig->audio.fill(noise(9), 0).fill(noise(10), 1);
    // The used filters still differ from the fresh ones, which shows their state survived the rate
    // change.
    EXPECT_NE(used.run(64), fresh.run(64));
    EXPECT_NE(usedOnePole.run(64), freshOnePole.run(64));

    for (auto* rig : { &used, &fresh })
        rig->filter->reset();
    for (auto* rig : { &usedOnePole, &freshOnePole })
        rig->filter->reset();
    // After reset the used and fresh filters must match sample for sample.
    EXPECT_EQ(used.run(maxBlockLength, 1), fresh.run(maxBlockLength, 1));
    EXPECT_EQ(usedOnePole.run(maxBlockLength, 1), freshOnePole.run(maxBlockLength, 1));
}

namespace
{
// Two filter units wired as a routing wires them, fed noise and controls that move (or, for the
// second unit, may stay still).
struct UnitPairRig
{
    enum class Wiring
    {
        series,     // the first feeds the second
        sideBySide, // both filter the same input
    };

    // root is declared before sources and both units, so it exists when they are built from it.
    UnitPairRig(Wiring wiringToUse, FilterType firstType, FilterType secondType, bool secondMoves = true)
        : wiring(wiringToUse), sources(root), first(&root), second(&root), audio(sources.audio())
    {
        FilterWrapper* units[] = { &first, &second };
        const FilterType types[] = { firstType, secondType };
        for (int32_t u = 0; u < 2; ++u)
        {
            // The first unit's controls are always live. The second's are still only when
            // secondMoves is false.
            const bool live = u == 0 || secondMoves;
            cutoff[u] = &sources.control(0.4f, live);
            resonance[u] = &sources.control(0.7f, live);
            cutoff[u]->out->connect(*units[u]->cutoff);
            resonance[u]->out->connect(*units[u]->resonance);
            sources.value(choiceValue(types[u])).out->connect(*units[u]->filterType);
        }
        // In series the second unit reads the first's output. Side by side both read the same
        // audio source.
        audio.out->connect(*first.input);
        if (wiring == Wiring::series)
            first.output->connect(*second.input);
        else
            audio.out->connect(*second.input);
        // connectChildren runs after every input is connected.
        first.connectChildren();
        second.connectChildren();
    }

    // One chunk; `fused` runs both units in one loop, otherwise each runs alone. Gives what the
    // rig puts out: the second unit's output, and in side-by-side wiring the first's before it.
    std::vector<float> run(int32_t chunk, bool fused)
    {
        // Seeded from the chunk number, so two rigs running the same chunk get identical noise.
        uint32_t noise = 12345u + (uint32_t) chunk;
        for (int32_t i = 0; i < maxBlockLength; ++i)
        {
            // A linear congruential step modulo 2^32.
            noise = noise * 1664525u + 1013904223u;
            const float t = (float) (chunk * maxBlockLength + i);
            // The top 24 bits divided by 2^23, minus 1, give a value in [-1, 1). Channel 1 is half
            // of channel 0.
            audio.out->getChannel(0)[i] = (float) (noise >> 8) / 8388608.0f - 1.0f;
            audio.out->getChannel(1)[i] = 0.5f * audio.out->getChannel(0)[i];
            for (int32_t u = 0; u < 2; ++u)
            {
                // Only sources reporting active get per-sample values; the others keep the values
                // they were created with.
                if (! cutoff[u]->out->isActive())
                    continue;
                // The units' cutoffs sweep at different rates (0.001 and 0.0017 per sample), so
                // their controls differ at every sample.
                cutoff[u]->out->getChannel(0)[i] = 0.5f + 0.3f * std::sin(t * (0.001f + 0.0007f * u));
                resonance[u]->out->getChannel(0)[i] = 0.6f + 0.35f * std::sin(t * 0.0003f);
            }
        }
        // Only the rig run with fused true takes one of FilterWrapper's two-unit paths. The other
        // runs the units one after the other.
        if (fused && wiring == Wiring::series)
            FilterWrapper::processInSeries(first, second, maxBlockLength);
        else if (fused)
            FilterWrapper::processSideBySide(first, second, maxBlockLength);
        else
        {
            first.process(maxBlockLength);
            second.process(maxBlockLength);
        }
        std::vector<float> samples;
        for (auto* unit : { &first, &second })
        {
            // In series only the second unit's output is collected, since the first unit's output
            // is what feeds it.
            if (unit == &first && wiring == Wiring::series)
                continue;
            for (int32_t c = 0; c < 2; ++c)
            {
                const auto channel = samplesOf(*unit->output, c, maxBlockLength);
                samples.insert(samples.end(), channel.begin(), channel.end());
            }
        }
        // Channel 0 then channel 1 for each collected unit, in unit order.
        return samples;
    }

    const Wiring wiring;
    RootNode root;
    Sources sources;
    FilterWrapper first, second;
    Source& audio;
    // Set by the constructor, one per unit.
    Source* cutoff[2] = {};
    Source* resonance[2] = {};
};

// Runs a fused rig and one whose units run alone over several chunks; the samples must agree bit
// for bit.
void expectFusedGivesTheSamplesOfEachUnitAlone(UnitPairRig& fused, UnitPairRig& alone)
{
    // Eight chunks so any difference in carried state shows up.
    for (int32_t chunk = 0; chunk < 8; ++chunk)
    {
        const auto a = fused.run(chunk, true), b = alone.run(chunk, false);
        ASSERT_EQ(a.size(), b.size());
        // memcmp demands bit-equal samples, unlike == on floats, which treats 0.0 and -0.0 as
        // equal.
        ASSERT_EQ(std::memcmp(a.data(), b.data(), a.size() * sizeof(float)), 0) << "chunk " << chunk;
    }
}
} // namespace

TEST(FilterUnit, UnitsInSeriesInOneLoopGiveTheSamplesOfEachUnitAlone)
{
    const std::pair<FilterType, FilterType> cases[] = {
        { FilterType::lp12, FilterType::lp24 }, { FilterType::hp24, FilterType::bp12 },  { FilterType::notch12, FilterType::peak12 },
        { FilterType::bp24, FilterType::hp24 }, { FilterType::lp24, FilterType::off },   { FilterType::lp6, FilterType::bp24 },
        { FilterType::peak12, FilterType::hp6 }, { FilterType::lp24, FilterType::lp24 },
    };
    for (const auto& [firstType, secondType] : cases)
    {
        SCOPED_TRACE(testing::Message() << "types " << (int) firstType << " then " << (int) secondType);
        // Two identically built rigs: one is run fused and the other unit by unit.
        UnitPairRig fused(UnitPairRig::Wiring::series, firstType, secondType);
        UnitPairRig alone(UnitPairRig::Wiring::series, firstType, secondType);
        expectFusedGivesTheSamplesOfEachUnitAlone(fused, alone);
    }
}

// The parallel routing: both units filter the same input in one loop.
TEST(FilterUnit, UnitsSideBySideInOneLoopGiveTheSamplesOfEachUnitAlone)
{
    struct Case
    {
        FilterType first, second;
        bool secondMoves;
    };
    const Case cases[] = {
        { FilterType::lp24, FilterType::bp24, true },   { FilterType::lp12, FilterType::hp24, true },
        { FilterType::notch12, FilterType::peak12, true }, { FilterType::hp24, FilterType::lp12, true },
        { FilterType::lp24, FilterType::bp24, false },  { FilterType::bp12, FilterType::notch12, false },
        { FilterType::lp24, FilterType::off, true },    { FilterType::lp6, FilterType::bp24, true },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(testing::Message() << "types " << (int) c.first << " beside " << (int) c.second
                                        << (c.secondMoves ? "" : ", the second still"));
        // Cases with secondMoves false make the second unit's controls still while the first's
        // move.
        UnitPairRig fused(UnitPairRig::Wiring::sideBySide, c.first, c.second, c.secondMoves);
        UnitPairRig alone(UnitPairRig::Wiring::sideBySide, c.first, c.second, c.secondMoves);
        expectFusedGivesTheSamplesOfEachUnitAlone(fused, alone);
    }
}
