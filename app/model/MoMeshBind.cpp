/*
 * Turns the bone influences of a mesh's vertices into one text and back. Writing goes from save
 * through toText to toString, which gives one comma-ended piece per vertex; reading goes from load
 * through fromText to fromString, which takes each piece apart token by token. Weights are written
 * as whole percentages, but how they are read depends on MoAnimePack::loadingFileVersion, so that
 * must be set before any text is parsed.
 */
#include "app/model/MoMeshBind.h"

#include "app/foundation/MoLog.h"
#include "app/foundation/MoScopedValue.h"
#include "app/model/MoAnimePack.h"
#include "app/model/MoPart.h"
#include "platform/rtl/SysUtils.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace {

// Weights became whole percentages with this pack document version.
bool integerWeights() {
    // The threshold is worked out once; the loading version is read anew on each call, so the
    // answer follows the current file.
    static const std::uint32_t first = MoVersionNumber(u"2.00.01", MoVersionNumber::ThreePart).integer(
        MoVersionNumber::ThreePart);
    return MoAnimePack::loadingFileVersion.integer(MoVersionNumber::ThreePart) >= first;
}

// Hands out the blank-separated tokens of a vertex text. A token that is
// not a number raises EConvertError; a missing one reports false.
class Tokens {
public:
    explicit Tokens(const UnicodeString& text) : items_(SplitString(text, u" ")) {}
    bool next(std::int32_t& out) {
        if (at_ >= items_.size()) return false;
        out = StrToInt(items_[at_++]);
        return true;
    }
    bool next(double& out) {
        if (at_ >= items_.size()) return false;
        out = StrToFloat(items_[at_++]);
        return true;
    }

private:
    UnicodeStringDynArray items_;
    std::size_t at_ = 0;
};

// Old files store weights as fractions. A fraction far outside any weight
// saturates (no number gives 0) rather than overflowing the integer.
std::int32_t percentOf(double fraction) {
    // Cuts toward zero: 0.257 gives 25 and -0.257 gives -25. NaN must be caught before the clamp,
    // which would let it through to a cast with no defined result.
    const double percent = std::trunc(fraction * 100.0);
    if (std::isnan(percent)) return 0;
    return static_cast<std::int32_t>(std::clamp(percent, double(INT32_MIN), double(INT32_MAX)));
}

} // namespace

UnicodeString MoMeshBindInfo::toString() const {
    // The count must skip the same zero weights as the loop below, since a reader takes it as the
    // number of groups: weights 60, 0, 40 give "2" and two groups. Offsets keep only two decimals.
    int n = 0;
    for (const VerticesParam& p : params) n += p.weight != 0;
    UnicodeString s = IntToStr(n);
    for (const VerticesParam& p : params)
        if (p.weight != 0)
            s += Format(u" %d %d %.2f %.2f", {p.boneIndex, p.weight, double(p.offset.x), double(p.offset.y)});
    return s;
}

bool MoMeshBindInfo::fromString(const UnicodeString& text) {
    bindBoneNum = 0;
    if (text.IsEmpty() || text == u"0") return false;
    Tokens tokens(text);
    std::int32_t declared = 0;
    if (!tokens.next(declared)) {
        writeLog(MoLogLevel::error, u"Failed to bind bones due to invalid value in <meshList>.");
        return false;
    }
    if (declared > MoMeshBind::kMaxInfluences) {
        writeLog(MoLogLevel::warning, u"A vertex binding declares %d bones; the first %d are kept.",
                 {declared, MoMeshBind::kMaxInfluences});
        declared = MoMeshBind::kMaxInfluences;
    }
    const bool wholeWeights = integerWeights();
    for (std::int32_t i = 0; i < declared; ++i) {
        VerticesParam p;
        // Text that ends early ends the list here, whatever count was declared. If it ends after
        // the bone index, the influence is kept with zeros for what is missing.
        if (!tokens.next(p.boneIndex)) break;
        if (wholeWeights) {
            tokens.next(p.weight);
        } else {
            double fraction = 0.0;
            if (tokens.next(fraction)) p.weight = percentOf(fraction);
        }
        double x = 0.0, y = 0.0;
        if (tokens.next(x)) tokens.next(y);
        p.offset = MoVector3(static_cast<float>(x), static_cast<float>(y), 0.0f);
        params.push_back(p);
    }
    // Counts what was read, not what was declared: "3 5 100 0 0" gives 1.
    bindBoneNum = static_cast<std::int32_t>(params.size());
    return true;
}

bool MoMeshBindInfo::isBoneBind(std::int32_t boneIndex) const {
    return std::any_of(params.begin(), params.end(), [boneIndex](const VerticesParam& p) {
        return p.boneIndex == boneIndex;
    });
}

MoMeshBind& MoMeshBind::operator=(const MoMeshBind& other) {
    if (this != &other) {
        meshName = other.meshName;
        isEdit = other.isEdit;
        bindInfos = other.bindInfos;
    }
    return *this;
}

UnicodeString MoMeshBind::toText() const {
    UnicodeString text;
    for (const MoMeshBindInfo& info : bindInfos) text += info.toString() + u",";
    return text;
}

void MoMeshBind::fromText(const UnicodeString& text) {
    for (const UnicodeString& piece : SplitString(text, u",")) {
        MoMeshBindInfo info;
        // A vertex is known only by its position, so "0" must still add an entry without
        // influences, or later vertices would move up by one. An empty piece adds nothing.
        if (info.fromString(piece) || piece == u"0") bindInfos.push_back(std::move(info));
    }
}

bool MoMeshBind::save(MoXmlOutputArchive& archive, unsigned int) const {
    UnicodeString text = toText();
    if (!text.IsEmpty()) archive.save(makeXmlNameValue(gMoEmptyString, text));
    return true;
}

bool MoMeshBind::load(MoXmlInputArchive& archive, unsigned int) {
    // A mesh without vertices is saved without text, so a missing value is normal here.
    MoScopedValue<bool> quiet(&archive.logMissingValues, false);
    UnicodeString text;
    archive.load(makeXmlNameValue(gMoEmptyString, text));
    fromText(text);
    return true;
}

// Influences of weight zero count too.
bool MoMeshBind::isBoneBinded(std::int32_t boneIndex) const {
    return std::any_of(bindInfos.begin(), bindInfos.end(),
                       [boneIndex](const MoMeshBindInfo& info) { return info.isBoneBind(boneIndex); });
}

// Goes by the isBind flags alone, which reading a text leaves false.
bool MoMeshBind::isBoneBinded() const {
    return std::any_of(bindInfos.begin(), bindInfos.end(), [](const MoMeshBindInfo& info) { return info.isBind; });
}

void MoMeshBind::resetEdit() {
    // The flags are nested: an influence gets its orgWeight back only if its vertex and the mesh
    // are marked as well, so an edit must set all three.
    if (!isEdit) return;
    isEdit = false;
    for (MoMeshBindInfo& info : bindInfos) {
        if (!info.isEdit) continue;
        info.isEdit = false;
        for (MoMeshBindInfo::VerticesParam& p : info.params)
            if (p.isEdit) {
                p.isEdit = false;
                p.weight = p.orgWeight;
            }
    }
}
