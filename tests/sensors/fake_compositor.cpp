// A stand-in Wayland compositor for the idle sensor's tests: offers the globals named on its
// command line (seat, ext, kwin), prints its socket's name, then takes commands on stdin:
// "idle" and "resume" send those notices to every idle notification a client asked for,
// "quit" ends it (the clients see the connection go). It reports each notification asked
// for ("ext 1000", "kwin 1000": the protocol and its timeout) and "sent" after a notice.
#include "ext-idle-notify-v1-server-protocol.h"
#include "idle-server-protocol.h"

#include <wayland-server.h>

#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace {

wl_display* g_display = nullptr;
std::vector<wl_resource*> g_ext;
std::vector<wl_resource*> g_kwin;

void forget(wl_resource* resource) {
    for (auto* list : {&g_ext, &g_kwin})
        std::erase(*list, resource);
}

void destroyRequest(wl_client*, wl_resource* resource) {
    wl_resource_destroy(resource);
}

void noRequest(wl_client*, wl_resource*) {}

void seatObject(wl_client*, wl_resource*, std::uint32_t) {}

const struct wl_seat_interface kSeat = {seatObject, seatObject, seatObject, destroyRequest};

void bindSeat(wl_client* client, void*, std::uint32_t version, std::uint32_t id) {
    wl_resource* r = wl_resource_create(client, &wl_seat_interface, static_cast<int>(version), id);
    wl_resource_set_implementation(r, &kSeat, nullptr, nullptr);
}

const struct ext_idle_notification_v1_interface kExtNotification = {destroyRequest};

void extNotification(wl_client* client, wl_resource* notifier, std::uint32_t id,
                     std::uint32_t timeout, wl_resource*) {
    wl_resource* r = wl_resource_create(client, &ext_idle_notification_v1_interface,
                                        wl_resource_get_version(notifier), id);
    wl_resource_set_implementation(r, &kExtNotification, nullptr, forget);
    g_ext.push_back(r);
    std::printf("ext %u\n", timeout);
    std::fflush(stdout);
}

const struct ext_idle_notifier_v1_interface kExtNotifier = {destroyRequest, extNotification};

void bindExt(wl_client* client, void*, std::uint32_t version, std::uint32_t id) {
    wl_resource* r =
        wl_resource_create(client, &ext_idle_notifier_v1_interface, static_cast<int>(version), id);
    wl_resource_set_implementation(r, &kExtNotifier, nullptr, nullptr);
}

const struct org_kde_kwin_idle_timeout_interface kKwinTimeout = {destroyRequest, noRequest};

void kwinTimeout(wl_client* client, wl_resource* idle, std::uint32_t id, wl_resource*,
                 std::uint32_t timeout) {
    wl_resource* r = wl_resource_create(client, &org_kde_kwin_idle_timeout_interface,
                                        wl_resource_get_version(idle), id);
    wl_resource_set_implementation(r, &kKwinTimeout, nullptr, forget);
    g_kwin.push_back(r);
    std::printf("kwin %u\n", timeout);
    std::fflush(stdout);
}

const struct org_kde_kwin_idle_interface kKwinIdle = {kwinTimeout};

void bindKwin(wl_client* client, void*, std::uint32_t version, std::uint32_t id) {
    wl_resource* r =
        wl_resource_create(client, &org_kde_kwin_idle_interface, static_cast<int>(version), id);
    wl_resource_set_implementation(r, &kKwinIdle, nullptr, nullptr);
}

int command(int fd, std::uint32_t, void*) {
    char buffer[256];
    const ssize_t n = ::read(fd, buffer, sizeof buffer - 1);
    if (n <= 0) {
        wl_display_terminate(g_display);
        return 0;
    }
    buffer[n] = '\0';
    for (const char* line = std::strtok(buffer, "\n"); line; line = std::strtok(nullptr, "\n")) {
        const std::string word(line);
        if (word == "idle" || word == "resume") {
            for (wl_resource* r : g_ext) {
                if (word == "idle")
                    ext_idle_notification_v1_send_idled(r);
                else
                    ext_idle_notification_v1_send_resumed(r);
            }
            for (wl_resource* r : g_kwin) {
                if (word == "idle")
                    org_kde_kwin_idle_timeout_send_idle(r);
                else
                    org_kde_kwin_idle_timeout_send_resumed(r);
            }
            wl_display_flush_clients(g_display);
            std::printf("sent %s\n", line);
            std::fflush(stdout);
        } else if (word == "quit") {
            wl_display_terminate(g_display);
        }
    }
    return 0;
}

} // namespace

int main(int argc, char* argv[]) {
    g_display = wl_display_create();
    const char* socket = g_display ? wl_display_add_socket_auto(g_display) : nullptr;
    if (!socket)
        return 1;
    for (int i = 1; i < argc; ++i) {
        const std::string offer(argv[i]);
        if (offer == "seat")
            wl_global_create(g_display, &wl_seat_interface, 1, nullptr, bindSeat);
        else if (offer == "ext")
            wl_global_create(g_display, &ext_idle_notifier_v1_interface, 1, nullptr, bindExt);
        else if (offer == "kwin")
            wl_global_create(g_display, &org_kde_kwin_idle_interface, 1, nullptr, bindKwin);
    }
    wl_event_loop_add_fd(wl_display_get_event_loop(g_display), STDIN_FILENO, WL_EVENT_READABLE,
                         command, nullptr);
    std::printf("%s\n", socket);
    std::fflush(stdout);
    wl_display_run(g_display);
    wl_display_destroy_clients(g_display);
    wl_display_destroy(g_display);
    return 0;
}
