// The wrapping layout of tags and chips: items stay in order, wrap when the width runs out,
// keep their spacing, never overlap, the height follows the width, a line can centre its items
// vertically, and an item that wraps its text is as high as its lines at the width it gets.

#include "app_fixture.h"

#include "widgets/views/flow_layout.h"
#include "widgets/views/wrap_button.h"

#include <QLabel>
#include <QPushButton>
#include <QtTest>

using namespace orvo;

namespace {

// A fixed-size item.
QWidget* box(QWidget* parent, int width, int height = 20)
{
    auto* w = new QWidget(parent);
    w->setFixedSize(width, height);
    return w;
}

}  // namespace

class FlowLayoutTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init() { test::resetApp(); }

    void wrapsInOrder_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<QList<int>>("rows");  // the row of each item
        QTest::addColumn<int>("height");
        // Items 50, 60, 40, 100 wide, 6 apart.
        QTest::newRow("all on one line") << 400 << QList<int>{0, 0, 0, 0} << 20;
        QTest::newRow("exactly fits three") << 162 << QList<int>{0, 0, 0, 1} << 46;
        QTest::newRow("one short of three") << 161 << QList<int>{0, 0, 1, 1} << 46;
        QTest::newRow("one a line") << 60 << QList<int>{0, 1, 2, 3} << 98;
        QTest::newRow("narrower than an item") << 30 << QList<int>{0, 1, 2, 3} << 98;
    }

    void wrapsInOrder()
    {
        QFETCH(int, width);
        QFETCH(QList<int>, rows);
        QFETCH(int, height);
        QWidget host;
        auto* flow = new FlowLayout(&host, 6, 6);
        QList<QWidget*> items;
        for (int w : {50, 60, 40, 100}) {
            items.append(box(&host, w));
            flow->addWidget(items.last());
        }
        QCOMPARE(flow->heightForWidth(width), height);
        flow->setGeometry(QRect(0, 0, width, height));
        for (int i = 0; i < items.size(); ++i) {
            const QRect r = items[i]->geometry();
            QCOMPARE(r.y(), rows[i] * 26);
            QVERIFY(r.left() >= 0);
            QVERIFY2(r.right() < width || r.left() == 0, "only an item alone on its line may stick out");
            if (i > 0 && rows[i] == rows[i - 1])
                QCOMPARE(r.left(), items[i - 1]->geometry().right() + 1 + 6);
            if (i > 0 && rows[i] != rows[i - 1])
                QCOMPARE(r.left(), 0);
        }
    }

    // Items of different heights: at the top of their line by default, in its middle when
    // asked; a line's height is that of its tallest item either way.
    void verticalPlaceInALine_data()
    {
        QTest::addColumn<bool>("middle");
        QTest::addColumn<QList<int>>("tops");
        QTest::newRow("top") << false << QList<int>{0, 0, 46};
        QTest::newRow("middle") << true << QList<int>{10, 0, 46};
    }
    void verticalPlaceInALine()
    {
        QFETCH(bool, middle);
        QFETCH(QList<int>, tops);
        QWidget host;
        auto* flow = new FlowLayout(&host, 6, 6);
        flow->setAlignment(Qt::AlignRight | (middle ? Qt::AlignVCenter : Qt::Alignment()));
        const QList<QWidget*> items{box(&host, 50, 20), box(&host, 60, 40), box(&host, 100, 20)};
        for (QWidget* w : items)
            flow->addWidget(w);
        QCOMPARE(flow->heightForWidth(120), 66);
        flow->setGeometry(QRect(0, 0, 120, 66));
        for (int i = 0; i < items.size(); ++i)
            QCOMPARE(items[i]->geometry().top(), tops[i]);
        QCOMPARE(items[1]->geometry().right(), 119);  // the line keeps to the right edge
    }

    void hiddenItemsTakeNoRoom()
    {
        QWidget host;
        auto* flow = new FlowLayout(&host, 6, 6);
        QWidget* first = box(&host, 50);
        QWidget* hidden = box(&host, 200);
        QWidget* last = box(&host, 50);
        for (QWidget* w : {first, hidden, last})
            flow->addWidget(w);
        hidden->hide();
        QCOMPARE(flow->heightForWidth(120), 20);
        QCOMPARE(flow->sizeHint(), QSize(106, 20));
        flow->setGeometry(QRect(0, 0, 120, 20));
        QCOMPARE(last->geometry().topLeft(), QPoint(56, 0));
    }

    // An item that wraps its text and is wider than a line gets the line's width and the height
    // of its text wrapped at that width, and the items after it go under it.
    void wrappingItemWiderThanTheLine()
    {
        QWidget host;
        auto* flow = new FlowLayout(&host, 6, 6);
        auto* label = new QLabel(QStringLiteral("a long label that wraps onto several lines in a narrow row"), &host);
        label->setWordWrap(true);
        QWidget* after = box(&host, 50);
        flow->addWidget(label);
        flow->addWidget(after);
        const int width = 120;
        const int wrapped = label->heightForWidth(width);
        QVERIFY(wrapped > label->sizeHint().height());
        QCOMPARE(flow->heightForWidth(width), wrapped + 6 + 20);
        flow->setGeometry(QRect(0, 0, width, wrapped + 26));
        QCOMPARE(label->geometry(), QRect(0, 0, width, wrapped));
        QCOMPARE(after->geometry().topLeft(), QPoint(0, wrapped + 6));
    }

    // With room enough, a button that could wrap its label stands on one line, as high as a plain
    // button with that label (not as high as its narrowest, wrapped form).
    void wrapButtonWithRoomIsOneLineHigh()
    {
        QWidget host;
        auto* flow = new FlowLayout(&host, 6, 6);
        const QString text = QStringLiteral("Mark as completed today");
        auto* button = new WrapButton(text, &host);
        flow->addWidget(button);
        QVERIFY(button->minimumSizeHint().height() > QPushButton(text).sizeHint().height());
        const int width = button->sizeHint().width() + 40;
        flow->setGeometry(QRect(0, 0, width, flow->heightForWidth(width)));
        QCOMPARE(button->size(), QSize(button->sizeHint().width(), QPushButton(text).sizeHint().height()));
    }
};

QTEST_MAIN(FlowLayoutTest)
#include "test_flow_layout.moc"
