/*
 * Gives shell tests their fixture, text table and recorders. SetUp() makes the options and texts
 * current, builds the form and menu, binds the dispatcher into the start-up record and starts the
 * shell; the active target and the form are added after that, on the running shell. While a test
 * runs, the shell calls back into the dispatcher, which records what it gets. TearDown() ends the
 * shell before it deletes the form.
 */
#include "tests/app/shell/GxShellTestSupport.h"

#include "app/foundation/MoFile.h"
#include "app/shell/GxImpl.h"

#include <filesystem>

// The earlier manager is kept as a plain pointer and put back by the destructor, so nested tables
// must end in the reverse order of their making.
GxTestTexts::GxTestTexts(MoLanguage language) : previous_(gTextResourceManager) {
    std::string bytes;
    MoLoadTextResource(u"locale_texts", bytes);
    table_.reset(TextResourceManager::newInstance());
    table_->initWithMemory(bytes.data(), int(bytes.size()), language, true);
    gTextResourceManager = table_.get();
}

GxTestTexts::~GxTestTexts() { gTextResourceManager = previous_; }

void GxRecordingDispatcher::Dispatch(const UnicodeString& command) {
    // Trigger and checked state are read during the call, since the shell may show others later.
    // Without a shell the record holds unknown and false.
    dispatched.push_back({command, gGxGuiShell ? gGxGuiShell->GetLastCommandTrigger() : GxCommandTrigger::unknown,
                          gGxGuiShell && gGxGuiShell->IsCommandChecked(command)});
}

void GxRecordingDispatcher::bind(GxGuiShell::InitParam& param) {
    param.onCommandHook = TEvent<void(const UnicodeString&)>(this, &GxRecordingDispatcher::Hook);
    param.onDispatchCommand = TEvent<void(const UnicodeString&)>(this, &GxRecordingDispatcher::Dispatch);
}

void GxRecordingDispatcher::installActiveTarget() {
    GxImpl::instance().activeTarget = TEvent<UnicodeString()>(this, &GxRecordingDispatcher::ActiveTarget);
}

std::vector<UnicodeString> GxRecordingDispatcher::dispatchedNames() const {
    std::vector<UnicodeString> names;
    for (const Call& call : dispatched) names.push_back(call.command);
    return names;
}

void GxLogRecorder::OnCatchLog(MoLogLevel level, const UnicodeString& message) {
    // Relies on the levels being ordered by severity, with warning below the graver ones.
    if (level >= MoLogLevel::warning) lines.push_back(message);
}

bool GxLogRecorder::contains(const UnicodeString& text) const { return count(text) > 0; }

int GxLogRecorder::count(const UnicodeString& text) const {
    int n = 0;
    // Pos counts from 1 and gives 0 for no match. A line that holds the text twice still counts
    // once.
    for (const UnicodeString& line : lines)
        if (line.Pos(text) > 0) ++n;
    return n;
}

void GxShellTest::SetUp() {
    Application->Initialize();
    ensureProductDataFolder(false);
    options.language = language_;
    gOptions = &options;
    texts = std::make_unique<GxTestTexts>(language_);
    form = new TForm(nullptr);
    form->SetBounds(0, 0, 900, 500);
    mainMenu = new TMainMenu(form);
    mainMenu->SetParent(form);
    param.mainForm = form;
    param.mainMenu = mainMenu;
    dispatcher.bind(param);
    started = GxGuiShell::Init(param);
    ASSERT_TRUE(started);
    dispatcher.installActiveTarget();
    gGxGuiShell->RegisterForm(form);
}

void GxShellTest::stopShell() {
    GxGuiShell::Destroy();
    GxGuiShell::ResetForTest();
    started = false;
}

void GxShellTest::TearDown() {
    stopShell();
    delete form;
    form = nullptr;
    texts.reset();
    gOptions = nullptr;
}

UnicodeString gxArtifactPath(const UnicodeString& relative) {
    const std::filesystem::path path = std::filesystem::path(MO_ARTIFACT_DIR) / relative.ToUtf8();
    // Makes the parent folders; the file itself is left to the caller.
    std::filesystem::create_directories(path.parent_path());
    return UnicodeString(path.string());
}
