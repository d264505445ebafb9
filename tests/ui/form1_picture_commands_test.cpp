// The picture container's commands on a real main window: loading pictures into p1, saving p1
// and the current colour as bitmap files, and the web-safe switch.
#include "form1_fixture.h"

#include "../../tools/make_picture_fixtures.h"
#include "colour/web_safe_image.h"
#include "modal_dialog_driver.h"
#include "palette/paths.h"
#include "platform/qt/qt_dialog_runner.h"
#include "shell/cdialog.h"
#include "temp_folder.h"
#include "test_paths.h"
#include "ui/palette_editor/frmnew.h"
#include "ui/widgets/chameleon_button.h"
#include "ui/widgets/link_label.h"
#include "ui/widgets/picture_surface.h"

#include <QFileDialog>
#include <QImageReader>
#include <QLoggingCategory>
#include <QScrollBar>
#include <QTest>

#include <filesystem>
#include <string>
#include <vector>

#include <sys/stat.h>

using namespace std::string_literals;

namespace korvell::test {
namespace {

namespace fs = std::filesystem;
namespace fx = korvell::fixtures;
using Bytes = std::vector<unsigned char>;

// Path of a picture fixture in the test data folder.
std::string Fixture(const std::string& name) {
    return std::string(kDataDir) + "/pictures/" + name;
}

// The largest difference over the three channels, ignoring alpha. For example, (10, 20, 30)
// against (12, 19, 30) gives 2.
int Distance(QRgb a, QRgb b) {
    return std::max({std::abs(qRed(a) - qRed(b)), std::abs(qGreen(a) - qGreen(b)),
                     std::abs(qBlue(a) - qBlue(b))});
}

// Web-safe levels are the multiples of 51, so 0, 51, 102, 153, 204 and 255.
bool IsWebSafe(QRgb pixel) {
    return qRed(pixel) % 51 == 0 && qGreen(pixel) % 51 == 0 && qBlue(pixel) % 51 == 0;
}

// Tests the bitmap header's first two bytes, so the content is checked, not the name. A file of
// two bytes or fewer fails.
bool StartsWithBM(const std::string& path) {
    const Bytes bytes = ReadBytes(path);
    return bytes.size() > 2 && bytes[0] == 'B' && bytes[1] == 'M';
}

// A saved file read back as the bitmap it must be, whatever its name says.
QImage ReadBitmap(const std::string& path) {
    // Forcing BMP ignores the extension, so a file named .jpg must still decode as a bitmap. A
    // failed read gives a null image, which fails any comparison.
    QImageReader reader(QString::fromStdString(path), "BMP");
    return reader.read().convertToFormat(QImage::Format_RGB32);
}

// Opaque white, as QImage::pixel returns it from an RGB32 image.
constexpr QRgb kWhite = 0xFFFFFFFF; // p1's back colour, the fixed system window colour

class Form1PictureTest : public Form1Test {
protected:
    void SetUp() override {
        Form1Test::SetUp();
        Open();
    }

    // p1 shows the current picture; p2 holds the backup kept while web-safe colours are on.
    PictureSurface* Container() const { return Surface("p1"); }
    PictureSurface* Backup() const { return Surface("p2"); }
    QString SwitchCaption() const { return Find<LinkLabel>("Label12")->text(); }

    // A click as the user makes it: press and release of the left button on the control.
    void Click(QWidget* control) {
        // Chameleon buttons are clicked through their own click(); other controls, such as the
        // links, get raw press and release events.
        if (auto* button = qobject_cast<ChameleonButton*>(control)) {
            button->click();
            return;
        }
        Mouse(control, QEvent::MouseButtonPress, {3, 3}, Qt::LeftButton, Qt::LeftButton);
        Mouse(control, QEvent::MouseButtonRelease, {3, 3}, Qt::LeftButton, Qt::NoButton);
    }
    void Click(const char* name) { Click(Find<QWidget>(QLatin1String(name))); }

