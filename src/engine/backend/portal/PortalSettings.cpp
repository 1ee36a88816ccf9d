#include "engine/backend/portal/PortalSettings.h"

#include <poll.h>
#include <sys/eventfd.h>
#include <systemd/sd-bus.h>
#include <time.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <optional>

namespace eng::portal {
namespace {

constexpr const char* kService = "org.freedesktop.portal.Desktop";
constexpr const char* kPath = "/org/freedesktop/portal/desktop";
constexpr const char* kInterface = "org.freedesktop.portal.Settings";
constexpr const char* kNamespace = "org.freedesktop.appearance";
constexpr const char* kChangedMatch =
    "type='signal',sender='org.freedesktop.portal.Desktop',path='/org/freedesktop/portal/desktop',"
    "interface='org.freedesktop.portal.Settings',member='SettingChanged',"
    "arg0='org.freedesktop.appearance'";

// The three settings, in the order they are read, and the values each may take.
struct Key {
    const char* name;
    std::uint32_t most;  // the largest value it has
    const char* values;  // for a message about a value out of range
};
constexpr std::array<Key, 3> kKeys = {
    {{"color-scheme", 2, "0, 1 or 2"}, {"contrast", 1, "0 or 1"}, {"reduced-motion", 1, "0 or 1"}}};

int KeyIndex(const char* name) {
    for (std::size_t i = 0; i < kKeys.size(); ++i)
        if (std::strcmp(kKeys[i].name, name) == 0) return int(i);
    return -1;
}

bool IsError(const sd_bus_error* e, const char* name) {
    return e && e->name && std::strcmp(e->name, name) == 0;
}

}  // namespace

// The reader thread's connection and what it has learnt so far.
struct PortalSettings::Bus {
    PortalSettings* owner = nullptr;
    sd_bus* bus = nullptr;
    std::array<std::optional<std::uint32_t>, kKeys.size()> values{};
    int waiting = 0;      // reads not yet answered
    bool given = false;   // the first reading has been handed on
    std::string problem;  // the first problem met by the reading at start

    ~Bus() {
        if (bus) sd_bus_flush_close_unref(bus);
    }

    Appearance::Settings Settings() const {
        Appearance::Settings s;
        s.dark = values[0] == 1u;
        s.moreContrast = values[1] == 1u;
        s.reducedMotion = values[2] == 1u;
        return s;
    }

    void Give(bool change, const std::string& why) {
        owner->sink_({Settings(), why, change});
        if (!change) owner->MarkFirstDone();
    }

    // The first reading: once every read is answered, or at the first problem that ends them.
    void GiveFirst(const std::string& why) {
        if (given) return;
        given = true;
        Give(false, why);
    }

    // Reads the value inside `m`'s variant (one level more for the older Read, which wraps it
    // twice); an empty optional with `why` set when it is not a number the key knows.
    static std::optional<std::uint32_t> Value(sd_bus_message* m, const Key& key, std::string& why) {
        char type = 0;
        const char* contents = nullptr;
        for (int depth = 0; depth < 2; ++depth) {
            if (sd_bus_message_peek_type(m, &type, &contents) < 0 || type != 'v') break;
            if (sd_bus_message_enter_container(m, 'v', contents) < 0) break;
            if (sd_bus_message_peek_type(m, &type, &contents) < 0) break;
            if (type != 'v') break;
        }
        std::uint32_t value = 0;
        if (type != 'u' || sd_bus_message_read_basic(m, 'u', &value) < 0) {
            why = std::string("the settings portal's ") + key.name + " is of type '" +
                  (type ? std::string(1, type) : std::string("?")) + "', not a number";
            return std::nullopt;
        }
        if (value > key.most) {
            why = std::string("the settings portal's ") + key.name + " is " +
                  std::to_string(value) + ", not " + key.values;
            return std::nullopt;
        }
        return value;
    }

    // Carries one read's key and method to its reply; freed with the call's slot.
    struct ReadCall {
        Bus* bus;
        int index;
        bool readOne;
    };
    bool Read(int index, const char* method);

