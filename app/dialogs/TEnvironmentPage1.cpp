/*
 * Shows the program's options in a page of controls and writes them back. InitPage sets up the
 * number edits and popups and loads from options_, while OnReset puts defaults into the controls
 * through the same loadResettable; options_ itself stays as it is until OnOK copies the controls
 * into it. The XML parser is the exception and is applied the moment its popup changes. loading_
 * marks the time in which the page fills its own controls, so that the parser's handler ignores
 * those changes.
 */
#include "app/dialogs/TEnvironmentPage1.h"

#include "app/dialogs/TProjectOption.h"
#include "app/foundation/MoMessage.h"
#include "app/foundation/MoModule.h"
#include "app/foundation/MoStringTable.h"
#include "app/serialization/MoEnumLabels.h"
#include "app/serialization/MoXmlDom.h"
#include "app/settings/MoOptions.h"
#include "app/shell/MoFormTexts.h"
#include "app/widgets/MoNumberEdit.h"
#include "platform/rtl/SysUtils.h"
#include "platform/ui/Edit.h"
#include "platform/ui/ListBox.h"
#include "platform/ui/StdCtrls.h"

#include <algorithm>

MO_DEFINE_CLASS(TEnvironmentPage1, TProjectOptionPageBase)

namespace {

// Keys of the options that MoOptions reaches by name and type, unlike its plain members. Loading
// and storing share them, so a key changed here changes both.
const UnicodeString kDrawType(u"env.other.guiDrawType");
const UnicodeString kTreePos(u"layout.treePosWherePartsAdd");
const UnicodeString kLayoutPopup(u"layout.layoutPopup");
const UnicodeString kTagFontSize(u"cellList.cellTagFontSize");
const UnicodeString kJumpToCell(u"cellList.enableJumpToCellNamedInputKeyChar");
const UnicodeString kDefaultKeys(u"edit.SetDefaultKeysForOtherAnimesWhenAddingPart");

constexpr int kMinItemHeight = 16;
constexpr int kMaxItemHeight = 256;
// What an emptied item height commits as.
constexpr int kEmptyItemHeight = 48;

// Text that is no number reads as 0, and so does a negative one: 48 gives 48, -5 gives 0.
unsigned readUnsigned(const TEdit* edit) {
    const int value = StrToIntDef(edit->Text(), 0);
    return value < 0 ? 0u : static_cast<unsigned>(value);
}

// The popups show translated texts, so a choice is turned back into its stored value by index;
// this relies on the order in which fillKeyPopup added the entries.
const UnicodeString& choiceAt(const MoOptions& options, const UnicodeString& key, const TPopupBox* box) {
    return options.getValueFromIndex(key, box->ItemIndex());
}

}  // namespace

