/*
 * Tests queue one answer function per expected dialog with OnFile and OnColour, or with the
 * Confirm and Cancel shorthands, before the code under test runs. Each RunFileDialog or
 * RunColourDialog call records its request and then takes the oldest queued script of its own
 * kind, so the answers come back in the order they were queued. File scripts and colour scripts
 * sit in separate queues, so their order relative to each other does not matter. Once the code
 * under test has finished, ScriptUsedUp tells whether it asked for every dialog that was queued.
 */
#pragma once

#include "platform/dialog_runner.h"

#include <deque>
#include <functional>
#include <vector>

namespace korvell {

// Answers dialogs from a script instead of showing them, and records every request. A dialog
// with no answer left in the script is cancelled and counted in `unscripted`.
class ScriptedDialogRunner : public DialogRunner {
public:
    using FileScript = std::function<FileDialogAnswer(const FileDialogRequest&)>;
    using ColourScript = std::function<ColourDialogAnswer(const ColourDialogRequest&)>;

    void OnFile(FileScript script) { m_fileScripts.push_back(std::move(script)); }
    void OnColour(ColourScript script) { m_colourScripts.push_back(std::move(script)); }

    void ConfirmFile(const QString& path, int filterIndex = 0) {
        OnFile([path, filterIndex](const FileDialogRequest&) {
            return FileDialogAnswer{true, path, filterIndex};
        });
    }
    void CancelFile() {
        OnFile([](const FileDialogRequest&) { return FileDialogAnswer{}; });
    }
    // The answer hands back the request's own custom colours, so a confirmed pick leaves the
    // user's custom colour list as the program passed it in.
    void ConfirmColour(PackedColor colour) {
        OnColour([colour](const ColourDialogRequest& request) {
            return ColourDialogAnswer{true, colour, request.customColours};
        });
    }
    // A cancel still returns the request's custom colours, so a cancelled dialog never empties
    // that list.
    void CancelColour() {
        OnColour([](const ColourDialogRequest& request) {
            return ColourDialogAnswer{false, 0, request.customColours};
        });
    }

    FileDialogAnswer RunFileDialog(const FileDialogRequest& request) override {
        fileRequests.push_back(request);
        if (m_fileScripts.empty()) {
            ++unscripted;
            return {};
        }
        // The script is taken out of the queue before it is called. A script that queues a further
        // answer therefore places it behind the ones still waiting.
        FileScript script = std::move(m_fileScripts.front());
        m_fileScripts.pop_front();
        return script(request);
    }

    ColourDialogAnswer RunColourDialog(const ColourDialogRequest& request) override {
        colourRequests.push_back(request);
        if (m_colourScripts.empty()) {
            ++unscripted;
            // This matches CancelColour's answer: the pick is refused and the custom colours come
            // back unchanged.
            return ColourDialogAnswer{false, 0, request.customColours};
        }
        ColourScript script = std::move(m_colourScripts.front());
        m_colourScripts.pop_front();
        return script(request);
    }

    bool ScriptUsedUp() const { return m_fileScripts.empty() && m_colourScripts.empty(); }

    std::vector<FileDialogRequest> fileRequests;
    std::vector<ColourDialogRequest> colourRequests;
    int unscripted = 0;

private:
    std::deque<FileScript> m_fileScripts;
    std::deque<ColourScript> m_colourScripts;
};

} // namespace korvell
