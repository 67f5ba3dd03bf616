/*
 * Turns names and values read from a UI resource into live objects: one table maps class names to
 * factories, another maps a class and property path to a setter. MoCreateObject and MoFindProperty
 * first make sure the standard classes are registered, then look in those tables. A found setter
 * receives the object, the parsed value and a context, checks the value with a MoRes... converter
 * and calls the object's own method. Converters report a bad value by throwing through MoResFail
 * with source and line. A few setters hand their final step to ctx.defer, because it depends on
 * other objects.
 */
#include "platform/ui/ClassRegistry.h"

#include "platform/rtl/SysUtils.h"
#include "platform/ui/Colors.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Edit.h"
#include "platform/ui/ListBox.h"
#include "platform/ui/Media.h"
#include "platform/ui/Menus.h"
#include "platform/ui/StyleBook.h"
#include "platform/ui/TabControl.h"
#include "platform/ui/Timer.h"

#include <climits>
#include <cmath>
#include <map>
#include <mutex>

namespace {
// What the class table holds under one name. The meta class is kept as a plain pointer, so it has
// to outlive the table; the factory is the part that MoCreateObject runs with the owner.
struct ClassEntry {
    const TMetaClass* cls;
    TMoFactory factory;
};

// The map is a local static, built the first time it is asked for. A registration made from
// another file's static initialiser therefore finds a constructed map, which a plain global here
// could not promise.
std::map<UnicodeString, ClassEntry>& classes() {
    static std::map<UnicodeString, ClassEntry> map;
    return map;
}

// Key: class name + "." + lower-case path.
std::map<std::string, TMoPropertySetter>& properties() {
    // Built on first use like the class table. Entries of a std::map stay where they are when
    // others are inserted, and MoFindProperty relies on that when it hands out the address of a
    // setter.
    static std::map<std::string, TMoPropertySetter> map;
    return map;
}

// Only the path is lowered, so property names match in any case while the class part keeps its
// spelling. For a class named TControl, the path "Position.X" becomes "TControl.position.x".
// Registration and lookup must both build their keys here, or the lookup misses.
std::string key(const TMetaClass* cls, const UnicodeString& path) {
    return std::string(cls->name) + "." + LowerCase(path).ToUtf8();
}
}  // namespace

// Stores the factory under the class's own name. A second registration with the same name replaces
// the first without an error.
void MoRegisterClass(const TMetaClass* cls, TMoFactory factory) {
    classes()[UnicodeString(cls->name)] = {cls, std::move(factory)};
}

// The path is registered for this one class only; descendants reach it through the parent walk in
// MoFindProperty. The last registration for the same class and path wins, and paths that differ
// only in case count as the same.
void MoRegisterProperty(const TMetaClass* cls, const UnicodeString& path, TMoPropertySetter setter) {
    properties()[key(cls, path)] = std::move(setter);
}

// Returns null for a name that has no factory, so the caller decides how to report it. The
// standard classes are registered first, which lets this be the very first call into the registry.
TFmxObject* MoCreateObject(const UnicodeString& className, TComponent* owner) {
    MoRegisterStandardClasses();
    auto it = classes().find(className);
    return it == classes().end() ? nullptr : it->second.factory(owner);
}

// Searches from the class itself up through its parents and stops at the first match, so a setter
// on a derived class hides one with the same path on an ancestor. Returns null when the whole
// chain has none. The pointer leads into the table: registering the same class and path again
// changes the setter behind it.
const TMoPropertySetter* MoFindProperty(const TMetaClass* cls, const UnicodeString& path) {
    MoRegisterStandardClasses();
    // The key is built anew for each ancestor because the class name is part of it. A null cls
    // skips the loop and ends in the null result.
    for (const TMetaClass* c = cls; c; c = c->parent) {
        auto it = properties().find(key(c, path));
        if (it != properties().end())
            return &it->second;
    }
    return nullptr;
}

// The one exit for bad values: it always throws, with a message such as "main.res(12): expected a
// number, found ...". Converters that return a value end with this call and have no return after
// it, so it must never come back to its caller.
void MoResFail(const TMoPropertyContext& ctx, const UnicodeString& what) {
    throw EParserError(ctx.source + u"(" + IntToStr(ctx.line) + u"): " + what);
}

// Takes a number only; a quoted "12" is a string and fails. The value is narrowed to float, so
// digits beyond float precision are lost.
float MoResFloat(const TResValue& v, const TMoPropertyContext& ctx) {
    if (v.kind != TResValue::Kind::Number)
        MoResFail(ctx, u"expected a number, found " + v.Describe());
    return float(v.number);
}

// Accepts a number only when it is whole and fits an int: 3 passes, 2.5 fails because trunc gives
// 2, and 3000000000 fails the range test. The range test is written as a negated "inside" check so
// that a NaN, for which every comparison is false, is refused too.
int MoResInt(const TResValue& v, const TMoPropertyContext& ctx) {
    // Compared before the cast: a number past the int range has no int.
    if (v.kind != TResValue::Kind::Number || !(v.number >= INT_MIN && v.number <= INT_MAX) ||
        v.number != std::trunc(v.number))
        MoResFail(ctx, u"expected a whole number, found " + v.Describe());
    return int(v.number);
}

// Only the bare words true and false count. The numbers 0 and 1 and a quoted "true" have another
// kind and end in the failure.
bool MoResBool(const TResValue& v, const TMoPropertyContext& ctx) {
    if (v.kind == TResValue::Kind::Ident && (v.text == u"true" || v.text == u"false"))
        return v.text == u"true";
    MoResFail(ctx, u"expected true or false, found " + v.Describe());
}

// Requires the quoted form, so a bare word is refused even where a text is wanted. An empty quoted
// text passes; any limit on the content is left to the setter.
UnicodeString MoResText(const TResValue& v, const TMoPropertyContext& ctx) {
    if (v.kind != TResValue::Kind::String)
        MoResFail(ctx, u"expected a text in quotes, found " + v.Describe());
    return v.text;
}

// A colour value is returned as it is, and a bare word is looked up in the table of names. An
// unknown name falls out of the block and ends in the same failure as a value of the wrong kind.
TAlphaColor MoResColor(const TResValue& v, const TMoPropertyContext& ctx) {
    if (v.kind == TResValue::Kind::Color)
        return v.color;
    if (v.kind == TResValue::Kind::Ident) {
        // Built once, on the first named colour, and shared by later calls. A name added here
        // works at once for each property that converts through MoResColor.
        static const std::map<UnicodeString, TAlphaColor> named{
            {u"Null", TAlphaColors::Null},   {u"Black", TAlphaColors::Black},     {u"White", TAlphaColors::White},
            {u"Red", TAlphaColors::Red},     {u"Lime", TAlphaColors::Lime},       {u"Green", TAlphaColors::Green},
            {u"Blue", TAlphaColors::Blue},   {u"Yellow", TAlphaColors::Yellow},   {u"Gray", TAlphaColors::Gray},
            {u"Silver", 0xFFC0C0C0},         {u"Orange", TAlphaColors::Orange},   {u"Cyan", TAlphaColors::Cyan},
            {u"Magenta", TAlphaColors::Magenta}, {u"Darkgray", TAlphaColors::Darkgray},
            {u"Lightgray", TAlphaColors::Lightgray}};
        if (auto it = named.find(v.text); it != named.end())
            return it->second;
    }
    MoResFail(ctx, u"expected a colour (#AARRGGBB), found " + v.Describe());
}

// Returns the position of the word in names, counted from 0, and callers cast that position
// straight to their enum. The list must therefore follow the enumerators in order and without
// gaps: with the names Center, Leading, Trailing, the word Leading gives 1. Inserting or swapping
// a name shifts the meaning of those after it, and the compiler will not notice.
int MoResEnum(const TResValue& v, const TMoPropertyContext& ctx, std::initializer_list<const char16_t*> names) {
    if (v.kind == TResValue::Kind::Ident) {
        int i = 0;
        for (const char16_t* n : names) {
            if (v.text == n)
                return i;
            ++i;
        }
    }
    // Reached when the value is no bare word or matches no name. The message lists the accepted
    // words, for instance "expected one of Center, Leading, Trailing".
    UnicodeString allowed;
    for (const char16_t* n : names) allowed += (allowed.IsEmpty() ? u"" : u", ") + UnicodeString(n);
    MoResFail(ctx, u"expected one of " + allowed + u", found " + v.Describe());
}