// options is kept as a bare pointer that the handlers read and write, so it must outlive the page.
TEnvironmentPage1::TEnvironmentPage1(TComponent* owner, MoOptions* options)
    : TProjectOptionPageBase(owner), options_(options) {
    BindField(u"LanguagePopupBox", LanguagePopupBox);
    BindField(u"NewProjectSettingButton", NewProjectSettingButton);
    BindField(u"CheckBox_ToolBarSmallIcon", CheckBox_ToolBarSmallIcon);
    BindField(u"CheckBox_dontQueryDeleteFile", CheckBox_dontQueryDeleteFile);
    BindField(u"CheckBox_dontQueryGoNotUndoableCommand", CheckBox_dontQueryGoNotUndoableCommand);
    BindField(u"CheckBox_cellMapAutoLoad", CheckBox_cellMapAutoLoad);
    BindField(u"newProjectCreateFolderCheckBox", newProjectCreateFolderCheckBox);
    BindField(u"CellItemHeightEdit", CellItemHeightEdit);
    BindField(u"Edit_cellList_cellTagFontSize", Edit_cellList_cellTagFontSize);
    BindField(u"CheckBox_enableJumpToCellNamedInputKeyChar", CheckBox_enableJumpToCellNamedInputKeyChar);
    BindField(u"SyncTimeSliderCheckBox", SyncTimeSliderCheckBox);
    BindField(u"CopyFoldedKeyframesCheckBox", CopyFoldedKeyframesCheckBox);
    BindField(u"CopyNotFoldedKeyframesCheckBox", CopyNotFoldedKeyframesCheckBox);
    BindField(u"ExpandActiveAttributeLineOnlyCheckBox", ExpandActiveAttributeLineOnlyCheckBox);
    BindField(u"totalFrameLinkEndFrameCheckBox", totalFrameLinkEndFrameCheckBox);
    BindField(u"SelectInvisiblePartsCheckBox", SelectInvisiblePartsCheckBox);
    BindField(u"PopupBox_treePosWherePartsAddOnLayout", PopupBox_treePosWherePartsAddOnLayout);
    BindField(u"PopupBox_layoutPopup", PopupBox_layoutPopup);
    BindField(u"curveeditorHandleSyncCheckBox", curveeditorHandleSyncCheckBox);
    BindField(u"Edit_CurveEdit_Time", Edit_CurveEdit_Time);
    BindField(u"CheckBox_SetDefaultKeysForOtherAnimesWhenAddingPart", CheckBox_SetDefaultKeysForOtherAnimesWhenAddingPart);
    BindField(u"CheckBox_enableLogCommand", CheckBox_enableLogCommand);
    BindField(u"CheckBox_useNewImageLoader", CheckBox_useNewImageLoader);
    BindField(u"GroupBox_GUI_DrawType", GroupBox_GUI_DrawType);
    BindField(u"PopupBox_GUIDrawType", PopupBox_GUIDrawType);
    BindField(u"CheckBox_useDirect2D", CheckBox_useDirect2D);
    BindField(u"PopupBox_XmlParser", PopupBox_XmlParser);
    BindHandler(u"CellItemHeightEditExit", &TEnvironmentPage1::CellItemHeightEditExit);
    BindHandler(u"NewProjectSettingButtonClick", &TEnvironmentPage1::NewProjectSettingButtonClick);
    BindHandler(u"PopupBox_XmlParserChange", &TEnvironmentPage1::PopupBox_XmlParserChange);
    BindHandler(u"PopupBox_GUIDrawTypeChange", &TEnvironmentPage1::PopupBox_GUIDrawTypeChange);
    LoadResource(u"EnvironmentPage1");
}

void TEnvironmentPage1::InitPage() {
    // Held while the controls are filled; without it PopupBox_XmlParserChange could take the
    // loaded entry for a user's choice and select the parser again.
    MoScopedValue<bool> hold(&loading_, true);
    MoLocalizeTexts(this, UnicodeString());
    MoSetTEditAsNumberInput(CellItemHeightEdit,
                            MoNumberEditInfo(false, kMinItemHeight, kMaxItemHeight, kEmptyItemHeight, 0, 1),
                            &itemHeight_);
    // Has to follow the number input's setup, whose handlers it wraps.
    soundItemHeightLimits();
    // Built like the item height: 5 to 20, and 11 for an emptied field. OnOK takes the edit's
    // text, not tagFontSize_.
    MoSetTEditAsNumberInput(Edit_cellList_cellTagFontSize, MoNumberEditInfo(false, 5, 20, 11, 0, 1), &tagFontSize_);
    MoSetTEditAsNumberInput(Edit_CurveEdit_Time, MoNumberEditInfo(false, 0, 999, 2, 0, 1), &curveTime_);
    Edit_CurveEdit_Time->SetFilterChar(u"0123456789");

    LanguagePopupBox->Items()->Clear();
    // The index in this popup serves as the MoLanguage value, here and in OnOK, so the entries
    // must stay in the enum's order.
    for (MoLanguage language : {MoLanguage::ja, MoLanguage::en, MoLanguage::zh})
        LanguagePopupBox->Items()->Add(enumDisplayName(language));
    LanguagePopupBox->SetItemIndex(static_cast<int>(options_->language));
    PopupBox_XmlParser->Items()->Clear();
    PopupBox_XmlParser->Items()->Add(u"pugixml");
    // A parser name that is not in the list gives -1, which leaves the popup without a selection.
    PopupBox_XmlParser->SetItemIndex(PopupBox_XmlParser->Items()->IndexOf(options_->xmlParser));
    curveeditorHandleSyncCheckBox->SetIsChecked(options_->curveParameterSettings.syncHandles);
    Edit_CurveEdit_Time->SetText(IntToStr(options_->curveParameterSettings.frame));
    loadResettable(*options_);
    // Comes after loadResettable, because filling PopupBox_GUIDrawType can run its change handler,
    // which may enable this check box.
    CheckBox_useDirect2D->SetEnabled(false);
    GroupBox_GUI_DrawType->SetEnabled(false);
}

