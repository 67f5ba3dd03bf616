#include "platform/ui/TOSXFolderDlgBase.h"

#include "platform/ui/FormImpl.h"

MO_DEFINE_CLASS(TOSXFolderDlgBase, TForm)

TOSXFolderDlgBase::TOSXFolderDlgBase(TComponent* owner) : TForm(owner) {
    BindField(u"Timer1", Timer1);
    BindHandler(u"FormShow", &TOSXFolderDlgBase::FormShow);
    BindHandler(u"Timer1Timer", &TOSXFolderDlgBase::Timer1Timer);
    LoadResource(u"OSXFolderDlgBase");
    // Nothing of it is seen, and its panel is a modal window of its own: it
    // is never put on the screen, so that a click made as the panel goes
    // reaches the window under it instead of a host the user cannot see.
    impl().widget->setAttribute(Qt::WA_DontShowOnScreen);
}

TOSXFolderDlgBase::~TOSXFolderDlgBase() = default;

void TOSXFolderDlgBase::FormShow(TObject*) {
    // The routine runs its own modal panel and returns when it is closed.
    if (m_folderRoutine)
        m_succeeded = m_folderRoutine(this, m_text2, m_text1, m_resultText);
    else if (m_fileRoutine)
        m_succeeded = m_fileRoutine(this, m_text2, m_text1, m_text3, m_textList, m_resultText);
    Timer1->SetEnabled(true);
}

void TOSXFolderDlgBase::Timer1Timer(TObject*) {
    Timer1->SetEnabled(false);
    Close();
}
