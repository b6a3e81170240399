/*
 * Turns the command-line words into a RenderOptions, checking each value's range as it is read and
 * stopping at the first problem with a one-line message in error. An option that takes a value
 * consumes the next word; any other word that does not start with '-', or is a lone '-', is a
 * file, and the last file is the output, an earlier one the input. Numbers go through parseNumber,
 * which rejects text that is not wholly a finite number. The list options return before the
 * transport and file checks, so they need no OUTPUT.
 */
#include "RenderOptions.h"

#include <cmath>
#include <cstdlib>

namespace veld::render
{

const char* const usage =
    "usage: morvane-render [--state FILE] [--program N] [--set INDEX=VALUE ...] [--tempo BPM]\n"
    "                      [--position QN] [--stopped] [--block N] [--save-state FILE]\n"
    "                      [--seconds S] [--ticks N] [--transport FILE] [INPUT] OUTPUT\n"
    "       morvane-render --list-programs | --list-parameters\n";

namespace
{
// A number that uses the whole text; juce's getDoubleValue would read "abc" as 0.
std::optional<double> parseNumber(const juce::String& text)
{
    // Surrounding spaces are allowed: " 1.5 " reads as 1.5.
    const auto trimmed = text.trim();
    if (trimmed.isEmpty())
        return std::nullopt;
    const auto utf8 = trimmed.toStdString();
    char* end = nullptr;
    const double value = std::strtod(utf8.c_str(), &end);
    // "1.5x" stops strtod early and is rejected; "inf" and "nan" parse but fail isfinite.
    if (end != utf8.c_str() + utf8.size() || ! std::isfinite(value))
        return std::nullopt;
    return value;
}

std::optional<int> parseInteger(const juce::String& text)
{
    const auto number = parseNumber(text);
    // "3.0" gives 3; "3.5" and 2e9 are rejected, and the bound keeps the cast to int in range.
    if (! number || *number != std::floor(*number) || std::abs(*number) > 1.0e9)
        return std::nullopt;
    return (int) *number;
}
} // namespace

std::optional<RenderOptions> parseOptions(const juce::StringArray& args, juce::String& error)
{
    RenderOptions options;
    juce::StringArray files;
    // Collected so that they can be named in the error when --transport is also given.
    juce::StringArray fixedTransport; // options that a transport script replaces

    for (int i = 0; i < args.size(); ++i)
    {
        const auto& arg = args[i];
        // Moves i past the value, so the value word is never taken as an option or a file; a value
        // may itself start with '-', as in --position -4.
        auto needValue = [&]() -> std::optional<juce::String> {
            if (i + 1 >= args.size())
            {
                error = "option " + arg + " needs a value";
                return std::nullopt;
            }
            return args[++i];
        };

        // Recorded before the value is parsed; a bad value ends parsing anyway.
        if (arg == "--tempo" || arg == "--position" || arg == "--stopped" || arg == "--ticks")
            fixedTransport.addIfNotAlreadyThere(arg);

        if (arg == "--state" || arg == "--save-state")
        {
            const auto value = needValue();
            if (! value)
                return std::nullopt;
            // Relative paths are resolved against the working directory, here and for INPUT and
            // OUTPUT.
            const auto file = juce::File::getCurrentWorkingDirectory().getChildFile(*value);
            (arg == "--state" ? options.stateFile : options.saveStateFile) = file;
        }
        else if (arg == "--transport")
        {
            const auto value = needValue();
            if (! value)
                return std::nullopt;
            options.transportFile = juce::File::getCurrentWorkingDirectory().getChildFile(*value);
        }
        else if (arg == "--program")
        {
            const auto value = needValue();
            if (! value)
                return std::nullopt;
            const auto program = parseInteger(*value);
            // Only programs 0 to 31 are accepted.
            if (! program || *program < 0 || *program > 31)
            {
                error = "program must be a whole number from 0 to 31, not '" + *value + "'";
                return std::nullopt;
            }
            options.program = *program;
        }
        else if (arg == "--set")
        {
            const auto value = needValue();
            if (! value)
                return std::nullopt;
            // Splits at the last '='; "=0.5" gives equals 0 and is rejected for having no
            // parameter.
            const int equals = value->lastIndexOfChar('=');
            // The value is parsed only when there is a parameter before the '='.
            const auto number = equals > 0 ? parseNumber(value->substring(equals + 1)) : std::nullopt;
            if (equals <= 0)
            {
                error = "--set needs INDEX=VALUE, not '" + *value + "'";
                return std::nullopt;
            }
            // Values are normalised, from 0 to 1 inclusive.
            if (! number || *number < 0.0 || *number > 1.0)
            {
                error = "value in '" + *value + "' must be a number from 0 to 1";
                return std::nullopt;
            }
            options.settings.push_back({ value->substring(0, equals), (float) *number });
        }
        else if (arg == "--tempo" || arg == "--position" || arg == "--seconds")
        {
            const auto value = needValue();
            if (! value)
                return std::nullopt;
            // A position may be any finite number, negative included; tempo and seconds have
            // ranges.
            const auto number = parseNumber(*value);
            if (arg == "--tempo" && (! number || *number < 1.0 || *number > 999.0))
            {
                error = "tempo must be a number of beats per minute from 1 to 999, not '" + *value + "'";
                return std::nullopt;
            }
            if (arg == "--position" && ! number)
            {
                error = "position must be a number of quarter notes, not '" + *value + "'";
                return std::nullopt;
            }
            if (arg == "--seconds" && (! number || *number <= 0.0 || *number > 3600.0))
            {
                error = "seconds must be a number above 0 and at most 3600, not '" + *value + "'";
                return std::nullopt;
            }
            (arg == "--tempo" ? options.tempo : arg == "--position" ? options.position : options.demoSeconds) = *number;
        }
        else if (arg == "--block")
        {
            const auto value = needValue();
            if (! value)
                return std::nullopt;
            const auto block = parseInteger(*value);
            // From 1 to 65536 samples, which also keeps the block size from being 0 where it
            // divides.
            if (! block || *block < 1 || *block > 65536)
            {
                error = "block size must be a whole number from 1 to 65536, not '" + *value + "'";
                return std::nullopt;
            }
            options.blockSize = *block;
        }
        else if (arg == "--ticks")
        {
            const auto value = needValue();
            if (! value)
                return std::nullopt;
            const auto ticks = parseInteger(*value);
            // 0 turns tick rounding off.
            if (! ticks || *ticks < 0 || *ticks > 1000000)
            {
                error = "ticks per quarter note must be a whole number from 0 to 1000000, not '" + *value + "'";
                return std::nullopt;
            }
            options.ticksPerQuarterNote = *ticks;
        }
        else if (arg == "--stopped")
            options.stopped = true;
        else if (arg == "--list-programs")
            options.listPrograms = true;
        else if (arg == "--list-parameters")
            options.listParameters = true;
        else if (arg.startsWith("-") && arg.length() > 1)
        {
            // A lone '-' is not taken as an option and falls through to the files.
            error = "unknown option '" + arg + "'";
            return std::nullopt;
        }
        else
            files.add(arg);
    }

    // Listing needs no files, so the checks below are skipped.
    if (options.listPrograms || options.listParameters)
        return options;

    // The script gives the whole transport, so any of the fixed transport options conflicts with
    // it.
    if (options.transportFile != juce::File() && ! fixedTransport.isEmpty())
    {
        error = "--transport gives the whole transport; it cannot be combined with " + fixedTransport.joinIntoString(", ");
        return std::nullopt;
    }

    if (files.isEmpty())
    {
        error = "no OUTPUT file given";
        return std::nullopt;
    }
    // At most INPUT and OUTPUT; with only OUTPUT the demo song is rendered.
    if (files.size() > 2)
    {
        error = "too many files: give at most INPUT and OUTPUT";
        return std::nullopt;
    }

    const auto cwd = juce::File::getCurrentWorkingDirectory();
    // The last file is always the output.
    options.output = cwd.getChildFile(files[files.size() - 1]);
    if (files.size() == 2)
        options.input = cwd.getChildFile(files[0]);
    return options;
}

} // namespace veld::render
