#include "engine/Platform.h"

#include "engine/LinkOpener.h"

#include <condition_variable>
#include <mutex>
#include <thread>

namespace eng {
namespace {
struct State {
    Platform::Hooks hooks;
    Platform::Observer observer;
};
State& S() {
    static State state;
    return state;
}

// What the link workers share with the program. Never destroyed: a worker may still be waiting
// for a handler while the program's statics are torn down, and must find this intact.
struct Openers {
    std::mutex mutex;
    std::condition_variable idle;
    int pending = 0;
    int epoch = 0;  // raised by EndOpeners: workers started before it answer nobody
};
Openers& O() {
    static Openers* openers = new Openers;
    return *openers;
}
}  // namespace

void Platform::SetHooks(Hooks hooks) {
    S().hooks = std::move(hooks);
}

void Platform::MoveToBackground() {
    if (S().observer.movedToBackground) S().observer.movedToBackground();
    if (S().hooks.moveToBackground) S().hooks.moveToBackground();
}

void Platform::OpenFirstUrl(std::vector<std::string> urls, LinkAnswer answer) {
    if (S().observer.offeredUrls) S().observer.offeredUrls(urls);
    std::function<bool(const std::string&, std::string&)> open = S().hooks.openUrl;
    if (!open) {
        if (answer) answer({}, "no link opener");
        return;
    }
    Openers& o = O();
    int epoch = 0;
    {
        std::lock_guard lock(o.mutex);
        epoch = o.epoch;
        ++o.pending;
    }
    std::thread([&o, epoch, urls = std::move(urls), answer = std::move(answer),
                 open = std::move(open)] {
        std::string taken, why;
        for (const std::string& url : urls)
            if (open(url, why)) {
                taken = url;
                why.clear();
                break;
            }
        std::lock_guard lock(o.mutex);
        if (o.epoch == epoch && answer) answer(taken, why);
        --o.pending;
        o.idle.notify_all();
    }).detach();
}

void Platform::WaitForOpeners() {
    Openers& o = O();
    std::unique_lock lock(o.mutex);
    o.idle.wait(lock, [&o] { return o.pending == 0; });
}

void Platform::EndOpeners() {
    Openers& o = O();
    {
        std::lock_guard lock(o.mutex);
        ++o.epoch;
    }
    // Whatever installed the opener may be gone by now (the window closes first).
    LinkOpener::StopAll();
}

void Platform::SetObserver(Observer observer) {
    S().observer = std::move(observer);
}

}  // namespace eng
