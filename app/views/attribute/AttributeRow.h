#pragma once
// One row of the attribute panel per supported attribute kind: key check
// box, name, value controls fitting the kind's value type (number box with
// spin buttons, check box, or a button opening the kind's window), the
// relative-edit box and the interpolation button. Its controls belong to
// its list item; the row owns only its two spin objects.

#include "app/foundation/MoAttributeKind.h"
#include "platform/rtl/UnicodeString.h"

#include <memory>

struct MoAttributeTraits;
class NumberSpin;
class TAttributeFloating;
class TButton;
class TCheckBox;
class TImage;
class TListBoxItem;
class TObject;
class TPopupMenu;
class TRectangle;
class TSpeedButton;
class TText;

class AttributeRow {
public:
    AttributeRow();
    ~AttributeRow();
    AttributeRow(const AttributeRow&) = delete;
    AttributeRow& operator=(const AttributeRow&) = delete;

    // Builds the controls of the kind into the item (the row must be empty).
    void build(TAttributeFloating* panel, MoAttributeKind kind, TListBoxItem* item);
    void ValueSpinButtonClick(TObject* sender);
    void OperandSpinButtonClick(TObject* sender);

    TAttributeFloating* panel = nullptr;
    MoAttributeKind kind = MoAttributeKind::invalid;
    TListBoxItem* item = nullptr;
    TRectangle* background = nullptr;
    TText* label = nullptr;
    TCheckBox* keyCheckBox = nullptr;
    TCheckBox* valueCheckBox = nullptr;
    TButton* valueButton = nullptr;
    TSpeedButton* ipButton = nullptr;
    TImage* ipImage = nullptr;
    std::unique_ptr<NumberSpin> valueSpin;
    std::unique_ptr<NumberSpin> operandSpin;
    UnicodeString enteredText;
    TPopupMenu* popupMenu = nullptr;
    AttributeRow* prev = nullptr;
    AttributeRow* next = nullptr;
    UnicodeString operatorText;
    bool operandDirty = false;

private:
    // The steps of build, in their order.
    void createControls(int index);
    void createKeyAndLabel(int index);
    void createValueControls(int index);
    void createInterpolation(int index);
    void createOperand(int index);
    void nameControls();
    // The controls that fit the kind's value type.
    void showValueControls(const MoAttributeTraits& traits);
    // Ranges, digits and steps of an int or float row.
    void setNumberSettings(const MoAttributeTraits& traits);
    void startOperand();
};

// The operator a kind's relative edit starts with: "*" for the scale-like
// kinds, "+" for the others.
UnicodeString MoStartOperator(MoAttributeKind kind);
