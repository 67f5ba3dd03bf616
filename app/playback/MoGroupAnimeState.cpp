/*
 * Previews several animations together: the base class plays the group's own one, and a map holds
 * a decoder and root for each added one. The static methods accept a decoder of another type and
 * then do nothing. update derives the frame of each active entry from the group's, and draw
 * renders those entries first.
 */
#include "app/playback/MoGroupAnimeState.h"

#include "app/foundation/MoGLContextLock.h"

MoGroupAnimeState::~MoGroupAnimeState() {
    // Entries go before the base decoder's states.
    entries.clear();
}

MoGroupAnimeState* MoGroupAnimeState::Check(MoAnimeDecoder* decoder) {
    if (!decoder || decoder->GetType() != "MoGroupAnimeState") return nullptr;
    return static_cast<MoGroupAnimeState*>(decoder);
}

void MoGroupAnimeState::AddAnimation(MoAnimeDecoder* decoder, MoAnime* anime) {
    MoGLContextLock lock;
    MoGroupAnimeState* group = Check(decoder);
    if (!anime || !group || anime == group->getAnime()) return;
    std::unique_ptr<MoGroupAnimeEntry>& entry = group->entries[anime];
    // An animation added before keeps its decoder and root and is just switched on again.
    if (!entry) {
        entry = std::make_unique<MoGroupAnimeEntry>();
        entry->decoder = std::make_unique<MoAnimeDecoder>();
        entry->decoder->initialize(anime);
        entry->root = std::make_unique<MoRootPartState>();
        entry->decoder->attachToParentState(entry->root.get());
    }
    entry->active = true;
}

void MoGroupAnimeState::disableAnimation(MoAnimeDecoder* decoder, MoAnime* anime) {
    MoGLContextLock lock;
    MoGroupAnimeState* group = Check(decoder);
    if (!group || anime == group->getAnime()) return;
    if (MoGroupAnimeEntry* entry = group->FindAnime(anime)) entry->active = false;
}

MoGroupAnimeEntry* MoGroupAnimeState::FindAnime(const MoAnime* anime) {
    for (auto& [key, entry] : entries)
        if (entry->decoder && entry->decoder->getAnime() == anime) return entry.get();
    return nullptr;
}

void MoGroupAnimeState::rebuild() {
    MoAnimeDecoder::rebuild();
    // Inactive entries are rebuilt too, so they match the model when reactivated.
    for (auto& [key, entry] : entries) entry->decoder->rebuild();
}

void MoGroupAnimeState::update() {
    MoAnimeDecoder::update();
    for (auto& [key, entry] : entries) {
        if (!entry->active) continue;
        // With the group at frame 12.7 and an offset of 5, the entry shows frame 17; with playFlag
        // off it stays at 5.
        const int base = entry->root->playFlag ? static_cast<int>(currentFrame) : 0;
        entry->decoder->currentFrame = static_cast<float>(base + entry->root->startFrameOffset);
        entry->decoder->update();
    }
}

void MoGroupAnimeState::draw(float alpha, bool destinationAlpha, bool withMasks) {
    // Added animations lie under the group's own.
    for (auto& [key, entry] : entries)
        if (entry->active) entry->decoder->draw(alpha, destinationAlpha, withMasks);
    MoAnimeDecoder::draw(alpha, destinationAlpha, withMasks);
}
