// The same-block cache: 65,536 slots probed linearly from a CRC-16 home
// slot, so flat and repeated areas cost one lookup per block.

#include "texture/libqdipvr/etclib2_work.h"

#include <array>
#include <cstdlib>
#include <cstring>

namespace qdipvr {

namespace {

constexpr int kSlots = 65536;
constexpr int kProbes = 100;

struct CacheEntry {
    uint8_t used;
    uint8_t level;
    uint32_t key;
    uint8_t block[64];  // pixels with every alpha 255
    uint8_t code[8];
};
static_assert(sizeof(CacheEntry) == 80);

CacheEntry* cache_data = nullptr;

constexpr std::array<uint32_t, 256> crc_table = [] {
    std::array<uint32_t, 256> table{};
    for (uint32_t i = 0; i < 256; ++i) {
        uint32_t c = i << 8;
        for (int bit = 0; bit < 8; ++bit)
            c = (c & 0x8000) ? (c << 1) ^ 0x1021 : c << 1;
        table[i] = c & 0xFFFF;
    }
    return table;
}();

// CRC-16/CCITT-FALSE over the opaque copy. The register is kept whole (32
// bits, never masked): its low half picks the home slot, all of it is the key.
uint32_t block_key(const ETC_RGBA4* block, uint8_t* opaque)
{
    std::memcpy(opaque, block, 64);
    for (int i = 0; i < 16; ++i)
        opaque[i * 4 + 3] = 255;
    uint32_t reg = 0xFFFF;
    for (int i = 0; i < 64; ++i)
        reg = (reg << 8) ^ crc_table[((reg >> 8) & 0xFF) ^ opaque[i]];
    return reg;
}

}  // namespace

void same_cache_on()
{
    if (!cache_data)
        cache_data = static_cast<CacheEntry*>(std::calloc(kSlots, sizeof(CacheEntry)));
}

void same_cache_off()
{
    std::free(cache_data);
    cache_data = nullptr;
}

void add_same_cache(const ETC_RGBA4* block, const uint8_t* code, int level)
{
    if (!cache_data)
        return;
    uint8_t opaque[64];
    const uint32_t key = block_key(block, opaque);
    const int home = int(key & 0xFFFF);
    etclib2_lock();
    CacheEntry* slot = &cache_data[home];
    for (int probe = 0; probe < kProbes; ++probe) {
        CacheEntry* candidate = &cache_data[(home + probe) % kSlots];
        if (!candidate->used || (candidate->key == key && candidate->level == level)) {
            slot = candidate;
            break;
        }
    }
    slot->key = key;
    slot->level = uint8_t(level);
    std::memcpy(slot->block, opaque, 64);
    std::memcpy(slot->code, code, 8);
    slot->used = 1;
    etclib2_unlock();
}

int get_same_cache(const ETC_RGBA4* block, uint8_t* code, int level)
{
    if (!cache_data)
        return 0;
    uint8_t opaque[64];
    const uint32_t key = block_key(block, opaque);
    const int home = int(key & 0xFFFF);
    etclib2_lock();
    for (int probe = 0; probe < kProbes; ++probe) {
        const CacheEntry& entry = cache_data[(home + probe) % kSlots];
        if (entry.used && entry.key == key && std::memcmp(entry.block, opaque, 64) == 0 &&
            (entry.level == kEtcExactLevel || entry.level == level)) {
            std::memcpy(code, entry.code, 8);
            etclib2_unlock();
            return 1;
        }
    }
    etclib2_unlock();
    return 0;
}

}  // namespace qdipvr
