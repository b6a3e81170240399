#pragma once

#include <atomic>
#include <cstdint>
#include <optional>

namespace veld
{

// How the threads that use the program store take turns, so that a program change never waits.
//
// A program change may arrive on any thread, a host's audio thread included. It never waits for
// the store: it leaves its request here, and whichever thread holds the store applies the request
// before it lets go; when nobody holds it, the requesting thread holds it and applies the request
// itself. Only the latest request counts: a request still waiting when a newer one arrives has
// not been applied, and its program has not become the current one.
//
// Loading a state holds the store too, and waits for it while a program is applied; that takes
// microseconds, and hosts load states on threads that may wait.
//
// Saves never hold the store, so a program change never waits for one: a save reads while no
// program is being applied, and reads again when one was applied meanwhile. The count below is
// odd while a program is applied; a save that sees the same even count before and after its copy
// copied one moment.
class ProgramStoreTurns
{
public:
    struct Request
    {
        int32_t program;
        bool force;
    };

    // Any thread; never waits. The caller then offers to apply it (applyRequests in the processor).
    void request(int32_t program, bool force);
    bool hasRequest() const;
    // Takes the request, if any; only the holder calls this.
    std::optional<Request> takeRequest();

    // Any thread; never waits.
    bool tryHold();
    // Waits until the store is free, yielding; never on the audio thread.
    void hold();
    // The holder lets go. Then it, or any thread, must offer to apply a request left meanwhile.
    void release();

    // The holder, around applying a program.
    void beginApplying();
    void endApplying();

    // A save: the count to give readWasDisturbed once the copy is made. Waits, yielding, while a
    // program is applied.
    uint32_t beginRead() const;
    bool readWasDisturbed(uint32_t countAtStart) const;

private:
    static constexpr int64_t noRequest = -1;

    // Sequentially consistent: a requester that fails to hold the store has stored its request
    // before the holder's release, so the holder's look for requests after the release sees it.
    std::atomic<bool> held { false };
    std::atomic<int64_t> pending { noRequest };
    mutable std::atomic<uint32_t> applyCount { 0 };
};

} // namespace veld
