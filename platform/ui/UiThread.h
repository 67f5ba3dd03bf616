#pragma once
// Hands a call to the user-interface thread from any thread.

#include <functional>

// Runs the call on the user-interface thread on a later turn of its event
// loop, in the order of the requests. Without an application (before
// TApplication::Initialize) the call is dropped. The caller guards what the
// call touches against its end.
void MoQueueOnUiThread(std::function<void()> call);
// Whether the calling thread is the user-interface thread (true without an
// application).
bool MoIsUiThread();
