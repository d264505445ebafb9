#include "ui/main_window/form1.h"

#include "platform/fonts.h"
#include "platform/qt/qt_clipboard.h"
#include "platform/qt/qt_system_colours.h"
#include "ui/widgets/banner_placeholder.h"
#include "ui/widgets/button_icons.h"
#include "ui/widgets/chameleon_button.h"
#include "ui/widgets/classic_frame.h"
#include "ui/widgets/link_label.h"
#include "ui/widgets/picture_surface.h"
#include "ui/widgets/widget_colours.h"

#include <QGroupBox>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPainter>
#include <QRadioButton>
#include <QScreen>
#include <QScrollBar>
#include <QTimer>

namespace korvell {

namespace {

constexpr PackedColor kWhite = 0x00FFFFFF;
constexpr PackedColor kGrey = 0x00808080;
constexpr PackedColor kMagenta = 0x00FF00FF;

// Where the layout gives a value in twips that is not a whole pixel.
constexpr int TwipsToPixels(int twips) {
    return (twips + 7) / 15;
}

// Controls that are never seen sit below the client area.
constexpr int kHiddenTop = Form1::kClientHeight + 8;

QString ArrayName(const char* name, int index) {
    return QStringLiteral("%1(%2)").arg(QLatin1String(name)).arg(index);
}

} // namespace

Form1::Form1(AppState& state, const Form1Services& services, QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                          Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint),
      m_state(state), m_services(services) {
    if (m_services.clipboard == nullptr) {
        m_ownClipboard = std::make_unique<QtClipboard>();
        m_services.clipboard = m_ownClipboard.get();
    }
    if (m_services.systemColours == nullptr) {
        m_ownSystemColours = std::make_unique<QtSystemColours>();
        m_services.systemColours = m_ownSystemColours.get();
    }
    setObjectName(QStringLiteral("Form1"));
    setWindowTitle(QStringLiteral("Korvell Color Picker"));
    setFixedSize(kClientWidth, kClientHeight);
    setFont(DefaultFont());
    m_banner = BannerPlaceholder();

    BuildLayout();
    ConnectColourState();
    ConnectEntryFields();
    ConnectCodePanel();
    ConnectGradient();
    ConnectCapture();
    ConnectPalettePanel();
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

void Form1::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    if (m_placed) {
        return;
    }
    m_placed = true;
    QScreen* target = screen() != nullptr ? screen() : QGuiApplication::primaryScreen();
    if (target != nullptr) {
        const QRect area = target->availableGeometry();
        const QSize frame = frameGeometry().size();
        move(area.x() + (area.width() - frame.width()) / 2,
             area.y() + (area.height() - frame.height()) / 2);
    }
}

void Form1::BuildLayout() {
    ApplyWindowColours();

    Frame6 = MakeFrame(this, "Frame6", QStringLiteral("Pick Your Color"), 8, 72, 729, 257);
    Frame1 = MakeFrame(this, "Frame1", QStringLiteral("Customize Your Selected Color"), 8, 336, 729,
                       201);
    Frame7 =
        MakeFrame(this, "Frame7", QStringLiteral("Obtain Your Color Code Value"), 8, 544, 729, 81);
    BuildCaptureFrame();
    BuildCustomizeFrame();
    BuildCodeFrame();
    BuildHiddenControls();

    // Over the banner's "Need Help ?" area, on top of everything else.
    Label30 =
        MakeLink(this, "Label30", QString(), kBannerHelpLeft, kBannerHelpTop, SysColour::Highlight);
    Label30->setFixedSize(kBannerHelpWidth, kBannerHelpHeight);
    Label30->raise();
}

void Form1::ApplyWindowColours() {
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, SysQColor(SysColour::Window));
    palette.setColor(QPalette::WindowText, SysQColor(SysColour::WindowText));
    setPalette(palette);
    setAutoFillBackground(true);
}

