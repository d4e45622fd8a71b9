// A row of form fields: side by side the row's width is shared by the stretches within each
// field's least and greatest width, and where the least widths do not fit the fields stand one
// under another, a field held narrower than the row wrapping at its own width.

#include "app_fixture.h"

#include "widgets/layout/field_row_layout.h"

#include <QLabel>
#include <QtTest>

using namespace orvo;

namespace {

// A field that needs at least `least` pixels and takes any width above it.
QWidget* field(QWidget* parent, int least)
{
    auto* w = new QWidget(parent);
    w->setMinimumSize(least, 20);
    return w;
}

}  // namespace

class FieldRowLayoutTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init() { test::resetApp(); }

    void sharesTheRow_data()
    {
        QTest::addColumn<QList<int>>("least");
        QTest::addColumn<QList<int>>("stretch");
        QTest::addColumn<int>("width");
        QTest::addColumn<QList<int>>("widths");
        // The fields are 12 apart.
        QTest::newRow("equal stretches: equal halves whatever the least widths") << QList<int>{40, 100} << QList<int>{1, 1} << 312 << QList<int>{150, 150};
        QTest::newRow("a half below a least width: the rest to the other") << QList<int>{40, 200} << QList<int>{1, 1} << 312 << QList<int>{100, 200};
        QTest::newRow("stretch 0 keeps its least width") << QList<int>{60, 40} << QList<int>{0, 1} << 312 << QList<int>{60, 240};
        QTest::newRow("two to one") << QList<int>{10, 10} << QList<int>{2, 1} << 312 << QList<int>{200, 100};
        QTest::newRow("three, the middle one wide") << QList<int>{20, 150, 20} << QList<int>{1, 1, 1} << 324 << QList<int>{75, 150, 75};
    }
    void sharesTheRow()
    {
        QFETCH(QList<int>, least);
        QFETCH(QList<int>, stretch);
        QFETCH(int, width);
        QFETCH(QList<int>, widths);
        QWidget host;
        auto* row = new FieldRowLayout(&host, 12);
        QList<QWidget*> fields;
        for (qsizetype i = 0; i < least.size(); ++i) {
            fields << field(&host, least.at(i));
            row->addWidget(fields.last(), stretch.at(i));
        }
        row->setGeometry(QRect(0, 0, width, row->heightForWidth(width)));
        QVERIFY(!row->isStacked());
        int x = 0;
        for (qsizetype i = 0; i < fields.size(); ++i) {
            QCOMPARE(fields.at(i)->geometry().left(), x);
            QCOMPARE(fields.at(i)->width(), widths.at(i));
            x += widths.at(i) + 12;
        }
    }

    // Too narrow for the least widths side by side: one under another, each as wide as the row;
    // a caption of a fixed width wraps at that width, not at the row's.
    void stacksWhereTheyDoNotFit()
    {
        QWidget host;
        auto* row = new FieldRowLayout(&host, 12);
        auto* caption = new QLabel(QStringLiteral("a caption long enough to wrap at its width"), &host);
        caption->setWordWrap(true);
        caption->setFixedWidth(80);
        QWidget* value = field(&host, 250);
        row->addWidget(caption, 0, Qt::AlignTop);
        row->addWidget(value, 1);
        const int width = 300;
        const int captionHeight = caption->heightForWidth(80);
        QVERIFY(captionHeight > caption->heightForWidth(width));
        QCOMPARE(row->heightForWidth(width), captionHeight + 12 + 20);
        row->setGeometry(QRect(0, 0, width, captionHeight + 32));
        QVERIFY(row->isStacked());
        QCOMPARE(caption->geometry(), QRect(0, 0, 80, captionHeight));
        QCOMPARE(value->geometry(), QRect(0, captionHeight + 12, width, 20));
        QCOMPARE(row->minimumSize().width(), 250);
    }
};

QTEST_MAIN(FieldRowLayoutTest)
#include "test_field_row_layout.moc"
