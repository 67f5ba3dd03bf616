/*
 * Turns style text into entries held under lower-case names, then links each entry that names a
 * base to it. Loading builds and checks a separate map and swaps it in only at the end, so text
 * that fails to parse or link leaves the book as it was. Values are then read through an entry's
 * own map first and its bases after. MoFindStyle joins the two levels of books, the form's and the
 * shared theme, and the typed getters give the caller's fallback when nothing fits.
 */
#include "platform/ui/StyleBook.h"

#include "platform/rtl/MoFileRead.h"
#include "platform/rtl/SysUtils.h"
#include "platform/ui/Forms.h"
#include "platform/ui/QtText.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>

#include <cstdlib>
#include <string>

MO_DEFINE_CLASS(TStyleBook, TFmxObject)

const TResValue* TStyleEntry::Find(const UnicodeString& key) const {
    // The nearest entry holding the key wins. The walk ends because LoadFromText refuses a chain
    // of bases that loops.
    for (const TStyleEntry* e = this; e; e = e->Base) {
        auto it = e->Values.find(key);
        if (it != e->Values.end())
            return &it->second;
    }
    return nullptr;
}

TAlphaColor TStyleEntry::Color(const UnicodeString& key, TAlphaColor fallback) const {
    const TResValue* v = Find(key);
    // The kind is checked after the search, so a value of another kind hides a base's colour under
    // the same key and yields the fallback.
    return v && v->kind == TResValue::Kind::Color ? v->color : fallback;
}

float TStyleEntry::Float(const UnicodeString& key, float fallback) const {
    const TResValue* v = Find(key);
    return v && v->kind == TResValue::Kind::Number ? float(v->number) : fallback;
}

UnicodeString TStyleEntry::Text(const UnicodeString& key, const UnicodeString& fallback) const {
    const TResValue* v = Find(key);
    return v && (v->kind == TResValue::Kind::String || v->kind == TResValue::Kind::Ident) ? v->text : fallback;
}

TStyleBook::TStyleBook(TComponent* owner) : TFmxObject(owner) {}
TStyleBook::~TStyleBook() = default;

void TStyleBook::LoadFromText(const UnicodeString& text, const UnicodeString& sourceName) {
    std::vector<TResObject> objects = MoParseResource(text, sourceName);
    std::map<UnicodeString, std::unique_ptr<TStyleEntry>> entries;
    for (const TResObject& o : objects) {
        if (o.className != u"Style" || o.name.IsEmpty())
            throw EParserError(sourceName + u"(" + IntToStr(o.line) + u"): expected Style <name> { ... }");
        auto entry = std::make_unique<TStyleEntry>();
        entry->Name = o.name;
        // A path given twice in one style keeps its last value.
        for (const TResProperty& p : o.properties) entry->Values[p.path] = p.value;
        entries[LowerCase(o.name)] = std::move(entry);
    }
    // Bases resolve after every entry is known; an unknown base is an error.
    for (const TResObject& o : objects) {
        if (o.base.IsEmpty())
            continue;
        auto it = entries.find(LowerCase(o.base));
        if (it == entries.end())
            throw EParserError(sourceName + u"(" + IntToStr(o.line) + u"): unknown base style " + o.base);
        const TStyleEntry* base = it->second.get();
        TStyleEntry* self = entries[LowerCase(o.name)].get();
        // Links made so far form no loop, so this walk ends. With A based on B and B on A, A links
        // first; for B the walk goes from A to B, meets itself and raises the error.
        for (const TStyleEntry* b = base; b; b = b->Base)
            if (b == self)
                throw EParserError(sourceName + u"(" + IntToStr(o.line) + u"): style " + o.name + u" is its own base");
        self->Base = base;
    }
    // The old entries are destroyed here, so pointers got earlier from Find must not outlive a
    // load.
    entries_ = std::move(entries);
}

void TStyleBook::LoadFromFile(const UnicodeString& path) {
    std::string bytes;
    if (!MoReadWholeFile(path.ToUtf8().c_str(), bytes))
        throw EFOpenError(u"Cannot open the style file " + path);
    LoadFromText(UnicodeString(std::string_view(bytes)), path);
}

void TStyleBook::SetResourceName(const UnicodeString& name) {
    // The name is kept even when the load below raises. An empty name leaves the loaded entries in
    // place.
    resourceName_ = name;
    if (!name.IsEmpty())
        LoadFromText(MoReadUiResourceText(u"styles/" + name + u".style"), name);
}

const TStyleEntry* TStyleBook::Find(const UnicodeString& name) const {
    auto it = entries_.find(LowerCase(name));
    return it == entries_.end() ? nullptr : it->second.get();
}

UnicodeString MoUiResourceDir() {
    // The variable names the resource folder itself: no Res is added to it. Set but empty counts
    // as not set.
    if (const char* env = std::getenv("MOTILOOM_RES"); env && *env)
        return UnicodeString(env);
    // Qt knows the executable's folder only once an application object exists; before that the
    // link in /proc gives it.
    QString dir = QCoreApplication::instance() ? QCoreApplication::applicationDirPath() : QString();
    if (dir.isEmpty()) {
        QFile self(QStringLiteral("/proc/self/exe"));
        dir = QFileInfo(self.symLinkTarget()).absolutePath();
    }
    std::u16string d = dir.toStdU16String();
    return UnicodeString(d) + u"/Res";
}

UnicodeString MoReadUiResourceText(const UnicodeString& relativePath) {
    UnicodeString path = MoUiResourceDir() + u"/" + relativePath;
    std::string bytes;
    if (!MoReadWholeFile(path.ToUtf8().c_str(), bytes))
        throw EFOpenError(u"Cannot open the resource " + relativePath);
    return UnicodeString(std::string_view(bytes));
}

TStyleBook* MoThemeStyleBook() {
    // Built once; after a failed load the empty book stays and the load is not tried again.
    static std::unique_ptr<TStyleBook> theme = [] {
        auto book = std::make_unique<TStyleBook>(nullptr);
        try {
            book->SetResourceName(u"Theme");
        } catch (const Exception&) {
            // Without its theme the program still runs, drawn with the built-in fallbacks.
        }
        return book;
    }();
    return theme.get();
}

const TStyleEntry* MoFindStyle(const TCommonCustomForm* form, const UnicodeString& name) {
    if (name.IsEmpty())
        return nullptr;
    // The whole entry is taken from one book: values it lacks are not filled in from the theme's
    // entry of the same name.
    if (form && form->StyleBook())
        if (const TStyleEntry* e = form->StyleBook()->Find(name))
            return e;
    return MoThemeStyleBook()->Find(name);
}

const TStyleEntry& MoEmptyStyle() {
    static const TStyleEntry empty;
    return empty;
}
