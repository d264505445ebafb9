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
    using ColorScript = std::function<ColorDialogAnswer(const ColorDialogRequest&)>;

    void OnFile(FileScript script) { m_fileScripts.push_back(std::move(script)); }
    void OnColor(ColorScript script) { m_colorScripts.push_back(std::move(script)); }

    void ConfirmFile(const QString& path, int filterIndex = 0) {
        OnFile([path, filterIndex](const FileDialogRequest&) {
            return FileDialogAnswer{true, path, filterIndex};
        });
    }
    void CancelFile() {
        OnFile([](const FileDialogRequest&) { return FileDialogAnswer{}; });
    }
    void ConfirmColor(PackedColor colour) {
        OnColor([colour](const ColorDialogRequest& request) {
            return ColorDialogAnswer{true, colour, request.customColors};
        });
    }
    void CancelColor() {
        OnColor([](const ColorDialogRequest& request) {
            return ColorDialogAnswer{false, 0, request.customColors};
        });
    }

    FileDialogAnswer RunFileDialog(const FileDialogRequest& request) override {
        fileRequests.push_back(request);
        if (m_fileScripts.empty()) {
            ++unscripted;
            return {};
        }
        FileScript script = std::move(m_fileScripts.front());
        m_fileScripts.pop_front();
        return script(request);
    }

    ColorDialogAnswer RunColorDialog(const ColorDialogRequest& request) override {
        colorRequests.push_back(request);
        if (m_colorScripts.empty()) {
            ++unscripted;
            return ColorDialogAnswer{false, 0, request.customColors};
        }
        ColorScript script = std::move(m_colorScripts.front());
        m_colorScripts.pop_front();
        return script(request);
    }

    bool ScriptUsedUp() const { return m_fileScripts.empty() && m_colorScripts.empty(); }

    std::vector<FileDialogRequest> fileRequests;
    std::vector<ColorDialogRequest> colorRequests;
    int unscripted = 0;

private:
    std::deque<FileScript> m_fileScripts;
    std::deque<ColorScript> m_colorScripts;
};

} // namespace korvell
