// The title bar in the shell, against the stand-in (its width rule is tested with the
// shell's): the search box, the badges, the guide button's permission, the theme and language menus, the window buttons and
// the painted flags.

#include "shell_fixture.h"

#include "config/prefs.h"
#include "i18n/i18n.h"
#include "screens/shell/app_shell.h"
#include "screens/shell/app_shell_state.h"
#include "screens/shell/choice_menu.h"
#include "screens/shell/flag.h"
#include "screens/shell/language_switcher.h"
#include "screens/shell/theme_picker.h"
#include "screens/shell/title_bar.h"
#include "screens/shell/user_avatar.h"
#include "screens/shell/window_button.h"
#include "screens/shell/window_buttons.h"
#include "widgets/views/badge.h"

#include <QJsonArray>
#include <QLabel>
#include <QPainter>
#include <QSignalSpy>
#include <QLineEdit>
#include <QToolButton>

#include <memory>

using namespace orvo;

namespace {

QColor pixel(const QPixmap& pixmap, int x, int y)
{
    return pixmap.toImage().pixelColor(x, y);
}

}  // namespace

class TitleBarTest : public QObject {
    Q_OBJECT
    test::DevServer m_server;
    std::unique_ptr<AppShell> m_shell;

    TitleBar* makeBar(int width = 1200)
    {
        m_shell = test::showShell({width, 700});
        return m_shell->titleBar();
    }
    TitleBar* bar() const { return m_shell->titleBar(); }
    template <typename W>
    W* child(const char* name) const
    {
        return bar()->findChild<W*>(QString::fromLatin1(name));
    }

private Q_SLOTS:
    void initTestCase() { test::startShellTests(m_server); }
    void init() { QVERIFY(test::freshSignedIn(m_server)); }
    void cleanup() { m_shell.reset(); }

    void blankSearchChangesNothing()
    {
        makeBar();
        QLineEdit* box = bar()->searchBox();
        QCOMPARE(box->placeholderText(), QStringLiteral("Search everywhere…"));
        m_shell->state().open(QStringLiteral("calls"));
        QTest::keyClicks(box, QStringLiteral("   "));
        QTest::keyClick(box, Qt::Key_Return);
        QCOMPARE(m_shell->state().page(), QStringLiteral("calls"));
        QCOMPARE(box->text(), QStringLiteral("   "));
    }

    void teamChatBadge_data()
    {
        QTest::addColumn<int>("count");
        QTest::addColumn<QString>("shown");  // empty: no badge
        QTest::newRow("0") << 0 << "";
        QTest::newRow("1") << 1 << "1";
        QTest::newRow("120, not capped") << 120 << "120";
    }

    void teamChatBadge()
    {
        QFETCH(int, count);
        QFETCH(QString, shown);
        m_server.control(QStringLiteral("team-chat-total"), {{QStringLiteral("total"), count}});
        makeBar();
        auto* badge = bar()->findChild<Badge*>(QStringLiteral("teamChatBadge"));
        QTRY_COMPARE(m_shell->state().teamChatUnread(), count);
        QCOMPARE(badge->text(), shown);
        QCOMPARE(badge->isVisible(), !shown.isEmpty());
        QCOMPARE(child<QToolButton>("teamChatButton")->toolTip(), QStringLiteral("Team Chat"));
    }

    // Until the desktop integration has counted, the bootstrap's counter stands in.
    void notificationBadge()
    {
        makeBar();
        auto* badge = bar()->findChild<Badge*>(QStringLiteral("notificationBadge"));
        const int counter = static_cast<int>(AppState::instance().bootstrap()->counters.value(QStringLiteral("unread_notifications")).toInt());
        QVERIFY(counter > 0);
        QCOMPARE(badge->text(), QString::number(counter));

        m_server.control(QStringLiteral("set-notifications"),
                         {{"items", QJsonArray{QJsonObject{{"id", 1}, {"title", "A"}, {"is_read", false}}}}, {"scheduled", QJsonArray{}}});
        auto& desktop = DesktopIntegration::instance();
        desktop.setPollIntervalForTesting(3600 * 1000);
        test::runTask(desktop.init(AppState::instance(), i18n::L10n::instance()));
        QTRY_COMPARE(desktop.unreadNotifications(), std::optional<int>(1));
        QCOMPARE(badge->text(), QStringLiteral("1"));

        QTest::mouseClick(child<QToolButton>("notificationsButton"), Qt::LeftButton);
        QCOMPARE(m_shell->state().page(), QStringLiteral("notifications"));
    }

    void guideButton_data()
    {
        QTest::addColumn<QString>("user");
        QTest::addColumn<bool>("shown");
        QTest::newRow("author") << "demo" << true;
        QTest::newRow("with guide.view") << "sales" << true;
        QTest::newRow("without") << "manager" << false;
    }

