// Installing a theme on live widgets: palette and sheet, the cross-fade, the click cursor,
// style properties, icons, and the root view and spinner following the tokens.

#include "app_fixture.h"

#include "i18n/tables.h"
#include "orvo_app.h"
#include "state/app_state.h"
#include "theme/icons.h"
#include "theme/theme.h"
#include "widgets/views/spinner.h"

#include <QComboBox>
#include <QFontDatabase>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QToolButton>
#include <QVBoxLayout>
#include <QtTest>

#include <algorithm>

using namespace orvo;

namespace {

// Renders `w` with its children and returns the exact colour at a point in its own coordinates.
// Nothing behind `w` is included, so a see-through control has to be read through its page.
QColor pixelAt(QWidget* w, QPoint at)
{
    return QColor(w->grab().toImage().pixel(at));
}

// Centred across the width only: the sample lies 4 pixels below the top edge, where it meets the
// fill and not the label. Meant for controls with an opaque fill.
QColor centreOf(QWidget* w)
{
    return pixelAt(w, QPoint(w->width() / 2, 4));
}

// Whether `image` holds a pixel of exactly `colour` (ignoring alpha) with full opacity.
bool hasPixel(const QImage& image, const QColor& colour)
{
    const QImage img = image.convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < img.height(); ++y) {
        for (int x = 0; x < img.width(); ++x) {
            const QRgb px = img.pixel(x, y);
            // The mask drops the alpha byte on both sides, and opacity is tested separately. For
            // the colour 0x123456, a pixel 0xFF123456 matches, while a half-transparent 0x80123456
            // on a glyph's edge does not.
            if (qAlpha(px) == 255 && (px & 0xFFFFFF) == (colour.rgb() & 0xFFFFFF))
                return true;
        }
    }
    return false;
}

// A colour of the theme table.
QColor colourOf(const char* theme, QColor ThemePalette::*token)
{
    // The pointer to member picks the token, so one helper serves any colour of the palette. It
    // reads the table and not the applied theme, which keeps the expected value independent of
    // what is being tested.
    return themeByName(QString::fromLatin1(theme)).palette.*token;
}

// Finds the fade overlays by object name, among direct children only, so an overlay belonging to
// some nested widget is not counted for this window.
QList<QWidget*> overlaysOf(QWidget* window)
{
    return window->findChildren<QWidget*>(QStringLiteral("themeFadeOverlay"), Qt::FindDirectChildrenOnly);
}

}  // namespace

