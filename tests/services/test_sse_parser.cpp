// The event-stream line reader: the same stream cut at every possible place gives the same
// events; field rules; limits.

#include "app_fixture.h"

#include "services/sse_parser.h"

#include <QJsonDocument>
#include <QtTest>

using namespace orvo;

namespace {

// "name|{compact json}" for each event, after decoding its data.
QStringList render(const QList<SseRawEvent>& events)
{
    QStringList out;
    for (const SseRawEvent& raw : events) {
        const SseEvent e = SseParser::decode(raw);
        out << e.name + QLatin1Char('|') + QString::fromUtf8(QJsonDocument(e.data).toJson(QJsonDocument::Compact));
    }
    return out;
}

// Feeds one parser the stream cut at the given offsets, then renders what came out. The cuts must
// ascend and lie within the stream, since sliced() requires valid bounds. Equal neighbours are
// fine and give an empty piece.
QStringList parseInPieces(const QByteArray& stream, const QList<qsizetype>& cuts)
{
    SseParser parser;
    QList<SseRawEvent> events;
    qsizetype from = 0;
    for (qsizetype cut : cuts) {
        // QCOMPARE returns without a value when it fails, which would not compile in a function
        // returning a list, hence the lambda. A failure is recorded but leaves only the lambda, so
        // the loop goes on.
        [&] { QCOMPARE(parser.feed(QByteArrayView(stream).sliced(from, cut - from), events), SseParser::Status::ok); }();
        from = cut;
    }
    // The rest after the last cut; with no cuts this is the whole stream in one call.
    [&] { QCOMPARE(parser.feed(QByteArrayView(stream).sliced(from), events), SseParser::Status::ok); }();
    return render(events);
}

}  // namespace

