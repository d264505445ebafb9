/*
 * Tells whether the artwork was linked into the resources by checking whether the banner's
 * resource path exists.
 */
#include "artwork_resources.h"

#include <QFile>
#include <QString>

namespace korvell::artwork {

bool ArtworkAvailable() {
    return QFile::exists(QString::fromLatin1(kBanner));
}

} // namespace korvell::artwork
