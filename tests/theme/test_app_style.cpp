// The application style: every theme's controls drawn from its tokens, the states of a control
// (hover, pressed, checked, focus, disabled), the sizes the looks give, a theme change recolouring
// what the style coloured, and a re-polish undoing what the previous look set.

#include "app_fixture.h"

#include "theme/app_style.h"
#include "theme/theme.h"

#include <QApplication>
#include <QComboBox>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QMenu>
#include <QPainter>
#include <QPushButton>
#include <QScrollBar>
#include <QStyleOption>
#include <QToolButton>
#include <QVBoxLayout>
#include <QtTest>

using namespace orvo;

namespace {

const ThemePalette& tokensOf(const QString& theme) { return themeByName(theme).palette; }

// `over` laid on `base` at `percent` % opacity, as the screen shows a translucent fill.
QColor over(const QColor& base, const QColor& top, int percent)
{
    // The percentage becomes an 8-bit alpha first, because that is the precision a painted fill
    // has: 22 % gives 56.1, rounded to 56.
    const int alpha = qRound(255 * percent / 100.0);
    // Integer source-over blend for one channel; adding 127 before dividing by 255 rounds to the
    // nearest value. At 22 %, black on white gives (0 * 56 + 255 * 199 + 127) / 255 = 199.
    const auto mix = [alpha](int b, int t) { return (t * alpha + b * (255 - alpha) + 127) / 255; };
    return QColor(mix(base.red(), top.red()), mix(base.green(), top.green()), mix(base.blue(), top.blue()));
}

// Compares channel by channel and ignores alpha. The default slack of 2 absorbs the rounding
// differences between painted blends and the ones computed by over(); a larger error in a single
// channel is enough to fail.
bool near(const QColor& a, const QColor& b, int tolerance = 2)
{
    return std::abs(a.red() - b.red()) <= tolerance && std::abs(a.green() - b.green()) <= tolerance
           && std::abs(a.blue() - b.blue()) <= tolerance;
}

// A macro rather than a function, so that a failing QVERIFY2 returns from the test itself and the
// message can quote the expression. Both arguments appear more than once in the expansion, so pass
// expressions that are harmless to evaluate again.
#define QCOMPARE_COLOUR(actual, expected)                                                                              \
    QVERIFY2(near(actual, expected), qPrintable(QStringLiteral("%1 is %2, expected %3")                              \
                                                     .arg(QLatin1String(#actual), (actual).name(), (expected).name())))

// A shown page on the theme's background holding the widgets under test.
struct Page {
    // Must stay declared before `column`, whose initialiser takes its address. It also owns the
    // layout and each widget passed to add(), and deletes them when the page goes out of scope.
    QWidget root;
    QVBoxLayout* column = new QVBoxLayout(&root);

    Page()
    {
        root.setProperty("surface", QStringLiteral("page"));
        // A plain QWidget does not let the style paint its background unless this attribute is
        // set, and the colour checks on clear controls need the page colour beneath them.
        root.setAttribute(Qt::WA_StyledBackground);
        root.resize(360, 420);
    }
    template <typename W>
    W* add(W* w)
    {
        // The root takes ownership here, so callers create widgets without a parent and never
        // delete them. The concrete type is returned to let a test go on configuring the widget.
        w->setParent(&root);
        column->addWidget(w);
        return w;
    }
    bool show()
    {
        root.show();
        // False when the window was not exposed before the timeout, which is why callers wrap
        // show() in QVERIFY. Sizes and pixels are read only after it, once the layout has run.
        return QTest::qWaitForWindowExposed(&root);
    }
    // The colour on screen at `at` inside `w`.
    QColor at(QWidget* w, QPoint at)
    {
        // Grabs the whole page and not just `w`, so a translucent or clear control is seen blended
        // with what lies under it. Each call renders afresh, so a reading reflects the current
        // theme and state.
        const QImage image = root.grab().toImage();
        return QColor(image.pixel(w->mapTo(&root, at)));
    }
};

// The look is chosen by one dynamic property, set here before the button can have been polished;
// with no property the button gets the filled look. The caller owns the result until Page::add()
// takes it.
QPushButton* button(const QString& text, const char* property = nullptr, const QVariant& value = {})
{
    auto* b = new QPushButton(text);
    if (property)
        b->setProperty(property, value);
    return b;
}

// `option` drawn by the application style for `widget`, over the page colour.
template <typename Option>
QImage drawn(QWidget* widget, const Option& option, QStyle::ControlElement element)
{
    // The image has the widget's current size, so the widget must have been laid out already;
    // otherwise sample points chosen from its width would be off.
    QImage image(widget->size(), QImage::Format_ARGB32);
    image.fill(T::bg());
    QPainter p(&image);
    // The option carries the state and the widget carries the look: variant and chip are dynamic
    // properties, which a QStyleOption has no field for. That is why the widget is passed along as
    // well.
    widget->style()->drawControl(element, &option, &p, widget);
    return image;
}

}  // namespace

// Qt Test runs each private slot as a test and feeds it the rows of the slot with the same name
// plus `_data`. Checks are made in two ways: on pixels, either grabbed from a shown Page or drawn
// through the style with a chosen state, and on the sizes, palettes and fonts that polishing
// leaves on widgets.
class AppStyleTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Runs before each test function and again before each data row, so a theme or state left by
    // one row does not reach the next.
    void init() { test::resetApp(); }

    // A filled button, an outlined one, a field and a chip in every theme: fills and borders are
    // the theme's own colours.
    void everyThemeDrawsControlsFromItsTokens_data()
    {
        // The rows come from the theme table itself, so a theme added there is tested without
        // touching this code.
        QTest::addColumn<QString>("theme");
        for (const AppThemeDef& def : appThemes())
            QTest::newRow(qPrintable(def.name)) << def.name;
    }
    void everyThemeDrawsControlsFromItsTokens()
    {
        QFETCH(QString, theme);
        // The second argument turns the cross-fade off; a fading overlay would put the old look
        // into the pixels read below.
        applyAppTheme(theme, false);
        // The later checks mean little if another style is installed, so make sure first that
        // applying a theme left an AppStyle on the application.
        QVERIFY(qobject_cast<AppStyle*>(QApplication::style()));
        const ThemePalette& t = tokensOf(theme);
        Page page;
        auto* filled = page.add(button(QStringLiteral("Save")));
        auto* outlined = page.add(button(QStringLiteral("Export"), "variant", QStringLiteral("outlined")));
        auto* field = page.add(new QLineEdit(QStringLiteral("anna@example.am")));
        auto* chip = page.add(button(QStringLiteral("Leads"), "chip", true));
        auto* picked = page.add(button(QStringLiteral("All"), "chip", true));
        // A button ignores setChecked(true) unless it is checkable, so this has to come first.
        picked->setCheckable(true);
        picked->setChecked(true);
        auto* combo = page.add(new QComboBox);
        combo->addItem(QStringLiteral("English"));
        QVERIFY(page.show());

        // Halfway along the width stays clear of rounded corners, and 4 pixels down is past a
        // one-pixel border but still near the top, away from the label.
        const auto middleTop = [](QWidget* w) { return QPoint(w->width() / 2, 4); };
        // Row 0 is the border line itself, again taken at the middle, where the corners do not cut
        // into it.
        const auto topEdge = [](QWidget* w) { return QPoint(w->width() / 2, 0); };
        QCOMPARE_COLOUR(page.at(filled, middleTop(filled)), t.accent);
        QCOMPARE_COLOUR(page.at(outlined, middleTop(outlined)), t.bg);  // clear over the page
        QCOMPARE_COLOUR(page.at(outlined, topEdge(outlined)), t.border);
        QCOMPARE_COLOUR(page.at(field, middleTop(field)), t.field);
        QCOMPARE_COLOUR(page.at(field, topEdge(field)), t.border);
        QCOMPARE_COLOUR(page.at(combo, middleTop(combo)), t.field);
        QCOMPARE_COLOUR(page.at(chip, middleTop(chip)), t.field);
        QCOMPARE_COLOUR(page.at(chip, topEdge(chip)), t.border);
        QCOMPARE_COLOUR(page.at(picked, middleTop(picked)), over(t.bg, t.accent, 22));  // a tint over the page
        // Text colours: the filled button's label is white on every theme, the field's the text.
        QCOMPARE(field->palette().color(QPalette::Text), t.text);
    }

    // Each state of a control in its look's colours.
    void statesOfAControl_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<int>("state");
        QTest::addColumn<QColor>("expected");
        const ThemePalette& t = tokensOf(QStringLiteral("light"));
        const QColor white(kOnAccentRgb);
        // Hovering moves the accent 8 % of the way to white, calculated in floating point: a
        // channel at 100 becomes 100 + 155 * 0.08 = 112.4. The tolerance of QCOMPARE_COLOUR covers
        // the rounding to 8 bits.
        const QColor accentHover = QColor::fromRgbF(t.accent.redF() + (white.redF() - t.accent.redF()) * 0.08,
                                                    t.accent.greenF() + (white.greenF() - t.accent.greenF()) * 0.08,
                                                    t.accent.blueF() + (white.blueF() - t.accent.blueF()) * 0.08);
        // Kept as an int because the column is an int; statesOfAControl() turns it back into
        // QStyle::State. A row with 0 lacks State_Enabled and so asks for the disabled look.
        const int on = QStyle::State_Enabled;
        QTest::newRow("filled") << "filled" << on << t.accent;
        QTest::newRow("filled hovered") << "filled" << (on | QStyle::State_MouseOver) << accentHover;
        // Both flags are set, as they are when a mouse presses a button, and the pressed colour
        // has to win over the hover colour.
        QTest::newRow("filled pressed") << "filled" << (on | QStyle::State_Sunken | QStyle::State_MouseOver) << t.accentDark;
        QTest::newRow("filled disabled") << "filled" << 0 << over(t.bg, t.text, 12);
        QTest::newRow("danger") << "danger" << on << QColor(kErrorRgb);
        QTest::newRow("text hovered") << "text" << (on | QStyle::State_MouseOver) << over(t.bg, t.accent, 8);
        QTest::newRow("text pressed") << "text" << (on | QStyle::State_Sunken) << over(t.bg, t.accent, 14);
        QTest::newRow("outlined hovered") << "outlined" << (on | QStyle::State_MouseOver) << over(t.bg, t.text, 5);
        QTest::newRow("chip hovered") << "chip" << (on | QStyle::State_MouseOver) << t.cardHover;
        QTest::newRow("chip checked") << "chip" << (on | QStyle::State_On) << over(t.bg, t.accent, 22);
        // A disabled chip keeps its ordinary fill, unlike the filled button, whose disabled fill
        // is a 12 % tint of the text colour.
        QTest::newRow("chip disabled") << "chip" << 0 << t.field;
        QTest::newRow("icon button hovered") << "tool" << (on | QStyle::State_MouseOver) << over(t.bg, t.text, 8);
        QTest::newRow("icon button checked") << "tool" << (on | QStyle::State_On) << over(t.bg, t.accent, 16);
    }
    void statesOfAControl()
    {
        QFETCH(QString, kind);
        QFETCH(int, state);
        QFETCH(QColor, expected);
        applyAppTheme(QStringLiteral("light"), false);
        Page page;
        QWidget* w = nullptr;
        if (kind == QLatin1String("tool")) {
            w = page.add(new QToolButton);
        } else if (kind == QLatin1String("chip")) {
            w = page.add(button(QStringLiteral("Leads"), "chip", true));
        } else if (kind == QLatin1String("filled")) {
            w = page.add(button(QStringLiteral("Save")));
        } else {
            // Here the row's kind doubles as the value of the variant property, so a new variant
            // needs just a data row; the kinds handled above need a property or class of their
            // own.
            w = page.add(button(QStringLiteral("Save"), "variant", kind));
        }
        QVERIFY(page.show());
        QImage image;
        if (auto* tool = qobject_cast<QToolButton*>(w)) {
            // A tool button is a complex control with its own option type, so it cannot go through
            // drawn() and the same steps are repeated here.
            QStyleOptionToolButton option;
            option.initFrom(tool);
            option.rect = tool->rect();
            option.subControls = QStyle::SC_ToolButton;
            // Replaces the state that initFrom() read from the live widget, so the real mouse
            // position or focus cannot alter the result.
            option.state = QStyle::State(state);
            image = QImage(w->size(), QImage::Format_ARGB32);
            image.fill(T::bg());
            QPainter p(&image);
            w->style()->drawComplexControl(QStyle::CC_ToolButton, &option, &p, w);
        } else {
            QStyleOptionButton option;
            option.initFrom(w);
            option.state = QStyle::State(state);
            image = drawn(w, option, QStyle::CE_PushButton);
        }
        QCOMPARE_COLOUR(QColor(image.pixel(w->width() / 2, 4)), expected);
    }

    // The looks keep the sizes they always had: content, padding and border.
    void sizesOfTheLooks_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<int>("minimumHeight");
        QTest::addColumn<QSize>("around");  // what the look adds to the content's size
        // The numbers of a row belong together: the minimum height less the height in `around` is
        // the least content height, here 46 - 30 = 16, and 42 - 24 = 18 for the text look.
        QTest::newRow("filled") << "filled" << 46 << QSize(44, 30);
        QTest::newRow("text") << "text" << 42 << QSize(32, 24);
        QTest::newRow("outlined") << "outlined" << 46 << QSize(44, 30);
        QTest::newRow("chip") << "chip" << 32 << QSize(26, 14);
        QTest::newRow("field") << "field" << 38 << QSize(26, 20);
        QTest::newRow("search field") << "search" << 2 << QSize(12, 2);
    }
    void sizesOfTheLooks()
    {
        QFETCH(QString, kind);
        QFETCH(int, minimumHeight);
        QFETCH(QSize, around);
        applyAppTheme(QStringLiteral("light"), false);
        Page page;
        QWidget* w = nullptr;
        QSize content;
        if (kind == QLatin1String("field") || kind == QLatin1String("search")) {
            auto* field = new QLineEdit;
            if (kind == QLatin1String("search"))
                field->setProperty("variant", QStringLiteral("search"));
            w = page.add(field);
        } else {
            auto* b = kind == QLatin1String("filled") ? button(QStringLiteral("Save mapping"))
                      : kind == QLatin1String("chip") ? button(QStringLiteral("Save mapping"), "chip", true)
                                                      : button(QStringLiteral("Save mapping"), "variant", kind);
            w = page.add(b);
        }
        QVERIFY(page.show());
        QCOMPARE(w->minimumHeight(), minimumHeight);
        if (auto* b = qobject_cast<QPushButton*>(w)) {
            // Measured as QPushButton measures its own label, with the mnemonic flag, so the
            // expected size follows whatever font the look gave the button.
            content = b->fontMetrics().size(Qt::TextShowMnemonic, b->text());
            // Short text is raised to what the minimum height leaves for content. For the filled
            // look, text 15 high counts as 16 and the hint is 46 high; text 20 high gives 50.
            content.setHeight(std::max(content.height(), minimumHeight - around.height()));
            QCOMPARE(b->sizeHint(), content + around);
            // Keyboard focus draws a ring inside the same size.
            const QSize before = b->sizeHint();
            b->setFocus();
            QCOMPARE(b->sizeHint(), before);
        } else {
            QStyleOptionFrame option;
            option.initFrom(w);
            // A line edit has no text-based hint to compare, so the room taken by border and
            // padding is found by asking the style for the inner rectangle. The difference is the
            // sum of both opposite sides.
            const QRect inner = w->style()->subElementRect(QStyle::SE_LineEditContents, &option, w);
            QCOMPARE(w->rect().size() - inner.size(), around);
        }
    }

    // Frames of surfaces and pills: the border and padding of the look are the frame, whatever
    // frame shape the widget has.
    void framesOfTheLooks_data()
    {
        QTest::addColumn<QString>("property");
        QTest::addColumn<QString>("value");
        QTest::addColumn<QMargins>("frame");
        // A frame is given as left, top, right and bottom, border and padding together; the banner
        // row has a line at the bottom only.
        QTest::newRow("card") << "surface" << "card" << QMargins(1, 1, 1, 1);
        QTest::newRow("snack bar") << "surface" << "snackbar" << QMargins(16, 12, 16, 12);
        QTest::newRow("banner") << "surface" << "banner" << QMargins(0, 0, 0, 1);
        QTest::newRow("page") << "surface" << "page" << QMargins(1, 1, 1, 1);  // the frame's own (a box)
        QTest::newRow("pill") << "pill" << "green" << QMargins(9, 4, 9, 4);
    }
    void framesOfTheLooks()
    {
        QFETCH(QString, property);
        QFETCH(QString, value);
        QFETCH(QMargins, frame);
        applyAppTheme(QStringLiteral("light"), false);
        Page page;
        QFrame* f = property == QLatin1String("pill") ? new QLabel(QStringLiteral("paid")) : new QFrame;
        // Asks for an ordinary one-pixel box, so that the rows also prove that a look's own frame
        // replaces it, while the page row shows the box being kept.
        f->setFrameStyle(QFrame::Box | QFrame::Plain);
        f->setProperty(property.toLatin1().constData(), value);
        page.add(f);
        QVERIFY(page.show());
        const QRect inside = f->contentsRect();
        // QRect::right() and bottom() name the last pixel inside, hence the extra 1. With a width
        // of 100 and a right edge at 83, the right margin is 100 - 1 - 83 = 16.
        QCOMPARE(QMargins(inside.left(), inside.top(), f->width() - 1 - inside.right(), f->height() - 1 - inside.bottom()), frame);
    }

    void scrollBarsAreThin()
    {
        applyAppTheme(QStringLiteral("light"), false);
        Page page;
        auto* list = page.add(new QListView);
        QVERIFY(page.show());
        QScrollBar* bar = list->verticalScrollBar();
        // QScrollBar builds its hint from two style metrics: the thickness, 10, and the shortest
        // slider, 36. The length allows two thicknesses plus that slider, 56 in total.
        QCOMPARE(bar->sizeHint(), QSize(10, 2 * 10 + 36));
        QCOMPARE(list->frameWidth(), 0);
    }

    // A theme change recolours what the style coloured: label tones, list rows, menus.
    void themeChangeRecolours()
    {
        applyAppTheme(QStringLiteral("light"), false);
        Page page;
        auto* muted = page.add(new QLabel(QStringLiteral("muted")));
        muted->setProperty("tone", QStringLiteral("muted"));
        auto* list = page.add(new QListView);
        // Declared after `page` so that it is destroyed first and leaves its parent; in the other
        // order the root would try to delete an object that lives on the stack.
        QMenu menu(&page.root);
        menu.addAction(QStringLiteral("Edit"));
        // Widgets are normally polished when first shown, and this menu never is, so without this
        // call the style would not have coloured it yet.
        menu.ensurePolished();
        QVERIFY(page.show());
        const ThemePalette& light = tokensOf(QStringLiteral("light"));
        QCOMPARE(muted->palette().color(QPalette::WindowText), light.muted);
        QCOMPARE(list->palette().color(QPalette::Base), light.card);
        QCOMPARE(menu.palette().color(QPalette::Window), light.cardHover);

        // The test does not touch the widgets between the two themes, so any new colour below
        // comes from the theme change alone.
        applyAppTheme(QStringLiteral("dracula"), false);
        const ThemePalette& dracula = tokensOf(QStringLiteral("dracula"));
        QCOMPARE(muted->palette().color(QPalette::WindowText), dracula.muted);
        QCOMPARE(list->palette().color(QPalette::Base), dracula.card);
        QCOMPARE(list->palette().color(QPalette::Text), dracula.text);
        QCOMPARE(menu.palette().color(QPalette::Window), dracula.cardHover);
        // The point (1, 1) lies in the layout's margin, where no child covers the page background.
        QCOMPARE_COLOUR(page.at(&page.root, QPoint(1, 1)), dracula.bg);
    }

    // A re-polish with another look undoes what the first one set: font, colours, size limits.
    void stylePropertyUndoesThePreviousLook()
    {
        applyAppTheme(QStringLiteral("light"), false);
        Page page;
        auto* title = page.add(new QLabel(QStringLiteral("Title")));
        title->setProperty("textStyle", QStringLiteral("appBarTitle"));
        auto* line = page.add(new QFrame);
        line->setProperty("divider", QStringLiteral("horizontal"));
        QVERIFY(page.show());
        // Read after the theme is applied and used as the reference for both directions: the title
        // must differ from it now and match it again once the property is gone.
        const QFont plain = QApplication::font();
        QCOMPARE(title->font().weight(), QFont::Bold);
        QVERIFY(title->font().pointSizeF() > plain.pointSizeF());
        QCOMPARE(line->maximumHeight(), 1);

        // An invalid QVariant removes a dynamic property. setStyleProperty() is needed from here
        // on because the widget is already polished, and a bare setProperty() would not make the
        // style look at it again.
        setStyleProperty(title, "textStyle", QVariant());
        QCOMPARE(title->font().pointSizeF(), plain.pointSizeF());
        QCOMPARE(title->font().weight(), plain.weight());
        setStyleProperty(title, "tone", QStringLiteral("danger"));
        QCOMPARE(title->palette().color(QPalette::WindowText), QColor(kErrorRgb));
        setStyleProperty(title, "tone", QVariant());
        QCOMPARE(title->palette().color(QPalette::WindowText), tokensOf(QStringLiteral("light")).text);
        setStyleProperty(line, "divider", QVariant());
        // QWIDGETSIZE_MAX and 0 are Qt's defaults for a widget without size limits, so the
        // divider's fixed height has been lifted completely.
        QCOMPARE(line->maximumHeight(), QWIDGETSIZE_MAX);
        QCOMPARE(line->minimumHeight(), 0);
    }

    // What a button holds keeps the application's font; the button has its own.
    void childrenOfAControlKeepTheApplicationFont()
    {
        applyAppTheme(QStringLiteral("light"), false);
        Page page;
        auto* b = page.add(button(QStringLiteral("Filters")));
        // Qt hands a parent's font down to its children, so a plain child like this one would take
        // on the button's font unless the style prevented it.
        auto* inside = new QWidget(b);
        inside->resize(10, 10);
        QVERIFY(page.show());
        // Confirms first that the button's font really differs; if the two were equal, the next
        // check would pass without proving anything.
        QVERIFY(b->font() != QApplication::font());
        QCOMPARE(inside->font(), QApplication::font());
    }
};

// Supplies main() with a QApplication and runs the slots. The .moc include that follows is needed
// because a class with Q_OBJECT is defined in a source file instead of a header.
QTEST_MAIN(AppStyleTest)
#include "test_app_style.moc"
