#include "platform/x11/x11_screen_source.h"

#include "platform/large_image.h"
#include "platform/stretch_copy.h"
#include "platform/xwayland.h"

#include <QApplication>
#include <QGuiApplication>
#include <QScreen>
#include <QWidget>
#include <QWindow>
#include <QtGui/qguiapplication_platform.h>
#include <QtMath>

#include <xcb/randr.h>
#include <xcb/xcb.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

namespace korvell {

namespace {

template <typename T> struct FreeDeleter {
    void operator()(T* p) const { std::free(p); }
};
template <typename T> using Reply = std::unique_ptr<T, FreeDeleter<T>>;

struct ConnectionDeleter {
    void operator()(xcb_connection_t* c) const { xcb_disconnect(c); }
};
using Connection = std::unique_ptr<xcb_connection_t, ConnectionDeleter>;

xcb_screen_t* ScreenOfConnection(xcb_connection_t* connection, int number) {
    xcb_screen_iterator_t it = xcb_setup_roots_iterator(xcb_get_setup(connection));
    for (int i = 0; it.rem > 0; xcb_screen_next(&it), ++i) {
        if (i == number) {
            return it.data;
        }
    }
    return nullptr;
}

// The layout of the root window's pixels, when it is the common one we read directly:
// 32 bits a pixel, least significant byte first, red/green/blue in the low three bytes.
bool RootPixelsAreRgb32(xcb_connection_t* connection, const xcb_screen_t* screen) {
    const xcb_setup_t* setup = xcb_get_setup(connection);
    if (setup->image_byte_order != XCB_IMAGE_ORDER_LSB_FIRST) {
        return false;
    }
    bool bitsOk = false;
    for (auto it = xcb_setup_pixmap_formats_iterator(setup); it.rem > 0; xcb_format_next(&it)) {
        if (it.data->depth == screen->root_depth) {
            bitsOk = it.data->bits_per_pixel == 32;
        }
    }
    if (!bitsOk) {
        return false;
    }
    for (auto depths = xcb_screen_allowed_depths_iterator(screen); depths.rem > 0;
         xcb_depth_next(&depths)) {
        for (auto visuals = xcb_depth_visuals_iterator(depths.data); visuals.rem > 0;
             xcb_visualtype_next(&visuals)) {
            if (visuals.data->visual_id == screen->root_visual) {
                return visuals.data->red_mask == 0xFF0000u &&
                       visuals.data->green_mask == 0x00FF00u &&
                       visuals.data->blue_mask == 0x0000FFu;
            }
        }
    }
    return false;
}

// Whether `name` names a display of Xwayland's.
bool XwaylandName(const char* name, int length) {
    return NamesXwaylandOutput(std::string_view(name, static_cast<std::size_t>(length)));
}

// Whether the X server is Xwayland, whose root window is not the desktop (the Wayland windows
// are not on it): servers that announce themselves with the XWAYLAND extension, and those that do
// not but name their RandR outputs, or the monitors Qt names its screens by, XWAYLAND0,
// XWAYLAND1...
bool ServerIsXwayland(xcb_connection_t* connection, xcb_window_t root) {
    static constexpr char kExtension[] = "XWAYLAND";
    const auto extension = xcb_query_extension(connection, sizeof kExtension - 1, kExtension);
    const Reply<xcb_query_extension_reply_t> announced(
        xcb_query_extension_reply(connection, extension, nullptr));
    if (announced && announced->present) {
        return true;
    }
    const auto version = xcb_randr_query_version(connection, 1, 5);
    const Reply<xcb_randr_query_version_reply_t> randr(
        xcb_randr_query_version_reply(connection, version, nullptr));
    if (!randr || (randr->major_version == 1 && randr->minor_version < 3)) {
        return false;
    }
    const auto resources = xcb_randr_get_screen_resources_current(connection, root);
    const Reply<xcb_randr_get_screen_resources_current_reply_t> outputs(
        xcb_randr_get_screen_resources_current_reply(connection, resources, nullptr));
    if (outputs) {
        const xcb_randr_output_t* output =
            xcb_randr_get_screen_resources_current_outputs(outputs.get());
        const int count = xcb_randr_get_screen_resources_current_outputs_length(outputs.get());
        for (int i = 0; i < count; ++i) {
            const auto cookie =
                xcb_randr_get_output_info(connection, output[i], outputs->config_timestamp);
            const Reply<xcb_randr_get_output_info_reply_t> info(
                xcb_randr_get_output_info_reply(connection, cookie, nullptr));
            if (info && XwaylandName(reinterpret_cast<const char*>(
                                         xcb_randr_get_output_info_name(info.get())),
                                     xcb_randr_get_output_info_name_length(info.get()))) {
                return true;
            }
        }
    }
    if (randr->major_version == 1 && randr->minor_version < 5) {
        return false;
    }
    const Reply<xcb_randr_get_monitors_reply_t> monitors(xcb_randr_get_monitors_reply(
        connection, xcb_randr_get_monitors(connection, root, 1), nullptr));
    if (!monitors) {
        return false;
    }
    for (auto monitor = xcb_randr_get_monitors_monitors_iterator(monitors.get()); monitor.rem > 0;
         xcb_randr_monitor_info_next(&monitor)) {
        const Reply<xcb_get_atom_name_reply_t> name(xcb_get_atom_name_reply(
            connection, xcb_get_atom_name(connection, monitor.data->name), nullptr));
        if (name && XwaylandName(xcb_get_atom_name_name(name.get()),
                                 xcb_get_atom_name_name_length(name.get()))) {
            return true;
        }
    }
    return false;
}

std::int16_t ClampToInt16(int v) {
    return static_cast<std::int16_t>(std::clamp(v, -32768, 32767));
}

class X11ScreenSource final : public ScreenSource {
public:
    // `displaysFromQt`: the displays are Qt's where Qt runs on this X server; without, the root
    // window stands for one display and Qt is never asked (so the source may be used on any
    // thread, even while Qt starts).
    explicit X11ScreenSource(bool displaysFromQt = true) : m_displaysFromQt(displaysFromQt) {
        int screenNumber = 0;
        m_connection.reset(xcb_connect(nullptr, &screenNumber));
        if (!m_connection || xcb_connection_has_error(m_connection.get())) {
            return;
        }
        m_screen = ScreenOfConnection(m_connection.get(), screenNumber);
        if (m_screen == nullptr) {
            return;
        }
        m_root = m_screen->root;
        m_rgb32 = RootPixelsAreRgb32(m_connection.get(), m_screen);
        m_readable = !ServerIsXwayland(m_connection.get(), m_root);
    }

