#pragma once

#include <QGuiApplication>
#include <QImage>
#include <QString>

namespace korvell {

// A picture of the program's artwork for screens of this pixel ratio. Above 1 it is the picture
// drawn with twice the pixels (the resource's "@2x" sibling), brought to exactly that ratio so
// that it is drawn 1:1 on the screen rather than stretched; its size in the window stays the
// plain picture's. The plain picture where no sibling exists.
QImage ArtworkImage(const QString& resource,
                    qreal pixelRatio = QGuiApplication::instance() != nullptr
                                           ? qApp->devicePixelRatio()
                                           : 1.0);

} // namespace korvell