// Entries must keep the order of strValueList, as the popup index is later used as the index into
// the options' values. With the prefix env.other.guiDrawType. the choice GDIP shows the string
// stored under env.other.guiDrawType.GDIP.
void TEnvironmentPage1::fillKeyPopup(TPopupBox* box, const MoOptions& from, const UnicodeString& key,
                                     const UnicodeString& textPrefix) {
    box->Items()->Clear();
    for (const UnicodeString& choice : from.strValueList(key)) box->Items()->Add(formatStringTableText(textPrefix + choice));
    box->SetItemIndex(from.indexFromValue<UnicodeString>(key, from.strValue(key)));
}

// from is options_ when the page starts and a default MoOptions on reset. The language, the XML
// parser and the two curve settings are not loaded here, so a reset leaves their controls as they
// are.
void TEnvironmentPage1::loadResettable(const MoOptions& from) {
    CellItemHeightEdit->SetText(IntToStr(from.cellListViewSettings.itemHeight));
    Edit_cellList_cellTagFontSize->SetText(IntToStr(from.intValue(kTagFontSize)));
    CheckBox_ToolBarSmallIcon->SetIsChecked(from.ToolBarSmallIcon);
    // The box says the opposite of the option: dontQueryDeleteFile true shows unchecked. The next
    // one works the same way, and OnOK inverts both again.
    CheckBox_dontQueryDeleteFile->SetIsChecked(!from.dontQueryDeleteFile);
    CheckBox_dontQueryGoNotUndoableCommand->SetIsChecked(!from.dontQueryGoNotUndoableCommand);
    CheckBox_cellMapAutoLoad->SetIsChecked(from.cellMapAutoLoad);
    newProjectCreateFolderCheckBox->SetIsChecked(from.newProjectCreateFolder);
    CheckBox_enableJumpToCellNamedInputKeyChar->SetIsChecked(from.boolValue(kJumpToCell));
    const MoTimelineSettings& frames = from.frameControlViewSettings;
    SyncTimeSliderCheckBox->SetIsChecked(frames.syncTimeSliderWhilePlaying);
    CopyFoldedKeyframesCheckBox->SetIsChecked(frames.copyFoldedKeyframes);
    CopyNotFoldedKeyframesCheckBox->SetIsChecked(frames.copyNotFoldedKeyframes);
    ExpandActiveAttributeLineOnlyCheckBox->SetIsChecked(frames.expandActiveAttributeLineOnly);
    totalFrameLinkEndFrameCheckBox->SetIsChecked(frames.totalFrameLinkEndFrame);
    SelectInvisiblePartsCheckBox->SetIsChecked(from.layoutViewSettings.selectInvisibleParts);
    CheckBox_SetDefaultKeysForOtherAnimesWhenAddingPart->SetIsChecked(from.boolValue(kDefaultKeys));
    CheckBox_enableLogCommand->SetIsChecked(from.logCommand);
    CheckBox_useNewImageLoader->SetIsChecked(from.enableNewImageLoader);
    CheckBox_useDirect2D->SetIsChecked(from.fmxSettings.useDirect2D);
    fillKeyPopup(PopupBox_treePosWherePartsAddOnLayout, from, kTreePos, u"env.layout.treePosWherePartsAdd_");
    fillKeyPopup(PopupBox_layoutPopup, from, kLayoutPopup, u"env.layout.layoutPopup_");
    fillKeyPopup(PopupBox_GUIDrawType, from, kDrawType, u"env.other.guiDrawType.");
}

