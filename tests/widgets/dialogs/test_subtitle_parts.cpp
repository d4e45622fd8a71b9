// A row subtitle of parts: short of room only the outside parts (a name, a description) are
// shortened; the program's own parts (counts, dates, figures) show whole or not at all, and the
// whole subtitle is the tool tip of a cut one.

#include "widgets/dialogs/elided_label.h"
#include "widgets/dialogs/subtitle_parts.h"

#include <QApplication>
#include <QFontMetrics>
#include <QRegularExpression>
#include <QtTest>

#include <algorithm>

using namespace orvo;

namespace {

const QString kEllipsis(QChar(0x2026));

// "=text" is an own part, "~text" an outside one.
SubtitleParts partsOf(const QStringList& marked)
{
    SubtitleParts parts;
    for (const QString& part : marked) {
        if (part.startsWith(QLatin1Char('=')))
            parts.own(part.mid(1));
        else
            parts.outside(part.mid(1));
    }
    return parts;
}

// Whether `shown` holds `part` cut short: some beginning of it then "…" (spaces between or not),
// not the whole of it.
bool holdsCut(const QString& shown, const QString& part)
{
    if (shown.contains(part))
        return false;
    for (qsizetype length = 1; length < part.size(); ++length) {
        const QString start = part.left(length).trimmed();
        if (!start.isEmpty() && shown.contains(QRegularExpression(QRegularExpression::escape(start) + QStringLiteral("\\s*") + kEllipsis)))
            return true;
    }
    return false;
}

}  // namespace

class SubtitlePartsTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void fitsItsRoom_data();
    void fitsItsRoom();
    void labelShowsItsParts();
};

void SubtitlePartsTest::fitsItsRoom_data()
{
    QTest::addColumn<QStringList>("parts");
    // The room: the width of this text, plus a few pixels.
    QTest::addColumn<QString>("room");
    QTest::addColumn<int>("lines");
    QTest::addColumn<bool>("cut");
    // The own parts that must show whole.
    QTest::addColumn<QStringList>("whole");

    const QStringList role{QStringLiteral("~sales_manager_0427_north_region_team"), QStringLiteral("=Пользователей: 3"),
                           QStringLiteral("=Разрешений: 12")};
    QTest::newRow("a long outside part gives way to the counts")
        << role << QStringLiteral("administrator · Пользователей: 3 · Разрешений: 12") << 1 << true
        << QStringList{QStringLiteral("Пользователей: 3"), QStringLiteral("Разрешений: 12")};
    QTest::newRow("a short one shows whole")
        << QStringList{QStringLiteral("~admin"), QStringLiteral("=Пользователей: 3"), QStringLiteral("=Разрешений: 12")}
        << QStringLiteral("admin · Пользователей: 3 · Разрешений: 12") << 1 << false
        << QStringList{QStringLiteral("Пользователей: 3"), QStringLiteral("Разрешений: 12")};
    QTest::newRow("Armenian: the user's name gives way to the date")
        << QStringList{QStringLiteral("=3/3 ✓"), QStringLiteral("~Օգտատեր Արամ Հովհաննիսյան-Մելիքսեթյան"),
                       QStringLiteral("=25 դեկ., 14:30")}
        << QStringLiteral("3/3 ✓ · Օգտատեր · 25 դեկ., 14:30") << 1 << true
        << QStringList{QStringLiteral("3/3 ✓"), QStringLiteral("25 դեկ., 14:30")};
    // Too narrow even for the counts: the last one is left out whole, never cut inside.
    QTest::newRow("only own parts leave out the last whole")
        << QStringList{QStringLiteral("=Завершён"), QStringLiteral("=Ожидание 0:35"), QStringLiteral("=25 дек.")}
        << QStringLiteral("Завершён · Ожидание 0:35 · 25 д") << 1 << true
        << QStringList{QStringLiteral("Завершён"), QStringLiteral("Ожидание 0:35")};
    // The date left out after a shortened name: the name's "…" tells of it, no second one.
    QTest::newRow("left out after an outside part")
        << QStringList{QStringLiteral("=3/5 ✓"), QStringLiteral("~Anna Petrosyan"), QStringLiteral("=25 дек., 14:30")}
        << QStringLiteral("3/5 ✓ · Anna Petrosyan") << 1 << true << QStringList{QStringLiteral("3/5 ✓")};
    QTest::newRow("only own parts that fit")
        << QStringList{QStringLiteral("=Завершён"), QStringLiteral("=25 дек.")} << QStringLiteral("Завершён · 25 дек.") << 1
        << false << QStringList{QStringLiteral("Завершён"), QStringLiteral("25 дек.")};
    // Two lines: the summary is shortened, the wait figure is never split over the lines.
    QTest::newRow("two lines keep the wait whole")
        << QStringList{QStringLiteral("=Завершён"), QStringLiteral("~Ani Karapetyan"), QStringLiteral("=Ожидание 0:35"),
                       QStringLiteral("=3:12"),
                       QStringLiteral("~Клиент спросил о сроках доставки заказа и попросил перезвонить завтра утром")}
        << QStringLiteral("Завершён · Ani Karapetyan · Ожид") << 2 << true
        << QStringList{QStringLiteral("Завершён"), QStringLiteral("Ожидание 0:35"), QStringLiteral("3:12")};
}

