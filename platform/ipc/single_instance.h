#pragma once

#include <QString>
#include <cstdint>
#include <functional>
#include <memory>

class TBusPublication;
class TInstanceReceiver;

// One running instance per edition and user session, and the hand-over of files to it. The
// running instance owns the bus name "IVorel.<EditionName>Mutex" and serves its main window's
// "OpenFile" under it; this header keeps the bus's types out of the callers.

// The bus name that stands for the edition's single-instance mutex.
QString InstanceBusName(const QString &EditionName);

// Whether an instance of the edition runs (its name has an owner). Only asks: a probe claims
// nothing, so it can never make a starting instance believe that another one runs.
bool IsInstanceRunning(const QString &EditionName);

// Hands FileName to the running instance of the edition and waits for its answer (up to the
// bus's reply time). A call that reaches nobody, because the name has just changed hands or
// its object is not there yet, is tried again for up to 2 s. Answers whether the instance took
// the name; a call that was not answered in time is not sent again, since it may still arrive.
bool SendFileNameToInstance(const QString &EditionName, const QString &FileName);

enum TInstanceClaimResult : uint8_t {
    icrClaimed, // this process is the edition's instance
    icrNoBus,   // no session bus: the process runs alone
    icrRunning  // another instance holds the name
};

// The edition's single-instance name, held from Claim until Release or the end of the claim.
// Its receiver is on the bus before the name is claimed, so whoever sees the name can hand
// over at once.
class TInstanceClaim
{
public:
    explicit TInstanceClaim(const QString &EditionName);
    ~TInstanceClaim();
    TInstanceClaim(const TInstanceClaim &) = delete;
    TInstanceClaim &operator=(const TInstanceClaim &) = delete;

    TInstanceClaimResult Claim();
    void Release();
    bool IsClaimed() const;

    // Where the handed-over file names go, one at a time, in the order they came; names that
    // came while no taker was set wait for one. The taker must not throw.
    void SetOnFileName(std::function<void(const QString &FileName)> Handler);
    // Where the main window's messages from other programs go (1025, 1032 and 1034 with their
    // parameters); without a taker they are dropped. The taker must not throw.
    void SetOnMessage(std::function<void(uint32_t Msg, intptr_t WParam, intptr_t LParam)> Handler);

private:
    std::unique_ptr<TInstanceReceiver> FReceiver;
    // After the receiver, so that the name goes before its object.
    std::unique_ptr<TBusPublication> FPublication;
};