void TEnvironmentPage1::OnOK() {
    MoOptions& o = *options_;
    // The choice is stored first and read back below, so the two flags follow from the value the
    // options hold.
    o.setValue<UnicodeString>(kDrawType, choiceAt(o, kDrawType, PopupBox_GUIDrawType));
    // Begins with the present flags, which stand when the value is none of the three names.
    bool dx = o.fmxSettings.useDX;
    bool dxSoftware = o.fmxSettings.useDXSoftware;
    const UnicodeString drawType = o.strValue(kDrawType);
    if (drawType == u"DXHardware") {
        dx = true;
        dxSoftware = false;
    } else if (drawType == u"DXSoftware") {
        dx = true;
        dxSoftware = true;
    } else if (drawType == u"GDIP") {
        dx = false;
        dxSoftware = false;
    }
    // Must come before the writes below, since nothing would differ once o holds the new values.
    // The draw type is already stored by now, so the flags in fmxSettings, still the old ones, are
    // compared instead.
    if (LanguagePopupBox->ItemIndex() != static_cast<int>(o.language) ||
        CheckBox_ToolBarSmallIcon->IsChecked() != o.ToolBarSmallIcon || dx != o.fmxSettings.useDX ||
        dxSoftware != o.fmxSettings.useDXSoftware || CheckBox_useDirect2D->IsChecked() != o.fmxSettings.useDirect2D)
        showMessage(MoMessageId::InfoRestartToApplyChange, {UnicodeString()});
    // Without a selection the index is -1, and the language stays.
    if (LanguagePopupBox->ItemIndex() >= 0) o.language = static_cast<MoLanguage>(LanguagePopupBox->ItemIndex());
    // The edit may still hold a height out of range; the exit check corrects the text before it is
    // read, so 12 is stored as 16.
    CellItemHeightEditExit(nullptr);
    o.cellListViewSettings.itemHeight = static_cast<int>(readUnsigned(CellItemHeightEdit));
    o.dontQueryDeleteFile = !CheckBox_dontQueryDeleteFile->IsChecked();
    o.dontQueryGoNotUndoableCommand = !CheckBox_dontQueryGoNotUndoableCommand->IsChecked();
    o.cellMapAutoLoad = CheckBox_cellMapAutoLoad->IsChecked();
    MoTimelineSettings& frames = o.frameControlViewSettings;
    frames.syncTimeSliderWhilePlaying = SyncTimeSliderCheckBox->IsChecked();
    frames.copyFoldedKeyframes = CopyFoldedKeyframesCheckBox->IsChecked();
    frames.copyNotFoldedKeyframes = CopyNotFoldedKeyframesCheckBox->IsChecked();
    frames.expandActiveAttributeLineOnly = ExpandActiveAttributeLineOnlyCheckBox->IsChecked();
    frames.totalFrameLinkEndFrame = totalFrameLinkEndFrameCheckBox->IsChecked();
    o.layoutViewSettings.selectInvisibleParts = SelectInvisiblePartsCheckBox->IsChecked();
    o.setValue<bool>(kDefaultKeys, CheckBox_SetDefaultKeysForOtherAnimesWhenAddingPart->IsChecked());
    o.setValue<int>(kTagFontSize, static_cast<int>(readUnsigned(Edit_cellList_cellTagFontSize)));
    o.setValue<bool>(kJumpToCell, CheckBox_enableJumpToCellNamedInputKeyChar->IsChecked());
    o.setValue<UnicodeString>(kTreePos, choiceAt(o, kTreePos, PopupBox_treePosWherePartsAddOnLayout));
    o.setValue<UnicodeString>(kLayoutPopup, choiceAt(o, kLayoutPopup, PopupBox_layoutPopup));
    o.logCommand = CheckBox_enableLogCommand->IsChecked();
    o.enableNewImageLoader = CheckBox_useNewImageLoader->IsChecked();
    o.newProjectCreateFolder = newProjectCreateFolderCheckBox->IsChecked();
    o.ToolBarSmallIcon = CheckBox_ToolBarSmallIcon->IsChecked();
    o.fmxSettings.useDX = dx;
    o.fmxSettings.useDXSoftware = dxSoftware;
    o.fmxSettings.useDirect2D = CheckBox_useDirect2D->IsChecked();
    o.curveParameterSettings.syncHandles = curveeditorHandleSyncCheckBox->IsChecked();
    o.curveParameterSettings.frame = static_cast<int>(readUnsigned(Edit_CurveEdit_Time));
}

