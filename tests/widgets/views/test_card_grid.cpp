// The card grid: columns by width, cards made only near the viewport, the keyboard's card moved
// by the arrows and opened by Enter or a click, and the place kept when the same cards come again.

#include "app_fixture.h"

#include "widgets/views/card_grid.h"

#include <QLabel>
#include <QPushButton>
#include <QScrollBar>
#include <QSignalSpy>
#include <QVBoxLayout>
#include <QtTest>

#include <memory>

using namespace orvo;

namespace {

// Cards showing their record's id, some with a button of their own.
CardGrid::Builder cards(const QStringList& ids)
{
    return [ids](int index, QWidget* parent) -> QWidget* {
        auto* card = new QWidget(parent);
        card->setObjectName(QStringLiteral("card-") + ids.at(index));
        auto* column = new QVBoxLayout(card);
        column->addWidget(new QLabel(ids.at(index), card));
        auto* remove = new QPushButton(QStringLiteral("Remove"), card);
        remove->setObjectName(QStringLiteral("remove"));
        remove->setFocusPolicy(Qt::NoFocus);
        column->addWidget(remove);
        return card;
    };
}

QStringList ids(int count, int from = 0)
{
    QStringList list;
    for (int i = from; i < from + count; ++i)
        list.append(QStringLiteral("id-%1").arg(i));
    return list;
}

CardGridOptions fixedHeight(int height = 120)
{
    CardGridOptions options;
    options.cardHeight = height;
    return options;
}

}  // namespace

class CardGridTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void init() { test::resetApp(); }

    // As many columns as cards of the least width fit (margins of 3 and gaps of 12 aside), one
    // card across when even one does not fit; the cards share the width.
    void columnsByWidth_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("maxColumns");
        QTest::addColumn<int>("columns");
        QTest::newRow("narrower than one card") << 200 << 0 << 1;
        QTest::newRow("narrowest window") << 360 << 0 << 1;
        QTest::newRow("one pixel short of two") << 457 << 0 << 1;
        QTest::newRow("two exactly") << 458 << 0 << 2;
        QTest::newRow("medium") << 1000 << 0 << 4;
        QTest::newRow("wide") << 1440 << 0 << 6;
        QTest::newRow("wide, at most three") << 1440 << 3 << 3;
    }

    void columnsByWidth()
    {
        QFETCH(int, width);
        QFETCH(int, maxColumns);
        QFETCH(int, columns);
        CardGridOptions options = fixedHeight(80);
        options.maxColumns = maxColumns;
        QCOMPARE(CardGrid::columnsFor(width - 6, options), columns);

        CardGrid grid(options);
        grid.setCards(8, cards(ids(8)));
        grid.resize(width, 900);  // tall enough for no scroll bar
        grid.show();
        QVERIFY(QTest::qWaitForWindowExposed(&grid));
        QCOMPARE(grid.columnCount(), columns);
        const int cardWidth = grid.cardSize().width();
        QCOMPARE(cardWidth, (width - 6 - (columns - 1) * 12) / columns);
        if (columns > 1)
            QVERIFY(cardWidth >= options.minCardWidth);
        // The row is full and fits: the last card of the first row ends inside the grid.
        QWidget* last = grid.cardView(columns - 1);
        QVERIFY(last);
        QCOMPARE(last->y(), grid.cardView(0)->y());
        QVERIFY(last->geometry().right() < width);
        QVERIFY(grid.cardView(columns)->y() > last->y());
    }

    // Without a height of their own the cards get the one their content asks for: nothing in
    // them is squeezed, and a row is one height.
    void cardsAreAsTallAsTheirContent()
    {
        CardGrid grid;
        grid.setCards(4, cards(ids(4)));
        grid.resize(600, 600);
        grid.show();
        QVERIFY(QTest::qWaitForWindowExposed(&grid));
        QCOMPARE(grid.columnCount(), 2);
        for (int i = 0; i < 4; ++i) {
            QWidget* card = grid.cardView(i);
            QVERIFY(card);
            QCOMPARE(card->height(), grid.cardSize().height());
            QVERIFY(card->height() >= card->minimumSizeHint().height());
            QVERIFY(card->findChild<QPushButton*>()->geometry().bottom() < card->height());
        }
    }

    // A grid as high as its cards takes the tallest card's height: a later card whose text wraps
    // to more lines than the first card's is not cut.
    void fittedGridTakesTheTallestCard()
    {
        const QStringList texts{QStringLiteral("Short"), QStringLiteral("Short too"),
                                QStringLiteral("A description long enough to wrap onto several lines at this width")};
        CardGridOptions options;
        options.columnsRule = [](int) { return 1; };
        options.fitHeight = true;
        QWidget page;
        auto* column = new QVBoxLayout(&page);
        auto* grid = new CardGrid(options, &page);
        column->addWidget(grid);
        column->addStretch(1);
        grid->setCards(int(texts.size()), [texts](int index, QWidget* parent) -> QWidget* {
            auto* card = new QWidget(parent);
            auto* lines = new QVBoxLayout(card);
            auto* label = new QLabel(texts.at(index), card);
            label->setObjectName(QStringLiteral("text"));
            label->setWordWrap(true);
            lines->addWidget(label);
            return card;
        });
        page.resize(200, 800);
        page.show();
        QVERIFY(QTest::qWaitForWindowExposed(&page));
        QWidget* tall = grid->cardView(2);
        QVERIFY(tall);
        auto* label = tall->findChild<QLabel*>(QStringLiteral("text"));
        QVERIFY(label->heightForWidth(label->width()) > 2 * label->fontMetrics().lineSpacing());
        QVERIFY(label->height() >= label->heightForWidth(label->width()));
        QCOMPARE(grid->cardView(0)->height(), tall->height());
        QCOMPARE(grid->height(), grid->cardView(2)->geometry().bottom() + 1 + options.margins.bottom());
    }

    // Cards replaced while a button in one holds the keyboard (a reload after a delete): the
    // keyboard stays in the grid, and no card is made from the old builder, whose rows are gone.
    void replacedWhileACardHoldsTheFocus()
    {
        auto rows = std::make_shared<QStringList>(ids(60));
        int madeAfterGone = 0;
        bool gone = false;
        const auto builder = [rows, &madeAfterGone, &gone](int index, QWidget* parent) -> QWidget* {
            if (gone)
                ++madeAfterGone;
            auto* card = new QWidget(parent);
            auto* column = new QVBoxLayout(card);
            auto* button = new QPushButton(index < rows->size() ? rows->at(index) : QString(), card);
            button->setObjectName(QStringLiteral("cardButton"));
            column->addWidget(button);
            return card;
        };
        QWidget window;
        auto* column = new QVBoxLayout(&window);
        auto* before = new QPushButton(QStringLiteral("Before"), &window);
        auto* grid = new CardGrid(fixedHeight(80), &window);
        auto* after = new QPushButton(QStringLiteral("After"), &window);
        column->addWidget(before);
        column->addWidget(grid, 1);
        column->addWidget(after);
        grid->setCards(int(rows->size()), builder);
        window.resize(500, 500);
        window.show();
        QVERIFY(QTest::qWaitForWindowActive(&window));
        // A card made below the view, its button holding the keyboard.
        QWidget* below = nullptr;
        for (int i = 0; i < grid->count() && !below; ++i)
            if (QWidget* card = grid->cardView(i); card && card->y() > grid->viewport()->height())
                below = card;
        QVERIFY(below);
        below->findChild<QPushButton*>()->setFocus(Qt::OtherFocusReason);
        QTRY_VERIFY(below->isAncestorOf(QApplication::focusWidget()));

        gone = true;
        rows->clear();
        grid->setCards(3, cards(ids(3, 100)));
        QCOMPARE(madeAfterGone, 0);
        TRY_FOCUS(static_cast<QWidget*>(grid));
        QTRY_VERIFY(grid->cardView(0));
        QCOMPARE(grid->cardView(0)->objectName(), QStringLiteral("card-id-100"));
    }

    // Of a thousand cards only those near the viewport exist; scrolling makes the ones it
    // reaches and lets the far ones go.
    void cardsAreMadeNearTheViewport()
    {
        CardGrid grid(fixedHeight());
        grid.setCards(1000, cards(ids(1000)));
        grid.resize(1000, 600);
        grid.show();
        QVERIFY(QTest::qWaitForWindowExposed(&grid));
        QCOMPARE(grid.columnCount(), 4);
        QVERIFY(grid.cardView(0));
        QVERIFY2(grid.builtCount() <= 4 * 20, qPrintable(QString::number(grid.builtCount())));
        QCOMPARE(grid.cardView(999), nullptr);

        grid.verticalScrollBar()->setValue(grid.verticalScrollBar()->maximum());
        QVERIFY(grid.cardView(999));
        QCOMPARE(grid.cardView(999)->objectName(), QStringLiteral("card-id-999"));
        QCOMPARE(grid.cardView(0), nullptr);
        QVERIFY(grid.builtCount() <= 4 * 20);
        QVERIFY(grid.cardView(999)->isVisible());
    }

    // From the first card: the arrows move along the cards and by rows (a row down from a column
    // the short last row lacks goes to the last card), Home and End to the ends; Enter opens.
    void keysMoveTheKeyboardsCard_data()
    {
        QTest::addColumn<QList<int>>("keys");
        QTest::addColumn<int>("card");
        QTest::newRow("start") << QList<int>{} << 0;
        QTest::newRow("right") << QList<int>{Qt::Key_Right} << 1;
        QTest::newRow("right into the next row") << QList<int>{Qt::Key_Right, Qt::Key_Right, Qt::Key_Right, Qt::Key_Right} << 4;
        QTest::newRow("left at the first") << QList<int>{Qt::Key_Left} << 0;
        QTest::newRow("up at the top") << QList<int>{Qt::Key_Up} << 0;
        QTest::newRow("down keeps the column") << QList<int>{Qt::Key_Right, Qt::Key_Down, Qt::Key_Down} << 9;
        QTest::newRow("down at the bottom") << QList<int>{Qt::Key_Down, Qt::Key_Down, Qt::Key_Down} << 8;
        QTest::newRow("down under the short row") << QList<int>{Qt::Key_End, Qt::Key_Up, Qt::Key_Right, Qt::Key_Right, Qt::Key_Down} << 9;
        QTest::newRow("end") << QList<int>{Qt::Key_End} << 9;
        QTest::newRow("end, home") << QList<int>{Qt::Key_End, Qt::Key_Home} << 0;
        QTest::newRow("end, up") << QList<int>{Qt::Key_End, Qt::Key_Up} << 5;
        QTest::newRow("page down") << QList<int>{Qt::Key_Right, Qt::Key_PageDown} << 9;
    }

    void keysMoveTheKeyboardsCard()
    {
        QFETCH(QList<int>, keys);
        QFETCH(int, card);
        auto window = test::makeWindow({1000, 600});
        auto* grid = new CardGrid(fixedHeight(), window.get());
        grid->setGeometry(window->rect());
        grid->setCards(10, cards(ids(10)));  // rows of 4, 4 and 2
        grid->show();
        QVERIFY(QTest::qWaitForWindowActive(window.get()));
        QCOMPARE(grid->columnCount(), 4);
        QSignalSpy opened(grid, &CardGrid::cardActivated);
        grid->setFocus(Qt::TabFocusReason);
        QTRY_VERIFY(grid->hasFocus());
        for (int key : keys)
            QTest::keyClick(grid, Qt::Key(key));
        QCOMPARE(grid->focusIndex(), card);
        // The ring stands around the keyboard's card.
        QVERIFY(grid->keyRing()->isVisible());
        QVERIFY(grid->keyRing()->geometry().contains(grid->cardView(card)->geometry()));
        QVERIFY(opened.isEmpty());
        QTest::keyClick(grid, Qt::Key_Return);
        QCOMPARE(opened.size(), 1);
        QCOMPARE(opened.first().first().toInt(), card);
        grid->clearFocus();
        QTRY_VERIFY(!grid->keyRing()->isVisible());
    }

    // A click on a card opens it and makes it the keyboard's card; its own button only does its
    // own work.
    void clicksOpenCards()
    {
        auto window = test::makeWindow({1000, 600});
        auto* grid = new CardGrid(fixedHeight(), window.get());
        grid->setGeometry(window->rect());
        grid->setCards(10, cards(ids(10)));
        grid->show();
        QVERIFY(QTest::qWaitForWindowActive(window.get()));
        QSignalSpy opened(grid, &CardGrid::cardActivated);
        QWidget* card = grid->cardView(6);
        QTest::mouseClick(card->findChild<QLabel*>(), Qt::LeftButton);
        QCOMPARE(opened.size(), 1);
        QCOMPARE(opened.first().first().toInt(), 6);
        QCOMPARE(grid->focusIndex(), 6);
        QVERIFY(grid->hasFocus());

        auto* remove = grid->cardView(2)->findChild<QPushButton*>(QStringLiteral("remove"));
        QSignalSpy pressed(remove, &QPushButton::clicked);
        QTest::mouseClick(remove, Qt::LeftButton);
        QCOMPARE(pressed.size(), 1);
        QCOMPARE(opened.size(), 1);
    }

    // The same cards again (a refresh, one card gone above) keep the card at the top and the
    // keyboard's card; another list starts at its top.
    void replacedCardsKeepThePlace_data()
    {
        QTest::addColumn<QStringList>("next");
        QTest::addColumn<bool>("kept");
        QTest::addColumn<int>("focus");
        QTest::newRow("the same cards") << ids(400) << true << 150;
        QTest::newRow("one card gone above") << ids(399, 1) << true << 149;
        QTest::newRow("another list") << ids(50, 1000) << false << 0;
    }

    void replacedCardsKeepThePlace()
    {
        QFETCH(QStringList, next);
        QFETCH(bool, kept);
        QFETCH(int, focus);
        auto window = test::makeWindow({1000, 600});
        auto* grid = new CardGrid(fixedHeight(), window.get());
        grid->setGeometry(window->rect());
        const QStringList first = ids(400);
        grid->setCards(int(first.size()), cards(first), [first](int index) { return first.at(index); });
        grid->show();
        QVERIFY(QTest::qWaitForWindowActive(window.get()));
        grid->setFocus(Qt::TabFocusReason);
        grid->setFocusIndex(150);
        grid->verticalScrollBar()->setValue(grid->verticalScrollBar()->value() + 40);  // cut through a row
        const int value = grid->verticalScrollBar()->value();
        QVERIFY(value > 1000);
        const QWidget* top = grid->cardView(grid->firstVisibleCard());
        QVERIFY(top);
        const QString topName = top->objectName();
        const int topAt = top->y() - value;

        grid->setCards(int(next.size()), cards(next), [next](int index) { return next.at(index); });
        QCOMPARE(grid->focusIndex(), focus);
        QVERIFY(grid->hasFocus());
        if (kept) {
            const int now = grid->verticalScrollBar()->value();
            const int index = int(next.indexOf(topName.mid(5)));
            QVERIFY(grid->cardView(index));
            QCOMPARE(grid->cardView(index)->y() - now, topAt);
            QCOMPARE(grid->cardView(focus)->objectName(), QStringLiteral("card-id-150"));
        } else {
            QCOMPARE(grid->verticalScrollBar()->value(), 0);
        }
    }
};

QTEST_MAIN(CardGridTest)
#include "test_card_grid.moc"
