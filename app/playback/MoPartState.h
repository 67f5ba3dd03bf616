#pragma once
// The run-time state of one model part while one animation plays: the
// attribute values of the current frame (keys of the animation over those
// of the setup animation), the values inherited from the parent state, the
// world matrix, the quad vertices and the companions of instance, effect and
// mesh parts.

#include "app/geometry/MoGeometry.h"
#include "app/geometry/MoVector.h"
#include "app/model/MoCellRef.h"
#include "app/model/MoColorAnime.h"
#include "app/model/MoDeformAttr.h"
#include "app/model/MoEffectAttr.h"
#include "app/model/MoInstanceAttr.h"
#include "app/model/MoShaderAnime.h"
#include "app/model/MoSignalAttr.h"
#include "app/model/MoVertexAnime.h"
#include "app/playback/MoKeyCache.h"
#include "app/playback/MoMeshPart.h"

#include <cstdint>
#include <memory>

class IMoEffectRenderer;
class MoAnime;
class MoAnimeDecoder;
class MoAttribute;
class MoEffectFile;
class MoCell;
class MoPart;
class MoPartAnime;
class MoProjectSettings;
enum class MoAttributeKind : int;

class MoPartState {
public:
    // Indices of the bone points of an armature part.
    enum BonePoint { kBoneTip = 0, kBoneRoot = 1, kBoneMid = 2, kBoneHandle = 3 };

    MoPartState();
    // A free-standing state of the part: no decoder, no part anime.
    explicit MoPartState(MoPart* part_);
    MoPartState(const MoPartState&) = delete;
    MoPartState& operator=(const MoPartState&) = delete;

    virtual int getType() { return 0; }
    // Evaluates the decoder's frame into the fields, then the vertices, the
    // matrices and the instance or effect timing.
    virtual void update();
    // Draws the part with the alpha; destinationAlpha keeps a correct alpha
    // channel in the target; maskPass writes a mask into the stencil.
    virtual void draw(float alpha, bool destinationAlpha, bool maskPass);
    virtual ~MoPartState();
    // World and draw matrices: scale x rotation Z x Y x X x translation x
    // the parent's world matrix.
    virtual void updateMatrix();
    // The quad (or quad and centre) in the part's own space, y up.
    virtual void updateVertices();
    // The older transform that inherits position, Z rotation and scale only.
    virtual void updateMatrixVer4();
    // Evaluates the child decoder at the instance's frame.
    virtual void updateInstance();
    // Binds the effect renderer and moves it to the effect frame.
    virtual void update_effect(int frame);

    void initialize(MoAnimeDecoder* decoder_, MoPart* part_, MoPartAnime* partAnime_);
    // What update reads, fetched ahead by a decoder that updates many states
    // in a row: while one state is evaluated, the memory of the next ones
    // is on its way. prefetchState asks for the state, its part, its
    // parent's matrix and its key copies; prefetchKeys, once those are in,
    // for the model's keys of the tracks that are not copied.
    void prefetchState() const;
    void prefetchKeys(int frame) const;
    // Frees the vertex-argument buffer that every part's shader drawing shares.
    static void clearShaderCache();
    // Counts the draw in the frame's draw-call statistics (cell and texture
    // needed).
    void calcDrawCall(const MoCell* cell, bool vcolKeyed, MoBlendType blendType) const;
    // False for the kinds a part state has no field for: their tracks are
    // left to others, and evaluation does not read their keys.
    static bool evaluates(MoAttributeKind kind);

    // The animation's part anime, else the setup animation's.
    MoPartAnime* getPartAnime() const { return partAnime ? partAnime : setupPartAnime; }
    bool hasKeyframeEx(MoAttributeKind kind) const;
    MoAttribute* keyframesEx(MoAttributeKind kind) const;
    // Instance parts: true when the referenced animation leads back to this
    // one's pack; depth gets the nesting depth the reference walk reached.
    bool checkInstanceStack(int* depth = nullptr);
    bool IsMeshInitOK() const;
    MoVector3 getWorldPosition() const { return MoVector3(worldMatrix.m[12], worldMatrix.m[13], worldMatrix.m[14]); }
    float layoutRotationZ() const;
    // Alpha the part's children and companions draw with: the local alpha
    // when a local-alpha key was evaluated this frame.
    float effectiveAlpha() const { return localAlphaSet ? localAlpha : alpha; }
    // Five vertices (the corners and a centre) rather than four.
    bool usesCentreVertex() const { return colourPerVertex || vertKeyed; }

    MoAnimeDecoder* decoder = nullptr;                   // not owned
    std::unique_ptr<MoAnimeDecoder> childDecoder;        // instance parts
    MoPart* part = nullptr;                              // not owned
    MoPartAnime* partAnime = nullptr;                    // not owned
    MoPartState* parentState = nullptr;                  // not owned
    const float* inheritRates = nullptr;                 // one per attribute kind
    int index = 0;

