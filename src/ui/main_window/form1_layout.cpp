// The main window's construction: the widget tree comes from form1.ui; this file adds what a form
// file cannot say (fonts in pixels, desktop system colours, pointer shapes, picture surface units)
// and places the window.
#include "ui/main_window/form1.h"
#include "ui_form1.h"

#include "artwork_resources.h"
#include "platform/fonts.h"
#include "platform/qt_colour.h"
#include "platform/system_colours.h"
#include "platform/window_placement.h"
#include "shell/artwork_pictures.h"
#include "ui/accessibility/accessible_controls.h"
#include "ui/accessibility/keyboard_access.h"
#include "ui/widgets/banner_placeholder.h"
#include "ui/widgets/button_icons.h"
#include "ui/widgets/chameleon_button.h"
#include "ui/widgets/link_label.h"
#include "ui/widgets/picture_surface.h"
#include "ui/widgets/widget_colours.h"

#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPainter>
#include <QRadioButton>
#include <QTimer>

namespace korvell {

namespace {

constexpr PackedColor kWhite = 0x00FFFFFF;
constexpr PackedColor kGrey = 0x00808080;
constexpr PackedColor kMagenta = 0x00FF00FF;

// A control array element: the form names it "txtrgb_0", the layout "txtrgb(0)".
template <typename T> T* ArrayElement(T* control, const char* name, int index) {
    control->setObjectName(QStringLiteral("%1(%2)").arg(QLatin1String(name)).arg(index));
    return control;
}

} // namespace

Form1::Form1(AppState& state, const Form1Services& services, QWidget* parent)
    : QWidget(parent, kMainWindowFlags), ui(std::make_unique<Ui::Form1>()), m_state(state),
      m_services(services) {
    ui->setupUi(this);
    CentreOnFirstShow(this);
    m_banner = ArtworkImage(QString::fromLatin1(artwork::kBanner));
    if (m_banner.isNull()) {
        m_banner = BannerPlaceholder();
    }
    ApplyLayoutSettings();

    ConnectColourState();
    ConnectEntryFields();
    ConnectCodePanel();
    ConnectGradient();
    ConnectCapture();
    ConnectPalettePanel();
    ConnectPictureCommands();
    ConnectCommands();
}

Form1::~Form1() = default;

SystemColours& Form1::SystemColourService() const {
    return *m_services.systemColours;
}

QColor Form1::SysQColor(std::uint32_t index) const {
    return ToQColor(SystemColourService().Lookup(index));
}

void Form1::SetBannerPicture(const QImage& picture) {
    m_banner = picture;
    update(QRect(0, 0, kClientWidth, kBannerHeight));
}

void Form1::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.drawImage(0, 0, m_banner);
}