    bool CanReadScreen() const override { return Connected() && m_readable && m_rgb32; }

    QRect DesktopRect() const override {
        QRect all;
        for (const QRect& screen : Screens()) {
            all |= screen;
        }
        return all;
    }

    QPoint PointerPosition() const override {
        const auto pointer = QueryPointer(m_root);
        return pointer ? QPoint(pointer->root_x, pointer->root_y) : QPoint();
    }

    Qt::MouseButtons ButtonState() const override {
        const auto pointer = QueryPointer(m_root);
        Qt::MouseButtons buttons;
        if (!pointer) {
            return buttons;
        }
        if (pointer->mask & XCB_KEY_BUT_MASK_BUTTON_1) {
            buttons |= Qt::LeftButton;
        }
        if (pointer->mask & XCB_KEY_BUT_MASK_BUTTON_2) {
            buttons |= Qt::MiddleButton;
        }
        if (pointer->mask & XCB_KEY_BUT_MASK_BUTTON_3) {
            buttons |= Qt::RightButton;
        }
        return buttons;
    }

    bool IsWidgetAt(const QWidget& widget, QPoint screenPoint) const override {
        if (!Connected() || !widget.isVisible()) {
            return false;
        }
        if (QGuiApplication::platformName() != QLatin1String("xcb")) {
            // Our windows are not on this X server: only Qt knows where they are.
            return QApplication::widgetAt(LogicalPoint(screenPoint)) == &widget;
        }
        const QWidget* topLevel = widget.window();
        if (topLevel->windowHandle() == nullptr) {
            return false;
        }
        const auto target = static_cast<xcb_window_t>(topLevel->windowHandle()->winId());
        if (!TopmostChainContains(screenPoint, target)) {
            return false;
        }
        const QPoint local = widget.mapFromGlobal(LogicalPoint(screenPoint));
        return widget.rect().contains(local);
    }

