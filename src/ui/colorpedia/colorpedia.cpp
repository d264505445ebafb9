/*
 * Builds the Colorpedia window from its generated form and connects each colour family's link to
 * the shade callback. The constructor lays out the form first. ApplyClassicLook then sets sizes,
 * fonts, colours and the banner, and the links are connected last. Both passes find each family's
 * link by name among the direct children and skip a family whose link is absent. A click never
 * opens anything itself: it passes the family's window name to the callback given at construction.
 */
#include "ui/colorpedia/colorpedia.h"

#include "artwork_resources.h"
#include "platform/fonts.h"
#include "platform/qt_colour.h"
#include "platform/system_colours.h"
#include "platform/window_placement.h"
#include "shell/artwork_pictures.h"
#include "ui/accessibility/keyboard_access.h"
#include "ui/colorpedia/shade_chart_data.h"
#include "ui/widgets/link_label.h"
#include "ui/widgets/widget_colours.h"

#include "ui_colorpedia.h"

#include <QPixmap>

namespace korvell {

namespace {

constexpr PackedColor kWhite = 0x00FFFFFF;
constexpr PackedColor kLineColour = 0x00404040;

} // namespace

Colorpedia::Colorpedia(SystemColours& systemColours,
                       std::function<void(std::string_view)> showShade, QWidget* parent)
    : QWidget(parent, kColorpediaFlags), ui(std::make_unique<Ui_Colorpedia>()),
      m_showShade(std::move(showShade)) {
    setObjectName(QStringLiteral("Colorpedia"));
    ui->setupUi(this);
    CentreOnFirstShow(this);
    // Closing destroys the widget, so any QPointer to it turns null and the next request builds a
    // fresh window.
    setAttribute(Qt::WA_DeleteOnClose);
    ApplyClassicLook(systemColours);
    CloseOnEscape(this);

    for (const ShadeFamily& family : ShadeFamilies()) {
        const QString linkName = QString::fromUtf8(family.linkName.data(),
                                                   static_cast<qsizetype>(family.linkName.size()));
        auto* link = findChild<LinkLabel*>(linkName, Qt::FindDirectChildrenOnly);
        if (link == nullptr) {
            continue;
        }
        const std::string_view window = family.window;
        // The connection's context is this, so it ends when the window is destroyed. window refers
        // to a string in the static family table, so the captured view does not dangle.
        connect(link, &LinkLabel::Click, this, [this, window] {
            // An empty callback makes clicks do nothing rather than throw std::bad_function_call.
            if (m_showShade) {
                m_showShade(window);
            }
        });
    }
}

Colorpedia::~Colorpedia() = default;

void Colorpedia::ApplyClassicLook(SystemColours& systemColours) {
    setFixedSize(kClientWidth, kClientHeight);
    SetBackground(this, ToQColor(kWhite));
    setFont(DefaultFont());

    const QImage banner = ArtworkImage(QString::fromLatin1(artwork::kColorpediaBanner));
    // If the artwork fails to load, the label keeps what the form gave it; the accessible name is
    // set either way.
    if (!banner.isNull()) {
        ui->Image1->setPixmap(QPixmap::fromImage(banner));
    }
    ui->Image1->setAccessibleName(QStringLiteral("Colorpedia banner"));

    for (QLabel* heading : {ui->Colorpedia, ui->Label3, ui->Label5}) {
        heading->setFont(DefaultFont(true));
    }
    for (QLabel* text : {ui->Label2, ui->Label4}) {
        text->setFont(DefaultFont());
    }
    SetBackground(ui->Line1, ToQColor(kLineColour));

    const QFont linkFont = LayoutFont(kVerdanaFamily, kPixels6_75pt);
    for (const ShadeFamily& family : ShadeFamilies()) {
        const QString linkName = QString::fromUtf8(family.linkName.data(),
                                                   static_cast<qsizetype>(family.linkName.size()));
        auto* link = findChild<LinkLabel*>(linkName, Qt::FindDirectChildrenOnly);
        if (link == nullptr) {
            continue;
        }
        // A system colour reference is resolved once, here, so the link keeps the colour in force
        // when the window was built.
        const PackedColor colour = IsSystemColourReference(family.linkColour)
                                       ? systemColours.Lookup(SystemColourIndex(family.linkColour))
                                       : family.linkColour;
        StyleAsLink(link, linkFont, ToQColor(colour));
        // Resizes the label to fit its text in the new font.
        link->adjustSize();
    }
}

} // namespace korvell
