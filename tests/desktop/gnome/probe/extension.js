/* exported init, enable, disable */
// The desktop tests' view into GNOME Shell: the windows it manages, with their places, and
// whether the shell is still starting, and whether the overview or a modal dialog (the portal's questions) holds the screen. Served on the
// session bus as org.korvell.TestProbe.

const { Gio } = imports.gi;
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
  </interface>
</node>`;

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
    Gio.bus_unown_name(nameId);
    exported.unexport();
    exported = null;
}
