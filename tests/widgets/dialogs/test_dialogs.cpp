// Dialog frames: the size policy, how each way of closing answers, the hosted-screen marker, the
// dialog shell, and that a dialog inside its window behaves modally.

#include "app_fixture.h"
#include "task_runner.h"

#include "i18n/i18n.h"
#include "theme/theme.h"
#include "widgets/dialogs/app_dialog.h"
#include "widgets/dialogs/back_button.h"
#include "widgets/dialogs/dialog_hosted.h"
#include "widgets/dialogs/dialog_shell.h"
#include "widgets/dialogs/elided_label.h"
#include "widgets/dialogs/modal_layer.h"
#include "widgets/dialogs/modal_routes.h"

#include <QApplication>
#include <QCloseEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QShortcut>
#include <QSignalSpy>
#include <QToolButton>
#include <QVBoxLayout>
#include <QtTest>

using namespace orvo;

namespace {

// A screen that can stand as a page or in a dialog; it may refuse to close.
class SampleScreen : public QWidget {
public:
    // Reads the marker while the widget is still being built, so the answer depends on the parent
    // handed in: a dialog's host gives true, a plain window or no parent gives false. Tests that
    // expect true must therefore build the screen inside the factory passed to openFormRoute().
    explicit SampleScreen(QWidget* parent = nullptr) : QWidget(parent)
    {
        hostedAtConstruction = DialogHosted::of(this);
        auto* column = new QVBoxLayout(this);
        column->setContentsMargins(0, 0, 0, 0);
        // Created without a parent; the shell takes it as its body, and adding the shell to the
        // layout below makes the shell a child of this screen.
        auto* body = new QLabel(QStringLiteral("Body"));
        shell = new DialogShell(QStringLiteral("Edit order"), body);
        column->addWidget(shell);
    }

    bool hostedAtConstruction = false;
    // Read afresh at each close event, so a test can flip it between two clicks on the same button
    // and see both outcomes.
    bool refuseClose = false;
    // Child of the screen through its layout, so it needs no deletion here. The tests also use it
    // as a widget deeper than the screen from which to look for the surrounding dialog.
    DialogShell* shell;

protected:
    // An event that is not accepted makes QWidget::close() return false and leaves the widget
    // open. This is how the screen vetoes a dialog that asks it to close.
    void closeEvent(QCloseEvent* event) override { event->setAccepted(!refuseClose); }
};

// Only a minimum height is set, so a layout cannot squeeze the widget below it. A panel shorter
// than this value has to scroll. The widget has no parent; the dialog that receives it takes it
// over.
QWidget* tallContent(int height)
{
    auto* content = new QWidget;
    content->setMinimumHeight(height);
    return content;
}

// The point is in the layer's own coordinates. The layer covers the whole window, so (5, 5) lies
// by the window's top left corner, within the margin the size policy keeps around the panel.
void clickOutsidePanel(ModalLayer* layer)
{
    QTest::mouseClick(layer, Qt::LeftButton, Qt::NoModifier, QPoint(5, 5));
}

}  // namespace