// Combines the named members of a set into one bit mask. Each name carries its own bit, so unlike
// in MoResEnum the order of the list does not matter. An empty set gives 0, and a member written
// twice changes nothing because the bits are or-ed: [akLeft, akTop, akLeft] gives akLeft | akTop.
int MoResSet(const TResValue& v, const TMoPropertyContext& ctx, std::initializer_list<std::pair<const char16_t*, int>> names) {
    if (v.kind != TResValue::Kind::Set)
        MoResFail(ctx, u"expected a set [a, b], found " + v.Describe());
    int bits = 0;
    for (const TResValue& item : v.items) {
        bool found = false;
        for (auto [n, bit] : names)
            if (item.text == n) {
                bits |= bit;
                found = true;
            }
        // One unknown member rejects the whole set, so a misspelled name is reported instead of
        // being dropped from the mask.
        if (!found)
            MoResFail(ctx, u"unknown set member " + item.text);
    }
    return bits;
}

namespace {

// Registers a setter whose body sees the object as c, the value as v and the context as ctx. The
// cast to T is unchecked and holds because MoFindProperty offers the setter only to T and classes
// that have T among their parents. The lambda captures nothing, so a body cannot use local
// variables of the function around it. Braces do not shield commas from the preprocessor: a comma
// in the body must stand inside parentheses, or it splits the macro argument.
#define MO_PROP(T, path, body) \
    MoRegisterProperty(T::StaticClass(), path, [](TFmxObject* object, const TResValue& v, const TMoPropertyContext& ctx) { \
        [[maybe_unused]] auto* c = static_cast<T*>(object);                                                          \
        body;                                                                                                         \
    })

// Passed to MoResEnum, so the order must match TAlignLayout: Client stands tenth and gives 9. The
// list lives at namespace scope, where its array lasts for the whole run and lambdas without
// captures can use it.
const std::initializer_list<const char16_t*> kAlign{
    u"None", u"Top", u"Left", u"Right", u"Bottom", u"MostTop", u"MostBottom", u"MostLeft", u"MostRight", u"Client",
    u"Contents", u"Center", u"VertCenter", u"HorzCenter", u"Horizontal", u"Vertical", u"Scale", u"Fit", u"FitLeft",
    u"FitRight"};
// Shared by the horizontal and vertical alignment properties, both of which cast the position to
// TTextAlign: Center is 0, Leading 1, Trailing 2.
const std::initializer_list<const char16_t*> kTextAlign{u"Center", u"Leading", u"Trailing"};

// Cursors are found through a map from word to constant instead of by position, so the constants
// need not be consecutive or start at 0. A number is not accepted as a cursor, unlike in
// modalResultOf.
TCursor cursorOf(const TResValue& v, const TMoPropertyContext& ctx) {
    static const std::map<UnicodeString, TCursor> names{
        {u"crDefault", crDefault}, {u"crArrow", crArrow}, {u"crCross", crCross}, {u"crIBeam", crIBeam},
        {u"crSizeNESW", crSizeNESW}, {u"crSizeNS", crSizeNS}, {u"crSizeNWSE", crSizeNWSE}, {u"crSizeWE", crSizeWE},
        {u"crUpArrow", crUpArrow}, {u"crHourGlass", crHourGlass}, {u"crDrag", crDrag}, {u"crNoDrop", crNoDrop},
        {u"crHSplit", crHSplit}, {u"crVSplit", crVSplit}, {u"crNo", crNo}, {u"crAppStart", crAppStart},
        {u"crHelp", crHelp}, {u"crHandPoint", crHandPoint}, {u"crSizeAll", crSizeAll}, {u"crNone", crNone}};
    if (v.kind == TResValue::Kind::Ident)
        if (auto it = names.find(v.text); it != names.end())
            return it->second;
    MoResFail(ctx, u"unknown cursor " + v.Describe());
}

// Accepts either a whole number, which may be a result with no name here, or one of the words. The
// position of a word is returned directly as the result, so the list has to follow the numeric
// values of the mr constants: mrCancel is third and gives 2.
TModalResult modalResultOf(const TResValue& v, const TMoPropertyContext& ctx) {
    if (v.kind == TResValue::Kind::Number)
        return MoResInt(v, ctx);
    return MoResEnum(v, ctx, {u"mrNone", u"mrOk", u"mrCancel", u"mrAbort", u"mrRetry", u"mrIgnore", u"mrYes", u"mrNo",
                              u"mrClose", u"mrHelp", u"mrTryAgain", u"mrContinue", u"mrAll", u"mrNoToAll", u"mrYesToAll"});
}

// Converts a list whose items must all be quoted texts; one item of another kind fails the whole
// list. An empty list gives an empty vector. A single quoted text without the brackets is not a
// list and is refused.
std::vector<UnicodeString> textList(const TResValue& v, const TMoPropertyContext& ctx) {
    if (v.kind != TResValue::Kind::List)
        MoResFail(ctx, u"expected a list of texts (\"a\" \"b\")");
    std::vector<UnicodeString> out;
    for (const TResValue& item : v.items) out.push_back(MoResText(item, ctx));
    return out;
}

// Replaces the content: the old strings are cleared before the new ones are added in the order of
// the list. The update bracket groups the clearing and the adding into one change.
void setStrings(TStrings* strings, const TResValue& v, const TMoPropertyContext& ctx) {
    strings->BeginUpdate();
    strings->Clear();
    for (const UnicodeString& s : textList(v, ctx)) strings->Add(s);
    strings->EndUpdate();
}

// A bitmap from an image file: a path relative to the resources, or absolute.
void loadBitmap(TBitmap* bitmap, const TResValue& v, const TMoPropertyContext& ctx) {
    // Converted outside the try block, so a value that is no text keeps its own message and is not
    // reported as an image that failed to load. The text "img/a.png" is read from the resource
    // directory, while one that begins with a slash is used as it stands.
    UnicodeString name = MoResText(v, ctx);
    try {
        MoBitmapFiles::LoadFromFile(*bitmap, name.StartsWith(u"/") ? name : MoUiResourceDir() + u"/" + name);
    } catch (const Exception&) {
        // Replaces the loader's error with one that carries the source, the line and the name as
        // written in the resource.
        MoResFail(ctx, u"cannot load the image " + name);
    }
}

// Registers the brush properties of a class under a prefix, for example "Fill.Color" and
// "Fill.Kind". The getter is copied into each setter and runs when a property is set, not now, so
// it must work for any object of cls and yield its brush at that time.
void registerBrush(const TMetaClass* cls, const UnicodeString& prefix, std::function<TBrush*(TFmxObject*)> get) {
    MoRegisterProperty(cls, prefix + u".Color", [get](TFmxObject* o, const TResValue& v, const TMoPropertyContext& ctx) {
        get(o)->SetColor(MoResColor(v, ctx));
    });
    // The words stand in the order of TBrushKind, whose value is made from their position:
    // Gradient is 2.
    MoRegisterProperty(cls, prefix + u".Kind", [get](TFmxObject* o, const TResValue& v, const TMoPropertyContext& ctx) {
        get(o)->SetKind(TBrushKind(MoResEnum(v, ctx, {u"None", u"Solid", u"Gradient", u"Bitmap", u"Resource"})));
    });
    // Setting the image also switches the kind to Bitmap, so a resource needs no separate Kind
    // property. A Kind set afterwards replaces that choice.
    MoRegisterProperty(cls, prefix + u".Bitmap", [get](TFmxObject* o, const TResValue& v, const TMoPropertyContext& ctx) {
        TBitmap b;
        // Loaded before the brush is touched: if the file cannot be read, this throws and the
        // brush keeps its previous image and kind.
        loadBitmap(&b, v, ctx);
        get(o)->SetBitmap(&b);
        get(o)->SetKind(TBrushKind::Bitmap);
    });
    MoRegisterProperty(cls, prefix + u".WrapMode", [get](TFmxObject* o, const TResValue& v, const TMoPropertyContext& ctx) {
        get(o)->SetWrapMode(TWrapMode(MoResEnum(v, ctx, {u"Tile", u"TileOriginal", u"TileStretch"})));
    });
    // Gradient = (#colour offset #colour offset ...)
    MoRegisterProperty(cls, prefix + u".Gradient", [get](TFmxObject* o, const TResValue& v, const TMoPropertyContext& ctx) {
        // Needs an even number of items and at least four, which makes two stops. The list
        // (#FF000000 0 #FFFFFFFF 1) passes; one pair alone, or a colour without its offset, fails.
        if (v.kind != TResValue::Kind::List || v.items.size() < 4 || v.items.size() % 2)
            MoResFail(ctx, u"a gradient is a list of colour and offset pairs");
        // Works on a local gradient that starts from the present one, so style and direction
        // survive while the points are replaced. Nothing reaches the brush until SetGradient, so a
        // bad item halfway through the list leaves it unchanged.
        TGradient g = get(o)->Gradient();
        g.Points.clear();
        // Steps over the items in pairs, the colour at i and its offset at i + 1. The even count
        // checked above keeps i + 1 inside the list. Points are stored in the order written,
        // without sorting by offset.
        for (std::size_t i = 0; i < v.items.size(); i += 2)
            g.Points.push_back({MoResColor(v.items[i], ctx), MoResFloat(v.items[i + 1], ctx)});
        get(o)->SetGradient(g);
        get(o)->SetKind(TBrushKind::Gradient);
    });
    // Changes only the style and writes the gradient back. The kind is left alone, so this by
    // itself does not ask the brush to paint a gradient; the Gradient property does that.
    MoRegisterProperty(cls, prefix + u".GradientStyle", [get](TFmxObject* o, const TResValue& v, const TMoPropertyContext& ctx) {
        TGradient g = get(o)->Gradient();
        g.Style = TGradientStyle(MoResEnum(v, ctx, {u"Linear", u"Radial"}));
        get(o)->SetGradient(g);
    });
    // GradientDirection = (x0 y0 x1 y1), in the unit square of the area.
    MoRegisterProperty(cls, prefix + u".GradientDirection", [get](TFmxObject* o, const TResValue& v, const TMoPropertyContext& ctx) {
        // Exactly four numbers are needed. The list (0 0 1 0) starts at the point 0,0 and stops at
        // 1,0, which runs along the top edge of the unit square.
        if (v.kind != TResValue::Kind::List || v.items.size() != 4)
            MoResFail(ctx, u"a gradient direction is (x0 y0 x1 y1)");
        TGradient g = get(o)->Gradient();
        g.StartPosition = {MoResFloat(v.items[0], ctx), MoResFloat(v.items[1], ctx)};
        g.StopPosition = {MoResFloat(v.items[2], ctx), MoResFloat(v.items[3], ctx)};
        get(o)->SetGradient(g);
    });
}

// Gives a stroke everything a brush has and then adds the properties of the line itself. Use it in
// place of registerBrush, not after it, for a class's stroke.
void registerStroke(const TMetaClass* cls, const UnicodeString& prefix, std::function<TStrokeBrush*(TFmxObject*)> get) {
    // The wrapper returns the stroke as its base type TBrush, so "Stroke.Color" and
    // "Stroke.Gradient" run through the same setters as those of a fill.
    registerBrush(cls, prefix, [get](TFmxObject* o) -> TBrush* { return get(o); });
    MoRegisterProperty(cls, prefix + u".Thickness", [get](TFmxObject* o, const TResValue& v, const TMoPropertyContext& ctx) {
        get(o)->SetThickness(MoResFloat(v, ctx));
    });
    MoRegisterProperty(cls, prefix + u".Dash", [get](TFmxObject* o, const TResValue& v, const TMoPropertyContext& ctx) {
        get(o)->SetDash(TStrokeDash(MoResEnum(v, ctx, {u"Solid", u"Dash", u"Dot", u"DashDot", u"DashDotDot", u"Custom"})));
    });
    MoRegisterProperty(cls, prefix + u".Cap", [get](TFmxObject* o, const TResValue& v, const TMoPropertyContext& ctx) {
        get(o)->SetCap(TStrokeCap(MoResEnum(v, ctx, {u"Flat", u"Round"})));
    });
    MoRegisterProperty(cls, prefix + u".Join", [get](TFmxObject* o, const TResValue& v, const TMoPropertyContext& ctx) {
        get(o)->SetJoin(TStrokeJoin(MoResEnum(v, ctx, {u"Miter", u"Round", u"Bevel"})));
    });
    // All numbers are converted before the stroke is touched, so a wrong item leaves the old
    // pattern in place. An empty list is accepted and passes on an empty pattern.
    MoRegisterProperty(cls, prefix + u".DashArray", [get](TFmxObject* o, const TResValue& v, const TMoPropertyContext& ctx) {
        if (v.kind != TResValue::Kind::List)
            MoResFail(ctx, u"a dash array is a list of numbers");
        std::vector<float> dashes;
        for (const TResValue& i : v.items) dashes.push_back(MoResFloat(i, ctx));
        get(o)->SetCustomDash(dashes, 0);
    });
}

// The prefix comes without a final dot, since each path adds its own: "TextSettings.Font" leads to
// "TextSettings.Font.Size". Style is a set, so [Bold, Italic] sets both bits and [] clears the
// style.
void registerFont(const TMetaClass* cls, const UnicodeString& prefix, std::function<TFont*(TFmxObject*)> get) {
    MoRegisterProperty(cls, prefix + u".Size", [get](TFmxObject* o, const TResValue& v, const TMoPropertyContext& ctx) {
        get(o)->SetSize(MoResFloat(v, ctx));
    });
    MoRegisterProperty(cls, prefix + u".Family", [get](TFmxObject* o, const TResValue& v, const TMoPropertyContext& ctx) {
        get(o)->SetFamily(MoResText(v, ctx));
    });
    MoRegisterProperty(cls, prefix + u".Style", [get](TFmxObject* o, const TResValue& v, const TMoPropertyContext& ctx) {
        get(o)->SetStyle(MoResSet(v, ctx, {{u"Bold", fsBold}, {u"Italic", fsItalic}, {u"Underline", fsUnderline},
                                           {u"StrikeOut", fsStrikeOut}}));
    });
}

// Text settings under "TextSettings." and their short names.
void registerTextSettings(const TMetaClass* cls, std::function<TTextSettings*(TFmxObject*)> get,
                          std::function<void(TFmxObject*, TAlphaColor)> setColor) {
    // Runs twice, once with the long prefix and once with an empty one, so "TextSettings.WordWrap"
    // and "WordWrap" reach the same setting. That makes eight properties under two names each,
    // sixteen entries per class.
    for (UnicodeString prefix : {UnicodeString(u"TextSettings."), UnicodeString()}) {
        registerFont(cls, prefix + u"Font", [get](TFmxObject* o) { return get(o)->Font(); });
        // The colour goes through the setColor function of the caller and not through the settings
        // object, so each control type applies it with its own method. TText passes SetColor here,
        // the other callers SetFontColor.
        MoRegisterProperty(cls, prefix + u"FontColor", [setColor](TFmxObject* o, const TResValue& v, const TMoPropertyContext& ctx) {
            setColor(o, MoResColor(v, ctx));
        });
        // The two spellings differ here by more than the prefix: "TextSettings.HorzAlign" is the
        // long name and "TextAlign" the short one. The vertical pair below follows the same
        // pattern with "VertAlign" and "VertTextAlign".
        MoRegisterProperty(cls, prefix + (prefix.IsEmpty() ? u"TextAlign" : u"HorzAlign"),
                           [get](TFmxObject* o, const TResValue& v, const TMoPropertyContext& ctx) {
                               get(o)->SetHorzAlign(TTextAlign(MoResEnum(v, ctx, kTextAlign)));
                           });
        MoRegisterProperty(cls, prefix + (prefix.IsEmpty() ? u"VertTextAlign" : u"VertAlign"),
                           [get](TFmxObject* o, const TResValue& v, const TMoPropertyContext& ctx) {
                               get(o)->SetVertAlign(TTextAlign(MoResEnum(v, ctx, kTextAlign)));
                           });
        MoRegisterProperty(cls, prefix + u"WordWrap", [get](TFmxObject* o, const TResValue& v, const TMoPropertyContext& ctx) {
            get(o)->SetWordWrap(MoResBool(v, ctx));
        });
        MoRegisterProperty(cls, prefix + u"Trimming", [get](TFmxObject* o, const TResValue& v, const TMoPropertyContext& ctx) {
            get(o)->SetTrimming(TTextTrimming(MoResEnum(v, ctx, {u"None", u"Character", u"Word"})));
        });
    }
}

// Registers what objects and controls have in common. The entries belong to TFmxObject, TControl
// and TStyledControl, and a more specific class finds them through its parents unless it registers
// the same path itself.
void registerControl() {
    MO_PROP(TFmxObject, u"Tag", c->SetTag(MoResInt(v, ctx)));
    MO_PROP(TFmxObject, u"TagString", c->SetTagString(MoResText(v, ctx)));
    MO_PROP(TFmxObject, u"TagFloat", c->SetTagFloat(MoResFloat(v, ctx)));
    MO_PROP(TFmxObject, u"StyleName", c->SetStyleName(MoResText(v, ctx)));

    MO_PROP(TControl, u"Position.X", c->Position()->SetX(MoResFloat(v, ctx)));
    MO_PROP(TControl, u"Position.Y", c->Position()->SetY(MoResFloat(v, ctx)));
    // The pair form of the two entries above. Both numbers are converted before SetPoint is
    // called, so the position changes in one step or, when a number is wrong, not at all.
    MO_PROP(TControl, u"Position", {
        if (v.kind != TResValue::Kind::List || v.items.size() != 2)
            MoResFail(ctx, u"a position is (x y)");
        c->Position()->SetPoint({MoResFloat(v.items[0], ctx), MoResFloat(v.items[1], ctx)});
    });
    MO_PROP(TControl, u"Width", c->SetWidth(MoResFloat(v, ctx)));
    MO_PROP(TControl, u"Height", c->SetHeight(MoResFloat(v, ctx)));
    // A second name for the same setter: "Size.Width" and "Width" both end in SetWidth, and the
    // same holds for the height.
    MO_PROP(TControl, u"Size.Width", c->SetWidth(MoResFloat(v, ctx)));
    MO_PROP(TControl, u"Size.Height", c->SetHeight(MoResFloat(v, ctx)));
    MO_PROP(TControl, u"Size", {
        if (v.kind != TResValue::Kind::List || v.items.size() != 2)
            MoResFail(ctx, u"a size is (width height)");
        c->SetSize(MoResFloat(v.items[0], ctx), MoResFloat(v.items[1], ctx));
    });
    MO_PROP(TControl, u"Align", c->SetAlign(TAlignLayout(MoResEnum(v, ctx, kAlign))));
    MO_PROP(TControl, u"Anchors",
            c->SetAnchors(MoResSet(v, ctx, {{u"akLeft", akLeft}, {u"akTop", akTop}, {u"akRight", akRight}, {u"akBottom", akBottom}})));
    // Produces the eight paths from "Margins.Left" to "Padding.Bottom" with one setter. The number
    // beside each name is the index into the array of sides in that setter, so both must keep the
    // order left, top, right, bottom.
    for (auto [name, side] : {std::pair{u"Left", 0}, {u"Top", 1}, {u"Right", 2}, {u"Bottom", 3}}) {
        for (bool margins : {true, false}) {
            UnicodeString path = UnicodeString(margins ? u"Margins." : u"Padding.") + name;
            MoRegisterProperty(TControl::StaticClass(), path,
                               [side = side, margins](TFmxObject* o, const TResValue& v, const TMoPropertyContext& ctx) {
                                   auto* c = static_cast<TControl*>(o);
                                   TBounds* b = margins ? c->Margins() : c->Padding();
                                   // Reads the whole rectangle, changes one side and writes it
                                   // back, because the others must be kept. From sides 1, 2, 3, 4,
                                   // setting "Margins.Right" to 10 uses index 2 and gives 1, 2,
                                   // 10, 4.
                                   TRectF r = b->Rect();
                                   float* f[] = {&r.Left, &r.Top, &r.Right, &r.Bottom};
                                   *f[side] = MoResFloat(v, ctx);
                                   b->SetRect(r);
                               });
        }
    }
    for (bool margins : {true, false})
        MoRegisterProperty(TControl::StaticClass(), margins ? u"Margins" : u"Padding",
                           [margins](TFmxObject* o, const TResValue& v, const TMoPropertyContext& ctx) {
                               auto* c = static_cast<TControl*>(o);
                               // One number for all sides, or (left top right bottom).
                               TRectF r;
                               // A single number is spread over the four sides: 8 becomes 8, 8, 8,
                               // 8. A list must have exactly four items, so a two-item form is
                               // refused.
                               if (v.kind == TResValue::Kind::Number) {
                                   float a = MoResFloat(v, ctx);
                                   r = {a, a, a, a};
                               } else if (v.kind == TResValue::Kind::List && v.items.size() == 4) {
                                   r = {MoResFloat(v.items[0], ctx), MoResFloat(v.items[1], ctx),
                                        MoResFloat(v.items[2], ctx), MoResFloat(v.items[3], ctx)};
                               } else {
                                   // Always throws, so the rectangle has been filled in by one of
                                   // the two branches above whenever SetRect is reached.
                                   MoResFail(ctx, u"sides are a number or (left top right bottom)");
                               }
                               (margins ? c->Margins() : c->Padding())->SetRect(r);
                           });
    MO_PROP(TControl, u"Visible", c->SetVisible(MoResBool(v, ctx)));
    MO_PROP(TControl, u"Enabled", c->SetEnabled(MoResBool(v, ctx)));
    MO_PROP(TControl, u"Opacity", c->SetOpacity(MoResFloat(v, ctx)));
    MO_PROP(TControl, u"HitTest", c->SetHitTest(MoResBool(v, ctx)));
    MO_PROP(TControl, u"ClipChildren", c->SetClipChildren(MoResBool(v, ctx)));
    MO_PROP(TControl, u"Cursor", c->SetCursor(cursorOf(v, ctx)));
    MO_PROP(TControl, u"Hint", c->SetHint(MoResText(v, ctx)));
    MO_PROP(TControl, u"ShowHint", c->SetShowHint(MoResBool(v, ctx)));
    MO_PROP(TControl, u"CanFocus", c->SetCanFocus(MoResBool(v, ctx)));
    MO_PROP(TControl, u"TabStop", c->SetTabStop(MoResBool(v, ctx)));
    MO_PROP(TControl, u"TabOrder", c->SetTabOrder(MoResInt(v, ctx)));
    MO_PROP(TControl, u"DragMode", c->SetDragMode(TDragMode(MoResEnum(v, ctx, {u"dmManual", u"dmAutomatic"}))));
    // Names another component, which need not exist yet when this property is read. The kind of
    // the value is checked at once, while the lookup waits in the deferred step. That step holds
    // its own copy of the name and the context, since both references belong to this call, and a
    // plain pointer to the control, which must still exist when the step runs.
    MO_PROP(TControl, u"PopupMenu", {
        UnicodeString name = v.text;
        if (v.kind != TResValue::Kind::Ident)
            MoResFail(ctx, u"PopupMenu names a component");
        TMoPropertyContext copy = ctx;
        ctx.defer([c, name, copy] {
            // The cast gives null for a component of another type, so a name that belongs to, say,
            // a button ends in the same failure as a name that is not found. The copied context
            // still carries the line where the property was written.
            auto* menu = dynamic_cast<TPopupMenu*>(copy.form->FindComponent(name));
            if (!menu)
                MoResFail(copy, u"no popup menu named " + name);
            c->SetPopupMenu(menu);
        });
    });
    // Events are registered by member pointer, with no class argument beside it. In C++ the type
    // of such a pointer names the class that declares the member, which can be a base of the class
    // written here.
    MoRegisterEvent(u"OnClick", &TControl::OnClick);
    MoRegisterEvent(u"OnDblClick", &TControl::OnDblClick);
    MoRegisterEvent(u"OnMouseDown", &TControl::OnMouseDown);
    MoRegisterEvent(u"OnMouseMove", &TControl::OnMouseMove);
    MoRegisterEvent(u"OnMouseUp", &TControl::OnMouseUp);
    MoRegisterEvent(u"OnMouseWheel", &TControl::OnMouseWheel);
    MoRegisterEvent(u"OnMouseEnter", &TControl::OnMouseEnter);
    MoRegisterEvent(u"OnMouseLeave", &TControl::OnMouseLeave);
    MoRegisterEvent(u"OnKeyDown", &TControl::OnKeyDown);
    MoRegisterEvent(u"OnKeyUp", &TControl::OnKeyUp);
    MoRegisterEvent(u"OnEnter", &TControl::OnEnter);
    MoRegisterEvent(u"OnExit", &TControl::OnExit);
    MoRegisterEvent(u"OnPaint", &TControl::OnPaint);
    MoRegisterEvent(u"OnPainting", &TControl::OnPainting);
    MoRegisterEvent(u"OnResize", &TControl::OnResize);
    MoRegisterEvent(u"OnResized", &TControl::OnResized);
    MoRegisterEvent(u"OnDragEnter", &TControl::OnDragEnter);
    MoRegisterEvent(u"OnDragOver", &TControl::OnDragOver);
    MoRegisterEvent(u"OnDragDrop", &TControl::OnDragDrop);
    MoRegisterEvent(u"OnDragLeave", &TControl::OnDragLeave);
    MoRegisterEvent(u"OnDragEnd", &TControl::OnDragEnd);
    MoRegisterEvent(u"OnCanResize", &TControl::OnCanResize);

    MO_PROP(TStyledControl, u"StyleLookup", c->SetStyleLookup(MoResText(v, ctx)));
    MoRegisterEvent(u"OnApplyStyleLookup", &TStyledControl::OnApplyStyleLookup);
}

// Registers the properties and events of a form under TCommonCustomForm. Sizes and places go
// through MoResInt, so a form refuses a width of 640.5 that a control would take.
void registerForm() {
    MO_PROP(TCommonCustomForm, u"Caption", c->SetCaption(MoResText(v, ctx)));
    MO_PROP(TCommonCustomForm, u"ClientWidth", c->SetClientWidth(MoResInt(v, ctx)));
    MO_PROP(TCommonCustomForm, u"ClientHeight", c->SetClientHeight(MoResInt(v, ctx)));
    MO_PROP(TCommonCustomForm, u"Left", c->SetLeft(MoResInt(v, ctx)));
    MO_PROP(TCommonCustomForm, u"Top", c->SetTop(MoResInt(v, ctx)));
    MO_PROP(TCommonCustomForm, u"Width", c->SetWidth(MoResInt(v, ctx)));
    MO_PROP(TCommonCustomForm, u"Height", c->SetHeight(MoResInt(v, ctx)));
    MO_PROP(TCommonCustomForm, u"BorderStyle",
            c->SetBorderStyle(TFmxFormBorderStyle(MoResEnum(v, ctx, {u"None", u"Single", u"Sizeable", u"ToolWindow", u"SizeToolWin"}))));
    MO_PROP(TCommonCustomForm, u"BorderIcons",
            c->SetBorderIcons(MoResSet(v, ctx, {{u"biSystemMenu", biSystemMenu}, {u"biMinimize", biMinimize},
                                                {u"biMaximize", biMaximize}, {u"biHelp", biHelp}})));
    // A form's "Position" is a placement word, while a control's is a pair of coordinates. Both
    // can share the name because the class is part of the key.
    MO_PROP(TCommonCustomForm, u"Position",
            c->SetPosition(TFormPosition(MoResEnum(v, ctx, {u"Designed", u"Default", u"DefaultPosOnly", u"DefaultSizeOnly",
                                                            u"ScreenCenter", u"DesktopCenter", u"MainFormCenter",
                                                            u"OwnerFormCenter"}))));
    MO_PROP(TCommonCustomForm, u"FormStyle", c->SetFormStyle(TFormStyle(MoResEnum(v, ctx, {u"Normal", u"Popup", u"StayOnTop"}))));
    MO_PROP(TCommonCustomForm, u"Transparency", c->SetTransparency(MoResBool(v, ctx)));
    registerBrush(TCommonCustomForm::StaticClass(), u"Fill", [](TFmxObject* o) { return static_cast<TCommonCustomForm*>(o)->Fill(); });
    // Takes the same two forms as the padding of a control, one number or four. Single sides such
    // as "Padding.Left" are not registered for forms here.
    MO_PROP(TCommonCustomForm, u"Padding", {
        if (v.kind == TResValue::Kind::Number) {
            float a = MoResFloat(v, ctx);
            c->Padding()->SetRect({a, a, a, a});
        } else if (v.kind == TResValue::Kind::List && v.items.size() == 4) {
            c->Padding()->SetRect({MoResFloat(v.items[0], ctx), MoResFloat(v.items[1], ctx), MoResFloat(v.items[2], ctx),
                                   MoResFloat(v.items[3], ctx)});
        } else {
            MoResFail(ctx, u"sides are a number or (left top right bottom)");
        }
    });
    // Like PopupMenu, this checks the value now and resolves the name in the deferred step, so the
    // style book may be created after this property has been read.
    MO_PROP(TCommonCustomForm, u"StyleBook", {
        if (v.kind != TResValue::Kind::Ident)
            MoResFail(ctx, u"StyleBook names a component");
        UnicodeString name = v.text;
        TMoPropertyContext copy = ctx;
        ctx.defer([c, name, copy] {
            // The form's children are searched first and its components second, so a child wins
            // when both hold a style book of that name. A match of another type gives null and
            // lets the search go on.
            auto* book = dynamic_cast<TStyleBook*>(c->FindChild(name));
            if (!book)
                book = dynamic_cast<TStyleBook*>(c->FindComponent(name));
            if (!book)
                MoResFail(copy, u"no style book named " + name);
            c->SetStyleBook(book);
        });
    });
    MoRegisterEvent(u"OnCreate", &TCommonCustomForm::OnCreate);
    MoRegisterEvent(u"OnDestroy", &TCommonCustomForm::OnDestroy);
    MoRegisterEvent(u"OnShow", &TCommonCustomForm::OnShow);
    MoRegisterEvent(u"OnHide", &TCommonCustomForm::OnHide);
    MoRegisterEvent(u"OnClose", &TCommonCustomForm::OnClose);
    MoRegisterEvent(u"OnCloseQuery", &TCommonCustomForm::OnCloseQuery);
    MoRegisterEvent(u"OnActivate", &TCommonCustomForm::OnActivate);
    MoRegisterEvent(u"OnDeactivate", &TCommonCustomForm::OnDeactivate);
    MoRegisterEvent(u"OnResize", &TCommonCustomForm::OnResize);
    MoRegisterEvent(u"OnKeyDown", &TCommonCustomForm::OnKeyDown);
    MoRegisterEvent(u"OnKeyUp", &TCommonCustomForm::OnKeyUp);
    MoRegisterEvent(u"OnMouseDown", &TCommonCustomForm::OnMouseDown);
    MoRegisterEvent(u"OnMouseMove", &TCommonCustomForm::OnMouseMove);
    MoRegisterEvent(u"OnMouseUp", &TCommonCustomForm::OnMouseUp);
    MoRegisterEvent(u"OnMouseWheel", &TCommonCustomForm::OnMouseWheel);
    MoRegisterEvent(u"OnDragEnter", &TCommonCustomForm::OnDragEnter);
    MoRegisterEvent(u"OnDragOver", &TCommonCustomForm::OnDragOver);
    MoRegisterEvent(u"OnDragDrop", &TCommonCustomForm::OnDragDrop);
    MoRegisterEvent(u"OnDragLeave", &TCommonCustomForm::OnDragLeave);
}

// Covers the shapes along with text, images and layouts. Fill and Stroke are registered once for
// TShape and serve each class that has it among its parents.
void registerShapes() {
    registerBrush(TShape::StaticClass(), u"Fill", [](TFmxObject* o) { return static_cast<TShape*>(o)->Fill(); });
    registerStroke(TShape::StaticClass(), u"Stroke", [](TFmxObject* o) { return static_cast<TShape*>(o)->Stroke(); });
    MO_PROP(TRectangle, u"XRadius", c->SetXRadius(MoResFloat(v, ctx)));
    MO_PROP(TRectangle, u"YRadius", c->SetYRadius(MoResFloat(v, ctx)));
    // Each corner is a separate bit, so [TopLeft, TopRight] selects just those two and [] selects
    // none.
    MO_PROP(TRectangle, u"Corners",
            c->SetCorners(MoResSet(v, ctx, {{u"TopLeft", TCanvas::TopLeft}, {u"TopRight", TCanvas::TopRight},
                                            {u"BottomLeft", TCanvas::BottomLeft}, {u"BottomRight", TCanvas::BottomRight}})));
    MO_PROP(TRectangle, u"CornerType",
            c->SetCornerType(TCanvas::TCornerType(MoResEnum(v, ctx, {u"Round", u"Bevel", u"InnerRound", u"InnerLine"}))));
    MO_PROP(TRectangle, u"Sides",
            c->SetSides(MoResSet(v, ctx, {{u"Top", sdTop}, {u"Left", sdLeft}, {u"Bottom", sdBottom}, {u"Right", sdRight}})));
    MO_PROP(TLine, u"LineType", c->SetLineType(TLineType(MoResEnum(v, ctx, {u"Diagonal", u"Top", u"Left", u"Bottom", u"Right"}))));
    MO_PROP(TText, u"Text", c->SetText(MoResText(v, ctx)));
    MO_PROP(TText, u"AutoSize", c->SetAutoSize(MoResBool(v, ctx)));
    // "Color" ends in the same SetColor as "FontColor" and "TextSettings.FontColor", which are
    // registered below with that method as their colour setter.
    MO_PROP(TText, u"Color", c->SetColor(MoResColor(v, ctx)));
    MO_PROP(TText, u"HorzTextAlign", c->SetHorzTextAlign(TTextAlign(MoResEnum(v, ctx, kTextAlign))));
    registerTextSettings(TText::StaticClass(), [](TFmxObject* o) { return static_cast<TText*>(o)->TextSettings(); },
                         [](TFmxObject* o, TAlphaColor col) { static_cast<TText*>(o)->SetColor(col); });
    MO_PROP(TImage, u"Bitmap", {
        TBitmap b;
        loadBitmap(&b, v, ctx);
        c->SetBitmap(&b);
    });
    // MultiResBitmap = ("name" 1 "name@2x" 2)
    MO_PROP(TImage, u"MultiResBitmap", {
        if (v.kind != TResValue::Kind::List || v.items.size() % 2)
            MoResFail(ctx, u"MultiResBitmap is a list of image and scale pairs");
        for (std::size_t i = 0; i < v.items.size(); i += 2) {
            // Each pair gets a fresh bitmap. For the list ("a" 1 "b" 2), the first pass loads "a"
            // with scale 1 and the second loads "b" with scale 2. An empty list passes the check
            // and loads nothing.
            TBitmap b;
            loadBitmap(&b, v.items[i], ctx);
            // The scale is set before the bitmap is handed over, so the image control receives it
            // together with the pixels.
            b.SetBitmapScale(MoResFloat(v.items[i + 1], ctx));
            c->SetBitmap(&b);
        }
    });
    MO_PROP(TImage, u"WrapMode",
            c->SetWrapMode(TImageWrapMode(MoResEnum(v, ctx, {u"Original", u"Fit", u"Stretch", u"Tile", u"Center", u"Place"}))));
    MO_PROP(TImage, u"DisableInterpolation", c->SetDisableInterpolation(MoResBool(v, ctx)));
    MO_PROP(TFlowLayout, u"HorizontalGap", c->SetHorizontalGap(MoResFloat(v, ctx)));
    MO_PROP(TFlowLayout, u"VerticalGap", c->SetVerticalGap(MoResFloat(v, ctx)));
    MO_PROP(TFlowLayout, u"Justify", c->SetJustify(TFlowJustify(MoResEnum(v, ctx, {u"Left", u"Right", u"Center", u"Justify"}))));
    MO_PROP(TScaledLayout, u"OriginalWidth", c->SetOriginalWidth(MoResFloat(v, ctx)));
    MO_PROP(TScaledLayout, u"OriginalHeight", c->SetOriginalHeight(MoResFloat(v, ctx)));
}

// Registers labels, buttons, checks, bars, edits and memos. Entries sit on the shared base where
// there is one, such as TTextControl, TCustomButton, TCustomTrack and TCustomEdit, and a concrete
// class adds only what is its own.
void registerStdCtrls() {
    MO_PROP(TTextControl, u"Text", c->SetText(MoResText(v, ctx)));
    registerTextSettings(TTextControl::StaticClass(),
                         [](TFmxObject* o) { return static_cast<TTextControl*>(o)->TextSettings(); },
                         [](TFmxObject* o, TAlphaColor col) { static_cast<TTextControl*>(o)->SetFontColor(col); });
    // A bit mask over the groups of text settings. The edit controls repeat the entry further
    // down, because it is registered separately for TCustomEdit.
    MO_PROP(TTextControl, u"StyledSettings",
            c->SetStyledSettings(MoResSet(v, ctx, {{u"Family", ssFamily}, {u"Size", ssSize}, {u"Style", ssStyle},
                                                   {u"FontColor", ssFontColor}, {u"Other", ssOther}})));
    MO_PROP(TLabel, u"AutoSize", c->SetAutoSize(MoResBool(v, ctx)));
    // Accepts both spellings of modalResultOf, so mrOk and the number 1 set the same result.
    MO_PROP(TCustomButton, u"ModalResult", c->SetModalResult(modalResultOf(v, ctx)));
    MO_PROP(TCustomButton, u"StaysPressed", c->SetStaysPressed(MoResBool(v, ctx)));
    MO_PROP(TCustomButton, u"IsPressed", c->SetIsPressed(MoResBool(v, ctx)));
    MO_PROP(TCustomButton, u"GroupName", c->SetGroupName(MoResText(v, ctx)));
    MO_PROP(TCustomButton, u"RepeatClick", c->SetRepeatClick(MoResBool(v, ctx)));
    MO_PROP(TCustomButton, u"Default", c->SetDefault(MoResBool(v, ctx)));
    MO_PROP(TCustomButton, u"Cancel", c->SetCancel(MoResBool(v, ctx)));
    MO_PROP(TCheckBox, u"IsChecked", c->SetIsChecked(MoResBool(v, ctx)));
    MO_PROP(TCheckBox, u"IsGrayed", c->SetIsGrayed(MoResBool(v, ctx)));
    MoRegisterEvent(u"OnChange", &TCheckBox::OnChange);
    MO_PROP(TRadioButton, u"IsChecked", c->SetIsChecked(MoResBool(v, ctx)));
    MO_PROP(TRadioButton, u"GroupName", c->SetGroupName(MoResText(v, ctx)));
    MoRegisterEvent(u"OnChange", &TRadioButton::OnChange);
    MO_PROP(TExpander, u"IsExpanded", c->SetIsExpanded(MoResBool(v, ctx)));
    MO_PROP(TExpander, u"ShowCheck", c->SetShowCheck(MoResBool(v, ctx)));
    MO_PROP(TExpander, u"IsChecked", c->SetIsChecked(MoResBool(v, ctx)));
    MO_PROP(TExpander, u"HeaderHeight", c->SetHeaderHeight(MoResFloat(v, ctx)));
    MoRegisterEvent(u"OnCheckChange", &TExpander::OnCheckChange);
    MoRegisterEvent(u"OnExpandedChanged", &TExpander::OnExpandedChanged);
    const std::initializer_list<const char16_t*> orientation{u"Horizontal", u"Vertical"};
    MO_PROP(TProgressBar, u"Min", c->SetMin(MoResFloat(v, ctx)));
    MO_PROP(TProgressBar, u"Max", c->SetMax(MoResFloat(v, ctx)));
    MO_PROP(TProgressBar, u"Value", c->SetValue(MoResFloat(v, ctx)));
    MO_PROP(TProgressBar, u"Orientation", c->SetOrientation(TOrientation(MoResEnum(v, ctx, {u"Horizontal", u"Vertical"}))));
    MO_PROP(TCustomTrack, u"Min", c->SetMin(MoResFloat(v, ctx)));
    MO_PROP(TCustomTrack, u"Max", c->SetMax(MoResFloat(v, ctx)));
    MO_PROP(TCustomTrack, u"Value", c->SetValue(MoResFloat(v, ctx)));
    MO_PROP(TCustomTrack, u"ViewportSize", c->SetViewportSize(MoResFloat(v, ctx)));
    MO_PROP(TCustomTrack, u"SmallChange", c->SetSmallChange(MoResFloat(v, ctx)));
    MO_PROP(TCustomTrack, u"Frequency", c->SetFrequency(MoResFloat(v, ctx)));
    MO_PROP(TCustomTrack, u"Tracking", c->SetTracking(MoResBool(v, ctx)));
    MO_PROP(TCustomTrack, u"Orientation", c->SetOrientation(TOrientation(MoResEnum(v, ctx, {u"Horizontal", u"Vertical"}))));
    (void)orientation;
    MoRegisterEvent(u"OnChange", &TCustomTrack::OnChange);
    MoRegisterEvent(u"OnTracking", &TCustomTrack::OnTracking);
    MO_PROP(TSplitter, u"MinSize", c->SetMinSize(MoResFloat(v, ctx)));

    MO_PROP(TCustomEdit, u"Text", c->SetText(MoResText(v, ctx)));
    MO_PROP(TCustomEdit, u"MaxLength", c->SetMaxLength(MoResInt(v, ctx)));
    MO_PROP(TCustomEdit, u"FilterChar", c->SetFilterChar(MoResText(v, ctx)));
    MO_PROP(TCustomEdit, u"ReadOnly", c->SetReadOnly(MoResBool(v, ctx)));
    MO_PROP(TCustomEdit, u"Password", c->SetPassword(MoResBool(v, ctx)));
    MO_PROP(TCustomEdit, u"TextPrompt", c->SetTextPrompt(MoResText(v, ctx)));
    MO_PROP(TCustomEdit, u"KillFocusByReturn", c->SetKillFocusByReturn(MoResBool(v, ctx)));
    // The position of the word becomes the TVirtualKeyboardType, so a new type belongs at the
    // place its enumerator has, not simply at the end.
    MO_PROP(TCustomEdit, u"KeyboardType",
            c->SetKeyboardType(TVirtualKeyboardType(MoResEnum(v, ctx, {u"Default", u"NumbersAndPunctuation", u"NumberPad",
                                                                       u"PhonePad", u"Alphabet", u"URL", u"NamePhonePad",
                                                                       u"EmailAddress", u"DecimalNumberPad"}))));
    registerTextSettings(TCustomEdit::StaticClass(), [](TFmxObject* o) { return static_cast<TCustomEdit*>(o)->TextSettings(); },
                         [](TFmxObject* o, TAlphaColor col) { static_cast<TCustomEdit*>(o)->SetFontColor(col); });
    MO_PROP(TCustomEdit, u"StyledSettings",
            c->SetStyledSettings(MoResSet(v, ctx, {{u"Family", ssFamily}, {u"Size", ssSize}, {u"Style", ssStyle},
                                                   {u"FontColor", ssFontColor}, {u"Other", ssOther}})));
    MoRegisterEvent(u"OnChange", &TCustomEdit::OnChange);
    MoRegisterEvent(u"OnChangeTracking", &TCustomEdit::OnChangeTracking);
    MoRegisterEvent(u"OnTyping", &TCustomEdit::OnTyping);
    MoRegisterEvent(u"OnValidate", &TCustomEdit::OnValidate);
    MO_PROP(TNumberBox, u"Min", c->SetMin(MoResFloat(v, ctx)));
    MO_PROP(TNumberBox, u"Max", c->SetMax(MoResFloat(v, ctx)));
    MO_PROP(TNumberBox, u"Value", c->SetValue(MoResFloat(v, ctx)));
    MO_PROP(TNumberBox, u"DecimalDigits", c->SetDecimalDigits(MoResInt(v, ctx)));
    // Integer is 0 and Float is 1 in TNumValueType. The limits and the value above are read as
    // floats whichever of the two is chosen.
    MO_PROP(TNumberBox, u"ValueType", c->SetValueType(TNumValueType(MoResEnum(v, ctx, {u"Integer", u"Float"}))));
    MO_PROP(TNumberBox, u"Increment", c->SetIncrement(MoResFloat(v, ctx)));
    MO_PROP(TNumberBox, u"HorzIncrement", c->SetHorzIncrement(MoResFloat(v, ctx)));
    MO_PROP(TNumberBox, u"VertIncrement", c->SetVertIncrement(MoResFloat(v, ctx)));
    // Lines takes a list with one quoted text per line, while Text below takes a single quoted
    // text for the whole content.
    MO_PROP(TMemo, u"Lines", setStrings(c->Lines(), v, ctx));
    MO_PROP(TMemo, u"Text", c->SetText(MoResText(v, ctx)));
    MO_PROP(TMemo, u"ReadOnly", c->SetReadOnly(MoResBool(v, ctx)));
    MO_PROP(TMemo, u"WordWrap", c->SetWordWrap(MoResBool(v, ctx)));
    MO_PROP(TMemo, u"MaxLength", c->SetMaxLength(MoResInt(v, ctx)));
    registerTextSettings(TMemo::StaticClass(), [](TFmxObject* o) { return static_cast<TMemo*>(o)->TextSettings(); },
                         [](TFmxObject* o, TAlphaColor col) { static_cast<TMemo*>(o)->SetFontColor(col); });
    MoRegisterEvent(u"OnChange", &TMemo::OnChange);
    MoRegisterEvent(u"OnChangeTracking", &TMemo::OnChangeTracking);
}

// Registers scroll boxes, lists, drop-downs, trees, tabs and colour pickers. Properties that
// select something by index are deferred here, because the entry they point to may not have been
// added when they are read.
void registerLists() {
    MO_PROP(TCustomScrollBox, u"ShowScrollBars", c->SetShowScrollBars(MoResBool(v, ctx)));
    MO_PROP(TCustomScrollBox, u"AutoHide", c->SetAutoHide(MoResBool(v, ctx)));
    MO_PROP(TCustomScrollBox, u"MouseWheel", c->SetMouseWheelEnabled(MoResBool(v, ctx)));
    MO_PROP(TCustomListBox, u"Items", setStrings(c->Items(), v, ctx));
    // The number is converted at once, in the capture, so a bad value fails while its own line is
    // being read. Only SetItemIndex waits, which allows the items to be filled in before the index
    // is applied. The capture holds the plain int and the control, not v or ctx, which belong to
    // this call.
    MO_PROP(TCustomListBox, u"ItemIndex", ctx.defer([c, i = MoResInt(v, ctx)] { c->SetItemIndex(i); }));
    MO_PROP(TCustomListBox, u"MultiSelect", c->SetMultiSelect(MoResBool(v, ctx)));
    MO_PROP(TCustomListBox, u"ShowCheckboxes", c->SetShowCheckboxes(MoResBool(v, ctx)));
    MO_PROP(TCustomListBox, u"ItemHeight", c->SetItemHeight(MoResFloat(v, ctx)));
    MO_PROP(TCustomListBox, u"ItemWidth", c->SetItemWidth(MoResFloat(v, ctx)));
    MO_PROP(TCustomListBox, u"AlternatingRowBackground", c->SetAlternatingRowBackground(MoResBool(v, ctx)));
    MO_PROP(TCustomListBox, u"Sorted", c->SetSorted(MoResBool(v, ctx)));
    MoRegisterEvent(u"OnChange", &TCustomListBox::OnChange);
    MoRegisterEvent(u"OnChangeCheck", &TCustomListBox::OnChangeCheck);
    MoRegisterEvent(u"OnItemClick", &TCustomListBox::OnItemClick);
    MO_PROP(TListBoxItem, u"IsChecked", c->SetIsChecked(MoResBool(v, ctx)));
    MO_PROP(TListBoxItem, u"IsSelected", c->SetIsSelected(MoResBool(v, ctx)));
    MO_PROP(TListBoxItem, u"Detail", c->SetDetail(MoResText(v, ctx)));
    // A longer name for the same setter as "Detail" above.
    MO_PROP(TListBoxItem, u"ItemData.Detail", c->SetDetail(MoResText(v, ctx)));
    MO_PROP(TPopupBox, u"Items", setStrings(c->Items(), v, ctx));
    MO_PROP(TPopupBox, u"ItemIndex", ctx.defer([c, i = MoResInt(v, ctx)] { c->SetItemIndex(i); }));
    MoRegisterEvent(u"OnChange", &TPopupBox::OnChange);
    MoRegisterEvent(u"OnPopup", &TPopupBox::OnPopup);
    MO_PROP(TComboBox, u"Items", setStrings(c->Items(), v, ctx));
    MO_PROP(TComboBox, u"ItemIndex", ctx.defer([c, i = MoResInt(v, ctx)] { c->SetItemIndex(i); }));
    MO_PROP(TComboBox, u"ItemWidth", c->SetItemWidth(MoResFloat(v, ctx)));
    MO_PROP(TComboBox, u"ItemHeight", c->SetItemHeight(MoResFloat(v, ctx)));
    MO_PROP(TComboBox, u"DropDownCount", c->SetDropDownCount(MoResInt(v, ctx)));
    MoRegisterEvent(u"OnChange", &TComboBox::OnChange);
    MoRegisterEvent(u"OnPopup", &TComboBox::OnPopup);
    MoRegisterEvent(u"OnClosePopup", &TComboBox::OnClosePopup);
    MO_PROP(TCustomTreeView, u"ShowCheckboxes", c->SetShowCheckboxes(MoResBool(v, ctx)));
    MO_PROP(TCustomTreeView, u"ItemHeight", c->SetItemHeight(MoResFloat(v, ctx)));
    MO_PROP(TCustomTreeView, u"AlternatingRowBackground", c->SetAlternatingRowBackground(MoResBool(v, ctx)));
    MoRegisterEvent(u"OnChange", &TCustomTreeView::OnChange);
    MoRegisterEvent(u"OnChangeCheck", &TCustomTreeView::OnChangeCheck);
    MO_PROP(TTreeViewItem, u"IsExpanded", c->SetIsExpanded(MoResBool(v, ctx)));
    MO_PROP(TTreeViewItem, u"IsChecked", c->SetIsChecked(MoResBool(v, ctx)));
    // Deferred, while the IsSelected of a list box item above is set at once. The value is still
    // converted straight away, as with the item indexes.
    MO_PROP(TTreeViewItem, u"IsSelected", ctx.defer([c, s = MoResBool(v, ctx)] { c->SetIsSelected(s); }));
    // Deferred like the item indexes, so the tabs can be added before one of them is chosen.
    MO_PROP(TTabControl, u"TabIndex", ctx.defer([c, i = MoResInt(v, ctx)] { c->SetTabIndex(i); }));
    MO_PROP(TTabControl, u"TabPosition", c->SetTabPosition(TTabPosition(MoResEnum(v, ctx, {u"Top", u"Bottom", u"None"}))));
    MoRegisterEvent(u"OnChange", &TTabControl::OnChange);
    MO_PROP(TColorButton, u"Color", c->SetColor(MoResColor(v, ctx)));
    MoRegisterEvent(u"OnChange", &TColorButton::OnChange);
    MO_PROP(TColorBox, u"Color", c->SetColor(MoResColor(v, ctx)));
    MO_PROP(TColorPanel, u"Color", c->SetColor(MoResColor(v, ctx)));
    MO_PROP(TColorPanel, u"UseAlpha", c->SetUseAlpha(MoResBool(v, ctx)));
    MoRegisterEvent(u"OnChange", &TColorPanel::OnChange);
}

// Registers timers, menus, style books, dialogs and the media player, which take their own entries
// here instead of sharing those of the controls above.
void registerComponents() {
    MO_PROP(TTimer, u"Enabled", c->SetEnabled(MoResBool(v, ctx)));
    // Negative values are raised to 0 before the conversion to unsigned. Without that step, -5
    // would wrap round to 4294967291 with a 32-bit unsigned.
    MO_PROP(TTimer, u"Interval", c->SetInterval(unsigned(std::max(0, MoResInt(v, ctx)))));
    MoRegisterEvent(u"OnTimer", &TTimer::OnTimer);
    MO_PROP(TMenuItem, u"Text", c->SetText(MoResText(v, ctx)));
    // A shortcut is given as a whole number here; a text such as "Ctrl+S" is refused by MoResInt.
    MO_PROP(TMenuItem, u"ShortCut", c->SetShortCut(MoResInt(v, ctx)));
    MO_PROP(TMenuItem, u"IsChecked", c->SetIsChecked(MoResBool(v, ctx)));
    MO_PROP(TMenuItem, u"Enabled", c->SetEnabled(MoResBool(v, ctx)));
    MO_PROP(TMenuItem, u"Visible", c->SetVisible(MoResBool(v, ctx)));
    MO_PROP(TMenuItem, u"AutoCheck", c->SetAutoCheck(MoResBool(v, ctx)));
    MO_PROP(TMenuItem, u"RadioItem", c->SetRadioItem(MoResBool(v, ctx)));
    MO_PROP(TMenuItem, u"GroupIndex", c->SetGroupIndex(MoResInt(v, ctx)));
    MoRegisterEvent(u"OnClick", &TMenuItem::OnClick);
    MoRegisterEvent(u"OnPopup", &TPopupMenu::OnPopup);
    MO_PROP(TStyleBook, u"ResourceName", {
        try {
            // Both the conversion of the value and the loading behind SetResourceName can throw,
            // and the two handlers below sort the errors by type.
            c->SetResourceName(MoResText(v, ctx));
        } catch (const EParserError&) {
            // A parser error already names its source and line, so it passes unchanged. This
            // handler must stay before the general one, which would otherwise catch it and put a
            // second position in front of the message.
            throw;
        } catch (const Exception& e) {
            // Other errors know nothing about the resource being read, so their text is wrapped
            // with the place where the property stands.
            MoResFail(ctx, e.Message());
        }
    });
    // Dialog settings are plain fields, assigned directly instead of through a setter method.
    MO_PROP(TOpenDialog, u"Filter", c->Filter = MoResText(v, ctx));
    MO_PROP(TOpenDialog, u"Title", c->Title = MoResText(v, ctx));
    MO_PROP(TOpenDialog, u"DefaultExt", c->DefaultExt = MoResText(v, ctx));
    MO_PROP(TMediaPlayer, u"FileName", c->SetFileName(MoResText(v, ctx)));
    MO_PROP(TMediaPlayer, u"Volume", c->SetVolume(MoResFloat(v, ctx)));
}

}  // namespace