void SubtitlePartsTest::fitsItsRoom()
{
    QFETCH(QStringList, parts);
    QFETCH(QString, room);
    QFETCH(int, lines);
    QFETCH(bool, cut);
    QFETCH(QStringList, whole);

    const QFont font = QApplication::font();
    const QFontMetrics metrics(font);
    const int width = metrics.horizontalAdvance(room) + 4;
    const SubtitleParts subtitle = partsOf(parts);
    const FittedSubtitle fitted = fitSubtitle(subtitle, font, width, lines);

    QCOMPARE(fitted.cut, cut);
    QVERIFY(!fitted.lines.isEmpty());
    QVERIFY2(fitted.lines.size() <= lines, qPrintable(fitted.text()));
    for (const QString& line : fitted.lines)
        QVERIFY2(metrics.horizontalAdvance(line) <= width, qPrintable(line));
    const QString shown = fitted.lines.join(QLatin1Char(' '));
    if (!cut)
        QCOMPARE(shown, subtitle.joined());
    for (const QString& own : whole)
        QVERIFY2(shown.contains(own), qPrintable(shown + QStringLiteral(" lacks ") + own));
    // No own part is ever shown cut short, nor broken over two lines.
    for (const SubtitleParts::Part& part : subtitle.parts()) {
        if (!part.own)
            continue;
        QVERIFY2(!holdsCut(shown, part.text), qPrintable(shown + QStringLiteral(" cuts ") + part.text));
        if (shown.contains(part.text))
            QVERIFY2(std::any_of(fitted.lines.cbegin(), fitted.lines.cend(), [&](const QString& line) { return line.contains(part.text); }),
                     qPrintable(fitted.text() + QStringLiteral(" splits ") + part.text));
    }
    QVERIFY2(!shown.contains(kEllipsis + kEllipsis) && !shown.contains(kEllipsis + QLatin1Char(' ') + kEllipsis), qPrintable(shown));
    if (cut)
        QVERIFY2(shown.contains(kEllipsis), qPrintable(shown));
    // An outside part that was shortened shows its beginning.
    if (cut && !parts.first().startsWith(QLatin1Char('=')))
        QVERIFY2(shown.startsWith(parts.first().mid(1, 3)), qPrintable(shown));
}

void SubtitlePartsTest::labelShowsItsParts()
{
    const SubtitleParts role = SubtitleParts()
                                   .outside(QStringLiteral("sales_manager_0427_north_region_team & <b>co</b>"))
                                   .own(QStringLiteral("Пользователей: 3"))
                                   .own(QStringLiteral("Разрешений: 12"));
    ElidedLabel label;
    label.setParts(role);
    const QFontMetrics metrics(label.font());
    label.setFixedWidth(metrics.horizontalAdvance(QStringLiteral("administrator · Пользователей: 3 · Разрешений: 12")));
    label.show();
    QVERIFY(QTest::qWaitForWindowExposed(&label));
    QTRY_VERIFY(label.isCut());
    QVERIFY2(label.text().endsWith(QStringLiteral("Пользователей: 3 · Разрешений: 12")), qPrintable(label.text()));
    QCOMPARE(label.fullText(), role.joined());
    // The whole subtitle, markup and "&" as they are, is the tip.
    QCOMPARE(label.toolTip(), role.joined());
    QCOMPARE(label.textFormat(), Qt::PlainText);

    // Wide enough, it shows whole with no tip.
    label.setFixedWidth(metrics.horizontalAdvance(role.joined()) + 8);
    QTRY_VERIFY(!label.isCut());
    QCOMPARE(label.text(), role.joined());
    QVERIFY(label.toolTip().isEmpty());

    // Asked for its least width, it keeps a first own part whole.
    ElidedLabel when;
    when.setParts(SubtitleParts().own(QStringLiteral("25 дек. 14:30")).outside(QStringLiteral("Levon Arakelyan")));
    QVERIFY(when.minimumSizeHint().width() >= when.fontMetrics().horizontalAdvance(QStringLiteral("25 дек. 14:30")));
}

QTEST_MAIN(SubtitlePartsTest)
#include "test_subtitle_parts.moc"
