/*
 * Turns one animation frame into the values, quad corners and matrices with which a model part is
 * drawn. update() resets the fields, refreshes the key copies, evaluates the setup tracks and then
 * the own tracks over them, takes over parent values, builds the vertices and finally the matrices
 * and timing. A child reads its parent's rates, alpha, flips, size and matrices, so parents must
 * be updated before their children. The matrix step starts from values saved after evaluation,
 * which lets it run again without evaluating the keys. Project settings can switch transform and
 * inheritance to the ver4 rules.
 */
#include "app/playback/MoPartState.h"

#include "app/effects/IMoEffectRenderer.h"
#include "app/effects/MoEffectFile.h"
#include "app/foundation/MoMath.h"
#include "app/model/MoAnime.h"
#include "app/model/MoAttribute.h"
#include "app/model/MoAttributeTraits.h"
#include "app/model/MoCell.h"
#include "app/model/MoKeyValue.h"
#include "app/model/MoKeyframe.h"
#include "app/model/MoPart.h"
#include "app/model/MoPartAnime.h"
#include "app/project/MoProject.h"
#include "app/serialization/MoCurrentProject.h"
#include "app/playback/MoAnimeDecoder.h"

#include <algorithm>
#include <cmath>

namespace {

using K = MoAttributeKind;

// Has to stay non-zero, because shifts and exclusive ors turn zero into zero again. Each step of
// the generator can be undone, so a non-zero start cannot reach zero.
std::uint32_t gSeedState = 2463534242u;

bool isDrawnAsQuad(MoPartType type) {
    return type == MoPartType::normal || type == MoPartType::mask || type == MoPartType::mesh;
}

// Without a rate table the rate reads as 0, which inheritFromParent() takes as "do not inherit".
float rateOf(const float* rates, K kind) { return rates ? rates[static_cast<int>(kind)] : 0.0f; }

// The field of a number kind; null for the other kinds.
[[gnu::always_inline]] inline float* numberField(MoPartState& s, K kind) {
    // readings() probes this switch to classify a kind, and evaluateTracks() later writes through
    // the result without a null check. Both must therefore use the same switch, and a new number
    // kind needs no more than a case here.
    switch (kind) {
    case K::POSX: return &s.position.x;
    case K::POSY: return &s.position.y;
    case K::POSZ: return &s.position.z;
    case K::ROTX: return &s.rotation.x;
    case K::ROTY: return &s.rotation.y;
    case K::ROTZ: return &s.rotation.z;
    case K::SCLX: return &s.scale.x;
    case K::SCLY: return &s.scale.y;
    case K::LSCX: return &s.localScale.x;
    case K::LSCY: return &s.localScale.y;
    case K::PVTX: return &s.pivotOffset.x;
    case K::PVTY: return &s.pivotOffset.y;
    case K::ANCX: return &s.anchor.x;
    case K::ANCY: return &s.anchor.y;
    case K::SIZX: return &s.size.x;
    case K::SIZY: return &s.size.y;
    case K::UVTX: return &s.uvTranslation.x;
    case K::UVTY: return &s.uvTranslation.y;
    case K::UVRZ: return &s.uvRotation;
    case K::UVSX: return &s.uvScale.x;
    case K::UVSY: return &s.uvScale.y;
    case K::BNDR: return &s.boundingRadius;
    case K::ALPH: return &s.alpha;
    case K::LALP: return &s.localAlpha;
    default: return nullptr;
    }
}

[[gnu::always_inline]] inline std::int32_t* integerField(MoPartState& s, K kind) {
    // Probed after numberField(), so a kind listed in both would be read as a number and this case
    // would have no effect.
    switch (kind) {
    case K::PRIO: return &s.priority;
    case K::MASK: return &s.maskThreshold;
    default: return nullptr;
    }
}

[[gnu::always_inline]] inline bool* flagField(MoPartState& s, K kind) {
    switch (kind) {
    case K::IFLH: return &s.imageFlipH;
    case K::IFLV: return &s.imageFlipV;
    case K::FLPH: return &s.flipH;
    case K::FLPV: return &s.flipV;
    case K::HIDE: return &s.hide;
    default: return nullptr;
    }
}

// Kinds a part state has no field for: evaluateTrack passes them by, and
// their keys need not be fetched.
bool leftToOthers(K kind) {
    switch (kind) {
    case K::USER:
    case K::IMGX:
    case K::IMGY:
    case K::IMGW:
    case K::IMGH:
    case K::ORFX:
    case K::ORFY: return true;
    default: return false;
    }
}

} // namespace

// The state is advanced first and then returned, so the seeds a run hands out depend on how many
// were drawn before.
std::uint32_t MoNextEffectSeed() {
    gSeedState ^= gSeedState << 13;
    gSeedState ^= gSeedState >> 17;
    gSeedState ^= gSeedState << 15;
    return gSeedState;
}

