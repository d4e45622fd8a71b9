// A page keeps its place across a resize: the part scrolled to the top of a page's scroll area
// stays there while a narrower window lays the page out taller (its texts wrap onto more lines),
// and when the window is wide again, whether it is resized at once or step by step as a window
// manager does while the edge is dragged.

#include "app_fixture.h"

#include "widgets/ui_helpers.h"

#include <QLabel>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>
#include <QtTest>

using namespace orvo;

namespace {

// How far the top of `w` lies from the top of the view of `area`.
int fromTop(QScrollArea* area, QWidget* w)
{
    return w->mapTo(area->viewport(), QPoint(0, 0)).y();
}

// Lets the layouts the last change asked for run, and what they queued behind them.
void settle()
{
    for (int round = 0; round < 3; ++round) {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        QCoreApplication::processEvents();
    }
}

void resizeTo(QWidget& window, int width, int step)
{
    int w = window.width();
    while (w != width) {
        w = width < w ? std::max(width, w - step) : std::min(width, w + step);
        window.resize(w, window.height());
        QCoreApplication::processEvents();
    }
    settle();
}

}  // namespace

class ScrollPlaceTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init() { test::resetApp(); }

    void keepsTheWidgetAtTheTop_data()
    {
        QTest::addColumn<int>("step");
        QTest::addColumn<int>("target");  // the block scrolled to the top, or a point inside it
        QTest::addColumn<int>("into");
        QTest::newRow("at once, a block at the top") << 800 << 3 << 0;
        QTest::newRow("step by step, a block at the top") << 40 << 3 << 0;
        QTest::newRow("step by step, inside a block") << 40 << 4 << 30;
    }
    void keepsTheWidgetAtTheTop()
    {
        QFETCH(int, step);
        QFETCH(int, target);
        QFETCH(int, into);
        QWidget window;
        window.resize(1400, 500);
        auto* outer = new QVBoxLayout(&window);
        outer->setContentsMargins(0, 0, 0, 0);
        auto* content = new QWidget;
        auto* column = new QVBoxLayout(content);
        QList<QWidget*> blocks;
        for (int i = 0; i < 8; ++i) {
            // Texts that wrap onto more lines in a narrow window, each above the next.
            auto* text = new QLabel(QString(QStringLiteral("A line of words that wraps %1. ")).arg(i).repeated(12));
            text->setWordWrap(true);
            column->addWidget(text);
            auto* block = new QWidget;
            block->setObjectName(QStringLiteral("block%1").arg(i));
            block->setFixedHeight(120);
            column->addWidget(block);
            blocks << block;
        }
        QScrollArea* area = ui::plainScrollArea(content, &window);
        outer->addWidget(area);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        settle();
        QWidget* block = blocks.at(target);
        area->verticalScrollBar()->setValue(block->mapTo(content, QPoint(0, 0)).y() + into);
        settle();
        QCOMPARE(fromTop(area, block), -into);
        const int wideTop = block->mapTo(content, QPoint(0, 0)).y();

        resizeTo(window, 600, step);
        QVERIFY(block->mapTo(content, QPoint(0, 0)).y() > wideTop);  // the texts above wrapped
        QCOMPARE(fromTop(area, block), -into);
        resizeTo(window, 1400, step);
        QCOMPARE(fromTop(area, block), -into);
    }

    // At the top of the page the page stays at its top, and a scroll of the user's own is the
    // new place.
    void theTopAndTheUsersScroll()
    {
        QWidget window;
        window.resize(1400, 400);
        auto* outer = new QVBoxLayout(&window);
        auto* content = new QWidget;
        auto* column = new QVBoxLayout(content);
        auto* text = new QLabel(QStringLiteral("Words that wrap onto more lines. ").repeated(60));
        text->setWordWrap(true);
        column->addWidget(text);
        auto* low = new QWidget;
        low->setFixedHeight(900);
        column->addWidget(low);
        QScrollArea* area = ui::plainScrollArea(content, &window);
        outer->addWidget(area);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        resizeTo(window, 600, 50);
        QCOMPARE(area->verticalScrollBar()->value(), 0);
        area->verticalScrollBar()->setValue(low->y() + 10);
        resizeTo(window, 1400, 50);
        QCOMPARE(fromTop(area, low), -10);
    }

    // A part scrolled to the top that is then moved out of the page (a page that moves a pane
    // into a dialog or another holder) is no place to go back to: the resize goes on without it.
    void aPartMovedOutOfThePage()
    {
        QWidget window;
        window.resize(1400, 400);
        auto* outer = new QVBoxLayout(&window);
        auto* content = new QWidget;
        auto* column = new QVBoxLayout(content);
        column->addWidget(new QLabel(QStringLiteral("Words that wrap onto more lines. ").repeated(60)));
        auto* moved = new QWidget;
        moved->setFixedHeight(900);
        column->addWidget(moved);
        QScrollArea* area = ui::plainScrollArea(content, &window);
        outer->addWidget(area);
        QWidget elsewhere;
        elsewhere.resize(300, 300);
        elsewhere.show();
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        area->verticalScrollBar()->setValue(moved->y() + 10);
        settle();
        moved->setParent(&elsewhere);
        moved->show();
        resizeTo(window, 600, 50);
        QVERIFY(moved->parentWidget() == &elsewhere);
        QVERIFY(area->verticalScrollBar()->value() <= area->verticalScrollBar()->maximum());
    }
};

QTEST_MAIN(ScrollPlaceTest)
#include "test_scroll_place.moc"
