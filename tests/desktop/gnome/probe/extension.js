/* exported init, enable, disable */
// The desktop tests' view into GNOME Shell, served on the session bus as org.korvell.TestProbe:
// the windows it manages, with their places; whether the shell is still starting, and whether the
// overview or a modal dialog (the portal's questions) holds the screen. And two hands in it: a
// window moved as the user drags it, and a mark laid on the desktop under every window, as if the
// background itself had changed there.

const { Clutter, Gio } = imports.gi;
const Main = imports.ui.main;

const ProbeInterface = `
<node>
  <interface name="org.korvell.TestProbe">
    <method name="Windows">
      <!-- title, process id, frame x, y, width, height, full screen, focused -->
      <arg type="a(siiiiibb)" direction="out" name="windows"/>
    </method>
    <method name="State">
      <arg type="b" direction="out" name="startingUp"/>
      <arg type="b" direction="out" name="overview"/>
      <arg type="i" direction="out" name="modal"/>
    </method>
    <method name="Move">
      <!-- the window of this process with this title: its frame's top-left corner to x, y -->
      <arg type="i" direction="in" name="pid"/>
      <arg type="s" direction="in" name="title"/>
      <arg type="i" direction="in" name="x"/>
      <arg type="i" direction="in" name="y"/>
      <arg type="b" direction="out" name="found"/>
    </method>
    <method name="Mark">
      <!-- an opaque rectangle of colour 0xRRGGBB over the background, under every window; an
           empty one takes the mark away -->
      <arg type="i" direction="in" name="x"/>
      <arg type="i" direction="in" name="y"/>
      <arg type="i" direction="in" name="width"/>
      <arg type="i" direction="in" name="height"/>
      <arg type="u" direction="in" name="rgb"/>
    </method>
  </interface>
</node>`;

let mark = null;

function removeMark() {
    if (mark) {
        mark.destroy();
        mark = null;
    }
}

class Probe {
    Windows() {
        return global.get_window_actors().map(actor => {
            const window = actor.get_meta_window();
            const frame = window.get_frame_rect();
            return [window.get_title() || '', window.get_pid(), frame.x, frame.y, frame.width,
                frame.height, window.is_fullscreen(), window.has_focus()];
        });
    }

    State() {
        return [Main.layoutManager._startingUp, Main.overview.visible, Main.modalCount];
    }

    Move(pid, title, x, y) {
        const actor = global.get_window_actors().find(a => {
            const window = a.get_meta_window();
            return window.get_pid() === pid && window.get_title() === title;
        });
        if (!actor)
            return false;
        actor.get_meta_window().move_frame(true, x, y);
        return true;
    }

    Mark(x, y, width, height, rgb) {
        removeMark();
        if (width <= 0 || height <= 0)
            return;
        mark = new Clutter.Actor({
            x, y, width, height,
            background_color: new Clutter.Color({
                red: (rgb >> 16) & 255, green: (rgb >> 8) & 255, blue: rgb & 255, alpha: 255,
            }),
        });
        global.window_group.insert_child_above(mark, Main.layoutManager._backgroundGroup);
    }
}

let exported = null;
let nameId = 0;

function init() {
}

function enable() {
    exported = Gio.DBusExportedObject.wrapJSObject(ProbeInterface, new Probe());
    exported.export(Gio.DBus.session, '/org/korvell/TestProbe');
    nameId = Gio.bus_own_name_on_connection(Gio.DBus.session, 'org.korvell.TestProbe',
        Gio.BusNameOwnerFlags.NONE, null, null);
}

function disable() {
    removeMark();
    Gio.bus_unown_name(nameId);
    exported.unexport();
    exported = null;
}
