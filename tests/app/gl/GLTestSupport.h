#pragma once
// Off-screen GL for the tests of the GL layer: a view manager over an EGL
// view of plain values, and a recorder of log lines.

#include "app/foundation/MoLogCapture.h"
#include "app/gl/MoGLHosts.h"
#include "app/gl/MoGLTask.h"
#include "app/gl/MoGLViewManager.h"
#include "platform/gl/MoGLPlatform.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <functional>
#include <mutex>
#include <string>
#include <vector>

class LogRecorder : public MoLogListener {
public:
    void OnCatchLog(MoLogLevel level, const UnicodeString& message) override {
        std::lock_guard lock(mutex_);
        lines_.push_back(message.ToUtf8());
        levels_.push_back(level);
    }
    std::vector<std::string> lines() const {
        std::lock_guard lock(mutex_);
        return lines_;
    }
    int count(const std::string& prefix) const {
        auto all = lines();
        return static_cast<int>(std::count_if(all.begin(), all.end(),
                                              [&](const std::string& l) { return l.rfind(prefix, 0) == 0; }));
    }

private:
    mutable std::mutex mutex_;
    std::vector<std::string> lines_;
    std::vector<MoLogLevel> levels_;
};

// A manager with slot 0 over an off-screen view of the given size, shown.
class GLViewFixture : public testing::Test {
protected:
    void SetUp() override {
        MoGLPlatform::UseBackend(MoGLBackend::Egl);
        host = std::make_unique<MoGLOffscreenHost>(width, height);
        ASSERT_TRUE(MoGLViewManager::Init(
            host.get(), [this] { return needsRender.load(); }, [this] { onDraw(); },
            [this](int w, int h) { resizes.push_back({w, h}); }, [this] { ++resizedCount; }));
        gGLViewManager->OpenView(0);
    }

    void TearDown() override {
        if (gGLViewManager)
            gGLViewManager->Destroy();
        delete MoGLTaskRunner::myInst;   // its tasks may point into this fixture
        MoGLTaskRunner::myInst = nullptr;
    }

    // Runs body inside one render pass of slot 0 (lock held, context current).
    void inPass(const std::function<void()>& body) {
        drawBody = body;
        gGLViewManager->RenderView(0, false);
        drawBody = nullptr;
    }

    virtual void onDraw() {
        ++draws;
        if (drawBody)
            drawBody();
    }

    LogRecorder log;   // before Init: the first activation logs the GL version
    float width = 320, height = 240;
    std::unique_ptr<MoGLOffscreenHost> host;
    std::atomic<bool> needsRender{false};
    std::atomic<int> draws{0};
    int resizedCount = 0;
    std::vector<std::pair<int, int>> resizes;
    std::function<void()> drawBody;
};
