#pragma once

// Shared set-up for the main window tests: a real Form1 with recording desktop services,
// controls found by their object names.

#include "find_control.h"
#include "platform/qt_colour.h"
#include "test_services.h"
#include "ui/app_state.h"
#include "ui/main_window/form1.h"
#include "ui/widgets/picture_surface.h"
#include "ui_events.h"

#include <QApplication>
#include <QLineEdit>
#include <QListWidget>
#include <QScrollBar>
#include <QString>
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace korvell::test {

struct RGB {
    int red, green, blue;
    friend bool operator==(const RGB&, const RGB&) = default;
};
inline std::ostream& operator<<(std::ostream& out, const RGB& c) {
    return out << "(" << c.red << ", " << c.green << ", " << c.blue << ")";
}
inline RGB Split(PackedColor v) {
    return RGB{v & 0xFF, (v >> 8) & 0xFF, (v >> 16) & 0xFF};
}

class Form1Test : public ::testing::Test {
protected:
    void SetUp() override { form = std::make_unique<Form1>(state, services.ForForm1()); }

    // The start-up: notation list filled and selected, the window showing black.
    void Open() { form->OpenOnBlack(); }

    template <typename T = QWidget> T* Find(const QString& name) const {
        return Control<T>(*form, name);
    }
    QLineEdit* Field(const QString& name) const { return Find<QLineEdit>(name); }
    QScrollBar* Bar(const QString& name) const { return Find<QScrollBar>(name); }
    PictureSurface* Surface(const QString& name) const { return Find<PictureSurface>(name); }
    QListWidget* List() const { return Find<QListWidget>(QStringLiteral("lstOp")); }

    std::string Text(const QString& name) const { return Field(name)->text().toStdString(); }
    RGB Bars() const {
        return RGB{Bar("hsbred")->value(), Bar("hsbgreen")->value(), Bar("hsbblue")->value()};
    }
    void SetBars(int red, int green, int blue) {
        Bar("hsbred")->setValue(red);
        Bar("hsbgreen")->setValue(green);
        Bar("hsbblue")->setValue(blue);
    }
    // Replaces a field's text as typing would (select all, type).
    void Type(const QString& name, const QString& text) {
        QLineEdit* field = Field(name);
        field->selectAll();
        field->insert(text);
    }

    // Every view the refresh writes, by object name.
    std::map<std::string, std::string> Views() const {
        std::map<std::string, std::string> views;
        for (const char* name :
             {"txtrgb(0)", "txtrgb(1)", "txtrgb(2)", "txtHex(0)", "txtHex(3)", "txtHex(4)", "Text1",
              "Text2", "Text3", "txt_C", "txt_M", "txt_Y", "txt_K", "txtShCol", "Text4"}) {
            views[name] = Text(QLatin1String(name));
        }
        return views;
    }

    // A pixel of a surface's image, in image pixels.
    RGB PixelOf(const QString& surface, int x, int y) const {
        const QRgb rgb = Surface(surface)->Image().pixel(x, y);
        return RGB{qRed(rgb), qGreen(rgb), qBlue(rgb)};
    }

    // Mouse events sent straight to a widget, positions in widget pixels.
    static void Mouse(QWidget* widget, QEvent::Type type, QPoint pos, Qt::MouseButton button,
                      Qt::MouseButtons buttons) {
        SendMouse(widget, type, pos, button, buttons);
    }

    AppState state;
    TestServices services;
    RecordingClipboard& clipboard = services.clipboard;
    FixedSystemColours& systemColours = services.systemColours;
    std::unique_ptr<Form1> form;
};

} // namespace korvell::test