    MoVector2 anchor;
    MoVector2 size{1.0f, 1.0f};
    MoVector3 position;
    MoVector3 rotation;                                  // degrees
    MoVector2 scale{1.0f, 1.0f};
    MoVector2 localScale{1.0f, 1.0f};
    float alpha = 1.0f;
    float localAlpha = 1.0f;
    bool localAlphaSet = false;
    std::int32_t priority = 0;
    bool flipH = false;
    bool flipV = false;
    bool hide = false;
    bool imageFlipH = false;
    bool imageFlipV = false;
    MoVector2 pivotOffset;                               // in units of size
    MoVector2 uvTranslation;
    float uvRotation = 0.0f;                             // degrees
    MoVector2 uvScale{1.0f, 1.0f};
    float boundingRadius = 0.0f;
    MoCellRef cell;
    MoPartsColorAnime partsColor;
    MoColorBlendAnime colorBlend;
    MoShaderAnime shader;
    MoVertexAnime vertexOffsets;
    MoSignalAttr signal;
    MoInstanceAttr instance;
    MoEffectAttr effect;
    MoDeformAttr deform;
    std::int32_t maskThreshold = 0;
    MoVector3 evaluatedPosition;                         // before the anchor offset
    float evaluatedRadius = 0.0f;
    MoVector2 anchorOffset;
    bool noCellKey = false;
    bool isMask = false;
    float vertices[5][3] = {};                           // TL, TR, BL, BR, centre
    float vertexColors[10][4] = {};
    float texCoords[5][2] = {};
    MoTransformMatrix worldMatrix;
    MoTransformMatrix drawMatrix;
    bool vertKeyed = false;
    bool vcolKeyed = false;
    bool shdrKeyed = false;
    bool camera = false;
    bool parentIsEffect = false;
    bool colourPerVertex = false;
    MoVector3 ver4Position;
    MoVector3 ver4Rotation;
    MoVector2 ver4Scale{1.0f, 1.0f};
    MoEffectFile* effectFile = nullptr;                  // not owned
    std::unique_ptr<IMoEffectRenderer> effectRenderer;   // effect parts
    std::uint32_t effectSeed = 0;
    int instanceKeyFrame = 0;
    float lastPlayerFrame = 0.0f;
    float localTime = 0.0f;
    float playTime = 0.0f;
    int effectBaseTime = 0;                              // frames since the effect key
    std::unique_ptr<MoMeshPart> meshPart;                // mesh parts
    MoVector2 bonePoints[4];                             // world; see BonePoint
    MoVector2 accumulatedScale{1.0f, 1.0f};
    MoPartAnime* setupPartAnime = nullptr;               // not owned

private:
    void resetValues();
    // How evaluation reads each kind; the same for every state.
    const MoKeyCache::Readings& readings();
    // hasKeyframeEx from the key copies, once they are refreshed this frame.
    bool keyed(MoAttributeKind kind) const;
    // The tracks of the copies refreshed for the frame, in kind order.
    void evaluateTracks(const MoKeyCache& keys, int frame);
    // What an alpha needs once its value is stored.
    void settle(MoAttributeKind kind);
    // A kind other than the numbers, integers and flags evaluateTracks
    // stores itself.
    void evaluateTrack(const MoKeyCache& keys, const MoKeyCache::Track& entry, int frame);
    void applyVisibilityRule(int frame, bool* forceHide);
    void inheritFromParent(bool ver4Root);
    // The world matrix and, when asked, the draw matrix with the local scale.
    void composeMatrix(MoTransformMatrix* world, MoTransformMatrix* draw);
    // Instance and effect timing.
    void buildChildDecoder();
    void advanceLocalTime();
    // The instance or effect key at or before the frame, if found, with
    // its value (null for a key without one).
    void takeTimingKey(bool found, int keyTime, int frame, bool isInstance, const MoInstanceAttr* instanceValue,
                       const MoEffectAttr* effectValue);
    void updateInstanceTiming();
    void updateEffectTiming();
    // The steps of draw, in their order; what a step leaves for the next
    // travels in a DrawValues.
    struct DrawValues;
    void drawInstance(float alpha, bool destinationAlpha);
    // False when the part draws nothing more: an ordinary part in the mask
    // pass. Without masksShown a mask draws as an ordinary part.
    bool setStencilAndColourMask(DrawValues& d, bool maskPass, bool masksShown);
    void drawEffect(bool destinationAlpha);
    // The cell's texture and the program, or no texture without a cell.
    void bindTexture(DrawValues& d);
    void setUvTransform(const MoCell& drawnCell) const;
    void setTextureCoordinates(DrawValues& d);
    void setBlendFunction(DrawValues& d);
    void applyPartsColour(DrawValues& d, bool pcolTrack);
    void applyColourBlend(DrawValues& d);
    void setArraysAndDrawMatrix();
    bool drawsMesh(const DrawValues& d) const;
    // The shader arguments of the vertices and the uniforms.
    void useProgram(DrawValues& d);
    void drawGeometry(const DrawValues& d);
    void finishDraw(const DrawValues& d);

    // Copies of the keys of the setup and the own part animation.
    MoKeyCache setupKeys_;
    MoKeyCache ownKeys_;
};

// A free-standing root under which a group decoder places an added
// animation: its own plain part, positioned by its position alone.
class MoRootPartState : public MoPartState {
public:
    MoRootPartState();
    void update() override;
    void draw(float, bool, bool) override {}
    ~MoRootPartState() override;
    void updateMatrix() override;
    void updateVertices() override {}

    std::int32_t startFrameOffset = 0;
    bool playFlag = true;

private:
    std::unique_ptr<MoPart> ownPart;
};

// The next seed of the process-wide generator that effect parts draw from.
std::uint32_t MoNextEffectSeed();

// False without state, decoder or animation; else the animation's setup flag.
bool isSetupMode(const MoPartState* state);

// The settings of the current project, null without one.
const MoProjectSettings* MoPlaybackProjectSettings();

// Frames between two frames of the player's decoder; a step backward while
// playing counts as a wrap through the end of the animation.
float GetFrameDiff(const MoAnimeDecoder* decoder, float previous, float current);

// The frame of the referenced animation an instance key shows at a time of
// its owner's timeline, or -1 before the key or for an empty label range.
int getInstancePlayTime(int time, const MoInstanceAttr& value, const MoAnime* anime, const MoAnime* ref,
                        bool* pastEnd = nullptr, float* fraction = nullptr);
// The last timeline frame an instance key covers (100000 for endless).
float getInstanceEndtime(const MoInstanceAttr& value, const MoAnime* ref);
