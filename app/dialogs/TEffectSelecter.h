#pragma once
// The chooser of the effect document an effect part plays: the project's
// effects in a list, the highlighted one previewed, looping, on GL view
// slot 2 beside it. The result is the last effect highlighted (or the
// starting name), whichever way the window is left; a document whose file
// is missing is listed in orange and cannot be chosen. One window for the
// run, shown modally.

#include "app/foundation/MoInstancePointer.h"
#include "app/shell/MoDialog.h"

#include <atomic>
#include <cstdint>
#include <memory>
#include <vector>

class IMoEffectRenderer;
class MoGLImageHost;
class MoPartState;
class TImage;
class TListBox;
class TSplitter;

class TEffectSelecter : public MoDialog {
    MO_DECLARE_CLASS(TEffectSelecter)
public:
    explicit TEffectSelecter(TComponent* owner);
    ~TEffectSelecter() override;

    // Modal at the mouse, kept on the owner's screen; afterwards the
    // instance's selectedName holds the choice.
    static void Open(TCommonCustomForm* owner, const UnicodeString& name);
    // The modal run of Open and its result, for the attribute panel.
    static UnicodeString Choose(const UnicodeString& name);

    UnicodeString selectedName;
    // The names as listed, in list order.
    const std::vector<UnicodeString>& names() const { return names_; }
    // Whether the preview plays (the render thread reads it under the lock).
    bool previewPlaying() const;

    // The one window while it lives, else null.
    static TEffectSelecter* Inst;

    // Form resource fields.
    TListBox* ListBox1 = nullptr;
    TSplitter* Splitter = nullptr;
    TImage* GLDrawer = nullptr;

    void FormShow(TObject* sender);
    void FormClose(TObject* sender, TCloseAction& action);
    void FormKeyDown(TObject* sender, Word& key, char16_t& keyChar, TShiftState shift);
    void ListBox1Change(TObject* sender);
    void ListBox1DblClick(TObject* sender);

    // The view's callbacks (render thread).
    void previewResize(int width, int height);
    void previewDraw();

private:
    UnicodeString initialName_;
    std::vector<UnicodeString> names_;
    std::unique_ptr<MoPartState> partState_;
    std::unique_ptr<MoGLImageHost> viewHost_;
    bool viewCreated_ = false;
    // What the render thread reads; changed under the GL lock only. The
    // renderer lives from each showing to its close.
    std::unique_ptr<IMoEffectRenderer> renderer_;
    std::atomic<int> viewWidth_{0}, viewHeight_{0};
    std::uint32_t lastTick_ = 0;
    bool firstFrame_ = true;
    // Last: the window leaves its global before the rest of it goes.
    MoInstancePointer<TEffectSelecter> instance_;
};