// Where possible the tests keep widgets or icons alive across applyAppTheme() and read them before
// and after, since following a change is what matters. Colours are compared exactly here, with no
// tolerance, so the samples must hit solid areas.
class ThemeApplyTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init()
    {
        test::resetApp();
        // Each test and data row starts from the light theme, without a fade. Many expected
        // colours below are taken from light and depend on this.
        applyAppTheme(QStringLiteral("light"), false);
    }

    void openWindowRestyles()
    {
        QWidget window;
        window.setAutoFillBackground(true);
        auto* layout = new QVBoxLayout(&window);
        auto* button = new QPushButton(QStringLiteral("Save"), &window);
        auto* field = new QLineEdit(&window);
        layout->addWidget(button);
        layout->addWidget(field);
        window.resize(300, 200);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));

        QCOMPARE(window.palette().color(QPalette::Window), colourOf("light", &ThemePalette::bg));
        QCOMPARE(centreOf(button), colourOf("light", &ThemePalette::accent));
        QCOMPARE(centreOf(field), colourOf("light", &ThemePalette::field));

        // The window stays open with the same widgets, so the checks that follow show a restyle in
        // place and not just correct colours on new widgets.
        applyAppTheme(QStringLiteral("nord"), false);
        QCOMPARE(appliedThemeName(), QStringLiteral("nord"));
        QCOMPARE(window.palette().color(QPalette::Window), colourOf("nord", &ThemePalette::bg));
        QCOMPARE(centreOf(button), colourOf("nord", &ThemePalette::accent));
        QCOMPARE(centreOf(field), colourOf("nord", &ThemePalette::field));
    }

    void changeIsAnnouncedWithTheNormalisedName()
    {
        // The spy has to exist before the call, because the signal is emitted while the theme is
        // being applied.
        QSignalSpy spy(&ThemeNotifier::instance(), &ThemeNotifier::themeChanged);
        // Names are matched with their case: `Dark` is not taken for `dark` and falls back to
        // `light`.
        applyAppTheme(QStringLiteral("Dark"), false);
        // init() had already applied light, so the one signal counted here shows that a theme is
        // announced even when its name stays the same.
        QCOMPARE(spy.count(), 1);
        QCOMPARE(spy.first().first().toString(), QStringLiteral("light"));
        QCOMPARE(appliedThemeName(), QStringLiteral("light"));
        QVERIFY(!T::isDark());
    }

    void animatedChangeCrossFadesVisibleWindows()
    {
        QWidget shown;
        shown.setAutoFillBackground(true);
        shown.resize(200, 120);
        shown.show();
        QVERIFY(QTest::qWaitForWindowExposed(&shown));
        // Read before the change, since the palette switches at once and the old colour could not
        // be taken from the window afterwards.
        const QColor oldLook = shown.palette().color(QPalette::Window);
        // Never shown, so it has nothing on screen to fade and must not get an overlay.
        QWidget hidden;
        hidden.resize(200, 120);

        applyAppTheme(QStringLiteral("ocean"), true);
        // The call returned at once: the old look lies over the window and fades out later.
        QCOMPARE(overlaysOf(&shown).size(), 1);
        QCOMPARE(overlaysOf(&shown).first()->geometry(), shown.rect());
        // The centre of the 200 by 120 overlay. No events are processed between the change and
        // this grab, so the fade has not advanced and the old colour is still there in full.
        QCOMPARE(overlaysOf(&shown).first()->grab().toImage().pixelColor(100, 60), oldLook);
        QVERIFY(overlaysOf(&hidden).isEmpty());
        // Only the picture on top is old: the window below already has its new palette while the
        // overlay fades.
        QCOMPARE(shown.palette().color(QPalette::Window), colourOf("ocean", &ThemePalette::bg));

        // A second change while the first still fades replaces its overlay.
        applyAppTheme(QStringLiteral("forest"), true);
        QCOMPARE(overlaysOf(&shown).size(), 1);
        // Keeps the event loop running, which the fade needs to make progress, and gives up after
        // two seconds.
        QTRY_VERIFY_WITH_TIMEOUT(overlaysOf(&shown).isEmpty(), 2000);

        applyAppTheme(QStringLiteral("light"), false);
        QVERIFY(overlaysOf(&shown).isEmpty());
    }

    void clickCursor_data()
    {
        QTest::addColumn<QString>("kind");
        // Three cases share this column: an invalid variant leaves the property unset and the
        // widget's kind decides, while true and false override the kind in either direction.
        QTest::addColumn<QVariant>("clickable");
        QTest::addColumn<bool>("hand");
        QTest::newRow("button") << "button" << QVariant() << true;
        QTest::newRow("combo box") << "combo" << QVariant() << true;
        QTest::newRow("editable combo box") << "editableCombo" << QVariant() << false;
        QTest::newRow("label") << "label" << QVariant() << false;
        QTest::newRow("label marked clickable") << "label" << QVariant(true) << true;
        QTest::newRow("button opted out") << "button" << QVariant(false) << false;
    }
    void clickCursor()
    {
        QFETCH(QString, kind);
        QFETCH(QVariant, clickable);
        QFETCH(bool, hand);
        QWidget window;
        auto* layout = new QVBoxLayout(&window);
        QWidget* w = nullptr;
        if (kind == QLatin1String("button")) {
            w = new QPushButton(QStringLiteral("Go"), &window);
        } else if (kind.endsWith(QLatin1String("ombo"))) {
            // The test for `ombo` accepts both `combo` and `editableCombo`, whose C differs in
            // case.
            auto* combo = new QComboBox(&window);
            // An editable box takes typed text, so its row expects no hand cursor.
            combo->setEditable(kind == QLatin1String("editableCombo"));
            w = combo;
        } else {
            w = new QLabel(QStringLiteral("Open"), &window);
        }
        // An invalid value means the property must not be set at all, which is a different case
        // from setting it to false.
        if (clickable.isValid())
            w->setProperty("clickable", clickable);
        layout->addWidget(w);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));

        // cursor() also reports a shape inherited from a parent, so the attribute is checked first
        // to learn whether this widget has one of its own. Without one it counts as an arrow.
        const auto shape = [w] { return w->testAttribute(Qt::WA_SetCursor) ? w->cursor().shape() : Qt::ArrowCursor; };
        QCOMPARE(shape(), hand ? Qt::PointingHandCursor : Qt::ArrowCursor);
        // Disabling removes the hand, and enabling must bring back the same shape as before,
        // including the plain arrow on rows that never had a hand.
        w->setEnabled(false);
        QCOMPARE(shape(), Qt::ArrowCursor);
        w->setEnabled(true);
        QCOMPARE(shape(), hand ? Qt::PointingHandCursor : Qt::ArrowCursor);
        // Disabled through its parent.
        window.setEnabled(false);
        // The widget itself was not disabled here; its state follows from the window's, and the
        // cursor has to react to that too.
        QCOMPARE(shape(), Qt::ArrowCursor);
        window.setEnabled(true);
        QCOMPARE(shape(), hand ? Qt::PointingHandCursor : Qt::ArrowCursor);
    }

    void stylePropertyRepolishes()
    {
        QWidget page;
        page.setAutoFillBackground(true);
        auto* layout = new QVBoxLayout(&page);
        auto* button = new QPushButton(QStringLiteral("Delete"), &page);
        layout->addWidget(button);
        page.resize(200, 80);
        page.show();
        QVERIFY(QTest::qWaitForWindowExposed(&page));
        // The button's own picture, drawn over the page as on screen.
        const auto fill = [&page, button] { return pixelAt(&page, button->geometry().topLeft() + QPoint(button->width() / 2, 4)); };
        const ThemePalette& light = themeByName(QStringLiteral("light")).palette;
        QCOMPARE(fill(), light.accent);
        // The button is already on screen, so each step needs setStyleProperty(): it stores the
        // value and has the style polish the button again.
        setStyleProperty(button, "variant", QStringLiteral("danger"));
        QCOMPARE(fill(), QColor(kErrorRgb));
        setStyleProperty(button, "variant", QStringLiteral("outlined"));
        QCOMPARE(fill(), light.bg);  // transparent over the page
        // Removing the property has to lead back to the filled look, with nothing left over from
        // outlined.
        setStyleProperty(button, "variant", QVariant());
        QCOMPARE(fill(), light.accent);
    }

    // A focused button shows a ring and keeps its size, so focus moving never shifts a layout.
    void focusRingKeepsTheButtonSize_data()
    {
        QTest::addColumn<QString>("property");
        QTest::addColumn<QString>("value");
        QTest::addColumn<QColor>("ring");
        QTest::addColumn<bool>("iconButton");
        const QColor accent = colourOf("light", &ThemePalette::accent);
        const QColor accentDark = colourOf("light", &ThemePalette::accentDark);
        // Looks with a solid fill expect the darker accent as their ring, and the clear or lightly
        // filled ones the accent itself. Empty property and value mean a button with no look set.
        QTest::newRow("filled") << "" << "" << accentDark << false;
        QTest::newRow("danger") << "variant" << "danger" << accentDark << false;
        QTest::newRow("text") << "variant" << "text" << accent << false;
        QTest::newRow("outlined") << "variant" << "outlined" << accent << false;
        QTest::newRow("floating") << "variant" << "fab" << accentDark << false;
        QTest::newRow("chip") << "chip" << "true" << accent << false;
        QTest::newRow("icon button") << "" << "" << accent << true;
    }

    void focusRingKeepsTheButtonSize()
    {
        QFETCH(QString, property);
        QFETCH(QString, value);
        QFETCH(QColor, ring);
        QFETCH(bool, iconButton);
        QWidget page;
        auto* layout = new QVBoxLayout(&page);
        // Gives the focus somewhere else to be, so the button under test can first be measured
        // without it.
        auto* other = new QPushButton(QStringLiteral("Other"), &page);
        QAbstractButton* button = nullptr;
        if (iconButton) {
            auto* tool = new QToolButton(&page);
            tool->setIcon(icons::icon(QStringLiteral("close"), Token::muted));
            tool->setIconSize(QSize(20, 20));
            button = tool;
        } else {
            button = new QPushButton(QStringLiteral("Save mapping"), &page);
        }
        // The column holds text, so the word `true` is turned into a real boolean for the chip
        // property; other values are passed on as strings.
        if (!property.isEmpty())
            setStyleProperty(button, property.toLatin1().constData(), value == QLatin1String("true") ? QVariant(true) : QVariant(value));
        layout->addWidget(other);
        layout->addWidget(button);
        page.show();
        page.activateWindow();
        // Being exposed is not enough here: a widget receives keyboard focus only while its window
        // is active.
        QVERIFY(QTest::qWaitForWindowActive(&page));
        other->setFocus();
        const QSize unfocused = button->sizeHint();
        // One pixel in from the left at half height crosses the ring and avoids the rounded
        // corners. The button is grabbed anew on each call.
        const auto leftEdge = [button] { return QColor(button->grab().toImage().pixel(1, button->height() / 2)); };
        // The ring's colour must be absent before the focus arrives, or the last comparison would
        // pass without any ring being drawn.
        QVERIFY(leftEdge() != ring);
        button->setFocus();
        QTRY_VERIFY(button->hasFocus());
        QCOMPARE(button->sizeHint(), unfocused);
        QCOMPARE(leftEdge(), ring);
    }

    void iconFontDrawsNamesAsGlyphs()
    {
        QVERIFY(icons::loadFont());
        QFont font(icons::fontFamily());
        font.setPixelSize(24);
        // QFont accepts any family name and Qt quietly substitutes another font; QFontInfo tells
        // which one is really used.
        QCOMPARE(QFontInfo(font).family(), icons::fontFamily());
        // Through its ligatures the whole name is one square glyph, not six letters.
        QCOMPARE(QFontMetricsF(font).horizontalAdvance(QStringLiteral("search")), 24.0);

        const QPixmap pm = icons::pixmap(QStringLiteral("search"), QColor(kErrorRgb), 24, 1.0);
        QCOMPARE(pm.size(), QSize(24, 24));
        const QImage img = pm.toImage();
        QVERIFY(hasPixel(img, QColor(kErrorRgb)));
        QCOMPARE(qAlpha(img.pixel(0, 0)), 0);  // the corner stays clear
        // Different glyphs differ.
        QVERIFY(icons::pixmap(QStringLiteral("close"), QColor(kErrorRgb), 24, 1.0).toImage() != img);
    }

    // Every character of every text, in every language, is drawn by one of the fonts the program
    // asks for: a character none of them holds shows as an empty box.
    void everyTextHasItsGlyphs()
    {
        // The program's own fonts have to be registered before the list of installed families is
        // read, or they would be missing from it.
        loadAppFonts();
        QList<QFontMetrics> fonts;
        const QStringList installed = QFontDatabase::families();
        // Families that are not installed are skipped, because a QFont for such a name resolves to
        // some other font and its glyphs would be credited to the wrong family.
        for (const QString& family : QApplication::font().families()) {
            if (installed.contains(family))
                fonts.append(QFontMetrics(QFont(family)));
        }
        QVERIFY(!fonts.isEmpty());
        QStringList missing;
        for (const i18n::Table& table : i18n::Tables::instance().all()) {
            for (int lang = 0; lang < i18n::kLanguageCount; ++lang) {
                for (auto it = table.texts[lang].cbegin(); it != table.texts[lang].cend(); ++it) {
                    // Works on whole code points: a character beyond U+FFFF is two units in a
                    // QString, and neither half has a glyph of its own.
                    for (const char32_t c : it.value().toUcs4()) {
                        // Control characters such as line breaks, and spaces, leave no ink, so a
                        // missing glyph for them would not show.
                        if (c < 0x20 || QChar::isSpace(c))
                            continue;
                        const bool drawn = std::any_of(fonts.cbegin(), fonts.cend(),
                                                       [c](const QFontMetrics& m) { return m.inFontUcs4(c); });
                        // Records the text's key with the code point in hexadecimal, as in `key
                        // U+561`, which is enough to find both the text and the character.
                        if (!drawn)
                            missing.append(it.key() + QStringLiteral(" U+") + QString::number(c, 16).toUpper());
                    }
                }
            }
        }
        // The same character can be missing many times within one text, or under one key in
        // several languages; one entry is enough for the report.
        missing.removeDuplicates();
        QVERIFY2(missing.isEmpty(), qPrintable(missing.join(QStringLiteral(", "))));
    }

    // Drawn from the code-point list and the font file, an icon looks as the font draws it from
    // its name: the same glyph at the same place, whatever the size and pixel ratio.
    void iconsLookAsTheFontDrawsThem_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("size");
        QTest::addColumn<qreal>("dpr");
        // Each name is tried at 18 pixels with ratio 1 and at 24 with ratio 2, the second giving
        // an image of 48 by 48 pixels.
        for (const char* name : {"search", "expand_more", "visibility", "lock", "delete_outline", "chevron_left", "bolt"}) {
            QTest::addRow("%s 18", name) << QString::fromLatin1(name) << 18 << 1.0;
            QTest::addRow("%s 24@2x", name) << QString::fromLatin1(name) << 24 << 2.0;
        }
    }

    void iconsLookAsTheFontDrawsThem()
    {
        QFETCH(QString, name);
        QFETCH(int, size);
        QFETCH(qreal, dpr);
        const QImage drawn = icons::pixmap(name, QColor(0x202020), size, dpr).toImage().convertToFormat(QImage::Format_ARGB32);
        // The reference picture, drawn as text from the icon's name. Only alpha is compared below,
        // so shape and position count and the colour does not.
        const QImage asText = icons::pixmapAsText(name, QColor(0x202020), size, dpr).toImage().convertToFormat(QImage::Format_ARGB32);
        QCOMPARE(drawn.size(), asText.size());
        qint64 inked = 0;
        qint64 differing = 0;
        qint64 totalDifference = 0;
        for (int y = 0; y < drawn.height(); ++y) {
            for (int x = 0; x < drawn.width(); ++x) {
                const int a = qAlpha(drawn.pixel(x, y));
                const int b = qAlpha(asText.pixel(x, y));
                // The comparisons yield 0 or 1, so these sums count pixels: those the reference
                // inks at all, and those whose alpha is off by more than 96 out of 255.
                inked += b > 0;
                differing += std::abs(a - b) > 96;
                totalDifference += std::abs(a - b);
            }
        }
        // Guards the two limits below: with two empty pictures each would read 0 <= 0 and pass.
        QVERIFY2(inked > drawn.width(), "the glyph draws something");
        // Antialiasing may differ by a shade along edges; a shifted or other glyph differs widely.
        QVERIFY2(differing * 50 <= inked, qPrintable(QStringLiteral("%1 of %2 inked pixels differ").arg(differing).arg(inked)));
        // The sum is taken over the whole picture but measured against the inked pixels, allowing
        // a mean difference of 40 in alpha. It catches a general shift in shade that stays below
        // the per-pixel threshold of 96.
        QVERIFY2(totalDifference <= inked * 40, qPrintable(QStringLiteral("mean %1").arg(double(totalDifference) / inked)));
        // Another glyph does differ by this measure.
        const QImage other = icons::pixmap(QStringLiteral("menu"), QColor(0x202020), size, dpr).toImage().convertToFormat(QImage::Format_ARGB32);
        // Checks the measure itself: at most one inked pixel in 50 may differ for the same glyph,
        // so 10 out of 500, and a different glyph must exceed that same limit.
        qint64 otherDiffering = 0;
        for (int y = 0; y < drawn.height(); ++y)
            for (int x = 0; x < drawn.width(); ++x)
                otherDiffering += std::abs(qAlpha(other.pixel(x, y)) - qAlpha(asText.pixel(x, y))) > 96;
        QVERIFY(otherDiffering * 50 > inked);
    }

    void iconRenderingsAreCachedPerTheme()
    {
        const QPixmap a = icons::pixmap(QStringLiteral("menu"), QColor(0x123456), 20, 2.0);
        QCOMPARE(a.devicePixelRatio(), 2.0);
        // QPixmap::size() counts device pixels: size 20 at ratio 2 gives 40 by 40.
        QCOMPARE(a.size(), QSize(40, 40));
        const int cached = icons::cachedCount();
        QVERIFY(cached > 0);
        // Equal cache keys mean the very same pixmap data, so the second request was answered from
        // the cache and not drawn again. The unchanged count confirms that no entry was added.
        QCOMPARE(icons::pixmap(QStringLiteral("menu"), QColor(0x123456), 20, 2.0).cacheKey(), a.cacheKey());
        QCOMPARE(icons::cachedCount(), cached);
        applyAppTheme(QStringLiteral("mint"), false);
        // A theme change empties the cache, so renderings in colours of the previous theme do not
        // pile up.
        QCOMPARE(icons::cachedCount(), 0);
    }

    void tokenIconsFollowTheTheme()
    {
        // The same QIcon is used before and after the change. It was made from a token and not a
        // colour, so it has to look the colour up again for the new theme.
        const QIcon icon = icons::icon(QStringLiteral("home"), Token::accent);
        QVERIFY(!icon.isNull());
        QVERIFY(hasPixel(icon.pixmap(24).toImage(), colourOf("light", &ThemePalette::accent)));
        applyAppTheme(QStringLiteral("crimson"), false);
        const QImage after = icon.pixmap(24).toImage();
        QVERIFY(hasPixel(after, colourOf("crimson", &ThemePalette::accent)));
        // Finding the new colour is not enough, since a picture mixing both would pass; the old
        // accent must be gone as well.
        QVERIFY(!hasPixel(after, colourOf("light", &ThemePalette::accent)));

        // A fixed colour stays, and the disabled form is faint.
        const QIcon fixed = icons::icon(QStringLiteral("home"), QColor(kSuccessRgb));
        QVERIFY(hasPixel(fixed.pixmap(24).toImage(), QColor(kSuccessRgb)));
        const QImage disabled = fixed.pixmap(QSize(24, 24), QIcon::Disabled).toImage();
        // The faintness is judged by the strongest pixel: above 0 means something is drawn, and at
        // most 100 of 255 means no pixel reaches 40 % opacity.
        int maxAlpha = 0;
        for (int y = 0; y < disabled.height(); ++y)
            for (int x = 0; x < disabled.width(); ++x)
                maxAlpha = std::max(maxAlpha, qAlpha(disabled.pixel(x, y)));
        QVERIFY(maxAlpha > 0 && maxAlpha <= 100);
    }

    void boundLabelRedrawsOnThemeChange()
    {
        QLabel label;
        // Sets the pixmap straight away and again on each theme change, so the label needs neither
        // showing nor a second call.
        icons::bindLabel(&label, QStringLiteral("person"), Token::muted, 24);
        QVERIFY(hasPixel(label.pixmap().toImage(), colourOf("light", &ThemePalette::muted)));
        applyAppTheme(QStringLiteral("dark"), false);
        QVERIFY(hasPixel(label.pixmap().toImage(), colourOf("dark", &ThemePalette::muted)));
    }

    void rootViewFollowsTheTokens()
    {
        // Switches the tokens only, without installing anything on the widgets. The check of the
        // applied name further down shows that creating and showing the root did the installing.
        T::applyNamed(QStringLiteral("sky"));
        OrvoApp root(AppState::instance());
        root.resize(400, 300);
        root.show();
        QVERIFY(QTest::qWaitForWindowExposed(&root));
        QCOMPARE(appliedThemeName(), QStringLiteral("sky"));
        QCOMPARE(pixelAt(&root, QPoint(2, 2)), colourOf("sky", &ThemePalette::bg));

        // The state switches the tokens, then notifies; the root installs the theme with a fade.
        T::applyNamed(QStringLiteral("royal"));
        // Emitted by hand in place of a real state change. The order matters: the tokens are
        // switched first, because the root reads them when it handles this signal.
        Q_EMIT AppState::instance().changed();
        QCOMPARE(appliedThemeName(), QStringLiteral("royal"));
        QCOMPARE(overlaysOf(&root).size(), 1);
        // The overlay is a child of the root and so part of its grab; the corner pixel shows the
        // new background only after the fade has ended.
        QTRY_VERIFY_WITH_TIMEOUT(overlaysOf(&root).isEmpty(), 2000);
        QCOMPARE(pixelAt(&root, QPoint(2, 2)), colourOf("royal", &ThemePalette::bg));
    }

    void spinnerDrawsInTheAccent()
    {
        applyAppTheme(QStringLiteral("forest"), false);
        Spinner spinner(nullptr, 48);
        // There is no layout to size the spinner, so it is set explicitly; grab() then renders it
        // without showing it.
        spinner.resize(48, 48);
        QVERIFY(hasPixel(spinner.grab().toImage(), colourOf("forest", &ThemePalette::accent)));
        applyAppTheme(QStringLiteral("lavender"), false);
        const QImage after = spinner.grab().toImage();
        QVERIFY(hasPixel(after, colourOf("lavender", &ThemePalette::accent)));
        // The old accent must have vanished too, which shows that the spinner reads the colour
        // when it paints and does not keep the one it started with.
        QVERIFY(!hasPixel(after, colourOf("forest", &ThemePalette::accent)));
    }
};

QTEST_MAIN(ThemeApplyTest)
#include "test_theme_apply.moc"