// Each private slot is a test that Qt Test finds by name, and a slot ending in _data fills the
// table for the slot without that ending. Renaming one of such a pair without the other leaves the
// test without its rows.
class DialogsTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Qt Test calls this before each test and again before each row of a data table, so no case
    // inherits dialogs or a theme from the one before it.
    void init()
    {
        test::resetApp();
        applyAppTheme(QStringLiteral("light"), false);
    }

    void widthPolicy_data()
    {
        QTest::addColumn<bool>("formRoute");
        QTest::addColumn<int>("maxWidth");
        QTest::addColumn<int>("windowWidth");
        QTest::addColumn<int>("expected");
        // 900 - 80 = 820, which is less than the 1000 asked for, so the window decides.
        QTest::newRow("modal lowered to window less 80") << false << 1000 << 900 << 820;
        QTest::newRow("modal raised to 320") << false << 200 << 1440 << 320;
        QTest::newRow("modal as asked") << false << 640 << 1440 << 640;
        // 360 - 80 = 280. This is below the 320 minimum, yet 280 is expected: the window's margins
        // win over the minimum, so the order in which the two limits are applied matters.
        QTest::newRow("modal in a narrow window keeps its margins") << false << 640 << 360 << 280;
        // A form route gives up 64 instead of 80: 600 - 64 = 536, less than the 640 asked for.
        QTest::newRow("form route default in 600") << true << 640 << 600 << 536;
        QTest::newRow("form route raised to 320") << true << 100 << 1440 << 320;
        // 360 - 64 = 296, again under 320, so the margins win over the minimum for form routes as
        // well.
        QTest::newRow("form route in the narrowest window") << true << 640 << 360 << 296;
    }

    void widthPolicy()
    {
        QFETCH(bool, formRoute);
        QFETCH(int, maxWidth);
        QFETCH(int, windowWidth);
        QFETCH(int, expected);
        // Both functions take the wanted width first and the window's width second. Two swapped
        // ints would still compile, so keep the order in mind when adding a row.
        QCOMPARE(formRoute ? formRouteWidth(maxWidth, windowWidth) : modalWidth(maxWidth, windowWidth), expected);
    }

    void heightLimits()
    {
        // Margins of 40 at both ends would leave 920 here, so the expected 900 shows that a
        // second, tighter limit takes over in a tall window.
        QCOMPARE(modalMaxHeight(1000), 900);
        QCOMPARE(modalMaxHeight(600), 520);  // 40 from the top and the bottom
        // Form routes have limits of their own: 80 is left free in a window 1000 high but only 56
        // in one 600 high, so the free space is not a constant.
        QCOMPARE(formRouteMaxHeight(1000), 920);
        QCOMPARE(formRouteMaxHeight(600), 544);
    }

    // Repeats two cases of the width table on a real dialog, to show that the layer applies the
    // policy and does not merely have it available.
    void modalDialogsTakeTheirWidthInAWindow_data()
    {
        QTest::addColumn<int>("windowWidth");
        QTest::addColumn<int>("maxWidth");
        QTest::addColumn<int>("expected");
        QTest::newRow("1000 in 900") << 900 << 1000 << 820;
        QTest::newRow("200 in 1440") << 1440 << 200 << 320;
    }

    void modalDialogsTakeTheirWidthInAWindow()
    {
        QFETCH(int, windowWidth);
        QFETCH(int, maxWidth);
        QFETCH(int, expected);
        auto window = test::makeWindow({windowWidth, 800});
        ModalOptions options;
        options.maxWidth = maxWidth;
        // The dialog is already open when this call returns, which is why the next line can look
        // it up without running the event loop. The task holds the answer and has to be kept until
        // it is handed to runTask().
        auto task = showAppModal<int>(window.get(), [](ModalLayer&) { return new QLabel(QStringLiteral("Hi")); }, options);
        ModalLayer* layer = ModalLayer::topmost(window.get());
        QVERIFY(layer);
        // The layer is placed in the window's coordinates and covers all of it; only the panel
        // inside follows the width policy.
        QCOMPARE(layer->geometry(), window->rect());
        QCOMPARE(layer->panel()->width(), expected);
        // The dialog is closed before the task is run, otherwise runTask() would wait for an
        // answer that nobody gives. Closing without a value arrives as nullopt.
        layer->closeWithoutValue();
        QCOMPARE(test::runTask(std::move(task)), std::nullopt);
    }

    void formRouteTakesItsWidthAndHostsTheScreen()
    {
        auto window = test::makeWindow({600, 800});
        SampleScreen* screen = nullptr;
        // The factory form passes the host widget in, so the screen is inside the dialog from its
        // first line of construction. The factory runs during this call, so `screen` is set once
        // it returns.
        auto task = openFormRoute<bool>(window.get(), [&screen](QWidget* host) {
            screen = new SampleScreen(host);
            return screen;
        });
        ModalLayer* layer = ModalLayer::topmost(window.get());
        QVERIFY(layer);
        // No width is asked for, so the default of 640 is lowered to 600 - 64 = 536.
        QCOMPARE(layer->panel()->width(), 536);
        // Without fitHeight the screen gets the whole height limit.
        QCOMPARE(layer->panel()->height(), formRouteMaxHeight(800));
        QVERIFY(screen->hostedAtConstruction);
        // Asked of the shell, a child of the screen, so the lookup has to climb through the
        // ancestors and not just inspect the widget it is given.
        QVERIFY(DialogHosted::of(screen->shell));
        // Returns true when a dialog was found to close. The value given, also true, travels
        // separately and comes out of the task as a filled optional.
        QVERIFY(closeDialogWith(screen->shell, true));
        QCOMPARE(test::runTask(std::move(task)), std::optional<bool>(true));
    }

    // Counterpart of the test above: the same screen class under a plain window. Both the look
    // during construction and the later one must say no, and closeDialogWith() reports false
    // instead of closing something else.
    void aScreenShownAsAPageIsNotHosted()
    {
        auto window = test::makeWindow();
        auto* page = new SampleScreen(window.get());
        QVERIFY(!page->hostedAtConstruction);
        QVERIFY(!DialogHosted::of(page->shell));
        QVERIFY(!closeDialogWith(page, true));  // no dialog to close
    }

    void modalContentClosesWithAValueOrNothing()
    {
        auto window = test::makeWindow();
        QPushButton* choose = nullptr;
        // The factory receives the layer so that its content can close it with a value. Passing
        // the layer as the connection's context also drops the connection when the layer is
        // destroyed, so the captured reference is not used afterwards.
        auto task = showAppModal<QString>(window.get(), [&choose](ModalLayer& dialog) {
            choose = new QPushButton(QStringLiteral("Choose"));
            QObject::connect(choose, &QPushButton::clicked, &dialog, [&dialog] { dialog.closeWith(QStringLiteral("chosen")); });
            return choose;
        });
        QTest::mouseClick(choose, Qt::LeftButton);
        QCOMPARE(test::runTask(std::move(task)), std::optional<QString>(QStringLiteral("chosen")));
        // The task can complete before the layer is gone, so this polls. It also makes sure that
        // the lookup for the second dialog cannot return the first one.
        QTRY_VERIFY(!ModalLayer::topmost(window.get()));

        // The default options give a close button, and pressing it must end the task with nullopt,
        // distinct from any string the content might have chosen.
        auto closed = showAppModal<QString>(window.get(), [](ModalLayer&) { return new QLabel(QStringLiteral("x")); });
        auto* closeButton = ModalLayer::topmost(window.get())->findChild<QWidget*>(QStringLiteral("modalCloseButton"));
        QVERIFY(closeButton);
        QTest::mouseClick(closeButton, Qt::LeftButton);
        QCOMPARE(test::runTask(std::move(closed)), std::nullopt);
    }

    void notDismissibleModalIgnoresOutsideClicksAndEscape()
    {
        auto window = test::makeWindow();
        ModalOptions options;
        // Dismissal and the close button are separate options. Both are turned off here, so the
        // user has no way out except through the content.
        options.isDismissible = false;
        options.showCloseButton = false;
        auto task = showAppModal<int>(window.get(), [](ModalLayer&) { return new QLabel(QStringLiteral("x")); }, options);
        ModalLayer* layer = ModalLayer::topmost(window.get());
        QVERIFY(!layer->findChild<QWidget*>(QStringLiteral("modalCloseButton")));
        clickOutsidePanel(layer);
        QTest::keyClick(layer, Qt::Key_Escape);
        QCoreApplication::processEvents();  // whatever the click and the key queued has run
        QVERIFY(layer->isVisible());
        QVERIFY(!layer->isFinished());
        // Only the user's ways of dismissing are blocked; code can still close the dialog, and the
        // value arrives as usual.
        layer->closeWith(7);
        QCOMPARE(test::runTask(std::move(task)), std::optional<int>(7));
    }

    // The click that opens a dialog does not close it: neither the second press of a double
    // click nor a press that follows it within a double click's time; a later click does.
    void theOpeningClickDoesNotCloseTheDialog_data()
    {
        QTest::addColumn<QString>("second");
        QTest::addColumn<bool>("stays");
        QTest::newRow("the second press of a double click") << "double" << true;
        QTest::newRow("a press soon after it opened") << "soon" << true;
        QTest::newRow("a click after the interval") << "later" << false;
    }

    // Builds the layer by hand in the button's click handler, without a task, so the test looks at
    // the layer's own state to learn whether it was closed.
    void theOpeningClickDoesNotCloseTheDialog()
    {
        QFETCH(QString, second);
        QFETCH(bool, stays);
        auto window = test::makeWindow({900, 700});
        auto* opener = new QPushButton(QStringLiteral("Open"), window.get());
        opener->setGeometry(10, 10, 120, 30);
        opener->show();
        int opened = 0;
        // Becomes null by itself if the layer is deleted, so the checks below fail cleanly instead
        // of reading a dead object.
        QPointer<ModalLayer> layer;
        connect(opener, &QPushButton::clicked, window.get(), [&] {
            ++opened;
            layer = new ModalLayer(window.get());
            layer->setContent(new QLabel(QStringLiteral("Hi")), false);
            layer->open();
        });
        const QPoint onOpener = opener->rect().center();
        // Ten pixels in from the bottom right corner, (890, 690) in this window. That the panel
        // does not reach this far is checked before the click, since a click on the panel would
        // prove nothing about the barrier.
        const QPoint onBarrier(window->width() - 10, window->height() - 10);
        const int interval = QApplication::doubleClickInterval();
        // In the double click case both presses are aimed at the opener, the second arriving when
        // the dialog already lies over it. The other two cases click the barrier after a measured
        // wait.
        if (second == "double") {
            test::doubleClick(opener, onOpener);
        } else {
            test::clickAfter(opener, onOpener, 1);
            QVERIFY(layer);
            QVERIFY(!layer->panel()->geometry().contains(onBarrier));
            // The waits come from the platform's own setting. With an interval of 400 ms, "soon"
            // is 133 ms, well within it, and "later" is 500 ms, safely past it.
            test::clickAfter(window.get(), onBarrier, second == "soon" ? interval / 3 : interval + 100);
        }
        // Exactly one opening shows that the second press did not reach the button beneath and
        // open another dialog.
        QCOMPARE(opened, 1);
        QVERIFY(layer);
        QCOMPARE(!layer->isFinished(), stays);
    }

    // Three dialogs in a row in the same window, each closed and its task run before the next: one
    // told to fill, one whose content is too tall, and one whose content is small.
    void fillHeightGivesTheWholeLimitAndTallContentScrolls()
    {
        auto window = test::makeWindow({900, 700});
        ModalOptions fill;
        fill.fillHeight = true;
        auto filled = showAppModal<int>(window.get(), [](ModalLayer&) { return new QLabel(QStringLiteral("x")); }, fill);
        QCOMPARE(ModalLayer::topmost(window.get())->panel()->height(), modalMaxHeight(700));
        ModalLayer::topmost(window.get())->closeWithoutValue();
        test::runTask(std::move(filled));

        // The content insists on 2000 in a window 700 high, yet the panel stops at the limit, so
        // the content must scroll inside it.
        auto tall = showAppModal<int>(window.get(), [](ModalLayer&) { return tallContent(2000); });
        ModalLayer* layer = ModalLayer::topmost(window.get());
        QCOMPARE(layer->panel()->height(), modalMaxHeight(700));
        layer->closeWithoutValue();
        test::runTask(std::move(tall));

        // Below the limit the panel takes exactly the content's height, 120, so it may add no
        // height of its own for padding or a header.
        auto small = showAppModal<int>(window.get(), [](ModalLayer&) { return tallContent(120); });
        layer = ModalLayer::topmost(window.get());
        QCOMPARE(layer->panel()->height(), 120);
        layer->closeWithoutValue();
        test::runTask(std::move(small));
    }

    void dialogFollowsItsWindowsSize()
    {
        auto window = test::makeWindow({1440, 800});
        auto task = showAppModal<int>(window.get(), [](ModalLayer&) { return new QLabel(QStringLiteral("x")); });
        ModalLayer* layer = ModalLayer::topmost(window.get());
        // 640 is the default width, and a window of 1440 leaves room for it.
        QCOMPARE(layer->panel()->width(), 640);
        window->resize(600, 800);
        // 600 - 80 = 520. The resize may reach the layer only through the event loop, so the new
        // width is waited for; the geometry can then be compared at once.
        QTRY_COMPARE(layer->panel()->width(), 520);
        QCOMPARE(layer->geometry(), window->rect());
        layer->closeWithoutValue();
        test::runTask(std::move(task));
    }

    // Everything but the confirm button counts as "no". A confirm task yields a plain bool, so a
    // dismissed dialog and a pressed cancel button cannot be told apart by the caller.
    void confirmAnswers_data()
    {
        QTest::addColumn<QString>("how");
        QTest::addColumn<bool>("expected");
        QTest::newRow("confirm button") << "confirm" << true;
        QTest::newRow("cancel button") << "cancel" << false;
        QTest::newRow("close box") << "closeBox" << false;
        QTest::newRow("click outside") << "outside" << false;
        QTest::newRow("escape") << "escape" << false;
    }

    void confirmAnswers()
    {
        QFETCH(QString, how);
        QFETCH(bool, expected);
        auto window = test::makeWindow();
        ConfirmOptions options;
        options.type = ConfirmType::danger;
        auto task = showAppConfirm(window.get(), QStringLiteral("Delete order #1042?"), QStringLiteral("Delete"),
                                   QStringLiteral("Cancel"), options);
        ModalLayer* layer = ModalLayer::topmost(window.get());
        QVERIFY(layer);
        // A confirm dialog has a width of its own, narrower than the default 640 of other modals.
        QCOMPARE(layer->panel()->width(), 460);
        // Each branch plays one way of answering. Escape goes to the widget that has the focus, as
        // a real key press would, and to the layer itself when nothing is focused.
        if (how == QLatin1String("confirm"))
            QTest::mouseClick(layer->findChild<QPushButton*>(QStringLiteral("confirmButton")), Qt::LeftButton);
        else if (how == QLatin1String("cancel"))
            QTest::mouseClick(layer->findChild<QPushButton*>(QStringLiteral("cancelButton")), Qt::LeftButton);
        else if (how == QLatin1String("closeBox"))
            QTest::mouseClick(layer->findChild<QWidget*>(QStringLiteral("confirmCloseBox")), Qt::LeftButton);
        else if (how == QLatin1String("outside"))
            clickOutsidePanel(layer);
        else
            QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : layer, Qt::Key_Escape);
        QCOMPARE(test::runTask(std::move(task)), expected);
        QTRY_VERIFY(!ModalLayer::topmost(window.get()));
    }

    void confirmShowsTitleMessageAndTypeButton()
    {
        auto window = test::makeWindow();
        // No options are given, so this covers the defaults: a translated title and the warning
        // type.
        auto task = showAppConfirm(window.get(), QStringLiteral("<b>not bold</b>"), QStringLiteral("Yes"),
                                   QStringLiteral("No"));
        ModalLayer* layer = ModalLayer::topmost(window.get());
        auto* title = layer->findChild<QLabel*>(QStringLiteral("confirmTitle"));
        QCOMPARE(title->text(), i18n::tr(QStringLiteral("common.confirm")));
        // Plain text keeps QLabel from guessing the format and drawing tags in a title as markup.
        QCOMPARE(title->textFormat(), Qt::PlainText);
        auto* confirm = layer->findChild<QPushButton*>(QStringLiteral("confirmButton"));
        QCOMPARE(confirm->text(), QStringLiteral("Yes"));
        // warning: the accent-filled button, no danger variant
        QVERIFY(!confirm->property("variant").isValid());
        // Closing the layer directly with no value must also come out as false, the same as
        // pressing cancel.
        layer->closeWithoutValue();
        QCOMPARE(test::runTask(std::move(task)), false);
    }

    void confirmTypeStyles()
    {
        // The accent colour belongs to the theme, so the theme is fixed before T::accent() is
        // compared.
        T::applyNamed(QStringLiteral("light"));
        QCOMPARE(confirmTypeColour(ConfirmType::danger), QColor(0xEF4444));
        QCOMPARE(confirmButtonColour(ConfirmType::danger), QColor(0xEF4444));
        // Warning is the type where the two functions part: its type colour is amber, while its
        // button keeps the accent. Danger has the same red for both.
        QCOMPARE(confirmTypeColour(ConfirmType::warning), QColor(0xF59E0B));
        QCOMPARE(confirmButtonColour(ConfirmType::warning), T::accent());
        QCOMPARE(confirmTypeColour(ConfirmType::info), T::accent());
        QCOMPARE(confirmButtonColour(ConfirmType::success), QColor(0x22C55E));
        QCOMPARE(confirmButtonColour(ConfirmType::error), QColor(0xEF4444));
    }

    void alertHasOneOkButtonAndCompletesOnClose()
    {
        auto window = test::makeWindow();
        AlertOptions options;
        options.type = ConfirmType::success;
        auto task = showAppAlert(window.get(), QStringLiteral("Saved"), options);
        ModalLayer* layer = ModalLayer::topmost(window.get());
        QVERIFY(!layer->findChild<QPushButton*>(QStringLiteral("cancelButton")));
        // The search goes through all descendants, so a second push button anywhere in the alert,
        // even one for closing it, would break the count.
        const QList<QPushButton*> buttons = layer->findChildren<QPushButton*>();
        QCOMPARE(buttons.size(), 1);
        QCOMPARE(buttons.first()->text(), i18n::tr(QStringLiteral("common.ok")));
        // The title falls back to the general information text even though the type is success;
        // the type does not choose the title.
        QCOMPARE(layer->findChild<QLabel*>(QStringLiteral("confirmTitle"))->text(), i18n::tr(QStringLiteral("common.info")));
        QTest::mouseClick(buttons.first(), Qt::LeftButton);
        // An alert has no answer to compare. Running the task to its end is itself the check that
        // OK completes it.
        test::runTask(std::move(task));
        QTRY_VERIFY(!ModalLayer::topmost(window.get()));
    }

    void dialogShellDividers()
    {
        DialogShell withoutFooter(QStringLiteral("Title"), new QLabel(QStringLiteral("body")));
        withoutFooter.show();
        int visible = 0;
        // QLabel derives from QFrame, so this list contains labels as well; the "divider" property
        // picks out the real dividers. isVisibleTo() ignores whether the window is on screen and
        // tells whether the divider itself was hidden.
        for (QFrame* frame : withoutFooter.findChildren<QFrame*>()) {
            if (frame->property("divider").toString() == QLatin1String("horizontal") && frame->isVisibleTo(&withoutFooter))
                ++visible;
        }
        QCOMPARE(visible, 1);

        // The empty third argument is the list of header actions and the fourth is the footer. The
        // footer brings the second divider with it.
        DialogShell withFooter(QStringLiteral("Title"), new QLabel(QStringLiteral("body")), {},
                               new QPushButton(QStringLiteral("Save")));
        withFooter.show();
        visible = 0;
        for (QFrame* frame : withFooter.findChildren<QFrame*>()) {
            if (frame->property("divider").toString() == QLatin1String("horizontal") && frame->isVisibleTo(&withFooter))
                ++visible;
        }
        QCOMPARE(visible, 2);
        QCOMPARE(withFooter.findChild<QLabel*>(QStringLiteral("dialogShellTitle"))->textFormat(), Qt::PlainText);
    }

    // A title too long for the header's line takes a second one; what goes past that, even in the
    // smaller font a title may take, ends in "…" (whole in the tool tip). A title kept to one line
    // (a record's name) is cut on it.
    void dialogShellTitleWrapsThenEndsInEllipsis_data()
    {
        QTest::addColumn<QString>("title");
        QTest::addColumn<int>("maxLines");
        QTest::addColumn<int>("lines");
        QTest::addColumn<bool>("cut");
        // Used in two rows with different line limits: with two lines allowed it is shown whole,
        // with one it is cut. Its length is thus tied to the shell width of 320 set in the test.
        const QString medium = QStringLiteral("Cancel the subscription of the company");
        QTest::newRow("short") << "Edit order" << 2 << 1 << false;
        QTest::newRow("wraps") << medium << 2 << 2 << false;
        QTest::newRow("long") << "Edit the order of a customer whose name is much longer than any header could hold, "
                                 "even with its words drawn in the smaller font that a long title is given"
                              << 2 << 2 << true;
        QTest::newRow("kept to one line") << medium << 1 << 1 << true;
    }
    void dialogShellTitleWrapsThenEndsInEllipsis()
    {
        QFETCH(QString, title);
        QFETCH(int, maxLines);
        QFETCH(int, lines);
        QFETCH(bool, cut);
        DialogShell shell(title, new QLabel(QStringLiteral("body")));
        // Set before the shell is shown, and the width is fixed too, so the title is laid out once
        // under known conditions. The wait for exposure below lets that layout happen before
        // anything is measured.
        shell.setTitleLines(maxLines);
        shell.resize(320, 200);
        shell.show();
        QVERIFY(QTest::qWaitForWindowExposed(&shell));
        auto* label = shell.findChild<ElidedLabel*>(QStringLiteral("dialogShellTitle"));
        QVERIFY(label);
        // The shell keeps the full title whatever the label shows.
        QCOMPARE(shell.title(), title);
        QCOMPARE(label->textFormat(), Qt::PlainText);
        // The label puts its line breaks into its text, so splitting at newlines gives the lines
        // as drawn.
        const QStringList shown = label->text().split(QLatin1Char('\n'));
        QCOMPARE(shown.size(), lines);
        QCOMPARE(label->isCut(), cut);
        QCOMPARE(shown.last().endsWith(QStringLiteral("…")), cut);
        // A long title may be drawn in a smaller font, so the lines are measured with the font
        // actually used; the label's nominal font could report a line as too wide.
        const QFontMetrics drawn(label->drawnFont());
        for (const QString& line : shown)
            QVERIFY(drawn.horizontalAdvance(line) <= label->contentsRect().width());
        QVERIFY(label->height() >= lines * drawn.lineSpacing());
        QCOMPARE(label->toolTip(), cut ? title : QString());
        // Wrapping replaces the space between two words by a newline, so joining with spaces must
        // give back the title.
        const QString joined = shown.join(QLatin1Char(' '));
        // When cut, the last character is the ellipsis, a single QChar. Without it the text must
        // be a beginning of the title: "Cancel the…" becomes "Cancel the", which shows that no
        // words were lost or altered before the cut.
        if (cut)
            QVERIFY(title.startsWith(joined.chopped(1)));
        else
            QCOMPARE(joined, title);
    }

    // The back button of a screen is an arrow on a page and a × in a dialog, where it asks the
    // dialog to close (the screen may refuse); on a page it hands the request on.
    void backButtonIsACloseButtonInADialog()
    {
        auto window = test::makeWindow();
        auto* page = new QWidget(window.get());
        auto* back = new BackButton(page);
        page->show();
        QVERIFY(!back->closesDialog());
        QSignalSpy backs(back, &BackButton::backRequested);
        QTest::mouseClick(back, Qt::LeftButton);
        QCOMPARE(backs.size(), 1);

        // Made before it is handed to the dialog, as most screens are.
        auto* screen = new SampleScreen;
        auto* hostedBack = new BackButton(screen);
        // The screen has no parent yet, so the button cannot know about the dialog. It must change
        // its mind when the screen moves into one, which the check after openFormRoute() confirms.
        QVERIFY(!hostedBack->closesDialog());
        auto task = openFormRoute<bool>(window.get(), screen);
        QVERIFY(ModalLayer::topmost(window.get()));
        QVERIFY(hostedBack->closesDialog());
        QCOMPARE(hostedBack->toolTip(), i18n::tr(QStringLiteral("common.close")));
        QSignalSpy hostedBacks(hostedBack, &BackButton::backRequested);
        // A refused close must leave the dialog open, and the same button must work once the
        // screen agrees.
        screen->refuseClose = true;
        QTest::mouseClick(hostedBack, Qt::LeftButton);
        QVERIFY2(!ModalLayer::topmost(window.get())->isFinished(), "a screen with unsaved input keeps its dialog open");
        screen->refuseClose = false;
        QTest::mouseClick(hostedBack, Qt::LeftButton);
        QCOMPARE(test::runTask(std::move(task)), std::nullopt);
        // Inside a dialog the button closes and does not also emit its signal, not even for the
        // refused click; otherwise a screen's page navigation would run as well.
        QCOMPARE(hostedBacks.size(), 0);
    }

    // The message's lines are 1.55 times the font size (14.5) apart, whatever the font's own
    // line spacing.
    void confirmMessageLineHeight()
    {
        auto window = test::makeWindow();
        // Opens a confirm dialog, measures its message at a width of 400 and closes it again. A
        // missing layer or label gives -1, which the caller checks, because QVERIFY returns
        // without a value and cannot stand in a lambda that returns int.
        auto heightOf = [&window](const QString& message) {
            auto task = showAppConfirm(window.get(), message, QStringLiteral("Yes"), QStringLiteral("No"));
            ModalLayer* layer = ModalLayer::topmost(window.get());
            QWidget* text = layer ? layer->findChild<QWidget*>(QStringLiteral("confirmMessage")) : nullptr;
            const int height = text ? text->heightForWidth(400) : -1;
            if (layer)
                layer->closeWithoutValue();
            test::runTask(std::move(task));
            return height;
        };
        const int one = heightOf(QStringLiteral("Delete this order?"));
        const int four = heightOf(QStringLiteral("Delete this order?\nIts items go too.\nPayments stay.\nThis cannot be undone."));
        QVERIFY(one > 0);
        // The second message has three lines more than the first, so the difference divided by
        // three is the distance between lines; whatever both heights share cancels out. The target
        // is 14.5 * 1.55 = 22.475, and the tolerance of 1 allows for heights being whole pixels.
        const qreal step = (four - one) / 3.0;
        QVERIFY2(std::abs(step - 14.5 * 1.55) <= 1.0, qPrintable(QString::number(step)));
    }

    // The shell's own close button takes the same path as the hosted back button: the screen is
    // asked first, and only its consent ends the task, with nullopt.
    void shellCloseButtonAsksTheScreen()
    {
        auto window = test::makeWindow();
        SampleScreen* screen = nullptr;
        auto task = openFormRoute<bool>(window.get(), [&screen](QWidget* host) {
            screen = new SampleScreen(host);
            screen->refuseClose = true;
            return screen;
        });
        auto* close = screen->shell->findChild<QToolButton*>(QStringLiteral("dialogShellClose"));
        QTest::mouseClick(close, Qt::LeftButton);
        QCoreApplication::processEvents();  // whatever the click queued has run
        ModalLayer* layer = ModalLayer::topmost(window.get());
        QVERIFY2(layer && !layer->isFinished(), "a screen with unsaved input keeps its dialog open");
        screen->refuseClose = false;
        // The same button is pressed again; an earlier refusal must not leave it or the dialog
        // stuck.
        QTest::mouseClick(close, Qt::LeftButton);
        QCOMPARE(test::runTask(std::move(task)), std::nullopt);
    }

    // A form shown in a dialog starts with the keyboard in its first field, not on the header's
    // close button or actions; the close button and the title share one line.
    void formStartsInItsFirstField()
    {
        auto window = test::makeWindow();
        QLineEdit* first = nullptr;
        // `first` is set by the factory, which has run by the time openFormRoute() returns. Only
        // then may the pointer be used.
        auto task = openFormRoute<bool>(window.get(), [&first](QWidget* host) {
            auto* screen = new QWidget(host);
            auto* column = new QVBoxLayout(screen);
            column->setContentsMargins(0, 0, 0, 0);
            auto* body = new QWidget;
            auto* fields = new QVBoxLayout(body);
            first = new QLineEdit(body);
            fields->addWidget(first);
            fields->addWidget(new QLineEdit(body));
            // The Save button goes into the header as an action and so competes with the fields
            // for the first focus.
            column->addWidget(new DialogShell(QStringLiteral("Edit order"), body, {new QPushButton(QStringLiteral("Save"))}));
            return screen;
        });
        ModalLayer* layer = ModalLayer::topmost(window.get());
        QVERIFY(layer);
        TRY_FOCUS(static_cast<QWidget*>(first));
        auto* close = layer->findChild<QWidget*>(QStringLiteral("dialogShellClose"));
        auto* title = layer->findChild<QWidget*>(QStringLiteral("dialogShellTitle"));
        QVERIFY(close && title);
        // The centres are compared in global coordinates because the two widgets may have
        // different parents and heights. A difference of 2 pixels is allowed for rounding.
        QVERIFY(std::abs(close->mapToGlobal(close->rect().center()).y() - title->mapToGlobal(title->rect().center()).y()) <= 2);
        layer->closeWithoutValue();
        QCOMPARE(test::runTask(std::move(task)), std::nullopt);
    }

    void formRouteIsNotClosedByAnOutsideClickUnlessAsked()
    {
        auto window = test::makeWindow();
        // Unlike showAppModal(), a form route ignores outside clicks by default, so a stray click
        // cannot discard what was typed. The second half turns dismissal on and expects the same
        // click to end the task.
        auto stays = openFormRoute<bool>(window.get(), new QLabel(QStringLiteral("form")));
        ModalLayer* layer = ModalLayer::topmost(window.get());
        clickOutsidePanel(layer);
        QVERIFY(!layer->isFinished());
        layer->closeWithoutValue();
        test::runTask(std::move(stays));

        FormRouteOptions options;
        options.isDismissible = true;
        auto goes = openFormRoute<bool>(window.get(), new QLabel(QStringLiteral("form")), options);
        clickOutsidePanel(ModalLayer::topmost(window.get()));
        QCOMPARE(test::runTask(std::move(goes)), std::nullopt);
    }

    void focusStaysInsideAndShortcutsBeneathWait()
    {
        auto window = test::makeWindow();
        auto* beneath = new QLineEdit(window.get());
        beneath->setObjectName(QStringLiteral("beneath"));
        beneath->show();
        // A QShortcut works by default for its whole window. The dialog is a child of that same
        // window, so Qt alone would still fire it; the layer has to hold it back.
        auto* shortcut = new QShortcut(QKeySequence(QStringLiteral("Ctrl+K")), window.get());
        QSignalSpy fired(shortcut, &QShortcut::activated);
        window->activateWindow();
        // Keyboard focus and shortcuts depend on the window being active, so nothing below is
        // meaningful before this.
        QVERIFY(QTest::qWaitForWindowActive(window.get()));
        beneath->setFocus();

        auto task = showAppModal<int>(window.get(), [](ModalLayer&) {
            auto* content = new QWidget;
            auto* column = new QVBoxLayout(content);
            column->addWidget(new QLineEdit);
            column->addWidget(new QLineEdit);
            return content;
        });
        ModalLayer* layer = ModalLayer::topmost(window.get());
        QVERIFY(layer->isAncestorOf(QApplication::focusWidget()));
        // Five steps are more than the two fields, so the focus has to wrap round at least once,
        // which is where it would most easily slip to the field beneath.
        for (int i = 0; i < 5; ++i) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            QVERIFY2(layer->isAncestorOf(QApplication::focusWidget()), "Tab left the dialog");
        }
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_K, Qt::ControlModifier);
        QCOMPARE(fired.count(), 0);

        layer->closeWithoutValue();
        test::runTask(std::move(task));
        TRY_FOCUS(beneath);  // focus returns where it was
        QTest::keyClick(beneath, Qt::Key_K, Qt::ControlModifier);
        // A count of exactly one shows both that the shortcut works again and that the press made
        // during the dialog was dropped, not delivered late.
        QCOMPARE(fired.count(), 1);
    }

    void closingTheWindowEndsTheDialogWithNothing()
    {
        auto window = test::makeWindow();
        auto task = showAppModal<int>(window.get(), [](ModalLayer&) { return new QLabel(QStringLiteral("x")); });
        // Destroys the window with the dialog still open. The task must complete by itself with
        // nullopt, so that code awaiting the answer is not left hanging.
        window.reset();
        QCOMPARE(test::runTask(std::move(task), 2000), std::nullopt);
    }

    void nestedDialogsStackAndUnwind()
    {
        auto window = test::makeWindow();
        auto outer = showAppModal<int>(window.get(), [](ModalLayer&) { return new QLabel(QStringLiteral("outer")); });
        ModalLayer* first = ModalLayer::topmost(window.get());
        // The owner passed is the first dialog's content, not the window, as when a screen inside
        // a dialog asks a question. The new layer must still be found as the topmost of the
        // window.
        auto inner = showAppConfirm(first->content(), QStringLiteral("Sure?"), QStringLiteral("Yes"), QStringLiteral("No"));
        ModalLayer* second = ModalLayer::topmost(window.get());
        QVERIFY(second != first);
        QTest::mouseClick(second->findChild<QPushButton*>(QStringLiteral("confirmButton")), Qt::LeftButton);
        QCOMPARE(test::runTask(std::move(inner)), true);
        // Once the inner layer is gone the outer one is topmost again, still open and able to give
        // its own value.
        QTRY_COMPARE(ModalLayer::topmost(window.get()), first);
        first->closeWith(3);
        QCOMPARE(test::runTask(std::move(outer)), std::optional<int>(3));
    }
};

QTEST_MAIN(DialogsTest)
#include "test_dialogs.moc"
