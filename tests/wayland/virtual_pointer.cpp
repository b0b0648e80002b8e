// A pointer for a headless compositor, which has none: a virtual pointer device through
// zwlr_virtual_pointer_manager_v1, driven by the steps on the command line, one connection
// for all of them (the device, and with it the seat's pointer, lasts as long as it does).
//
//   virtual_pointer [--extent W H] STEP...
//   at X Y      move to X,Y of the W x H layout (absolute motion)
//   by DX DY    move by DX,DY in ten steps, as a hand would
//   press | release | click     the left button
//   wait MS     let the compositor and its clients catch up
//
// The protocol's two interfaces are described here by hand (requests only, in the order and
// with the signatures the protocol defines): no package ships its file.
#include <wayland-client.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>

namespace {

const wl_interface* const kNone[5] = {};
extern const wl_interface kPointerInterface;
const wl_interface* const kCreateTypes[] = {&wl_seat_interface, &kPointerInterface};

const wl_message kManagerRequests[] = {
    {"create_virtual_pointer", "?on", const_cast<const wl_interface**>(kCreateTypes)},
    {"destroy", "", const_cast<const wl_interface**>(kNone)},
};
const wl_interface kManagerInterface = {
    "zwlr_virtual_pointer_manager_v1", 1, 2, kManagerRequests, 0, nullptr};

enum PointerRequest : std::uint32_t {
    Motion = 0,
    MotionAbsolute = 1,
    Button = 2,
    Frame = 4,
    Destroy = 8
};
const wl_message kPointerRequests[] = {
    {"motion", "uff", const_cast<const wl_interface**>(kNone)},
    {"motion_absolute", "uuuuu", const_cast<const wl_interface**>(kNone)},
    {"button", "uuu", const_cast<const wl_interface**>(kNone)},
    {"axis", "uuf", const_cast<const wl_interface**>(kNone)},
    {"frame", "", const_cast<const wl_interface**>(kNone)},
    {"axis_source", "u", const_cast<const wl_interface**>(kNone)},
    {"axis_stop", "uu", const_cast<const wl_interface**>(kNone)},
    {"axis_discrete", "uufi", const_cast<const wl_interface**>(kNone)},
    {"destroy", "", const_cast<const wl_interface**>(kNone)},
};
const wl_interface kPointerInterface = {"zwlr_virtual_pointer_v1", 1, 9,
                                        kPointerRequests,          0, nullptr};

constexpr std::uint32_t kLeftButton = 0x110; // BTN_LEFT

struct Globals {
    wl_seat* seat = nullptr;
    wl_proxy* manager = nullptr;
};

void onGlobal(void* data, wl_registry* registry, std::uint32_t name, const char* interface,
              std::uint32_t) {
    auto* g = static_cast<Globals*>(data);
    if (!g->seat && std::strcmp(interface, wl_seat_interface.name) == 0)
        g->seat = static_cast<wl_seat*>(wl_registry_bind(registry, name, &wl_seat_interface, 1));
    else if (!g->manager && std::strcmp(interface, kManagerInterface.name) == 0)
        g->manager =
            static_cast<wl_proxy*>(wl_registry_bind(registry, name, &kManagerInterface, 1));
}

void onGlobalRemove(void*, wl_registry*, std::uint32_t) {}

const wl_registry_listener kRegistryListener = {onGlobal, onGlobalRemove};

std::uint32_t now() {
    return static_cast<std::uint32_t>(std::chrono::duration_cast<std::chrono::milliseconds>(
                                          std::chrono::steady_clock::now().time_since_epoch())
                                          .count());
}

int fail(const char* why) {
    std::fprintf(stderr, "virtual_pointer: %s\n", why);
    return 1;
}

} // namespace

int main(int argc, char* argv[]) {
    std::uint32_t width = 1024, height = 768;
    int i = 1;
    if (argc > 3 && std::strcmp(argv[1], "--extent") == 0) {
        width = static_cast<std::uint32_t>(std::atoi(argv[2]));
        height = static_cast<std::uint32_t>(std::atoi(argv[3]));
        i = 4;
    }
    wl_display* display = wl_display_connect(nullptr);
    if (!display)
        return fail("no Wayland compositor answers");
    Globals g;
    wl_registry* registry = wl_display_get_registry(display);
    wl_registry_add_listener(registry, &kRegistryListener, &g);
    wl_display_roundtrip(display);
    if (!g.seat || !g.manager)
        return fail("the compositor offers no seat or no zwlr_virtual_pointer_manager_v1");
    wl_proxy* pointer =
        wl_proxy_marshal_constructor(g.manager, 0, &kPointerInterface, g.seat, nullptr);
    wl_display_roundtrip(display);

    auto frame = [&] {
        wl_proxy_marshal(pointer, Frame);
        wl_display_roundtrip(display);
    };
    for (; i < argc; ++i) {
        const std::string step = argv[i];
        if (step == "at" && i + 2 < argc) {
            const auto x = static_cast<std::uint32_t>(std::atoi(argv[++i]));
            const auto y = static_cast<std::uint32_t>(std::atoi(argv[++i]));
            wl_proxy_marshal(pointer, MotionAbsolute, now(), x, y, width, height);
            frame();
        } else if (step == "by" && i + 2 < argc) {
            const double dx = std::atof(argv[++i]), dy = std::atof(argv[++i]);
            for (int s = 0; s < 10; ++s) {
                wl_proxy_marshal(pointer, Motion, now(), wl_fixed_from_double(dx / 10),
                                 wl_fixed_from_double(dy / 10));
                frame();
                std::this_thread::sleep_for(std::chrono::milliseconds(20));
            }
        } else if (step == "press" || step == "release" || step == "click") {
            if (step != "release") {
                wl_proxy_marshal(pointer, Button, now(), kLeftButton, 1u);
                frame();
            }
            if (step != "press") {
                wl_proxy_marshal(pointer, Button, now(), kLeftButton, 0u);
                frame();
            }
        } else if (step == "wait" && i + 1 < argc) {
            std::this_thread::sleep_for(std::chrono::milliseconds(std::atoi(argv[++i])));
        } else {
            return fail(("unknown step " + step).c_str());
        }
        if (wl_display_get_error(display))
            return fail("the compositor refused a request");
    }
    wl_proxy_marshal(pointer, Destroy);
    wl_proxy_destroy(pointer);
    wl_display_roundtrip(display);
    wl_display_disconnect(display);
    return 0;
}
