// The animation-pack statistics of the project record: per pack its
// animations and parts by type; over all packs the attribute kinds keyed,
// blend modes, mesh weights, bone lengths, constraints and the use of
// parts-colour, colour-blend and user-data keys.
#include "app/foundation/MoStringUtil.h"
#include "app/model/MoAnime.h"
#include "app/model/MoAnimePack.h"
#include "app/model/MoAttribute.h"
#include "app/model/MoAttributeTraits.h"
#include "app/model/MoColorAnime.h"
#include "app/model/MoKeyValue.h"
#include "app/model/MoKeyframe.h"
#include "app/model/MoModel.h"
#include "app/model/MoPart.h"
#include "app/model/MoPartAnime.h"
#include "app/model/MoUserData.h"
#include "app/project/MoProject.h"
#include "app/serialization/MoEnumNames.h"
#include "app/stats/MoUsageRecords.h"

#include <array>
#include <climits>

namespace {

// The enumerator num serves as the count, so valid part types run from 0 to kPartTypes - 1;
// packObject sizes its table and checks its index by it.
constexpr int kPartTypes = static_cast<int>(MoPartType::num);

// What the parts and keys of all packs add up to.
struct Gathered {
    // Goes up by one for each track that has keys, not for each key. Only the map's keys reach the
    // record, as usedAttrs.
    std::map<UnicodeString, int> tags;
    std::map<MoBlendType, int> blendModes;
    std::map<int, int> weightStrong;
    std::map<int, int> weightType;
    // The start values double as a mark: while the maximum is 0 and the minimum INT32_MAX, no bone
    // has been measured and makeMoaeInfoJson leaves the bone figures out.
    int maxBoneLength = 0;
    int minBoneLength = INT32_MAX;
    int maxIKDepth = 0;
    std::map<IkRotationArrow, int> direction;
    std::map<MoColorBlendTarget, int> partsColorTarget;
    std::map<MoBlendType, int> partsColorType;
    std::map<MoColorBlendTarget, int> colorBlendTarget;
    std::map<MoBlendType, int> colorBlendType;
    int userKeys = 0;
    int useInteger = 0;
    int usePoint = 0;
    int useRect = 0;
    int useString = 0;

    // Adds one part to the totals. The blend mode counts only for types whose traits let it be
    // edited; the switch then takes the figures that belong to the type, and other types add
    // nothing more.
    void part(const MoPart& part) {
        if (MoGetPartTypeTraits(part.type).alphaBlendEditable) ++blendModes[part.alphaBlendType];
        switch (part.type) {
        case MoPartType::mesh:
            ++weightStrong[part.meshWeightStrong];
            ++weightType[part.meshWeightType];
            break;
        case MoPartType::armature:
            // Cut toward zero; a length that is not a number changes neither.
            if (float(maxBoneLength) < part.boneLength) maxBoneLength = truncated(part.boneLength);
            // Each new length is compared with the extreme already cut. Lengths 12.7 and then 8.9
            // take the minimum from INT32_MAX to 12 and then 8, while the maximum stays at 12.
            if (float(minBoneLength) > part.boneLength) minBoneLength = truncated(part.boneLength);
            break;
        case MoPartType::constraint:
            maxIKDepth = std::max(maxIKDepth, int(part.IKDepth));
            ++direction[part.IKRotationArrow];
            break;
        default:
            break;
        }
    }

    // Adds one part's tracks to the totals. The tags count tracks with keys, whereas the three
    // typed passes below count single keys, so a colour track with five fitting keys adds five to
    // its target and type counts.
    void partAnime(const MoPartAnime& partAnime) {
        for (const auto& entry : partAnime.attrKeyListDic_)
            if (entry.second && !entry.second->keyframeDic_.empty()) ++tags[toString(entry.first)];
        forEachValue<MoPartsColorAnime>(partAnime, MoAttributeKind::PCOL, [this](const MoPartsColorAnime& value) {
            ++partsColorTarget[value.target];
            ++partsColorType[value.blendType];
        });
        forEachValue<MoColorBlendAnime>(partAnime, MoAttributeKind::VCOL, [this](const MoColorBlendAnime& value) {
            ++colorBlendTarget[value.target];
            ++colorBlendType[value.blendType];
        });
        forEachValue<MoUserData>(partAnime, MoAttributeKind::USER, [this](const MoUserData& value) {
            ++userKeys;
            // The flags are added as numbers, so a key that has several of them set counts under
            // each.
            useInteger += value.useInteger;
            usePoint += value.usePoint;
            useRect += value.useRect;
            useString += value.useString;
        });
    }

    // A length beyond the int range is cut to its end.
    static int truncated(float length) {
        // A float cannot hold INT32_MAX exactly, so the test is against 2 to the power 31, the
        // first value too large; converting it to int would be undefined. The lower end,
        // -2147483648, still fits, hence the strict comparison below. NaN would pass both tests,
        // but the comparisons in part() are false for it and keep it away.
        if (length >= 2147483648.0f) return INT32_MAX;
        if (length < -2147483648.0f) return INT32_MIN;
        return int(length);
    }