    // Both helpers queue the dialog's answer before the click, because the click runs the dialog
    // at once.
    void LoadThrough(const char* control, const std::string& path) {
        services.runner.ConfirmFile(QString::fromStdString(path));
        Click(control);
    }
    void SaveThrough(const char* control, const std::string& path) {
        services.runner.ConfirmFile(QString::fromStdString(path));
        Click(control);
    }

    // A pick on the container at an image pixel, as a press of the left button there.
    void PickAt(QPoint pixel) {
        // The tests put image pixel (0, 0) two widget pixels in from the container's corner, hence
        // the (2, 2) offset.
        Mouse(Container(), QEvent::MouseButtonPress, pixel + QPoint(2, 2), Qt::LeftButton,
              Qt::LeftButton);
        Mouse(Container(), QEvent::MouseButtonRelease, pixel + QPoint(2, 2), Qt::LeftButton,
              Qt::NoButton);
    }

    TempFolder folder;
};

// --- the dialogs ---------------------------------------------------------------------------

TEST_F(Form1PictureTest, EachCommandAsksItsOwnDialogOwnedByTheHiddenEditor) {
    // Filter strings are in CDialog's form, with NUL separators. The s suffix makes each a
    // std::string, so the embedded zero bytes are kept.
    const struct {
        const char* control;
        bool save;
        const char* title;
        std::string filter;
        QStringList qtFilters;
        bool setsPalletFolder;
    } cases[] = {
        {"chameleonButton2",
         false,
         "Open Picture",
         "Picture Files (*.jpg, *.gif, *.bmp)\0*.jpg;*.bmp;*.gif\0"s,
         {"Picture Files (*.jpg, *.gif, *.bmp) (*.jpg *.bmp *.gif)"},
         false},
        {"Label9",
         false,
         "Load External Pciture",
         "Picture Files (*.*)\0*.*\0"s,
         {"Picture Files (*.*) (*)"},
         false},
        {"Label8",
         true,
         "Save The Current Container Picture",
         "JPG Images File (*.jpg)\0*.jpg\0"s,
         {"JPG Images File (*.jpg) (*.jpg)"},
         false},
        {"Label11",
         true,
         "Save Picture",
         "Picture Files (*.bmp)\0*.bmp\0"s,
         {"Picture Files (*.bmp) (*.bmp)"},
         true},
        {"Label1",
         true,
         "Save Your Color",
         "JPG Image File (*.jpg)\0*.jpg\0"s,
         {"JPG Image File (*.jpg) (*.jpg)"},
         false},
    };
    // The first file dialog of the window creates the palette editor without showing it.
    ASSERT_EQ(form->PalletEditor(), nullptr);
    // Each command is clicked once and cancelled, with the dialog's folder and flags reset before
    // each click.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.control);
        // Whatever folder an earlier dialog left is kept by the commands that set none.
        services.dialog.SetInitialDir(folder.Path());
        // The flags are left set, as an earlier dialog would leave them, before the command
        // prepares its own.
        services.dialog.SetFlags(2);
        const QImage before = Container()->Image();
        services.runner.CancelFile();
        Click(c.control);

        ASSERT_FALSE(services.runner.fileRequests.empty());
        const FileDialogRequest& request = services.runner.fileRequests.back();
        ASSERT_NE(form->PalletEditor(), nullptr);
        EXPECT_FALSE(form->PalletEditor()->isVisible());
        EXPECT_EQ(request.owner, form->PalletEditor());
        EXPECT_EQ(request.save, c.save);
        EXPECT_FALSE(request.confirmOverwrite) << "an existing file is replaced without a question";
        EXPECT_EQ(request.title.toStdString(), c.title);
        EXPECT_EQ(services.dialog.Filter(), c.filter);
        EXPECT_EQ(request.nameFilters, c.qtFilters);
        // Only Label11 points its dialog at the palette folder; the others keep the folder set
        // just before.
        const std::string expectedFolder =
            c.setsPalletFolder ? services.palletFolder : folder.Path();
        EXPECT_EQ(request.initialDir.toStdString(), expectedFolder);
        EXPECT_EQ(services.dialog.InitialDir(), expectedFolder);

        // Cancelled: nothing changes, nothing is written, nothing is said.
        EXPECT_EQ(Container()->Image(), before);
        EXPECT_TRUE(services.messages.shown.empty());
    }
    // One request per click shows that no command opened a second dialog, and the empty folder
    // shows that no cancelled save wrote anything.
    EXPECT_EQ(services.runner.fileRequests.size(), std::size(cases));
    EXPECT_EQ(FolderEntries(folder.Path()), std::vector<std::string>{});
}

// --- loading -------------------------------------------------------------------------------

TEST_F(Form1PictureTest, LoadedPictureShowsAtItsOwnSizeTopLeftOverTheBackColour) {
    // The expected function gives the colour the picture holds at an image pixel.
    struct Case {
        const char* control;
        const char* file;
        QSize shown;   // the part of the picture in the container
        int tolerance; // JPEG decodes to within a few levels
        QRgb (*expected)(int x, int y);
    };
    const Case cases[] = {
        {"chameleonButton2", "grid.bmp", {fx::kGridWidth, fx::kGridHeight}, 0, fx::GridColour},
        {"Label9", "photo.jpg", {fx::kPhotoWidth, fx::kPhotoHeight}, 4, fx::JpegBlockColour},
        {"chameleonButton2", "wide.jpg", {708, 132}, 4, fx::JpegBlockColour},
        {"Label9",
         "wide.gif",
         {708, 132},
         0,
         [](int x, int y) { return fx::WideGifPaletteColour(fx::WideGifIndex(x, y)); }},
        // The first frame of the animation; its transparent quarter shows the back colour.
        {"chameleonButton2",
         "two-frames.gif",
         {fx::kTwoFramesWidth, fx::kTwoFramesHeight},
         0,
         [](int x, int y) {
             const QRgb c = fx::TwoFramesFirstColour(x, y);
             return qAlpha(c) == 0 ? kWhite : c;
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        LoadThrough(c.control, Fixture(c.file));
        const QImage image = Container()->Image();
        // The container image is always 708 by 132. A smaller picture sits at the top left with
        // white around it, and a larger one is cropped to that size.
        ASSERT_EQ(image.size(), QSize(708, 132));
        int worst = 0;
        for (int y = 0; y < 132; ++y) {
            for (int x = 0; x < 708; ++x) {
                const bool inside = x < c.shown.width() && y < c.shown.height();
                const QRgb expected = inside ? c.expected(x, y) : kWhite;
                const int distance = Distance(image.pixel(x, y), expected);
                // Outside the picture the back colour must match exactly, whatever the format.
                if (!inside) {
                    ASSERT_EQ(distance, 0) << x << "," << y;
                }
                // JPEG colours bleed across block edges; the block centres keep theirs.
                const bool centre = x % fx::kJpegBlock == fx::kJpegBlock / 2 &&
                                    y % fx::kJpegBlock == fx::kJpegBlock / 2;
                // For JPEG cases only block centres count toward the worst distance; exact formats
                // count every pixel.
                if (c.tolerance == 0 || centre) {
                    worst = std::max(worst, distance);
                }
            }
        }
        EXPECT_LE(worst, c.tolerance);
        EXPECT_TRUE(services.messages.shown.empty());
    }
    // Every queued answer was used, so each click opened exactly one dialog.
    EXPECT_TRUE(services.runner.ScriptUsedUp());
}

TEST_F(Form1PictureTest, PicksAndSavesWorkOnTheShownPartOfALargePicture) {
    // wide.gif is larger than the container, so only its top-left 708 by 132 part is shown.
    LoadThrough("Label9", Fixture("wide.gif"));
    for (const QPoint at : {QPoint(0, 0), QPoint(400, 77), QPoint(707, 131)}) {
        PickAt(at);
        const QRgb expected = fx::WideGifPaletteColour(fx::WideGifIndex(at.x(), at.y()));
        EXPECT_EQ(Bars(), (RGB{qRed(expected), qGreen(expected), qBlue(expected)}))
            << at.x() << "," << at.y();
    }
    // Typed without an extension, the name gets .jpg, and the file holds the shown part only.
    SaveThrough("Label8", folder / "wide");
    const QImage saved = ReadBitmap(folder / "wide.jpg");
    ASSERT_EQ(saved.size(), QSize(708, 132));
    EXPECT_EQ(saved.pixel(707, 131), fx::WideGifPaletteColour(fx::WideGifIndex(707, 131)));
}

// What the reader cannot read, or must not decode, leaves the container exactly as it was.
TEST_F(Form1PictureTest, WhatIsNoReadablePictureChangesNothing) {
    // Silences Qt's image decoder warnings for the broken files below.
    QLoggingCategory::setFilterRules("qt.gui.imageio.*=false"); // the decoders' complaints
    // Truncates a fixture to at most size bytes.
    const auto cut = [](const char* name, std::size_t size) {
        Bytes bytes = ReadBytes(Fixture(name));
        bytes.resize(std::min(size, bytes.size()));
        return bytes;
    };
    // Replaces one byte of a fixture; at() throws if the offset lies beyond the file.
    const auto spoil = [](const char* name, std::size_t at, unsigned char value) {
        Bytes bytes = ReadBytes(Fixture(name));
        bytes.at(at) = value;
        return bytes;
    };
    WriteBytes(folder / "notes.txt", {'n', 'o', ' ', 'p', 'i', 'c', 't', 'u', 'r', 'e', '\n'});
    WriteBytes(folder / "short.bmp", cut("grid.bmp", 30));          // within the header
    WriteBytes(folder / "short.gif", cut("wide.gif", 13));          // no image block
    WriteBytes(folder / "short.jpg", cut("photo.jpg", 20));         // within the first segment
    WriteBytes(folder / "bad-depth.bmp", spoil("grid.bmp", 28, 7)); // 7 bits per pixel
    WriteBytes(folder / "bad-magic.gif", spoil("wide.gif", 0, 'X'));
    WriteBytes(folder / "bad-marker.jpg", spoil("photo.jpg", 1, 0x00)); // no start-of-image
    fs::create_directory(folder / "folder.bmp");
    // Every file here must fail to load. The bomb fixtures must be refused rather than decoded.
    const std::string paths[] = {
        folder / "notes.txt",      folder / "short.bmp",     folder / "short.gif",
        folder / "short.jpg",      folder / "bad-depth.bmp", folder / "bad-magic.gif",
        folder / "bad-marker.jpg", folder / "folder.bmp",    folder / "missing.gif",
        Fixture("bomb.bmp"),       Fixture("bomb.gif"),      Fixture("bomb.jpg"),
    };

    // A good picture is loaded first, so that any change from a failed load can be seen.
    LoadThrough("chameleonButton2", Fixture("grid.bmp"));
    const QImage shown = Container()->Image();
    const QImage picture = Container()->BackgroundPicture();
    const RGB colour = Bars();
    for (const std::string& path : paths) {
        for (const char* control : {"Label9", "chameleonButton2"}) {
            LoadThrough(control, path);
            EXPECT_EQ(Container()->Image(), shown) << control << " " << path;
            EXPECT_EQ(Container()->BackgroundPicture(), picture) << control << " " << path;
        }
    }
    // Failed loads touch neither the colour nor the messages: they fail without a word.
    EXPECT_EQ(Bars(), colour);
    EXPECT_TRUE(services.messages.shown.empty());
    EXPECT_TRUE(services.runner.ScriptUsedUp());
}

// --- saving --------------------------------------------------------------------------------

TEST_F(Form1PictureTest, SavesWriteBitmapsOfTheExactPixelsWhateverTheName) {
    LoadThrough("chameleonButton2", Fixture("grid.bmp"));
    // The bars set the current colour that Label1 saves as a swatch.
    SetBars(12, 200, 77);
    const QImage container = Container()->Image();

    SaveThrough("Label8", folder / "container");
    SaveThrough("Label11", folder / "container");
    SaveThrough("Label1", folder / "colour");
    // The listing is sorted. Label11 adds .bmp and the other two add .jpg, so the two container
    // saves do not collide.
    EXPECT_EQ(FolderEntries(folder.Path()),
              (std::vector<std::string>{"colour.jpg", "container.bmp", "container.jpg"}));

    for (const char* name : {"container.jpg", "container.bmp"}) {
        SCOPED_TRACE(name);
        EXPECT_TRUE(StartsWithBM(folder / name));
        EXPECT_EQ(ReadBitmap(folder / name), container);
        // With no format given, the reader detects the format from the content alone.
        QImageReader reader(QString::fromStdString(folder / name)); // told by the content
        EXPECT_EQ(reader.format(), "bmp");
    }
    EXPECT_TRUE(StartsWithBM(folder / "colour.jpg"));
    // The colour save writes a 69 by 78 swatch filled with the current colour.
    QImage colour(69, 78, QImage::Format_RGB32);
    colour.fill(qRgb(12, 200, 77));
    EXPECT_EQ(ReadBitmap(folder / "colour.jpg"), colour);
    // 24 bits per pixel.
    const Bytes bytes = ReadBytes(folder / "colour.jpg");
    ASSERT_GT(bytes.size(), 30u);
    // Bytes 28 and 29 hold the bits per pixel as a little-endian 16-bit value.
    EXPECT_EQ(bytes[28] | bytes[29] << 8, 24);
    EXPECT_TRUE(services.messages.shown.empty());
}

// An extension is added unless the name already ends with the command's own, in any letter case.
// So ".jpeg" gets ".jpg" added, and "photo." becomes "photo..jpg".
TEST_F(Form1PictureTest, SavedNameGetsTheCommandsExtensionUnlessItHasIt) {
    // A folder with a dot in its name: the check looks only at the file name, so
    // "my.pictures/photo" still gets ".jpg".
    fs::create_directory(folder / "my.pictures");
    const struct {
        const char* control;
        const char* typed;
        const char* written;
    } cases[] = {
        {"Label8", "photo", "photo.jpg"},
        {"Label8", "photo.JPG", "photo.JPG"},
        {"Label8", "photo.jpg", "photo.jpg"},
        {"Label8", "photo.jpeg", "photo.jpeg.jpg"},
        {"Label8", "photo.", "photo..jpg"},
        {"Label8", "my.pictures/photo", "my.pictures/photo.jpg"},
        {"Label1", "swatch", "swatch.jpg"},
        {"Label1", "swatch.bmp", "swatch.bmp.jpg"},
        {"Label11", "capture", "capture.bmp"},
        {"Label11", "capture.Bmp", "capture.Bmp"},
        {"Label11", "capture.jpg", "capture.jpg.bmp"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        SaveThrough(c.control, folder / c.typed);
        EXPECT_TRUE(fs::is_regular_file(folder / c.written)) << c.written;
        EXPECT_TRUE(StartsWithBM(folder / c.written));
    }
    EXPECT_EQ(FolderEntries(folder / "my.pictures"), std::vector<std::string>{"photo.jpg"});
    std::vector<std::string> written = {
        "capture.Bmp", "capture.bmp",    "capture.jpg.bmp", "my.pictures",    "photo..jpg",
        "photo.JPG",   "photo.jpeg.jpg", "photo.jpg",       "swatch.bmp.jpg", "swatch.jpg"};
    // Sorted to match FolderEntries, which the expected lists above show in sorted order.
    std::sort(written.begin(), written.end());
    EXPECT_EQ(FolderEntries(folder.Path()), written);
    EXPECT_TRUE(services.messages.shown.empty());
}

TEST_F(Form1PictureTest, ExistingFileIsReplacedWithoutAQuestion) {
    WriteBytes(folder / "old.jpg", {'o', 'l', 'd'});
    // The name already ends in .jpg, so the same file is overwritten with a bitmap.
    SaveThrough("Label1", folder / "old.jpg");
    EXPECT_TRUE(StartsWithBM(folder / "old.jpg"));
    EXPECT_EQ(ReadBitmap(folder / "old.jpg").size(), QSize(69, 78));
    EXPECT_TRUE(services.messages.shown.empty());
    EXPECT_EQ(FolderEntries(folder.Path()), std::vector<std::string>{"old.jpg"});
}

// A save that cannot be made keeps what was there byte for byte and says why.
TEST_F(Form1PictureTest, UnwritableTargetKeepsTheOldFileAndSaysSo) {
    const Bytes old = {'o', 'l', 'd', ' ', 'f', 'i', 'l', 'e'};
    const struct {
        const char* control;
        const char* failure;
    } commands[] = {
        {"Label8", "Failed to save the current container! Please try again."},
        {"Label11", "Failed to save the current container! Please try again."},
        {"Label1", "Failed to save your color! Please try again."},
    };
    for (const auto& command : commands) {
        // Label11 saves .bmp and the other two save .jpg, as the extension test shows.
        const std::string extension = command.control == "Label11"s ? ".bmp" : ".jpg";
        const std::string stem = folder / command.control;
        // Builds paths a save cannot write: in a missing folder, where a folder stands, below a
        // plain file, and over a read-only file holding old.
        const RefusedTargets refused =
            MakeRefusedTargets(folder.Path(), command.control + extension, old);
        // A file of old bytes that the half-way failure must leave as it was.
        WriteBytes(stem + "-big" + extension, old);
        const struct {
            std::string typed;
            std::string target; // what is there, to be left alone
            bool halfWay;       // the disk fills up in the middle of the write
        } targets[] = {
            {refused.inMissingFolder, "", false},
            {refused.folderInTheWay, "", false},
            {refused.underAFile, "", false},
            // Typed without its extension, which the save adds.
            {refused.readOnly.substr(0, refused.readOnly.size() - extension.size()),
             refused.readOnly, false},
            {stem + "-big", stem + "-big" + extension, true},
        };
        for (const auto& target : targets) {
            SCOPED_TRACE(std::string(command.control) + " " + target.typed);
            services.messages.shown.clear();
            {
                // The limit exists only inside these braces, so the checks below run without it.
                std::unique_ptr<FileSizeLimit> limit;
                if (target.halfWay) {
                    limit = std::make_unique<FileSizeLimit>(1000);
                }
                SaveThrough(command.control, target.typed);
            }
            ASSERT_EQ(services.messages.shown.size(), 1u);
            const MessageRequest& message = services.messages.shown.front();
            EXPECT_EQ(message.icon, MessageIcon::Exclamation);
            EXPECT_EQ(message.buttons, MessageButtons::Ok);
            // The message has two lines: the command's failure, then the typed name followed by
            // the reason.
            const QStringList lines = message.text.split(u'\n');
            ASSERT_EQ(lines.size(), 2) << message.text.toStdString();
            EXPECT_EQ(lines[0].toStdString(), command.failure);
            EXPECT_TRUE(lines[1].contains(QString::fromStdString(target.typed)))
                << lines[1].toStdString();
            // More than four characters beyond the name means some reason text follows it.
            EXPECT_GT(lines[1].size(), static_cast<qsizetype>(target.typed.size()) + 4)
                << "the reason follows the name";
            // Only targets with an existing file have bytes to compare.
            if (!target.target.empty()) {
                EXPECT_EQ(ReadBytes(target.target), old);
            }
        }
    }
    // A failed save must not create the missing folder.
    EXPECT_FALSE(fs::exists(folder / "missing-folder"));
    // Nothing half written is left behind.
    for (const std::string& name : FolderEntries(folder.Path())) {
        EXPECT_TRUE(name.rfind("folder-", 0) == 0 || name.rfind("read-only-", 0) == 0 ||
                    name == "plain-file" || name.find("-big") != std::string::npos)
            << name;
    }
}

// --- the web-safe switch -------------------------------------------------------------------

class Form1WebSafeTest : public Form1PictureTest {
protected:
    void SetUp() override {
        Form1PictureTest::SetUp();
        // A uniform fake desktop, with no widget under the pointer, gives captures a known source.
        QImage desktop(1920, 1080, QImage::Format_RGB32);
        desktop.fill(qRgb(1, 2, 3));
        services.screen.SetDesktop(desktop);
        services.screen.SetWidgetAt([](const QWidget&, QPoint) { return false; });
        services.screen.SetPointer({960, 540});
        form->show();
        QApplication::setActiveWindow(form.get());
        // wide.jpg has colours off the web-safe levels, so turning the switch on must change some
        // pixels.
        LoadThrough("Label9", Fixture("wide.jpg")); // colours off the web-safe levels
        SetBars(10, 130, 250);
    }

    // How many pixels of the switch's caption lie beyond the link: a link is sized to its text,
    // whichever caption it shows.
    int SwitchCaptionOverflow() const {
        const QLabel* label = Find<LinkLabel>("Label12");
        return label->fontMetrics().horizontalAdvance(label->text()) -
               label->contentsRect().width();
    }
};

TEST_F(Form1WebSafeTest, OnConvertsEveryPixelAndOffRestoresThePictureWithoutTouchingTheColour) {
    const QImage original = Container()->Image();
    const auto views = Views();
    const QImage gradient = Surface(QStringLiteral("PicGrad"))->Image();
    const QImage swatch = Surface(QStringLiteral("PicView"))->Image();
    EXPECT_EQ(SwitchCaption(), "Switch WebSafe Colors To ON");
    EXPECT_FALSE(Backup()->HasBackgroundPicture());

    Click("Label12");
    EXPECT_EQ(SwitchCaption(), "Switch WebSafe Colors To OFF");
    EXPECT_LE(SwitchCaptionOverflow(), 0) << "the caption is cut off";
    // Turning the switch on moves focus to the container.
    EXPECT_EQ(form->focusWidget(), Container());
    // Turning it on copies the unconverted picture into p2 as the backup.
    EXPECT_EQ(Backup()->BackgroundPicture(), original);
    const QImage converted = Container()->Image();
    ASSERT_EQ(converted.size(), QSize(708, 132));
    int changed = 0;
    for (int y = 0; y < 132; ++y) {
        for (int x = 0; x < 708; ++x) {
            const QRgb pixel = converted.pixel(x, y);
            ASSERT_TRUE(IsWebSafe(pixel)) << x << "," << y;
            // Each channel goes to its nearest web-safe level through the pick register.
            const QRgb before = original.pixel(x, y);
            ASSERT_EQ(pixel, qRgb(WebSafeLevel(qRed(before)), WebSafeLevel(qGreen(before)),
                                  WebSafeLevel(qBlue(before))))
                << x << "," << y;
            // Counts changed pixels, so a conversion that changed nothing would fail below.
            changed += pixel != before;
        }
    }
    EXPECT_GT(changed, 0);
    // The switch changes only the picture: the bars, the views, the gradient and the swatch keep
    // their values.
    EXPECT_EQ(Bars(), (RGB{10, 130, 250}));
    EXPECT_EQ(Views(), views);
    EXPECT_EQ(Surface(QStringLiteral("PicGrad"))->Image(), gradient);
    EXPECT_EQ(Surface(QStringLiteral("PicView"))->Image(), swatch);

    // Picks now give web-safe colours only.
    PickAt({300, 100});
    const RGB picked = Bars();
    EXPECT_TRUE(IsWebSafe(qRgb(picked.red, picked.green, picked.blue)));
    // The bars are reset so that turning the switch off can be seen to leave the views alone.
    SetBars(10, 130, 250);
    const auto viewsBeforeOff = Views();

    Click("Label12");
    EXPECT_EQ(SwitchCaption(), "Switch WebSafe Colors To ON");
    EXPECT_LE(SwitchCaptionOverflow(), 0) << "the caption is cut off";
    // Turning it off puts the backup back as both the image and the background picture, then
    // clears p2.
    EXPECT_EQ(Container()->Image(), original);
    EXPECT_EQ(Container()->BackgroundPicture(), original);
    EXPECT_FALSE(Backup()->HasBackgroundPicture());
    EXPECT_EQ(Views(), viewsBeforeOff);
}

// While the switch is on, a capture or a loaded picture replaces the container's content but
// not the switch's state: the next click restores what was there when it was turned on.
TEST_F(Form1WebSafeTest, NextClickAfterACaptureOrALoadRestoresTheBackup) {
    const std::pair<const char*, std::function<void()>> between[] = {
        {"capture", [&] { form->CaptureStep(); }},
        {"load", [&] { LoadThrough("chameleonButton2", Fixture("grid.bmp")); }},
    };
    // Both replacements run with the switch on, one after the other in the same fixture.
    for (const auto& [what, replace] : between) {
        SCOPED_TRACE(what);
        const QImage original = Container()->Image();
        Click("Label12");
        const QImage converted = Container()->Image();
        replace();
        ASSERT_NE(Container()->Image(), converted);
        EXPECT_EQ(SwitchCaption(), "Switch WebSafe Colors To OFF");
        // The replacement does not touch the backup taken when the switch was turned on.
        EXPECT_EQ(Backup()->BackgroundPicture(), original);

        Click("Label12");
        EXPECT_EQ(SwitchCaption(), "Switch WebSafe Colors To ON");
        // Turning it off drops the replacement and restores the picture from when the switch went
        // on.
        EXPECT_EQ(Container()->Image(), original);
        EXPECT_FALSE(Backup()->HasBackgroundPicture());
    }
    EXPECT_EQ(Bars(), (RGB{10, 130, 250}));
}

// --- Qt's real file dialogs ----------------------------------------------------------------

class Form1PictureQtDialogTest : public Form1Test {
protected:
    void SetUp() override {
        // Keeps the fixture's other services but swaps in a CDialog that runs Qt's own file
        // dialogs.
        Form1Services real = services.ForForm1();
        real.dialog = dialog;
        form = std::make_unique<Form1>(state, real);
        Open();
    }

    QtDialogRunner runner;
    // Declared after runner, so the runner exists before the dialog is built on it.
    CDialog dialog{runner};
    TempFolder folder;
};

TEST_F(Form1PictureQtDialogTest, PictureTypedIntoTheOpenDialogIsLoaded) {
    QString title;
    QWidget* parent = nullptr;
    auto ran = WhenModalShows<QFileDialog>([&](QFileDialog* fileDialog) {
        title = fileDialog->windowTitle();
        parent = fileDialog->parentWidget();
        TypeAndAccept(fileDialog, QString::fromStdString(Fixture("grid.bmp")));
    });
    Find<ChameleonButton>("chameleonButton2")->click();
    ASSERT_TRUE(ran->Ran());
    EXPECT_EQ(title, "Open Picture");
    ASSERT_NE(form->PalletEditor(), nullptr);
    EXPECT_EQ(parent, form->PalletEditor());
    EXPECT_FALSE(form->PalletEditor()->isVisible());
    // (62, 47) is still inside the grid picture, while (63, 47) already shows the back colour.
    EXPECT_EQ(Surface("p1")->Image().pixel(62, 47), fx::GridColour(62, 47));
    EXPECT_EQ(Surface("p1")->Image().pixel(63, 47), kWhite);
}

TEST_F(Form1PictureQtDialogTest, NameTypedIntoTheSaveDialogGetsTheColourAsABitmap) {
    // Only red is moved; green and blue stay at the zero the window opens with.
    Bar("hsbred")->setValue(40);
    QString title;
    auto ran = WhenModalShows<QFileDialog>([&](QFileDialog* fileDialog) {
        title = fileDialog->windowTitle();
        TypeAndAccept(fileDialog, QString::fromStdString(folder / "swatch"));
    });
    Mouse(Find<LinkLabel>("Label1"), QEvent::MouseButtonPress, {3, 3}, Qt::LeftButton,
          Qt::LeftButton);
    Mouse(Find<LinkLabel>("Label1"), QEvent::MouseButtonRelease, {3, 3}, Qt::LeftButton,
          Qt::NoButton);
    ASSERT_TRUE(ran->Ran());
    EXPECT_EQ(title, "Save Your Color");
    // The typed name gets .jpg added, and nothing else is written.
    EXPECT_EQ(FolderEntries(folder.Path()), std::vector<std::string>{"swatch.jpg"});
    EXPECT_TRUE(StartsWithBM(folder / "swatch.jpg"));
    QImage colour(69, 78, QImage::Format_RGB32);
    colour.fill(qRgb(40, 0, 0));
    EXPECT_EQ(ReadBitmap(folder / "swatch.jpg"), colour);
}

} // namespace
} // namespace korvell::test
