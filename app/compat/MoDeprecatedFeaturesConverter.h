#pragma once
// The converter of deprecated features: what the version-6 player no longer
// plays rewritten into what it plays. Inherited alpha, flips and hiding are
// baked into the parts' own keys and the inheritance reset; multiplied parts
// are hidden where their alpha reaches zero; colour blends become parts
// colours; flip keys become local-scale or image-flip keys; mirrored vertex
// deformations are mirrored back; the project settings leave their Ver.4
// options. Every step is counted and logged through logConversionResult.
//
// All of it runs on the user-interface thread, one conversion at a time:
// the drivers at the end prepare the run state (MoCompatibilitySettings.h)
// that the rest reads; edits go through the undo system while recording is
// on and change the documents directly while it is off.

#include "app/foundation/MoAttributeKind.h"
#include "app/model/MoProjectSettings.h"
#include "app/settings/MoCompatibilitySettings.h"

#include <functional>
#include <set>

class MoAnimePack;
class MoPart;
class MoPartAnime;
class MoProject;

// ---- the bake of inherited keys (each a bake function of the part walks)

// A part that does not take its parent's alpha gets local-alpha keys for its
// alpha keys, which go when no direct child takes them; with no alpha keys,
// one local-alpha key at frame 0.
void bakeAlphaKeys_(MoPartAnime* partAnime, const UnicodeString& location);
// bakeFlipKeys_ for FLPH, then FLPV, then bakeHideKeys_.
void bakeFlagKeys_(MoPartAnime* partAnime, const UnicodeString& location);
// A part taking the flip from a parent with keys of it: the parent's keys
// combined by exclusive or with the part's own value at their frames.
void bakeFlipKeys_(MoPartAnime* partAnime, MoAttributeKind flipKind, const UnicodeString& location);
// A part taking its hiding from a parent with hide keys: the parent's keys
// replace its own.
void bakeHideKeys_(MoPartAnime* partAnime, const UnicodeString& location);

// The part, then (when it answered true) each child's subtree in order.
bool foreachParts(MoPart* part, const std::function<bool(MoPart*)>& visitor);
// Each child's subtree with foreachParts, then the part itself.
bool foreachPartsBottomToUp(MoPart* part, const std::function<bool(MoPart*)>& visitor);

// Hands each part but the root, in every animation of the run's pack that
// animates it (in name order), to the run's bake function.
class MoPartBakeVisitor {
public:
    bool operator()(MoPart* part) const;
};

// ---- flips and mirrored deformation

// Rewrites the part animation's keys of flipKind (FLPH or FLPV) into keys of
// localScaleKind (-1 flipped, 1 not, no interpolation) or imageFlipKind
// (combined with an existing key by exclusive or), as the type says; a flip
// key on a frame that has a local-scale key already stays and is counted
// unconverted in the settings.
void convertFlipKeys_(MoPartAnime* partAnime, MoAttributeKind flipKind, MoAttributeKind localScaleKind,
                      MoAttributeKind imageFlipKind, MoFlipConvertType type, const UnicodeString& location,
                      MoDeprecatedFeaturesConverterSettings& settings);
// Mirrors the vertex-deformation keys at frames where a local scale is
// negative, so that the part keeps its look.
void reverseFlippedVertexDeform_(MoPartAnime* partAnime, const UnicodeString& location);

// ---- one animation pack

// Converts the pack in memory in two undo groups (the inheritance, then the
// keys of every animation); saves nothing, shows nothing.
void MoConvertDeprecatedFeatures(MoAnimePack* pack, MoDeprecatedFeaturesConverterSettings& settings);

// ---- the project settings

// Accepts exactly the kinds of its set.
class AddsAttrFilter_ : public MoProjectSettings::AttrFilter {
public:
    explicit AddsAttrFilter_(std::set<MoAttributeKind> kinds) : kinds_(std::move(kinds)) {}
    bool operator()(MoAttributeKind kind) const override { return kinds_.count(kind) != 0; }

private:
    std::set<MoAttributeKind> kinds_;
};

// out becomes the project's settings with the Ver.4 options off, the curve
// options on, the deprecation mark cleared, the settings' platform (when
// set) and the available attributes rebuilt without the deprecated kinds
// that no key was left of. True when any of it differs. Only out is written
// (it may be the project's own settings).
bool changeProjectSettings_(MoProjectSettings& out, MoProject& project,
                            const MoDeprecatedFeaturesConverterSettings& settings);

// ---- the drivers

// Converts the open project: every pack and the settings, as one step of the
// global undo order. Clears the settings' result first; shows the captured
// log lines at the end. Writes no file.
void MoConvertDeprecatedFeaturesInProject(MoProject* project, MoDeprecatedFeaturesConverterSettings& settings);
// Converts a project file that is not open: loads the project file, its cell
// maps and packs into objects of its own (each path resolved against its
// base folder: the process's current folder is never changed), converts
// every pack and the settings, and writes the packs and the project file
// back unless the settings ask for a test run. Adds to the settings'
// counters; a project file that cannot be read is logged and counted as
// one failure.
void MoConvertDeprecatedFeaturesInProjectFile(const UnicodeString& path,
                                              MoDeprecatedFeaturesConverterSettings& settings);
