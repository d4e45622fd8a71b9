// The theme table, the token switch and the colour roles.

#include "app_fixture.h"

#include "theme/theme.h"

#include <QtTest>

using namespace orvo;

// Checks the theme table, the tokens read through T and the roles built from them. Each slot
// starts from the reset in init, because T's tokens are shared by the whole program and keep the
// last theme applied. The expected colours come from themeByName, so the tests follow the table
// when a colour changes, while names, order and fallback are pinned as literals. Applying a theme
// has to come before reading the tokens, and the role test lets buildAppThemeNamed do that step.
class ThemeTokensTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Qt Test calls this before each test function and each data row, so a theme left over from
    // one row does not decide the next.
    void init() { test::resetApp(); }

    // Before any theme is applied the tokens hold the "dark" theme.
    void tokensStartAsDark()
    {
        // The tokens already show "dark" while the applied name is still empty, so an empty name
        // means that nothing was chosen, not that there are no colours.
        const ThemePalette& dark = themeByName(QStringLiteral("dark")).palette;
        QVERIFY(T::isDark());
        QCOMPARE(T::name(), QStringLiteral("dark"));
        QVERIFY(T::palette() == dark);
        QCOMPARE(T::bg(), dark.bg);
        QCOMPARE(T::accent(), dark.accent);
        QVERIFY(appliedThemeName().isEmpty());
    }

    void themeByNameMatchesExactly_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("expected");
        QTest::newRow("light") << "light" << "light";
        QTest::newRow("dark") << "dark" << "dark";
        QTest::newRow("hyphenated") << "rose-gold" << "rose-gold";
        QTest::newRow("last") << "blush" << "blush";
        // The lookup neither folds case nor trims. A miss gives "light", although the tokens start
        // as "dark".
        QTest::newRow("capital letter") << "Dark" << "light";
        QTest::newRow("surrounding blank") << " dark" << "light";
        QTest::newRow("empty") << "" << "light";
        QTest::newRow("null") << QString() << "light";
        QTest::newRow("removed theme") << "sepia" << "light";
    }
    void themeByNameMatchesExactly()
    {
        QFETCH(QString, name);
        QFETCH(QString, expected);
        QCOMPARE(themeByName(name).name, expected);
    }

    void listOrderAndSplit()
    {
        // The order is part of the check: a new theme has to be added here at its place in the
        // table, and in the second list too if it is light.
        const QStringList expected = {
            "light", "dark", "ocean", "forest", "royal", "midnight", "cyberpunk", "dracula",
            "nord", "slate", "mocha", "crimson", "aurora", "rose-gold", "solarized", "mint",
            "sky", "lavender", "sand", "pearl", "matcha", "champagne", "glacier", "blush"};
        QStringList names, light;
        for (const AppThemeDef& def : appThemes()) {
            names << def.name;
            if (def.isLight)
                light << def.name;
        }
        QCOMPARE(names, expected);
        QCOMPARE(light, (QStringList{"light", "rose-gold", "solarized", "mint", "sky", "lavender", "sand",
                                     "pearl", "matcha", "champagne", "glacier", "blush"}));
        // 24 names less 12 light ones leave 12 dark ones.
        QCOMPARE(names.size() - light.size(), 12);
    }

    void everyThemeHasTenOpaqueColours()
    {
        for (const AppThemeDef& def : appThemes()) {
            const ThemePalette& p = def.palette;
            // The palette's colours are listed by hand, so a colour added to ThemePalette is
            // checked only once it is added here.
            const QColor colours[] = {p.bg, p.sidebar, p.card, p.cardHover, p.field,
                                      p.border, p.text, p.muted, p.accent, p.accentDark};
            for (const QColor& c : colours) {
                QVERIFY2(c.isValid() && c.alpha() == 255, qPrintable(def.name));
            }
            // Text must stand out from its page: light themes write dark on light and vice versa.
            QVERIFY2((p.text.lightness() < p.bg.lightness()) == def.isLight, qPrintable(def.name));
        }
    }

    void applyNamedCopiesTheTheme_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("theme");  // whose colours the tokens take
        QTest::newRow("nord") << "nord" << "nord";
        QTest::newRow("solarized") << "solarized" << "solarized";
        QTest::newRow("light") << "light" << "light";
        // The capital letter misses the table, so T::name() must report "light", the theme really
        // taken, and not the text asked for.
        QTest::newRow("unknown gives light") << "Nord" << "light";
    }
    void applyNamedCopiesTheTheme()
    {
        QFETCH(QString, name);
        QFETCH(QString, theme);
        const AppThemeDef& def = themeByName(theme);
        const ThemePalette& palette = def.palette;
        // No row expects "dracula", so an applyNamed that did nothing would fail on the name.
        T::applyNamed(QStringLiteral("dracula"));  // something else first
        T::applyNamed(name);
        QCOMPARE(T::name(), theme);
        QCOMPARE(T::isDark(), !def.isLight);
        QVERIFY(T::palette() == palette);
        QCOMPARE(T::accent(), palette.accent);
        QCOMPARE(T::text(), palette.text);
        // Reads by Token value go through the switch, a different way in from the named getters
        // above.
        QCOMPARE(T::color(Token::cardHover), palette.cardHover);
        QCOMPARE(T::color(Token::accentDark), palette.accentDark);
    }

    void colourRoles_data()
    {
        QTest::addColumn<QString>("name");
        QTest::newRow("light") << "light";
        QTest::newRow("dark") << "dark";
        QTest::newRow("sand") << "sand";
        QTest::newRow("crimson") << "crimson";
    }
    void colourRoles()
    {
        QFETCH(QString, name);
        // No applyNamed is called here, so the comparisons with T below need this call to leave
        // the tokens on the theme it builds.
        const AppTheme theme = buildAppThemeNamed(name);
        const ColorScheme& s = theme.scheme;
        // Taken from the table and not from T, so that a wrong dark flag in the tokens cannot hide
        // itself.
        const bool dark = !themeByName(name).isLight;
        const QColor white(Qt::white);
        QCOMPARE(s.dark, dark);
        QCOMPARE(s.primary, T::accent());
        QCOMPARE(s.onPrimary, white);  // filled button text stays white on every theme
        QCOMPARE(s.secondary, QColor(kSecondaryRgb));
        QCOMPARE(s.error, QColor(kErrorRgb));
        QCOMPARE(s.outline, T::border());
        QCOMPARE(s.surfaceContainerHighest, T::cardHover());
        QCOMPARE(s.onPrimaryContainer, dark ? white : T::accentDark());
        QCOMPARE(s.onSecondaryContainer, dark ? white : T::accentDark());
        QCOMPARE(s.onErrorContainer, dark ? white : QColor(kErrorRgb));
        QCOMPARE(s.onError, dark ? QColor(Qt::black) : white);
        // rgb() reports full opacity whatever the alpha is, so the tint and its opacity are
        // compared apart.
        QCOMPARE(s.primaryContainer.rgb(), T::accentDark().rgb());
        // A dark theme gives 0.25 * 255 = 63.75, rounded to 64; a light one gives 0.12 * 255 =
        // 30.6, rounded to 31.
        QCOMPARE(s.primaryContainer.alpha(), qRound((dark ? 0.25 : 0.12) * 255));
        QCOMPARE(s.secondaryContainer.alpha(), qRound((dark ? 0.28 : 0.14) * 255));
        QCOMPARE(s.errorContainer.alpha(), qRound((dark ? 0.18 : 0.10) * 255));
        QCOMPARE(theme.palette.color(QPalette::Window), T::bg());
        QCOMPARE(theme.palette.color(QPalette::WindowText), T::text());
        QCOMPARE(theme.palette.color(QPalette::Highlight), T::accent());
        QCOMPARE(theme.palette.color(QPalette::PlaceholderText), T::muted());
    }
};

QTEST_MAIN(ThemeTokensTest)
#include "test_theme_tokens.moc"
