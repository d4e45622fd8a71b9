// The pieces shared by the sales record forms: stored values kept among a selector's entries,
// the status selector's two modes, date and number texts, and the fields' echo-free updates.

#include "app_fixture.h"

#include "i18n/i18n.h"
#include "models/session.h"
#include "screens/sales/record_form_parts.h"
#include "widgets/views/status_pills.h"

#include <QComboBox>
#include <QLineEdit>
#include <QSignalSpy>
#include <QtTest>

#include <ctime>

using namespace orvo;

namespace {

QStringList labels(const QList<FormChoice>& choices)
{
    QStringList out;
    for (const FormChoice& choice : choices)
        out << choice.label;
    return out;
}

QStringList values(const QList<FormChoice>& choices)
{
    QStringList out;
    for (const FormChoice& choice : choices)
        out << choice.value;
    return out;
}

// Builds statuses with numeric ids, while the tests expect the selector to hand them back as text:
// 11 goes in and "11" comes out.
QList<QJsonObject> configured(std::initializer_list<std::pair<int, const char*>> statuses)
{
    QList<QJsonObject> list;
    for (const auto& [id, name] : statuses)
        list.append({{QStringLiteral("id"), id}, {QStringLiteral("status_name"), QString::fromUtf8(name)}});
    return list;
}

// Changes the zone of the whole process. It lasts beyond the calling test, since init() does not
// put it back; cleanupTestCase() removes the variable at the end.
void useZone(const QByteArray& zone)
{
    qputenv("TZ", zone);
    tzset();
}

}  // namespace

class RecordFormPartsTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void init() { test::resetApp(); }
    void cleanupTestCase() { qunsetenv("TZ"); }

    // The expected values open with an empty one, the "unassigned" entry. Only 99, which belongs
    // to neither user, may add a fourth entry; an empty stored text adds none.
    void storedValueIsKeptAsAnExtraLastEntry_data()
    {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QStringList>("expectedValues");
        QTest::newRow("among the entries") << "2" << QStringList{QString(), QStringLiteral("1"), QStringLiteral("2")};
        QTest::newRow("not among them") << "99" << QStringList{QString(), QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("99")};
        QTest::newRow("none") << "" << QStringList{QString(), QStringLiteral("1"), QStringLiteral("2")};
    }

    void storedValueIsKeptAsAnExtraLastEntry()
    {
        QFETCH(QString, stored);
        QFETCH(QStringList, expectedValues);
        User anna;
        anna.id = 1;
        anna.firstName = QStringLiteral("Anna");
        anna.lastName = QStringLiteral("Petrosyan");
        // Without a first or last name, the user's label falls back to the e-mail address.
        User nameless;
        nameless.id = 2;
        nameless.email = QStringLiteral("ops@orvo.example");
        const QList<FormChoice> choices = assigneeChoices({anna, nameless}, idFromText(stored));
        QCOMPARE(values(choices), expectedValues);
        QCOMPARE(choices.at(0).label, i18n::tr(QStringLiteral("common.unassigned")));
        QCOMPARE(choices.at(1).label, QStringLiteral("Anna Petrosyan"));
        QCOMPARE(choices.at(2).label, QStringLiteral("ops@orvo.example"));
        // Only the row with 99 gets here. No user is known for that id, so its label is "#99".
        if (choices.size() > 3)
            QCOMPARE(choices.last().label, QStringLiteral("#") + stored);
    }

    // Covers the mode with fixed keys: the entries keep the order of the given keys, show
    // translated labels, and the chosen key itself goes into the request body.
    void builtInStatuses()
    {
        const QStringList keys{QStringLiteral("pending"), QStringLiteral("processing"), QStringLiteral("completed"),
                               QStringLiteral("canceled")};
        RecordStatusChoice known(keys, QStringLiteral("processing"));
        QCOMPARE(values(known.choices()), keys);
        QCOMPARE(known.choices().at(2).label, i18n::tr(QStringLiteral("rec.completed")));
        QCOMPARE(known.selected(), QStringLiteral("processing"));
        known.choose(QStringLiteral("completed"));
        QCOMPARE(known.bodyValue(), QJsonValue(QStringLiteral("completed")));

        // A key the form does not offer stays selected, as the last entry, and goes back as it is.
        RecordStatusChoice foreign(keys, QStringLiteral("on_hold"));
        QCOMPARE(values(foreign.choices()), keys + QStringList{QStringLiteral("on_hold")});
        QCOMPARE(foreign.choices().last().label, QStringLiteral("on_hold"));
        QCOMPARE(foreign.bodyValue(), QJsonValue(QStringLiteral("on_hold")));
        // An empty list of configured statuses is refused, and the selector stays with its
        // built-in keys.
        QVERIFY(!foreign.setConfigured({}));
        QVERIFY(!foreign.isConfigured());
    }

    void configuredStatuses_data()
    {
        QTest::addColumn<std::optional<QString>>("chosenId");
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QStringList>("expectedLabels");
        QTest::addColumn<QJsonValue>("body");
        const QStringList names{QStringLiteral("New"), QStringLiteral("Done")};
        // With no id and no stored status the body is JSON null, so the form does not pick the
        // first configured status on its own.
        QTest::newRow("none chosen") << std::optional<QString>() << QString() << names << QJsonValue(QJsonValue::Null);
        // The chosen id wins over the stored key: the body is "12", and "pending" adds no extra
        // entry.
        QTest::newRow("chosen among them") << std::optional<QString>(QStringLiteral("12")) << QStringLiteral("pending") << names
                                           << QJsonValue(QStringLiteral("12"));
        QTest::newRow("an id the company no longer has") << std::optional<QString>(QStringLiteral("99")) << QStringLiteral("99")
                                                         << names + QStringList{QStringLiteral("#99")} << QJsonValue(QStringLiteral("99"));
        // Without an id, the stored key stays selectable under its translated label and goes back
        // unchanged. Qt Test builds this table before init() runs for its rows, so the label is
        // translated at that point.
        QTest::newRow("a key stored before statuses were configured")
            << std::optional<QString>() << QStringLiteral("pending") << names + QStringList{i18n::tr(QStringLiteral("rec.pending"))}
            << QJsonValue(QStringLiteral("pending"));
        // The stored text "12" matches a configured id, so it selects "Done" and adds no entry.
        QTest::newRow("an id stored as the status text") << std::optional<QString>() << QStringLiteral("12") << names
                                                         << QJsonValue(QStringLiteral("12"));
    }

    void configuredStatuses()
    {
        QFETCH(std::optional<QString>, chosenId);
        QFETCH(QString, stored);
        QFETCH(QStringList, expectedLabels);
        QFETCH(QJsonValue, body);
        // An empty stored status starts as "pending" in the built-in mode, while the empty text
        // itself is passed as the last argument. This lets the selector tell a default from a
        // stored key: the first row goes from "pending" to null once statuses are configured.
        RecordStatusChoice status({QStringLiteral("pending")}, stored.isEmpty() ? QStringLiteral("pending") : stored, chosenId, stored);
        // Until setConfigured() is called the built-in key is what counts, even in the row that
        // already has the id 12.
        QCOMPARE(status.bodyValue(), stored.isEmpty() ? QJsonValue(QStringLiteral("pending")) : QJsonValue(stored));
        QVERIFY(status.setConfigured(configured({{11, "New"}, {12, "Done"}})));
        QCOMPARE(labels(status.choices()), expectedLabels);
        QCOMPARE(status.bodyValue(), body);
        status.choose(QStringLiteral("11"));
        QCOMPARE(status.bodyValue(), QJsonValue(QStringLiteral("11")));
        // Once another status is chosen, the extra entry is gone: "#99" or the old key was offered
        // only while it was selected.
        QCOMPARE(labels(status.choices()), (QStringList{QStringLiteral("New"), QStringLiteral("Done")}));
    }

    void storedDateText_data()
    {
        QTest::addColumn<QByteArray>("zone");
        QTest::addColumn<QJsonValue>("stored");
        QTest::addColumn<QString>("text");
        // These zones lie 14 hours ahead of UTC and 11 hours behind it. Read as local time, 22:30
        // UTC would become 6 March in the first and 01:30 UTC would become 4 March in the second,
        // so each zone catches a mistake the other would miss.
        for (const QByteArray& zone : {QByteArray("Pacific/Kiritimati"), QByteArray("Pacific/Pago_Pago")}) {
            const auto row = [&](const char* name) -> QTestData& { return QTest::addRow("%s, %s", zone.constData(), name); };
            row("late UTC evening") << zone << QJsonValue(QStringLiteral("2025-03-05T22:30:00.000Z")) << "2025-03-05";
            row("early UTC morning") << zone << QJsonValue(QStringLiteral("2025-03-05T01:30:00.000Z")) << "2025-03-05";
            // 02:00 at +04:00 is 22:00 UTC on the day before, so the UTC day is expected and not
            // the one written in the text.
            row("offset east of UTC") << zone << QJsonValue(QStringLiteral("2025-03-06T02:00:00+04:00")) << "2025-03-05";
            row("date only") << zone << QJsonValue(QStringLiteral("2025-03-05")) << "2025-03-05";
            // A time without a zone keeps its written day and must not be shifted from local time
            // to UTC.
            row("no zone, late evening") << zone << QJsonValue(QStringLiteral("2025-03-05 23:30:00")) << "2025-03-05";
            row("null") << zone << QJsonValue(QJsonValue::Null) << "";
            row("unreadable") << zone << QJsonValue(QStringLiteral("next week")) << "";
        }
    }

    void storedDateText()
    {
        QFETCH(QByteArray, zone);
        QFETCH(QJsonValue, stored);
        QFETCH(QString, text);
        useZone(zone);
        // The zone really is far from UTC: a local reading would give another day.
        const QDateTime evening(QDate(2025, 3, 5), QTime(22, 30), Qt::UTC);
        const QDateTime morning(QDate(2025, 3, 5), QTime(1, 30), Qt::UTC);
        // One of the two moments is enough, as each zone moves only one of them to another day. If
        // the system did not know the zone and fell back to UTC, neither would move and the test
        // would fail here instead of passing without proof.
        QVERIFY(evening.toLocalTime().date() != evening.date() || morning.toLocalTime().date() != morning.date());
        // The orvo:: prefix is required: inside the class the plain name finds this test slot,
        // which hides the function under test.
        QCOMPARE(orvo::storedDateText(stored), text);
    }

    // The two functions differ only for text that is not a number: amountOf() gives 0 and
    // amountOrNull() gives null. The "zero" row makes sure a typed 0 is not turned into null.
    void amounts_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<double>("amount");
        QTest::addColumn<QJsonValue>("orNull");
        QTest::newRow("whole") << "1500" << 1500.0 << QJsonValue(1500.0);
        QTest::newRow("fraction") << "99.5" << 99.5 << QJsonValue(99.5);
        QTest::newRow("zero") << "0" << 0.0 << QJsonValue(0.0);
        QTest::newRow("empty") << "" << 0.0 << QJsonValue(QJsonValue::Null);
        QTest::newRow("lone point") << "." << 0.0 << QJsonValue(QJsonValue::Null);
        QTest::newRow("two points") << "1.2.3" << 0.0 << QJsonValue(QJsonValue::Null);
    }

    void amounts()
    {
        QFETCH(QString, text);
        QFETCH(double, amount);
        QFETCH(QJsonValue, orNull);
        QCOMPARE(amountOf(text), amount);
        QCOMPARE(amountOrNull(text), orNull);
    }

    // A form can fill its fields from stored data without being told of an edit: setText() and
    // setChoices() stay silent, and only key presses raise the signals.
    void fieldsReportOnlyTheUsersEdits()
    {
        FormTextField number(QStringLiteral("Discount"), FormTextField::Kind::number, QStringLiteral("discount"));
        QSignalSpy edited(&number, &FormTextField::edited);
        number.setText(QStringLiteral("12"));
        QCOMPARE(edited.count(), 0);
        auto* edit = qobject_cast<QLineEdit*>(number.editor());
        edit->setFocus();
        // Puts the cursor at the end without a selection, so the typed keys are added to "12"
        // instead of replacing it.
        edit->end(false);
        // The letters are refused while ".5" is accepted, which turns "12" into "12.5".
        QTest::keyClicks(edit, QStringLiteral("a.5x"));
        QCOMPARE(number.text(), QStringLiteral("12.5"));
        QCOMPARE(edited.last().at(0).toString(), QStringLiteral("12.5"));

        FormTextField notes(QStringLiteral("Notes"), FormTextField::Kind::multiLine, QStringLiteral("notes"), nullptr, 3);
        QSignalSpy notesEdited(&notes, &FormTextField::edited);
        notes.setText(QStringLiteral("Call after 14:00."));
        QCOMPARE(notesEdited.count(), 0);
        QCOMPARE(notes.text(), QStringLiteral("Call after 14:00."));

        ChoiceField choice(QStringLiteral("Type"), QStringLiteral("type"));
        QSignalSpy chosen(&choice, &ChoiceField::chosen);
        // Selects "b", the second entry, so that the Up key below has an entry to move to. The
        // single signal must then carry the value "a" and not the label "A".
        choice.setChoices({{QStringLiteral("a"), QStringLiteral("A")}, {QStringLiteral("b"), QStringLiteral("B")}}, QStringLiteral("b"));
        QCOMPARE(choice.selected(), QStringLiteral("b"));
        QCOMPARE(chosen.count(), 0);
        choice.comboBox()->setFocus();
        QTest::keyClick(choice.comboBox(), Qt::Key_Up);
        QCOMPARE(chosen.count(), 1);
        QCOMPARE(chosen.last().at(0).toString(), QStringLiteral("a"));
    }
};

QTEST_MAIN(RecordFormPartsTest)
#include "test_record_form_parts.moc"
