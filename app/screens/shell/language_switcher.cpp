/*
 * Shows the current language as a flag button and opens a menu for choosing another. A choice goes
 * to L10n, and the button changes only when L10n reports back through its changed signal, which
 * runs refresh().
 */
#include "screens/shell/language_switcher.h"

#include "i18n/i18n.h"
#include "i18n/l10n.h"
#include "screens/shell/choice_menu.h"
#include "screens/shell/flag.h"
#include "theme/theme.h"
#include "theme/icons.h"
#include "utils/spawn.h"

#include <QPainter>

namespace orvo {

LanguageSwitcher::LanguageSwitcher(QWidget* parent) : QToolButton(parent)
{
    setObjectName(QStringLiteral("languageSwitcher"));
    connect(this, &QToolButton::clicked, this, &LanguageSwitcher::openMenu);
    connect(&i18n::L10n::instance(), &i18n::L10n::changed, this, &LanguageSwitcher::refresh);
    // The chevron is painted in a theme colour into a fixed picture, so a theme change needs a new
    // one.
    connect(&ThemeNotifier::instance(), &ThemeNotifier::themeChanged, this, &LanguageSwitcher::refresh);
    refresh();
}

void LanguageSwitcher::refresh()
{
    // The flag, 3 of space and a chevron, as one picture.
    const QPixmap flag = flagPixmap(i18n::L10n::instance().lang());
    const QPixmap chevron = icons::pixmap(QStringLiteral("expand_more"), T::muted(), 16);
    const qreal dpr = flag.devicePixelRatio();
    // The picture is 41 × 16 in logical units, or 82 × 32 pixels at a ratio of 2. The flag is 15
    // high, hence its offset of 0.5 below.
    QPixmap both(QSize(22 + 3 + 16, 16) * dpr);
    both.setDevicePixelRatio(dpr);
    both.fill(Qt::transparent);
    QPainter p(&both);
    p.drawPixmap(QPointF(0, 0.5), flag);
    p.drawPixmap(QPointF(25, 0), chevron);
    // Painting has to end before the pixmap is handed to the icon.
    p.end();
    setIcon(QIcon(both));
    setIconSize(QSize(41, 16));
    setToolTip(i18n::tr(QStringLiteral("settings.language")));
}

ChoiceMenu* LanguageSwitcher::openMenu()
{
    return openMenuUnder(this);
}

ChoiceMenu* LanguageSwitcher::openMenuUnder(QWidget* anchor)
{
    const QString current = i18n::L10n::instance().lang();
    QList<ChoiceEntry> entries;
    for (const i18n::Language& language : i18n::languages()) {
        ChoiceEntry e;
        e.key = language.code;
        e.text = language.nativeName;
        e.checked = language.code == current;
        // The painting function runs long after this loop has ended, so it keeps its own copy of
        // the code.
        const QString code = language.code;
        e.paintLeading = [code](QPainter& painter, const QRect& box) { paintFlag(painter, QRectF(box).adjusted(0.25, 0.25, -0.25, -0.25), code); };
        entries.append(e);
    }
    ChoiceMenuLook look;
    look.rowHeight = 48;
    look.leadingSize = QSize(22, 15);
    look.checkSize = 16;
    look.minWidth = 0;
    // The menu deletes itself on close, so callers must not hold on to the returned pointer past
    // that.
    auto* menu = new ChoiceMenu(entries, look, this);
    menu->setObjectName(QStringLiteral("languageMenu"));
    connect(menu, &ChoiceMenu::chosen, this, [](const QString& code) { spawn(i18n::L10n::instance().setLanguage(code)); });
    menu->popUpUnder(anchor);
    return menu;
}

}  // namespace orvo