    bool StretchCopy(const QRect& source, QImage& destination) override {
        if (!CanReadScreen() || destination.isNull()) {
            return false;
        }
        const auto read = [this](const QRect& part, std::uint32_t* topLeft, std::int64_t stride) {
            return ReadRoot(part, topLeft, stride);
        };
        if (destination.size() == source.size()) {
            return ComposeSource(source, Screens(), destination, read);
        }
        if (!ComposeSource(source, Screens(), m_buffer, read)) {
            return false;
        }
        StretchNearest(m_buffer.data(), source.width(), source.height(), destination);
        return true;
    }

private:
    bool Connected() const { return m_connection && m_screen != nullptr; }

    Reply<xcb_query_pointer_reply_t> QueryPointer(xcb_window_t window) const {
        if (!Connected()) {
            return nullptr;
        }
        const auto cookie = xcb_query_pointer(m_connection.get(), window);
        return Reply<xcb_query_pointer_reply_t>(
            xcb_query_pointer_reply(m_connection.get(), cookie, nullptr));
    }

    // A display in screen pixels. Qt keeps each display's top-left corner in its own coordinates
    // and divides only the size by the scale factor, so the size is scaled back.
    static QRect NativeRect(const QScreen* screen) {
        const QRect logical = screen->geometry();
        const qreal ratio = screen->devicePixelRatio();
        return QRect(logical.topLeft(),
                     QSize(qRound(logical.width() * ratio), qRound(logical.height() * ratio)));
    }

    // The displays in screen pixels. Without Qt on this X server the root window stands for the
    // one display.
    QList<QRect> Screens() const {
        QList<QRect> screens;
        if (m_displaysFromQt && qGuiApp != nullptr &&
            QGuiApplication::platformName() == QLatin1String("xcb")) {
            for (const QScreen* screen : QGuiApplication::screens()) {
                screens.append(NativeRect(screen));
            }
        }
        if (m_screen == nullptr) {
            return screens;
        }
        // xcb_get_image fails outright on any part outside the root window.
        const QRect root(0, 0, m_screen->width_in_pixels, m_screen->height_in_pixels);
        if (screens.isEmpty()) {
            screens.append(root);
        }
        for (QRect& screen : screens) {
            screen = screen.intersected(root);
        }
        return screens;
    }

    // Screen pixels to Qt's device-independent coordinates.
    static QPoint LogicalPoint(QPoint screenPoint) {
        if (qGuiApp == nullptr) {
            return screenPoint;
        }
        for (const QScreen* screen : QGuiApplication::screens()) {
            const qreal ratio = screen->devicePixelRatio();
            const QRect native = NativeRect(screen);
            if (native.contains(screenPoint)) {
                const QPoint offset = screenPoint - native.topLeft();
                return native.topLeft() +
                       QPoint(qFloor(offset.x() / ratio), qFloor(offset.y() / ratio));
            }
        }
        return screenPoint;
    }

    // Walks from the root down through the topmost mapped window containing the point and
    // reports whether `target` is on that path (a window manager puts frames around it).
    bool TopmostChainContains(QPoint point, xcb_window_t target) const {
        xcb_window_t window = m_root;
        for (int depth = 0; depth < 16; ++depth) {
            const auto cookie =
                xcb_translate_coordinates(m_connection.get(), m_root, window,
                                          ClampToInt16(point.x()), ClampToInt16(point.y()));
            const Reply<xcb_translate_coordinates_reply_t> reply(
                xcb_translate_coordinates_reply(m_connection.get(), cookie, nullptr));
            if (!reply || reply->child == XCB_WINDOW_NONE) {
                return false;
            }
            if (reply->child == target) {
                return true;
            }
            window = reply->child;
        }
        return false;
    }

