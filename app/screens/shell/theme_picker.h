#pragma once

#include <QList>
#include <QString>
#include <QToolButton>

namespace orvo {

class AppState;
class ChoiceMenu;

// The theme menu of the title bar: a button showing a sun (light themes), a moon ("dark") or a
// palette (other dark themes) that opens the list of themes under three headers.
class ThemePicker : public QToolButton {
    Q_OBJECT
public:
    explicit ThemePicker(AppState& app, QWidget* parent = nullptr);

    // Opens the menu (also on a click or Enter); the menu deletes itself when it closes.
    ChoiceMenu* openMenu();
    // The same menu under another widget (the title bar's "more" button, when this one has
    // stepped aside into it).
    ChoiceMenu* openMenuUnder(QWidget* anchor);

    // The menu's rows in order: a header (its translation key) or a theme (its name).
    struct Row {
        bool header = false;
        QString key;
    };
    static QList<Row> menuRows();
    // "rose-gold" gives "Rose Gold".
    static QString displayName(const QString& themeName);
    // The button's icon for the current theme.
    static QString iconFor(const QString& themeName);

private:
    void refresh();

    AppState& m_app;
};

}  // namespace orvo
