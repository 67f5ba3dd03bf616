#pragma once
// The shader editor: a modeless tool window on the shader key ("SHDR") of
// the current part at the current frame: which loaded shader the part is
// drawn with and its four parameters, each a number box beside a track bar
// fitted to the shader's description. A new shader, a typed value, leaving
// a control and every change of the editing context commit at once; a drag
// commits at most every 100 ms. One window per program, gShaderEditor; the
// controller's shader host while it lives; hidden, never closed.

#include "app/editing/MoControllerHosts.h"
#include "app/editing/hosts/MoToolWindowHost.h"
#include "app/editors/toolwindows/MoToolWindow.h"
#include "app/foundation/MoInstancePointer.h"
#include "app/gl/MoShaderMng.h"
#include "app/model/MoShaderAnime.h"

#include <array>
#include <vector>

class TButton;
class TEdit;
class TGroupBox;
class TLayout;
class TPopupBox;
class TRectangle;
class TText;
class TTimer;
class TTrackBar;

// What the window asks of the shader catalogue; MoShaderMng's by default.
class MoShaderCatalog {
public:
    virtual ~MoShaderCatalog() = default;
    // The offered (not the system) shaders' names, in id order.
    virtual std::vector<UnicodeString> loadedNames() const;
    // Empty texts and null for unknown names and ids.
    virtual UnicodeString idFromName(const UnicodeString& name) const;
    virtual UnicodeString nameOf(const UnicodeString& id) const;
    virtual const MoShader::Info* info(const UnicodeString& id) const;
    virtual bool needsUpdate() const;
    virtual void reload();
};

class TMoShaderEditor : public MoToolWindow, public MoToolWindowHost {
    MO_DECLARE_CLASS(TMoShaderEditor)
public:
    explicit TMoShaderEditor(TComponent* owner);
    ~TMoShaderEditor() override;

    // ---- MoToolWindowHost
    void onChangeProject(MoProject* project) override { OnChangeProject(project); }
    void onChangeAnimation(MoAnime* anime) override { OnChangeAnimation(anime); }
    void onChangePart(MoPart* part) override { OnChangePart(part); }
    void onChangeTime(int frame) override { OnChangeTime(frame); }
    void onUpdate() override { OnUpdate(); }

    // Null: the shader manager. The catalogue outlives its use.
    void setCatalog(MoShaderCatalog* catalog);
    void rebuild();
    // The controls from the key at the current frame.
    void update() override;
    void changeValue();
    // Commits once the timer runs out (100 ms after the first edit).
    void changeValueDelay();

    // ---- handlers
    void FormCreate(TObject* sender);
    void ShaderIdPopupBoxChange(TObject* sender);
    void ParamNumberBoxChange(TObject* sender);
    void ParamTrackBarChange(TObject* sender);
    void ParamMouseWheel(TObject* sender, TShiftState shift, int wheelDelta, bool& handled);
    void ParamExit(TObject* sender);
    void ButtonResetClick(TObject* sender);
    void ButtonReloadClick(TObject* sender);
    void Timer1Timer(TObject* sender);

    const MoShaderAnime& value() const { return value_; }
    bool pending() const { return pending_; }
    // The choices: an empty entry (no shader), then the loaded shaders.
    std::vector<UnicodeString> choices() const;

    // ---- form resource fields
    TRectangle* Background = nullptr;
    TGroupBox* GroupBox1 = nullptr;
    TText* ShaderIdText = nullptr;
    TPopupBox* ShaderIdPopupBox = nullptr;
    TButton* ButtonReload = nullptr;
    TGroupBox* GroupBox2 = nullptr;
    std::array<TText*, 4> paramTexts{};
    std::array<TEdit*, 4> paramBoxes{};
    std::array<TTrackBar*, 4> paramTrackBars{};
    TButton* ButtonReset = nullptr;
    TTimer* Timer1 = nullptr;

protected:
    void OnBeforeChange() override { changeValue(); }
    // Refills the shader choices.
    void projectChanged() override;

private:
    // Fits the four rows to a description (null: none).
    void ApplyShaderInfo(const MoShader::Info* info);
    // The row (0 to 3) of a number box or track bar, -1 for another control.
    int rowOf(TObject* sender) const;
    // Clamps the row's parameter to its track bar and moves the bar to it.
    void moveTrackBar(int row);
    void fillChoices();

    MoShaderCatalog builtIn_;
    MoShaderCatalog* catalog_ = &builtIn_;
    MoShaderAnime value_;
    bool updating_ = false;
    bool pending_ = false;
    // Last: the window leaves its global and its slot before the rest of it goes.
    MoInstancePointer<TMoShaderEditor> instance_;
    MoHostRegistration<&MoControllerHosts::shaderEditor> hostRegistration_;
};

// The window from its construction to its destruction, else null.
extern TMoShaderEditor* gShaderEditor;
