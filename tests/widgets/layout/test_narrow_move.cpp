// A row's pill moves under its texts while the row is narrower than its wide form needs, and
// back when it is wide again; in either form the row fits its width. The rows of one list move
// their pills together.

#include "app_fixture.h"

#include "widgets/layout/narrow_move.h"
#include "widgets/views/pill.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>
#include <QtTest>

using namespace orvo;

class NarrowMoveTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init() { test::resetApp(); }

    void movesThePillWithTheWidth_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<bool>("narrow");
        // The wide row needs 40 + 8 + 0 (the title gives way) + 8 + the pill; plus the text room.
        QTest::newRow("wide") << 800 << false;
        QTest::newRow("narrow") << 160 << true;
    }

    void movesThePillWithTheWidth()
    {
        QFETCH(int, width);
        QFETCH(bool, narrow);
        QWidget holder;
        auto* outer = new QVBoxLayout(&holder);
        outer->setContentsMargins(0, 0, 0, 0);
        auto* row = new QWidget(&holder);
        outer->addWidget(row);
        auto* line = new QHBoxLayout(row);
        line->setContentsMargins(0, 0, 0, 0);
        line->setSpacing(8);
        auto* lead = new QWidget(row);
        lead->setFixedSize(40, 20);
        line->addWidget(lead);
        auto* texts = new QVBoxLayout;
        auto* title = new QLabel(QStringLiteral("A title"), row);
        title->setMinimumWidth(0);
        title->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
        texts->addWidget(title);
        line->addLayout(texts, 1);
        auto* pill = new Pill(QStringLiteral("Partly paid"), Token::accent, true, row);
        line->addWidget(pill, 0, Qt::AlignVCenter);
        const int wideLeast = 40 + 8 + 8 + pill->sizeHint().width();
        QVERIFY(160 < wideLeast + NarrowMove::kTextRoom);
        auto* move = new NarrowMove(row, pill, texts, texts->count());
        holder.resize(width, 200);
        holder.show();
        QVERIFY(QTest::qWaitForWindowExposed(&holder));
        QTRY_COMPARE(move->isNarrow(), narrow);
        QCOMPARE(texts->indexOf(pill) >= 0, narrow);
        QCOMPARE(line->indexOf(pill) >= 0, !narrow);
        if (narrow)
            QVERIFY(pill->geometry().top() > title->geometry().bottom());
        else
            QCOMPARE(pill->geometry().right(), row->width() - 1);
        QVERIFY(row->width() <= width);
        // Back to the other width, the pill goes back.
        holder.resize(narrow ? 800 : 160, 200);
        QTRY_COMPARE(move->isNarrow(), !narrow);
        QCOMPARE(line->indexOf(pill) >= 0, narrow);
        QCOMPARE(line->indexOf(pill), narrow ? 2 : -1);
    }

    // A list whose rows need different widths (a short and a long status) is ragged when each row
    // decides alone at a width between the two; in a group all of them move while the widest
    // does, and go back together.
    void rowsOfAListMoveTogether_data()
    {
        QTest::addColumn<bool>("grouped");
        QTest::newRow("alone") << false;
        QTest::newRow("grouped") << true;
    }
    void rowsOfAListMoveTogether()
    {
        QFETCH(bool, grouped);
        QWidget list;
        auto* column = new QVBoxLayout(&list);
        column->setContentsMargins(0, 0, 0, 0);
        QList<NarrowMove*> moves;
        QList<int> needs;
        for (const QString& status : {QStringLiteral("Paid"), QStringLiteral("Waiting for the second payment")}) {
            auto* row = new QWidget(&list);
            column->addWidget(row);
            auto* line = new QHBoxLayout(row);
            line->setContentsMargins(0, 0, 0, 0);
            line->setSpacing(8);
            auto* texts = new QVBoxLayout;
            auto* title = new QLabel(QStringLiteral("ORD-2025-00081"), row);
            title->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
            texts->addWidget(title);
            line->addLayout(texts, 1);
            auto* pill = new Pill(status, Token::accent, true, row);
            line->addWidget(pill, 0, Qt::AlignVCenter);
            needs << 8 + pill->sizeHint().width() + NarrowMove::kTextRoom;
            auto* move = new NarrowMove(row, pill, texts, texts->count());
            if (grouped)
                move->joinList(&list);
            moves << move;
        }
        QVERIFY(needs.at(0) + 20 < needs.at(1));
        // Wide enough for the short status's row, not for the long one's.
        const int between = (needs.at(0) + needs.at(1)) / 2;
        list.resize(between, 300);
        list.show();
        QVERIFY(QTest::qWaitForWindowExposed(&list));
        QTRY_VERIFY(moves.at(1)->isNarrow());
        QCOMPARE(moves.at(0)->isNarrow(), grouped);
        list.resize(needs.at(1) + 40, 300);
        QTRY_VERIFY(!moves.at(1)->isNarrow());
        QVERIFY(!moves.at(0)->isNarrow());
        list.resize(between, 300);
        QTRY_VERIFY(moves.at(1)->isNarrow());
        QCOMPARE(moves.at(0)->isNarrow(), grouped);
    }
};

QTEST_MAIN(NarrowMoveTest)
#include "test_narrow_move.moc"
