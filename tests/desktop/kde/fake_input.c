/* The hand on KWin's mouse and keyboard in the desktop tests. A headless KWin has no input
 * devices; KWin's fake-input protocol lets a client it trusts (one whose executable a desktop file
 * lists with the interface in X-KDE-Wayland-Interfaces) add one and drive it. Each line on standard
 * input is one action, answered with "done N" (N counting the actions) once KWin has taken it:
 *
 *   move X Y       absolute pointer motion to (X, Y) in logical pixels; KWin 5.27 puts the pointer
 *                  at the nearest whole pixel (100.5 becomes 101), so whole numbers are exact
 *   press BUTTON   a pointer button down (a Linux input code: 272 is the left button)
 *   release BUTTON
 *   keydown KEY    a key down (a Linux input code: 1 is Escape)
 *   keyup KEY
 *
 * It prints "ready" once KWin has let it in. */

#include "fake-input-client-protocol.h"

#include <stdio.h>
#include <string.h>
#include <wayland-client.h>

static struct org_kde_kwin_fake_input* fake_input;

static void on_global(void* data, struct wl_registry* registry, uint32_t name,
                      const char* interface, uint32_t version) {
    (void)data;
    if (strcmp(interface, org_kde_kwin_fake_input_interface.name) == 0 && version >= 4) {
        fake_input = wl_registry_bind(registry, name, &org_kde_kwin_fake_input_interface, 4);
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
        fprintf(stderr, "fake_input: no Wayland display\n");
        return 1;
    }
    struct wl_registry* registry = wl_display_get_registry(display);
    wl_registry_add_listener(registry, &registry_listener, NULL);
    wl_display_roundtrip(display);
    if (fake_input == NULL) {
        fprintf(stderr, "fake_input: the compositor offers no org_kde_kwin_fake_input of version 4 "
                        "to this program (is it listed in a desktop file's "
                        "X-KDE-Wayland-Interfaces?)\n");
        return 1;
    }
    org_kde_kwin_fake_input_authenticate(fake_input, "Korvell desktop tests",
                                         "drives the pointer and keyboard of a test session");
    if (wl_display_roundtrip(display) < 0) {
        fprintf(stderr, "fake_input: the compositor refused the device\n");
        return 1;
    }
    printf("ready\n");
    fflush(stdout);
    char line[128];
    unsigned long actions = 0;
    while (fgets(line, sizeof line, stdin) != NULL) {
        double x, y;
        unsigned code;
        if (sscanf(line, "move %lf %lf", &x, &y) == 2) {
            org_kde_kwin_fake_input_pointer_motion_absolute(fake_input, wl_fixed_from_double(x),
                                                            wl_fixed_from_double(y));
        } else if (sscanf(line, "press %u", &code) == 1) {
            org_kde_kwin_fake_input_button(fake_input, code, 1);
        } else if (sscanf(line, "release %u", &code) == 1) {
            org_kde_kwin_fake_input_button(fake_input, code, 0);
        } else if (sscanf(line, "keydown %u", &code) == 1) {
            org_kde_kwin_fake_input_keyboard_key(fake_input, code, 1);
        } else if (sscanf(line, "keyup %u", &code) == 1) {
            org_kde_kwin_fake_input_keyboard_key(fake_input, code, 0);
        } else {
            fprintf(stderr, "fake_input: cannot read \"%s\"\n", line);
            continue;
        }
        if (wl_display_roundtrip(display) < 0) {
            fprintf(stderr, "fake_input: the compositor went away\n");
            return 1;
        }
        printf("done %lu\n", ++actions);
        fflush(stdout);
    }
    return 0;
}
