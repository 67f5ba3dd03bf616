#pragma once
// A modal chooser of project items on a check tree (animation packs with
// their animations, for example). Its upper right area can carry the
// controls of another dialog, which then shows inside the selector.

#include "platform/ui/Forms.h"

#include <functional>
#include <vector>

class MoProjectItem;
class TButton;
class TLabel;
class TLayout;
class TStyleBook;
class TTreeView;
class TTreeViewItem;

struct ObjectSelectorParams {
    UnicodeString title;
    UnicodeString topLabel;
    // The window rectangle: in, where it opens (a width or height of 0
    // keeps the designed size); out, where it was when it closed.
    int left = 0, top = 0, width = 0, height = 0;
    // Filled when the selector closes with OK: the checked items in tree
    // order.
    std::vector<MoProjectItem*> chosen;
};

class TObjectSelector : public TForm {
    MO_DECLARE_CLASS(TObjectSelector)
public:
    // The parameters are the caller's; the selector writes into them.
    TObjectSelector(TComponent* owner, ObjectSelectorParams& params);
    ~TObjectSelector() override;

    // One row of the check tree under the row of the parent object (top
    // level for null or an object without a row). The list, when given,
    // receives the object too.
    TTreeViewItem* AddItem(MoProjectItem* object, MoProjectItem* parent, const UnicodeString& text, bool marked,
                           std::vector<MoProjectItem*>* list);
    // Shows the selector modally; true when it closed with OK.
    bool OpenModal();

    std::function<void()> onActivate;
    std::function<void(int)> onClose;

    // Form resource fields.
    TStyleBook* StyleBook1 = nullptr;
    TLabel* TopLabel = nullptr;
    TTreeView* CheckTree = nullptr;
    TLayout* UpperRightLayout = nullptr;
    TButton* OKButton = nullptr;
    TButton* CancelButton = nullptr;

    void FormActivate(TObject* sender);
    void FormClose(TObject* sender, TCloseAction& action);
    void CheckTreeChangeCheck(TObject* sender);

private:
    TTreeViewItem* rowOf(const MoProjectItem* object) const;
    ObjectSelectorParams& params_;
    std::vector<std::pair<MoProjectItem*, TTreeViewItem*>> rows_;
    bool cascading_ = false;
};
