// The exported kind checks, loaded as a host loads the library.
#include "platform/ui/Edit.h"
#include "platform/ui/Forms.h"
#include "platform/ui/Shapes.h"

#include <gtest/gtest.h>

#include <dlfcn.h>

namespace {

// Loads the bridge library with dlopen, finds its functions by name and asks them about controls
// created by the test itself. Initialize runs before the first check and Finalize after the last.
// The derived edit shows that a kind check accepts subclasses, not just the exact class. The
// second test looks at exported names and the package table.
class TNamedEdit : public TEdit {
    MO_DECLARE_CLASS(TNamedEdit)
public:
    using TEdit::TEdit;
};
MO_DEFINE_CLASS(TNamedEdit, TEdit)

using Check = bool (*)(TObject*);

struct Library {
    // RTLD_NOW makes an unresolved function fail here instead of at its first call, and RTLD_LOCAL
    // keeps the library's symbols out of later global lookups.
    void* handle = dlopen(MO_BRIDGE_LIBRARY, RTLD_NOW | RTLD_LOCAL);
    ~Library() {
        // A failed load leaves null, and the test's early return still runs this destructor.
        if (handle)
            dlclose(handle);
    }
    template <class F>
    F get(const char* name) const {
        // A missing name gives null, which callers must test. Nothing checks F against the real
        // signature.
        return reinterpret_cast<F>(dlsym(handle, name));
    }
};

TEST(MoBridgeLib, ChecksTheKindOfHostObjects) {
    // Declared before the controls, so it is destroyed after them.
    Library lib;
    ASSERT_NE(lib.handle, nullptr) << dlerror();
    auto isText = lib.get<Check>("MoCtrlIsTextControl");
    auto isEdit = lib.get<Check>("MoCtrlIsCustomEdit");
    auto isMemo = lib.get<Check>("MoCtrlIsMemo");
    ASSERT_TRUE(isText && isEdit && isMemo);
    auto init = lib.get<void (*)()>("Initialize");
    auto fini = lib.get<void (*)()>("Finalize");
    ASSERT_TRUE(init && fini);
    init();

    TForm form(nullptr);
    TLabel label(&form);
    TButton button(&form);
    TEdit edit(&form);
    TNamedEdit derived(&form);
    TNumberBox number(&form);
    TMemo memo(&form);
    TRectangle shape(&form);
    // At most one of the three answers is true: a memo is not an edit, and null is none of them.
    struct Case {
        const char* name;
        TObject* object;
        bool text, edit, memo;
    } cases[] = {
        {"label", &label, true, false, false},
        {"button (derived text control)", &button, true, false, false},
        {"edit", &edit, false, true, false},
        {"class derived from an edit", &derived, false, true, false},
        {"number box", &number, false, true, false},
        {"memo", &memo, false, false, true},
        {"unrelated control", &shape, false, false, false},
        {"null", nullptr, false, false, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(isText(c.object), c.text) << c.name;
        EXPECT_EQ(isEdit(c.object), c.edit) << c.name;
        EXPECT_EQ(isMemo(c.object), c.memo) << c.name;
    }
    fini();
}

TEST(MoBridgeLib, ExportsOnlyItsInterface) {
    Library lib;
    ASSERT_NE(lib.handle, nullptr);
    EXPECT_EQ(lib.get<void*>("_Z20_d_CtrlIsTextControlP7TObject"), nullptr);
    EXPECT_EQ(lib.get<void*>("Application"), nullptr);
    auto table = lib.get<void* (*)()>("GetPackageInfoTable");
    ASSERT_NE(table, nullptr);
    EXPECT_NE(table(), nullptr);
}

}  // namespace
