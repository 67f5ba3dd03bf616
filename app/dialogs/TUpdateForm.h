#pragma once
// The update and news window: it runs its own update check while it is
// built, then shows on its first page whether a newer version exists and
// on its second the maker's news, each row opening its web page.

#include "app/update/MoUpdateCheck.h"
#include "app/shell/MoDialog.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

class TBitmap;
class TButton;
class TLabel;
class TListBox;
class TTabControl;
class TTabItem;

class TUpdateForm : public MoDialog {
    MO_DECLARE_CLASS(TUpdateForm)
public:
    // flag: as the main window passes it; unused.
    TUpdateForm(TComponent* owner, bool flag);
    ~TUpdateForm() override;

    void ShowNewVersionPage();
    void ShowVersionStatusPage();
    bool LoadNews();
    void AddNewsRow(const UnicodeString& title, const TBitmap* icon, const std::string& dateText);
    std::string ConvertDate(const std::string& pubDate) const;
    void OpenUrl();

    void Button1Click(TObject* sender);
    void Button2Click(TObject* sender);
    void JumpButtonClick(TObject* sender);
    void ListBox2DblClick(TObject* sender);
    void ListBox2KeyDown(TObject* sender, Word& key, char16_t& keyChar, TShiftState shift);
    void Label1Click(TObject* sender);
    void Label1MouseEnter(TObject* sender);
    void Label1MouseLeave(TObject* sender);
    void FormKeyDown(TObject* sender, Word& key, char16_t& keyChar, TShiftState shift);

    MoUpdateCheckParams checkResult;
    std::map<std::string, std::shared_ptr<TBitmap>> iconCache;
    std::vector<std::string> newsLinks;

    TTabControl* TabControl1 = nullptr;
    TTabItem* TabItem1 = nullptr;
    TTabItem* TabItem2 = nullptr;
    TListBox* ListBox1 = nullptr;
    TListBox* ListBox2 = nullptr;
    TLabel* NewsPageLabel = nullptr;
    TButton* Button1 = nullptr;
    TButton* Button2 = nullptr;
};

// A new window (running a check), modal over the parent.
void MoOpenUpdateForm(TCommonCustomForm* parent);
