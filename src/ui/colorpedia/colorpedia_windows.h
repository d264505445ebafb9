#pragma once

#include <QObject>
#include <QPointer>

#include <array>
#include <functional>
#include <string_view>

class QWidget;

namespace korvell {

class Colorpedia;
class ShadeWindow;
class SystemColours;

// The Colorpedia and its eleven shade windows, each open at most once. The windows are
// top-level windows of their own (a shade window outlives the Colorpedia that opened it); this
// object only tracks them and closes those still open when it is destroyed.
class ColorpediaWindows : public QObject {
    Q_OBJECT
public:
    // Called with each window as it loads, before it is first shown (window icons); a failure
    // in it is ignored and the window still opens.
    using LoadHook = std::function<void(QWidget*)>;

    explicit ColorpediaWindows(SystemColours& systemColours, LoadHook onLoad = {},
                               QObject* parent = nullptr);
    ~ColorpediaWindows() override;

    // Shows the window without blocking, creating it when it is not open, and brings it to
    // the front.
    Colorpedia* ShowColorpedia();
    // The same for a shade window, by its name ("red", "Orange", ... "White"); an unknown
    // name opens nothing and gives null.
    ShadeWindow* ShowShade(std::string_view window);

    // The open windows (null when closed).
    Colorpedia* OpenColorpedia() const;
    ShadeWindow* OpenShade(std::string_view window) const;

    // Closes every open window of the Colorpedia.
    void CloseAll();

private:
    void Load(QWidget* window);

    SystemColours& m_systemColours;
    LoadHook m_onLoad;
    QPointer<Colorpedia> m_colorpedia;
    std::array<QPointer<ShadeWindow>, 11> m_shades; // in the order of ShadeFamilies()
};

} // namespace korvell
