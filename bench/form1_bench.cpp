// The main window's view refresh on a real Form1 (offscreen): one refresh, a pick that changes
// all three channels, and a thumb drag through all 256 values; the gradient drawing alone and
// the refresh without it show the drawing's share.

#include "../tests/support/find_control.h"
#include "app/real_services.h"
#include "platform/null_screen_source.h"
#include "ui/app_state.h"
#include "ui/main_window/form1.h"
#include "ui/widgets/picture_surface.h"

#include <QApplication>
#include <QScrollBar>
#include <benchmark/benchmark.h>

#include <memory>

namespace {

korvell::AppState g_state;
std::unique_ptr<korvell::Form1> g_form;

korvell::Form1& Form() {
    return *g_form;
}

// A control of the window by its object name, looked up once before a measured loop.
template <typename T> T* Control(const char* name) {
    return korvell::test::Control<T>(*g_form, QString::fromLatin1(name));
}

// One refresh as a bar change runs it: green alternates between two values.
void BM_UpdateFromBarChange(benchmark::State& state) {
    korvell::Form1& form = Form();
    form.SetHoldGradient(false);
    form.ApplyPickedColor(korvell::ComposeColor(255, 127, 0));
    QScrollBar* bar = Control<QScrollBar>("hsbgreen");
    int green = 127;
    for (auto _ : state) {
        green = green == 127 ? 128 : 127;
        bar->setValue(green);
    }
}
BENCHMARK(BM_UpdateFromBarChange);

// The same refresh while a pick drag holds the gradient.
void BM_UpdateFromBarChangeGradientHeld(benchmark::State& state) {
    korvell::Form1& form = Form();
    form.ApplyPickedColor(korvell::ComposeColor(255, 127, 0));
    form.SetHoldGradient(true);
    QScrollBar* bar = Control<QScrollBar>("hsbgreen");
    int green = 127;
    for (auto _ : state) {
        green = green == 127 ? 128 : 127;
        bar->setValue(green);
    }
    form.SetHoldGradient(false);
}
BENCHMARK(BM_UpdateFromBarChangeGradientHeld);

// A direct refresh with nothing changed (the invert command's call).
void BM_UpdateUnchanged(benchmark::State& state) {
    korvell::Form1& form = Form();
    form.SetHoldGradient(false);
    for (auto _ : state) {
        form.Update();
    }
}
BENCHMARK(BM_UpdateUnchanged);

void BM_DrawGradient(benchmark::State& state) {
    korvell::Form1& form = Form();
    auto* strip = Control<korvell::PictureSurface>("PicGrad");
    int red = 0;
    for (auto _ : state) {
        red = (red + 1) & 0xFF;
        form.DrawGradient(strip, red, 200, 3);
    }
}
BENCHMARK(BM_DrawGradient);

// A pick that changes red, green and blue: three refreshes.
void BM_PickThreeChannels(benchmark::State& state) {
    korvell::Form1& form = Form();
    form.SetHoldGradient(false);
    bool flip = false;
    for (auto _ : state) {
        flip = !flip;
        form.ApplyPickedColor(flip ? korvell::ComposeColor(10, 200, 3)
                                   : korvell::ComposeColor(250, 20, 130));
    }
}
BENCHMARK(BM_PickThreeChannels);

// A thumb drag through all 256 values: 256 refreshes. With repaint, the window is shown and
// pending paints run after every value, as the event loop does between mouse moves.
void ScrollDrag(benchmark::State& state, bool repaint) {
    korvell::Form1& form = Form();
    form.SetHoldGradient(false);
    if (repaint) {
        form.show();
        QApplication::processEvents();
    }
    QScrollBar* bar = Control<QScrollBar>("hsbred");
    bool up = true;
    bar->setValue(255);
    for (auto _ : state) {
        // Alternating directions: every value is a change, 256 in all.
        for (int i = 0; i < 256; ++i) {
            bar->setValue(up ? i : 255 - i);
            if (repaint) {
                QApplication::processEvents();
            }
        }
        up = !up;
    }
    if (repaint) {
        form.hide();
    }
}
void BM_ScrollDrag256(benchmark::State& state) {
    ScrollDrag(state, false);
}
void BM_ScrollDrag256WithRepaint(benchmark::State& state) {
    ScrollDrag(state, true);
}
BENCHMARK(BM_ScrollDrag256)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ScrollDrag256WithRepaint)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    // The real services; the refreshes measured here show no dialog and read no screen.
    korvell::RealServices services(std::make_unique<korvell::NullScreenSource>());
    g_form = std::make_unique<korvell::Form1>(g_state, services.ForForm1());
    g_form->OpenOnBlack();
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) {
        return 1;
    }
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    g_form.reset();
    return 0;
}
