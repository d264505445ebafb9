#pragma once

// The program's artwork, drawn from code. Every function is a pure function of its arguments and
// the pinned fonts, so a run on the same Qt and font packages writes the same bytes.

#include <QByteArray>
#include <QColor>
#include <QImage>
#include <QLinearGradient>
#include <QPainterPath>
#include <QString>

#include <cstdint>

namespace korvell::artwork {

// The logo's four loop colours, left to right.
inline const QColor kOrange(247, 140, 24);
inline const QColor kGreen(52, 174, 74);
inline const QColor kBlue(38, 112, 214);
inline const QColor kMagenta(208, 38, 160);

// Deep ink used for titles on light grounds.
inline const QColor kInk(28, 40, 72);

// Where the main window lays its invisible help link over the banner.
inline constexpr int kBannerWidth = 900;
inline constexpr int kBannerHeight = 62;
inline constexpr int kHelpLeft = 640;
inline constexpr int kHelpTop = 0;
inline constexpr int kHelpWidth = 97;
inline constexpr int kHelpHeight = 25;

inline constexpr int kSplashWidth = 502;
inline constexpr int kSplashHeight = 271;

// Smaller icons need thicker strokes and tighter margins to stay legible.
enum class LogoStyle { Large, Medium, Small };

// The logo as an SVG document on a 256 x 256 canvas.
QByteArray LogoSvg(LogoStyle style);
// The logo rendered at size x size with alpha, in the style that suits the size.
QImage LogoImage(int size);
// The logo's loops without their ground, for watermarks.
QImage LoopsImage(int size, LogoStyle style);

// Text in the pinned faces (Lato), unhinted, as outlines: independent of the desktop's font
// settings.
enum class Face { Regular, Bold, Black };
struct TextStyle {
    Face face;
    qreal pixels; // em size in pixels
};
QPainterPath TextPath(const QString& text, TextStyle style, QPointF baseline);
qreal TextWidth(const QString& text, TextStyle style);

// A small deterministic generator (SplitMix64): the standard library's distributions differ
// between implementations.
class Random {
public:
    explicit Random(std::uint64_t seed) : m_state(seed) {}
    std::uint64_t Next();
    double Uniform(double low, double high); // [low, high)

private:
    std::uint64_t m_state;
};

// The four logo colours in a horizontal run from left to right.
QLinearGradient LogoColourRun(qreal left, qreal right);

// "2.0.0" -> "2.0": the version mark beside the title.
QString ShortVersion(const QString& version);

// The pictures the windows show, drawn for a pixel ratio: at 2 the same drawing with twice the
// pixels each way, for screens of high density (the picture's size in the window stays the same).
QImage Banner(const QString& version, bool withHelpButton, int pixelRatio = 1);
QImage Splash(const QString& version, int pixelRatio = 1);
QImage ProgramIcon1();                       // 16 x 16, opaque: a framed landscape
QImage CrossHairPicture(int pixelRatio = 1); // 16 x 16 with alpha: the capture button's picture
QImage LandscapePicture(int pixelRatio = 1); // 16 x 16 with alpha: the picture-load button's
QImage HandCursor();                         // 32 x 32 with alpha, hot spot (13, 5)

} // namespace korvell::artwork
