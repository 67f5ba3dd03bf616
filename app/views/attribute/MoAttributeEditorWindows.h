#pragma once
// The windows the attribute panel's value button opens for the kinds whose
// values are structures. The main window installs them as it makes the tool
// windows; an entry left empty opens nothing. The modal editors get the
// key's value to edit in place; the panel applies the request afterwards.

#include "platform/rtl/UnicodeString.h"

#include <functional>

class MoAnime;
class MoColorBlendAnime;
class MoEffectAttr;
class MoEffectFile;
class MoInstanceAttr;
class MoPartsColorAnime;
class MoVertexAnime;
struct MoKeyEditRequest;

struct MoAttributeEditorWindows {
    std::function<void(MoPartsColorAnime& value, const MoKeyEditRequest& request)> partsColor;
    std::function<void(MoColorBlendAnime& value, const MoKeyEditRequest& request)> colorBlend;
    std::function<void(MoVertexAnime& value, const MoKeyEditRequest& request)> vertex;
    std::function<void(MoEffectAttr& value, const MoKeyEditRequest& request)> effect;
    std::function<void(MoInstanceAttr& value, MoAnime* source, const MoKeyEditRequest& request)> instance;
    // The tool windows that edit the keys themselves.
    std::function<void()> shader;
    std::function<void()> userData;
    std::function<void()> signal;
    // The effect selector, modal: returns the name chosen (the starting one
    // when nothing else was chosen).
    std::function<UnicodeString(const UnicodeString& current)> effectSelector;
    // Opens the effect in the particle editor.
    std::function<void(MoEffectFile* effect)> openEffect;
};

MoAttributeEditorWindows& MoGetAttributeEditorWindows();
