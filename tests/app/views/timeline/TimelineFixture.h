#pragma once
// A small pack for the timeline's tests and its panel: nested parts of
// several kinds (hidden, locked, an instance, unfolded attribute lines),
// keys of each interpolation, HIDE keys and a setup animation, made
// current in a project of its own.

#include "app/views/timeline/TFrameControlFloating.h"

#include <memory>
#include <vector>

class MoAnime;
class MoAnimePack;
class MoPart;
class MoPartAnime;
class MoProject;
class MoOptions;
class MoTestTexts;
class TBitmap;
class TForm;

class TimelineFixture {
public:
    static constexpr int kFrames = 30;

    // Loads the English texts, starts the GUI shell on a main form (colours
    // and cursors of the GUI XML), makes the pack current and the panel,
    // sized to its designed 1057 x 808 and shown the pack's animation.
    TimelineFixture();
    ~TimelineFixture();
    TimelineFixture(const TimelineFixture&) = delete;
    TimelineFixture& operator=(const TimelineFixture&) = delete;

    // A key of the kind at the frame; HIDE keys carry the value.
    static void addKey(MoPartAnime* partAnime, MoAttributeKind kind, int frame,
                       MoInterpolationType interpolation = MoInterpolationType::linear, bool hidden = false);
    FrameControlRow& row(MoPart* part) const;
    // Paints the chart surface (back buffer and overlays) into a bitmap of
    // the chart's size.
    std::unique_ptr<TBitmap> paintChart() const;
    std::unique_ptr<TBitmap> paintTree() const;
    // Shows the panel and makes the application active (menus pop up only
    // then).
    void showActive();
    // The painters' view of a panel showing attribute lines, nothing active.
    static FrameControlPaintContext plainContext();

    // Commands the shell handed its dispatcher.
    std::vector<UnicodeString> dispatched;
    std::unique_ptr<MoOptions> options;
    std::unique_ptr<MoTestTexts> texts;
    TForm* mainForm = nullptr;
    MoProject* project = nullptr;   // owns the pack
    MoAnimePack* pack = nullptr;
    MoAnime* anime = nullptr;
    MoAnime* setup = nullptr;
    MoPart* root = nullptr;
    MoPart* body = nullptr;     // HIDE true at 10, false at 20; POSX linear, bezier, none; unfolded
    MoPart* arm = nullptr;      // hidden; POSX linear keys, the last at 15
    MoPart* hand = nullptr;     // locked; one key without interpolation
    MoPart* finger = nullptr;   // below hand
    MoPart* head = nullptr;     // shown from 0; USER and POSX at 4
    MoPart* legs = nullptr;     // setup POSX and SCLX; its own POSX from 5
    MoPart* shadow = nullptr;   // instance of a missing animation
    MoPart* holder = nullptr;   // null part with a CELL track it cannot take
    TFrameControlFloating* panel = nullptr;
};
