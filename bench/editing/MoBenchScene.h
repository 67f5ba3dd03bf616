/*
 * Builds an animation project and wires it into the editor's globals, so that a benchmark can run
 * edit operations or commands on it without a real timeline window. The constructor points
 * gOptions, the controller hosts and gController at the scene's own objects, fills the pack, and
 * then turns undo recording on; the destructor takes those pointers back. The timeline class
 * answers from plain public fields, which a benchmark sets to choose the selection. As the globals
 * hold one scene at a time, a scene must be destroyed before the next is built.
 */
#pragma once
// A current project in memory with one animation pack: a setup animation and
// "walk" animating a chain of generated parts with keys on every tenth
// frame, a timeline that holds a key selection, and undo recording on.

#include "app/editing/MoController.h"
#include "app/editing/MoControllerHosts.h"
#include "app/editing/MoEditOperations.h"
#include "app/editing/hosts/MoTimelineHost.h"
#include "app/foundation/MoClipboard.h"
#include "app/globalundo/MoGlobalUndoBuffer.h"
#include "app/model/MoAnime.h"
#include "app/model/MoAnimePack.h"
#include "app/model/MoAttribute.h"
#include "app/model/MoKeyValue.h"
#include "app/model/MoKeyframe.h"
#include "app/model/MoModel.h"
#include "app/model/MoPart.h"
#include "app/model/MoPartAnime.h"
#include "app/project/MoProject.h"
#include "app/settings/MoOptions.h"
#include "tests/app/foundation/MoTestClipboardBlock.h"

#include <string>
#include <vector>

class MoBenchTimeline : public MoTimelineHost {
public:
    int currentFrame() const override { return frame; }
    int frameCount() const override { return count; }
    void getSelectedPartKeys(MoFrameControlSelection::PartKeySet& out) const override { out = partKeys; }
    void getTreeParts(std::vector<MoPart*>& out) const override { out = rows; }
    void getDisplayedParts(std::vector<MoPart*>& out) const override { out = displayed; }
    bool isPartRowSelected(const MoPart* part) const override {
        for (const MoPart* row : rows)
            if (row == part) return true;
        return false;
    }
    // Accepts the new selection but drops it, so partKeys keeps what the benchmark set through all
    // iterations.
    bool setFrameControlSelection(const MoFrameControlSelection&) override { return true; }

    int frame = 0;
    int count = 0;
    MoFrameControlSelection::PartKeySet partKeys;
    std::vector<MoPart*> rows;
    std::vector<MoPart*> displayed;
};

class MoBenchScene {
public:
    explicit MoBenchScene(int partCount, int frameCount = 100) {
        gOptions = &options;
        MoGetControllerHosts().timeline = &timeline;
        project = new MoProject();
        gController.project = project;
        pack = new MoAnimePack();
        pack->name = u"bench";
        pack->path = u"bench.moae";
        project->addAnimePack(pack);
        {
            // Keeps the building of the scene out of the undo history, so an undo in a benchmark
            // meets the benchmark's own edits. The block ends the guard before recording is turned
            // on below.
            MoUndoRecordingGuard recordingOff;
            setup = pack->createAnime(u"Setup", true, true);
            walk = pack->createAnime(u"walk", true, false);
            walk->settings.frameCount = frameCount;
            walk->settings.endFrame = frameCount - 1;
            MoPart* parent = nullptr;
            for (int i = 0; i < partCount; ++i) {
                auto* part = new MoPart();
                part->name = UnicodeString("part" + std::to_string(i));
                part->type = MoPartType::normal;
                pack->model->addPart(parent, part, parent ? 3 : -1);
                parts.push_back(part);
                // Chains are ten parts deep: part9 closes the first and part10 starts the next
                // with no parent, so 1000 parts give 100 chains.
                if (i % 10 == 9) parent = nullptr;
                else parent = part;
                setup->getOrCreatePartAnime(part, -1);
                MoPartAnime* partAnime = walk->getOrCreatePartAnime(part, -1);
                for (MoAttributeKind kind : {MoAttributeKind::POSX, MoAttributeKind::POSY, MoAttributeKind::ROTZ}) {
                    MoAttribute*& track = partAnime->attrKeyListDic_[kind];
                    if (!track) track = new MoAttribute(kind, partAnime);
                    // With 100 frames the keys fall on 0, 10 and so on up to 90: ten a track,
                    // thirty a part.
                    for (int frame = 0; frame < frameCount; frame += 10) {
                        auto* key = new MoKeyframe();
                        key->time = frame;
                        key->value = MoKeyValue::create(kind);
                        key->value->set<float>(static_cast<float>(frame + i));
                        track->addKeyframe(key);
                    }
                }
            }
        }
        project->currentAnime_ = walk;
        // Needs a partCount of at least one, as front() on an empty vector is undefined.
        project->currentPart_ = parts.front();
        timeline.count = frameCount;
        timeline.displayed = parts;
        MoEditOperations::setUndoRecording(true);
    }
    ~MoBenchScene() {
        MoClipboard::instance().clear();
        gController.project = nullptr;
        delete project;
        MoGetControllerHosts() = MoControllerHosts();
        gOptions = nullptr;
    }
    MoBenchScene(const MoBenchScene&) = delete;
    MoBenchScene& operator=(const MoBenchScene&) = delete;

    // Every part at the frame.
    MoFrameControlSelection::PartKeySet column(int frame) const {
        // The frame is not compared with the keys: column(5) also gives a pair for each part,
        // although walk has no key there.
        MoFrameControlSelection::PartKeySet keys;
        for (MoPart* part : parts) keys.insert({part, frame});
        return keys;
    }

    // Declared first and so destroyed last, after the destructor body has cleared the clipboard.
    MoTestClipboardBlock clipboardBlock_{"MoBench"};
    MoOptions options;
    MoBenchTimeline timeline;
    MoGlobalUndoBuffer undoOrder{0};
    MoProject* project = nullptr;
    MoAnimePack* pack = nullptr;
    MoAnime* setup = nullptr;
    MoAnime* walk = nullptr;
    std::vector<MoPart*> parts;
};