// Two table-driven tests, one for what the parser yields wherever the input is cut and one for its
// size limits, plus a test of reset().
class SseParserTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Qt Test runs this before each data row too, not just once per test function.
    void init() { test::resetApp(); }

    void everySplit_data()
    {
        QTest::addColumn<QByteArray>("stream");
        QTest::addColumn<QStringList>("expected");
        QTest::newRow("named event") << QByteArray("event: call_new\ndata: {\"id\":1}\n\n") << QStringList{R"(call_new|{"id":1})"};
        QTest::newRow("default name") << QByteArray("data: {\"a\":1}\n\n") << QStringList{R"(message|{"a":1})"};
        QTest::newRow("CRLF") << QByteArray("event: x\r\ndata: {\"a\":1}\r\n\r\n") << QStringList{R"(x|{"a":1})"};
        // The last CR ends the stream, yet its event is expected: a CR must count as a break at
        // once, without waiting to see whether an LF follows.
        QTest::newRow("CR only") << QByteArray("event: x\rdata: {\"a\":1}\r\rdata: {}\r\r") << QStringList{R"(x|{"a":1})", "message|{}"};
        // Only the first colon splits a line, so the second data line has the value ":1}" and the
        // joined text is an object broken before its colon.
        QTest::newRow("mixed endings") << QByteArray("data: {\"a\"\r\ndata: :1}\r\revent: y\ndata: {}\n\r\n")
                                       << QStringList{R"(message|{"a":1})", "y|{}"};
        // Were CR LF taken as two breaks, a blank line would follow "event: b", reset the name and
        // turn the second event into "message|{}".
        QTest::newRow("CR then LF is one break") << QByteArray("data: {}\r\n\r\nevent: b\r\ndata: {}\r\n\r\n") << QStringList{"message|{}", "b|{}"};
        // Data lines are joined with line feeds before the JSON is read, and here the breaks fall
        // where JSON allows white space.
        QTest::newRow("object over several data lines") << QByteArray("data: {\"a\":\ndata: 1,\ndata: \"b\":[2]}\n\n")
                                                        << QStringList{R"(message|{"a":1,"b":[2]})"};
        QTest::newRow("array becomes empty object") << QByteArray("event: e\ndata: [1,2]\n\n") << QStringList{"e|{}"};
        QTest::newRow("scalar becomes empty object") << QByteArray("data: 42\n\n") << QStringList{"message|{}"};
        QTest::newRow("invalid json becomes empty object") << QByteArray("data: {nope\n\n") << QStringList{"message|{}"};
        // A blank line with no data before it delivers nothing but still ends the event, so the
        // name "a" is gone when the data arrives.
        QTest::newRow("blank line alone resets the name") << QByteArray("event: a\n\ndata: {}\n\n") << QStringList{"message|{}"};
        QTest::newRow("comments, id and retry ignored") << QByteArray(": hi\nid: 5\nretry: 100\nevent: z\n: mid\ndata: {\"k\":\"v\"}\n\n")
                                                        << QStringList{R"(z|{"k":"v"})"};
        QTest::newRow("empty data line adds only the break") << QByteArray("data: {\"a\":\ndata:\ndata: 2}\n\n") << QStringList{R"(message|{"a":2})"};
        QTest::newRow("leading empty data line") << QByteArray("data:\ndata: {\"q\":true}\n\n") << QStringList{R"(message|{"q":true})"};
        QTest::newRow("white space trimmed") << QByteArray("event: \t spaced \t\ndata:\t  {\"x\":1}\n\n") << QStringList{R"(spaced|{"x":1})"};
        // The bytes are U+3000 and U+00A0 in UTF-8. JSON does not accept U+00A0 as white space,
        // but as the value here is {} either way, it is the name that shows the trimming.
        QTest::newRow("unicode white space trimmed") << QByteArray("event:\xe3\x80\x80wide\xc2\xa0\ndata:\xc2\xa0{}\n\n") << QStringList{"wide|{}"};
        QTest::newRow("no space after colon") << QByteArray("event:n\ndata:{\"x\":1}\n\n") << QStringList{R"(n|{"x":1})"};
        QTest::newRow("unterminated event is not delivered") << QByteArray("data: {\"a\":1}\n") << QStringList{};
        // Compare "event:" in the names row below: with the colon the name becomes empty, without
        // it the line is skipped and the default name stays.
        QTest::newRow("field name without colon is no field") << QByteArray("event\ndata: {}\n\n") << QStringList{"message|{}"};
        QTest::newRow("name lasts for one event only") << QByteArray("event: a\ndata: {}\n\ndata: {}\n\n") << QStringList{"a|{}", "message|{}"};
        // Some cuts fall inside a character, so text can be decoded only once its bytes are
        // together again.
        QTest::newRow("multi-byte text") << QByteArray("event: новое\ndata: {\"t\":\"Բարեւ\"}\n\n") << QStringList{QString::fromUtf8(R"(новое|{"t":"Բարեւ"})")};
        // More names than the reader keeps decoded, in turns, one the prefix of another, an empty
        // one and one longer than those it keeps.
        const QByteArray longName(70, 'L');
        QTest::newRow("names in turns") << QByteArray("event: call\ndata: {}\n\nevent: call_new\ndata: {}\n\nevent: a\ndata: {}\n\n"
                                                      "event: b\ndata: {}\n\nevent: c\ndata: {}\n\nevent:\ndata: {}\n\n"
                                                      "event: call_new\ndata: {}\n\nevent: call\ndata: {}\n\nevent: " + longName +
                                                      "\ndata: {}\n\nevent: " + longName + "\ndata: {}\n\nevent: a\ndata: {}\n\n")
                                        << QStringList{"call|{}", "call_new|{}", "a|{}", "b|{}", "c|{}", "|{}", "call_new|{}", "call|{}",
                                                       QString::fromLatin1(longName) + "|{}", QString::fromLatin1(longName) + "|{}", "a|{}"};
        QTest::newRow("no blank line at all") << QByteArray(":keep-alive\n:keep-alive\r\n") << QStringList{};
    }

    void everySplit()
    {
        QFETCH(QByteArray, stream);
        QFETCH(QStringList, expected);
        QCOMPARE(parseInPieces(stream, {}), expected);
        // Both ends are included, so empty first and last pieces are covered as well.
        for (qsizetype i = 0; i <= stream.size(); ++i)
            QCOMPARE(parseInPieces(stream, {i}), expected);
        // Each pair of cuts, including i == j with an empty middle piece. The work grows fast with
        // the row's length: a 15-byte stream already takes 136 parses, so keep new rows short.
        for (qsizetype i = 0; i <= stream.size(); ++i)
            for (qsizetype j = i; j <= stream.size(); ++j)
                QCOMPARE(parseInPieces(stream, {i, j}), expected);
        QList<qsizetype> everyByte;
        for (qsizetype i = 1; i < stream.size(); ++i)
            everyByte << i;
        QCOMPARE(parseInPieces(stream, everyByte), expected);
    }

    void limits_data()
    {
        QTest::addColumn<QList<QByteArray>>("pieces");
        QTest::addColumn<int>("status");
        QTest::addColumn<int>("delivered");  // events before the limit was hit
        const auto ok = int(SseParser::Status::ok);
        const auto line = int(SseParser::Status::lineTooLong);
        const auto event = int(SseParser::Status::eventTooLarge);
        // Limits of the parser below: 16 bytes a line, 24 bytes of data an event.
        QTest::newRow("line at the limit") << QList<QByteArray>{"data: 0123456789\n\n"} << ok << 1;
        // "data: " and 11 characters make 17 bytes. The event completed by the first piece stays
        // delivered.
        QTest::newRow("line over the limit") << QList<QByteArray>{"data: {}\n\n", "data: 0123456789a\n\n"} << line << 1;
        // Each piece has 11 bytes and fits alone; together they are 22 with no break yet, so the
        // limit must apply to the unfinished line.
        QTest::newRow("unfinished line over the limit") << QList<QByteArray>{"data: 01234", "56789abcdef"} << line << 0;
        QTest::newRow("CR-terminated long line") << QList<QByteArray>{"data: 0123456789ab\r\r"} << line << 0;
        // The breaks between data lines count: 10 + 1 + 10 + 1 + 2 = 24, just allowed. The next
        // row has one byte more.
        QTest::newRow("event at the limit") << QList<QByteArray>{"data: 0123456789\ndata: 0123456789\ndata: 12\n\n"} << ok << 1;
        QTest::newRow("event over the limit") << QList<QByteArray>{"data: 0123456789\ndata: 0123456789\ndata: 123\n\n"} << event << 0;
        // One byte and 30 breaks make 31, over 24, though no line carries more text and no blank
        // line ever comes.
        QTest::newRow("growing by empty data lines") << QList<QByteArray>{"data: x\n" + QByteArray("data:\n").repeated(30)} << event << 0;
        QTest::newRow("comments never grow anything") << QList<QByteArray>{QByteArray(":0123456789\n").repeated(100) + "data: {}\n\n"} << ok << 1;
    }

    void limits()
    {
        QFETCH(QList<QByteArray>, pieces);
        QFETCH(int, status);
        QFETCH(int, delivered);
        SseParser parser(SseParser::Limits{16, 24});
        QList<SseRawEvent> events;
        SseParser::Status last = SseParser::Status::ok;
        // Keeping only the last status loses no failure, because a failed parser repeats its
        // status on later calls.
        for (const QByteArray& piece : pieces)
            last = parser.feed(piece, events);
        QCOMPARE(int(last), status);
        QCOMPARE(events.size(), delivered);
        if (last != SseParser::Status::ok) {
            // A failed stream reads nothing more until it starts again.
            QCOMPARE(int(parser.feed("data: {}\n\n", events)), status);
            QCOMPARE(events.size(), delivered);
            parser.reset();
            QCOMPARE(parser.feed("data: {}\n\n", events), SseParser::Status::ok);
            // The list belongs to the caller: reset() leaves the earlier events in it, so the
            // count goes up by one.
            QCOMPARE(events.size(), delivered + 1);
        }
    }

    void resetForgetsHalfReadState()
    {
        SseParser parser;
        QList<SseRawEvent> events;
        // Leaves a name, a finished data line and a line cut short. If the name survived the
        // reset, the next event would be "old|{}".
        QCOMPARE(parser.feed("event: old\ndata: {\"a\":1}\ndata: part", events), SseParser::Status::ok);
        parser.reset();
        QCOMPARE(parser.feed("data: {}\n\n", events), SseParser::Status::ok);
        QCOMPARE(render(events), QStringList{"message|{}"});
        // A CR at the end of a stream does not swallow the LF that begins the next one.
        parser.reset();
        events.clear();
        QCOMPARE(parser.feed("data: {}\r", events), SseParser::Status::ok);
        parser.reset();
        // The leading LF is a blank line with no data before it, so it delivers nothing and just
        // one event comes out.
        QCOMPARE(parser.feed("\ndata: {}\n\n", events), SseParser::Status::ok);
        QCOMPARE(render(events), QStringList{"message|{}"});
    }
};

QTEST_GUILESS_MAIN(SseParserTest)
#include "test_sse_parser.moc"