    // Calls body for each key of the track whose stored value is of type Value. A part without
    // such a track, a null key and a key without a value are passed over.
    template <typename Value, typename Body>
    static void forEachValue(const MoPartAnime& partAnime, MoAttributeKind kind, const Body& body) {
        const MoAttribute* track = partAnime.getAttribute(kind);
        if (!track) return;
        for (const auto& [time, key] : track->keyframeDic_) {
            const MoKeyValue* value = key ? static_cast<const MoKeyValue*>(key->value) : nullptr;
            // The type tag is compared before get, so a key that holds another kind of value is
            // skipped instead of being read as the wrong type.
            if (value && value->valueType == MoKeyValueTypeOf<Value>) body(value->get<Value>());
        }
    }
};

// Builds one pack's entry of the moae array. A pack without a model still gets one, with an empty
// byType and a total of 0.
MoStatsRecord packObject(MoAnimePack& pack) {
    MoStatsRecord object;
    setStringInteger(object, "animeCount", MoStatsCount(pack.animes_.size()));
    std::array<int, kPartTypes> types{};
    int total = 0;
    if (pack.model) {
        for (const MoPart* part : pack.model->getPartList()) {
            // The range check guards the array index. A type outside it is missing from byType,
            // while total comes from the model's own count and not from adding these up.
            const int type = static_cast<int>(part->type);
            if (type >= 0 && type < kPartTypes) ++types[type];
        }
        total = pack.model->partsCount();
    }
    MoStatsRecord byType;
    for (int type = 0; type < kPartTypes; ++type)
        if (types[type] != 0) setStringInteger(byType, enumToName(MoPartType(type)), types[type]);
    MoStatsRecord partsCount;
    partsCount["byType"] = picojson::value(byType);
    setStringInteger(partsCount, "total", total);
    object["partsCount"] = picojson::value(partsCount);
    picojson::array animations;
    for (const auto& [name, anime] : pack.animes_) {
        // Null animations are skipped here but counted in animeCount, which is the size of the
        // map, so the animation array can be the shorter of the two.
        if (!anime) continue;
        MoStatsRecord animation;
        setStringInteger(animation, "frameCount", anime->settings.frameCount);
        setStringInteger(animation, "canvasW", anime->settings.canvasSize.x);
        setStringInteger(animation, "canvasH", anime->settings.canvasSize.y);
        animations.push_back(picojson::value(animation));
    }
    object["animation"] = picojson::value(animations);
    return object;
}

}  // namespace

// Goes over the packs twice: first for an entry per pack, then to add all of them up in one
// Gathered, from which the remaining sections are written.
void makeMoaeInfoJson(MoStatsRecord& record, const MoProject& project) {
    picojson::array packs;
    for (const auto& [path, pack] : project.animepacks_)
        if (pack) packs.push_back(picojson::value(packObject(*pack)));
    record["moae"] = picojson::value(packs);
    // A project without packs gets an empty moae array and none of the keys usedAttrs, parts and
    // attributes.
    if (project.animepacks_.empty()) return;

    Gathered all;
    for (const auto& [path, pack] : project.animepacks_) {
        if (!pack) continue;
        // The model and the animations are gathered independently, so a pack without a model still
        // contributes its keys.
        if (pack->model)
            for (const MoPart* part : pack->model->getPartList())
                if (part) all.part(*part);
        for (const auto& [name, anime] : pack->animes_) {
            if (!anime) continue;
            for (const auto& [part, partAnime] : anime->animes)
                if (partAnime) all.partAnime(*partAnime);
        }
    }

    picojson::array used;
    for (const auto& [tag, uses] : all.tags) {
        char buffer[16];
        copyToAnsiBuffer(buffer, sizeof buffer, tag);
        used.push_back(picojson::value(std::string(buffer)));
    }
    record["usedAttrs"] = picojson::value(used);

    MoStatsRecord parts;
    addMapKeyAndValues(parts, u"blendModes", all.blendModes);
    MoStatsRecord mesh;
    addMapKeyAndValues(mesh, u"weightStrong", all.weightStrong);
    addMapKeyAndValues(mesh, u"weightType", all.weightType);
    parts["mesh"] = picojson::value(mesh);
    // Either extreme having moved is enough. A single bone of length 0 leaves the maximum at 0 but
    // brings the minimum down to 0, so the section is still written.
    if (all.maxBoneLength != 0 || all.minBoneLength != INT32_MAX) {
        MoStatsRecord bone;
        setStringInteger(bone, "maxBoneLength", all.maxBoneLength);
        setStringInteger(bone, "minBoneLength", all.minBoneLength);
        parts["bone"] = picojson::value(bone);
    }
    // The direction counts tell whether there was a constraint at all; the depth cannot, since 0
    // is also its start value.
    if (!all.direction.empty()) {
        MoStatsRecord constraint;
        setStringInteger(constraint, "maxIKdepth", all.maxIKDepth);
        addMapKeyAndValues(constraint, u"direction", all.direction);
        parts["constraint"] = picojson::value(constraint);
    }
    record["parts"] = picojson::value(parts);

    MoStatsRecord attributes;
    // Shared by the two colour attributes, whose sections have the same shape. An object that
    // stays empty adds no key, which lets the check on attributes at the end drop the whole
    // section.
    const auto colours = [&attributes](const char* key, const std::map<MoColorBlendTarget, int>& targets,
                                       const std::map<MoBlendType, int>& types) {
        MoStatsRecord object;
        addMapKeyAndValues(object, u"target", targets);
        addMapKeyAndValues(object, u"type", types);
        if (!object.empty()) attributes[key] = picojson::value(object);
    };
    colours("partsColor", all.partsColorTarget, all.partsColorType);
    colours("colorBlend", all.colorBlendTarget, all.colorBlendType);
    // Tests the number of keys and not the four sums, so user data whose flags are all off is
    // still reported, with zeros.
    if (all.userKeys > 0) {
        MoStatsRecord userData;
        setStringInteger(userData, "useIntegerCount", all.useInteger);
        setStringInteger(userData, "usePointCount", all.usePoint);
        setStringInteger(userData, "useRectCount", all.useRect);
        setStringInteger(userData, "useStringCount", all.useString);
        attributes["userData"] = picojson::value(userData);
    }
    if (!attributes.empty()) record["attributes"] = picojson::value(attributes);
}