    static int OnReply(sd_bus_message* m, void* data, sd_bus_error*);
    static int OnChanged(sd_bus_message* m, void* data, sd_bus_error*);
};

bool PortalSettings::Bus::Read(int index, const char* method) {
    sd_bus_message* call = nullptr;
    if (sd_bus_message_new_method_call(bus, &call, kService, kPath, kInterface, method) < 0)
        return false;
    int r = sd_bus_message_append(call, "ss", kNamespace, kKeys[std::size_t(index)].name);
    auto* data = new ReadCall{this, index, std::strcmp(method, "ReadOne") == 0};
    sd_bus_slot* slot = nullptr;
    if (r >= 0)
        r = sd_bus_call_async(bus, &slot, call, OnReply, data,
                              std::uint64_t(std::chrono::microseconds(kAnswerTimeout).count()));
    sd_bus_message_unref(call);
    if (r < 0) {
        delete data;
        return false;
    }
    // The slot lives with the connection and frees the call's data when it goes, answered or
    // not.
    sd_bus_slot_set_destroy_callback(slot, [](void* d) { delete static_cast<ReadCall*>(d); });
    sd_bus_slot_set_floating(slot, 1);
    sd_bus_slot_unref(slot);
    return true;
}

int PortalSettings::Bus::OnReply(sd_bus_message* m, void* raw, sd_bus_error*) {
    const auto* call = static_cast<const ReadCall*>(raw);
    Bus& self = *call->bus;
    const int index = call->index;
    const bool readOne = call->readOne;
    const Key& key = kKeys[std::size_t(index)];
    const sd_bus_error* error = sd_bus_message_get_error(m);
    if (error && readOne && IsError(error, SD_BUS_ERROR_UNKNOWN_METHOD)) {
        // A portal older than ReadOne: its Read gives the same value, wrapped once more.
        if (self.Read(index, "Read")) return 0;
    }
    --self.waiting;
    if (!error) {
        std::string why;
        self.values[std::size_t(index)] = Value(m, key, why);
        if (!why.empty() && self.problem.empty()) self.problem = why;
    } else if (IsError(error, "org.freedesktop.portal.Error.NotFound")) {
        // This portal does not know the setting: the default.
    } else if (IsError(error, SD_BUS_ERROR_SERVICE_UNKNOWN) ||
               IsError(error, SD_BUS_ERROR_NAME_HAS_NO_OWNER)) {
        self.GiveFirst("no settings portal on the session bus");
    } else if (IsError(error, SD_BUS_ERROR_NO_REPLY) || IsError(error, SD_BUS_ERROR_TIMEOUT)) {
        self.GiveFirst("the settings portal did not answer within " +
                       std::to_string(kAnswerTimeout.count()) + " s");
    } else {
        self.GiveFirst(std::string("the settings portal could not be read: ") +
                       (error->message ? error->message
                        : error->name  ? error->name
                                       : "?"));
    }
    if (self.waiting == 0) self.GiveFirst(self.problem);
    return 0;
}

int PortalSettings::Bus::OnChanged(sd_bus_message* m, void* raw, sd_bus_error*) {
    Bus& self = *static_cast<Bus*>(raw);
    const char* ns = nullptr;
    const char* name = nullptr;
    if (sd_bus_message_read(m, "ss", &ns, &name) < 0 || !ns || !name) return 0;
    const int index = KeyIndex(name);
    if (std::strcmp(ns, kNamespace) != 0 || index < 0) return 0;
    std::string why;
    self.values[std::size_t(index)] = Value(m, kKeys[std::size_t(index)], why);
    // A change before the first reading is complete is part of it.
    if (self.given) self.Give(true, why);
    return 0;
}

PortalSettings::PortalSettings(Sink sink) : sink_(std::move(sink)) {}

PortalSettings::~PortalSettings() {
    if (thread_.joinable()) {
        const std::uint64_t one = 1;
        [[maybe_unused]] const ssize_t n = ::write(stopFd_, &one, sizeof one);
        thread_.join();
    }
    if (stopFd_ >= 0) ::close(stopFd_);
}

void PortalSettings::Start() {
    if (thread_.joinable()) return;
    stopFd_ = ::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
    thread_ = std::thread([this] { Run(); });
}

bool PortalSettings::WaitForFirst(std::chrono::microseconds timeout) {
    std::unique_lock lock(mutex_);
    return firstDone_.wait_for(lock, timeout, [this] { return first_; });
}

void PortalSettings::MarkFirstDone() {
    {
        std::lock_guard lock(mutex_);
        first_ = true;
    }
    firstDone_.notify_all();
}

void PortalSettings::Run() {
    Bus state;
    state.owner = this;
    // The session bus of DBUS_SESSION_BUS_ADDRESS, else of $XDG_RUNTIME_DIR/bus; never one
    // started for the game.
    if (const int r = sd_bus_open_user(&state.bus); r < 0) {
        state.bus = nullptr;
        state.GiveFirst(std::string("no session bus: ") + std::strerror(-r));
        return;
    }
    // Changes are subscribed to before the settings are read, so none falls between the two.
    if (sd_bus_add_match_async(state.bus, nullptr, kChangedMatch, Bus::OnChanged, nullptr, &state) <
        0) {
        state.GiveFirst("the session bus refused the subscription to the portal's changes");
        return;
    }
    for (std::size_t i = 0; i < kKeys.size(); ++i)
        if (state.Read(int(i), "ReadOne")) ++state.waiting;
    if (state.waiting == 0) state.GiveFirst("the settings portal could not be asked");

    while (true) {
        const int r = sd_bus_process(state.bus, nullptr);
        if (r < 0) {
            // The bus went away: what was read stays.
            state.GiveFirst(std::string("the session bus connection was lost: ") +
                            std::strerror(-r));
            return;
        }
        if (r > 0) continue;
        std::uint64_t due = 0;
        int timeoutMs = -1;
        if (sd_bus_get_timeout(state.bus, &due) >= 0 && due != UINT64_MAX) {
            timespec now{};
            ::clock_gettime(CLOCK_MONOTONIC, &now);
            const std::uint64_t nowUs =
                std::uint64_t(now.tv_sec) * 1000000u + std::uint64_t(now.tv_nsec) / 1000u;
            timeoutMs = due <= nowUs ? 0 : int((due - nowUs + 999u) / 1000u);
        }
        pollfd fds[2] = {{sd_bus_get_fd(state.bus), short(sd_bus_get_events(state.bus)), 0},
                         {stopFd_, POLLIN, 0}};
        if (::poll(fds, 2, timeoutMs) < 0 && errno != EINTR) return;
        if (fds[1].revents & POLLIN) return;
    }
}

}  // namespace eng::portal
