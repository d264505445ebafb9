#pragma once

#include <QtGlobal>

#include <exception>
#include <source_location>
#include <string_view>

namespace korvell {

namespace detail {

// One warning per skipped step: where the step is written (file, line and handler), and what it
// threw, so that a step that keeps failing shows in the log instead of vanishing.
inline void ReportSkippedStep(const std::source_location& where, const char* reason) noexcept {
    std::string_view file = where.file_name();
    if (const std::size_t slash = file.find_last_of('/'); slash != std::string_view::npos) {
        file.remove_prefix(slash + 1);
    }
    qWarning("skipped a step at %.*s:%u in %s: %s", static_cast<int>(file.size()), file.data(),
             static_cast<unsigned>(where.line()), where.function_name(), reason);
}

} // namespace detail

// The windows' handlers run each of their steps even when the one before failed: a step that
// throws is skipped, with a warning in the log, and the handler goes on with its next step. Every
// such step goes through this one function; handlers that report a failure to the user say so
// themselves. Statements that cannot throw run as they are.
template <typename Step>
void StandAlone(Step&& step,
                std::source_location where = std::source_location::current()) noexcept {
    try {
        step();
    } catch (const std::exception& error) {
        detail::ReportSkippedStep(where, error.what());
    } catch (...) {
        detail::ReportSkippedStep(where, "unknown");
    }
}

} // namespace korvell