// The pointer leads into the project object itself, so fetch it anew for each use rather than
// keeping it beyond the project's life.
const MoProjectSettings* MoPlaybackProjectSettings() {
    const MoProject* project = MoProject::of(MoCurrentProject());
    return project ? &project->settings_ : nullptr;
}

bool isSetupMode(const MoPartState* state) {
    if (!state || !state->decoder || !state->decoder->getAnime()) return false;
    return state->decoder->getAnime()->isSetup;
}

// The other constructors go through this one, so creating a state of either class takes one seed
// from the generator.
MoPartState::MoPartState() : effectSeed(MoNextEffectSeed()) {}

MoPartState::MoPartState(MoPart* part_) : MoPartState() {
    part = part_;
    // A null part is accepted; inheritRates then stays null.
    if (part) inheritRates = part->inheritRates;
}

// Defined here, not in the header, because the owned decoder and effect renderer are incomplete
// types there and unique_ptr needs them complete to delete them.
MoPartState::~MoPartState() = default;

// Binds the state to its model objects and builds the companion its part type needs. It does not
// set parentState. With a null part the pointers are stored and nothing is built.
void MoPartState::initialize(MoAnimeDecoder* decoder_, MoPart* part_, MoPartAnime* partAnime_) {
    decoder = decoder_;
    part = part_;
    partAnime = partAnime_;
    setupPartAnime = nullptr;
    if (decoder && decoder->getAnime()) {
        MoAnime* setup = decoder->getAnime()->getMySetupAnimation();
        setupPartAnime = setup ? setup->anime(part) : nullptr;
    }
    if (!part) return;
    inheritRates = part->inheritRates;
    // Asks the model's parent part, not parentState, so the answer does not depend on the states
    // being linked yet.
    const MoPart* parent = part->parentPart();
    parentIsEffect = parent && parent->type == MoPartType::effect;

    switch (part->type) {
    case MoPartType::instance: buildChildDecoder(); break;
    case MoPartType::effect: {
        const MoProject* project = MoProject::of(MoCurrentProject());
        MoEffectFile* file = project ? project->getEffectByName(part->refEffectName) : nullptr;
        // An existing renderer is reused when the state is initialized again; it is dropped when
        // the project has no effect of that name.
        if (!effectRenderer) effectRenderer = MoMakeEffectRenderer();
        if (!file) {
            effectRenderer.reset();
        } else {
            effectRenderer->setEffectData(file->effectData);
            effectRenderer->setParentAnimeState(this);
            effectRenderer->reload();
        }
        break;
    }
    case MoPartType::mesh: {
        // The mesh is built from the cell at frame 0. An own part animation without a CELL track
        // falls through to the setup animation's track on the second try.
        const MoPartAnime* source = partAnime ? partAnime : setupPartAnime;
        const MoAttribute* track = source ? source->getAttribute(K::CELL) : nullptr;
        if (!track && setupPartAnime) track = setupPartAnime->getAttribute(K::CELL);
        if (track) track->value(0, &cell);
        MoCell* c = cell.getCell();
        // A mesh part that already exists is kept, so initializing again does not rebuild it.
        if (c && c->ismesh && !meshPart) {
            meshPart = std::make_unique<MoMeshPart>(this, c);
            meshPart->makeMesh();
        }
        break;
    }
    default: break;
    }
}

namespace {

void prefetchBytes(const void* object, std::size_t bytes) {
    const auto begin = reinterpret_cast<std::uintptr_t>(object);
    for (std::uintptr_t line = begin & ~std::uintptr_t(63); line < begin + bytes; line += 64)
        __builtin_prefetch(reinterpret_cast<const void*>(line));
}

} // namespace

// The byte count runs from the object's start to setupKeys_, so it relies on the declaration
// order: a field that update() reads but that is declared after the key copies would not be
// covered.
void MoPartState::prefetchState() const {
    // The fields before the key copies; each copy fetches itself, the one of
    // the setup animation only when there is one.
    prefetchBytes(this, static_cast<std::size_t>(reinterpret_cast<const char*>(&setupKeys_) -
                                                 reinterpret_cast<const char*>(this)));
    if (part) {
        // The fields update reads, not the whole part.
        __builtin_prefetch(&part->type);
        __builtin_prefetch(&part->inheritType);
        __builtin_prefetch(&part->bonePosition);
        __builtin_prefetch(&part->boundsType);
    }
    if (inheritRates) {
        __builtin_prefetch(inheritRates + static_cast<int>(K::ALPH));
        __builtin_prefetch(inheritRates + static_cast<int>(K::HIDE));
    }
    if (parentState) {
        prefetchBytes(&parentState->worldMatrix, sizeof(worldMatrix));
        __builtin_prefetch(&parentState->alpha);
        __builtin_prefetch(&parentState->accumulatedScale);
    }
    if (setupPartAnime) setupKeys_.prefetchCopies();
    ownKeys_.prefetchCopies();
}

