#pragma once
// Which base folder (MoBaseDirType, in MoEnums.h) each kind of document
// file lives under.

#include "app/foundation/MoEnums.h"

class MoAnimePack;
class MoCellMap;
class MoCellMapTexture;
class MoEffectFile;
class MoSequencePack;

template <typename Document>
constexpr MoBaseDirType MoBaseDirTypeOf() = delete;
template <> constexpr MoBaseDirType MoBaseDirTypeOf<MoAnimePack>() { return MoBaseDirType::animation; }
template <> constexpr MoBaseDirType MoBaseDirTypeOf<MoCellMap>() { return MoBaseDirType::cellMap; }
template <> constexpr MoBaseDirType MoBaseDirTypeOf<MoCellMapTexture>() { return MoBaseDirType::image; }
template <> constexpr MoBaseDirType MoBaseDirTypeOf<MoEffectFile>() { return MoBaseDirType::effect; }
// Sequence packs share the animation folder.
template <> constexpr MoBaseDirType MoBaseDirTypeOf<MoSequencePack>() { return MoBaseDirType::animation; }
