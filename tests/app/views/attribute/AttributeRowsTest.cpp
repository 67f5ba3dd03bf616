// Rebuild: one row per supported kind with the controls, digits, steps and
// operators of its kind; the general expander's height follows the rows.

#include "tests/app/views/attribute/AttributeScene.h"

#include "app/project/MoProject.h"
#include "app/widgets/MoNumberBox.h"
#include "app/views/attribute/AttributeRow.h"
#include "app/views/attribute/NumberSpin.h"
#include "platform/ui/ListBox.h"
#include "platform/ui/StdCtrls.h"
#include "platform/ui/UiTest.h"

namespace {

using AttributeRows = AttributeScene;

// Counts entries up to, and not including, the one whose integer value is -1. The array carries no
// length of its own, so that terminator is what stops the loop; an empty list gives 0.
int supportedCount(const MoProject* project) {
    int n = 0;
    while (static_cast<int>(project->supportedAttributes[n]) != -1) ++n;
    return n;
}

// Row count, list box count and expander height must all follow the project's list. The height is
// 24 per row plus a fixed 63, so 10 kinds would give 303. Each row's list index must equal its
// kind's position in supportedAttributes, which pins the order as well as the number.
TEST_F(AttributeRows, OneRowPerSupportedKind) {
    const int n = supportedCount(project);
    ASSERT_GT(n, 0);
    EXPECT_EQ(panel->rowCount(), n);
    EXPECT_EQ(panel->AttributeListBox->Count(), n);
    EXPECT_FLOAT_EQ(panel->GeneralExpander->Height(), n * 24 + 63);
    for (int i = 0; i < n; ++i) EXPECT_EQ(row(project->supportedAttributes[i])->item->ItemIndex(), i);
}

// A null buttonText or operand means that text is not checked for the kind. The operand's leading
// sign shows which operator the row starts with, and the number after it leaves a value unchanged:
// +0 or *1.
TEST_F(AttributeRows, ControlsByKind) {
    struct Case {
        const char* what;
        MoAttributeKind kind;
        bool spin, check, button, ip;
        const char16_t* buttonText;
        const char16_t* operand;
    } cases[] = {
        {"a float kind adds", MoAttributeKind::POSX, true, false, false, true, nullptr, u"+0"},
        {"a scale multiplies", MoAttributeKind::SCLX, true, false, false, true, nullptr, u"*1"},
        {"the cell opens the selector", MoAttributeKind::CELL, false, false, true, false, u"Edit", nullptr},
        {"the deform resets", MoAttributeKind::DEFM, false, false, true, true, u"Reset", nullptr},
        {"a bool kind is a check box", MoAttributeKind::HIDE, false, true, false, false, nullptr, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        AttributeRow* r = row(c.kind);
        ASSERT_NE(r, nullptr);
        EXPECT_EQ(r->valueSpin->panel->Visible(), c.spin);
        EXPECT_EQ(r->valueCheckBox->Visible(), c.check);
        EXPECT_EQ(r->valueButton->Visible(), c.button);
        EXPECT_EQ(r->ipButton->Visible(), c.ip);
        if (c.buttonText) {
            EXPECT_EQ(r->valueButton->Text(), c.buttonText);
        }
        if (c.operand) {
            EXPECT_EQ(r->operandSpin->box->Text(), c.operand);
        }
    }
}

// The settings are read when the rows are built, so each change is followed by Rebuild. The UV row
// is looked up again after the second one, so the test does not rely on a row outliving a rebuild.
// In pix units both boxes take the configured 3 digits and step by 1, while PRIO shows no
// decimals.
TEST_F(AttributeRows, DigitsAndSteps) {
    project->settings_.useDecimalDigit = 3;
    panel->Rebuild(project);
    AttributeRow* uv = row(MoAttributeKind::UVTX);
    EXPECT_EQ(uv->valueSpin->box->DecimalDigits(), 6);
    EXPECT_EQ(uv->operandSpin->box->DecimalDigits(), 2);
    EXPECT_FLOAT_EQ(uv->valueSpin->step, 0.001f);
    EXPECT_FLOAT_EQ(uv->operandSpin->step, 0.01f);
    AttributeRow* prio = row(MoAttributeKind::PRIO);
    EXPECT_EQ(prio->valueSpin->box->DecimalDigits(), 0);
    EXPECT_EQ(prio->operandSpin->box->DecimalDigits(), 0);

    project->settings_.coordUnit = MoCoordUnit::pix;
    panel->Rebuild(project);
    uv = row(MoAttributeKind::UVTX);
    EXPECT_EQ(uv->valueSpin->box->DecimalDigits(), 3);
    EXPECT_EQ(uv->operandSpin->box->DecimalDigits(), 3);
    EXPECT_FLOAT_EQ(uv->valueSpin->step, 1);
    EXPECT_FLOAT_EQ(uv->operandSpin->step, 1);
}

// Without strictVer4 the upper bound must lie above 127; with it the range narrows to that of a
// signed byte, -128 to 127.
TEST_F(AttributeRows, Ver4PriorityRange) {
    EXPECT_GT(row(MoAttributeKind::PRIO)->valueSpin->box->Max(), 127);
    project->settings_.strictVer4 = true;
    panel->Rebuild(project);
    EXPECT_EQ(row(MoAttributeKind::PRIO)->valueSpin->box->Min(), -128);
    EXPECT_EQ(row(MoAttributeKind::PRIO)->valueSpin->box->Max(), 127);
}

// The constructor throws an int while a panel exists, and the global pointer must still name the
// fixture's panel afterwards.
TEST_F(AttributeRows, SecondPanelThrows) {
    EXPECT_THROW(TAttributeFloating second(nullptr), int);
    EXPECT_EQ(AttributeFloating, panel.get());
}

}  // namespace