    void guideButton()
    {
        QFETCH(QString, user);
        QFETCH(bool, shown);
        QVERIFY(test::freshSignedIn(m_server, user + QStringLiteral("@orvo.example"), user + QStringLiteral("1234")));
        makeBar();
        auto* guide = child<QToolButton>("guideButton");
        QCOMPARE(guide->isVisible(), shown);
        if (shown) {
            QCOMPARE(guide->toolTip(), QStringLiteral("User Guide"));
            QTest::mouseClick(guide, Qt::LeftButton);
            QCOMPARE(m_shell->state().page(), QStringLiteral("userguide"));
        }
        // The avatar carries the user's initials and opens the settings.
        auto* avatar = child<UserAvatar>("titleAvatar");
        QCOMPARE(avatar->initials(), AppState::instance().bootstrap()->user.initials());
        QTest::mouseClick(avatar, Qt::LeftButton);
        QCOMPARE(m_shell->state().page(), QStringLiteral("settings"));
    }

    void themeRows()
    {
        const QList<ThemePicker::Row> rows = ThemePicker::menuRows();
        QStringList headers;
        QStringList names;
        for (const auto& row : rows)
            (row.header ? headers : names) << row.key;
        QCOMPARE(headers, (QStringList{"shell.themeDefault", "shell.themeDark", "shell.themeLight"}));
        QCOMPARE(names.size(), 24);
        QCOMPARE(names.count(QStringLiteral("light")), 1);
        QCOMPARE(names.count(QStringLiteral("dark")), 1);
        QStringList order;
        for (const auto& row : rows)
            order << (row.header ? QStringLiteral("|") : row.key);
        QCOMPARE(order.join(QLatin1Char(' ')),
                 QStringLiteral("| light dark | ocean forest royal midnight cyberpunk dracula nord slate mocha crimson aurora "
                                "| rose-gold solarized mint sky lavender sand pearl matcha champagne glacier blush"));
        QCOMPARE(ThemePicker::displayName(QStringLiteral("rose-gold")), QStringLiteral("Rose Gold"));
        QCOMPARE(ThemePicker::displayName(QStringLiteral("nord")), QStringLiteral("Nord"));
        QCOMPARE(ThemePicker::iconFor(QStringLiteral("sand")), QStringLiteral("light_mode"));
        QCOMPARE(ThemePicker::iconFor(QStringLiteral("dark")), QStringLiteral("dark_mode"));
        QCOMPARE(ThemePicker::iconFor(QStringLiteral("dracula")), QStringLiteral("palette"));
    }

    void themeMenuChooses()
    {
        makeBar();
        auto* picker = bar()->findChild<ThemePicker*>();
        QCOMPARE(picker->toolTip(), QStringLiteral("Theme"));
        // Choosing the current theme changes and stores nothing.
        ChoiceMenu* menu = picker->openMenu();
        QCOMPARE(menu->entries().size(), 27);
        QCOMPARE(menu->entries().at(menu->currentIndex()).key, AppState::instance().themeName());
        const std::optional<QString> storedBefore = Prefs::themeName();
        QSignalSpy changed(&AppState::instance(), &AppState::changed);
        QTest::keyClick(menu, Qt::Key_Return);
        QCOMPARE(changed.size(), 0);
        QCOMPARE(Prefs::themeName(), storedBefore);

        // Down twice from "light": over "dark" and the header to "ocean".
        menu = picker->openMenu();
        QTest::keyClick(menu, Qt::Key_Down);
        QTest::keyClick(menu, Qt::Key_Down);
        QCOMPARE(menu->entries().at(menu->currentIndex()).key, QStringLiteral("ocean"));
        QTest::keyClick(menu, Qt::Key_Return);
        QTRY_COMPARE(AppState::instance().themeName(), QStringLiteral("ocean"));
        QCOMPARE(Prefs::themeName(), std::optional<QString>(QStringLiteral("ocean")));

        // The mouse chooses too; Escape closes without a choice.
        menu = picker->openMenu();
        const int blush = static_cast<int>(menu->entries().size()) - 1;
        menu->setCurrentIndex(blush);
        QTest::mouseClick(menu->list(), Qt::LeftButton, {}, menu->rowRect(blush).center());
        QTRY_COMPARE(AppState::instance().themeName(), QStringLiteral("blush"));
        QPointer<ChoiceMenu> escaped = picker->openMenu();
        QTest::keyClick(escaped, Qt::Key_Escape);
        QTRY_VERIFY(escaped.isNull());
        QCOMPARE(AppState::instance().themeName(), QStringLiteral("blush"));
    }

