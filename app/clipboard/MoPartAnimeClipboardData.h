#pragma once
// A part with its part animation on the editor clipboard. Cut, copy, paste
// and duplicate carry parts this way; the byte form lets other running
// editors paste them. A part whose parent is the part of another entry of
// the same content keeps that link through the clipboard's reference
// table, by serial identities that each entry hands out.

#include "app/foundation/MoClipboard.h"

#include <cstdint>
#include <map>
#include <vector>

class MoAnime;
class MoPart;
class MoPartAnime;

class MoPartAnimeClipboardData : public MoClipboardObject {
public:
    // Takes ownership of both; either may be null.
    explicit MoPartAnimeClipboardData(MoPart* part_ = nullptr, MoPartAnime* partAnime_ = nullptr);
    MoPartAnimeClipboardData(const MoPartAnimeClipboardData&) = delete;
    MoPartAnimeClipboardData& operator=(const MoPartAnimeClipboardData&) = delete;
    ~MoPartAnimeClipboardData() override;

    std::int32_t GetSize() override;
    std::int32_t EncodeData(std::uint8_t* destination) override;
    // Rebuilds the entry; -1, changing nothing, when anything overruns the
    // size bytes.
    std::int32_t DecodeData(const std::uint8_t* source, std::int32_t size) override;
    std::int32_t GetReferenceCount() override;
    std::int32_t EncodeReference(MoClipboardReference* records) override;
    std::int32_t DecodeReference(MoClipboardReference* records) override;
    // Links the part under the part decoded for its parent's identity.
    void ResetReference(MoClipboardReference* records, std::int32_t count) override;

    // Detached copies of the parts (a copy under the copy of its parent when
    // both are listed) with copies of their part animations in the
    // animation, when one is given. Returns the copy of mainPart, else the
    // first copy, else null.
    static MoPart* createFromParts(std::vector<MoPartAnimeClipboardData*>& out, const std::vector<MoPart*>& parts,
                                   MoPart* mainPart, MoAnime* anime);

    MoPart* part = nullptr;             // owned
    MoPartAnime* partAnime = nullptr;   // owned; its part is part

private:
    // The identities of the parts of live entries, which each entry hands
    // out as it takes its part: serial numbers, so that a payload never
    // carries an address and every entry of one payload has its own.
    struct Identities {
        std::map<const MoPart*, std::uint32_t> byPart;
        std::uint32_t last = 0;
    };
    static Identities& identities();
    // The identity of the part of a live entry, 0 for none.
    static std::uint32_t identityOf(const MoPart* part);
    void setPart(MoPart* newPart);

    std::uint32_t parentRef_ = 0;   // identity of the parent read, until ResetReference
};