void MoPartState::prefetchKeys(int frame) const {
    if (setupPartAnime) setupKeys_.prefetch(frame);
    if (partAnime) ownKeys_.prefetch(frame);
}

bool MoPartState::evaluates(MoAttributeKind kind) { return !leftToOthers(kind); }

// The table is built once, by the first state that asks, and then shared. That state serves merely
// to test whether a field exists; none of its values enter the table.
const MoKeyCache::Readings& MoPartState::readings() {
    using Reading = MoKeyCache::Reading;
    // Which field a kind has does not depend on the state that asks.
    static const MoKeyCache::Readings table = [this] {
        MoKeyCache::Readings result;
        // The order of the tests decides the reading: skipped kinds first, then plain fields, then
        // values the key copy can store. What remains is read through the model's track. POSX
        // becomes a number, PRIO an integer, HIDE a flag and USER a skip.
        for (int i = 0; i < MoKeyCache::kKinds; ++i) {
            const K kind = static_cast<K>(i);
            if (leftToOthers(kind)) result[i] = Reading::skip;
            else if (numberField(*this, kind)) result[i] = Reading::number;
            else if (integerField(*this, kind)) result[i] = Reading::integer;
            else if (flagField(*this, kind)) result[i] = Reading::flag;
            else if (MoKeyCache::stores(MoAttributeTraitsTable::get(kind).valueType)) result[i] = Reading::value;
            else result[i] = Reading::track;
        }
        return result;
    }();
    return table;
}

// Asks the model directly, so it also answers before the key copies have been refreshed; keyed()
// is the counterpart for use during update().
bool MoPartState::hasKeyframeEx(MoAttributeKind kind) const {
    if (setupPartAnime && setupPartAnime->hasAttribute(kind)) return true;
    return partAnime && partAnime->hasAttribute(kind);
}

// Returns one track and does not merge: an own track hides the setup track of the same kind
// completely.
MoAttribute* MoPartState::keyframesEx(MoAttributeKind kind) const {
    if (MoAttribute* own = partAnime ? partAnime->getAttribute(kind) : nullptr) return own;
    return setupPartAnime ? setupPartAnime->getAttribute(kind) : nullptr;
}

// The cell can change from frame to frame, so an existing mesh part is not enough: the current
// cell must be a mesh as well.
bool MoPartState::IsMeshInitOK() const {
    const MoCell* c = cell.getCell();
    return c && c->ismesh && meshPart;
}

// In radians, unlike the rotation field. The first matrix row is the part's x axis in world space,
// so the rotation of the parents is included.
float MoPartState::layoutRotationZ() const {
    if (worldMatrix.m[0] == 0.0f) return 0.0f;
    return std::atan2(worldMatrix.m[1], worldMatrix.m[0]);
}

// Evaluation stores only the kinds that have tracks, so without this reset the value of a removed
// track would live on. The cell, signal and deform fields are left alone, and of the two colours
// only the blend type is reset.
void MoPartState::resetValues() {
    anchor = MoVector2();
    size = MoVector2(1.0f, 1.0f);
    position = MoVector3();
    rotation = MoVector3();
    scale = MoVector2(1.0f, 1.0f);
    localScale = MoVector2(1.0f, 1.0f);
    alpha = 1.0f;
    localAlpha = 1.0f;
    localAlphaSet = false;
    priority = 0;
    flipH = flipV = hide = imageFlipH = imageFlipV = false;
    pivotOffset = MoVector2();
    uvTranslation = MoVector2();
    uvRotation = 0.0f;
    uvScale = MoVector2(1.0f, 1.0f);
    boundingRadius = 0.0f;
    maskThreshold = 0;
    partsColor.blendType = MoBlendType::mix;
    colorBlend.blendType = MoBlendType::mix;
    // Copies of made defaults: making them anew builds their texts each time.
    static const MoShaderAnime kShader;
    static const MoVertexAnime kVertexOffsets;
    static const MoEffectAttr kEffect;
    static const MoInstanceAttr kInstance;
    shader = kShader;
    vertexOffsets = kVertexOffsets;
    effect = kEffect;
    instance = kInstance;
    colourPerVertex = false;
}