    void languageMenuChooses()
    {
        makeBar();
        auto* switcher = bar()->findChild<LanguageSwitcher*>();
        QCOMPARE(switcher->toolTip(), QStringLiteral("Language"));
        ChoiceMenu* menu = switcher->openMenu();
        QStringList names;
        for (const ChoiceEntry& e : menu->entries())
            names << e.text;
        QCOMPARE(names, (QStringList{"Հայերեն", "English", "Русский"}));
        QCOMPARE(menu->entries().at(menu->currentIndex()).key, QStringLiteral("en"));
        QCOMPARE(menu->rowRect(0).height(), 48);
        QTest::keyClick(menu, Qt::Key_Down);
        QTest::keyClick(menu, Qt::Key_Return);
        QTRY_COMPARE(i18n::L10n::instance().lang(), QStringLiteral("ru"));
        QCOMPARE(bar()->searchBox()->placeholderText(), i18n::tr(QStringLiteral("shell.searchHint")));
        QCOMPARE(switcher->toolTip(), i18n::tr(QStringLiteral("settings.language")));
    }

    void windowButtons()
    {
        makeBar();
        auto* wm = static_cast<test::FakeWindowManager*>(platform::Registry::windowManager());
        auto* buttons = bar()->findChild<WindowButtons*>();
        wm->calls.clear();
        QTest::mouseClick(buttons->minimiseButton(), Qt::LeftButton);
        QTest::mouseClick(buttons->maximiseButton(), Qt::LeftButton);
        wm->maximized = true;
        QTest::mouseClick(buttons->maximiseButton(), Qt::LeftButton);
        wm->preventClose = true;
        QSignalSpy closeAsked(wm, &platform::WindowManager::closeRequested);
        QTest::mouseClick(buttons->closeButton(), Qt::LeftButton);
        QCOMPARE(wm->calls, (QStringList{"minimize", "maximize", "unmaximize", "close"}));
        QCOMPARE(closeAsked.size(), 1);
        // The title bar is the window's drag area.
        QVERIFY(wm->dragAreas.contains(bar()));
        QCOMPARE(buttons->minimiseButton()->size(), QSize(42, 44));
    }

    void windowButtonHover_data()
    {
        QTest::addColumn<QString>("theme");
        QTest::addColumn<bool>("closeButton");
        QTest::addColumn<QColor>("background");
        QTest::addColumn<QColor>("icon");
        QTest::newRow("close") << "light" << true << QColor(0xEF4444) << QColor(Qt::white);
        QTest::newRow("light theme") << "light" << false << QColor(0, 0, 0, 26) << QColor();
        QTest::newRow("dark theme") << "dark" << false << QColor(255, 255, 255, 41) << QColor();
    }

    void windowButtonHover()
    {
        QFETCH(QString, theme);
        QFETCH(bool, closeButton);
        QFETCH(QColor, background);
        QFETCH(QColor, icon);
        T::applyNamed(theme);
        std::optional<QColor> hover;
        if (closeButton)
            hover = QColor(kErrorRgb);
        WinBtn button(QStringLiteral("close"), hover);
        QCOMPARE(button.backgroundColour(), QColor(Qt::transparent));
        QCOMPARE(button.iconColour(), T::muted());
        QEnterEvent enter(QPointF(5, 5), QPointF(5, 5), QPointF(5, 5));
        QApplication::sendEvent(&button, &enter);
        QVERIFY(button.hovered());
        QCOMPARE(button.backgroundColour(), background);
        QCOMPARE(button.iconColour(), icon.isValid() ? icon : T::text());
        QEvent leave(QEvent::Leave);
        QApplication::sendEvent(&button, &leave);
        QCOMPARE(button.backgroundColour(), QColor(Qt::transparent));
        T::applyNamed(QStringLiteral("light"));
    }

    void flags_data()
    {
        QTest::addColumn<QString>("code");
        QTest::addColumn<QColor>("top");
        QTest::addColumn<QColor>("middle");
        QTest::addColumn<QColor>("bottom");
        QTest::newRow("hy") << "hy" << QColor(0xD90012) << QColor(0x0033A0) << QColor(0xF2A800);
        QTest::newRow("ru") << "ru" << QColor(Qt::white) << QColor(0x0039A6) << QColor(0xD52B1E);
        // The union flag: blue in a corner field, red along the upright cross.
        QTest::newRow("en") << "en" << QColor(0x012169) << QColor(0xC8102E) << QColor(0xC8102E);
        QTest::newRow("other") << "de" << QColor(Qt::transparent) << QColor(Qt::transparent) << QColor(Qt::transparent);
    }

    void flags()
    {
        QFETCH(QString, code);
        QFETCH(QColor, top);
        QFETCH(QColor, middle);
        QFETCH(QColor, bottom);
        QPixmap flag(22, 15);
        flag.fill(Qt::transparent);
        {
            QPainter p(&flag);
            paintFlag(p, QRectF(0, 0, 22, 15), code);
        }
        // Away from the edge and, for the union flag's corner field, from the diagonals.
        const QPoint topAt = code == QLatin1String("en") ? QPoint(7, 1) : QPoint(11, 2);
        QCOMPARE(pixel(flag, topAt.x(), topAt.y()), top);
        QCOMPARE(pixel(flag, 11, 7), middle);
        QCOMPARE(pixel(flag, 11, 12), bottom);
    }
};

QTEST_MAIN(TitleBarTest)
#include "test_title_bar.moc"
