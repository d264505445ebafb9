#pragma once

namespace korvell {

// The windows' handlers run each of their steps even when the one before failed, and report
// nothing: a step that throws is skipped and the handler goes on with its next step. Every such
// step goes through this one function; handlers that report a failure say so themselves.
template <typename Step> void StandAlone(Step&& step) noexcept {
    try {
        step();
    } catch (...) {
    }
}

} // namespace korvell