    // Reads in strips of rows, the next asked for before the last is copied, so that the server
    // works on one while this side copies another. A reply is kept under the C library's
    // large-allocation threshold: each strip then reuses the memory of the one before, where a
    // single reply for a whole display would be 8 MB of fresh pages (on some machines 30 ms of
    // page faults, more than the read itself).
    bool ReadRoot(const QRect& part, std::uint32_t* topLeft, std::int64_t stride) {
        xcb_connection_t* connection = m_connection.get();
        const std::int64_t rowBytes = std::int64_t{part.width()} * 4;
        const int rowsPerStrip =
            static_cast<int>(std::clamp<std::int64_t>(kStripBytes / rowBytes, 1, part.height()));
        const int count = (part.height() + rowsPerStrip - 1) / rowsPerStrip;
        // A capture tick's strips (at most 1770 x 198 pixels) are all asked for at once. A whole
        // display's are asked for a few at a time: the X server serves a client's queue in long
        // slices, and a queue of 26 MB of strips kept the program's own windows (and every other
        // client) waiting for it, which at 4480 x 1440 doubled Qt's start.
        const int inFlight = std::int64_t{part.width()} * part.height() >= kLargeReadPixels
                                 ? kLargeReadInFlight
                                 : count;
        const auto ask = [&](int strip) {
            const int y = strip * rowsPerStrip;
            return xcb_get_image(
                connection, XCB_IMAGE_FORMAT_Z_PIXMAP, m_root, static_cast<std::int16_t>(part.x()),
                static_cast<std::int16_t>(part.y() + y), static_cast<std::uint16_t>(part.width()),
                static_cast<std::uint16_t>(std::min(rowsPerStrip, part.height() - y)), ~0u);
        };
        std::vector<xcb_get_image_cookie_t> strips(static_cast<std::size_t>(count));
        for (int i = 0; i < std::min(count, inFlight); ++i) {
            strips[static_cast<std::size_t>(i)] = ask(i);
        }
        bool read = true;
        for (int i = 0; i < count; ++i) {
            if (i + inFlight < count) {
                strips[static_cast<std::size_t>(i + inFlight)] = ask(i + inFlight);
            }
            // Every reply is taken, even after a failure, so none is left queued.
            const Reply<xcb_get_image_reply_t> reply(
                xcb_get_image_reply(connection, strips[static_cast<std::size_t>(i)], nullptr));
            const int y = i * rowsPerStrip;
            const int rows = std::min(rowsPerStrip, part.height() - y);
            if (!read || !reply || xcb_get_image_data_length(reply.get()) < rowBytes * rows) {
                read = false;
                continue;
            }
            const std::uint8_t* data = xcb_get_image_data(reply.get());
            for (int row = 0; row < rows; ++row) {
                std::memcpy(topLeft + (y + row) * stride, data + row * rowBytes,
                            static_cast<std::size_t>(rowBytes));
            }
        }
        // The pad byte of a depth-24 root is undefined: the caller makes it opaque.
        return read;
    }

    // Under glibc's 128 KiB threshold for allocations of their own, with room for the header.
    static constexpr std::int64_t kStripBytes = 120 * 1024;
    static constexpr std::int64_t kLargeReadPixels = 1024 * 1024;
    static constexpr int kLargeReadInFlight = 2;

    bool m_displaysFromQt;
    Connection m_connection;
    xcb_screen_t* m_screen = nullptr;
    xcb_window_t m_root = XCB_WINDOW_NONE;
    bool m_rgb32 = false;
    bool m_readable = false;
    std::vector<std::uint32_t> m_buffer;
};

} // namespace

std::unique_ptr<ScreenSource> CreateX11ScreenSource() {
    return std::make_unique<X11ScreenSource>();
}

QImage ReadX11Desktop() {
    X11ScreenSource screen(false);
    return ReadWholeDesktop(screen);
}

void FlushQtX11Connection() {
    const auto* x11 = qGuiApp != nullptr
                          ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>()
                          : nullptr;
    if (x11 != nullptr) {
        xcb_flush(x11->connection());
    }
}

bool X11CompositorRunning() {
    int screenNumber = 0;
    Connection connection(xcb_connect(nullptr, &screenNumber));
    if (!connection || xcb_connection_has_error(connection.get())) {
        return false;
    }
    const std::string name = "_NET_WM_CM_S" + std::to_string(screenNumber);
    const auto atomCookie =
        xcb_intern_atom(connection.get(), 1, static_cast<std::uint16_t>(name.size()), name.c_str());
    const Reply<xcb_intern_atom_reply_t> atom(
        xcb_intern_atom_reply(connection.get(), atomCookie, nullptr));
    if (!atom || atom->atom == XCB_ATOM_NONE) {
        return false;
    }
    const auto ownerCookie = xcb_get_selection_owner(connection.get(), atom->atom);
    const Reply<xcb_get_selection_owner_reply_t> owner(
        xcb_get_selection_owner_reply(connection.get(), ownerCookie, nullptr));
    return owner && owner->owner != XCB_WINDOW_NONE;
}

} // namespace korvell
