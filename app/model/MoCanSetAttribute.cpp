/*
 * Answers whether a part type may carry keys of an attribute kind from a table with one bit mask
 * per kind. The table is built on first use, with one bit per part type and two high bits as
 * flags. MoCanSetAttribute() tests the type's bit first, then applies extra rules for armature and
 * mesh parts that depend on the editor's setup mode.
 */
#include "app/model/MoCanSetAttribute.h"

#include "app/foundation/MoAssert.h"
#include "app/serialization/MoEditorState.h"

#include <array>
#include <cstdint>
#include <initializer_list>
#include <vector>

namespace {

using P = MoPartType;
using K = MoAttributeKind;

constexpr std::uint32_t bit(P type) { return 1u << static_cast<int>(type); }
constexpr std::uint32_t kNoType = 1u << 31;
// A flag above the part type bits, consulted for armature parts when the editor is not in setup
// mode.
constexpr std::uint32_t kArmatureOutsideSetup = 1u << 30;

constexpr std::uint32_t mask(std::initializer_list<P> types) {
    std::uint32_t m = 0;
    for (P t : types) m |= bit(t);
    return m;
}

// Subtracting one from the bit of num sets every bit below it; if num were 3, the result would be
// binary 111.
constexpr std::uint32_t kAllTypes = (1u << static_cast<int>(P::num)) - 1;

struct PartTypeMasks {
    std::array<std::uint32_t, static_cast<int>(K::validNum)> masks{};

    PartTypeMasks() {
        std::vector<std::pair<K, std::uint32_t>> push;
        const auto set = [&](std::initializer_list<K> kinds, std::uint32_t m) {
            for (K k : kinds) push.emplace_back(k, m);
        };
        set({K::CELL}, mask({P::normal, P::mask}) | kNoType);
        set({K::POSX, K::POSY, K::POSZ, K::ROTZ, K::SCLX, K::SCLY},
            (kAllTypes & ~mask({P::armature, P::mesh})) | kArmatureOutsideSetup);
        set({K::ROTX, K::ROTY, K::LSCX, K::LSCY},
            mask({P::null, P::normal, P::instance, P::effect, P::mask, P::joint, P::camera}));
        set({K::ALPH, K::PRIO, K::HIDE, K::BNDR, K::USER, K::SIGN}, kAllTypes);
        set({K::LALP, K::FLPH, K::FLPV, K::ANCX, K::ANCY}, mask({P::null, P::normal, P::instance, P::effect}));
        set({K::IFLH, K::IFLV, K::VERT, K::PVTX, K::PVTY, K::SIZX, K::SIZY, K::UVTX, K::UVTY, K::UVRZ, K::UVSX,
             K::UVSY},
            mask({P::normal, P::mask}));
        set({K::PCOL}, mask({P::normal, P::mesh}));
        set({K::VCOL, K::SHDR}, mask({P::normal}));
        set({K::MASK}, mask({P::mask}));
        set({K::IPRM}, mask({P::instance}));
        set({K::EFCT}, mask({P::effect}));
        set({K::DEFM}, mask({P::mesh}));
        // The rows must name as many kinds as the table holds. A kind left out would keep mask 0,
        // which no part type passes.
        MO_ASSERT(push.size() == masks.size(), u"push.count == MoAttributeKind::validNum");
        for (const auto& [k, m] : push) masks[static_cast<int>(k)] = m;
    }
};

const PartTypeMasks& partTypeMasks() {
    static const PartTypeMasks instance;
    return instance;
}

// Kinds refused to mesh parts although other part types may have them.
bool meshExcluded(K kind) {
    switch (kind) {
    case K::LSCX: case K::LSCY: case K::VERT: case K::PVTX: case K::PVTY: case K::MASK: case K::IPRM: case K::EFCT:
        return true;
    default:
        return false;
    }
}

} // namespace

bool MoCanSetAttribute(MoPartType type, MoAttributeKind kind) {
    const int k = static_cast<int>(kind);
    const int t = static_cast<int>(type);
    // The limit of 30 keeps the shift below the two flag bits, so a type value cannot match a
    // flag.
    if (k < 0 || k >= static_cast<int>(K::validNum) || t < 0 || t >= 30) return false;
    const std::uint32_t m = partTypeMasks().masks[k];
    if (m & (1u << t)) return true;
    const bool setupMode = MoEditorState().isModeSetup();
    // POSX, for example, is refused to an armature in setup mode and allowed outside it.
    if (type == P::armature) return !setupMode && (m & kArmatureOutsideSetup);
    // A mesh part may take a kind even if its mask lacks the mesh bit: ROTX passes, LSCX is
    // excluded, and CELL passes in setup mode only.
    if (type == P::mesh) return m != 0 && !(kind == K::CELL && !setupMode) && !meshExcluded(kind);
    return false;
}