// Fills both tables once, on the first lookup or an explicit call; later calls return at once, and
// threads arriving meanwhile wait until it is done. An entry stored earlier under the same class
// and path is replaced by the standard one, so code that wants to override a standard setter
// should call this first and register afterwards.
void MoRegisterStandardClasses() {
    static std::once_flag once;
    // Nothing run in here may call MoCreateObject or MoFindProperty: both come back to this
    // function, and entering call_once again on a flag that is still running can deadlock.
    std::call_once(once, [] {
        // This list decides which of the standard names MoCreateObject can build. Base classes
        // such as TControl, TShape and TCustomEdit are left out, yet their properties still work,
        // because the parent walk needs only the property table. A new control needs a line here,
        // and property entries only for what its parents do not offer.
        MoRegisterClass<TLayout>();
        MoRegisterClass<TScaledLayout>();
        MoRegisterClass<TFlowLayout>();
        MoRegisterClass<TRectangle>();
        MoRegisterClass<TRoundRect>();
        MoRegisterClass<TEllipse>();
        MoRegisterClass<TCircle>();
        MoRegisterClass<TLine>();
        MoRegisterClass<TPath>();
        MoRegisterClass<TText>();
        MoRegisterClass<TImage>();
        MoRegisterClass<TPaintBox>();
        MoRegisterClass<TPanel>();
        MoRegisterClass<TToolBar>();
        MoRegisterClass<TStatusBar>();
        MoRegisterClass<TLabel>();
        MoRegisterClass<TButton>();
        MoRegisterClass<TSpeedButton>();
        MoRegisterClass<TCheckBox>();
        MoRegisterClass<TRadioButton>();
        MoRegisterClass<TGroupBox>();
        MoRegisterClass<TExpander>();
        MoRegisterClass<TProgressBar>();
        MoRegisterClass<TAniIndicator>();
        MoRegisterClass<TScrollBar>();
        MoRegisterClass<TTrackBar>();
        MoRegisterClass<TSplitter>();
        MoRegisterClass<TEdit>();
        MoRegisterClass<TSearchBox>();
        MoRegisterClass<TNumberBox>();
        MoRegisterClass<TSpinBox>();
        MoRegisterClass<TMemo>();
        MoRegisterClass<TScrollBox>();
        MoRegisterClass<TVertScrollBox>();
        MoRegisterClass<THorzScrollBox>();
        MoRegisterClass<TListBox>();
        MoRegisterClass<TListBoxItem>();
        MoRegisterClass<TPopupBox>();
        MoRegisterClass<TComboBox>();
        MoRegisterClass<TTreeView>();
        MoRegisterClass<TTreeViewItem>();
        MoRegisterClass<TTabControl>();
        MoRegisterClass<TTabItem>();
        MoRegisterClass<TColorButton>();
        MoRegisterClass<TColorBox>();
        MoRegisterClass<TColorPanel>();
        MoRegisterClass<TTimer>();
        MoRegisterClass<TMainMenu>();
        MoRegisterClass<TPopupMenu>();
        MoRegisterClass<TMenuItem>();
        MoRegisterClass<TMenuBar>();
        MoRegisterClass<TStyleBook>();
        MoRegisterClass<TOpenDialog>();
        MoRegisterClass<TSaveDialog>();
        MoRegisterClass<TMediaPlayer>();
        MoRegisterClass<TMediaPlayerControl>();
        // The property groups fill a table of their own, keyed by class, so they do not depend on
        // the class entries above.
        registerControl();
        registerForm();
        registerShapes();
        registerStdCtrls();
        registerLists();
        registerComponents();
    });
}
