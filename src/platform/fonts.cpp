#include "platform/fonts.h"

#include <QFontDatabase>
#include <QStringList>

namespace korvell {

void InstallFontSubstitutions() {
    // MS Sans Serif is narrow: a Helvetica-like face keeps the captions inside their places.
    // Liberation Sans comes first because the program installs it, so every machine lays the
    // windows out alike; DejaVu Sans (always installed) is the last resort. Verdana and DejaVu
    // Sans share their wide proportions.
    const QStringList sansSerif{QStringLiteral("Liberation Sans"), QStringLiteral("Nimbus Sans"),
                                QStringLiteral("DejaVu Sans Condensed"),
                                QStringLiteral("DejaVu Sans")};
    const QStringList verdana{QStringLiteral("DejaVu Sans")};
    if (!QFontDatabase::hasFamily(kSansSerifFamily)) {
        QFont::insertSubstitutions(kSansSerifFamily, sansSerif);
    }
    if (!QFontDatabase::hasFamily(kVerdanaFamily)) {
        QFont::insertSubstitutions(kVerdanaFamily, verdana);
    }
}

QFont LayoutFont(const QString& family, int pixelSize, bool bold, bool underline) {
    QFont font(family);
    font.setPixelSize(pixelSize);
    font.setBold(bold);
    font.setUnderline(underline);
    font.setStyleHint(QFont::SansSerif);
    return font;
}

} // namespace korvell
