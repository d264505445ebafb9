#pragma once

#include <QIcon>

namespace korvell {

// 16 x 16 pictures of the two buttons of the main window (stand-ins until the artwork exists).
QIcon CrossHairIcon(); // a dark gold target ring with four tick marks
QIcon LandscapeIcon(); // a framed landscape: blue sky, green hill

} // namespace korvell