void MoPartState::update() {
    if (!part) return;
    // A key edit registers a part's first part animation at once, without
    // rebuilding the decoder: take it up here.
    if ((!partAnime || !setupPartAnime) && decoder && decoder->getAnime()) {
        MoAnime* anime = decoder->getAnime();
        if (!partAnime) partAnime = anime->anime(part);
        MoAnime* setup = setupPartAnime ? nullptr : anime->getMySetupAnimation();
        if (setup) setupPartAnime = setup->anime(part);
    }
    // The fraction is cut off: at 12.7 the keys are evaluated for frame 12. Without a decoder the
    // frame is 0.
    const int frame = decoder ? static_cast<int>(decoder->currentFrame) : 0;
    advanceLocalTime();
    resetValues();
    effectBaseTime = frame;
    isMask = part->type == MoPartType::mask;

    const MoProjectSettings* settings = MoPlaybackProjectSettings();
    const bool ver4Root = settings && settings->rootPartFunctionAsVer4;
    // The parent's current rate pointer is taken, not that of its part, so rates pass down through
    // a whole run of inheriting parts. If the parent has none, the pointer held so far stays.
    if (part->inheritType == MoInheritType::parent) {
        if (parentState && parentState->inheritRates) inheritRates = parentState->inheritRates;
    } else if (part->inheritType == MoInheritType::self) {
        inheritRates = part->inheritRates;
    }
    // Under the ver4 root rule the root and its direct children use their own rates whatever their
    // inherit type says.
    if (ver4Root && (!parentState || !parentState->parentState)) inheritRates = part->inheritRates;

    const bool setupMode = isSetupMode(this);
    // The bone's rest pose is the starting value outside setup mode. A POSX, POSY or ROTZ track
    // replaces it; the key is not added to it.
    if (!setupMode) {
        position.x = part->bonePosition.x;
        position.y = part->bonePosition.y;
        rotation.z = part->boneRotation;
    }

    bool forceHide = false;
    if (!getPartAnime()) {
        forceHide = true;
    } else {
        // The refresh must come before keyed() and evaluateTracks(), because both read the copies
        // and not the model.
        if (setupPartAnime) setupKeys_.refresh(setupPartAnime, readings());
        if (partAnime) ownKeys_.refresh(partAnime, readings());
        noCellKey = !keyed(K::CELL);
        vertKeyed = keyed(K::VERT);
        vcolKeyed = keyed(K::VCOL);
        shdrKeyed = keyed(K::SHDR);
        // Setup comes first so that own keys overwrite it kind by kind. With setup POSX 10 and
        // POSY 5 and an own POSX of 25, the part ends at (25, 5).
        if (setupPartAnime) evaluateTracks(setupKeys_, frame);
        if (partAnime) evaluateTracks(ownKeys_, frame);
        // A VCOL track decides alone whether colours are per vertex; the parts colour counts only
        // when there is no VCOL track.
        if (vcolKeyed) colourPerVertex = colorBlend.target == MoColorBlendTarget::vertex;
        else if (keyed(K::PCOL)) colourPerVertex = partsColor.target == MoColorBlendTarget::vertex;
    }
    // After the reset, hide can be true here only through a HIDE track, and then the rule has
    // nothing to add.
    if (!hide) applyVisibilityRule(frame, &forceHide);

    // Parts without any cell show in a dark red.
    const float colour[4] = {noCellKey ? 0.5f : 1.0f, noCellKey ? 0.0f : 1.0f, noCellKey ? 0.0f : 1.0f, 1.0f};
    for (auto& entry : vertexColors) std::copy(colour, colour + 4, entry);

    inheritFromParent(ver4Root);
    // Has to follow inheritFromParent(), which may replace hide with the parent's flag and so show
    // a part that has nothing to show.
    if (forceHide) hide = true;
    camera = part->type == MoPartType::camera;

    if (isDrawnAsQuad(part->type)) {
        const MoCell* c = cell.getCell();
        // The cell gives each axis that has no size track its size: a 64 by 32 cell with only SIZX
        // keyed to 100 gives 100 by 32. This has to precede updateVertices(), which places the
        // corners from size.
        if (c && getPartAnime()) {
            const bool cellSize = settings && settings->dontUseMatrixForTransform;
            if (cellSize || !keyed(K::SIZX)) size.x = static_cast<float>(c->size.x);
            if (cellSize || !keyed(K::SIZY)) size.y = static_cast<float>(c->size.y);
        }
        updateVertices();
    }

    if (setupMode) {
        const MoCell* c = cell.getCell();
        if (c && c->ismesh && meshPart) meshPart->updateMatrix(worldMatrix.m);
        // In setup mode an armature shows its rest pose, so whatever the tracks stored is
        // overwritten here, before the matrices are built.
        if (part->type == MoPartType::armature) {
            position.x = part->bonePosition.x;
            position.y = part->bonePosition.y;
            rotation.z = part->boneRotation;
            scale = MoVector2(1.0f, 1.0f);
        }
    }

    // updateMatrix() adds the anchor offset to position and scales the radius, so the plain values
    // are kept for it to start from. With position 10 and offset 5, a second call gives 15 again
    // and not 20.
    evaluatedPosition = position;
    evaluatedRadius = boundingRadius;
    updateMatrix();

    if (part->type == MoPartType::instance && childDecoder) updateInstanceTiming();
    else if (part->type == MoPartType::effect) updateEffectTiming();
}