QGroupBox* Form1::MakeFrame(QWidget* parent, const char* name, const QString& caption, int x, int y,
                            int w, int h) {
    auto* frame = new ClassicFrame(caption, parent);
    frame->setObjectName(QLatin1String(name));
    frame->setGeometry(x, y, w, h);
    frame->setFont(DefaultFont());
    return frame;
}

LinkLabel* Form1::MakeLink(QWidget* parent, const char* name, const QString& text, int x, int y,
                           std::uint32_t colourIndex, bool bold) {
    auto* link = new LinkLabel(text, parent);
    link->setObjectName(QLatin1String(name));
    link->setFont(DefaultFont(bold, true));
    SetTextColour(link, SysQColor(colourIndex));
    link->setCursor(Qt::PointingHandCursor);
    link->adjustSize();
    link->move(x, y);
    return link;
}

QLabel* Form1::MakeLabel(QWidget* parent, const char* name, const QString& text, int x, int y) {
    auto* label = new QLabel(text, parent);
    label->setObjectName(QLatin1String(name));
    label->setTextFormat(Qt::PlainText);
    label->setFont(DefaultFont());
    label->adjustSize();
    label->move(x, y);
    return label;
}

QLineEdit* Form1::MakeEntry(QWidget* parent, const QString& name, int x, int y, int w, int h) {
    auto* entry = new QLineEdit(parent);
    entry->setObjectName(name);
    entry->setGeometry(x, y, w, h);
    entry->setAlignment(Qt::AlignCenter);
    entry->setTextMargins(0, 0, 0, 0);
    return entry;
}

void Form1::BuildCaptureFrame() {
    p1 = new PictureSurface(Frame6);
    p1->setObjectName(QStringLiteral("p1"));
    p1->setGeometry(8, 16, 712, 136);
    p1->SetBorder(2);
    p1->SetPixelUnits();
    p1->SetBackColor(SystemColourService().Lookup(SysColour::Window));

    Label11 = MakeLink(Frame6, "Label11", QStringLiteral("Image Capture Zooming Factor:"), 16, 160,
                       SysColour::AppWorkspace, true);

    Picture2 = new QWidget(Frame6);
    Picture2->setObjectName(QStringLiteral("Picture2"));
    Picture2->setGeometry(16, 176, 537, 25);
    SetBackground(Picture2, SysQColor(SysColour::Window));
    struct Zoom {
        QRadioButton** member;
        const char* name;
        const char* caption;
        int left;
        int width;
    };
    const Zoom zooms[] = {
        {&Option1, "Option1", "450%", 0, 49},    {&Option2, "Option2", "400%", 56, 49},
        {&Option3, "Option3", "350%", 112, 49},  {&Option4, "Option4", "300%", 168, 49},
        {&Option5, "Option5", "250%", 224, 49},  {&Option6, "Option6", "200%", 280, 49},
        {&Option7, "Option7", "150%", 336, 49},  {&Option8, "Option8", "100%", 392, 49},
        {&Option11, "Option11", "50%", 448, 41},
    };
    for (const Zoom& zoom : zooms) {
        auto* option = new QRadioButton(QLatin1String(zoom.caption), Picture2);
        option->setObjectName(QLatin1String(zoom.name));
        option->setFont(DefaultFont());
        option->setGeometry(zoom.left, TwipsToPixels(70), zoom.width, 17);
        SetBackground(option, ToQColor(kWhite));
        *zoom.member = option;
    }
    Option8->setChecked(true);

    Label8 = MakeLink(Frame6, "Label8", QStringLiteral("Save Current Container Picture"), 568, 163,
                      SysColour::Highlight);
    Label12 = MakeLink(Frame6, "Label12", QStringLiteral("Switch WebSafe Colors To ON"), 568, 183,
                       SysColour::AppWorkspace);

    // From (-240, 3120) to (10920, 3120) twips.
    Line1 = new QWidget(Frame6);
    Line1->setObjectName(QStringLiteral("Line1"));
    Line1->setGeometry(-16, 208, 744, 1);
    SetBackground(Line1, ToQColor(kGrey));

    cmdScreen = new ChameleonButton(
        QStringLiteral("Choose From Your Screen (Hold Mouse && Drag Over Area)"), Frame6);
    cmdScreen->setObjectName(QStringLiteral("cmdScreen"));
    cmdScreen->setGeometry(8, 216, 337, 33);

    Label10 = MakeLabel(Frame6, "Label10", QStringLiteral("OR"), 344, 226);
    Label10->setFont(DefaultFont(true));
    Label10->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    Label10->setGeometry(344, 226, 57, 17);
    SetTextColour(Label10, SysQColor(SysColour::Highlight));

    chameleonButton2 = new ChameleonButton(
        QStringLiteral("Load External Picture File (BMP, JPG, GIF Formats)"), Frame6);
    chameleonButton2->setObjectName(QStringLiteral("chameleonButton2"));
    chameleonButton2->setGeometry(400, 216, 321, 33);

    cmdScreen->setIcon(CrossHairIcon());
    chameleonButton2->setIcon(LandscapeIcon());
    for (ChameleonButton* button : {cmdScreen, chameleonButton2}) {
        button->setFont(DefaultFont());
        button->setIconSize(QSize(16, 16));
        QPalette palette = button->palette();
        palette.setColor(QPalette::Button, ToQColor(kWhite));
        palette.setColor(QPalette::ButtonText, QColor(0, 0, 0));
        button->setPalette(palette);
    }
}

