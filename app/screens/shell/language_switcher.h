#pragma once

#include <QToolButton>

namespace orvo {

class ChoiceMenu;

// The language menu of the title bar: the current language's flag and a chevron; the menu lists
// the three interface languages with their flags and own names.
class LanguageSwitcher : public QToolButton {
    Q_OBJECT
public:
    explicit LanguageSwitcher(QWidget* parent = nullptr);

    ChoiceMenu* openMenu();
    // The same menu under another widget (the title bar's "more" button, when this one has
    // stepped aside into it).
    ChoiceMenu* openMenuUnder(QWidget* anchor);

private:
    void refresh();
};

}  // namespace orvo
