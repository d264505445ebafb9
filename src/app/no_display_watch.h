#pragma once

#include <functional>
#include <string>

namespace korvell {

// Watches Qt's start on the display. Where Qt finds no display to run on, it would end the
// process itself with an abort (a core dump) after several lines about its platform plugins, as
// in a terminal over SSH or a packaging script: instead `tell` is given one line saying so (for
// standard error) and the process ends with `status`. What Qt says while it starts is held back
// and said once it has started, when the watch ends.
//
//   std::optional<QApplication> app;
//   {
//       NoDisplayWatch watch(kStatusCannot, Print);
//       app.emplace(argc, argv);
//   }
class NoDisplayWatch {
public:
    NoDisplayWatch(int status, std::function<void(const std::string& line)> tell);
    ~NoDisplayWatch();
    NoDisplayWatch(const NoDisplayWatch&) = delete;
    NoDisplayWatch& operator=(const NoDisplayWatch&) = delete;
};

} // namespace korvell
