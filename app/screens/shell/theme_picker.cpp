/*
 * Offers the known themes in a menu and hands the chosen name to the app state. The button's own
 * icon is not set by the choice: it follows the state's changed signal, so a theme changed
 * elsewhere shows here too. The menu is built anew at each opening from menuRows(), with texts in
 * the current language and a tick at the current theme.
 */
#include "screens/shell/theme_picker.h"

#include "i18n/i18n.h"
#include "i18n/l10n.h"
#include "screens/shell/choice_menu.h"
#include "state/app_state.h"
#include "theme/theme.h"
#include "theme/icons.h"
#include "utils/spawn.h"

#include <QLinearGradient>
#include <QPainter>

namespace orvo {

namespace {

void paintSwatch(QPainter& p, const QRect& box, const ThemePalette& palette)
{
    // Runs from the accent at the top left to the background at the bottom right, as a small
    // preview of the theme.
    QLinearGradient gradient(box.topLeft(), box.bottomRight());
    gradient.setColorAt(0, palette.accent);
    gradient.setColorAt(1, palette.bg);
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    p.setBrush(gradient);
    p.setPen(QPen(QColor(0, 0, 0, 46), 0.5));
    // Drawn in by half the 0.5 pen width, so that the outline stays inside the box.
    p.drawEllipse(QRectF(box).adjusted(0.25, 0.25, -0.25, -0.25));
    p.restore();
}

}  // namespace

ThemePicker::ThemePicker(AppState& app, QWidget* parent) : QToolButton(parent), m_app(app)
{
    setObjectName(QStringLiteral("themePicker"));
    setIconSize(QSize(18, 18));
    connect(this, &QToolButton::clicked, this, &ThemePicker::openMenu);
    connect(&m_app, &AppState::changed, this, &ThemePicker::refresh);
    connect(&i18n::L10n::instance(), &i18n::L10n::changed, this, &ThemePicker::refresh);
    refresh();
}

void ThemePicker::refresh()
{
    setIcon(icons::icon(iconFor(m_app.themeName()), Token::muted));
    setToolTip(i18n::tr(QStringLiteral("shell.theme")));
}

QList<ThemePicker::Row> ThemePicker::menuRows()
{
    const QString light = QStringLiteral("light");
    const QString dark = QStringLiteral("dark");
    // "light" and "dark" lead the list under the default header; the two loops below skip them by
    // name so that they do not appear twice.
    QList<Row> rows{{true, QStringLiteral("shell.themeDefault")}, {false, light}, {false, dark},
                    {true, QStringLiteral("shell.themeDark")}};
    for (const AppThemeDef& t : appThemes())
        if (!t.isLight && t.name != dark)
            rows.append({false, t.name});
    rows.append({true, QStringLiteral("shell.themeLight")});
    for (const AppThemeDef& t : appThemes())
        if (t.isLight && t.name != light)
            rows.append({false, t.name});
    return rows;
}

QString ThemePicker::displayName(const QString& themeName)
{
    QStringList parts = themeName.split(QLatin1Char('-'));
    // Empty parts, as from a doubled or trailing hyphen, are passed over, since they have no first
    // letter to raise.
    for (QString& part : parts)
        if (!part.isEmpty())
            part[0] = part[0].toUpper();
    return parts.join(QLatin1Char(' '));
}

QString ThemePicker::iconFor(const QString& themeName)
{
    // Lightness is tested first, so any light theme gets the sun; among the others the name alone
    // sets "dark" apart.
    if (themeByName(themeName).isLight)
        return QStringLiteral("light_mode");
    return themeName == QLatin1String("dark") ? QStringLiteral("dark_mode") : QStringLiteral("palette");
}

ChoiceMenu* ThemePicker::openMenu()
{
    return openMenuUnder(this);
}

ChoiceMenu* ThemePicker::openMenuUnder(QWidget* anchor)
{
    const QString current = m_app.themeName();
    QList<ChoiceEntry> entries;
    for (const Row& row : menuRows()) {
        ChoiceEntry e;
        e.header = row.header;
        if (row.header) {
            e.text = i18n::tr(row.key);
        } else {
            // Copied, because the swatch is painted after this loop has moved on; the lambda below
            // keeps its own copy for the same reason.
            const ThemePalette palette = themeByName(row.key).palette;
            e.key = row.key;
            e.text = displayName(row.key);
            e.checked = row.key == current;
            e.paintLeading = [palette](QPainter& p, const QRect& box) { paintSwatch(p, box, palette); };
        }
        entries.append(e);
    }
    auto* menu = new ChoiceMenu(entries, ChoiceMenuLook{}, this);
    menu->setObjectName(QStringLiteral("themeMenu"));
    // The chosen key is the theme's name, as the entries above were given it; headers carry no
    // key.
    connect(menu, &ChoiceMenu::chosen, this, [this](const QString& name) { spawn(m_app.setTheme(name)); });
    menu->popUpUnder(anchor);
    return menu;
}

}  // namespace orvo