void Form1::ApplyLayoutSettings() {
    txtrgb = {ArrayElement(ui->txtrgb_0, "txtrgb", 0), ArrayElement(ui->txtrgb_1, "txtrgb", 1),
              ArrayElement(ui->txtrgb_2, "txtrgb", 2)};
    txtHex = {ArrayElement(ui->txtHex_0, "txtHex", 0), ArrayElement(ui->txtHex_1, "txtHex", 1),
              ArrayElement(ui->txtHex_2, "txtHex", 2), ArrayElement(ui->txtHex_3, "txtHex", 3),
              ArrayElement(ui->txtHex_4, "txtHex", 4)};

    // The window and its white areas.
    setFont(DefaultFont());
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, SysQColor(SysColour::Window));
    palette.setColor(QPalette::WindowText, SysQColor(SysColour::WindowText));
    setPalette(palette);
    setAutoFillBackground(true);
    SetBackground(ui->Picture2, SysQColor(SysColour::Window));
    SetBackground(ui->Picture3, SysQColor(SysColour::Window));
    SetBackground(ui->Line1, ToQColor(kGrey));
    for (QRadioButton* option : {ui->Option1, ui->Option2, ui->Option3, ui->Option4, ui->Option5,
                                 ui->Option6, ui->Option7, ui->Option8, ui->Option11}) {
        option->setFont(DefaultFont());
        SetBackground(option, ToQColor(kWhite));
    }

    // Frames: the classic default font; "Final Color" bold.
    for (QWidget* frame :
         {ui->Frame6, ui->Frame1, ui->Frame7, ui->Frame2, ui->Frame3, ui->Frame4, ui->Frame5}) {
        frame->setFont(DefaultFont());
    }
    ui->Frame5->setFont(DefaultFont(true));

    // Links, sized to their text except where the layout gives a width.
    const struct {
        LinkLabel* link;
        std::uint32_t sysColour;
        bool bold;
    } links[] = {
        {ui->Label11, SysColour::AppWorkspace, true},  {ui->Label8, SysColour::Highlight, false},
        {ui->Label12, SysColour::AppWorkspace, false}, {ui->Label2, SysColour::Highlight, false},
        {ui->Label3, SysColour::Highlight, false},     {ui->Label1, SysColour::Highlight, false},
        {ui->Label6, SysColour::Highlight, false},     {ui->Label4, SysColour::AppWorkspace, false},
        {ui->Label5, SysColour::Highlight, true},      {ui->Label7, SysColour::Highlight, false},
        {ui->Label30, SysColour::Highlight, false},
    };
    for (const auto& entry : links) {
        StyleAsLink(entry.link, DefaultFont(entry.bold), SysQColor(entry.sysColour));
        if (entry.link != ui->Label30) {
            entry.link->adjustSize();
        }
    }
    ui->Label4->resize(195, ui->Label4->height());
    SetTextColour(ui->Label5, ToQColor(0x00C000C0));
    ui->Label30->raise(); // over the banner's "Need Help ?" area, on top of everything

    // "Red" acts on a click like a link but looks like the other two colour captions.
    ui->Label9->setFont(DefaultFont());
    ui->Label9->adjustSize();
    SetTextColour(ui->Label9, ToQColor(0x000000FF));
    ui->Label14->setFont(DefaultFont());
    ui->Label14->adjustSize();
    SetTextColour(ui->Label14, ToQColor(0x0000C000));
    ui->Label15->setFont(DefaultFont());
    ui->Label15->adjustSize();
    SetTextColour(ui->Label15, ToQColor(0x00C00000));

    ui->Label10->setFont(DefaultFont(true));
    SetTextColour(ui->Label10, SysQColor(SysColour::Highlight));
    for (QLabel* caption : {ui->Label13, ui->Label25}) {
        caption->setFont(DefaultFont(true));
        caption->adjustSize();
        SetTextColour(caption, SysQColor(SysColour::AppWorkspace));
    }

    // Entry fields: Verdana 8.25 pt, CMYK Verdana 6.75 pt, caption letters Verdana 6.75 pt bold.
    const QFont entryFont = LayoutFont(kVerdanaFamily, kPixels8_25pt);
    for (QLineEdit* field : {txtrgb[0], txtrgb[1], txtrgb[2], ui->Text1, ui->Text2, ui->Text3,
                             txtHex[0], txtHex[3], txtHex[4]}) {
        field->setFont(entryFont);
    }
    for (QLineEdit* field : {txtHex[1], txtHex[2]}) {
        field->setFont(DefaultFont(true));
    }
    for (QLineEdit* field : {ui->txt_C, ui->txt_M, ui->txt_Y, ui->txt_K}) {
        field->setFont(LayoutFont(kVerdanaFamily, kPixels6_75pt));
    }
    for (QLabel* letter : {ui->Label16, ui->Label17, ui->Label18, ui->Label22, ui->Label23,
                           ui->Label24, ui->Label29, ui->Label26, ui->Label27, ui->Label28}) {
        letter->setFont(LayoutFont(kVerdanaFamily, kPixels6_75pt, true));
    }
    for (QLineEdit* field : findChildren<QLineEdit*>()) {
        field->setTextMargins(0, 0, 0, 0);
    }
    ui->txtShCol->setFont(DefaultFont());
    ui->lstOp->setFont(LayoutFont(kVerdanaFamily, kPixels8_25pt));

    // The two buttons: white face, black caption, a 16 x 16 picture.
    const QIcon crossHair(QString::fromLatin1(artwork::kCrossHair));
    const QIcon landscape(QString::fromLatin1(artwork::kLandscape));
    ui->cmdScreen->setIcon(crossHair.isNull() ? CrossHairIcon() : crossHair);
    ui->chameleonButton2->setIcon(landscape.isNull() ? LandscapeIcon() : landscape);
    for (ChameleonButton* button : {ui->cmdScreen, ui->chameleonButton2}) {
        button->setFont(DefaultFont());
        button->setIconSize(QSize(16, 16));
        QPalette face = button->palette();
        face.setColor(QPalette::Button, ToQColor(kWhite));
        face.setColor(QPalette::ButtonText, QColor(0, 0, 0));
        button->setPalette(face);
    }

    // Picture surfaces: borders, units, back colours.
    ui->p1->SetBorder(2);
    ui->p1->SetPixelUnits();
    ui->p1->SetBackColor(SystemColourService().Lookup(SysColour::Window));
    ui->PicPallet->SetPixelUnits();
    ui->PicPallet->SetBackColor(kGrey);
    ui->PicGrad->SetBorder(2);
    ui->PicGrad->SetUserScale(15.348885536193848, 15);
    ui->PicGrad->SetBackColor(kGrey);
    ui->PicView->SetBorder(2);
    ui->PicView->SetTwipUnits();
    ui->PicView->SetBackColor(kGrey);
    ui->p2->SetTwipUnits();
    ui->p2->SetBackColor(kMagenta);
    ui->PicCol->SetTwipUnits();
    ui->PicCol->SetBackColor(kWhite);
    // The surfaces a press picks from show the cross; the final colour view keeps the arrow.
    for (PictureSurface* surface : {ui->p1, ui->PicPallet, ui->PicGrad}) {
        surface->setCursor(Qt::CrossCursor);
    }

    // Keyboard and assistive technology: the scratch controls below the client area take no
    // focus and are not exposed; the final colour view speaks its colour; the scroll bars and
    // the palette grid show a focus ring.
    for (QWidget* scratch : {static_cast<QWidget*>(txtHex[0]), static_cast<QWidget*>(txtHex[1]),
                             static_cast<QWidget*>(txtHex[2]), static_cast<QWidget*>(txtHex[3]),
                             static_cast<QWidget*>(txtHex[4]), static_cast<QWidget*>(ui->Text4),
                             static_cast<QWidget*>(ui->p2), static_cast<QWidget*>(ui->PicCol)}) {
        MarkAsScratch(scratch);
    }
    ui->PicView->SetDescriber([view = ui->PicView] { return SpokenColour(view->BackColor()); });
    ShowFocusRing(this);
}

} // namespace korvell
