// Engine.IO / Socket.IO framing: what the server sends is read right, malformed packets are
// refused, and what we send is what a socket.io server expects.

#include "app_fixture.h"

#include "services/socket_codec.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QtTest>

using namespace orvo;

namespace {

// QJsonDocument takes only an object or a list at the top, so the value is wrapped in a list and
// the brackets are cut off again: 5 becomes [5] and then 5. This lets any value, bare text
// included, be compared as compact text.
QByteArray json(const QJsonValue& v)
{
    // Inside a list an undefined value would turn into null. The marker keeps "no data" apart from
    // a real null.
    if (v.isUndefined())
        return "<none>";
    return QJsonDocument(QJsonArray{v}).toJson(QJsonDocument::Compact).chopped(1).mid(1);
}

}  // namespace

// The codec is tested as plain functions, with no server. Decoders return an empty optional for
// malformed input, so the tables pair each text with a `valid` flag, and the other columns matter
// only where the packet decodes.
class SocketCodecTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init() { test::resetApp(); }

    void engineOpen_data()
    {
        QTest::addColumn<QByteArray>("frame");
        QTest::addColumn<bool>("valid");
        QTest::addColumn<QString>("sid");
        QTest::addColumn<int>("interval");
        QTest::addColumn<int>("timeout");
        QTest::newRow("python-socketio") << QByteArray(R"(0{"sid":"abc","upgrades":[],"pingTimeout":20000,"pingInterval":25000})") << true << "abc" << 25000 << 20000;
        QTest::newRow("defaults") << QByteArray(R"(0{"sid":"s"})") << true << "s" << 25000 << 20000;
        // Timing is held between 100 and 600000: 1 is raised to the lower bound and 1e12 lowered
        // to the upper one. The latter does not fit an int, so it has to be limited before it is
        // narrowed.
        QTest::newRow("absurd timing clamped") << QByteArray(R"(0{"sid":"s","pingInterval":1,"pingTimeout":1e12})") << true << "s" << 100 << 600000;
        // A number sent as text is not converted but ignored, so the default 25000 applies and not
        // 5 or the lower bound.
        QTest::newRow("timing as text") << QByteArray(R"(0{"sid":"s","pingInterval":"5"})") << true << "s" << 25000 << 20000;
        // The session id is the one field that cannot be left out; timing alone does not make a
        // valid open packet.
        QTest::newRow("no sid") << QByteArray(R"(0{"pingInterval":5})") << false << "" << 0 << 0;
        QTest::newRow("not an object") << QByteArray("0[1]") << false << "" << 0 << 0;
        QTest::newRow("not json") << QByteArray("0{sid") << false << "" << 0 << 0;
    }
    void engineOpen()
    {
        QFETCH(QByteArray, frame);
        QFETCH(bool, valid);
        // Decoding has two stages. The first only splits off the leading type digit, so even the
        // malformed rows pass it; the second judges the JSON behind it.
        const auto packet = sio::decodeEio(frame);
        QVERIFY(packet);
        QCOMPARE(packet->type, sio::EioType::open);
        const auto open = sio::decodeOpen(packet->data);
        QCOMPARE(bool(open), valid);
        if (!valid)
            return;
        QTEST(open->sid, "sid");
        QTEST(open->pingInterval, "interval");
        QTEST(open->pingTimeout, "timeout");
    }

    void enginePackets()
    {
        QCOMPARE(sio::decodeEio("2")->type, sio::EioType::ping);
        // Whatever follows the type digit is handed on unchanged as data, which the probe exchange
        // relies on: "2probe" is answered by "3probe".
        QCOMPARE(sio::decodeEio("2probe")->data, QByteArray("probe"));
        QCOMPARE(sio::decodeEio("1")->type, sio::EioType::close);
        QCOMPARE(sio::decodeEio("6")->type, sio::EioType::noop);
        // An empty frame has no type, 7 is one past the last type, 6, and a letter is no type at
        // all.
        QVERIFY(!sio::decodeEio(""));
        QVERIFY(!sio::decodeEio("7"));
        QVERIFY(!sio::decodeEio("x"));
        QCOMPARE(sio::encodeEio(sio::EioType::pong), QByteArray("3"));
        QCOMPARE(sio::encodeEio(sio::EioType::pong, "probe"), QByteArray("3probe"));
    }

    void socketPackets_data()
    {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<bool>("valid");
        QTest::addColumn<int>("type");
        QTest::addColumn<QString>("nsp");
        // The optional id is flattened to a number for the table, with -1 free to mean "none",
        // since an id on the wire is digits only.
        QTest::addColumn<qint64>("id");  // -1: none
        QTest::addColumn<QByteArray>("data");
        QTest::newRow("connect ack") << QByteArray(R"(0{"sid":"x1"})") << true << 0 << "/" << qint64(-1) << QByteArray(R"({"sid":"x1"})");
        QTest::newRow("connect to a namespace") << QByteArray(R"(0/admin,{"sid":"x"})") << true << 0 << "/admin" << qint64(-1) << QByteArray(R"({"sid":"x"})");
        QTest::newRow("connect with a list") << QByteArray("0[1]") << false << 0 << "" << qint64(-1) << QByteArray();
        QTest::newRow("disconnect") << QByteArray("1") << true << 1 << "/" << qint64(-1) << QByteArray("<none>");
        QTest::newRow("disconnect with data") << QByteArray("14.5") << false << 1 << "" << qint64(-1) << QByteArray();
        QTest::newRow("event") << QByteArray(R"(2["message:new",{"id":5}])") << true << 2 << "/" << qint64(-1) << QByteArray(R"(["message:new",{"id":5}])");
        // The first digit is the type and the digits up to the list are the id: 212 reads as type
        // 2 with id 12.
        QTest::newRow("event with ack id") << QByteArray(R"(212["typing",[1]])") << true << 2 << "/" << qint64(12) << QByteArray(R"(["typing",[1]])");
        // A namespace starts with a slash and ends at the comma, and the id comes after it:
        // "/chat", then 7.
        QTest::newRow("event in a namespace with id") << QByteArray(R"(2/chat,7["a"])") << true << 2 << "/chat" << qint64(7) << QByteArray(R"(["a"])");
        // An event is a list whose first entry is its name as text. An empty list, a number in
        // first place or an object are therefore refused.
        QTest::newRow("event without name") << QByteArray("2[]") << false << 2 << "" << qint64(-1) << QByteArray();
        QTest::newRow("event named by a number") << QByteArray("2[5]") << false << 2 << "" << qint64(-1) << QByteArray();
        QTest::newRow("event not a list") << QByteArray(R"(2{"a":1})") << false << 2 << "" << qint64(-1) << QByteArray();
        QTest::newRow("event with garbage after") << QByteArray(R"(2["a"]x)") << false << 2 << "" << qint64(-1) << QByteArray();
        // The id 1234567890123456 would still fit a qint64, so it is a limit of the decoder that
        // refuses it, not an overflow.
        QTest::newRow("event with huge id") << QByteArray(R"(21234567890123456["a"])") << false << 2 << "" << qint64(-1) << QByteArray();
        QTest::newRow("connect error object") << QByteArray(R"(4{"message":"Invalid token"})") << true << 4 << "/" << qint64(-1) << QByteArray(R"({"message":"Invalid token"})");
        QTest::newRow("connect error text") << QByteArray(R"(4"Unable to connect")") << true << 4 << "/" << qint64(-1) << QByteArray(R"("Unable to connect")");
        QTest::newRow("connect error empty") << QByteArray("4") << false << 4 << "" << qint64(-1) << QByteArray();
        // In 51- the 5 is the type and the 1 up to the dash is the number of binary attachments.
        // The placeholder stays in the data as it came.
        QTest::newRow("binary event") << QByteArray(R"(51-["up",{"_placeholder":true,"num":0}])") << true << 5 << "/" << qint64(-1)
                                      << QByteArray(R"(["up",{"_placeholder":true,"num":0}])");
        QTest::newRow("binary event without count") << QByteArray(R"(5["up"])") << false << 5 << "" << qint64(-1) << QByteArray();
        QTest::newRow("ack") << QByteArray("39[true]") << true << 3 << "/" << qint64(9) << QByteArray("[true]");
        // An ack answers one particular event, so without an id it could not be matched and is
        // refused.
        QTest::newRow("ack without id") << QByteArray("3[true]") << false << 3 << "" << qint64(-1) << QByteArray();
        QTest::newRow("unknown type") << QByteArray("9") << false << 0 << "" << qint64(-1) << QByteArray();
        QTest::newRow("empty") << QByteArray() << false << 0 << "" << qint64(-1) << QByteArray();
    }
    void socketPackets()
    {
        QFETCH(QByteArray, text);
        QFETCH(bool, valid);
        const auto packet = sio::decodeSio(text);
        QCOMPARE(bool(packet), valid);
        // A refused packet has nothing to read, and going on would access an empty optional.
        if (!valid)
            return;
        QTEST(int(packet->type), "type");
        QTEST(packet->nsp, "nsp");
        QTEST(packet->id.value_or(-1), "id");
        QTEST(json(packet->data), "data");
        // Written again, it reads the same.
        const auto again = sio::decodeSio(sio::encodeSio(*packet));
        // Encoding each valid row and decoding it again covers the writer with the same table. The
        // attachment count has no column, so this is where it is checked.
        QVERIFY(again);
        QCOMPARE(json(again->data), json(packet->data));
        QCOMPARE(again->nsp, packet->nsp);
        QCOMPARE(again->id, packet->id);
        QCOMPARE(again->attachments, packet->attachments);
    }

    void framesWeSend()
    {
        // The first digit is the Engine.IO message type, 4, and the second the Socket.IO type: 0
        // connects, 1 disconnects and 2 is an event. The characters +, / and = of the token must
        // arrive unescaped.
        QCOMPARE(sio::connectFrame(QJsonObject{{"token", "t+/="}}), QByteArray(R"(40{"token":"t+/="})"));
        QCOMPARE(sio::eventFrame("subscribe", QJsonObject{{"conversation_id", 7}}), QByteArray(R"(42["subscribe",{"conversation_id":7}])"));
        QCOMPARE(sio::eventFrame("typing", QJsonObject{{"conversation_id", 7}, {"is_typing", false}}),
                 QByteArray(R"(42["typing",{"conversation_id":7,"is_typing":false}])"));
        QCOMPARE(sio::disconnectFrame(), QByteArray("41"));
        // The server may send an object with a message or bare text, and both give the text. An
        // object without a message gives an empty string, so callers need no separate check for
        // the form.
        QCOMPARE(sio::connectErrorMessage(QJsonObject{{"message", "Invalid token"}, {"data", 1}}), QString("Invalid token"));
        QCOMPARE(sio::connectErrorMessage(QJsonValue("Unable to connect")), QString("Unable to connect"));
        QCOMPARE(sio::connectErrorMessage(QJsonObject{}), QString());
    }
};

// The codec needs no windows, so a core application without a display is enough.
QTEST_GUILESS_MAIN(SocketCodecTest)
#include "test_socket_codec.moc"
