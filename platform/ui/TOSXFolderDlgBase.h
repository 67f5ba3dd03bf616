#pragma once
// An invisible modal form that hosts a native dialog: the caller installs
// one routine and its texts, shows the form modally, and reads the result
// after the form has closed itself (by its timer, 10 ms after showing).

#include "platform/rtl/Strings.h"
#include "platform/ui/Forms.h"
#include "platform/ui/Timer.h"

class TOSXFolderDlgBase : public TForm {
    MO_DECLARE_CLASS(TOSXFolderDlgBase)
public:
    using FolderRoutine = bool (*)(TOSXFolderDlgBase* form, const UnicodeString& title, const UnicodeString& folder,
                                   UnicodeString& result);
    using FileRoutine = bool (*)(TOSXFolderDlgBase* form, const UnicodeString& text2, const UnicodeString& text1,
                                 const UnicodeString& text3, TStringList& list, UnicodeString& result);

    explicit TOSXFolderDlgBase(TComponent* owner);
    ~TOSXFolderDlgBase() override;

    TTimer* Timer1 = nullptr;

    FolderRoutine m_folderRoutine = nullptr;
    FileRoutine m_fileRoutine = nullptr;
    UnicodeString m_text1;
    UnicodeString m_text2;
    UnicodeString m_text3;
    UnicodeString m_text4;
    TStringList m_textList;
    // The save routine's panel asks nothing before it chooses an existing file.
    bool m_noOverwritePrompt = false;
    UnicodeString m_resultText;
    bool m_succeeded = false;

    void FormShow(TObject* Sender);
    void Timer1Timer(TObject* Sender);
};