void Form1::BuildCustomizeFrame() {
    Picture3 = new QWidget(Frame1);
    Picture3->setObjectName(QStringLiteral("Picture3"));
    Picture3->setGeometry(8, 16, 713, 177);
    SetBackground(Picture3, SysQColor(SysColour::Window));

    Frame2 = MakeFrame(Picture3, "Frame2", QStringLiteral("Color Pallet"), 0, 0, 273, 153);
    PicPallet = new PictureSurface(Frame2);
    PicPallet->setObjectName(QStringLiteral("PicPallet"));
    PicPallet->setGeometry(8, 16, 256, 128);
    PicPallet->SetPixelUnits();
    PicPallet->SetBackColor(kGrey);

    Label2 = MakeLink(Picture3, "Label2", QStringLiteral("Load Another Pallet"), 8, 160,
                      SysColour::Highlight);
    Label3 = MakeLink(Picture3, "Label3", QStringLiteral("Create A New Pallet"), 168, 160,
                      SysColour::Highlight);

    Frame3 =
        MakeFrame(Picture3, "Frame3", QStringLiteral("Adjusted Color Values"), 280, 0, 225, 177);
    BuildAdjusterFrame();

    Frame4 = MakeFrame(Picture3, "Frame4", QStringLiteral("Gradient Variation"), 512, 0, 105, 121);
    PicGrad = new PictureSurface(Frame4);
    PicGrad->setObjectName(QStringLiteral("PicGrad"));
    PicGrad->setGeometry(8, 16, 89, 96);
    PicGrad->SetBorder(2);
    PicGrad->SetUserScale(15.348885536193848, 15);
    PicGrad->SetBackColor(kGrey);

    Frame5 = MakeFrame(Picture3, "Frame5", QStringLiteral("Final Color"), 624, 0, 89, 121);
    Frame5->setFont(DefaultFont(true));
    PicView = new PictureSurface(Frame5);
    PicView->setObjectName(QStringLiteral("PicView"));
    PicView->setGeometry(8, 16, 73, 82);
    PicView->SetBorder(2);
    PicView->SetTwipUnits();
    PicView->SetBackColor(kGrey);
    Label1 =
        MakeLink(Frame5, "Label1", QStringLiteral("Export As JPG"), 10, 101, SysColour::Highlight);

    Label6 = MakeLink(Picture3, "Label6", QStringLiteral("Select A Color From Color Table"), 512,
                      128, SysColour::Highlight);
    Label4 = MakeLink(Picture3, "Label4", QStringLiteral("Invert The Current Color"), 512, 144,
                      SysColour::AppWorkspace);
    Label4->resize(195, Label4->height());
    Label5 = MakeLink(Picture3, "Label5", QStringLiteral("Cannot Decide? Launch Colorpedia"), 512,
                      160, SysColour::Highlight, true);
    SetTextColour(Label5, ToQColor(0x00C000C0));
}

