#pragma once

#include <QWidget>

#include <functional>
#include <memory>
#include <string_view>

class Ui_Colorpedia;

namespace korvell {

class SystemColours;

// The Colorpedia: a page of introduction to colour with one link per colour family; a click on
// a link asks for that family's shade window. Closing the window destroys it.
class Colorpedia : public QWidget {
    Q_OBJECT
public:
    static constexpr int kClientWidth = 605;
    static constexpr int kClientHeight = 348;

    // showShade is called with the shade window's name ("red", "Voliet", ...).
    Colorpedia(SystemColours& systemColours, std::function<void(std::string_view)> showShade,
               QWidget* parent = nullptr);
    ~Colorpedia() override;

private:
    // What the form cannot say: pixel font sizes, system colours, the links' colours and the
    // hand cursor, the banner picture.
    void ApplyClassicLook(SystemColours& systemColours);

    // The form's top-level widget and its heading label share the name "Colorpedia", so the
    // generated class is held under its own name rather than Ui::Colorpedia.
    std::unique_ptr<Ui_Colorpedia> ui;
    std::function<void(std::string_view)> m_showShade;
};

} // namespace korvell
