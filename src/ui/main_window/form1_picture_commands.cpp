// The picture container's commands: loading a picture into p1, saving p1 and the current colour
// as bitmap files, and the web-safe switch.
#include "ui/main_window/form1.h"
#include "ui_form1.h"

#include "colour/web_safe_image.h"
#include "palette/paths.h"
#include "platform/message_boxes.h"
#include "platform/picture_files.h"
#include "shell/cdialog.h"
#include "ui/widgets/chameleon_button.h"
#include "ui/widgets/link_label.h"
#include "ui/widgets/picture_surface.h"

#include <QImage>
#include <QString>

#include <cstdint>
#include <optional>
#include <span>
#include <string>

using namespace std::string_literals;

namespace korvell {

// A command that loads a picture file into the container.
struct Form1::PictureLoadCommand {
    const char* title;
    std::string filter; // one "description\0pattern\0" pair
};

// A command that saves an image as a bitmap file.
struct Form1::PictureSaveCommand {
    enum class Source { Container, Colour };

    const char* title;
    std::string filter;
    bool startsInPalletFolder; // the only save that sets the folder the dialog opens in
    const char* extension;     // appended in this case when the name lacks it
    Source source;
    const char* failureText;
};

namespace {

const char* const kFailedColourSave = "Failed to save your color! Please try again.";
const char* const kFailedContainerSave = "Failed to save the current container! Please try again.";

// The switch's state is its caption: it names what the next click does.
const char* const kWebSafeOffCaption = "Switch WebSafe Colors To ON";
const char* const kWebSafeOnCaption = "Switch WebSafe Colors To OFF";

} // namespace

void Form1::ConnectPictureCommands() {
    using Source = PictureSaveCommand::Source;
    // chameleonButton2, Label9: the caption keeps its misspelling.
    static const PictureLoadCommand openPicture{
        "Open Picture", "Picture Files (*.jpg, *.gif, *.bmp)\0*.jpg;*.bmp;*.gif\0"s};
    static const PictureLoadCommand loadExternalPicture{"Load External Pciture",
                                                        "Picture Files (*.*)\0*.*\0"s};
    // Label8, Label11, Label1: only Label11 chooses the folder the dialog opens in.
    static const PictureSaveCommand saveContainer{"Save The Current Container Picture",
                                                  "JPG Images File (*.jpg)\0*.jpg\0"s,
                                                  false,
                                                  "jpg",
                                                  Source::Container,
                                                  kFailedContainerSave};
    static const PictureSaveCommand saveContainerAsBitmap{
        "Save Picture",      "Picture Files (*.bmp)\0*.bmp\0"s, true, "bmp", Source::Container,
        kFailedContainerSave};
    static const PictureSaveCommand exportColour{
        "Save Your Color", "JPG Image File (*.jpg)\0*.jpg\0"s, false, "jpg", Source::Colour,
        kFailedColourSave};

    connect(ui->chameleonButton2, &ChameleonButton::Click, this,
            [this] { LoadPicture(openPicture); });
    connect(ui->Label9, &LinkLabel::Click, this, [this] { LoadPicture(loadExternalPicture); });
    connect(ui->Label8, &LinkLabel::Click, this, [this] { SavePicture(saveContainer); });
    connect(ui->Label11, &LinkLabel::Click, this, [this] { SavePicture(saveContainerAsBitmap); });
    connect(ui->Label1, &LinkLabel::Click, this, [this] { SavePicture(exportColour); });
    connect(ui->Label12, &LinkLabel::Click, this, &Form1::SwitchWebSafeColours);
}

bool Form1::WebSafeColoursOn() const {
    return ui->Label12->text() == QLatin1String(kWebSafeOnCaption);
}

bool Form1::ChoosePictureFile(const char* title, const std::string& filter, bool save,
                              const std::string* initialDir, std::string& path) {
    // Every file dialog of this window is owned by the palette editor, which this creates
    // (hidden, its start-up blanking WorkingPallet) when it does not exist yet.
    CDialog& dialog = DialogService();
    PrepareDialog(dialog, EnsurePalletEditor());
    dialog.SetDialogTitle(title);
    dialog.SetFilter(filter);
    if (initialDir != nullptr) {
        dialog.SetInitialDir(*initialDir);
    }
    if (save) {
        dialog.ShowSave();
    } else {
        dialog.ShowOpen();
    }
    if (!dialog.FileConfirmed()) {
        return false;
    }
    path = dialog.FileName();
    return true;
}

void Form1::LoadPicture(const PictureLoadCommand& command) {
    std::string path;
    if (!ChoosePictureFile(command.title, command.filter, false, nullptr, path)) {
        return;
    }
    // Only what the container shows is decoded; a file that is no readable picture, or one too
    // large to decode safely, leaves the container as it was, without a word.
    const std::optional<QImage> picture =
        LoadContainerPicture(QString::fromStdString(path), ui->p1->InnerSize());
    if (!picture) {
        return;
    }
    ui->p1->SetBackgroundPicture(*picture);
}

void Form1::SavePicture(const PictureSaveCommand& command) {
    std::string palletFolder;
    if (command.startsInPalletFolder) {
        palletFolder = m_services.palletFolder;
    }
    std::string chosen;
    if (!ChoosePictureFile(command.title, command.filter, true,
                           command.startsInPalletFolder ? &palletFolder : nullptr, chosen)) {
        return;
    }
    const std::string path = WithPictureExtension(chosen, command.extension);
    // The colour export is the final colour swatch's inner area, every pixel the current colour.
    const QImage image = command.source == PictureSaveCommand::Source::Colour ? ui->PicView->Image()
                                                                              : ui->p1->Image();
    // Bitmap data whatever the name says; written beside the target and renamed over it, so a
    // failed save leaves an existing file as it was.
    const AtomicWriteResult result = SaveBitmapAtomically(image, path);
    if (!result.ok) {
        MessageService().Warn(this, QString::fromUtf8(command.failureText) + QLatin1Char('\n') +
                                        QString::fromStdString(path) + QStringLiteral(": ") +
                                        QString::fromStdString(result.reason));
    }
}

void Form1::SwitchWebSafeColours() {
    PictureSurface* container = ui->p1;
    if (!WebSafeColoursOn()) {
        container->setFocus();
        // The backup is the image as shown, whatever drew it: a capture, a picture, both.
        ui->p2->SetBackgroundPicture(container->Image());
        QImage& image = container->MutableImage();
        if (image.format() != QImage::Format_RGB32) {
            image.convertTo(QImage::Format_RGB32);
        }
        // Row by row rather than column by column: the same result, each pixel on its own.
        for (int y = 0; y < image.height(); ++y) {
            ConvertToWebSafe(std::span(reinterpret_cast<std::uint32_t*>(image.scanLine(y)),
                                       static_cast<std::size_t>(image.width())));
        }
        container->ImageChanged();
        ui->Label12->setText(QString::fromLatin1(kWebSafeOnCaption));
        ui->Label12->adjustSize(); // a link is as wide as its caption, which just grew
        return;
    }
    // Whatever replaced the container's content since the switch went on (a capture, a loaded
    // picture) gives way to the backup taken then.
    if (ui->p2->HasBackgroundPicture()) {
        container->SetBackgroundPicture(ui->p2->BackgroundPicture());
        ui->p2->RemoveBackgroundPicture();
    }
    ui->Label12->setText(QString::fromLatin1(kWebSafeOffCaption));
    ui->Label12->adjustSize();
}

} // namespace korvell