// The animation pointers are checked first because a copy is refreshed only while its animation is
// set.
bool MoPartState::keyed(MoAttributeKind kind) const {
    return (setupPartAnime && setupKeys_.hasTrack(kind)) || (partAnime && ownKeys_.hasTrack(kind));
}

void MoPartState::evaluateTracks(const MoKeyCache& keys, int frame) {
    using Reading = MoKeyCache::Reading;
    // One ratio object serves the whole pass, since the tracks are all read at the same frame.
    MoKeyCache::Ratio ratio(frame);
    for (const MoKeyCache::Track& entry : keys.tracks()) {
        // From the copy where it answers, else through the track.
        MoKeyCache::Value copy;
        switch (entry.reading) {
        case Reading::number: {
            float* field = numberField(*this, entry.kind);
            if (keys.value(entry, ratio, &copy)) *field = copy.number;
            else entry.track->value(frame, field);
            // Only the alphas need more; the call stays off the common road.
            if (entry.kind == K::ALPH || entry.kind == K::LALP) settle(entry.kind);
            break;
        }
        case Reading::integer: {
            std::int32_t* field = integerField(*this, entry.kind);
            if (keys.value(entry, ratio, &copy)) *field = copy.integer;
            else entry.track->value(frame, field);
            break;
        }
        case Reading::flag: {
            bool* field = flagField(*this, entry.kind);
            if (keys.value(entry, ratio, &copy)) *field = copy.flag;
            else entry.track->value(frame, field);
            break;
        }
        default: evaluateTrack(keys, entry, frame); break;
        }
    }
}

// Interpolated keys may leave the range, so both alphas are clamped to 0..1. The local alpha also
// sets the flag that makes effectiveAlpha() prefer it, and resetValues() clears that flag every
// frame.
void MoPartState::settle(MoAttributeKind kind) {
    if (kind == K::ALPH) {
        alpha = std::clamp(alpha, 0.0f, 1.0f);
    } else if (kind == K::LALP) {
        localAlpha = std::clamp(localAlpha, 0.0f, 1.0f);
        localAlphaSet = true;
    }
}

void MoPartState::evaluateTrack(const MoKeyCache& keys, const MoKeyCache::Track& entry, int frame) {
    const MoAttribute* track = entry.track;
    // Tries the key copy first and reads the model's track when the copy gives no value for this
    // frame.
    const auto take = [&](auto* field) {
        if (!keys.value(entry, frame, field)) track->value(frame, field);
    };
    switch (entry.kind) {
    case K::CELL: track->value(frame, &cell); break;
    case K::PCOL:
        take(&partsColor);
        // A mix over the whole part gets an opaque colour and keeps its rate; every other
        // combination keeps its colour's alpha and gets a rate of 1.
        if (partsColor.target == MoColorBlendTarget::whole && partsColor.blendType == MoBlendType::mix)
            partsColor.color.rgba.a = 255;
        else
            partsColor.color.rate = 1.0f;
        break;
    case K::VCOL: take(&colorBlend); break;
    case K::SHDR: take(&shader); break;
    case K::VERT: take(&vertexOffsets); break;
    case K::SIGN:
        // A signal fires at its own frame only.
        if (entry.copied) {
            if (const MoKeyCache::Key* key = keys.keyAt(entry, frame)) signal = keys.stored<MoSignalAttr>(*key);
            else signal.commands.clear();
        } else if (track->findKeyframe(frame)) {
            track->value(frame, &signal);
        } else {
            signal.commands.clear();
        }
        break;
    case K::IPRM:
    case K::EFCT: {
        // Timing keys are not interpolated: the last key at or before the frame counts, together
        // with its time. With keys at 0 and 30, frame 42 uses the key at 30. Having no such key is
        // reported too, as found = false.
        const bool isInstance = entry.kind == K::IPRM;
        if (!entry.copied) {
            const MoKeyframe* key = track->findKeyframeAtOrBefore(frame);
            const MoKeyValue* value = key ? static_cast<const MoKeyValue*>(key->value) : nullptr;
            takeTimingKey(key != nullptr, key ? key->time.get() : 0, frame, isInstance,
                          value && isInstance ? &value->get<MoInstanceAttr>() : nullptr,
                          value && !isInstance ? &value->get<MoEffectAttr>() : nullptr);
        } else if (const MoKeyCache::Key* key = keys.keyAtOrBefore(entry, frame)) {
            takeTimingKey(true, key->time, frame, isInstance,
                          isInstance ? &keys.stored<MoInstanceAttr>(*key) : nullptr,
                          isInstance ? nullptr : &keys.stored<MoEffectAttr>(*key));
        } else {
            takeTimingKey(false, 0, frame, isInstance, nullptr, nullptr);
        }
        break;
    }
    case K::DEFM: take(&deform); break;
    default: break;
    }
}