void Form1::BuildAdjusterFrame() {
    // The colour names: "Red" acts on a click, the other two are plain captions.
    Label9 = new LinkLabel(QStringLiteral("Red"), Frame3);
    Label9->setObjectName(QStringLiteral("Label9"));
    Label9->setFont(DefaultFont());
    Label9->adjustSize();
    Label9->move(8, 24);
    SetTextColour(Label9, ToQColor(0x000000FF));
    Label14 = MakeLabel(Frame3, "Label14", QStringLiteral("Green"), 8, 46);
    SetTextColour(Label14, ToQColor(0x0000C000));
    Label15 = MakeLabel(Frame3, "Label15", QStringLiteral("Blue"), 8, 70);
    SetTextColour(Label15, ToQColor(0x00C00000));

    struct Bar {
        QScrollBar** member;
        const char* name;
        int top;
    };
    for (const Bar& bar : {Bar{&hsbred, "hsbred", 24}, Bar{&hsbgreen, "hsbgreen", 48},
                           Bar{&hsbblue, "hsbblue", 72}}) {
        auto* scroll = new QScrollBar(Qt::Horizontal, Frame3);
        scroll->setObjectName(QLatin1String(bar.name));
        scroll->setGeometry(48, bar.top, 163, 16);
        scroll->setRange(0, 255);
        scroll->setSingleStep(1);
        scroll->setPageStep(1);
        scroll->setValue(0);
        *bar.member = scroll;
    }

    const int middle = TwipsToPixels(1990);
    const QFont entryFont = LayoutFont(kVerdanaFamily, kPixels8_25pt);
    const QFont cmykFont = LayoutFont(kVerdanaFamily, kPixels6_75pt);
    const QFont letterFont = LayoutFont(kVerdanaFamily, kPixels6_75pt, true);

    // A caption letter just left of its box.
    auto letter = [&](const char* name, const QString& text, QLineEdit* box) {
        auto* label = new QLabel(text, Frame3);
        label->setObjectName(QLatin1String(name));
        label->setFont(letterFont);
        label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        label->setGeometry(box->x() - 12, box->y(), 10, box->height());
        return label;
    };

    const int rgbLeft[] = {80, middle, 184};
    for (int i = 0; i < 3; ++i) {
        txtrgb[i] = MakeEntry(Frame3, ArrayName("txtrgb", i), rgbLeft[i], 96, 32, i == 2 ? 18 : 19);
        txtrgb[i]->setFont(entryFont);
    }
    Label16 = letter("Label16", QStringLiteral("R"), txtrgb[0]);
    Label17 = letter("Label17", QStringLiteral("G"), txtrgb[1]);
    Label18 = letter("Label18", QStringLiteral("B"), txtrgb[2]);

    Text1 = MakeEntry(Frame3, QStringLiteral("Text1"), 80, 120, 33, 19);
    Text2 = MakeEntry(Frame3, QStringLiteral("Text2"), middle, 120, 33, 19);
    Text3 = MakeEntry(Frame3, QStringLiteral("Text3"), 184, 120, 33, 19);
    for (QLineEdit* box : {Text1, Text2, Text3}) {
        box->setFont(entryFont);
        box->setReadOnly(true);
    }
    Label22 = letter("Label22", QStringLiteral("H"), Text1);
    Label23 = letter("Label23", QStringLiteral("S"), Text2);
    Label24 = letter("Label24", QStringLiteral("L"), Text3);

    txt_C = MakeEntry(Frame3, QStringLiteral("txt_C"), 24, 144, 33, 19);
    txt_M = MakeEntry(Frame3, QStringLiteral("txt_M"), 80, 144, 33, 19);
    txt_Y = MakeEntry(Frame3, QStringLiteral("txt_Y"), middle, 144, 33, 19);
    txt_K = MakeEntry(Frame3, QStringLiteral("txt_K"), 184, 144, 33, 19);
    for (QLineEdit* box : {txt_C, txt_M, txt_Y, txt_K}) {
        box->setFont(cmykFont);
    }
    Label29 = letter("Label29", QStringLiteral("C"), txt_C);
    Label26 = letter("Label26", QStringLiteral("M"), txt_M);
    Label27 = letter("Label27", QStringLiteral("Y"), txt_Y);
    Label28 = letter("Label28", QStringLiteral("K"), txt_K);
}