void TEnvironmentPage1::OnReset() {
    MoScopedValue<bool> hold(&loading_, true);
    // Freshly built options supply the defaults; they are needed just until the controls are
    // filled.
    const MoOptions defaults;
    loadResettable(defaults);
    CheckBox_useDirect2D->SetEnabled(false);
    GroupBox_GUI_DrawType->SetEnabled(false);
}

// Runs on leaving the edit and from OnOK. Text that is no number reads as 0 and becomes 16; 300
// becomes 256.
void TEnvironmentPage1::CellItemHeightEditExit(TObject*) {
    const unsigned height = readUnsigned(CellItemHeightEdit);
    if (height < kMinItemHeight) {
        MoBeep();
        CellItemHeightEdit->SetText(IntToStr(kMinItemHeight));
    } else if (height > kMaxItemHeight) {
        MoBeep();
        CellItemHeightEdit->SetText(IntToStr(kMaxItemHeight));
    }
}

void TEnvironmentPage1::soundItemHeightLimits() {
    // The number input holds a height typed past the range to its end as
    // it is typed, and one short of it when it commits; the page sounds the
    // alert first, as its leaving check does.
    const TNotifyEvent typed = CellItemHeightEdit->OnChangeTracking;
    const TNotifyEvent committed = CellItemHeightEdit->OnChange;
    CellItemHeightEdit->OnChangeTracking = [this, typed](TObject* sender) {
        // A height below 16 stays silent while typing, since 1 may be the start of 128. For 300
        // the test has to run before the number input turns it into 256, after which nothing would
        // be out of range.
        if (readUnsigned(CellItemHeightEdit) > kMaxItemHeight) MoBeep();
        typed(sender);
    };
    CellItemHeightEdit->OnChange = [this, committed](TObject* sender) {
        const unsigned height = readUnsigned(CellItemHeightEdit);
        // An empty field passes silently because it commits as 48, which is within the range.
        if (!CellItemHeightEdit->Text().IsEmpty() && (height < kMinItemHeight || height > kMaxItemHeight)) MoBeep();
        committed(sender);
    };
}

void TEnvironmentPage1::NewProjectSettingButtonClick(TObject*) {
    TProjectOption::Execute(this, TProjectOptionMode::DefaultProject, ProjectOptionPage::Compatibility);
    NewProjectSettingButton->SetFocus();
}

void TEnvironmentPage1::PopupBox_XmlParserChange(TObject*) {
    // An index of -1 comes with a cleared or unmatched popup and names no parser.
    if (loading_ || PopupBox_XmlParser->ItemIndex() < 0) return;
    const UnicodeString parser = PopupBox_XmlParser->Items()->Strings(PopupBox_XmlParser->ItemIndex());
    selectXmlParser(parser);
    options_->xmlParser = parser;
}

void TEnvironmentPage1::PopupBox_GUIDrawTypeChange(TObject*) {
    // Reads the choice as shown, which the options do not hold until OnOK. There is no test of
    // loading_, so changes made while the popup is filled can pass through here too.
    CheckBox_useDirect2D->SetEnabled(choiceAt(*options_, kDrawType, PopupBox_GUIDrawType) != u"GDIP");
}