// A part without a HIDE track in either animation is hidden for good through forceHide. An own
// track hides the part when it has no keys, or before its first key unless a setup track exists.
// With the first own key at 10, frame 4 is hidden without a setup track, and hide is left as
// evaluated with one.
void MoPartState::applyVisibilityRule(int frame, bool* forceHide) {
    // What the key copies noted of the HIDE tracks; both were refreshed
    // this frame.
    const bool own = partAnime && ownKeys_.hasTrack(K::HIDE);
    const bool setup = setupPartAnime && setupKeys_.hasTrack(K::HIDE);
    if (!own && !setup) *forceHide = true;
    if (!own) return;
    int first = 0;
    if (!ownKeys_.firstKeyTime(K::HIDE, &first)) hide = true;
    else if (first > frame && !setup) hide = true;
}

void MoPartState::inheritFromParent(bool ver4Root) {
    if (!parentState) return;
    // Under the ver4 root rule the direct children of the root inherit none of these values.
    if (ver4Root && !parentState->parentState) return;
    // A rate works as a switch, not as a weight: any non-zero rate multiplies by the full parent
    // alpha, so 0.5 over 0.8 gives 0.4.
    if (rateOf(inheritRates, K::ALPH) != 0.0f) alpha = parentState->alpha * alpha;
    // The flips combine as exclusive or, so a flipped part under a flipped parent appears
    // unflipped.
    if (rateOf(inheritRates, K::FLPH) != 0.0f) flipH = parentState->flipH != flipH;
    if (rateOf(inheritRates, K::FLPV) != 0.0f) flipV = parentState->flipV != flipV;
    if (rateOf(inheritRates, K::HIDE) != 0.0f) hide = ver4Root ? (parentState->hide || hide) : parentState->hide;
}

// Every multiply puts the new step in front of the product so far. A local point is thus scaled
// first, then rotated about Z, Y and X, then moved, and then carried through the parent's matrix,
// although the code builds these steps in the opposite order.
void MoPartState::composeMatrix(MoTransformMatrix* world, MoTransformMatrix* draw) {
    MoTransformMatrix m;
    // A constraint part does not take the parent's matrix, yet its anchor offset below still uses
    // the parent's size.
    if (parentState && part->type != MoPartType::constraint) m = parentState->worldMatrix;
    if (parentState) {
        // The anchor is a fraction of the parent's size: (0.5, -0.25) on a 200 by 100 parent moves
        // the part by (100, -25).
        anchorOffset = MoVector2(parentState->size.x * anchor.x, parentState->size.y * anchor.y);
        position.x = evaluatedPosition.x + anchorOffset.x;
        position.y = evaluatedPosition.y + anchorOffset.y;
    }
    MoTransformMatrix step, result;
    step.setTranslation(position.x, position.y, position.z);
    result.multiply(step, m);
    const float angles[3] = {rotation.x, rotation.y, rotation.z};
    for (int axis = 0; axis < 3; ++axis) {
        if (angles[axis] == 0.0f) continue;
        const float radians = angles[axis] * kDegToRad;
        if (axis == 0) step.setRotationX(radians);
        else if (axis == 1) step.setRotationY(radians);
        else step.setRotationZ(radians);
        // The product so far moves to m first, so that multiply() does not read the matrix it is
        // writing.
        m = result;
        result.multiply(step, m);
    }
    step.setScale(scale.x, scale.y, 1.0f);
    world->multiply(step, result);
    if (!draw) return;
    // The draw matrix differs in its scale alone: it shares every step before.
    step.setScale(scale.x * localScale.x, scale.y * localScale.y, 1.0f);
    draw->multiply(step, result);
}