void Form1::BuildCodeFrame() {
    Label13 =
        MakeLabel(Frame7, "Label13", QStringLiteral("Select Desired Color Code Format:"), 8, 16);
    Label13->setFont(DefaultFont(true));
    Label13->adjustSize();
    SetTextColour(Label13, SysQColor(SysColour::AppWorkspace));

    lstOp = new QListWidget(Frame7);
    lstOp->setObjectName(QStringLiteral("lstOp"));
    lstOp->setGeometry(8, 32, 377, 43);
    lstOp->setFont(LayoutFont(kVerdanaFamily, kPixels8_25pt));
    lstOp->setSelectionMode(QAbstractItemView::SingleSelection);
    lstOp->setSortingEnabled(false);

    Label25 = MakeLabel(Frame7, "Label25", QStringLiteral("Your Color Code Value Is:"), 392, 16);
    Label25->setFont(DefaultFont(true));
    Label25->adjustSize();
    SetTextColour(Label25, SysQColor(SysColour::AppWorkspace));

    txtShCol = MakeEntry(Frame7, QStringLiteral("txtShCol"), 392, 32, 329, 19);
    txtShCol->setReadOnly(true);
    txtShCol->setFont(DefaultFont());

    Label7 = MakeLink(Frame7, "Label7", QStringLiteral("Copy This Value To Clipboard"), 392, 56,
                      SysColour::Highlight);
}

void Form1::BuildHiddenControls() {
    const QFont readOnlyFont = LayoutFont(kVerdanaFamily, kPixels8_25pt);
    const QFont editableFont = DefaultFont(true);
    for (int i = 0; i < 5; ++i) {
        txtHex[i] = MakeEntry(this, ArrayName("txtHex", i), 8 + 40 * i, kHiddenTop, 33, 19);
        txtHex[i]->setMaxLength(2);
        const bool editable = i == 1 || i == 2;
        txtHex[i]->setReadOnly(!editable);
        txtHex[i]->setFont(editable ? editableFont : readOnlyFont);
    }
    Text4 = new QLineEdit(QStringLiteral("0"), this);
    Text4->setObjectName(QStringLiteral("Text4"));
    Text4->setGeometry(216, kHiddenTop, 33, 19);

    p2 = new PictureSurface(this);
    p2->setObjectName(QStringLiteral("p2"));
    p2->setGeometry(264, kHiddenTop, 32, 29);
    p2->SetTwipUnits();
    p2->SetBackColor(kMagenta);

    PicCol = new PictureSurface(this);
    PicCol->setObjectName(QStringLiteral("PicCol"));
    PicCol->setGeometry(304, kHiddenTop, 32, 32);
    PicCol->SetTwipUnits();
    PicCol->SetBackColor(kWhite);

    TmrGrab = new QTimer(this);
    TmrGrab->setObjectName(QStringLiteral("TmrGrab"));
    TmrGrab->setInterval(100);
}

} // namespace korvell
