// The snack bar of a window: it outlives the page that raised it, lasts its duration, and a new
// message replaces the old one.

#include "app_fixture.h"
#include "task_runner.h"

#include "theme/theme.h"
#include "widgets/dialogs/modal_layer.h"
#include "widgets/dialogs/modal_routes.h"
#include "widgets/views/snack_bar.h"

#include <QLabel>
#include <QPushButton>
#include <QToolButton>
#include <QtTest>

using namespace orvo;

// Each slot builds its own window, raises messages through showSnackBar and reads the result from
// the window's SnackBarHost. The host's child widgets are found by object name, so renaming them
// breaks these lookups.
class SnackBarTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Qt Test calls this before every test slot, so no test inherits app state or theme from the
    // one before.
    void init()
    {
        test::resetApp();
        applyAppTheme(QStringLiteral("light"), false);
    }

    void outlivesThePageThatRaisedIt()
    {
        auto window = test::makeWindow({900, 600});
        auto* page = new QWidget(window.get());
        page->show();
        SnackBarOptions options;
        // Short enough to expire well inside the 2000 ms wait at the end, long enough for the
        // checks in between to see the bar.
        options.durationMs = 400;
        showSnackBar(page, QStringLiteral("Saved"), options);
        // The page dies before the host is looked up, so the bar and its text must belong to the
        // window.
        delete page;
        SnackBarHost* host = SnackBarHost::of(window.get());
        QVERIFY(host->isShowing());
        QCOMPARE(host->findChild<QLabel*>(QStringLiteral("snackBarText"))->text(), QStringLiteral("Saved"));
        // Bottom centre of the window.
        QCOMPARE(host->x() + host->width() / 2, window->width() / 2);
        // QRect::bottom() is top + height - 1, hence the extra 1: in a window 600 high with a 24
        // pixel margin, the last row is 575.
        QCOMPARE(host->geometry().bottom(), window->height() - 24 - 1);
        QTRY_VERIFY_WITH_TIMEOUT(!host->isShowing(), 2000);
    }

    void aNewMessageReplacesTheShownOne()
    {
        auto window = test::makeWindow();
        showSnackBar(window.get(), QStringLiteral("First"));
        SnackBarHost* host = SnackBarHost::of(window.get());
        SnackBarOptions options;
        options.durationMs = 10000;
        showSnackBar(window.get(), QStringLiteral("Second"), options);
        // The host fetched before the second call must be the one still in use, since its text is
        // read next.
        QCOMPARE(window->findChildren<SnackBarHost*>().size(), 1);
        QCOMPARE(host->text(), QStringLiteral("Second"));
        // The countdown must come from the second message: of its 10000 ms, more than 4000 remain
        // even if the run stalls for several seconds.
        QVERIFY(host->remainingMs() > 4000);
    }

    void showsAboveAnOpenDialogAndFromInsideIt()
    {
        auto window = test::makeWindow();
        QLabel* content = nullptr;
        // The builder must have run by the time showAppModal returns, because content is used on
        // the next line and would otherwise still be null.
        auto task = showAppModal<int>(window.get(), [&content](ModalLayer&) { return content = new QLabel(QStringLiteral("form")); });
        showSnackBar(content, QStringLiteral("Cannot reach server: timeout"));
        SnackBarHost* host = SnackBarHost::of(window.get());
        QCOMPARE(host->parentWidget(), window.get());
        // Qt paints later siblings above earlier ones, so the last child is the topmost. The check
        // retries because the order may settle only once events run.
        QTRY_COMPARE(window->children().last(), host);  // on top of the dialog layer
        ModalLayer::topmost(window.get())->closeWithoutValue();
        test::runTask(std::move(task));
        QVERIFY(host->isShowing());
    }

    void actionRunsAndCloses()
    {
        auto window = test::makeWindow();
        int ran = 0;
        SnackBarOptions options;
        options.actionLabel = QStringLiteral("Undo");
        options.onAction = [&ran] { ++ran; };
        showSnackBar(window.get(), QStringLiteral("Deleted"), options);
        SnackBarHost* host = SnackBarHost::of(window.get());
        QTest::mouseClick(host->findChild<QPushButton*>(QStringLiteral("snackBarAction")), Qt::LeftButton);
        // Checked without waiting, so the click has to run the callback synchronously, and exactly
        // once.
        QCOMPARE(ran, 1);
        QVERIFY(!host->isShowing());
    }

    // A message that stays until closed can be closed without running its action.
    void closeButtonDismisses()
    {
        auto window = test::makeWindow();
        int ran = 0;
        SnackBarOptions options;
        // Zero means no timeout, which is why remainingMs() is expected to be 0 while the bar is
        // still showing.
        options.durationMs = 0;
        options.actionLabel = QStringLiteral("Open");
        options.onAction = [&ran] { ++ran; };
        options.showCloseButton = true;
        showSnackBar(window.get(), QStringLiteral("New message"), options);
        SnackBarHost* host = SnackBarHost::of(window.get());
        auto* close = host->findChild<QToolButton*>(QStringLiteral("snackBarClose"));
        QVERIFY(close && close->isVisible());
        QCOMPARE(host->remainingMs(), 0);
        QTest::mouseClick(close, Qt::LeftButton);
        QVERIFY(!host->isShowing());
        QCOMPARE(ran, 0);
        // Without the option there is none.
        showSnackBar(window.get(), QStringLiteral("Saved"));
        // The pointer from the first message is reused, so the button must be hidden between
        // messages, not deleted.
        QVERIFY(!close->isVisible());
    }

    void longTextsAreCutToTwoLines()
    {
        QFont font;
        // 400 characters hold 44 runs of nine, each turned into two words, with "xxxx" left over:
        // 444 characters with spaces to wrap at.
        const QString text = QString(400, QLatin1Char('x')).replace(QRegularExpression(QStringLiteral("x{9}")), QStringLiteral("word word "));
        const QString cut = elideToLines(text, font, 200, 2);
        QCOMPARE(cut.count(QLatin1Char('\n')), 1);
        QVERIFY(cut.endsWith(QStringLiteral("…")));
        // The width limit covers the last line with its ellipsis included.
        for (const QString& line : cut.split(QLatin1Char('\n')))
            QVERIFY(QFontMetrics(font).horizontalAdvance(line) <= 200);
        // Text that already fits comes back unchanged, with no ellipsis or line break.
        QCOMPARE(elideToLines(QStringLiteral("short"), font, 200, 2), QStringLiteral("short"));
    }
};

QTEST_MAIN(SnackBarTest)
#include "test_snack_bar.moc"