void MoPartState::updateMatrix() {
    const MoProjectSettings* settings = MoPlaybackProjectSettings();
    // The ver4 path returns early: it adds no anchor offset and leaves accumulatedScale and the
    // bone points as they were.
    if (settings && settings->dontUseMatrixForTransform) {
        updateMatrixVer4();
        return;
    }
    accumulatedScale = scale;
    if (parentState) accumulatedScale *= parentState->accumulatedScale;

    // The local scale goes into the draw matrix alone. Children start from worldMatrix and so do
    // not inherit it.
    const bool localScaled = localScale.x != 1.0f || localScale.y != 1.0f;
    composeMatrix(&worldMatrix, localScaled ? &drawMatrix : nullptr);
    if (!localScaled) drawMatrix = worldMatrix;

    if (boundingRadius != 0.0f &&
        (part->boundsType == MoBoundsType::circleSmin || part->boundsType == MoBoundsType::circleSmax)) {
        // The lengths of the first two matrix rows are the world scales in x and y, rotation
        // aside. With scales 2 and 3 and an evaluated radius of 10, circleSmin gives 20 and
        // circleSmax 30.
        const float* w = worldMatrix.m;
        const float sx = std::copysign(std::sqrt(w[0] * w[0] + w[1] * w[1]), w[0]);
        const float sy = std::copysign(std::sqrt(w[4] * w[4] + w[5] * w[5]), w[5]);
        const float factor = part->boundsType == MoBoundsType::circleSmin ? std::min(sx, sy) : std::max(sx, sy);
        boundingRadius = factor * evaluatedRadius;
    }

    if (part->type == MoPartType::armature) {
        const float length = part->boneLength;
        // The order must match BonePoint: tip, root, middle, handle. The bone lies along the local
        // x axis, so a length of 100 puts the tip at 100 and the middle at 50, from which the
        // handle offset is measured.
        const MoVector3 local[4] = {
            {length, 0.0f, 0.0f},
            {0.0f, 0.0f, 0.0f},
            {length / 2.0f, 0.0f, 0.0f},
            {length / 2.0f + part->boneHandleOffset.x, part->boneHandleOffset.y, 0.0f},
        };
        for (int i = 0; i < 4; ++i) {
            MoVector3 world;
            worldMatrix.transformPoint(local[i], world);
            bonePoints[i] = MoVector2(world.x, world.y);
        }
    }

    if (part->type == MoPartType::camera && decoder) decoder->SetCameraMatrix(worldMatrix.m);
}

void MoPartState::updateMatrixVer4() {
    worldMatrix.setIdentity();
    // A part without a parent ignores its own values here and stays at the origin with an identity
    // matrix.
    if (!parentState) {
        ver4Position = MoVector3();
        ver4Rotation = MoVector3();
        ver4Scale = MoVector2(1.0f, 1.0f);
    } else {
        // The parent's scale stretches the child's position, the parent's Z angle turns it, and
        // the parent's position is added. Under a parent at (100, 0) with scale 2 and 90 degrees,
        // a child at (10, 0) lands at (100, 20).
        const double vx = static_cast<double>(parentState->ver4Scale.x * position.x);
        const double vy = static_cast<double>(parentState->ver4Scale.y * position.y);
        const double a = static_cast<double>(parentState->ver4Rotation.z) * static_cast<double>(kDegToRad);
        const double c = std::cos(a), s = std::sin(a);
        ver4Position.x = parentState->ver4Position.x + static_cast<float>(vx * c - vy * s);
        ver4Position.y = parentState->ver4Position.y + static_cast<float>(vy * c + vx * s);
        ver4Position.z = 0.0f;
        // Angles add and scales multiply per axis, so a turned child under an unevenly scaled
        // parent is not sheared as it would be by multiplying matrices.
        ver4Rotation.z = rotation.z + parentState->ver4Rotation.z;
        ver4Scale = scale;
        ver4Scale *= parentState->ver4Scale;

        MoTransformMatrix s2, r, t, tmp;
        s2.setScale(ver4Scale.x, ver4Scale.y, 1.0f);
        t.setTranslation(ver4Position.x, ver4Position.y, ver4Position.z);
        if (ver4Rotation.z != 0.0f) {
            r.setRotationZ(ver4Rotation.z * kDegToRad);
            tmp.multiply(s2, r);
            worldMatrix.multiply(tmp, t);
        } else {
            worldMatrix.multiply(s2, t);
        }
    }
    // The draw matrix still carries this part's own local scale.
    if (localScale.x != 1.0f || localScale.y != 1.0f) {
        MoTransformMatrix local;
        local.setScale(localScale.x, localScale.y, 1.0f);
        drawMatrix.multiply(local, worldMatrix);
    } else {
        drawMatrix = worldMatrix;
    }
    if (part->type == MoPartType::camera && decoder) decoder->SetCameraMatrix(worldMatrix.m);
}

