// korvell-artwork OUTPUT_DIR [--version X.Y.Z]
// Draws every picture of the program into OUTPUT_DIR (resources/artwork in the source tree).
// tools/make_artwork.sh builds and runs it; the output is committed.

#include "artwork.h"

#include "korvell/version.h"

#include <QDir>
#include <QFile>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QImageWriter>
#include <QTextStream>

#include <cstdio>

namespace {

using namespace korvell::artwork;

// The faces are loaded from their files so the output does not depend on which fonts the
// desktop's configuration prefers (Debian package fonts-lato).
bool LoadFonts() {
    const QString folder = QStringLiteral("/usr/share/fonts/truetype/lato/");
    // Each face is registered from its file, and the first one that fails ends the loop with
    // false, so main exits with status 1 before anything is drawn.
    for (const char* name : {"Lato-Regular.ttf", "Lato-Bold.ttf", "Lato-Black.ttf"}) {
        if (QFontDatabase::addApplicationFont(folder + QLatin1String(name)) < 0) {
            std::fprintf(stderr, "korvell-artwork: cannot load %s%s (install fonts-lato)\n",
                         qPrintable(folder), name);
            return false;
        }
    }
    return true;
}

// Writes every picture or byte block under one root folder, creating subfolders as needed and
// printing one line per file: to stdout on success, to stderr on failure. Each call returns its
// own result so main can combine them.
class Output {
public:
    explicit Output(const QString& root) : m_root(root) {}

    // A positive jpegQuality selects JPEG at that quality with optimised encoding; zero or less
    // selects PNG. The image is taken by value because its density is changed before it is
    // written.
    bool Image(const QString& name, QImage image, int jpegQuality = 0) {
        // Fixed density: it is written into both formats' headers.
        image.setDotsPerMeterX(3780);
        image.setDotsPerMeterY(3780);
        const QString path = Prepare(name);
        QImageWriter writer(path, jpegQuality > 0 ? "jpg" : "png");
        if (jpegQuality > 0) {
            writer.setQuality(jpegQuality);
            writer.setOptimizedWrite(true);
        }
        return Report(path, writer.write(image), writer.errorString());
    }

    bool Bytes(const QString& name, const QByteArray& bytes) {
        const QString path = Prepare(name);
        QFile file(path);
        const bool ok = file.open(QIODevice::WriteOnly | QIODevice::Truncate) &&
                        file.write(bytes) == bytes.size();
        return Report(path, ok, file.errorString());
    }

private:
    QString Prepare(const QString& name) {
        const QString path = m_root + QLatin1Char('/') + name;
        // Creates the parent folders of nested names such as icons/16x16/…; the result is not
        // checked, so a failure here shows up later as an open or write error.
        QDir().mkpath(QFileInfo(path).path());
        return path;
    }

    static bool Report(const QString& path, bool ok, const QString& error) {
        if (ok) {
            std::printf("wrote %s\n", qPrintable(QDir::cleanPath(path)));
        } else {
            std::fprintf(stderr, "korvell-artwork: cannot write %s: %s\n", qPrintable(path),
                         qPrintable(error));
        }
        return ok;
    }

    QString m_root;
};

} // namespace

int main(int argc, char** argv) {
    // Without a platform set in the environment, Qt runs offscreen so no display is needed; a
    // value the user already set is kept.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    QGuiApplication app(argc, argv);
    QStringList args = app.arguments().mid(1);
    QString version = QString::fromLatin1(korvell::kVersion);
    // --version and its value may appear anywhere and are removed before the arguments are
    // counted. A trailing --version with no value stays in the list, so "out --version" leaves two
    // arguments and ends in the usage message with status 2.
    const qsizetype versionAt = args.indexOf(QStringLiteral("--version"));
    if (versionAt >= 0 && versionAt + 1 < args.size()) {
        version = args[versionAt + 1];
        args.remove(versionAt, 2);
    }
    if (args.size() != 1) {
        std::fprintf(stderr, "usage: korvell-artwork OUTPUT_DIR [--version X.Y.Z]\n");
        return 2;
    }
    if (!LoadFonts()) {
        return 1;
    }

    Output out(args[0]);
    // Results are combined with &=, so one failed file does not stop the rest from being written,
    // but the exit status is 1 if any write failed.
    bool ok = true;
    const QString iconName = QStringLiteral("org.korvell.ColorPicker");
    for (int size : {256, 128, 72, 64, 48, 32, 24, 16}) {
        ok &= out.Image(QStringLiteral("icons/%1x%1/%2.png").arg(size).arg(iconName),
                        LogoImage(size));
    }
    ok &=
        out.Bytes(QStringLiteral("icons/scalable/%1.svg").arg(iconName), LogoSvg(LogoStyle::Large));
    // The windows' pictures once per pixel ratio; the "@2x" ones serve screens of high density.
    for (const int ratio : {1, 2}) {
        const QString suffix = ratio == 1 ? QString() : QStringLiteral("@%1x").arg(ratio);
        ok &=
            out.Image(QStringLiteral("banner%1.jpg").arg(suffix), Banner(version, true, ratio), 92);
        ok &= out.Image(QStringLiteral("colorpedia_banner%1.jpg").arg(suffix),
                        Banner(version, false, ratio), 92);
        ok &= out.Image(QStringLiteral("splash%1.jpg").arg(suffix), Splash(version, ratio), 92);
        ok &= out.Image(QStringLiteral("crosshair16%1.png").arg(suffix), CrossHairPicture(ratio));
        ok &= out.Image(QStringLiteral("landscape16%1.png").arg(suffix), LandscapePicture(ratio));
    }
    ok &= out.Image(QStringLiteral("icon1.png"), ProgramIcon1());
    ok &= out.Image(QStringLiteral("hand.png"), HandCursor());
    return ok ? 0 : 1;
}
