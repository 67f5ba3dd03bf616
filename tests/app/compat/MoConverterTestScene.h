#pragma once
// The edit tests' project with the converter's run prepared on its pack:
// successes logged too, keys put in place without recording, and the
// outcome read back as values by frame.

#include "app/compat/MoDeprecatedFeaturesConverter.h"
#include "app/model/MoColorAnime.h"
#include "app/model/MoLocationString.h"
#include "app/model/MoVertexAnime.h"
#include "app/serialization/MoEnumLabels.h"
#include "app/undo/MoUndoRecording.h"
#include "tests/app/editing/MoEditTestScene.h"
#include "tests/app/foundation/MoLogRecorder.h"
#include "tests/app/foundation/MoTestTexts.h"

#include <map>

class MoConverterScene : public MoEditScene {
protected:
    using Kind = MoAttributeKind;

    void SetUp() override {
        MoEditScene::SetUp();
        initEnumDisplayNames();
        settings.logFailedOnly = false;
        run().load(settings);
        run().animePack = pack;
    }
    void TearDown() override {
        gDeprecatedFeaturesConverterRun = MoDeprecatedFeaturesConverterRun();
        gConvertCellMapList.clear();
        MoEditScene::TearDown();
    }

    static MoDeprecatedFeaturesConverterRun& run() { return gDeprecatedFeaturesConverterRun; }

    // A part below the parent (the root when null), animated in both animations.
    MoPart* part(const UnicodeString& name, MoPart* parent = nullptr) {
        MoUndoRecordingGuard off;
        auto* p = new MoPart();
        p->name = name;
        p->type = MoPartType::normal;
        pack->model->addPart(parent, p, 3);
        for (MoAnime* anime : {setup, walk}) anime->getOrCreatePartAnime(p, -1);
        return p;
    }
    MoPart* root() const { return pack->model->getRootPart(); }

    // Puts a key without recording (in place of one there, as the root's
    // hide key at 0 that every animation has); its value is T.
    template <typename T>
    MoKeyframe* put(MoAnime* anime, MoPart* p, Kind kind, int frame, const T& value,
                    MoInterpolationType ip = MoInterpolationType::none) {
        MoUndoRecordingGuard off;
        anime->getOrCreatePartAnime(p, -1);
        track(anime, p, kind)->removeKeyframe(frame, true);
        auto* key = new MoKeyframe();
        key->time = frame;
        key->ipType = ip;
        key->value = MoKeyValue::create(kind);
        key->value->template set<T>(value);
        track(anime, p, kind)->addKeyframe(key);
        return key;
    }
    // The keys of the track by frame; empty without one.
    template <typename T>
    std::map<int, T> values(MoAnime* anime, MoPart* p, Kind kind) {
        std::map<int, T> out;
        if (MoPartAnime* partAnime = anime->anime(p))
            if (const MoAttribute* t = partAnime->getAttribute(kind))
                for (const auto& [time, key] : t->keyframeDic_) out[time] = key->value->template get<T>();
        return out;
    }
    MoKeyframe* keyAt(MoAnime* anime, MoPart* p, Kind kind, int frame) {
        MoPartAnime* partAnime = anime->anime(p);
        return partAnime ? partAnime->keyframe(kind, frame) : nullptr;
    }
    UnicodeString location(MoAnime* anime, MoPart* p) {
        return MoMakePartAnimeLocationString(anime->anime(p), anime, pack, nullptr);
    }
    // The converter's lines (successes and failures) that contain the text.
    std::vector<UnicodeString> lines(const UnicodeString& text = UnicodeString()) const {
        std::vector<UnicodeString> found;
        for (const auto& [level, line] : log.lines)
            if ((line.Pos(u"[Success]") > 0 || line.Pos(u"[Failure]") > 0) && (text.IsEmpty() || line.Pos(text) > 0))
                found.push_back(line);
        return found;
    }

    MoTestTexts texts;
    MoDeprecatedFeaturesConverterSettings settings;
    MoLogRecorder log;
};

inline MoColorBlendAnime moColorBlend(MoBlendType blend, MoColorBlendTarget target, MoRgba<unsigned char> colour,
                                      float rate = 1.0f) {
    MoColorBlendAnime cb;
    cb.blendType = blend;
    cb.target = target;
    cb.color.rgba = colour;
    cb.color.rate = rate;
    for (MoColorValue& corner : cb.colors) corner = cb.color;
    return cb;
}