void MoPartState::updateVertices() {
    const MoCell* c = cell.getCell();
    bool pivotFromSource = false;
    MoVector2 sourcePivot;
    if (part->type == MoPartType::instance && part->getRefAnime_()) {
        sourcePivot = part->getRefAnime_()->settings.pivot;
        pivotFromSource = true;
    } else if (c) {
        sourcePivot = c->pivot;
        pivotFromSource = true;
    }
    float px = size.x * 0.5f, py = size.y * 0.5f;
    if (pivotFromSource) {
        // The pivot is measured from the centre with y up; this makes it a fraction from the top
        // left corner. (0, 0) gives (0.5, 0.5) and (-0.5, 0.5) gives (0, 0). A flip mirrors the
        // fraction, so an x pivot of 0.25 goes from 0.75 to 0.25.
        float fx = sourcePivot.x + 0.5f, fy = 0.5f - sourcePivot.y;
        if (flipH) fx = 1.0f - fx;
        if (flipV) fy = 1.0f - fy;
        px = fx * size.x;
        py = fy * size.y;
    }
    // px counts rightwards from the left edge and py downwards from the top edge, while the offset
    // has y up; hence the opposite signs.
    px += pivotOffset.x * size.x;
    py -= pivotOffset.y * size.y;
    // The pivot is the origin of the part's space: a 100 by 40 quad with a centred pivot spans -50
    // to 50 and 20 to -20.
    const float left = -px, right = left + size.x, top = py, bottom = py - size.y;
    const float corners[4][2] = {{left, top}, {right, top}, {left, bottom}, {right, bottom}};
    const bool centre = usesCentreVertex();
    const MoProjectSettings* settings = MoPlaybackProjectSettings();
    const bool floatOffsets = settings && settings->vertexAnimeFloat;
    for (int i = 0; i < 4; ++i) {
        float x = corners[i][0], y = corners[i][1];
        if (centre) {
            float ox = vertexOffsets.offsets[i].x, oy = vertexOffsets.offsets[i].y;
            // Without the float setting, offsets are cut towards zero: 1.7 becomes 1 and -1.7
            // becomes -1.
            if (!floatOffsets) {
                ox = std::trunc(ox);
                oy = std::trunc(oy);
            }
            x += ox;
            y += oy;
        }
        vertices[i][0] = x;
        vertices[i][1] = y;
        vertices[i][2] = 0.0f;
    }
    // The centre falls back to the origin and keeps that place when the corners give no usable
    // crossing point below.
    vertices[4][0] = vertices[4][1] = vertices[4][2] = 0.0f;
    if (!centre) return;
    // Where the segment between the top and bottom mid points crosses the
    // one between the right and left mid points.
    const float px0 = (vertices[0][0] + vertices[1][0]) / 2.0f, py0 = (vertices[0][1] + vertices[1][1]) / 2.0f;
    const float px1 = (vertices[2][0] + vertices[3][0]) / 2.0f, py1 = (vertices[2][1] + vertices[3][1]) / 2.0f;
    const float qx0 = (vertices[1][0] + vertices[3][0]) / 2.0f, qy0 = (vertices[1][1] + vertices[3][1]) / 2.0f;
    const float qx1 = (vertices[0][0] + vertices[2][0]) / 2.0f, qy1 = (vertices[0][1] + vertices[2][1]) / 2.0f;
    const float rx = px1 - px0, ry = py1 - py0, sx = qx1 - qx0, sy = qy1 - qy0;
    // Zero means the two segments are parallel or have no length, and the divisions below would
    // fail.
    const float denominator = rx * sy - ry * sx;
    if (denominator == 0.0f) return;
    const float dx = qx0 - px0, dy = qy0 - py0;
    // t runs from the top to the bottom mid point, u from the right to the left one; outside 0..1
    // the segments do not meet. For corners from (0, 0) to (100, -40) both are 0.5 and the centre
    // is (50, -20).
    const float t = (dx * sy - dy * sx) / denominator;
    const float u = (dx * ry - dy * rx) / denominator;
    if (t < 0.0f || t > 1.0f || u < 0.0f || u > 1.0f) return;
    vertices[4][0] = px0 + t * rx;
    vertices[4][1] = py0 + t * ry;
}

// ---- the free-standing root of an added animation ----

MoRootPartState::MoRootPartState() : ownPart(std::make_unique<MoPart>()) {
    // With neither decoder nor animation there are no keys to look up. The state owns the part
    // that the base class merely points to.
    initialize(nullptr, ownPart.get(), nullptr);
}

MoRootPartState::~MoRootPartState() = default;

// Evaluates no keys and resets nothing, so a position set from outside survives each update.
void MoRootPartState::update() { updateMatrix(); }

void MoRootPartState::updateMatrix() {
    // Rotation and scale set on this root do not reach the matrix, and so not the parts placed
    // under it.
    worldMatrix.setTranslation(position.x, position.y, position.z);
    drawMatrix = worldMatrix;
}
