/* Gives the compositor's seat a pointer: a headless sway seat has no input device, so clients get
 * no wl_pointer and "swaymsg seat seat0 cursor ..." moves nothing any client sees. This client
 * adds one virtual pointer device to the first seat and keeps it until its standard input ends.
 * It prints "ready" on standard output once the compositor has the device.
 *
 * It also moves that pointer, as a hand on a mouse does: each line "move X Y WIDTH HEIGHT" on
 * standard input is an absolute motion to (X, Y) of a WIDTH x HEIGHT grid over the layout, answered
 * with "moved N" (N counting the moves) once the compositor has it. Such a motion takes the way a
 * real device's does; "swaymsg seat seat0 cursor set" only warps the cursor, which sway does not
 * pass on to the window that holds the pointer while a button is down. */

#include "wlr-virtual-pointer-unstable-v1-client-protocol.h"

#include <stdio.h>
#include <string.h>
#include <time.h>
#include <wayland-client.h>

struct globals {
    struct wl_seat* seat;
    struct zwlr_virtual_pointer_manager_v1* manager;
};

static void on_global(void* data, struct wl_registry* registry, uint32_t name,
                      const char* interface, uint32_t version) {
    struct globals* globals = data;
    (void)version;
    if (strcmp(interface, wl_seat_interface.name) == 0 && globals->seat == NULL) {
        globals->seat = wl_registry_bind(registry, name, &wl_seat_interface, 1);
    } else if (strcmp(interface, zwlr_virtual_pointer_manager_v1_interface.name) == 0) {
        globals->manager =
            wl_registry_bind(registry, name, &zwlr_virtual_pointer_manager_v1_interface, 1);
    }
}

static void on_global_remove(void* data, struct wl_registry* registry, uint32_t name) {
    (void)data;
    (void)registry;
    (void)name;
}

static const struct wl_registry_listener registry_listener = {on_global, on_global_remove};

int main(void) {
    struct wl_display* display = wl_display_connect(NULL);
    if (display == NULL) {
        fprintf(stderr, "virtual_pointer: no Wayland display\n");
        return 1;
    }
    struct globals globals = {NULL, NULL};
    struct wl_registry* registry = wl_display_get_registry(display);
    wl_registry_add_listener(registry, &registry_listener, &globals);
    wl_display_roundtrip(display);
    if (globals.manager == NULL) {
        fprintf(stderr,
                "virtual_pointer: the compositor offers no zwlr_virtual_pointer_manager_v1\n");
        return 1;
    }
    struct zwlr_virtual_pointer_v1* pointer =
        zwlr_virtual_pointer_manager_v1_create_virtual_pointer(globals.manager, globals.seat);
    if (pointer == NULL || wl_display_roundtrip(display) < 0) {
        fprintf(stderr, "virtual_pointer: the compositor refused the pointer\n");
        return 1;
    }
    printf("ready\n");
    fflush(stdout);
    char line[128];
    unsigned long moves = 0;
    while (fgets(line, sizeof line, stdin) != NULL) {
        unsigned x, y, width, height;
        if (sscanf(line, "move %u %u %u %u", &x, &y, &width, &height) != 4) {
            fprintf(stderr, "virtual_pointer: cannot read \"%s\"\n", line);
            continue;
        }
        struct timespec now;
        clock_gettime(CLOCK_MONOTONIC, &now);
        const uint32_t ms = (uint32_t)(now.tv_sec * 1000 + now.tv_nsec / 1000000);
        zwlr_virtual_pointer_v1_motion_absolute(pointer, ms, x, y, width, height);
        zwlr_virtual_pointer_v1_frame(pointer);
        if (wl_display_roundtrip(display) < 0) {
            fprintf(stderr, "virtual_pointer: the compositor went away\n");
            return 1;
        }
        printf("moved %lu\n", ++moves);
        fflush(stdout);
    }
    return 0;
}
